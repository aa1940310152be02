#include "foundation/Random.h"

namespace math {

namespace {
thread_local std::uint32_t randState = 1;
}

void SeedRand(std::uint32_t seed) { randState = seed; }

int Rand()
{
    randState = randState * 214013u + 2531011u;
    return static_cast<int>((randState >> 16) & 0x7FFFu);
}

} // namespace math
