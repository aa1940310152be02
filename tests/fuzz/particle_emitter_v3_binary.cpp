// Version-3 emitter records of binary effect files.

#include "fuzz/EmitterFuzzing.h"
#include "particles/ParticleSystemVer3.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzEmitterBinary<ParticleSystemVer3>(data, size);
}
