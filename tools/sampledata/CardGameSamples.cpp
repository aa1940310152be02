/*
 * Paints small pictures by testing each pixel against simple formulas, encodes them as PNG, and
 * adds four generated Ogg Vorbis tones. Every painter fills a new Picture through Put, so its
 * formulas have y growing upwards, and Argb packs the colours. Pixels that a shape does not cover
 * keep the Picture's initial fill. The painters share no state; WriteCardGameSamples creates both
 * folders, then writes the pictures, then the sounds, and sums the failures.
 */
#include "CardGameSamples.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "OggMedia.h"
#include "PictureWriters.h"

namespace sampledata {
namespace {

// The alpha is clamped, but r, g and b are not: each must lie in 0 to 255, or its bits spill into
// the neighbouring channels.
uint32_t Argb(float a, int r, int g, int b)
{
    const auto alpha = static_cast<uint32_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
    return alpha << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// The rows of a Picture run top first; these draw with y from the bottom.
void Put(Picture& p, int x, int y, uint32_t argb) { p.At(x, p.height - 1 - y) = argb; }

// A soft evening sky over a hill: the hidden-object and difference grounds.
Picture Landscape(int w, int h, int hue)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool hill = float(y) < 90.0f + 30.0f * std::sin(float(x) / 40.0f);
            // Red needs no limit, since y * 120 / h stays below 120 and the sum below 180. The hue
            // moves only the hill's green: 110 for 0, 150 for 40.
            const int r = hill ? 40 : 60 + y * 120 / h;
            const int g = hill ? 110 + hue : 70 + y * 60 / h;
            const int b = hill ? 50 : 140 + y * 100 / h;
            Put(p, x, y, Argb(1.0f, r, std::min(g, 255), std::min(b, 255)));
        }
    return p;
}

// A filled disc, its edge softened over a pixel.
Picture Disc(int size, int r, int g, int b)
{
    Picture p(size, size);
    const float half = float(size) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(float(x) + 0.5f - half, float(y) + 0.5f - half);
            // Full up to half - 2 and zero from half - 1 on: a disc of size 30 is solid to radius
            // 13 and gone at 14.
            const float a = std::clamp(half - 1 - d, 0.0f, 1.0f);
            if (a > 0)
                Put(p, x, y, Argb(a, r, g, b));
        }
    return p;
}

// A cup: a bowl on a stem and foot, golden.
Picture Cup(int w, int h)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float cx = float(x) + 0.5f - float(w) / 2;
            const bool foot = y < 4 && std::fabs(cx) < float(w) / 3;
            const bool stem = y >= 4 && y < h / 2 && std::fabs(cx) < 3;
            const float bowlY = float(y - h / 2);
            // The half-width shrinks by a tenth of a pixel with each row going up. In a 30 by 40
            // cup the bowl starts at row 20 with 14 and ends at row 38 with 12.2.
            const bool bowl = y >= h / 2 && std::fabs(cx) < float(w) / 2 - 1 - bowlY * 0.1f && bowlY < float(h) / 2 - 1;
            if (foot || stem || bowl)
                Put(p, x, y, Argb(1.0f, 230, 180, 40));
        }
    return p;
}

// A five-pointed star.
Picture Star(int size, int r, int g, int b)
{
    Picture p(size, size);
    const float half = float(size) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = float(x) + 0.5f - half, dy = float(y) + 0.5f - half;
            const float angle = std::atan2(dy, dx);
            // The radius swings between 0.1 and 1 times half, less a pixel, five times a turn. The
            // quarter-turn shift makes one point stand straight up: at angle pi / 2 the cosine's
            // argument is 2 pi. The jump of atan2 at pi leaves no seam, because it shifts the
            // argument by five whole turns.
            const float radius = half * (0.55f + 0.45f * std::cos(5.0f * angle - 3.1415927f / 2)) - 1;
            if (std::hypot(dx, dy) < radius)
                Put(p, x, y, Argb(1.0f, r, g, b));
        }
    return p;
}

// A crescent: a disc with a disc cut out of its side.
Picture Moon(int size)
{
    Picture p(size, size);
    const float half = float(size) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = float(x) + 0.5f - half, dy = float(y) + 0.5f - half;
            // For size 32, a disc of radius 15 loses one of radius 11.2 centred 7.2 to the right.
            // The cut reaches 18.4, past the rim, so the crescent opens on the right.
            if (std::hypot(dx, dy) < half - 1 && std::hypot(dx - half * 0.45f, dy) > half * 0.7f)
                Put(p, x, y, Argb(1.0f, 240, 240, 200));
        }
    return p;
}

// A key: a ring and a bit.
Picture Key(int w, int h)
{
    Picture p(w, h);
    const float r = float(h) / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float d = std::hypot(float(x) + 0.5f - r, float(y) + 0.5f - r);
            const bool ring = d < r - 1 && d > r - 4;
            // In a 30 by 14 key the shaft covers rows 6 to 8, and the bit hangs from it down to
            // row 2 in the last seven columns.
            const bool shaft = x >= int(r) && std::abs(y - h / 2) < 2;
            const bool bit = x > w - 8 && y < h / 2 && y > 1;
            if (ring || shaft || bit)
                Put(p, x, y, Argb(1.0f, 200, 200, 210));
        }
    return p;
}

