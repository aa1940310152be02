#include "game/state/ShuffleBag.h"

#include "foundation/Log.h"
#include "foundation/Random.h"

#include <string>
#include <utility>

namespace {

// int(r / 32768 * n) for one draw r of the sequence.
std::size_t DrawIndex(std::size_t n)
{
    const float scaled = math::RandFraction() * static_cast<float>(n);
    const std::size_t index = static_cast<std::size_t>(scaled);
    return index < n ? index : n - 1;
}

}  // namespace

void ShuffleBag::Refill(int low, int high, int last)
{
    if (high < low) high = low;
    std::int64_t count = std::int64_t(high) - low + 1;
    if (count > kMaxNumbers) {
        LogError("Random: the range " + std::to_string(low) + " .. " + std::to_string(high) +
                 " is too wide; it is cut to " + std::to_string(kMaxNumbers) + " numbers");
        count = kMaxNumbers;
    }
    const std::size_t n = static_cast<std::size_t>(count);
    numbers_.resize(n);
    for (std::size_t k = 0; k < n; ++k) numbers_[k] = static_cast<int>(low + std::int64_t(k));
    for (std::size_t swap = 0; swap < 2 * n; ++swap) {
        const std::size_t i = DrawIndex(n);
        const std::size_t j = DrawIndex(n);
        std::swap(numbers_[i], numbers_[j]);
    }
    if (n >= 2 && numbers_[0] == last) std::swap(numbers_[0], numbers_[1]);
    position_ = 0;
}

int ShuffleBag::Next(int low, int high)
{
    if (high < low) high = low;
    if (position_ >= static_cast<int>(numbers_.size())) Refill(low, high, -1);
    int value = numbers_[position_];
    if (value < low || value > high) {
        Refill(low, high, -1);
        value = numbers_[position_];
    }
    // The count of the bag as it is now: a refill for a new range above
    // starts a whole pass of that range.
    ++position_;
    if (position_ >= static_cast<int>(numbers_.size())) Refill(low, high, value);
    return value;
}
