#pragma once
// One loaded bitmap font: its picture, line metrics and glyph records, with a
// page table from code point to glyph (page = code >> 8, 256 indices a page,
// 0xFFFF for none). Code points outside U+0000..U+FFFF have no glyph.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Render {

class Texture;

struct Glyph {
    int xOffset = 0;       // pixels before the glyph
    int width = 0;
    int advanceExtra = 0;  // pixels after it
    float uStart = 0.0f, uEnd = 0.0f, vStart = 0.0f, vEnd = 0.0f;
};

class BitmapFont {
public:
    static constexpr uint16_t NoGlyph = 0xFFFF;
    static constexpr int MaxGlyphs = NoGlyph;  // indices 0 .. 0xFFFE

    BitmapFont() = default;
    virtual ~BitmapFont() = default;
    // Deep copy of pages and glyphs; the picture is shared.
    BitmapFont(const BitmapFont& other);
    BitmapFont& operator=(const BitmapFont& other);

    bool HasChar(int32_t code) const { return Find(code) != nullptr; }
    // The glyph of the code, null when the font has none.
    const Glyph* Find(int32_t code) const {
        if (code < 0 || code > 0xFFFF) return nullptr;
        const Page* page = pages_[size_t(code) >> 8].get();
        if (page == nullptr) return nullptr;
        const uint16_t index = (*page)[size_t(code) & 0xFF];
        return index == NoGlyph ? nullptr : &glyphs_[index];
    }
    // The glyph record of the code, appended all-zero when missing. A code out
    // of range, or one past a full table, gets a scratch record that is not kept.
    Glyph& AddChar(int32_t code);
    void ReserveGlyphs(size_t count) { glyphs_.reserve(count); }
    size_t GlyphCount() const { return glyphs_.size(); }

    // spaceWidth + spacing + the extra space width of this thread.
    int GetSpaceAdvance() const;

    std::shared_ptr<Texture> texture;  // null in an empty record
    int lineHeight = 0;
    int spacing = 0;  // pixels after every glyph and space
    int margin = 0;   // cell pixels above and below the line
    int spaceWidth = 0;
    std::string name;
    float narrowSpaceFactor = 0.0f;  // U+202F as a fraction of a space
    float scale = 1.0f;
    bool isAlias = false;

private:
    using Page = std::array<uint16_t, 256>;
    std::array<std::unique_ptr<Page>, 256> pages_;
    std::vector<Glyph> glyphs_;
    Glyph scratch_;
};

// Pixels added to every space's advance, per thread: justified lines of the
// main thread never widen a measure on a loader thread.
void SetExtraSpaceWidth(int width);
int GetExtraSpaceWidth();

}  // namespace Render