// A shadow: a dark soft ellipse.
Picture Shadow(int w, int h, float alpha)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Both axes are scaled to -1 to 1, so d is 1 on the ellipse's rim whatever the sides.
            // The opacity falls evenly from alpha in the middle to nothing there.
            const float dx = (float(x) + 0.5f) / float(w) * 2 - 1, dy = (float(y) + 0.5f) / float(h) * 2 - 1;
            const float d = std::hypot(dx, dy);
            if (d < 1)
                Put(p, x, y, Argb(alpha * (1 - d), 0, 0, 0));
        }
    return p;
}

// One colour.
Picture Square(int size, int r, int g, int b)
{
    Picture p(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            Put(p, x, y, Argb(1.0f, r, g, b));
    return p;
}

// An arrow pointer, its tip at the top left.
Picture Cursor(int w, int h)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Undoes the flip in Put, so the arrow is described from its tip down. Row 0 is one
            // pixel wide; row 25, the last one drawn at height 32, is 17 wide, because 25 * 2 / 3
            // is 16.
            const int fromTop = h - 1 - y;
            if (x <= fromTop * 2 / 3 && fromTop < h - 6)
                Put(p, x, y, Argb(1.0f, x == 0 || x == fromTop * 2 / 3 ? 0 : 255, 255, 255));
        }
    return p;
}

// The mosaic's card: a colour ramp over the whole picture, so that every
// piece's part looks different, with a sun over it.
Picture MosaicCard(int w, int h)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Placed by fixed pixel coordinates, so the whole sun shows only in a picture of at
            // least 240 by 340.
            const bool sun = std::hypot(float(x - 200), float(y - 300)) < 40;
            Put(p, x, y,
                sun ? Argb(1.0f, 250, 220, 80) : Argb(1.0f, 40 + x * 160 / w, 40 + y * 160 / h, 180 - x * 100 / w));
        }
    return p;
}

// A frame of the given colour and width with a clear middle.
Picture Frame(int size, int width, int r, int g, int b)
{
    Picture p(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (x < width || y < width || x >= size - width || y >= size - width)
                Put(p, x, y, Argb(1.0f, r, g, b));
    return p;
}

bool WriteTone(const std::string& path, double seconds, double frequency, float noise)
{
    SampleData::ToneSpec tone;
    tone.seconds = seconds;
    tone.frequency = frequency;
    tone.amplitude = 0.25f;
    tone.noise = noise;
    const std::string bytes = SampleData::EncodeVorbisTone(tone);
    // An empty result counts as a failed encoding, and the short circuit then skips the write.
    if (bytes.empty() || !SampleData::WriteBytes(path, bytes)) {
        std::fprintf(stderr, "sampledata: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int WriteCardGameSamples(const std::string& installation)
{
    const std::string dir = installation + "/textures/cardgames/";
    const std::string sounds = installation + "/sounds/";
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    std::filesystem::create_directories(sounds, error);
    int failed = SaveFiles({
        {dir + "ho_back.png", EncodePng(Landscape(295, 406, 0))},
        {dir + "ho_shadow.png", EncodePng(Shadow(40, 12, 0.6f))},
        {dir + "ho_cup.png", EncodePng(Cup(30, 40))},
        {dir + "ho_star.png", EncodePng(Star(36, 250, 210, 60))},
        {dir + "ho_moon.png", EncodePng(Moon(32))},
        {dir + "ho_key.png", EncodePng(Key(30, 14))},
        {dir + "std_back.png", EncodePng(Landscape(295, 406, 40))},
        {dir + "std_tree.png", EncodePng(Disc(60, 30, 90, 30))},
        {dir + "std_red.png", EncodePng(Disc(30, 220, 40, 40))},
        {dir + "std_blue.png", EncodePng(Square(28, 40, 60, 230))},
        {dir + "std_star.png", EncodePng(Star(34, 240, 240, 40))},
        {dir + "std_white.png", EncodePng(Disc(26, 250, 250, 250))},
        {dir + "false_cursor.png", EncodePng(Cursor(20, 32))},
        {dir + "mosaic_card.png", EncodePng(MosaicCard(295, 406))},
        {dir + "mosaic_shadow.png", EncodePng(Shadow(128, 128, 0.7f))},
        {dir + "mosaic_frame1.png", EncodePng(Frame(64, 2, 90, 60, 30))},
        {dir + "mosaic_frame2.png", EncodePng(Frame(64, 2, 120, 90, 40))},
        {dir + "mosaic_frame3.png", EncodePng(Frame(64, 3, 70, 50, 30))},
    });
    // Each tone is tried whatever failed before, and adds 0 or 1 to the pictures' count.
    failed += WriteTone(sounds + "cardgames_good_click.ogg", 0.2, 880, 0.0f) ? 0 : 1;
    failed += WriteTone(sounds + "cardgames_bad_click.ogg", 0.25, 180, 0.1f) ? 0 : 1;
    failed += WriteTone(sounds + "cardgames_swap.ogg", 0.3, 520, 0.2f) ? 0 : 1;
    failed += WriteTone(sounds + "cardgames_hint_end.ogg", 0.4, 990, 0.05f) ? 0 : 1;
    return failed;
}

}  // namespace sampledata
