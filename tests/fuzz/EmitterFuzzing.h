// The shared check of binary emitter records: read, and when they read whole,
// written back, read again and run for a few steps.

#pragma once

#include <vector>

#include "fuzz/FuzzSupport.h"
#include "particles/BinaryStream.h"
#include "particles/ParticleModule.h"

template <class Emitter>
int FuzzEmitterBinary(const std::uint8_t* data, std::size_t size)
{
    BinaryReader reader(std::vector<std::uint8_t>(data, data + size));
    Emitter emitter;
    if (!emitter.ReadBinary(reader)) {
        FUZZ_CHECK(!reader.Ok());
        return 0;
    }
    BinaryWriter writer;
    emitter.WriteBinary(writer);
    BinaryReader again(writer.Buffer());
    Emitter copy;
    FUZZ_CHECK(copy.ReadBinary(again));
    FUZZ_CHECK(again.Remaining() == 0);

    emitter.Reset();
    FUZZ_CHECK(emitter.Particles().size() <= std::size_t(kMaxParticles));
    for (int i = 0; i < 4; ++i)
        emitter.Update(0.25f);
    return 0;
}
