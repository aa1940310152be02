// The outline walk over a small mask made from the input's bytes: the first
// two give the size, the rest the opaque pixels bit by bit. Every shape must
// end within the walk's bound.

#include <vector>

#include "fuzz/FuzzSupport.h"
#include "game/quest/water/TraceOutline.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const int width = 1 + data[0] % 32;
    const int height = 1 + data[1] % 32;
    std::vector<bool> mask(static_cast<std::size_t>(width) * height, false);
    for (std::size_t i = 0; i < mask.size() && 2 + i / 8 < size; ++i)
        mask[i] = (data[2 + i / 8] >> (i % 8)) & 1;
    const auto opaque = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height && mask[static_cast<std::size_t>(y) * width + x];
    };
    bool closed = false;
    const std::vector<IPoint> outline = Quest::TraceOutline(opaque, width, height, &closed);
    // At most two points per step, 4 x width x height steps.
    FUZZ_CHECK(outline.size() <= static_cast<std::size_t>(8 * width * height));
    bool any = false;
    for (bool on : mask)
        any = any || on;
    FUZZ_CHECK(any == !outline.empty());
    return 0;
}
