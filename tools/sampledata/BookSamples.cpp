#include "BookSamples.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "FontPictures.h"
#include "PictureWriters.h"

namespace sampledata {

namespace {

// A soft golden glow, brightest in the middle, fading to nothing at the rim.
Picture StartTextSpot()
{
    const int w = 256;
    const int h = 96;
    Picture picture(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = (x + 0.5 - w / 2.0) / (w / 2.0);
            const double dy = (y + 0.5 - h / 2.0) / (h / 2.0);
            const double d = std::sqrt(dx * dx + dy * dy);
            const double a = d >= 1.0 ? 0.0 : (1.0 - d) * (1.0 - d);
            const auto alpha = static_cast<uint32_t>(std::lround(a * 255.0));
            picture.At(x, y) = alpha << 24 | 0xFFD070u;
        }
    return picture;
}

}  // namespace

int WriteBookSamples(const std::string& installation)
{
    int failed = 0;
    const std::string fonts = installation + "/font";
    std::error_code error;
    std::filesystem::create_directories(fonts, error);
    // The extras list prints its names on the cream page in the fonts' own
    // dark inks: near black (a locked level's name, at half alpha, still
    // reads), and red-brown for the chosen level.
    const struct {
        const char* name;
        int scale;
        uint32_t ink;
    } bookFonts[] = {{"BookLevelName", 3, 0xFFFFFF},
                     {"LoseLifeText", 4, 0xFFFFFF},
                     {"ExtrasLevelName", 2, 0x1E1208},
                     {"ExtrasLevelNameActive", 2, 0x9A2A10}};
    for (const auto& font : bookFonts)
        if (!WriteSampleFont(fonts, font.name, font.scale, font.ink)) {
            std::fprintf(stderr, "sampledata: cannot write the font %s\n", font.name);
            ++failed;
        }
    const std::string textures = installation + "/textures/book";
    std::filesystem::create_directories(textures, error);
    if (!SaveBytes(textures + "/start_text_spot.png", EncodePng(StartTextSpot()))) {
        std::fprintf(stderr, "sampledata: cannot write the picture start_text_spot.png\n");
        ++failed;
    }
    return failed;
}

}  // namespace sampledata
