#include "TubesSamples.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "OggMedia.h"
#include "PictureWriters.h"
#include "game/field/TubeOpenings.h"

namespace sampledata {
namespace {

constexpr int kAtlasWidth = 256;
constexpr int kAtlasHeight = 528;

uint32_t Argb(int r, int g, int b, int a = 255)
{
    auto c = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

// The mask value at pixel (x, y) of a 44-pixel cell, y from the top, with
// the shape turned by quarter turns clockwise as the field turns pieces.
int ShapeAt(int type, int turns, int x, int y)
{
    int i = std::min(9, x * 10 / 44), j = std::min(9, y * 10 / 44);
    for (int q = 0; q < turns; ++q) {
        const int ni = j, nj = 9 - i;
        i = ni;
        j = nj;
    }
    return TubeOpenings::kCellRows[type][j][i] - '0';
}

class Atlas {
public:
    explicit Atlas(bool glass) : picture_(kAtlasWidth, kAtlasHeight, 0), glass_(glass) {}

    // Paints cell (c, r), counted from the top, pixel by pixel.
    template <class Paint>
    void Cell(int c, int r, Paint paint)
    {
        for (int y = 0; y < 44; ++y)
            for (int x = 0; x < 44; ++x)
                picture_.At(11 + 55 * c + x, 11 + 55 * r + y) = paint(x, y);
    }
    uint32_t Body(int shade, int alpha = 255) const
    {
        return glass_ ? Argb(120 + shade, 190 + shade, 230, std::min(alpha, 170)) : Argb(110 + shade, 120 + shade, 140 + shade, alpha);
    }
    Picture& Get() { return picture_; }

private:
    Picture picture_;
    bool glass_;
};

Picture TubeAtlas(bool glass)
{
    Atlas atlas(glass);
    for (int type = 1; type <= 4; ++type) {
        // The shape, pointing toward row + 1 unturned.
        atlas.Cell(type - 1, 0, [&](int x, int y) {
            const int v = ShapeAt(type, 0, x, y);
            if (v == 0)
                return 0u;
            return atlas.Body(v == 3 ? 30 : 0);
        });
        // The light on the shape as each rotation shows it, from the top left.
        for (int rotation = 0; rotation < 4; ++rotation)
            atlas.Cell(type - 1, rotation + 1, [&](int x, int y) {
                if (ShapeAt(type, rotation, x, y) == 0)
                    return 0u;
                const int light = std::max(0, 60 - (x + y));
                return Argb(255, 255, 255, light * 2);
            });
    }
    // The socket under every piece, and the same cell as its glow.
    atlas.Cell(0, 5, [&](int x, int y) {
        const float d = std::hypot(float(x) - 21.5f, float(y) - 21.5f);
        return d < 20 ? (glass ? Argb(60, 120, 160, 140) : Argb(70, 60, 40)) : 0u;
    });
    // Type 0: two stone decorations and their light.
    for (int variant = 0; variant < 2; ++variant)
        atlas.Cell(1, variant + 5, [&](int x, int y) {
            const bool stone = ((x / 11) + (y / 11) + variant) % 2 == 0;
            return stone ? Argb(90 + 20 * variant, 90, 80) : Argb(70, 70, 60);
        });
    atlas.Cell(2, 5, [](int x, int y) { return Argb(255, 255, 255, std::max(0, 40 - (x + y) / 2)); });
    // The crossing's bridge over its lower tube.
    atlas.Cell(3, 5, [&](int x, int y) {
        const int v = ShapeAt(4, 0, x, y);
        return v == 1 || v == 3 ? atlas.Body(20) : 0u;
    });
    // The halo of a turning piece.
    atlas.Cell(0, 6, [](int x, int y) {
        const float d = std::hypot(float(x) - 21.5f, float(y) - 21.5f);
        return d < 22 ? Argb(255, 230, 150, int(120 * (1 - d / 22))) : 0u;
    });
    // The glows of the crossing's tubes: between 0 and 2, and between 1 and 3.
    atlas.Cell(0, 7, [](int x, int y) {
        const int v = ShapeAt(4, 0, x, y);
        return v == 2 || v == 3 ? Argb(255, 220, 120, 200) : 0u;
    });
    atlas.Cell(1, 7, [](int x, int y) {
        const int v = ShapeAt(4, 0, x, y);
        return v == 1 || v == 3 ? Argb(255, 220, 120, 200) : 0u;
    });
    // The end sign: a flag in x 121..165, 118..173 pixels above the bottom.
    Picture& p = atlas.Get();
    for (int y = kAtlasHeight - 173; y < kAtlasHeight - 118; ++y)
        for (int x = 121; x < 165; ++x) {
            const int fx = x - 121, fy = y - (kAtlasHeight - 173);
            const bool pole = fx >= 6 && fx < 10;
            const bool flag = fx >= 10 && fx < 40 && fy >= 4 && fy < 24;
            if (pole)
                p.At(x, y) = Argb(60, 50, 40);
            else if (flag)
                p.At(x, y) = Argb(220, 40, 40);
        }
    return p;
}

// Stone, repeating every 128 pixels on both axes.
Picture Substrate()
{
    constexpr float k = 2.0f * 3.14159265f / 128.0f;
    Picture p(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const float n = std::sin(3 * k * x) * std::cos(2 * k * y) + 0.5f * std::sin(5 * k * (x + y));
            const int shade = int(20 * n);
            p.At(x, y) = Argb(95 + shade, 85 + shade, 70 + shade);
        }
    return p;
}

// The frame pieces: around the block at (121..231, 7..117) above the bottom
// an 11-pixel rim (the edges and outer corners), and in the block at
// (14..118, 10..114) the rims of the inner corners.
Picture SubstrateScope()
{
    constexpr int h = 128;
    Picture p(256, h, 0);
    const uint32_t rim = Argb(60, 45, 30), edge = Argb(150, 120, 80);
    auto put = [&](int x, int fromBottom, uint32_t colour) { p.At(x, h - 1 - fromBottom) = colour; };
    for (int v = 7; v < 117; ++v)
        for (int u = 121; u < 231; ++u) {
            const int bx = u - 132, by = v - 18;  // -11 .. 98 around the 88-pixel square
            const int out = std::max({-bx, bx - 87, -by, by - 87});
            if (out >= 0)
                put(u, v, out < 3 ? edge : rim);
        }
    for (int v = 10; v < 114; ++v)
        for (int u = 14; u < 118; ++u) {
            const int bx = u - 22, by = v - 18;
            // Each 33-pixel corner piece holds a quarter ring about its corner next to the square.
            const int cx = bx < 44 ? 63 : -8, cy = by < 44 ? 63 : -8;
            const float d = std::hypot(float(bx - (cx + (cx < 0 ? 33 : 0))), float(by - (cy + (cy < 0 ? 33 : 0))));
            if (d < 11)
                put(u, v, d > 8 ? edge : rim);
        }
    return p;
}

}  // namespace

int WriteTubesSamples(const std::string& installation)
{
    const std::string field = installation + "/textures/field/";
    const std::string sounds = installation + "/sounds/";
    std::error_code error;
    std::filesystem::create_directories(field, error);
    std::filesystem::create_directories(sounds, error);
    int failed = SaveFiles({{field + "tubes_solid.png", EncodePng(TubeAtlas(false))},
                            {field + "tubes_solid2.png", EncodePng(TubeAtlas(true))},
                            {field + "puzzles_substrate.png", EncodePng(Substrate())},
                            {field + "puzzles_substrate_scope.png", EncodePng(SubstrateScope())}});
    SampleData::ToneSpec click;
    click.seconds = 0.2;
    click.frequency = 520;
    click.amplitude = 0.3f;
    click.noise = 0.05f;
    const std::string bytes = SampleData::EncodeVorbisTone(click);
    if (bytes.empty() || !SampleData::WriteBytes(sounds + "rotate_tube.ogg", bytes)) {
        std::fprintf(stderr, "sampledata: cannot write %srotate_tube.ogg\n", sounds.c_str());
        ++failed;
    }
    return failed;
}

}  // namespace sampledata
