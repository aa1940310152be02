/*
 * Paints a sky gradient and a set of plain rectangles, discs and a ring, and writes them as PNG
 * files below the installation folder, returning the number that failed.
 */
#include "QuestAirSamples.h"

#include "PictureWriters.h"
#include "ShapePainters.h"

#include <filesystem>

namespace sampledata {
namespace {

// Sky blue fading to white towards the top.
Picture Sky()
{
    Picture picture(800, 600, 0);
    for (int y = 0; y < 600; ++y) {
        // Falls from 255 in the top row to 136 in the bottom one. Green is half of it plus 110, so
        // it runs from 237 to 178 and cannot spill into red, while blue stays at 240.
        const uint32_t t = static_cast<uint32_t>(255 - y * 120 / 600);
        for (int x = 0; x < 800; ++x)
            picture.At(x, y) = 0xFF000000u | (t << 16) | ((t / 2 + 110) << 8) | 0xF0u;
    }
    return picture;
}

}  // namespace

int WriteQuestAirSamples(const std::string& installation)
{
    const std::string air = installation + "/textures/quest/air/";
    std::error_code error;
    // Creates the parent folder "textures/quest" too, which the tooltip mask needs. An error is
    // not thrown; it surfaces as failed writes.
    std::filesystem::create_directories(air, error);
    return SaveFiles({
        {air + "air_background.png", EncodePng(Sky())},
        {air + "air_feather.png", EncodePng(Picture(96, 32, 0xFFF0F0FFu))},
        {air + "air_feather_piece0.png", EncodePng(Disc(32, 0xFFD0E0FFu))},
        {air + "air_feather_piece1.png", EncodePng(Disc(32, 0xFFB0C8FFu))},
        {air + "air_feather_piece2.png", EncodePng(Disc(32, 0xFF90B0FFu))},
        {air + "air_crystal.png", EncodePng(Picture(64, 32, 0xFF80FFE0u))},
        {air + "air_crystal_piece0.png", EncodePng(Disc(32, 0xFF60E0C0u))},
        {air + "air_crystal_piece1.png", EncodePng(Disc(32, 0xFF40C0A0u))},
        {air + "air_gate_outline.png", EncodePng(Ring(128, 40, 0xFFFFE080u))},
        {air + "air_glow.png", EncodePng(Disc(96, 0xC0FFFFA0u))},
        {installation + "/textures/quest/tooltip_mask.png", EncodePng(Picture(32, 32, 0xC0202840u))},
    });
}

}  // namespace sampledata
