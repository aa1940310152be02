// A zip archive from the player's folder or a mod: every member it lists read
// under its own name and in upper case, with the extra zero bytes behind it.

#include <minizip/unzip.h>

#include <stdexcept>

#include "foundation/ZipArchive.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr std::size_t kSizeLimit = 1u << 20;  // inflating bombs costs time, not findings
constexpr std::size_t kMaxMembers = 64;

// The names in the central directory, as minizip lists them.
std::vector<std::string> MemberNames(const std::string& path)
{
    std::vector<std::string> names;
    unzFile file = unzOpen64(path.c_str());
    if (!file)
        return names;
    for (int status = unzGoToFirstFile(file); status == UNZ_OK && names.size() < kMaxMembers;
         status = unzGoToNextFile(file)) {
        char name[512];
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(file, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        names.emplace_back(name);
    }
    unzClose(file);
    return names;
}

// The member's bytes, or "no member" when reading throws.
std::string Read(ZipArchive& zip, const std::string& member, std::size_t extra)
{
    std::vector<char> out;
    try {
        zip.ReadFile(member, out, extra);
    } catch (const std::runtime_error& e) {
        FUZZ_CHECK(std::string(e.what()).find(member) != std::string::npos);
        return "no member";
    }
    FUZZ_CHECK(out.size() >= extra && out.size() - extra <= kSizeLimit);
    for (std::size_t i = out.size() - extra; i < out.size(); ++i)
        FUZZ_CHECK(out[i] == '\0');
    return "member:" + std::string(out.begin(), out.end() - static_cast<std::ptrdiff_t>(extra));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = fuzz::WriteWorkFile("fuzz.zip", fuzz::Bytes(data, size));
    ZipArchive zip;
    try {
        zip.Open(path);
    } catch (const std::runtime_error&) {
        return 0;
    }
    zip.SetSizeLimit(kSizeLimit);
    const std::string missing = "no such member";
    bool listed = false;
    for (const std::string& name : MemberNames(path)) {
        const std::string exact = Read(zip, name, 0);
        FUZZ_CHECK(Read(zip, fuzz::UpperAscii(name), 3) == exact);
        listed = listed || fuzz::UpperAscii(name) == fuzz::UpperAscii(missing);
    }
    if (!listed)
        FUZZ_CHECK(Read(zip, missing, 1) == "no member");
    return 0;
}
