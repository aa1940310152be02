/*
 * Builds the Earth and Water quest objects' pictures from a few simple shapes and saves them as
 * PNG files. Each painter returns a new Picture; StonePieces reuses Ellipse and copies its results
 * into a strip. WriteQuestWaterSamples makes both folders, collects the encoded pictures with
 * their paths, adds the eight flowers in a loop and hands the whole list to SaveFiles, whose count
 * it returns.
 */
#include "QuestWaterSamples.h"

#include "PictureWriters.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace sampledata {
namespace {

// An ellipse of the colour filling the rectangle, transparent around it.
Picture Ellipse(int w, int h, uint32_t argb)
{
    Picture picture(w, h, 0);
    const float rx = w / 2.0f, ry = h / 2.0f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Sampling at pixel centres (+ 0.5) keeps the shape symmetric. Dividing by the radii
            // turns the ellipse into a unit circle: in a 24 x 12 picture the corner pixel gives
            // about -0.96 and -0.92, whose squares sum to 1.76, so it stays clear.
            const float dx = (x + 0.5f - rx) / rx, dy = (y + 0.5f - ry) / ry;
            if (dx * dx + dy * dy < 1.0f)
                picture.At(x, y) = argb;
        }
    return picture;
}

// Horizontal stripes of two colours: waves that show the grid's sway.
Picture Stripes(int w, int h, uint32_t a, uint32_t b, int period)
{
    // The period must not be 0. `x / 3` shifts the pattern by one row every three columns, so the
    // stripes slant: with period 6, row 0 has colour b at column 0 and colour a at column 18.
    Picture picture(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.At(x, y) = ((y + x / 3) / period) % 2 ? a : b;
    return picture;
}

// A falling sheet of water narrowing towards its foot, opaque only inside.
Picture Sheet(int w, int h, uint32_t argb)
{
    Picture picture(w, h, 0);
    for (int y = 0; y < h; ++y) {
        // Multiplied first, as y / (4 * h) would be 0 in integers. At 120 x 200 the inset grows
        // from 0 to 29 on each side, leaving about half the width at the foot.
        const int inset = y * w / (4 * h);
        for (int x = inset; x < w - inset; ++x)
            picture.At(x, y) = argb;
    }
    return picture;
}

// A flower: five petals around a yellow heart.
Picture Flower(uint32_t petals)
{
    Picture picture(20, 20, 0);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const float dx = x - 9.5f, dy = y - 9.5f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float a = std::atan2(dy, dx);
            // The heart is tested first because the petals' limit, which swings between 2.5 and
            // 9.5 five times round the circle, would otherwise paint over it.
            if (r < 3.0f)
                picture.At(x, y) = 0xFFFFE040u;
            else if (r < 6.0f + 3.5f * std::cos(5.0f * a))
                picture.At(x, y) = petals;
        }
    return picture;
}

// Four slices of a stone side by side, each 20 x 16.
Picture StonePieces()
{
    static const uint32_t shades[4] = {0xFF8A8070u, 0xFF7A7060u, 0xFF9A9080u, 0xFF6A6050u};
    Picture picture(80, 16, 0);
    for (int i = 0; i < 4; ++i) {
        const Picture piece = Ellipse(20, 16, shades[i]);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 20; ++x)
                picture.At(i * 20 + x, y) = piece.At(x, y);
    }
    return picture;
}

}  // namespace

int WriteQuestWaterSamples(const std::string& installation)
{
    const std::string quest = installation + "/textures/quest/";
    std::error_code error;
    std::filesystem::create_directories(quest + "earth", error);
    std::filesystem::create_directories(quest + "water", error);
    std::vector<FileBytes> files = {
        {quest + "earth/earth_dust_patch.png", EncodePng(Ellipse(260, 110, 0xFF6A4A2Au))},
        {quest + "earth/earth_beetle.png", EncodePng(Ellipse(28, 20, 0xFF304020u))},
        {quest + "water/water_river.png", EncodePng(Stripes(200, 60, 0xE04080E0u, 0xE060A0F0u, 6))},
        {quest + "water/water_river_bed.png", EncodePng(Stripes(220, 70, 0xFF806040u, 0xFF907050u, 9))},
        {quest + "water/water_show_boat.png", EncodePng(Ellipse(60, 24, 0xFFC08040u))},
        {quest + "water/water_show_sun.png", EncodePng(Ellipse(48, 48, 0xFFFFE060u))},
        {quest + "water/water_fall1.png", EncodePng(Stripes(50, 120, 0xD0A0D0FFu, 0xD080C0FFu, 8))},
        {quest + "water/water_fall2_front.png", EncodePng(Ellipse(160, 40, 0xFF507040u))},
        {quest + "water/water_fall2_sheet.png", EncodePng(Sheet(120, 200, 0xC070B0F0u))},
        {quest + "water/water_fall2_mesh.png", EncodePng(Picture(64, 128, 0x80C0E0FFu))},
        {quest + "water/water_rainbow.png", EncodePng(Ellipse(120, 60, 0x60FF80C0u))},
        {quest + "water/water_leaf.png", EncodePng(Ellipse(24, 12, 0xFF40A030u))},
        {quest + "water/water_cart.png", EncodePng(Picture(110, 50, 0xFF805030u))},
        {quest + "water/water_cart_wheel.png", EncodePng(Ellipse(30, 30, 0xFF402010u))},
        {quest + "water/water_cart_top.png", EncodePng(Picture(100, 16, 0xFF604020u))},
        {quest + "water/water_stone.png", EncodePng(Ellipse(44, 36, 0xFF8A8070u))},
        {quest + "water/water_stone_pieces.png", EncodePng(StonePieces())},
    };
    static const uint32_t petals[8] = {0xFFE04050u, 0xFFF080A0u, 0xFF8050E0u, 0xFFFFFFFFu,
                                       0xFFE0A020u, 0xFF60A0F0u, 0xFFD060D0u, 0xFFF06030u};
    // Colours count from 0 but file names from 1, so petals[3], the white one, goes to
    // earth_flower4.png.
    for (int i = 0; i < 8; ++i)
        files.push_back({quest + "earth/earth_flower" + std::to_string(i + 1) + ".png", EncodePng(Flower(petals[i]))});
    return SaveFiles(files);
}

}  // namespace sampledata
