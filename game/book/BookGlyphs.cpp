/*
 * Turns a text into characters and gives each one a place to be drawn. SplitCharacters cuts the
 * text, LayOutGlyphs lets the rich-text engine place its glyphs, and WalkGlyphs matches the two
 * lists. Nothing is kept between calls, so the characters and the layout handed to WalkGlyphs must
 * come from the same text.
 */
#include "game/book/BookGlyphs.h"

#include <cstddef>

#include "foundation/StringUtils.h"
#include "gui/TText.h"
#include "render/FontTable.h"
#include "render/TextPrint.h"

namespace Book {

const char* const kTextMarkup = "font=BookText align=left width=230";
const char* const kTitleMarkup = "font=BookTitle align=center width=200";

LetterMetrics::LetterMetrics(const std::string& fontName) : font_(Render::FindFont(fontName))
{
    if (font_)
        height_ = Render::GetFontHeight(fontName);
}

int LetterMetrics::Width(const std::string& letter) const
{
    // The measured width loses its fraction here, so widths added up letter by letter can fall
    // short of the width of the whole text.
    return font_ ? static_cast<int>(Render::MeasureText(letter, *font_)) : 0;
}

std::vector<std::string> SplitCharacters(const std::string& text)
{
    std::vector<std::string> characters;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        Utf8NextChar(text, pos);
        // Guarantees progress: if the walk did not move, one byte is taken, otherwise the loop
        // would never end.
        if (pos <= start)
            pos = start + 1;
        characters.push_back(text.substr(start, pos - start));
    }
    return characters;
}

std::string JoinCharacters(const std::vector<std::string>& characters)
{
    std::string text;
    for (const std::string& c : characters)
        text += c;
    return text;
}

GlyphLayout LayOutGlyphs(const std::string& text, const std::string& markup)
{
    GlyphLayout layout;
    if (text.empty())
        return layout;
    TText laidOut(text, markup);
    // Room for a glyph a byte, which a plain text never passes.
    layout.positions.reserve(text.size());
    layout.glyphs.reserve(text.size());
    laidOut.GetLetterPositions(layout.positions, &layout.glyphs);
    // WalkGlyphs indexes glyphs by the number of positions, so both lists must have the same
    // length.
    if (layout.glyphs.size() != layout.positions.size())
        layout.glyphs.resize(layout.positions.size());
    return layout;
}

std::vector<IPoint> WalkGlyphs(const std::vector<std::string>& characters, const GlyphLayout& layout)
{
    std::vector<IPoint> places;
    places.reserve(characters.size());
    const std::size_t count = layout.positions.size();
    std::size_t cursor = 0;
    for (const std::string& c : characters) {
        if (count == 0) {
            places.emplace_back(0, 0);
            continue;
        }
        // For the characters "a", line break, "b" and the glyphs "a", "b", the cursor goes 0, 1,
        // 1, so the break and the "b" share the second place.
        const std::size_t at = cursor < count ? cursor : count - 1;
        places.push_back(layout.positions[at]);
        if (cursor < count && c == layout.glyphs[cursor])
            ++cursor;
    }
    return places;
}

}  // namespace Book
