#pragma once

#include <memory>

#include "foundation/FPoint.h"
#include "game/state/SliderBar.h"
#include "game/widgets/ChildrenListWidget.h"

namespace Render {
class Texture;
}

// The achievements screen's vertical scroll bar: a slider bar whose knob
// picture follows the handle with an acceleration of 2500 pixels per second
// squared up to 200 pixels per second, and arrow buttons that step the view
// one plate at a time ("pointerTopDown"/"pointerDownDown" press them,
// "pointerTopUp"/"pointerDownUp" let go). It sends the knob's place as the
// "factor" of "UpdateFactor" to "AchievementsWidget" of "AchievementsLayer".
class AchievementsSlider : public ChildrenListWidget {
public:
    static constexpr float kMaxKnobSpeed = 200.0f;
    // Auto scroll steps again once the knob is this close to the handle.
    static constexpr float kStepDistance = 50.0f;

    AchievementsSlider(const std::string& name, const TiXmlElement* xml);
    ~AchievementsSlider() override;

    void Draw() override;
    void Update(float dt) override;
    bool MouseDown(const IPoint& p) override;
    void MouseUp(const IPoint& p) override;
    void MouseMove(const IPoint& p) override;
    void MouseWheel(int steps) override;
    void AcceptMessage(const Message& message) override;

    const SliderBar& GetBar() const { return *bar_; }
    float GetKnobPosition() const { return knobPosition_; }
    float GetKnobSpeed() const { return knobSpeed_; }
    const FPoint& GetKnobPoint() const { return knobPoint_; }
    bool IsAutoScrolling() const { return autoScroll_; }

private:
    struct Pictures {
        Render::Texture* active = nullptr;
        Render::Texture* inactive = nullptr;
        Render::Texture* manipulator = nullptr;
        Render::Texture* manipulatorActive = nullptr;
        Render::Texture* manipulatorPressed = nullptr;
        Render::Texture* manipulatorShadow = nullptr;
    };

    void ReadState(const TiXmlElement& state);
    void BuildBar(const TiXmlElement* slider);
    // Moves the handle by one plate up or down; nothing when every plate fits.
    void Step(bool up);

    bool autoUp_ = true;
    bool autoScroll_ = false;
    std::unique_ptr<SliderBar> bar_;
    Pictures pictures_;
    IPoint knobOffset_;
    IPoint barPictureOffset_;
    FPoint knobPoint_;
    float knobPosition_ = 0.0f;
    float knobSpeed_ = 1.0f;
    float accelerationA_ = 50.0f;
    float accelerationB_ = 50.0f;
};
