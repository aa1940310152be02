#pragma once
// The light that circles a slot when its split item's last piece is found: a
// "QuestTrackRound" effect of the screen widget led along a widening spiral
// around the slot's light, for 1 / speed seconds. Main thread only.

#include <memory>

#include "foundation/FPoint.h"
#include "foundation/SplinePath.h"
#include "gui/IController.h"

class ParticleEffect;

namespace GUI {
class Widget;
}

class QuestLightsController : public IController {
public:
    static constexpr const char* kName = "QuestLightsController";

    QuestLightsController(const FPoint& centre, GUI::Widget* widget, float speed);
    ~QuestLightsController() override;

    void Update(float dt) override;
    bool IsFinished() override;

    float GetProgress() const { return time; }
    const SplinePath<float>& GetXs() const { return xs; }
    const SplinePath<float>& GetYs() const { return ys; }
    // The effect while it runs; null once finished or retired.
    ParticleEffect* GetEffect() const;

private:
    void BuildSpiral();
    void FinishEffect();

    GUI::Widget* widget;
    // Expires with the widget, whose effects container owns the effect.
    std::weak_ptr<const void> widgetAlive;
    FPoint centre;
    float speed;
    SplinePath<float> xs, ys;
    ParticleEffect* effect = nullptr;
};
