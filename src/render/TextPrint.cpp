/*
 * Turns one line of UTF-8 text into textured glyph quads, and measures or draws it. LayoutText
 * walks the characters with a pen in unscaled font pixels and fills one static buffer; the
 * printing functions other than PrintTextRaw recolour glyphs there if needed and draw the buffer
 * inside the world matrix set up by Placed. Each layout overwrites the last, so its count, width
 * and vertices must be read before the next one. MeasureText walks the text by itself and leaves
 * the buffer alone.
 */
#include "render/TextPrint.h"

#include <cmath>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "foundation/DigitGrouping.h"
#include "foundation/LanguageSettings.h"
#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/StringUtils.h"
#include "render/BitmapFont.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/VertexBuffer.h"

namespace Render {

namespace {

enum class CharKind { Glyph, Space, NarrowSpace };

// Decides whether a character only moves the pen or needs a picture. Where spaces do not break,
// U+0020 counts as a glyph: it is looked up in the font and skipped without any advance if the
// font lacks it.
CharKind KindOf(char32_t code) {
    if (code == 0x202F) return CharKind::NarrowSpace;
    if (code == 0x00A0) return CharKind::Space;
    if (code == 0x0020 && !Core::LanguageSettings::SpacesDoNotBreak()) return CharKind::Space;
    return CharKind::Glyph;
}

// The advance of U+202F: a space narrowed by the font's factor.
int64_t NarrowSpaceAdvance(const BitmapFont& font) {
    // The share of a space advance to take off, held within 0..1. With spaceWidth 8, spacing 2, a
    // space advance of 10 and a factor of 0.75, keep is 0.25 and the result is 10 - 2 = 8, the cut
    // of 2.5 being truncated.
    const float keep = math::Clamp(0.0f, 1.0f, 1.0f - font.narrowSpaceFactor);
    return int64_t(font.spaceWidth) + font.spacing - int64_t(double(font.GetSpaceAdvance()) * keep);
}

// Pixel widths as ints; a width past their range (absurd metrics) saturates.
int ToWidth(double pixels) {
    // Tested first because NaN fails both range comparisons below and would reach the cast, which
    // is undefined for it.
    if (std::isnan(pixels)) return 0;
    return pixels >= double(INT_MAX) ? INT_MAX : (pixels <= double(INT_MIN) ? INT_MIN : int(pixels));
}

// Main thread only: the glyphs of the last layout.
struct LayoutBuffer {
    Vertex vertices[MaxLaidOutGlyphs * 6];
    int glyphs = 0;
    int width = 0;
};

LayoutBuffer& Buffer() {
    static LayoutBuffer buffer;
    return buffer;
}

// Lays out the text, grouped when asked and grouping is on; the plain text is
// laid out as it stands, without a copy.
int LayoutGrouped(const std::string& text, bool groupDigits) {
    if (groupDigits && IsDigitGroupingOn()) return LayoutText(InsertDigitGroupSeparators(text));
    return LayoutText(text);
}

// Draws a laid-out line of the given width in the current font inside the
// world matrix that places it.
template <class Draw>
void Placed(float x, float y, float scale, int align, bool vcentre, int width, Draw draw) {
    // Used without a null test: callers come here only when a layout produced glyphs, which takes
    // a current font.
    const std::shared_ptr<BitmapFont> font = GetCurrentFont();
    const int mode = device->GetMatrixMode();
    device->SetMatrixMode(MATRIX_WORLD);
    device->PushMatrix();
    device->Translate(math::Vector3(x, y, 0.0f));
    if (vcentre) device->Translate(math::Vector3(0.0f, -float(font->lineHeight) * font->scale * 0.5f, 0.0f));
    device->Scale(scale, scale, 1.0f);
    if (align == 1)
        device->Translate(math::Vector3(-float(width), 0.0f, 0.0f));
    else if (align == 2)
        device->Translate(math::Vector3(float(width / -2), 0.0f, 0.0f));
    draw();
    device->PopMatrix();
    device->SetMatrixMode(mode);
}

// Recolours all six corners of glyph i. There is no range check, so i must lie below the glyph
// count.
void SetGlyphColor(int i, uint32_t argb) {
    Vertex* v = Buffer().vertices + i * 6;
    for (int k = 0; k < 6; ++k) v[k].color = argb;
}

void DrawLaidOut() { device->DrawTriangles(Buffer().vertices, Buffer().glyphs * 6); }

}  // namespace

int LayoutText(const std::string& text, const Color* color) {
    LayoutBuffer& out = Buffer();
    // Cleared before the font test, so that without a font the buffer reports no glyphs and width
    // 0 instead of the previous text.
    out.glyphs = 0;
    out.width = 0;
    const std::shared_ptr<BitmapFont> font = GetCurrentFont();
    if (!font) return 0;
    const float s = font->scale;
    const uint32_t argb = color ? color->ToArgb() : device->GetColorARGB();
    const float top = -float(font->margin) * s;
    const float bottom = float(font->margin + font->lineHeight) * s;
    // The pen stays in whole font pixels and is scaled only for an edge, so rounding does not add
    // up along the line.
    int64_t pen = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        const char32_t code = Utf8NextChar(text, pos);
        const CharKind kind = KindOf(code);
        if (kind == CharKind::Space) {
            pen += font->GetSpaceAdvance();
            continue;
        }
        if (kind == CharKind::NarrowSpace) {
            pen += NarrowSpaceAdvance(*font);
            continue;
        }
        const Glyph* g = font->Find(int32_t(code));
        if (g == nullptr) continue;
        pen += g->xOffset;
        // Reached only by characters that have a glyph, so spaces or unknown characters after the
        // 400th glyph raise no error. One glyph more is logged and ends the layout; the first 400
        // can still be drawn.
        if (out.glyphs == MaxLaidOutGlyphs) {
            LogErrorCaptioned("String is too long", text);
            break;
        }
        const float left = float(pen) * s;
        const float right = float(pen + g->width) * s;
        const Vertex tl{left, top, 0.0f, argb, g->uStart, g->vStart};
        const Vertex tr{right, top, 0.0f, argb, g->uEnd, g->vStart};
        const Vertex bl{left, bottom, 0.0f, argb, g->uStart, g->vEnd};
        const Vertex br{right, bottom, 0.0f, argb, g->uEnd, g->vEnd};
        Vertex* v = out.vertices + out.glyphs * 6;
        v[0] = tl, v[1] = tr, v[2] = bl;
        v[3] = bl, v[4] = tr, v[5] = br;
        pen += int64_t(font->spacing) + g->advanceExtra + g->width;
        ++out.glyphs;
    }
    // Takes off the spacing behind the last advance. Two glyphs 10 wide with spacing 2 and no
    // offset or extra bring the pen to 24, then 22; at font scale 0.5 the width is 11, where
    // MeasureText gives 12.
    if (pen > 0) pen -= font->spacing;
    out.width = ToWidth(double(pen) * s);
    return out.width;
}

