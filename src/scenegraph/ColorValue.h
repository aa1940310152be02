#pragma once

#include <cstdint>

namespace SceneGraph {

// A float colour, nominally 0 to 1 per channel.
struct ColorValue {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    ColorValue() = default;
    ColorValue(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}

    // From packed 0xAARRGGBB, each byte over 255.
    static ColorValue FromARGB(uint32_t argb)
    {
        return ColorValue(float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f,
                          float(argb & 0xFF) / 255.0f, float(argb >> 24) / 255.0f);
    }
};

}  // namespace SceneGraph
