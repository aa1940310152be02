/*
 * Draws two book pages and a curtain pixel by pixel, encodes them as PNG and hands the batch to
 * SaveFiles, whose result is returned. The pictures share no state, and colours are packed as
 * 0xAARRGGBB.
 */
#include "MenuBookSamples.h"

#include <filesystem>

#include "PictureWriters.h"

namespace sampledata {
namespace {

// Paper with a border and ruled lines, or sealed with a band across it.
Picture PagePicture(bool sealed)
{
    Picture p(128, 128, sealed ? 0xFF9A8060u : 0xFFF2E6C4u);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            // Tested before the band and the ruled lines, so neither paints over the frame. Row 0
            // also satisfies y % 12 == 0 but stays border, which leaves ten lines, at rows 12 to
            // 120.
            const bool border = x < 4 || y < 4 || x >= p.width - 4 || y >= p.height - 4;
            if (border)
                p.At(x, y) = 0xFF7A5A30u;
            else if (sealed && y >= 56 && y < 72)
                p.At(x, y) = 0xFFB02020u;
            else if (!sealed && x >= 16 && x < 112 && y % 12 == 0)
                p.At(x, y) = 0xFFB0A080u;
        }
    return p;
}

// Vertical folds of a curtain, darker at its lower edge.
Picture Curtain()
{
    Picture p(64, 128, 0);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const int shade = (x / 8) % 2 ? 0x90 : 0xB0;
            // Rows 0 to 15 ramp the red up. The brightest sum is 0xB0 + 64 / 2 = 208, which still
            // fits its byte; a larger value would spill into alpha.
            const int fade = y < 16 ? y * 4 : 64;
            p.At(x, y) = 0xFF000000u | uint32_t(shade + fade / 2) << 16 | 0x2020u;
        }
    return p;
}

}  // namespace

int WriteMenuBookSamples(const std::string& installation)
{
    const std::string folder = installation + "/textures/mainmenu";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return SaveFiles({
        {folder + "/inside_pages.png", EncodePng(PagePicture(false))},
        {folder + "/inside_pages_closed.png", EncodePng(PagePicture(true))},
        {folder + "/curtain.png", EncodePng(Curtain())},
    });
}

}  // namespace sampledata
