#pragma once
// The book pages' letter texts split a text into UTF-8 characters, lay it out
// as rich text and give every character the place of its glyph.

#include <memory>
#include <string>
#include <vector>

#include "foundation/IPoint.h"

namespace Render {
class BitmapFont;
}

namespace Book {

// The riddle letters and the typed text.
extern const char* const kTextMarkup;   // "font=BookText align=left width=230"
// The titles above them.
extern const char* const kTitleMarkup;  // "font=BookTitle align=center width=200"

// One text per code point, as the engine's UTF-8 walk cuts them (a stray byte
// is a character of its own).
std::vector<std::string> SplitCharacters(const std::string& text);
std::string JoinCharacters(const std::vector<std::string>& characters);

// Letter sizes in one font, looked up once for a whole text; 0 for a font
// that is not loaded.
class LetterMetrics {
public:
    explicit LetterMetrics(const std::string& fontName);
    int Width(const std::string& letter) const;
    int Height() const { return height_; }

private:
    std::shared_ptr<Render::BitmapFont> font_;
    int height_ = 0;
};

// The glyphs a layout placed, in reading order, relative to the text's
// drawing point.
struct GlyphLayout {
    std::vector<IPoint> positions;
    std::vector<std::string> glyphs;
};
GlyphLayout LayOutGlyphs(const std::string& text, const std::string& markup);

// Each character takes the glyph under the cursor, which moves on only when
// the character is that glyph's text; so a character the layout skipped (a
// line break) takes the next glyph's place. Past the last glyph a character
// keeps the last glyph's place, and (0, 0) when nothing was placed.
std::vector<IPoint> WalkGlyphs(const std::vector<std::string>& characters, const GlyphLayout& layout);

}  // namespace Book
