// A tar pack from the installation or a mod: mounted, every listed entry found
// again under its own name and under another letter case and separator, and
// read whole through the selection.

#include <algorithm>
#include <cstring>

#include "foundation/PackedTextures.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Built from pointer and length, so zero bytes inside an entry are kept.
std::string Bytes(PackedSpan span) { return std::string(span.data, static_cast<std::size_t>(span.size)); }

std::string WithBackslashes(std::string name)
{
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = fuzz::WriteWorkFile("fuzz.tar", fuzz::Bytes(data, size));
    PackedTextures packs;
    // A refused mount must leave the pack set unloaded, not half filled.
    if (!packs.MountTar(path, 1)) {
        FUZZ_CHECK(!packs.IsLoaded());
        return 0;
    }
    const std::vector<std::string> names = packs.FindFiles("*");
    for (const std::string& name : names) {
        FUZZ_CHECK(!name.empty());
        // Listed names are already in normal form, which is what lets "a/b.png" be found again
        // when asked for as "A\B.PNG".
        FUZZ_CHECK(PackedTextures::NormaliseName(name) == name);
        const PackedSpan span = packs.Find(name);
        FUZZ_CHECK(span);
        FUZZ_CHECK(span.size >= 0);
        FUZZ_CHECK(packs.Exists(name));
        const PackedSpan other = packs.Find(WithBackslashes(fuzz::UpperAscii(name)));
        // Pointers are compared, not contents: both spellings must lead to the same entry, not to
        // an equal one.
        FUZZ_CHECK(other.data == span.data && other.size == span.size);

        // Open selects the entry that the static calls below work on, so they must stay between
        // Open and Close.
        FUZZ_CHECK(packs.Open(name));
        FUZZ_CHECK(PackedTextures::SelectedRemaining() == static_cast<std::size_t>(span.size));
        std::string read;
        // A small odd size makes longer entries arrive in several reads: 200 bytes come as 97, 97
        // and 6, and the next read gives 0 and ends the loop.
        char piece[97];
        for (std::size_t n; (n = PackedTextures::ReadSelected(piece, sizeof piece)) > 0;)
            read.append(piece, n);
        FUZZ_CHECK(read == Bytes(span));
        PackedTextures::RewindSelected();
        FUZZ_CHECK(PackedTextures::SelectedRemaining() == static_cast<std::size_t>(span.size));
        FUZZ_CHECK(packs.Close(name));

        // A pattern made of the name's first half finds it.
        const std::string prefix = name.substr(0, name.size() / 2);
        // A "*" or "?" in the prefix would act as a wildcard, so such names are left out. A
        // one-letter name has an empty prefix and is looked for with "*" alone.
        if (prefix.find_first_of("*?") == std::string::npos && name.size() > prefix.size()) {
            const std::vector<std::string> found = packs.FindFiles(prefix + "*");
            FUZZ_CHECK(std::find(found.begin(), found.end(), name) != found.end());
        }
    }
    const std::string missing = "no such entry in any pack";
    // The input may itself hold an entry of this name, so the lookup must fail only when it is not
    // listed.
    if (std::find(names.begin(), names.end(), missing) == names.end())
        FUZZ_CHECK(!packs.Find(missing));
    return 0;
}
