#pragma once

#include <cstdint>
#include <vector>

// A bag of the integers low .. high that yields each of them once, in random
// order, before any repeats; a new pass never starts with the number that
// ended the last one. Draws come from the calling thread's 15-bit sequence.
class ShuffleBag {
public:
    // Ranges wider than this many numbers are cut to it, so that a script's
    // range cannot exhaust memory.
    static constexpr std::int64_t kMaxNumbers = 1 << 20;

    // The next number of the range. The bag is refilled when it runs out and
    // when a number outside the range comes up (the range changed).
    int Next(int low, int high);

    // Fills the bag with low .. high in random order; `last` (or -1) is the
    // number drawn just before, which the new pass does not begin with.
    void Refill(int low, int high, int last);

    const std::vector<int>& Numbers() const { return numbers_; }
    int Position() const { return position_; }

private:
    int position_ = 0;
    std::vector<int> numbers_;
};
