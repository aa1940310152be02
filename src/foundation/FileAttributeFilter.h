#pragma once

#include <cstdint>

// Selects files by attribute bits: a file passes when (attributes & mask) == value.
struct FileAttributeFilter {
    static constexpr std::uint32_t kFolder = 16;

    std::uint32_t mask = 0;
    std::uint32_t value = 0;

    constexpr bool Passes(std::uint32_t attributes) const { return (attributes & mask) == value; }

    // Passes everything.
    static constexpr FileAttributeFilter Any() { return {0, 0}; }
    static constexpr FileAttributeFilter NotFolder() { return {kFolder, 0}; }
};
