#include "BlocksSamples.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "OggMedia.h"
#include "PictureWriters.h"

namespace sampledata {
namespace {

uint32_t Argb(int r, int g, int b, int a = 255)
{
    auto c = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

// Wooden planks, repeating every 128 pixels on both axes.
Picture Solid()
{
    constexpr float k = 2.0f * 3.14159265f / 128.0f;
    Picture p(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const float grain = std::sin(8 * k * y + 1.5f * std::sin(2 * k * x)) * 0.5f + 0.5f;
            const int seam = (x % 32 == 0) ? -30 : 0;
            const int shade = int(30 * grain) + seam;
            p.At(x, y) = Argb(150 + shade, 105 + shade, 60 + shade / 2);
        }
    return p;
}

// A soft light band for the shine, brighter toward the middle rows.
Picture SolidMask()
{
    Picture p(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const int v = 150 + int(80 * std::sin(3.14159265f * float(y % 44) / 44.0f));
            p.At(x, y) = Argb(v, v, v);
        }
    return p;
}

// The outline pieces: the edges and outer corners about the 88-pixel square
// at (132, 18) from the bottom, and the inner corners in the 33-pixel pieces
// whose source corners start at 22 + low or 22 + high on each axis.
Picture Scope(int low, int high, uint32_t rim, uint32_t edge)
{
    constexpr int h = 128;
    Picture p(256, h, 0);
    auto put = [&](int x, int fromBottom, uint32_t colour) {
        if (x >= 0 && x < 256 && fromBottom >= 0 && fromBottom < h)
            p.At(x, h - 1 - fromBottom) = colour;
    };
    for (int v = 7; v < 117; ++v)
        for (int u = 121; u < 231; ++u) {
            const int bx = u - 132, by = v - 18;
            const int out = std::max({-bx, bx - 87, -by, by - 87});
            if (out >= 0)
                put(u, v, out < 3 ? edge : rim);
        }
    // Each inner piece holds a quarter ring about its corner next to the square.
    for (int pieceX : {low, high})
        for (int pieceY : {low, high}) {
            const int cx = pieceX == low ? pieceX + 33 : pieceX, cy = pieceY == low ? pieceY + 33 : pieceY;
            for (int by = pieceY; by < pieceY + 33; ++by)
                for (int bx = pieceX; bx < pieceX + 33; ++bx) {
                    const float d = std::hypot(float(bx - cx), float(by - cy));
                    if (d < 11)
                        put(22 + bx, 18 + by, d > 8 ? edge : rim);
                }
        }
    return p;
}

bool WriteTone(const std::string& path, double seconds, double frequency, float amplitude, float noise)
{
    SampleData::ToneSpec tone;
    tone.seconds = seconds;
    tone.frequency = frequency;
    tone.amplitude = amplitude;
    tone.noise = noise;
    const std::string bytes = SampleData::EncodeVorbisTone(tone);
    if (!bytes.empty() && SampleData::WriteBytes(path, bytes))
        return true;
    std::fprintf(stderr, "sampledata: cannot write %s\n", path.c_str());
    return false;
}

}  // namespace

int WriteBlocksSamples(const std::string& installation)
{
    const std::string field = installation + "/textures/field/";
    const std::string sounds = installation + "/sounds/";
    std::error_code error;
    std::filesystem::create_directories(field, error);
    std::filesystem::create_directories(sounds, error);
    int failed = SaveFiles({{field + "blocks_solid.png", EncodePng(Solid())},
                            {field + "blocks_solid_mask.png", EncodePng(SolidMask())},
                            {field + "blocks_scope.png", EncodePng(Scope(0, 55, Argb(70, 45, 25), Argb(200, 160, 100)))},
                            {field + "blocks_scope_shadow.png",
                             EncodePng(Scope(-12, 67, Argb(0, 0, 0, 90), Argb(0, 0, 0, 50)))}});
    // A short knock; the sliding loop is the rings puzzles' "drag_move.ogg".
    failed += WriteTone(sounds + "drag_stop.ogg", 0.15, 180, 0.4f, 0.2f) ? 0 : 1;
    return failed;
}

}  // namespace sampledata
