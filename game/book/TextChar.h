#pragma once
// One letter of a title, drawn as a single textured quad cut out of a bitmap
// font, with its own place, scale, turn and alpha.

#include <cstdint>
#include <string>

#include "foundation/FPoint.h"
#include "foundation/FRect.h"

namespace Animation {

class TextChar {
public:
    virtual ~TextChar() = default;

    // Lays `text` out in the font: corners, size and uv from its glyph. False,
    // and the letter unchanged, when the font gives no glyph for it.
    bool SetGlyph(const std::string& fontName);

    // Scale and turn about the pivot, then alpha; EndDraw undoes both.
    void BeginDraw();
    void DrawQuad();
    void EndDraw();
    // In the device's current colour; the caller binds the font's texture.
    void Draw();

    FRect uv = FRect(0.0f, 1.0f, 0.0f, 1.0f);
    // Glyph vertices 0, 1, 2 and 5 of the font's layout: top-left, top-right,
    // bottom-left, bottom-right in layout order.
    FPoint corners[4];
    std::uint32_t colours[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    FPoint size;
    FPoint scale = FPoint(1.0f, 1.0f);
    FPoint position;
    FPoint offset;
    float alpha = 1.0f;
    float angle = 0.0f;
    FPoint pivot;
    std::string text;
};

}  // namespace Animation
