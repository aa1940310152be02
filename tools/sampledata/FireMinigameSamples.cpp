/*
 * Builds flat placeholder pictures from rectangles, frames, discs and three local painters, and
 * encodes each to PNG bytes in memory. One list pairs every path with its bytes: first the single
 * pictures, then fifteen numbered spines and symbols. Nothing is written until the whole list goes
 * to SaveFiles, whose result is returned as it is.
 */
#include "FireMinigameSamples.h"

#include "PictureWriters.h"
#include "ShapePainters.h"

#include <filesystem>
#include <vector>

namespace sampledata {
namespace {

// A rope: a dark core with lighter twists, tiled along its length.
Picture Rope(int w, int h, uint32_t core, uint32_t twist)
{
    Picture picture(w, h, 0);
    // The sum x + y makes the stripes diagonal: two pixels of twist, then four of core. Row 0 has
    // twist at x = 0, 1, 6 and 7, and row 1 has it one pixel further left.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.At(x, y) = ((x + y) % 6 < 2) ? twist : core;
    return picture;
}

// A book's spine: a coloured band with a lighter stripe near the top.
Picture Spine(uint32_t argb)
{
    Picture picture(40, 110, argb);
    FillRect(picture, 4, 12, 36, 18, 0xFFE0C070u);
    return picture;
}

// A symbol: a small shape of n dots in a row.
Picture Symbol(int n)
{
    // The picture is made of n % 5 + 1 dots and a bar whose height depends on n / 5, so each n
    // from 0 to 14 looks different. For n = 7 that is three dots and a bar in row 8.
    Picture picture(24, 24, 0);
    for (int k = 0; k <= n % 5; ++k)
        FillRect(picture, 2 + 4 * k, 10, 4 + 4 * k, 14, 0xFFFFF0C0u);
    // The row stays inside the 24 pixels for n up to 24, where it is 4 + 4 * 4 = 20.
    for (int x = 2; x < 22; ++x)
        picture.At(x, 4 + (n / 5) * 4) = 0xFFFFF0C0u;
    return picture;
}

}  // namespace

int WriteFireMinigameSamples(const std::string& installation)
{
    const std::string folder = installation + "/textures/quest/fire/";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::vector<FileBytes> files = {
        {folder + "mini_book_board.png", EncodePng(Picture(700, 500, 0xFF403020u))},
        {folder + "mini_book_book.png", EncodePng(Picture(200, 140, 0xFF8C2A1Au))},
        {folder + "mini_book_fix.png", EncodePng(Frame(220, 160, 10, 0xFF909098u))},
        {folder + "mini_book_clamp.png", EncodePng(Picture(30, 24, 0xFFA0A0A8u))},
        {folder + "mini_book_base.png", EncodePng(Picture(60, 12, 0xFF707078u))},
        {folder + "mini_book_node.png", EncodePng(Disc(40, 0xFFE0B040u))},
        {folder + "mini_book_rope.png", EncodePng(Rope(8, 16, 0xFF705030u, 0xFFA08050u))},
        {folder + "mini_book_rope_glow.png", EncodePng(Rope(24, 16, 0x80FFC060u, 0x80FFE0A0u))},
        {folder + "mini_book_dot.png", EncodePng(Disc(16, 0xFFFFF0A0u))},
        {folder + "mini_book_spot.png", EncodePng(Picture(60, 40, 0xFF8C2A1Au))},
        {folder + "mini_books_board.png", EncodePng(Picture(700, 500, 0xFF302418u))},
        {folder + "mini_books_shelf.png", EncodePng(Picture(420, 14, 0xFF6A4A2Au))},
        {folder + "mini_books_candle.png", EncodePng(Picture(16, 60, 0xFFF0E8D0u))},
        {folder + "mini_books_panel.png", EncodePng(Frame(240, 40, 3, 0xFF907050u))},
        {folder + "mini_books_side.png", EncodePng(Picture(60, 110, 0xFF6A3A20u))},
        {folder + "mini_books_spot.png", EncodePng(Picture(50, 60, 0xFF6A4A2Au))},
    };
    static const uint32_t kColours[5] = {0xFF802020u, 0xFF206040u, 0xFF203070u, 0xFF705020u, 0xFF602060u};
    // Spines i, i + 5 and i + 10 share a colour and so are identical; only the symbols tell all
    // fifteen apart.
    for (int i = 0; i < 15; ++i) {
        files.push_back({folder + "mini_books_spine" + std::to_string(i) + ".png", EncodePng(Spine(kColours[i % 5]))});
        files.push_back({folder + "mini_books_symbol" + std::to_string(i) + ".png", EncodePng(Symbol(i))});
    }
    return SaveFiles(files);
}

}  // namespace sampledata
