#pragma once

#include "foundation/IPoint.h"
#include "gui/TStyle.h"

// The base of the rich-text elements (word, line, text). Elements are held by
// value, never deleted through this base.
class TElement {
public:
    // Draws the element with its lower-left corner at (x, y).
    virtual void Draw(float x, float y) = 0;
    // Every field of the style that equals the same field of oldStyle takes the
    // value of newStyle; the others stay.
    virtual void ReplaceStyle(const TStyle& oldStyle, const TStyle& newStyle);
    virtual TStyle& GetStyle() = 0;
    // Width and height in pixels.
    virtual IPoint GetSize() = 0;
    // Marks the element for laying out again before its next drawing.
    virtual void Invalidate() = 0;

protected:
    TElement() = default;
    TElement(const TElement&) = default;
    TElement& operator=(const TElement&) = default;
    ~TElement() = default;
};

// A pixel size from float arithmetic, truncated toward zero and kept within
// +-65536 so that no sum of a layout overflows; NaN is 0.
int ToPixels(float value);

// The rule of TElement::ReplaceStyle on one style.
void ReplaceMatchingFields(TStyle& style, const TStyle& oldStyle, const TStyle& newStyle);
