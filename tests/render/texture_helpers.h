#pragma once
// Textures made from pixels in memory and drawn as axis-aligned quads, for the
// tests of textures, stages and targets.

#include <algorithm>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "device_fixture.h"
#include "render/Texture.h"

inline void PrintTo(const IRect& r, std::ostream* out) {
    *out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}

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

// Colours of the quadrant texture: bottom-left, bottom-right, top-left, top-right.
constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

inline uint32_t QuadrantTexel(int x, int y, int half) {
    const bool right = x >= half, top = y >= half;
    return top ? (right ? kWhite : kBlue) : (right ? kGreen : kRed);
}

// A 2 half x 2 half texture with one colour per quadrant, point sampled, not
// yet uploaded.
inline std::unique_ptr<Render::Texture> MakeQuadrantTexture(int half) {
    auto texture = MakeTexture(2 * half, 2 * half, [half](int x, int y) { return QuadrantTexel(x, y, half); });
    texture->filter = 0;
    return texture;
}

// The colours at the centres of the quadrants of a rectangle of the frame:
// bottom-left, bottom-right, top-left, top-right.
struct Quadrants {
    uint32_t bl, br, tl, tr;
    bool operator==(const Quadrants& o) const { return bl == o.bl && br == o.br && tl == o.tl && tr == o.tr; }
};

inline std::ostream& operator<<(std::ostream& out, const Quadrants& q) {
    return out << std::hex << "{" << q.bl << ", " << q.br << ", " << q.tl << ", " << q.tr << "}" << std::dec;
}

inline Quadrants ReadQuadrants(const Render::FrameImage& frame, int x, int y, int w, int h) {
    const int left = x + w / 4, right = x + 3 * w / 4, bottom = y + h / 4, top = y + 3 * h / 4;
    return {frame.At(left, bottom), frame.At(right, bottom), frame.At(left, top), frame.At(right, top)};
}

constexpr Quadrants kUpright{kRed, kGreen, kBlue, kWhite};
// The quadrant texture turned by orientation modes 0..3: each a further
// quarter turn clockwise.
constexpr Quadrants kTurned[4] = {
    kUpright, {kGreen, kWhite, kRed, kBlue}, {kWhite, kBlue, kGreen, kRed}, {kBlue, kRed, kWhite, kGreen}};

// Parameters of the tests run for each orientation mode, named by the mode.
class OrientationTest : public DeviceTest, public ::testing::WithParamInterface<int> {};
inline std::string OrientationName(const ::testing::TestParamInfo<int>& info) {
    return "Mode" + std::to_string(info.param);
}

// The smallest rectangle holding every pixel that is not black; width 0 when
// there is none.
inline IRect DrawnArea(const Render::FrameImage& frame) {
    int x0 = frame.width, y0 = frame.height, x1 = -1, y1 = -1;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            if (frame.At(x, y) != kBlack) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    return x1 < 0 ? IRect() : IRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

// A quad at (x, y) from the bottom-left with the whole texture upright.
inline void DrawQuad(float x, float y, float w, float h, uint32_t argb = 0xFFFFFFFFu) {
    Render::device->DrawQuadRectUV(math::Vector3(x, y + h, 0), math::Vector3(x + w, y + h, 0),
                                   math::Vector3(x, y, 0), math::Vector3(x + w, y, 0), argb, argb, argb, argb,
                                   FRect(0, 1, 1, 0));
}

}  // namespace texturetest
