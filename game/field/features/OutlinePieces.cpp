/*
 * Picks and draws the border pieces around one square of a region. Mask turns the eight neighbour
 * flags into bits, and Draw walks the same bits, using each bit number as an index into the piece
 * tables. The order of the tests in Mask and the order of the table rows must therefore change
 * together. No state is kept between calls.
 */
#include "game/field/features/OutlinePieces.h"

#include <algorithm>

#include "foundation/FRect.h"
#include "render/Draw2D.h"
#include "render/Texture.h"

namespace OutlinePieces {

namespace {

// Source corner relative to an origin, size, then the lower left corner of the target relative to
// the square's centre, in pixels.
struct Piece {
    int sx, sy, w, h, dx, dy;
};

// Bits 0..7 from the origin (132, 18); bits 8..11 are 33 x 33 from their own
// corners, measured from (22, 18).
constexpr Piece kPieces[8] = {
    {22, 77, 44, 22, -44, 11},  {77, 22, 22, 44, 11, 0},   {22, -11, 44, 22, -44, -33}, {-11, 22, 22, 44, -33, 0},
    {-11, 66, 33, 33, -33, 0},  {66, 66, 33, 33, 0, 0},    {66, -11, 33, 33, 0, -33},   {-11, -11, 33, 33, -33, -33},
};
constexpr int kInnerPlaces[4][2] = {{-44, 11}, {11, 11}, {11, -44}, {-44, -44}};
constexpr int kOriginX = 132, kOriginY = 18;
constexpr int kInnerOriginX = 22, kInnerOriginY = 18;
constexpr int kInnerSize = 33;

}  // namespace

// A straight piece spans two neighbouring squares, so it is set only toward the left or upper
// neighbour and a shared edge is drawn once. A lone square with all eight flags set gets just the
// four outer corners, mask 0xF0.
int Mask(const Outside& o)
{
    int mask = 0;
    if (o.upLeft && o.up && !o.left)
        mask |= 0x1;
    if (o.upRight && o.right && !o.up)
        mask |= 0x2;
    if (o.downLeft && o.down && !o.left)
        mask |= 0x4;
    if (o.upLeft && o.left && !o.up)
        mask |= 0x8;
    if (o.left && o.up)
        mask |= 0x10;
    if (o.up && o.right)
        mask |= 0x20;
    if (o.right && o.down)
        mask |= 0x40;
    if (o.down && o.left)
        mask |= 0x80;
    if (o.upLeft && !o.up && !o.left)
        mask |= 0x100;
    if (o.upRight && !o.up && !o.right)
        mask |= 0x200;
    if (o.downRight && !o.down && !o.right)
        mask |= 0x400;
    if (o.downLeft && !o.down && !o.left)
        mask |= 0x800;
    return mask;
}

InnerCorners SubstrateScopeCorners()
{
    return InnerCorners{{IPoint(63, -8), IPoint(-8, -8), IPoint(-8, 63), IPoint(63, 63)}};
}

void Draw(const Render::Texture& texture, int mask, const InnerCorners& inner)
{
    const IRect allocated = texture.GetAllocatedRect();
    // At least 1, so an empty texture cannot cause a division by zero.
    const float aw = static_cast<float>(std::max(1, allocated.width));
    const float ah = static_cast<float>(std::max(1, allocated.height));
    auto piece = [&](int sx, int sy, int w, int h, int dx, int dy) {
        FRect position(static_cast<float>(dx), static_cast<float>(dx + w), static_cast<float>(dy),
                       static_cast<float>(dy + h));
        FRect uv(static_cast<float>(sx) / aw, static_cast<float>(sx + w) / aw, static_cast<float>(sy) / ah,
                 static_cast<float>(sy + h) / ah);
        texture.ScaleUVRect(position, uv);
        Render::DrawFRectUV(position, uv);
    };
    for (int bit = 0; bit < 8; ++bit)
        if (mask & (1 << bit)) {
            const Piece& p = kPieces[bit];
            piece(kOriginX + p.sx, kOriginY + p.sy, p.w, p.h, p.dx, p.dy);
        }
    // Bit 8 + k takes its source from inner.corner[k] and its place from kInnerPlaces[k].
    for (int k = 0; k < 4; ++k)
        if (mask & (0x100 << k))
            piece(kInnerOriginX + inner.corner[k].x, kInnerOriginY + inner.corner[k].y, kInnerSize, kInnerSize,
                  kInnerPlaces[k][0], kInnerPlaces[k][1]);
}

}  // namespace OutlinePieces
