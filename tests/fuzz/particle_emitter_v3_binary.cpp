// Version-3 emitter records of binary effect files: read, and when they read
// whole, written back, read again and run for a few steps.

#include <vector>

#include "fuzz/FuzzSupport.h"
#include "particles/BinaryStream.h"
#include "particles/ParticleModule.h"
#include "particles/ParticleSystemVer3.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    BinaryReader reader(std::vector<std::uint8_t>(data, data + size));
    ParticleSystemVer3 emitter;
    if (!emitter.ReadBinary(reader)) {
        FUZZ_CHECK(!reader.Ok());
        return 0;
    }
    BinaryWriter writer;
    emitter.WriteBinary(writer);
    BinaryReader again(writer.Buffer());
    ParticleSystemVer3 copy;
    FUZZ_CHECK(copy.ReadBinary(again));
    FUZZ_CHECK(again.Remaining() == 0);

    emitter.Reset();
    FUZZ_CHECK(emitter.Particles().size() <= std::size_t(kMaxParticles));
    for (int i = 0; i < 4; ++i)
        emitter.Update(0.25f);
    return 0;
}
