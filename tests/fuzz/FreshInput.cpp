// Linked into every fuzz target, in front of its LLVMFuzzerTestOneInput
// (-Wl,--wrap): each input starts from the state the process had before its
// first one, so a finding fails alone and can be minimised. What a driver
// keeps of its own (a field, a screen) it makes again itself.

#include <cstddef>
#include <cstdint>

#include "foundation/Random.h"
#include "foundation/SafeWrite.h"

extern "C" int __real_LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

extern "C" int __wrap_LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Files are written as the game writes them, without waiting for the disk.
    static const bool unsynced = (SetSafeWriteSync(false), true);
    (void)unsynced;
    // The sequence a thread that never seeded starts from.
    math::SeedRand(1);
    return __real_LLVMFuzzerTestOneInput(data, size);
}
