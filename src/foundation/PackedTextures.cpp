/*
 * Serves files out of tar packs that are mapped read-only into memory, so a lookup yields a
 * pointer into the mapping and copies no data. Mounting walks the tar headers once and builds a
 * sorted list of normalised names; lookups normalise the wanted name the same way and ask the
 * packs in mount order. Open makes the found entry the calling thread's selection, and the read
 * functions and the PNG and JPEG hooks then work on that selection. Open must therefore come
 * first, on the same thread that reads.
 */
#include "foundation/PackedTextures.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <png.h>
// After <cstdio>: libjpeg's header needs FILE and size_t.
#include <jerror.h>
#include <jpeglib.h>

#include "foundation/FileAccess.h"
#include "foundation/FileListing.h"
#include "foundation/Log.h"
#include "foundation/StringUtils.h"

namespace {

// A tar header fills one block, with the name at its start and the size as octal text further in.
// The entry's data begins at the next block.
constexpr std::size_t kBlock = 512;
constexpr std::size_t kNameField = 100;
constexpr std::size_t kSizeField = 124;
constexpr std::size_t kSizeDigits = 11;

// A null start means that nothing is selected. The pointers lead into a pack's mapping and do not
// keep it alive.
struct Selection {
    const char* start = nullptr;
    const char* position = nullptr;
    int size = 0;
};

thread_local Selection t_selection;

// The size field's octal digits, a space counting as 0; -1 above the int range.
std::int64_t ReadSize(const char* header)
{
    std::int64_t value = 0;
    for (std::size_t i = 0; i < kSizeDigits; ++i) {
        const char c = header[kSizeField + i];
        if (c == ' ')
            value *= 8;
        else if (c >= '0' && c <= '7')
            value = value * 8 + (c - '0');
        else
            break;
        // Tested after each digit, so the value stays far below the 64-bit limit. "00000001750"
        // gives 1000.
        if (value > INT_MAX)
            return -1;
    }
    return value;
}

std::string ErrnoText()
{
    return std::strerror(errno);
}

constexpr std::size_t kPngSignature = 8;

// The JPEG source over one packed entry, taken when the source is set.
struct PackedJpegSource {
    // Must stay the first member: libjpeg knows only the address of the manager, and the callbacks
    // cast it back to the whole struct.
    jpeg_source_mgr manager;
    const JOCTET* start;
    std::size_t size;
};

void JpegInitSource(j_decompress_ptr info)
{
    const auto* source = reinterpret_cast<PackedJpegSource*>(info->src);
    info->src->next_input_byte = source->start;
    info->src->bytes_in_buffer = source->size;
}

// Called only when the entry is used up: an end-of-image marker lets the
// decoder finish a cut picture instead of reading past the entry.
boolean JpegFillInputBuffer(j_decompress_ptr info)
{
    static const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};
    WARNMS(info, JWRN_JPEG_EOF);
    info->src->next_input_byte = kEndOfImage;
    info->src->bytes_in_buffer = sizeof kEndOfImage;
    return TRUE;
}

void JpegSkipInputData(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    // A skip beyond the end stops at the end: with 120 bytes left, a count of 500 moves 120. The
    // decoder's next read then finds the buffer empty and asks JpegFillInputBuffer for more.
    const std::size_t n = std::min(static_cast<std::size_t>(count), info->src->bytes_in_buffer);
    info->src->next_input_byte += n;
    info->src->bytes_in_buffer -= n;
}

// The term function is the init function: it hands out the whole entry again.
void JpegTermSource(j_decompress_ptr info)
{
    JpegInitSource(info);
}

}  // namespace

PackedArchive::PackedArchive(std::shared_ptr<const char> mapping, std::vector<PackedEntry> entries)
    : mapping_(std::move(mapping)), entries_(std::move(entries))
{
    // Find searches by halving and depends on this order, so the list must not change afterwards
    // without being sorted again.
    std::sort(entries_.begin(), entries_.end(),
              [](const PackedEntry& a, const PackedEntry& b) { return a.name < b.name; });
}

const PackedEntry* PackedArchive::Find(const std::string& key) const
{
    // The search gives the first name not less than the key, which may be a different one, hence
    // the comparison below. The key must already be normalised, as the stored names are.
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                                     [](const PackedEntry& entry, const std::string& k) { return entry.name < k; });
    return it != entries_.end() && it->name == key ? &*it : nullptr;
}

