#include "AirWaterMinigameSamples.h"

#include "PictureWriters.h"
#include "ShapePainters.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

namespace sampledata {
namespace {

// A cog: a disc of the radius with teeth around it and a hole in the middle.
Picture Cog(int size, int teeth, uint32_t argb)
{
    Picture picture(size, size, 0);
    // The centre lies between the two middle pixels of an even size: for 70 it is 34.5, with an
    // outer radius of 35 and teeth 6 pixels deep from radius 29.
    const float c = (size - 1) / 2.0f;
    const float outer = size / 2.0f;
    const float inner = outer - 6.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = x - c, dy = y - c;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float a = std::atan2(dy, dx);
            // The sine is positive for half of each period, so teeth and gaps are equally wide and
            // a whole turn holds exactly the given number of teeth. The number has to be whole, or
            // the pattern would break where atan2 jumps from pi to -pi.
            const bool tooth = std::sin(a * static_cast<float>(teeth)) > 0.0f;
            if (r > 5.0f && (r < inner || (r < outer && tooth)))
                picture.At(x, y) = argb;
        }
    return picture;
}

// A light band over the upper left of a cog's disc, half transparent.
Picture CogMask(int size)
{
    Picture picture(size, size, 0);
    const float c = (size - 1) / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = x - c, dy = y - c;
            // The first test keeps the band inside the disc, the second keeps what lies up and
            // left of a slanting line. For size 70 the line is dx + dy = -10.35, so the centre
            // itself stays clear.
            if (dx * dx + dy * dy < c * c && dx + dy < -c * 0.3f)
                picture.At(x, y) = 0x70FFFFF0u;
        }
    return picture;
}

// A crystal: a tall hexagon, pointed at both ends.
Picture Crystal(int w, int h, uint32_t argb)
{
    Picture picture(w, h, 0);
    const float half = w / 2.0f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Half the crystal's width in this row: it grows by 1.2 pixels a row from the nearer
            // end until it reaches the full half width. At 60 x 120 that is row 25, as 25 * 1.2 =
            // 30. The first and last rows get 0 and stay empty.
            const float edge = std::min(static_cast<float>(std::min(y, h - 1 - y)) * 1.2f, half);
            if (std::fabs(x + 0.5f - half) < edge)
                picture.At(x, y) = argb;
        }
    return picture;
}

}  // namespace

int WriteAirWaterMinigameSamples(const std::string& installation)
{
    const std::string air = installation + "/textures/quest/air/";
    const std::string water = installation + "/textures/quest/water/";
    std::error_code error;
    // The error code overload reports a failure instead of throwing. The code is not looked at,
    // because a missing folder shows up later as files that cannot be written.
    std::filesystem::create_directories(air, error);
    std::filesystem::create_directories(water, error);
    std::vector<FileBytes> files = {
        {air + "mini_cogs_panel.png", EncodePng(Picture(640, 420, 0xFF4A4038u))},
        {air + "mini_cog_axle.png", EncodePng(Disc(14, 0xFF303030u))},
        {air + "mini_cog_small.png", EncodePng(Cog(70, 10, 0xFFC8A040u))},
        {air + "mini_cog_small_mask.png", EncodePng(CogMask(70))},
        {air + "mini_cog_big.png", EncodePng(Cog(124, 18, 0xFFB08830u))},
        {air + "mini_cog_big_mask.png", EncodePng(CogMask(124))},
        {air + "mini_cogs_spot.png", EncodePng(Cog(60, 8, 0xFFD0B060u))},
        {air + "mini_kristal_board.png", EncodePng(Picture(700, 450, 0xFF283048u))},
        {air + "mini_kristal_front.png", EncodePng(Frame(700, 40, 4, 0xFF8090B0u))},
        {air + "mini_kristal_indicator.png", EncodePng(Disc(30, 0xFF60E060u))},
        {air + "mini_kristal_indicator_fail.png", EncodePng(Disc(30, 0xFFE04040u))},
        {air + "mini_kristal_glow.png", EncodePng(Disc(110, 0x80C0E0FFu))},
        {air + "mini_kristal_spot.png", EncodePng(Crystal(40, 80, 0xFFA0C0F0u))},
        {water + "mini_richag_panel.png", EncodePng(Picture(460, 420, 0xFF204048u))},
        {water + "mini_richag_bolt.png", EncodePng(Picture(30, 50, 0xFF909098u))},
        {water + "mini_richag_spot.png", EncodePng(Cog(60, 8, 0xFF80A0A8u))},
        {water + "water_mini_vetka.png", EncodePng(Picture(160, 24, 0xFF604020u))},
        {water + "water_mini_obod.png", EncodePng(Frame(460, 417, 6, 0xFF506870u))},
        {water + "water_mini_mehanizm_top.png", EncodePng(Picture(200, 30, 0xA0304048u))},
        {water + "water_mini_gold_cog.png", EncodePng(Cog(80, 12, 0xFFE0B040u))},
        {water + "water_mini_gold_cog_mask.png", EncodePng(CogMask(80))},
        {water + "water_mini_zator.png", EncodePng(Picture(110, 24, 0xFFA08060u))},
        {water + "water_mini_zator_top.png", EncodePng(Disc(30, 0xFF705040u))},
        {water + "richag_start_normal.png", EncodePng(Picture(60, 40, 0xFF40A040u))},
        {water + "richag_start_active.png", EncodePng(Picture(60, 40, 0xFF60C060u))},
        {water + "richag_start_press.png", EncodePng(Picture(60, 40, 0xFF308030u))},
    };
    const int cogSizes[3] = {90, 70, 80};
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        // Cog 0 is 90 pixels with 10 teeth, cog 1 is 70 with 12 and cog 2 is 80 with 14. The mask
        // takes its size from the same entry, so that it covers its cog exactly.
        files.push_back({water + "water_mini_cog" + n + ".png", EncodePng(Cog(cogSizes[i], 10 + 2 * i, 0xFFB09070u))});
        files.push_back({water + "water_mini_cog_mask" + n + ".png", EncodePng(CogMask(cogSizes[i]))});
    }
    const uint32_t colours[4] = {0xFFA0C8F0u, 0xFFC0A0F0u, 0xFFA0F0C0u, 0xFFF0E0A0u};
    for (int i = 0; i < 4; ++i)
        files.push_back({air + "mini_kristal" + std::to_string(i) + ".png", EncodePng(Crystal(60, 120, colours[i]))});
    return SaveFiles(files);
}

}  // namespace sampledata
