#include "ParticleSamples.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "PictureWriters.h"

namespace sampledata {
namespace {

// Digits 0..9 as 3 x 5 cells, one row of three bits per entry, top row first.
constexpr unsigned char kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// A white disc whose alpha falls off from the centre to the edge.
Picture SoftDot(int size)
{
    Picture p(size, size);
    const float half = float(size) / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(float(x) + 0.5f - half, float(y) + 0.5f - half) / half;
            const float a = std::fmax(0.0f, 1.0f - d);
            p.At(x, y) = uint32_t(a * a * 255.0f + 0.5f) << 24 | 0xFFFFFFu;
        }
    return p;
}

// Writes digit d with its top-left corner at (x, y), one pixel per cell.
void PutDigit(Picture& p, int d, int x, int y, uint32_t argb)
{
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col)
            if (kDigits[d][row] & (4 >> col))
                p.At(x + col, y + row) = argb;
}

// Frame n is the cell at column n % 4 of row n / 4 from the top: a warm glow
// whose hue moves with n, with its number in dark digits.
Picture SparkSheet()
{
    const int cell = 16;
    Picture p(cell * 4, cell * 4);
    for (int n = 0; n < 16; ++n) {
        const int cx = (n % 4) * cell, cy = (n / 4) * cell;
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x) {
                const float d = std::hypot(float(x) - 7.5f, float(y) - 7.5f) / 8.0f;
                const float a = std::fmax(0.0f, 1.0f - d);
                const unsigned g = unsigned(96 + n * 10);
                p.At(cx + x, cy + y) = uint32_t(a * 255.0f) << 24 | 0xFF0000u | g << 8 | 0x30u;
            }
        const uint32_t ink = 0xFF202020u;
        if (n >= 10) {
            PutDigit(p, 1, cx + 4, cy + 5, ink);
            PutDigit(p, n - 10, cx + 8, cy + 5, ink);
        } else {
            PutDigit(p, n, cx + 6, cy + 5, ink);
        }
    }
    return p;
}

// A ring whose alpha rises from its inner to its outer edge.
Picture RingMask(int size)
{
    Picture p(size, size);
    const float half = float(size) / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(float(x) + 0.5f - half, float(y) + 0.5f - half) / half;
            const float a = d > 1.0f || d < 0.5f ? 0.0f : (d - 0.5f) * 2.0f;
            p.At(x, y) = uint32_t(a * 255.0f) << 24 | 0x80C0FFu;
        }
    return p;
}

}  // namespace

int WriteParticleSamples(const std::string& installation)
{
    const std::string folder = installation + "/Textures/Particles/";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const struct {
        const char* name;
        Bytes bytes;
    } files[] = {
        {"dot.png", EncodePng(SoftDot(32))},
        {"sparks.png", EncodePng(SparkSheet())},
        {"ring_mask.png", EncodePng(RingMask(64))},
    };
    int failed = 0;
    for (const auto& file : files) {
        if (file.bytes.empty() || !SaveBytes(folder + file.name, file.bytes)) {
            std::fprintf(stderr, "sampledata: cannot write %s%s\n", folder.c_str(), file.name);
            ++failed;
        }
    }
    return failed;
}

}  // namespace sampledata