PackedTextures& PackedTextures::Instance()
{
    // Never destroyed: widgets that outlive main (a book writing its editor
    // settings as the screen is torn down) still read files through it.
    static PackedTextures* const packs = [] {
        auto mounted = std::make_unique<PackedTextures>();
        // The order of this listing is the order of the lookups, so of two packs holding the same
        // name the earlier one serves it. A pack that fails to mount is logged and passed over.
        for (const std::string& name : FindFilesOnDisk("*.tar", FileAttributeFilter::Any()))
            mounted->MountTar(name, 1);
        return mounted.release();
    }();
    return *packs;
}

// Gives the one spelling that both stored names and lookups use: "Textures\UI//Icon.PNG" becomes
// "textures/ui/icon.png". At the first non-ASCII byte the partial result is dropped and the whole
// name goes through the UTF-8 helpers.
std::string PackedTextures::NormaliseName(const std::string& name)
{
    // Plain ASCII names, nearly all of them, in one pass.
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return ToForwardSlashes(ToLowerUtf8(name));
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        else if (c == '\\')
            c = '/';
        if (c == '/' && !out.empty() && out.back() == '/')
            continue;
        out += c;
    }
    return out;
}

bool PackedTextures::MountTar(const std::string& fileName, int /*flag*/)
{
    const std::string localised = LocalisedName(fileName);
    // The localised pack takes the place of the plain one only if it exists; the two are not both
    // mounted by this call.
    const std::string chosen = !localised.empty() && FileExists(localised) ? localised : fileName;
    const std::string path = ResolveDiskPath(chosen);

    const int fd = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        LogError("Cannot open tar pack " + chosen + ": " + (path.empty() ? std::string("not found") : ErrnoText()));
        return false;
    }
    struct stat info;
    // An empty file is turned away here because mmap refuses a length of 0.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) {
        LogError("Cannot map tar pack " + chosen + ": not a file with data");
        ::close(fd);
        return false;
    }
    const std::size_t mappedSize = static_cast<std::size_t>(info.st_size);
    // The mapping stays valid after the descriptor is closed, so the descriptor is not kept.
    void* view = ::mmap(nullptr, mappedSize, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (view == MAP_FAILED) {
        LogError("Cannot map tar pack " + chosen + ": " + ErrnoText());
        return false;
    }
    // From here on each way out unmaps the view through the deleter, unless the archive takes over
    // the ownership.
    std::shared_ptr<const char> mapping(static_cast<const char*>(view),
                                        [mappedSize](const char* p) { ::munmap(const_cast<char*>(p), mappedSize); });

    const char* base = mapping.get();
    std::vector<PackedEntry> entries;
    bool cut = false;
    std::size_t header = 0;
    for (;;) {
        if (header >= mappedSize)
            break;
        if (mappedSize - header < kBlock) {
            cut = true;
            break;
        }
        const char* block = base + header;
        // A name that fills the whole field has no terminating zero, so the length is bounded by
        // the field.
        std::string name(block, ::strnlen(block, kNameField));
        // A block without a name marks the end of the pack and does not count as damage.
        if (name.empty())
            break;
        const std::int64_t size = ReadSize(block);
        // A whole header block was found above, so data is at most mappedSize and the subtraction
        // in the next test cannot wrap.
        const std::size_t data = header + kBlock;
        // Served only when the whole entry lies inside the pack and fits the int fields.
        if (size < 0 || data > static_cast<std::size_t>(INT_MAX) || static_cast<std::size_t>(size) > mappedSize - data) {
            cut = true;
            break;
        }
        name = NormaliseName(name);
        if (name.compare(0, 2, "./") == 0)
            name.erase(0, 2);
        // Directory entries, whose names end in a slash, are not listed, but the step below still
        // passes over them.
        if (!name.empty() && name.back() != '/')
            entries.push_back({std::move(name), static_cast<int>(size), static_cast<int>(data)});
        // The data is padded to whole blocks: a size of 1000 takes 1024 bytes, so after a header
        // at 0 the next one is at 1536. With size 0 the next header follows at once.
        header = data + (static_cast<std::size_t>(size) + kBlock - 1) / kBlock * kBlock;
    }
    if (cut)
        LogError("Tar pack " + chosen + " is cut short or damaged after " + std::to_string(entries.size()) +
                 " entries");
    // A damaged pack still serves the entries read before the damage; it is refused only when
    // there are none.
    if (cut && entries.empty())
        return false;

    archives_.push_back(std::make_unique<PackedArchive>(std::move(mapping), std::move(entries)));
    return true;
}

bool PackedTextures::Exists(const std::string& name) const
{
    // Stored names end at their first zero byte, so a name containing one can match no entry.
    if (name.find('\0') != std::string::npos)
        return false;
    // Only the name as given is looked up, whereas Find also tries its localised form.
    const std::string key = NormaliseName(name);
    return std::any_of(archives_.begin(), archives_.end(),
                       [&key](const std::unique_ptr<PackedArchive>& archive) { return archive->Find(key) != nullptr; });
}

