#pragma once
// A decorative fish of the water styles: a streamed animation carried along a
// random wavy path across the swim area, smaller, slower and bluer the deeper
// it swims, trailing bubbles; a click on it speeds it up until its next path.

#include <memory>
#include <string>

#include "foundation/Color.h"
#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "foundation/SplinePath.h"
#include "particles/effects/EffectsContainer.h"

class ParticleEffect;

namespace Render {
class StreamingAnimation;
}

class SwimmingFish {
public:
    // Clones the streamed animation of the name; without it the fish is inert
    // (never updated or drawn), with one log line.
    explicit SwimmingFish(const std::string& animationName);
    // On an animation of the caller's; null makes the fish inert.
    SwimmingFish(std::shared_ptr<Render::StreamingAnimation> animation, const std::string& animationName);
    ~SwimmingFish();
    SwimmingFish(const SwimmingFish&) = delete;
    SwimmingFish& operator=(const SwimmingFish&) = delete;

    void Update(float dt);
    // With the field's world matrix current.
    void Draw();
    // A new path from the current origin; speed back to 0.02 .. 0.04.
    void Respawn();
    void OnClick(const IPoint& point);
    // 0 past the end of the path, else the depth there: the background's sort key.
    float GetDepth() const;

    bool IsInert() const { return !animation; }
    // The scale and colour the fish is drawn with at depth d (clamped to 0..1).
    static float ScaleAtDepth(float d);
    static Color ColorAtDepth(float d);

    float progress = 0.0f;
    float speed = 1.0f;
    SplinePath<float> pathX;
    SplinePath<float> pathY;
    SplinePath<float> depth;
    std::shared_ptr<Render::StreamingAnimation> animation;
    int halfWidth = 0;
    int halfHeight = 0;
    float angle = 0.0f;
    float originX = 0.0f;
    float originY = 0.0f;
    EffectsContainer effects;
    ParticleEffect* bubbles = nullptr;

private:
    static float Heading(float dx, float dy);
};
