/*
 * Turns a picture into weighted birth points and draws random ones from them. Building sorts the
 * accepted pixels into buckets by alpha level and then turns each level into the bucket's total
 * weight; drawing picks a bucket by weight and a pixel within it evenly. The alpha window is
 * applied while building, so it has to be set first, whereas the scales take effect at each draw.
 */
#include "particles/EmitterMask.h"

#include <algorithm>

#include "foundation/MathUtils.h"
#include "render/Texture.h"

void EmitterMask::BuildFromTexture(const Render::Texture& texture)
{
    buckets.clear();
    total = 0.0f;
    const Render::Image& image = texture.image;
    const int bytes = image.bytesPerPixel;
    if (!image.pixels || (bytes != 4 && bytes != 3))
        return;
    // The copy holds image.width x image.height pixels; never read past it.
    const int stride = int(image.width);
    const int rows = std::min(texture.allocatedHeight, int(image.height));
    const int columns = std::min(texture.allocatedWidth, stride);
    const int w = texture.width;
    const int h = texture.height;
    for (int y = 0; y < rows && y < h; ++y) {
        for (int x = 0; x < columns && x < w; ++x) {
            const std::size_t at = (std::size_t(y) * std::size_t(stride) + std::size_t(x)) * std::size_t(bytes);
            // Pixels without an alpha byte count as fully opaque.
            const int alpha = bytes == 4 ? image.pixels[at + 3] : 255;
            if (alpha < alphaMin || alpha > alphaMax)
                continue;
            int level = 255;
            // Takes the first of ten steps (25, 51, 76 and so on up to 255) that is not below the
            // alpha: 60 passes 25 and 51 and becomes 76.
            for (int i = 1; i <= alphaLevels; ++i) {
                if (i * 255 / alphaLevels >= alpha) {
                    level = i * 255 / alphaLevels;
                    break;
                }
            }
            auto it = buckets.begin();
            // Keeps the buckets in rising order of level. Comparing floats exactly works here
            // because the levels are small whole numbers.
            while (it != buckets.end() && it->weight < float(level))
                ++it;
            if (it == buckets.end() || it->weight != float(level))
                it = buckets.insert(it, Bucket{float(level), {}});
            it->points.push_back(Point{std::int16_t(x - w / 2), std::int16_t(y - h / 2)});
        }
    }
    for (Bucket& bucket : buckets) {
        // Ten points of level 51 weigh 510, as do two points of level 255, so each bucket is drawn
        // equally often and a bright pixel five times as often as a dim one.
        bucket.weight *= float(bucket.points.size());
        total += bucket.weight;
    }
}

FPoint EmitterMask::RandomPoint(float factor) const
{
    if (buckets.empty())
        return FPoint(0.0f, 0.0f);
    float a = Math::RandomUpTo(total);
    std::size_t i = 0;
    // The bound on i keeps the walk on the last bucket if rounding leaves a remainder.
    while (buckets[i].weight < a && i + 1 < buckets.size()) {
        a -= buckets[i].weight;
        ++i;
    }
    const Bucket& bucket = buckets[i];
    const Point& p = bucket.points[std::size_t(Math::RandomInt(int(bucket.points.size())))];
    const float x = (Math::RandomUpTo(1.0f) + float(p.x)) * scaleX * factor;
    const float y = (Math::RandomUpTo(1.0f) + float(p.y)) * scaleY * factor;
    return FPoint(x, y);
}