int GetLaidOutGlyphCount() { return Buffer().glyphs; }
int GetLastLayoutWidth() { return Buffer().width; }

const Vertex* GetLaidOutGlyphVertices(int i) {
    return i >= 0 && i < Buffer().glyphs ? Buffer().vertices + i * 6 : nullptr;
}

namespace {

// The measure's walk in font pixels; U+202F narrowed when asked.
int64_t MeasurePixels(const std::string& text, const BitmapFont& font, bool narrowSpaces) {
    int64_t sum = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        const char32_t code = Utf8NextChar(text, pos);
        const CharKind kind = KindOf(code);
        // With narrowing off, U+202F falls through to the next branch as a full space.
        // PrintTextRaw measures this way because its own loop draws it so.
        if (kind == CharKind::NarrowSpace && narrowSpaces) {
            sum += NarrowSpaceAdvance(font);
        } else if (kind != CharKind::Glyph) {
            sum += font.GetSpaceAdvance();
        } else if (const Glyph* g = font.Find(int32_t(code))) {
            sum += int64_t(g->xOffset) + g->width + g->advanceExtra + font.spacing;
        }
    }
    return sum;
}

}  // namespace

float MeasureText(const std::string& text, const BitmapFont& font) {
    // Follows the global switch alone, whereas printing also needs groupDigits: a number measured
    // while grouping is on can come out wider than the same number printed without it.
    if (IsDigitGroupingOn()) return float(MeasurePixels(InsertDigitGroupSeparators(text), font, true)) * font.scale;
    return float(MeasurePixels(text, font, false)) * font.scale;
}

int GetTextWidth(const std::string& text) {
    const std::shared_ptr<BitmapFont> font = GetCurrentFont();
    return font ? ToWidth(MeasureText(text, *font)) : 0;
}

int GetTextWidthInFont(const std::string& text, const std::string& fontName) {
    return ToWidth(MeasureText(text, *GetFont(fontName)));
}

void PrintText(float x, float y, const std::string& text, float scale, int align, bool vcentre, bool groupDigits) {
    const int width = LayoutGrouped(text, groupDigits);
    // Covers empty text, text of spaces only and a missing font, so Placed may rely on the font.
    if (GetLaidOutGlyphCount() == 0) return;
    Placed(x, y, scale, align, vcentre, width, DrawLaidOut);
}

void PrintTextAt(int x, int y, const std::string& text, float scale, int align, bool vcentre, bool groupDigits) {
    PrintText(float(x), float(y), text, scale, align, vcentre, groupDigits);
}

void PrintTextAtPoint(const IPoint& point, const std::string& text, float scale, int align, bool vcentre,
                      bool groupDigits) {
    PrintText(float(point.x), float(point.y), text, scale, align, vcentre, groupDigits);
}

void PrintTextAtFPoint(const FPoint& point, const std::string& text, float scale, int align, bool vcentre,
                       bool groupDigits) {
    PrintText(point.x, point.y, text, scale, align, vcentre, groupDigits);
}

