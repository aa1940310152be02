/*
 * Computes a set of button and animation pictures pixel by pixel and saves them as PNG files. The
 * drawing functions each return a finished Picture of ARGB pixels, and the round shapes get their
 * soft edges from DiscCover, whose coverage ends up as alpha. WriteMultSamples pairs the pictures
 * with their paths in one table, then encodes and saves them in turn. Pixels that a function skips
 * keep the fill the Picture was created with.
 */
#include "MultSamples.h"

#include "PictureWriters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace sampledata {
namespace {

constexpr float kPi = 3.14159265f;

uint32_t Rgb(float r, float g, float b, float a = 1.0f)
{
    // Clamps to 0..1 and rounds to the nearest byte, so 0.5 becomes 128 and values out of range
    // can't spill into the neighbouring channel.
    const auto c = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

// Coverage of a disc of radius r about (cx, cy) at the pixel, edge softened over a pixel.
float DiscCover(int x, int y, float cx, float cy, float r)
{
    // Measures from the pixel's centre, hence the 0.5. The soft edge lies inside the radius: with
    // r = 47 a distance of 46.25 gives 0.75, and 47 or more gives 0.
    const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy);
    return std::clamp(r - d, 0.0f, 1.0f);
}

// A shaded ball with six darker stripes, so that turning it shows.
Picture Ball(int size, float r, float g, float b, bool stripes)
{
    Picture p(size, size);
    const float c = float(size) / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float cover = DiscCover(x, y, c, c, c - 1.0f);
            if (cover <= 0.0f)
                continue;
            const float dx = float(x) - c, dy = float(y) - c;
            // The brightest point lies up and left of the centre by 0.3 of the radius: at size 96
            // that is about (33.6, 33.6), and the light falls with the distance from there.
            float light = 1.0f - 0.45f * std::hypot(dx + c * 0.3f, dy + c * 0.3f) / float(size);
            // Each sixth of the turn is 60 degrees, of which the first 15 are dark. Adding pi
            // keeps the angle from going negative: fmod keeps the sign, so without it the whole
            // upper half would pass the test.
            if (stripes && std::fmod(std::atan2(dy, dx) + kPi, kPi / 3.0f) < kPi / 12.0f)
                light *= 0.7f;
            p.At(x, y) = Rgb(r * light, g * light, b * light, cover);
        }
    return p;
}

// A ring of the colour around the ball's edge, clear inside.
Picture Ring(int size, float width, uint32_t rgb, float alpha)
{
    Picture p(size, size);
    const float c = float(size) / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float outer = DiscCover(x, y, c, c, c - 1.0f);
            const float inner = DiscCover(x, y, c, c, c - 1.0f - width);
            // Subtracting the smaller disc leaves the band between the two radii. For size 96 and
            // width 6 these are 47 and 41, so the centre gives 1 - 1 = 0 and is skipped. The top
            // byte of rgb must be zero, as alpha is merged in by OR.
            const float a = (outer - inner) * alpha;
            if (a > 0.0f)
                p.At(x, y) = uint32_t(a * 255.0f) << 24 | rgb;
        }
    return p;
}

// A right-pointing triangle on a clear plate: the button's "text" picture.
Picture Arrow(int w, int h, uint32_t rgb)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = w / 4; x < w * 3 / 4; ++x) {
            const float t = float(x - w / 4) / float(w / 2);
            // The half height shrinks from left to right. At 64 x 32, column 16 has half = 16 and
            // fills all 32 rows, while column 47 has half = 0.5 and fills rows 15 and 16.
            const float half = (1.0f - t) * float(h) / 2.0f;
            if (std::fabs(float(y) + 0.5f - float(h) / 2.0f) <= half)
                p.At(x, y) = 0xFF000000u | rgb;
        }
    return p;
}

// A flat dark plate with a lighter border four pixels wide.
Picture Board(int size)
{
    Picture p(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance to the nearest side, 0 on the outermost pixels.
            const int edge = std::min(std::min(x, y), std::min(size - 1 - x, size - 1 - y));
            p.At(x, y) = edge < 4 ? 0xFF806040u : 0xFF3A2C20u;
        }
    return p;
}

// Dark wood around a clear window where the scene shows through.
Picture Frame(int w, int h, int wx, int wy, int ww, int wh)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (x >= wx && x < wx + ww && y >= wy && y < wy + wh)
                continue;
            const float grain = 0.8f + 0.2f * std::sin(float(y) * 0.11f + std::sin(float(x) * 0.02f) * 3.0f);
            // This box includes the window itself, so the window test above has to come first or
            // the window would be filled with the rim colour.
            const bool rim = x >= wx - 4 && x < wx + ww + 4 && y >= wy - 4 && y < wy + wh + 4;
            p.At(x, y) = rim ? 0xFFC0A060u : Rgb(0.35f * grain, 0.22f * grain, 0.12f * grain);
        }
    return p;
}

