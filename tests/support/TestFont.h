#pragma once
// A bitmap font of known metrics for tests and benchmarks that lay text out:
// every ASCII letter and digit is letterWidth wide, a space spaceWidth, no
// spacing, on a solid white 64 x 64 picture. Needs a bound render device.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "render/FontDescription.h"
#include "render/FontTable.h"
#include "render/Texture.h"

namespace testsupport {

// extraGlyphs: code points beyond ASCII the font also has; argb: the picture's
// every pixel (opaque black letters show on white).
inline void LoadTestFont(const std::string& name, int lineHeight, int letterWidth = 10, int spaceWidth = 5,
                         const std::vector<int>& extraGlyphs = {}, std::uint32_t argb = 0xFFFFFFFFu)
{
    constexpr int Size = 64;
    auto texture = std::make_shared<Render::Texture>();
    Render::Image& image = texture->image;
    image.width = image.height = Size;
    image.bytesPerPixel = 4;
    image.pixelFormat = Render::PIXEL_8888;
    image.hasAlpha = true;
    texture->width = texture->allocatedWidth = Size;
    texture->height = texture->allocatedHeight = Size;
    for (int i = 0; i < Size * Size; ++i)
        std::memcpy(Render::decodeBuffer + i * 4, &argb, 4);
    texture->Upload();

    Render::FontDescription description(name);
    description.texture = texture;
    description.textureWidth = Size;
    description.textureHeight = Size;
    description.lineHeight = lineHeight;
    description.spaceWidth = spaceWidth;
    const auto add = [&](int code) { description.glyphs.push_back({code, 0, letterWidth, 0, 0, 0}); };
    for (int c = 'a'; c <= 'z'; ++c)
        add(c);
    for (int c = 'A'; c <= 'Z'; ++c)
        add(c);
    for (int c = '0'; c <= '9'; ++c)
        add(c);
    for (int c : extraGlyphs)
        add(c);
    Render::LoadFont(description);
}

}  // namespace testsupport
