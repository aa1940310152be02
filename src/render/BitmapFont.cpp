/*
 * Fills and copies a font's glyph table and sums the advance of a space. Glyph records sit in one
 * vector and pages store indices into it, so the vector may grow without touching the pages.
 */
#include "render/BitmapFont.h"

#include <climits>

namespace Render {

namespace {

thread_local int extraSpaceWidth = 0;

}  // namespace

void SetExtraSpaceWidth(int width) { extraSpaceWidth = width; }
int GetExtraSpaceWidth() { return extraSpaceWidth; }

BitmapFont::BitmapFont(const BitmapFont& other) { *this = other; }

BitmapFont& BitmapFont::operator=(const BitmapFont& other) {
    if (this == &other) return *this;
    texture = other.texture;
    lineHeight = other.lineHeight;
    spacing = other.spacing;
    margin = other.margin;
    spaceWidth = other.spaceWidth;
    name = other.name;
    narrowSpaceFactor = other.narrowSpaceFactor;
    scale = other.scale;
    isAlias = other.isAlias;
    // Indices stay valid in the copied pages because glyphs_ is copied in the same order.
    for (size_t i = 0; i < pages_.size(); ++i)
        pages_[i] = other.pages_[i] ? std::make_unique<Page>(*other.pages_[i]) : nullptr;
    glyphs_ = other.glyphs_;
    return *this;
}

// Code 0x0416 uses page 4, slot 0x16. The returned reference lasts only until the next AddChar,
// which may move the vector or reset the scratch record.
Glyph& BitmapFont::AddChar(int32_t code) {
    scratch_ = Glyph();
    if (code < 0 || code > 0xFFFF) return scratch_;
    std::unique_ptr<Page>& page = pages_[size_t(code) >> 8];
    if (!page) {
        page = std::make_unique<Page>();
        page->fill(NoGlyph);
    }
    uint16_t& index = (*page)[size_t(code) & 0xFF];
    if (index == NoGlyph) {
        // Index 0xFFFF is never handed out, as it marks an empty slot.
        if (glyphs_.size() >= size_t(MaxGlyphs)) return scratch_;
        index = uint16_t(glyphs_.size());
        glyphs_.emplace_back();
    }
    return glyphs_[index];
}

int BitmapFont::GetSpaceAdvance() const {
    // Widths from a resource list may be anything: the sum saturates.
    const long long sum = (long long)spaceWidth + spacing + extraSpaceWidth;
    return sum < INT_MIN ? INT_MIN : (sum > INT_MAX ? INT_MAX : int(sum));
}

}  // namespace Render
