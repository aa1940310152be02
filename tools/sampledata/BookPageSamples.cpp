/*
 * Paints the book's cover, bookmarks, page shadows, frames, progress marks and extras pictures and
 * saves them under "textures/book/pages". Pictures common to the whole book are listed first, then
 * a loop adds the set that exists once per element, tinted with that element's colour. The files
 * are all encoded in memory before SaveFiles writes them and returns how many failed.
 */
#include "BookPageSamples.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "PictureWriters.h"
#include "ShapePainters.h"

namespace sampledata {

namespace {

// The two tables are read with the same index, so their order must match. The names become part of
// the file names, as in "text_frame_Fire.png", and their capitals matter on file systems that tell
// case apart.
const char* const kElements[4] = {"Air", "Fire", "Earth", "Water"};
const uint32_t kElementColours[4] = {0xFF70B0E0u, 0xFFE06030u, 0xFF70A040u, 0xFF3060C0u};

// A leather cover under the two pages, with a darker spine.
Picture BookBackground()
{
    Picture p(800, 600, 0);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const bool cover = x >= 20 && x < 780 && y >= 30 && y < 570;
            if (!cover)
                continue;
            // Sixteen columns about x = 400, the middle of the 800-pixel picture.
            const bool spine = x >= 392 && x < 408;
            p.At(x, y) = spine ? 0xFF401810u : 0xFF6A2A1Au;
        }
    return p;
}

// Four bookmark rows of 32 x 32, lighter than the active strip.
Picture HighlightedStrip()
{
    const uint32_t rows[4] = {0xFFFF8080u, 0xFF80E080u, 0xFF80A0FFu, 0xFFFFE070u};
    Picture p(32, 128, 0);
    for (int y = 0; y < p.height; ++y)
        for (int x = 4; x < 28; ++x)
            p.At(x, y) = rows[y / 32];
    return p;
}

// Darkest at the spine (its left edge), fading to nothing.
Picture PageShadow(int width, int height, int strength)
{
    Picture p(width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.At(x, y) = WithAlpha(0, strength * (width - x) / width);
    return p;
}

Picture DiscOrRing(int size, uint32_t colour, bool ring)
{
    Picture p(size, size, 0);
    const double r = size / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x + 0.5 - r, y + 0.5 - r);
            // Stops a pixel short of the picture's edge. At size 20 the disc reaches to 9, and the
            // ring keeps only what lies beyond 6, a band 3 pixels wide.
            if (d < r - 1 && (!ring || d > r - 4))
                p.At(x, y) = colour;
        }
    return p;
}

// The extras page's picture of an element: its colour in bands.
Picture ExtrasPicture(uint32_t colour)
{
    Picture p(295, 406, 0);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.At(x, y) = (y / 40) % 2 ? colour : WithAlpha(colour, 160);
    return p;
}

Picture Lock()
{
    Picture p(18, 20, 0);
    FillRect(p, 1, 8, 17, 20, 0xFF909090u);
    for (int y = 1; y < 8; ++y)
        for (int x = 4; x < 14; ++x)
            if (x < 6 || x >= 12 || y < 3)
                p.At(x, y) = 0xFF909090u;
    return p;
}

// The finish page: a starry night.
Picture FinishPage()
{
    Picture p(295, 406, 0xFF182040u);
    for (int i = 0; i < 60; ++i) {
        // The remainders keep x within 2 to 292 and y within 2 to 403, so a star's square stays
        // inside the 295 x 406 page. Star 1 lands at (99, 59).
        const int x = (i * 97) % 291 + 2;
        const int y = (i * 57) % 402 + 2;
        FillRect(p, x - 1, y - 1, x + 2, y + 2, 0xFFF0E0A0u);
    }
    return p;
}

}  // namespace

int WriteBookPageSamples(const std::string& installation)
{
    const std::string dir = installation + "/textures/book/pages";
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    std::vector<FileBytes> files = {
        {dir + "/book_background.png", EncodePng(BookBackground())},
        {dir + "/left_bmk_highlighted.png", EncodePng(HighlightedStrip())},
        {dir + "/right_bmk_highlighted.png", EncodePng(HighlightedStrip())},
        {dir + "/right_page_shadow.png", EncodePng(PageShadow(400, 600, 160))},
        {dir + "/right_page_shadow_simple.png", EncodePng(PageShadow(400, 600, 110))},
        {dir + "/right_frame_finish.png", EncodePng(Frame(320, 460, 6, 0xFFC0A040u))},
        {dir + "/extras_point.png", EncodePng(DiscOrRing(20, 0xFFA08060u, true))},
        {dir + "/extras_point_active.png", EncodePng(DiscOrRing(20, 0xFFFFD060u, true))},
        {dir + "/extras_completed.png", EncodePng(DiscOrRing(20, 0xFFA08060u, false))},
        {dir + "/extras_completed_active.png", EncodePng(DiscOrRing(20, 0xFFFFD060u, false))},
        {dir + "/extras_lock.png", EncodePng(Lock())},
        {dir + "/finish_page.png", EncodePng(FinishPage())},
    };
    // Adds six files for each element, 24 in all. The left and right card frames are drawn with
    // the same arguments, so a change of size belongs in both.
    for (int e = 0; e < 4; ++e) {
        const std::string name = kElements[e];
        const uint32_t colour = kElementColours[e];
        files.push_back({dir + "/left_card_frame_" + name + ".png", EncodePng(Frame(311, 422, 8, colour))});
        files.push_back({dir + "/text_frame_" + name + ".png", EncodePng(Frame(320, 460, 4, colour))});
        files.push_back({dir + "/right_std_card_frame_" + name + ".png", EncodePng(Frame(311, 422, 8, colour))});
        files.push_back({dir + "/progress_indicator_" + name + ".png", EncodePng(DiscOrRing(24, colour, false))});
        files.push_back({dir + "/extras_right_frame_" + name + ".png", EncodePng(Frame(320, 460, 6, colour))});
        files.push_back({dir + "/extras_" + name + ".png", EncodePng(ExtrasPicture(colour))});
    }
    return SaveFiles(files);
}

}  // namespace sampledata
