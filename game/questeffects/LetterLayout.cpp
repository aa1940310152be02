/*
 * Cuts a text into placed letters by letting TText do the wrapping and alignment, then pairing
 * each position it reports with its glyph.
 */
#include "game/questeffects/LetterLayout.h"

#include <algorithm>

#include "game/questeffects/LetterMotion.h"
#include "gui/TText.h"
#include "render/FontTable.h"

std::vector<TextLetter> LayOutLetters(const std::string& text, const std::string& valign, bool narrow,
                                      const IPoint& origin, int* height)
{
    const std::string markup = std::string("font=") + LetterMotion::kFont + " align=" + "left" +
                               (narrow ? std::string(" width=") + "200" : std::string(" width=230")) +
                               " valign=" + valign;
    TText layout(text, markup);
    std::vector<IPoint> positions;
    std::vector<std::string> glyphs;
    layout.GetLetterPositions(positions, &glyphs);

    std::vector<TextLetter> letters;
    // The shorter of the two lists sets the count, so neither is read past its end.
    const std::size_t count = std::min(positions.size(), glyphs.size());
    letters.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (glyphs[i] == " ")
            continue;
        letters.push_back(TextLetter{glyphs[i], positions[i] + origin});
    }
    // The spread compares the letters with each other, so origin has no effect on it: y values 300
    // and 328 with a line height of 30 give 58. A text without letters gives the line height
    // alone.
    if (height) {
        int spread = 0;
        if (!letters.empty()) {
            const auto [low, high] = std::minmax_element(
                letters.begin(), letters.end(),
                [](const TextLetter& a, const TextLetter& b) { return a.position.y < b.position.y; });
            spread = high->position.y - low->position.y;
        }
        *height = Render::GetFontHeight(LetterMotion::kFont) + spread;
    }
    return letters;
}
