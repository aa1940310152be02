#pragma once
// Vertex records of immediate drawing. Their byte layout is what the GL arrays
// read: position at 0, packed ARGB colour at 12 (bytes B, G, R, A in memory, read
// as GL_BGRA), texture coordinate sets from 16 on.

#include <cstdint>

namespace Render {

struct Vertex {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    uint32_t color = 0xFFFFFFFFu;  // a << 24 | r << 16 | g << 8 | b
    float u = 0.0f, v = 0.0f;
};

struct VertexTex2 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    uint32_t color = 0xFFFFFFFFu;
    float u = 0.0f, v = 0.0f;
    float u2 = 0.0f, v2 = 0.0f;
};

struct VertexTex3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    uint32_t color = 0xFFFFFFFFu;
    float u = 0.0f, v = 0.0f;
    float u2 = 0.0f, v2 = 0.0f;
    float u3 = 0.0f, v3 = 0.0f;
};

static_assert(sizeof(Vertex) == 24, "Vertex must be 24 bytes");
static_assert(sizeof(VertexTex2) == 32, "VertexTex2 must be 32 bytes");
static_assert(sizeof(VertexTex3) == 40, "VertexTex3 must be 40 bytes");

}  // namespace Render
