#pragma once
// A ribbon along x and y curves with a bright band that travels along it and
// a scrolling texture; it draws with whatever texture the owner has bound.

#include "foundation/Color.h"
#include "foundation/SplinePath.h"
#include "render/VertexBuffer.h"

class SplineTrail {
public:
    // Fewer than one segment builds an empty trail.
    void Build(int segments);
    // Moves the band: its centre runs from -bandWidth to 1 + bandWidth.
    void SetProgress(float progress);
    void SetProgressColor(const Color& colour, float progress);
    void SetColor(const Color& colour);
    void Draw();

    float GetProgress() const { return progress_; }

    SplinePath<float> x, y, width;
    VertexBuffer vertices;
    float textureScroll = -16.0f;
    float textureRepeat = 6.0f;
    float bandWidth = 0.25f; // half the band's length, as a share of the trail
    int segments = 0;

private:
    float progress_ = 0.0f;
};
