/*
 * Draws a pie slice of a square texture as triangles that share the centre. The two angles become
 * points on the square's border, and the corners between them split the slice so that its outline
 * follows the square.
 */
#include "game/state/screens/PieSector.h"

#include <cmath>

#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

namespace {

constexpr float kPi = 3.14159265358979f;
const FPoint kCentre(0.5f, 0.5f);

// Corner k of the square lies at 90 k - 45 degrees: (1, 0), (1, 1), (0, 1), (0, 0).
FPoint Corner(int k)
{
    static const FPoint corners[4] = {FPoint(1, 0), FPoint(1, 1), FPoint(0, 1), FPoint(0, 0)};
    // Brings any k into 0..3, negative ones too: 5 gives 1 and -1 gives 3.
    return corners[((k % 4) + 4) % 4];
}

void DrawTexturedTriangle(Render::Texture& fill, const FPoint& a, const FPoint& b, const FPoint& c)
{
    const float w = static_cast<float>(fill.width);
    const float h = static_cast<float>(fill.height);
    FPoint ua = a, ub = b, uc = c;
    fill.ScaleUV(ua);
    fill.ScaleUV(ub);
    fill.ScaleUV(uc);
    Render::device->DrawTriangle(a.x * w, a.y * h, b.x * w, b.y * h, c.x * w, c.y * h, ua, ub, uc);
}

}  // namespace

FPoint SquareBorderPoint(float angle)
{
    const float radians = angle * kPi / 180.0f;
    const float dx = std::cos(radians) / 1.414f;
    const float dy = std::sin(radians) / 1.414f;
    float x = 0.0f;
    float y = 0.0f;
    // Beyond 0.5 the ray leaves through the left or right side, otherwise through the top or
    // bottom. The divisor is the larger component, so it is never zero: 0 degrees gives (1, 0.5),
    // 90 gives (0.5, 1).
    if (std::fabs(dx) > 0.5f) {
        x = std::copysign(0.5f, dx);
        y = x * (dy / dx);
    } else {
        y = std::copysign(0.5f, dy);
        x = y * (dx / dy);
    }
    return FPoint(x + 0.5f, y + 0.5f);
}

void DrawPieSector(Render::Texture& fill, float start, float end)
{
    fill.Bind(0, 0);
    float a = start + 45.0f;
    float b = end + 45.0f;
    if (a < 0.0f) {
        a += 360.0f;
        b += 360.0f;
    }
    // From 0 to 200 degrees a is 45 and b is 245, so first is 1 and last is 2: two end triangles
    // and one between the corners. From 0 to 30 last is 0, no corner lies between, and one
    // triangle is enough.
    const int first = static_cast<int>(std::ceil(a / 90.0f));
    const int last = static_cast<int>(std::floor(b / 90.0f));
    const FPoint p = SquareBorderPoint(start);
    const FPoint q = SquareBorderPoint(end);
    if (last < first) {
        DrawTexturedTriangle(fill, p, q, kCentre);
        return;
    }
    DrawTexturedTriangle(fill, p, Corner(first), kCentre);
    DrawTexturedTriangle(fill, q, Corner(last), kCentre);
    for (int k = first; k < last; ++k)
        DrawTexturedTriangle(fill, Corner(k), Corner(k + 1), kCentre);
}
