#pragma once
// A bitmap font the tests make in memory: glyphs a, b and c, each 10 wide with
// no offsets, and d, 101 wide; spacing 2, space width 6, lines 16 high with no
// margin. Every glyph's cell is the whole of a white 16 x 16 picture.

#include <memory>
#include <string>

#include "render/FontDescription.h"
#include "render/FontTable.h"
#include "render/Texture.h"
#include "texture_helpers.h"

namespace fonttest {

inline Render::FontDescription MakeDescription(const std::string& name, uint32_t texel = 0xFFFFFFFFu) {
    Render::FontDescription d(name);
    std::shared_ptr<Render::Texture> texture = texturetest::MakeTexture(16, 16, [texel](int, int) { return texel; });
    texture->Upload();
    d.texture = texture;
    d.textureWidth = d.textureHeight = 16;
    d.lineHeight = 16;
    d.spacing = 2;
    d.spaceWidth = 6;
    for (int code : {'a', 'b', 'c'}) d.glyphs.push_back({code, 0, 10, 0, 0, 0});
    d.glyphs.push_back({'d', 0, 101, 0, 0, 0});
    return d;
}

// Loads the font under the name and makes it current.
inline void LoadAndBind(const std::string& name) {
    Render::LoadFont(MakeDescription(name));
    Render::BindFont(name);
}

}  // namespace fonttest
