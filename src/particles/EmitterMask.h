#pragma once
// Birth points of a mask emitter: the pixels of a picture whose alpha lies in
// a window, grouped by quantised alpha so that a point is drawn with a
// probability proportional to its level.

#include <cstdint>
#include <vector>

#include "foundation/FPoint.h"

namespace Render {
class Texture;
}

class EmitterMask {
public:
    struct Point {
        std::int16_t x, y;
    };
    struct Bucket {
        float weight = 0.0f; // the level while building, level x points after
        std::vector<Point> points;
    };

    // From the texture's own pixel copy (image.pixels: rows of the allocated
    // width, bottom row first, alpha in the fourth byte); points are relative
    // to the centre of the logical size.
    void BuildFromTexture(const Render::Texture& texture);
    // (0, 0) without buckets; otherwise anywhere inside a chosen pixel, scaled.
    FPoint RandomPoint(float factor) const;

    // Negative scales are stored as 0.
    void SetScaleX(float scale) { scaleX = scale < 0.0f ? 0.0f : scale; }
    void SetScaleY(float scale) { scaleY = scale < 0.0f ? 0.0f : scale; }
    float GetScaleX() const { return scaleX; }
    float GetScaleY() const { return scaleY; }
    const std::vector<Bucket>& Buckets() const { return buckets; }
    float Total() const { return total; }

    std::uint8_t alphaMin = 1;
    std::uint8_t alphaMax = 255;

private:
    std::vector<Bucket> buckets;
    std::uint8_t alphaLevels = 10;
    float total = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
};
