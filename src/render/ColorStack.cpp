/*
 * Keeps running colour products, so a pop restores the earlier tint by dropping one entry instead
 * of dividing. Pushes and pops both write to the device, which must exist by then.
 */
#include "render/ColorStack.h"

#include <deque>

#include "foundation/MathUtils.h"
#include "render/RenderDeviceImpl.h"

namespace Render {

namespace {

std::deque<Color>& Stack() {
    static std::deque<Color> stack;
    return stack;
}

}  // namespace

Color GetColorStackTop() { return Stack().empty() ? Color() : Stack().back(); }

void PushColor(const Color& color) {
    const Color top = GetColorStackTop() * color;
    device->SetColor(top);
    Stack().push_back(top);
}

void PushAlpha(float alpha) {
    // A byte cannot hold more than 255: 1.2 must not wrap to 50. NaN is 0.
    const float clamped = alpha >= 0.0f ? (alpha <= 1.0f ? alpha : 1.0f) : 0.0f;
    // White leaves the colour channels of the tint alone; an alpha of 0.2 becomes the byte 51.
    PushColor(Color(255, 255, 255, uint8_t(math::Round(clamped * 255.0f))));
}

void PopColor() {
    std::deque<Color>& stack = Stack();
    if (!stack.empty()) stack.pop_back();
    device->SetColor(GetColorStackTop());
}

void PopAlpha() { PopColor(); }

int GetColorStackDepth() { return int(Stack().size()); }

}  // namespace Render