void PrintTextRaw(float x, float y, const std::string& text, float scale, int align, bool vcentre) {
    const std::shared_ptr<BitmapFont> font = GetCurrentFont();
    if (!font) return;
    const float s = font->scale;
    const int mode = device->GetMatrixMode();
    device->SetMatrixMode(MATRIX_WORLD);
    device->PushMatrix();
    device->Translate(math::Vector3(x, y, 0.0f));
    if (vcentre) device->Translate(math::Vector3(0.0f, -float(font->lineHeight) * s * 0.5f, 0.0f));
    // From here on coordinates are unscaled font pixels. The matrix carries both scales, so the
    // loop multiplies by neither.
    device->ScaleUniform(s * scale);
    // The shift is the measured width; the matrix turns it into drawn pixels.
    const float width = float(MeasurePixels(text, *font, false));
    if (align == 1)
        device->Translate(math::Vector3(-width, 0.0f, 0.0f));
    else if (align == 2)
        device->Translate(math::Vector3(-width * 0.5f, 0.0f, 0.0f));
    const uint32_t argb = device->GetColorARGB();
    const float top = -float(font->margin);
    const float bottom = float(font->lineHeight + font->margin);
    int64_t pen = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        const char32_t code = Utf8NextChar(text, pos);
        if (KindOf(code) != CharKind::Glyph) {
            pen += font->GetSpaceAdvance();
            continue;
        }
        const Glyph* g = font->Find(int32_t(code));
        if (g == nullptr) continue;
        const float left = float(pen + g->xOffset);
        const float right = left + float(g->width);
        device->DrawQuadRectUV(math::Vector3(left, top, 0.0f), math::Vector3(right, top, 0.0f),
                               math::Vector3(left, bottom, 0.0f), math::Vector3(right, bottom, 0.0f), argb, argb,
                               argb, argb, FRect(g->uStart, g->uEnd, g->vStart, g->vEnd));
        pen += int64_t(g->xOffset) + g->width + g->advanceExtra + font->spacing;
    }
    device->PopMatrix();
    device->SetMatrixMode(mode);
}

void PrintTextPartlyColored(const FPoint& point, const std::string& text, float fraction, const Color& color,
                            float scale, int align, bool vcentre, bool groupDigits) {
    const int width = LayoutGrouped(text, groupDigits);
    const int glyphs = GetLaidOutGlyphCount();
    if (glyphs == 0) return;
    // A fraction outside 0..1, or NaN, recolours nothing. The count rounds down: 0.5 of 5 glyphs
    // colours 2, and 1 colours exactly all of them.
    if (fraction >= 0.0f && fraction <= 1.0f) {
        const int colored = int(std::floor(fraction * float(glyphs)));
        for (int i = 0; i < colored; ++i) SetGlyphColor(i, color.ToArgb());
    }
    Placed(point.x, point.y, scale, align, vcentre, width, DrawLaidOut);
}

void PrintTextGlow(int glowWidth, float progress, const Color& color, const FPoint& point, const std::string& text,
                   int length, float scale, int align, bool vcentre, bool groupDigits) {
    const int width = LayoutGrouped(text, groupDigits);
    const int glyphs = GetLaidOutGlyphCount();
    if (glyphs == 0) return;
    Placed(point.x, point.y, scale, align, vcentre, width, [&] {
        // The plain text must go out first, because the loop below overwrites the same vertices
        // with the glow colour.
        DrawLaidOut();
        const int half = glowWidth / 2;
        // The extra half lets the highlight leave the text. With 10 glyphs, glowWidth 4 and length
        // 0, half is 2 and n is 12; at h = 12 the last glyph, index 9, is 3 away and nothing
        // glows.
        const int n = (length > 0 ? length : glyphs) + half;
        const int h = math::LerpInt(0, n, progress);
        for (int i = 0; i < glyphs; ++i) {
            const int d = std::abs(h - i);
            // Alpha falls with the distance: for color.a 240, glyphs 0, 1 and 2 away from h get
            // 240, 120 and 80, and those beyond half get 0.
            const int alpha = d <= half && h - i < glyphs + half ? color.a / (d + 1) : 0;
            SetGlyphColor(i, Color(color.r, color.g, color.b, uint8_t(alpha)).ToArgb());
        }
        device->SetBlendMode(BLEND_ADDITIVE);
        DrawLaidOut();
        device->SetBlendMode(BLEND_ALPHA);
    });
}

void FillTextVertexBuffer(const std::string& text, VertexBuffer& buffer, const Color* color) {
    LayoutText(text, color);
    // SetVertices receives only a pointer, so the size must be set before it. An empty layout
    // leaves zero quads and copies nothing.
    buffer.ResizeQuads(GetLaidOutGlyphCount());
    if (GetLaidOutGlyphCount() > 0) buffer.SetVertices(Buffer().vertices);
}

}  // namespace Render
