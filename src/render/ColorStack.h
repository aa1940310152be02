#pragma once
// The tint-colour stack. Each entry is the product of everything pushed before
// it, so the top is always the colour to draw with; the device's current colour
// follows every push and pop. Main thread only.

#include "foundation/Color.h"

namespace Render {

// The device's colour becomes top x color, which is pushed.
void PushColor(const Color& color);
// PushColor of white with alpha round(alpha x 255), alpha clamped to 0..1.
void PushAlpha(float alpha);
// Drops the top entry (nothing on an empty stack); the device's colour becomes
// the new top, opaque white when the stack is empty.
void PopColor();
void PopAlpha();
int GetColorStackDepth();
// The top entry, opaque white when the stack is empty.
Color GetColorStackTop();

}  // namespace Render