// 40 frames of a dot circling a ring, one cell each, 19 cells a row.
Picture Symbols()
{
    constexpr int kCell = 52, kPerRow = 19, kFrames = 40;
    Picture p(1024, 512);
    // Runs 19 cells past the last frame, repeating the cycle from its start: cell 40 shows frame 0
    // again. The 59 cells take four rows, 988 x 208 pixels, which fits the sheet.
    for (int frame = 0; frame < kFrames + kPerRow; ++frame) {
        const int ox = (frame % kPerRow) * kCell, oy = (frame / kPerRow) * kCell;
        const float turn = 2.0f * kPi * float(frame % kFrames) / float(kFrames);
        // The dot reaches at most 16 + 6 = 22 pixels from the cell's centre, so it stays inside
        // its 52 pixels. Since y grows downwards it circles clockwise: frame 10 puts it at (26,
        // 42), the bottom.
        const float dx = 26.0f + 16.0f * std::cos(turn), dy = 26.0f + 16.0f * std::sin(turn);
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) {
                const float ring = DiscCover(x, y, 26.0f, 26.0f, 19.0f) - DiscCover(x, y, 26.0f, 26.0f, 15.0f);
                const float dot = DiscCover(x, y, dx, dy, 6.0f);
                // The dot replaces the ring where they overlap; the two aren't blended.
                if (dot > 0.0f)
                    p.At(ox + x, oy + y) = Rgb(1.0f, 0.9f, 0.3f, dot);
                else if (ring > 0.0f)
                    p.At(ox + x, oy + y) = Rgb(0.3f, 0.7f, 1.0f, ring);
            }
    }
    return p;
}

// A sun with eight rays.
Picture Sun(int size)
{
    Picture p(size, size);
    const float c = float(size) / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = float(x) + 0.5f - c, dy = float(y) + 0.5f - c;
            const float d = std::hypot(dx, dy);
            // The absolute cosine of four times the angle peaks eight times a turn, and the eighth
            // power narrows the peaks into rays.
            const float ray = std::pow(std::fabs(std::cos(4.0f * std::atan2(dy, dx))), 8.0f);
            // Between 0.38 and 0.93 of the half size, so the ray tips stay within the picture.
            const float reach = 0.38f * c + 0.55f * c * ray;
            const float a = std::clamp(reach - d, 0.0f, 1.0f);
            if (a > 0.0f)
                p.At(x, y) = Rgb(1.0f, 0.75f + 0.25f * (1.0f - d / c), 0.2f, a);
        }
    return p;
}

// Three overlapping white puffs.
Picture Cloud(int w, int h)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Taking the largest coverage, not the sum, keeps alpha at 1 or below and leaves no
            // seams where the puffs overlap.
            const float a = std::max({DiscCover(x, y, w * 0.3f, h * 0.6f, h * 0.35f),
                                      DiscCover(x, y, w * 0.55f, h * 0.45f, h * 0.42f),
                                      DiscCover(x, y, w * 0.75f, h * 0.62f, h * 0.3f)});
            if (a > 0.0f)
                p.At(x, y) = Rgb(0.95f, 0.97f, 1.0f, a);
        }
    return p;
}

}  // namespace

int WriteMultSamples(const std::string& installation)
{
    // Building the table draws all the pictures, so they are all in memory before the first is
    // saved.
    const struct {
        const char* path;
        Picture picture;
    } files[] = {
        {"textures/widgets/round_core.png", Ball(96, 0.25f, 0.5f, 0.95f, true)},
        {"textures/widgets/round_core2.png", Ball(96, 1.0f, 0.8f, 0.2f, false)},
        {"textures/widgets/round_text.png", Arrow(64, 32, 0xF8F8F8u)},
        {"textures/widgets/round_text_shadow.png", Arrow(64, 32, 0x202020u)},
        {"textures/widgets/round_shadow.png", Ring(96, 6.0f, 0x101020u, 0.6f)},
        {"textures/widgets/round_shadow_pressed.png", Ring(96, 14.0f, 0x000000u, 0.8f)},
        {"textures/widgets/round_board.png", Board(128)},
        {"textures/mult/background.png", Frame(800, 600, 150, 28, 500, 340)},
        {"textures/mult/symbols.png", Symbols()},
        {"textures/mult/sun.png", Sun(128)},
        {"textures/mult/cloud.png", Cloud(128, 64)},
    };
    int failed = 0;
    for (const auto& file : files) {
        const std::string path = installation + "/" + file.path;
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
        if (!SaveBytes(path, EncodePng(file.picture))) {
            // Reports the file and goes on, so one failure doesn't keep the others from being
            // written.
            std::fprintf(stderr, "sampledata: cannot write %s\n", path.c_str());
            ++failed;
        }
    }
    return failed;
}

}  // namespace sampledata
