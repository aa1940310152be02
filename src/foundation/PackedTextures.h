#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct png_struct_def;
struct jpeg_decompress_struct;

// One file of a tar pack: its normalised name (lower case, '/' separators, no
// leading "./"), size and the offset of its data in the pack.
struct PackedEntry {
    std::string name;
    int size = 0;
    int offset = 0;
};

// The bytes of a packed entry inside the read-only mapping.
struct PackedSpan {
    const char* data = nullptr;
    int size = 0;

    explicit operator bool() const { return data != nullptr; }
};

// One mapped tar file and its entries sorted by name.
class PackedArchive {
public:
    // Takes the entries in any order; they must lie inside the mapping.
    PackedArchive(std::shared_ptr<const char> mapping, std::vector<PackedEntry> entries);

    // Exact look-up of a normalised name.
    const PackedEntry* Find(const std::string& key) const;
    PackedSpan Span(const PackedEntry& entry) const { return {mapping_.get() + entry.offset, entry.size}; }
    const std::vector<PackedEntry>& Entries() const { return entries_; }

private:
    std::shared_ptr<const char> mapping_;
    std::vector<PackedEntry> entries_;
};

// The tar packs of the installation, mounted once and then only read. The
// entry an Open selects is kept per thread, so a loader thread and the main
// thread never read each other's entry.
class PackedTextures {
public:
    // Mounts every "*.tar" of the working folder on first use.
    static PackedTextures& Instance();

    // No packs; MountTar adds them.
    PackedTextures() = default;
    PackedTextures(const PackedTextures&) = delete;
    PackedTextures& operator=(const PackedTextures&) = delete;

    // Maps one tar file (its copy in the language folder when that exists) and
    // indexes it. A pack that cannot be mapped is logged and dropped; a cut one
    // keeps the entries that lie wholly inside it.
    bool MountTar(const std::string& fileName, int flag);

    bool IsLoaded() const { return !archives_.empty(); }
    // Any pack holds the name (no language folder).
    bool Exists(const std::string& name) const;
    // The entry of the name, the localised name first in each pack, packs in
    // mount order; empty when none holds it. Does not touch the selection.
    PackedSpan Find(const std::string& name) const;
    // Find, and on a hit makes the entry this thread's selection. A miss keeps
    // the previous selection.
    bool Open(const std::string& name);
    // Ends the reading of an entry; the selection stays.
    bool Close(const std::string& name);
    // Names of all entries matching the wildcard pattern, pack by pack, in name order.
    std::vector<std::string> FindFiles(const std::string& pattern) const;

    // This thread's selected entry and the reading through its own position,
    // for decoders that read the selection piece by piece. ReadSelected copies
    // at most what is left of the entry and returns the count.
    static PackedSpan Selected();
    static std::size_t SelectedRemaining();
    static std::size_t ReadSelected(void* destination, std::size_t count);
    static void RewindSelected();

    // libpng read function over this thread's selected entry. Checks the PNG
    // signature on the first read and steps over it, so the decoder declares
    // its 8 bytes read (png_set_sig_bytes). Raises libpng's error with no entry
    // selected, a bad signature, or a read past the end of the entry.
    static void PngReadCallback(png_struct_def* png, unsigned char* destination, std::size_t length);
    // Makes the decompressor read this thread's selected entry, as it is now;
    // a cut entry ends in an end-of-image marker.
    static void SetJpegSource(jpeg_decompress_struct* info);

    // Lower case, '\' as '/', "//" as '/'.
    static std::string NormaliseName(const std::string& name);

private:
    std::vector<std::unique_ptr<PackedArchive>> archives_;
};
