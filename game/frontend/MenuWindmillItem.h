#pragma once
// The menu's windmill: a fan on a hub that gusts turn now and then, that the
// mouse spins by brushing the blades and brakes by holding the hub. Angles
// are degrees; the fan disc is tilted away from the screen about the
// vertical axis.

#include "foundation/FPoint.h"
#include "game/field/features/Animators.h"
#include "game/frontend/MenuItem.h"

namespace Render {
class Texture;
}

namespace Menu {

class WindmillItem : public Item {
public:
    WindmillItem();
    void Load(const TiXmlElement* element) override;
    void Update(float dt) override;
    void Draw() override;
    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;

    // Whether the fan picture is opaque under the local point.
    bool HitBlades(const FPoint& local) const;
    void StartGust();
    // "speed", "acceleration" and "impulse" values, for a developer overlay.
    void DrawReadout() const;

    float angle;
    float speed = 0.0f;
    float lastSpeed = 0.0f;
    float direction = 1.0f;
    float acceleration = 0.0f;
    float calmInterval;
    float calmTime = 0.0f;
    bool held = false;
    FPoint lastMouseDirection{0.0f, 0.0f};
    IPoint fanOffset{0, 0};
    IPoint hubOffset{0, 0};
    Render::Texture* fan = nullptr;
    Render::Texture* hub = nullptr;
    LinearAnimator impulse;
    float maxSpeed = 630.0f;
    float tilt = 40.0f;

private:
    bool ImpulseRunning() const { return impulse.state == CustomAnimator::kRunning; }
};

}  // namespace Menu
