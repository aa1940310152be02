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

void SkipRand(std::uint64_t count)
{
    // One step is x -> a x + c; the powers of a step are steps too, so the
    // count's binary digits pick which squarings to take.
    std::uint32_t a = 214013u, c = 2531011u;
    std::uint32_t totalA = 1u, totalC = 0u;
    for (; count != 0; count >>= 1) {
        if (count & 1u) {
            totalA *= a;
            totalC = totalC * a + c;
        }
        c = a * c + c;
        a *= a;
    }
    randState = totalA * randState + totalC;
}

} // namespace math
