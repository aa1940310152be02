#pragma once
// Textures made from pixels in memory and drawn as axis-aligned quads, for the
// tests of textures, stages and targets.

#include <cstring>
#include <memory>
#include <vector>

#include "device_fixture.h"
#include "render/Texture.h"

namespace texturetest {

// Packed ARGB as the engine's B, G, R, A bytes.
inline void PutPixel(std::vector<unsigned char>& bytes, std::size_t index, uint32_t argb) {
    std::memcpy(bytes.data() + index * 4, &argb, 4);
}

// A width x height texture whose pixel (x, y), y from the bottom, is texel(x, y).
template <class Texel>
std::unique_ptr<Render::Texture> MakeTexture(int width, int height, Texel texel, bool alpha = true) {
    auto texture = std::make_unique<Render::Texture>();
    Render::Image& image = texture->image;
    image.width = uint32_t(width);
    image.height = uint32_t(height);
    image.bytesPerPixel = 4;
    image.pixelFormat = Render::PIXEL_8888;
    image.hasAlpha = alpha;
    texture->width = texture->allocatedWidth = width;
    texture->height = texture->allocatedHeight = height;
    std::vector<unsigned char> bytes(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) PutPixel(bytes, std::size_t(y) * width + x, texel(x, y));
    std::memcpy(Render::decodeBuffer, bytes.data(), bytes.size());
    return texture;
}

inline std::unique_ptr<Render::Texture> MakeSolidTexture(uint32_t argb) {
    auto texture = MakeTexture(1, 1, [argb](int, int) { return argb; });
    texture->Upload();
    return texture;
}

// A quad at (x, y) from the bottom-left with the whole texture upright.
inline void DrawQuad(float x, float y, float w, float h, uint32_t argb = 0xFFFFFFFFu) {
    Render::device->DrawQuadRectUV(math::Vector3(x, y + h, 0), math::Vector3(x + w, y + h, 0),
                                   math::Vector3(x, y, 0), math::Vector3(x + w, y, 0), argb, argb, argb, argb,
                                   FRect(0, 1, 1, 0));
}

}  // namespace texturetest
