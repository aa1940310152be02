/*
 * Paints three pictures for each entry of kElements and writes them along with the cards' title
 * font. Page, Band and Sign blend the entry's colours through Mix, which returns opaque colours,
 * so a painter that needs transparency sets the alpha itself afterwards. A failed font does not
 * stop the pictures; both go into the returned count.
 */
#include "CardSamples.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "FontPictures.h"
#include "PictureWriters.h"

namespace sampledata {

namespace {

struct Element {
    const char* name;
    uint32_t light;
    uint32_t dark;
};

const Element kElements[] = {
    {"air", 0xFFC8E0F8u, 0xFF6080B0u},
    {"fire", 0xFFF8C080u, 0xFFA03010u},
    {"earth", 0xFFD0C090u, 0xFF506030u},
    {"water", 0xFF90D0E0u, 0xFF104880u},
};

// Blends each channel on its own; t must lie in 0 to 1, or a channel could leave its 8 bits and
// disturb the others. Halfway between air's two colours, red 200 and 96 give 148.
uint32_t Mix(uint32_t a, uint32_t b, double t)
{
    const auto channel = [&](int shift) {
        const double x = double(a >> shift & 0xFF) * (1.0 - t) + double(b >> shift & 0xFF) * t;
        return static_cast<uint32_t>(std::lround(x)) << shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

// The whole page: light at the top, dark below, with a frame.
Picture Page(const Element& e)
{
    const int w = 295;
    const int h = 406;
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool frame = x < 6 || y < 6 || x >= w - 6 || y >= h - 6;
            p.At(x, y) = frame ? 0xFF3A2A18u : Mix(e.light, e.dark, double(y) / h);
        }
    return p;
}

// A soft band across the page's upper half.
Picture Band(const Element& e)
{
    const int w = 240;
    const int h = 80;
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double d = std::fabs((y + 0.5) / h * 2.0 - 1.0);
            // The opacity falls linearly from the middle row to the edges: of the 80 rows, row 0
            // gets 3 and rows 39 and 40 get 217.
            const auto alpha = static_cast<uint32_t>(std::lround((1.0 - d) * 220.0));
            p.At(x, y) = alpha << 24 | (Mix(e.light, 0xFFFFFFFFu, 0.5) & 0xFFFFFFu);
        }
    return p;
}

// The element's sign: a ring in its dark colour.
Picture Sign(const Element& e)
{
    const int s = 96;
    Picture p(s, s);
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const double r = std::hypot(x + 0.5 - s / 2.0, y + 0.5 - s / 2.0) / (s / 2.0);
            // The mask cuts the opaque blend to half alpha for the middle, out to 28.8 pixels; the
            // ring runs from there to 48, and the corners stay clear.
            p.At(x, y) = r < 1.0 && r > 0.6 ? e.dark : (r <= 0.6 ? Mix(e.light, 0xFFFFFFFFu, 0.3) & 0x80FFFFFFu : 0u);
        }
    return p;
}

}  // namespace

int WriteCardSamples(const std::string& installation)
{
    int failed = 0;
    std::error_code error;
    std::filesystem::create_directories(installation + "/font", error);
    // The cards' titles stand on the cream page: dark brown ink.
    if (!WriteSampleFont(installation + "/font", "BookTitle", 3, 0x3C2410)) {
        std::fprintf(stderr, "sampledata: cannot write the font BookTitle\n");
        ++failed;
    }
    const std::string folder = installation + "/textures/book/cards/";
    std::filesystem::create_directories(folder, error);
    std::vector<FileBytes> files;
    for (const Element& e : kElements) {
        const std::string name = e.name;
        files.push_back({folder + name + "_page.png", EncodePng(Page(e))});
        files.push_back({folder + name + "_band.png", EncodePng(Band(e))});
        files.push_back({folder + name + "_sign.png", EncodePng(Sign(e))});
    }
    return failed + SaveFiles(files);
}

}  // namespace sampledata
