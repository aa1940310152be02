#pragma once
// A textured ribbon along a 2-D spline, with a half-width curve over the same
// parameter and an alpha ramp from its start to its end, drawn as one strip.

#include "foundation/Color.h"
#include "foundation/FPoint.h"
#include "foundation/SplinePath.h"
#include "render/VertexBuffer.h"

namespace Render {
class Texture;
}

// The two vertices of one sample: centre plus and minus the unit normal of
// the tangent times the half width, at v 0 and 1.
void AppendRibbonPair(std::vector<Render::Vertex>& vertices, const FPoint& centre, const FPoint& tangent,
                      float halfWidth, FPoint uvTop, FPoint uvBottom, std::uint32_t argb);
// Every vertex of the buffer takes the colour.
void ColourRibbon(VertexBuffer& vertices, const Color& colour);

class SplineStrip {
public:
    void Clear();
    // Fewer than one segment builds an empty strip.
    void Build(int segments);
    void SetColor(const Color& colour) { ColourRibbon(vertices, colour); }
    void Draw();

    SplinePath<FPoint> path;
    SplinePath<float> width;
    VertexBuffer vertices;
    int segments = 0;
    Render::Texture* texture = nullptr; // not owned
};
