// Version-2 emitter records of binary effect files.

#include "fuzz/EmitterFuzzing.h"
#include "particles/ParticleSystemVer2.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzEmitterBinary<ParticleSystemVer2>(data, size);
}
