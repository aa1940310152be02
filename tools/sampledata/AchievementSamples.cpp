/*
 * Paints a fixed set of simple pictures in memory and writes them as PNG files into the
 * achievements folder of an installation. Files builds the whole set from the shape helpers, and
 * WriteAchievementSamples encodes and saves it one picture at a time. Colours are 32-bit words
 * with alpha in the top byte. Helpers that take an rgb add full alpha themselves, while Flat
 * expects the complete word.
 */
#include "AchievementSamples.h"

#include "PictureWriters.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace sampledata {
namespace {

constexpr int kPlate = 96;

float Distance(int x, int y, int size)
{
    // Measures from the pixel's centre, so shapes come out symmetric: at size 96, pixels 47 and 48
    // both lie half a pixel from the middle.
    return std::hypot(float(x) + 0.5f - float(size) / 2, float(y) + 0.5f - float(size) / 2);
}

// A ring of the colour between the two radii, clear elsewhere.
Picture Ring(int size, float inner, float outer, uint32_t rgb)
{
    Picture p(size, size, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = Distance(x, y, size);
            if (d >= inner && d <= outer)
                p.At(x, y) = 0xFF000000u | rgb;
        }
    return p;
}

// A disc, its rim darker.
Picture Disc(int size, uint32_t rgb)
{
    Picture p(size, size, 0);
    const float r = float(size) / 2 - 1;
    // Halves all three channels in one shift. The mask drops the bit that each channel would pass
    // to the next: 0xFFE080 shifts to 0x7FF040 and is masked to 0x7F7040.
    const uint32_t rim = (rgb >> 1) & 0x7F7F7Fu;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = Distance(x, y, size);
            if (d <= r)
                p.At(x, y) = 0xFF000000u | (d > r - 3 ? rim : rgb);
        }
    return p;
}

// A grey disc with a light "?" drawn in blocks.
Picture Question(int size)
{
    Picture p = Disc(size, 0x505860);
    static const char* const shape[] = {" ### ", "#   #", "    #", "   # ", "  #  ", "     ", "  #  "};
    // At size 96 a cell is 8 pixels, so the 5 by 7 sign covers 40 by 56 and starts at 28, 20.
    // Below size 12 a cell is 0 and only the disc remains.
    const int cell = size / 12;
    const int left = (size - 5 * cell) / 2;
    const int top = (size - 7 * cell) / 2;
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col) {
            if (shape[row][col] != '#')
                continue;
            for (int y = 0; y < cell; ++y)
                for (int x = 0; x < cell; ++x)
                    p.At(left + col * cell + x, top + row * cell + y) = 0xFFE8E8E8u;
        }
    return p;
}

Picture Flat(int w, int h, uint32_t argb) { return Picture(w, h, argb); }

// Soft horizontal bands that repeat from top to bottom.
Picture Bands(int w, int h)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y) {
        // One full cosine period over the height lets the last row run on into the first when the
        // picture repeats. v goes from 30 at the top to 14 in the middle.
        const float k = 0.5f + 0.5f * std::cos(float(y) / float(h) * 6.2831853f);
        // Dark enough that a caption greyed out for a level not yet reached still reads.
        const uint32_t v = uint32_t(14 + 16 * k);
        // The largest channel is 30 + 20 = 50, so none spills into its neighbour.
        for (int x = 0; x < w; ++x)
            p.At(x, y) = 0xFF000000u | v << 16 | (v + 8) << 8 | (v + 20);
    }
    return p;
}

// A triangle pointing up or down in the colour on a clear square.
Picture Arrow(int size, bool up, uint32_t rgb)
{
    Picture p(size, size, 0);
    for (int y = 0; y < size; ++y) {
        const int row = up ? y : size - 1 - y;  // rows top first
        // The triangle widens by a pixel on each side every second row. At size 32 the tip is the
        // single pixel x = 16 and the base runs from 1 to 31.
        const int half = row / 2;
        for (int x = size / 2 - half; x <= size / 2 + half && x < size; ++x)
            if (x >= 0)
                p.At(x, y) = 0xFF000000u | rgb;
    }
    return p;
}

// A file name without its folder, and the picture to save under it.
struct File {
    std::string name;
    Picture picture;
};

std::vector<File> Files()
{
    std::vector<File> files = {
        {"no_star.png", Ring(kPlate, 38, 47, 0xE0C060)},
        {"bronze.png", Ring(kPlate, 38, 47, 0xB06830)},
        {"silver.png", Ring(kPlate, 38, 47, 0xC8D0D8)},
        {"gold.png", Ring(kPlate, 38, 47, 0xFFD040)},
        {"circle.png", Disc(kPlate, 0x303840)},
        {"fill_circle.png", Disc(kPlate, 0x40C070)},
        {"question.png", Question(kPlate)},
        {"line.png", Flat(300, 2, 0xFF8090A0)},
        {"fon.png", Bands(480, 64)},
        {"track.png", Flat(12, 440, 0xFF404850)},
        {"knob.png", Disc(32, 0xF0F0F0)},
        {"knob_active.png", Disc(32, 0xFFE080)},
        {"knob_pressed.png", Disc(32, 0xFFA040)},
        {"knob_shadow.png", Disc(32, 0x202020)},
        {"up.png", Arrow(32, true, 0xD0D8E0)},
        {"up_pressed.png", Arrow(32, true, 0xFFA040)},
        {"down.png", Arrow(32, false, 0xD0D8E0)},
        {"down_pressed.png", Arrow(32, false, 0xFFA040)},
    };
    const struct {
        const char* name;
        uint32_t rgb;
    } icons[] = {
        {"shovel", 0xA07040}, {"bomb", 0x404040}, {"hat", 0x8040C0}, {"stone", 0x909090},
        {"ice", 0x80D0F0},    {"clock", 0xF0E060}, {"chip", 0xE04060}, {"lord", 0xD0A020},
        {"longchain", 0x40A0E0}, {"savior", 0xF08080}, {"egg", 0xF0F0D0}, {"air", 0xB0E0FF},
        {"fire", 0xF06020},   {"earth", 0x60A040}, {"water", 0x2060D0}, {"korvane", 0xC02080},
    };
    // The icons are plain discs, told apart only by colour and name.
    for (const auto& icon : icons)
        files.push_back({std::string("icon_") + icon.name + ".png", Disc(56, icon.rgb)});
    return files;
}

}  // namespace

int WriteAchievementSamples(const std::string& installation)
{
    const std::string folder = installation + "/textures/achievements/";
    std::error_code error;
    // This form reports through the error code instead of throwing. The code is not read, as a
    // folder that could not be made shows up below as failed writes.
    std::filesystem::create_directories(folder, error);
    int failed = 0;
    for (const File& file : Files()) {
        // A failed file is reported and counted, and the rest are still tried. The result is 0
        // when all were written.
        if (!SaveBytes(folder + file.name, EncodePng(file.picture))) {
            std::fprintf(stderr, "sampledata: cannot write %s%s\n", folder.c_str(), file.name.c_str());
            ++failed;
        }
    }
    return failed;
}

}  // namespace sampledata
