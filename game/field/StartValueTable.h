#pragma once
// A fixed-size table whose entries all start at one value, made without
// writing it: an entry is kept XOR the start value's bits, so the zeroed
// memory the allocator hands over is every entry at its start, and the pages
// a small level never reaches are never touched. Only the span of entries set
// since is cleared to start them again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

template <class T>
class StartValueTable {
    static_assert(std::is_trivially_copyable_v<T>, "entries are kept as their bits");
    using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
    static_assert(sizeof(T) == sizeof(Bits), "entries of 4 or 8 bytes");

public:
    StartValueTable(std::size_t size, T start) : size_(size), start_(ToBits(start))
    {
        slots_.reset(static_cast<Bits*>(std::calloc(size, sizeof(Bits))));
        if (!slots_ && size != 0)
            throw std::bad_alloc();
    }
    StartValueTable(const StartValueTable&) = delete;
    StartValueTable& operator=(const StartValueTable&) = delete;

    std::size_t size() const { return size_; }
    T operator[](std::size_t i) const { return FromBits(slots_.get()[i] ^ start_); }
    void Set(std::size_t i, T value)
    {
        slots_.get()[i] = ToBits(value) ^ start_;
        first_ = i < first_ ? i : first_;
        end_ = i + 1 > end_ ? i + 1 : end_;
    }
    // Every entry at the start value again.
    void Reset()
    {
        if (first_ < end_)
            std::memset(slots_.get() + first_, 0, (end_ - first_) * sizeof(Bits));
        first_ = size_;
        end_ = 0;
    }

private:
    static Bits ToBits(T value)
    {
        Bits bits;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }
    static T FromBits(Bits bits)
    {
        T value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    struct Free {
        void operator()(Bits* slots) const { std::free(slots); }
    };
    std::size_t size_;
    Bits start_;
    std::unique_ptr<Bits, Free> slots_;
    // The span of entries set since the table was last all at its start.
    std::size_t first_ = size_, end_ = 0;
};
