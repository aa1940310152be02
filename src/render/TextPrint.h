#pragma once
// One-line text in the current bitmap font: layout into a fixed buffer of 400
// glyphs, measuring, and printing with the current colour. Text is UTF-8; x, y
// is the anchor; scale multiplies the font's own; align 0 is left, 1 right (x
// is the right end), 2 centre; vcentre makes y the line's middle; groupDigits
// inserts digit-group separators first while digit grouping is on.
//
// U+00A0 and U+202F are spaces, and so is U+0020 unless spaces do not break in
// the language, when it is an ordinary character. Characters that are neither
// spaces nor in the font are skipped. Layout, printing and the layout buffer
// belong to the main thread; MeasureText and the width queries by name may run
// on any thread.

#include <string>

#include "foundation/Color.h"
#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "render/Vertex.h"

class VertexBuffer;

namespace Render {

class BitmapFont;

constexpr int MaxLaidOutGlyphs = 400;

// Lays the text out in the current font, six vertices a glyph in the given
// colour (the device's current colour when null). Returns the width, which
// leaves out the spacing after the last glyph.
int LayoutText(const std::string& text, const Color* color = nullptr);
int GetLaidOutGlyphCount();
int GetLastLayoutWidth();
// The six vertices of glyph i of the last layout; null outside it.
const Vertex* GetLaidOutGlyphVertices(int i);

// The width with the spacing after every glyph and space, times the font's
// scale. U+202F is narrowed only while digit grouping is on.
float MeasureText(const std::string& text, const BitmapFont& font);
// In the current font (0 without one), truncated.
int GetTextWidth(const std::string& text);
// CheckFont, then the measure in that font, truncated.
int GetTextWidthInFont(const std::string& text, const std::string& fontName);

void PrintText(float x, float y, const std::string& text, float scale = 1.0f, int align = 0, bool vcentre = false,
               bool groupDigits = false);
void PrintTextAt(int x, int y, const std::string& text, float scale = 1.0f, int align = 0, bool vcentre = false,
                 bool groupDigits = false);
void PrintTextAtPoint(const IPoint& point, const std::string& text, float scale = 1.0f, int align = 0,
                      bool vcentre = false, bool groupDigits = false);
void PrintTextAtFPoint(const FPoint& point, const std::string& text, float scale = 1.0f, int align = 0,
                       bool vcentre = false, bool groupDigits = false);
// Glyph by glyph as quads in the current colour, without the layout buffer or
// its limit; no digit grouping, U+202F a full space.
void PrintTextRaw(float x, float y, const std::string& text, float scale = 1.0f, int align = 0,
                  bool vcentre = false);
// The first floor(fraction x glyphs) glyphs in the colour, for 0 <= fraction
// <= 1; the rest in the current colour.
void PrintTextPartlyColored(const FPoint& point, const std::string& text, float fraction, const Color& color,
                            float scale = 1.0f, int align = 0, bool vcentre = false, bool groupDigits = false);
// The text, then a highlight of the colour at glyph LerpInt(0, n, progress)
// (n = length, or the glyph count when length <= 0, plus glowWidth / 2) fading
// over glowWidth / 2 glyphs each side, added on top.
void PrintTextGlow(int glowWidth, float progress, const Color& color, const FPoint& point, const std::string& text,
                   int length, float scale = 1.0f, int align = 0, bool vcentre = false, bool groupDigits = false);
// The laid-out glyphs copied into the buffer, six vertices each, for drawing
// again without a new layout.
void FillTextVertexBuffer(const std::string& text, VertexBuffer& buffer, const Color* color = nullptr);

}  // namespace Render
