// A file decoded whole for a cached sound: either it fails, or the block holds
// whole frames of the channels its header gave.

#include <cstdio>
#include <vector>

#include "MM/Manager.h"
#include "foundation/FileStream.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = std::freopen("/dev/null", "w", stdout) != nullptr;
    (void)quiet;
    const std::string path = fuzz::WriteWorkFile("input.ogg", fuzz::Bytes(data, size));
    FileStream stream(path, 1);
    std::vector<char> block;
    int channels = 0, rate = 0, bits = 0;
    if (!MM::Manager::LoadSoundFile(stream, block, channels, rate, bits))
        return 0;
    FUZZ_CHECK(channels >= 1 && channels <= 8 && rate >= 1 && bits == 16);
    FUZZ_CHECK(block.size() % std::size_t(2 * channels) == 0);
    return 0;
}
