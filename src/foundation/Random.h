#pragma once

#include <cstdint>

namespace math {

// The engine's one pseudo-random sequence: the classic 15-bit linear
// congruential generator. Every thread has its own state; a thread that never
// seeds starts from seed 1, so loader threads draw the same values every run.
constexpr int RandMax = 32767;

// Restarts this thread's sequence.
void SeedRand(std::uint32_t seed);

// Next value of this thread's sequence, 0 .. RandMax.
int Rand();

// The sequence moved on as `count` calls of Rand() would move it, at the cost
// of a few multiplications.
void SkipRand(std::uint64_t count);

// Rand() / 32768: a fraction in [0, 1) that never reaches 1.
inline float RandFraction() { return static_cast<float>(Rand()) * (1.0f / 32768.0f); }

} // namespace math
