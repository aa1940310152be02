#pragma once

#include <memory>
#include <string>

#include "gui/TElement.h"

class VertexBuffer;

// A run of characters in one style, measured when it is made. Its glyph quads
// are built at its first drawing (on the drawing thread) and kept until it is
// measured again. A copy starts with no glyph quads of its own.
class TWord : public TElement {
public:
    // Default style, then the base when given, then the attribute string.
    TWord(const std::string& text, const std::string& attributes = std::string(), const TStyle* base = nullptr);
    TWord(const TWord& other);
    TWord& operator=(const TWord& other);
    ~TWord();

    void Draw(float x, float y) override;
    void ReplaceStyle(const TStyle& oldStyle, const TStyle& newStyle) override;
    TStyle& GetStyle() override { return style_; }
    IPoint GetSize() override { return size_; }
    // A word has nothing to lay out again.
    void Invalidate() override {}

    // Measures in the style's font with the spacing added to every stretchable
    // space; a font that is not loaded measures (0, 0) and leaves the rest alone.
    void Measure();
    void SetSpacing(int spacing);

    const std::string& GetText() const { return text_; }
    // Byte i of the text; outside it throws "Range check error. Class TWord".
    char GetChar(int i) const;
    int GetSpacing() const { return spacing_; }
    const TStyle& GetStyle() const { return style_; }

private:
    TStyle style_;
    std::string text_;
    IPoint size_;
    std::unique_ptr<VertexBuffer> glyphs_;  // made at the first drawing
    bool glyphsStale_ = true;
    int spacing_ = 0;
};
