#pragma once
// The outline walk over a picture's opaque pixels: from the first opaque
// pixel in column order, a walk that records the border points in order.

#include <functional>
#include <vector>

#include "foundation/IPoint.h"

namespace Render {
class Texture;
}

namespace Quest {

// Opacity of a pixel; false outside the picture.
using OpacityTest = std::function<bool(int x, int y)>;

// The walk stops where it closes, or after 4 x width x height steps: its
// closing test is not met on some shapes. Empty without an opaque pixel.
// closed, when given, tells whether the walk came back to its start.
std::vector<IPoint> TraceOutline(const OpacityTest& opaque, int width, int height, bool* closed = nullptr);
std::vector<IPoint> TraceOutline(const Render::Texture& texture);

}  // namespace Quest