PackedSpan PackedTextures::Find(const std::string& name) const
{
    if (archives_.empty() || name.find('\0') != std::string::npos)
        return {};
    const std::string key = NormaliseName(name);
    const std::string localised = LocalisedName(key);
    const std::string localisedKey = localised.empty() ? std::string() : NormaliseName(localised);
    // Within one pack the localised entry wins over the plain one, but the pack order comes first:
    // a plain entry in the first pack hides a localised one in the second.
    for (const auto& archive : archives_) {
        const PackedEntry* entry = localisedKey.empty() ? nullptr : archive->Find(localisedKey);
        if (!entry)
            entry = archive->Find(key);
        if (entry)
            return archive->Span(*entry);
    }
    return {};
}

bool PackedTextures::Open(const std::string& name)
{
    const PackedSpan span = Find(name);
    // A failed Open leaves the thread's earlier selection and its read position as they were.
    if (!span)
        return false;
    t_selection = {span.data, span.data, span.size};
    return true;
}

bool PackedTextures::Close(const std::string& /*name*/)
{
    // The selection is kept, so the entry can still be read after Close.
    return true;
}

std::vector<std::string> PackedTextures::FindFiles(const std::string& pattern) const
{
    const std::string key = NormaliseName(pattern);
    std::vector<std::string> names;
    for (const auto& archive : archives_) {
        for (const PackedEntry& entry : archive->Entries()) {
            if (WildcardMatch(key, entry.name))
                names.push_back(entry.name);
        }
    }
    // Names come sorted within each pack, pack after pack, and a name held by two packs appears
    // twice.
    return names;
}

PackedSpan PackedTextures::Selected()
{
    // Gives the whole entry, however much of it has been read.
    return {t_selection.start, t_selection.size};
}

std::size_t PackedTextures::SelectedRemaining()
{
    if (!t_selection.start)
        return 0;
    return static_cast<std::size_t>(t_selection.start + t_selection.size - t_selection.position);
}

std::size_t PackedTextures::ReadSelected(void* destination, std::size_t count)
{
    // A request beyond the end is cut to what is left, so callers must look at the returned count;
    // it is 0 when nothing is selected.
    const std::size_t n = std::min(count, SelectedRemaining());
    if (n > 0) {
        std::memcpy(destination, t_selection.position, n);
        t_selection.position += n;
    }
    return n;
}

void PackedTextures::RewindSelected()
{
    t_selection.position = t_selection.start;
}

void PackedTextures::PngReadCallback(png_structp png, png_bytep destination, std::size_t length)
{
    Selection& selection = t_selection;
    // png_error does not return, so the code after each check may rely on that check having
    // passed.
    if (!selection.start)
        png_error(png, "Error in packed textures");
    // The first read checks the 8 signature bytes and steps over them, so libpng must have been
    // told through png_set_sig_bytes that they are already consumed. After RewindSelected the
    // check runs again.
    if (selection.position == selection.start) {
        if (static_cast<std::size_t>(selection.size) < kPngSignature ||
            png_sig_cmp(reinterpret_cast<png_const_bytep>(selection.start), 0, kPngSignature) != 0)
            png_error(png, "invalid png signature");
        selection.position += kPngSignature;
    }
    // Tested before reading, because ReadSelected would otherwise deliver fewer bytes than libpng
    // asked for without a sign.
    if (length > SelectedRemaining())
        png_error(png, "Read past the end of the packed entry");
    ReadSelected(destination, length);
}

void PackedTextures::SetJpegSource(j_decompress_ptr info)
{
    // A source set here earlier is recognised by its init function and used again. Any other is
    // replaced by one from the permanent pool, which lives until the decompressor is destroyed.
    if (!info->src || info->src->init_source != JpegInitSource)
        info->src = static_cast<jpeg_source_mgr*>((*info->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(PackedJpegSource)));
    auto* source = reinterpret_cast<PackedJpegSource*>(info->src);
    source->manager.init_source = JpegInitSource;
    source->manager.fill_input_buffer = JpegFillInputBuffer;
    source->manager.skip_input_data = JpegSkipInputData;
    source->manager.resync_to_restart = jpeg_resync_to_restart;
    source->manager.term_source = JpegTermSource;
    source->manager.next_input_byte = nullptr;
    source->manager.bytes_in_buffer = 0;
    // Start and size are copied, so a later Open does not disturb this decoder, and decoding
    // begins at the start of the entry whatever the read position is. Without a selection the size
    // is 0.
    source->start = reinterpret_cast<const JOCTET*>(t_selection.start);
    source->size = t_selection.start ? static_cast<std::size_t>(t_selection.size) : 0;
}
