#pragma once
// The scene's lights: a lamp whose brightness follows a random smooth curve,
// pulsing light pictures (alone or in groups, for stars and lit windows) and
// a fan of shimmering rays. None takes presses.

#include <string>
#include <vector>

#include "foundation/IPoint.h"
#include "foundation/SplinePath.h"
#include "game/frontend/MenuItem.h"

namespace Render {
class Texture;
}

namespace Menu {

class LampLight : public Item {
public:
    LampLight() : Item(2) {}
    void Load(const TiXmlElement* element) override;
    void Update(float dt) override;
    void Draw() override;

    // A new curve starting where the last one ended (128 for the first).
    void NewCurve();
    // The opacity the lamp draws with now.
    float Brightness() const;

    Render::Texture* texture = nullptr;
    float phase = 0.0f;
    float minBrightness = 0.0f;
    float maxBrightness = 0.0f;
    float speed = 0.0f;
    SplinePath<float> curve;
};

// One pulsing light; the two kinds pulse with different strengths.
struct PulsingLight {
    Render::Texture* texture = nullptr;
    float minAlpha = 0.0f;
    float maxAlpha = 0.0f;
    float timeScale = 0.0f;
    float phase = 0.0f;
    IPoint position{0, 0};
    bool additive = false;
    float alpha = 0.0f;

    void Pulse(float dt, float a, float b);
};

class LightTexture : public Item {
public:
    LightTexture() : Item(0) {}
    void Load(const TiXmlElement* element) override;
    void Update(float dt) override;
    void Draw() override;

    PulsingLight light;
};

// "Stars" and "WindowLights".
class PuslingItems : public Item {
public:
    PuslingItems() : Item(4) {}
    void Load(const TiXmlElement* element) override;
    void Update(float dt) override;
    void Draw() override;

    std::vector<PulsingLight> lights;
};

class LightRays : public Item {
public:
    struct Ray {
        float rayAngle = 0.0f;
        float phase = 0.0f;
    };

    LightRays() : Item(0) {}
    void Load(const TiXmlElement* element) override;
    void Update(float dt) override;
    void Draw() override;

    float scaleUp = 1.0f;
    float scaleDown = 1.0f;
    float timeScale = 1.0f;
    float angle = 0.0f;
    int count = 40;
    float radius = 1000.0f;
    float alpha = 1.0f;
    Render::Texture* texture = nullptr;
    std::vector<Ray> rays;
    float elapsed = 0.0f;
};

}  // namespace Menu
