/*
 * Walks round a shape of opaque pixels and lists the pixels it steps through. From its first move
 * on, the walk stands on transparent pixels and keeps the shape on its left hand: rightwards below
 * it, up its right side, back over the top and down its left side. The overload for a texture runs
 * the same walk on HitTest and the texture's size.
 */
#include "game/quest/water/TraceOutline.h"

#include "render/Texture.h"

namespace Quest {

std::vector<IPoint> TraceOutline(const OpacityTest& opaque, int width, int height, bool* closed)
{
    std::vector<IPoint> outline;
    if (closed)
        *closed = false;
    if (width <= 0 || height <= 0)
        return outline;
    int x0 = -1;
    int y0 = -1;
    // Column order leaves nothing opaque left of x0, so (x0 - 1, y0) is a transparent pixel that
    // the walk can end on.
    for (int x = 0; x < width && x0 < 0; ++x)
        for (int y = 0; y < height; ++y)
            if (opaque(x, y)) {
                x0 = x;
                y0 = y;
                break;
            }
    if (x0 < 0)
        return outline;
    const long long limit = 4LL * width * height;
    int x = x0;
    int y = y0;
    int direction = 0;
    const auto record = [&] { outline.emplace_back(x, y); };
    // Points can lie outside the picture: a single opaque pixel at (0, 0) gives seven, from (0, 0)
    // over (1, -2) to (-1, -1).
    for (long long steps = 0; !(x == x0 - 1 && y == y0) && steps < limit; ++steps) {
        // Directions are 0 right, 1 up, 2 down and 3 left. An opaque pixel ahead only turns the
        // walk, which uses up a step without recording a point.
        switch (direction) {
        case 0:
            if (opaque(x + 1, y)) {
                direction = 2;
            } else if (opaque(x + 1, y - 1)) {
                record();
                x += 1;
            } else {
                record();
                x += 1;
                record();
                direction = 1;
                y -= 1;
            }
            break;
        case 2:
            if (opaque(x, y + 1)) {
                direction = 3;
            } else if (opaque(x + 1, y + 1)) {
                record();
                y += 1;
            } else {
                record();
                y += 1;
                record();
                direction = 0;
                x += 1;
            }
            break;
        case 3:
            if (opaque(x - 1, y)) {
                direction = 1;
            } else if (opaque(x - 1, y + 1)) {
                record();
                x -= 1;
            } else {
                record();
                x -= 1;
                record();
                direction = 2;
                y += 1;
            }
            break;
        default:
            if (opaque(x, y - 1)) {
                direction = 0;
            } else if (opaque(x - 1, y - 1)) {
                record();
                y -= 1;
            } else {
                record();
                y -= 1;
                record();
                direction = 3;
                x -= 1;
            }
            break;
        }
    }
    if (closed)
        *closed = x == x0 - 1 && y == y0;
    return outline;
}

std::vector<IPoint> TraceOutline(const Render::Texture& texture)
{
    const IRect rect = texture.GetRect();
    return TraceOutline([&texture](int x, int y) { return texture.HitTest(x, y); }, rect.width, rect.height);
}

}  // namespace Quest
