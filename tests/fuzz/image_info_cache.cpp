// "GfxFileInfo.xml" from outside: read, written and read again gives the same
// records.

#include "fuzz/FuzzSupport.h"
#include "render/ImageInfoCache.h"

// Passes the input through the process-wide cache, out to a file and back, and compares both
// record sets by key, size and alpha flag.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string in = fuzz::WriteWorkFile("in.xml", fuzz::Bytes(data, size));
    Render::ImageInfoCache& cache = Render::ImageInfoCache::Instance();
    cache.LoadFile(in);
    // Held by value, since the second load works on this same cache.
    const auto read = cache.Entries();
    if (!cache.SaveFile("out.xml"))
        return 0;
    cache.LoadFile("out.xml");
    const auto again = cache.Entries();
    // With equal counts, finding each first key again rules out extra ones.
    FUZZ_CHECK(read.size() == again.size());
    for (const auto& [key, info] : read) {
        const auto it = again.find(key);
        FUZZ_CHECK(it != again.end());
        FUZZ_CHECK(it->second.width == info.width && it->second.height == info.height &&
                   it->second.hasAlpha == info.hasAlpha);
    }
    return 0;
}
