/*
 * Writes two sample fonts and four button-sized pictures for the developer widgets, creating each
 * folder before anything goes into it. Failures from both halves add up in one count, and a failed
 * font stops neither the next font nor the pictures.
 */
#include "DeveloperWidgetSamples.h"

#include <cstdio>
#include <filesystem>

#include "FontPictures.h"
#include "PictureWriters.h"
#include "ShapePainters.h"

namespace sampledata {

namespace {

// The tabs stand 40 pixels apart: a 36-pixel button leaves a gap between two.
constexpr int kTab = 36;

Picture TabButton(uint32_t fill, uint32_t rim)
{
    // The canvas starts in the rim colour and the fill is painted over it; what the fill leaves
    // uncovered is the border.
    Picture picture(kTab, kTab, rim);
    FillRect(picture, 3, 3, kTab - 3, kTab - 3, fill);
    return picture;
}

}  // namespace

int WriteDeveloperWidgetSamples(const std::string& installation)
{
    int failed = 0;
    const std::string fonts = installation + "/font";
    std::error_code error;
    std::filesystem::create_directories(fonts, error);
    for (const auto& font : {std::make_pair("TitlePanel", 3), std::make_pair("AntiquaBold20", 2)}) {
        if (!WriteSampleFont(fonts, font.first, font.second)) {
            std::fprintf(stderr, "sampledata: cannot write the font %s\n", font.first);
            ++failed;
        }
    }
    const std::string textures = installation + "/textures/editors/";
    std::filesystem::create_directories(textures, error);
    // Made at the tabs' own size, so that it covers a button exactly.
    Picture highlight(kTab, kTab, WithAlpha(0xFFFFFF, 255));
    failed += SaveFiles({
        {textures + "button_active.png", EncodePng(highlight)},
        {textures + "tab_normal.png", EncodePng(TabButton(0xFF305070u, 0xFF90B0D0u))},
        {textures + "tab_active.png", EncodePng(TabButton(0xFF4070A0u, 0xFFFFFFFFu))},
        {textures + "tab_pressed.png", EncodePng(TabButton(0xFF203040u, 0xFFFFFFFFu))},
    });
    return failed;
}

}  // namespace sampledata
