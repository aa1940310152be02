/*
 * Draws bitmap fonts from a built-in table of seven-row shapes and saves each as a PNG atlas plus
 * a text file of metrics with the same base name. The table is first expanded into a list of
 * entries, and an entry's index fixes its cell in a grid of sixteen columns. The same cell
 * geometry drives both the painted pixels and the coordinates in the text, so a change to margin,
 * descent or cell size must keep the two in step. All sizes follow from one integer scale, the
 * pixels per shape dot.
 */
#include "FontPictures.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "PictureWriters.h"

namespace sampledata {

namespace {

// One character as seven strings from top to bottom, where '#' is ink. All rows of a shape must be
// as long as the first, since only that one is measured, and at most five characters, since the
// cells are sized for five.
struct Shape {
    char code;
    const char* rows[7];
};

// Lower-case letters are drawn with the capitals' shapes.
const Shape Alphabet[] = {
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "}},
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'G', {" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {"###", " # ", " # ", " # ", " # ", " # ", "###"}},
    {'J', {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "#   #", "##  #", "# # #", "#  ##", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # # "}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
    {'.', {"  ", "  ", "  ", "  ", "  ", "##", "##"}},
    {',', {"  ", "  ", "  ", "  ", "##", " #", "# "}},
    {':', {"  ", "##", "##", "  ", "##", "##", "  "}},
    {'!', {"#", "#", "#", "#", "#", " ", "#"}},
    {'?', {" ### ", "#   #", "    #", "   # ", "  #  ", "     ", "  #  "}},
    {'-', {"    ", "    ", "    ", "####", "    ", "    ", "    "}},
    {'+', {"     ", "  #  ", "  #  ", "#####", "  #  ", "  #  ", "     "}},
    {'=', {"     ", "     ", "#####", "     ", "#####", "     ", "     "}},
    {'/', {"    #", "    #", "   # ", "  #  ", " #   ", "#    ", "#    "}},
    {'%', {"##   ", "##  #", "   # ", "  #  ", " #   ", "#  ##", "   ##"}},
    {'(', {"  #", " # ", "#  ", "#  ", "#  ", " # ", "  #"}},
    {')', {"#  ", " # ", "  #", "  #", "  #", " # ", "#  "}},
    {'\'', {"#", "#", " ", " ", " ", " ", " "}},
};

// Width in unscaled dots, read from the top row: 3 for 'I', 1 for '!'.
int ShapeWidth(const Shape& s) { return int(std::string(s.rows[0]).size()); }

}  // namespace

// Works in four steps: cell metrics, the list of entries, the atlas size, then one pass that
// paints each glyph and adds its text line. Returns true only when both files are saved.
bool WriteSampleFont(const std::string& folder, const std::string& name, int scale, uint32_t ink) {
    // Cell metrics: the line holds the glyph with a descent below and as much
    // room above; the cell adds a margin above and below the line.
    const int descent = scale;
    // At scale 2 the line is 14 + 4 = 18 pixels, the margin 2, and the cell 22 high and 12 wide.
    const int lineHeight = 7 * scale + 2 * descent;
    const int margin = 1 + scale / 2;
    const int cellHeight = lineHeight + 2 * margin;
    // Five dots is the widest shape; the two extra pixels keep neighbouring glyphs apart.
    const int cellWidth = 5 * scale + 2;
    const int columns = 16;

    struct Entry {
        int code;
        const Shape* shape;
    };
    // Entries point into the static table, so the pointers stay valid however the vector grows.
    std::vector<Entry> entries;
    for (const Shape& s : Alphabet) {
        entries.push_back({s.code, &s});
        // A lower-case letter gets a cell of its own with the same shape, so 'A' is entry 10, 'a'
        // 11 and 'B' 12.
        if (s.code >= 'A' && s.code <= 'Z') entries.push_back({s.code - 'A' + 'a', &s});
    }
    // Rounds up so that a partly filled last row still gets its cells: 75 entries give 90 / 16 = 5
    // rows.
    const int rows = int(entries.size() + columns - 1) / columns;
    // Both sides grow to the next power of two that holds the grid. At scale 2 the grid of 192 x
    // 110 gets a picture of 256 x 128.
    int width = 1, height = 1;
    while (width < columns * cellWidth) width *= 2;
    while (height < rows * cellHeight) height *= 2;

    Picture picture(width, height);
    std::string text;
    char line[160];
    // The header comes before the character lines, and numChars must equal the number of lines the
    // loop below adds.
    std::snprintf(line, sizeof line, "ascent = %d\ndescent = %d\nheight = %d\nxOffset = 0\nyOffset = %d\nnumChars = %d\n",
                  lineHeight - descent, descent, cellHeight, margin, int(entries.size()));
    text += line;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Shape& s = *entries[i].shape;
        const int cellX = int(i % columns) * cellWidth;
        const int cellTop = int(i / columns) * cellHeight;
        // Skips the margin and the spare room at the top of the line; at scale 2 the first row's
        // glyphs fill pixel rows 4 to 17 of their 22.
        const int glyphTop = cellTop + margin + descent;
        // Each '#' becomes a block of scale x scale pixels. The alpha bits are forced on, so only
        // the low 24 bits of ink affect the result.
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < ShapeWidth(s); ++c)
                if (s.rows[r][c] == '#')
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx)
                            picture.At(cellX + c * scale + dx, glyphTop + r * scale + dy) = 0xFF000000u | ink;
        // The reader turns y into the bottom-up row height - 2 margin - y -
        // descent - 1, which must be the cell's bottom row.
        const int y = cellTop + cellHeight - 2 * margin - descent - 1;
        // For 'D', entry 16, at scale 2: column 0 and cellTop 22 give x = 0 and y = 22 + 22 - 4 -
        // 2 - 1 = 37. B is the drawn width, 5 * 2 = 10, and C adds one scaled dot after it.
        std::snprintf(line, sizeof line, "char = %d; A = 0; B = %d; C = %d; x = %d; y = %d; \n", entries[i].code,
                      ShapeWidth(s) * scale, scale, cellX, y);
        text += line;
    }
    // The picture goes first, and if it fails the text file is not attempted.
    return SaveBytes(folder + "/" + name + ".png", EncodePng(picture)) &&
           SaveBytes(folder + "/" + name + ".txt", Bytes(text.begin(), text.end()));
}

// Counts fonts, not files: a font that loses its picture, its text or both adds one, so the result
// is 0 to 4.
int WriteFontSamples(const std::string& installation) {
    const std::string folder = installation + "/font";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    int failed = 0;
    // "MultText" is the load screen's click text, drawn as StartLevel.
    for (const auto& font : {std::make_pair("StartLevel", 4), std::make_pair("arial", 2),
                             std::make_pair("TextInGamePanel", 3), std::make_pair("MultText", 4)}) {
        // A failed font is reported and the loop goes on to the next.
        if (!WriteSampleFont(folder, font.first, font.second)) {
            std::fprintf(stderr, "sampledata: cannot write the font %s\n", font.first);
            ++failed;
        }
    }
    return failed;
}

}  // namespace sampledata
