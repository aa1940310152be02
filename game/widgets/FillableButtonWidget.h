#pragma once
// A recharging button: after "ResetFillable" its hand button is locked and
// shows the "inactive" picture while the "normal" picture fills up over it;
// once "fillTime" has passed it is usable again, plays "FillHint" and starts
// its effect. It is also a receiver under its "name" (texts are ignored).
// A "text" child ("font" attribute) is the caption on the button's face.

#include "game/widgets/HandButtonSimple.h"
#include "game/widgets/MessageReceiver.h"
#include "gui/Widget.h"
#include "particles/effects/EffectsContainer.h"

#include <memory>

class FillableButtonWidget : public GUI::Widget, public MessageReceiver {
public:
    FillableButtonWidget(const std::string& name, const TiXmlElement* xml);
    ~FillableButtonWidget() override;

    // The point goes unchanged to the button.
    bool MouseDown(const IPoint& p) override;
    void MouseMove(const IPoint& p) override;
    void MouseUp(const IPoint& p) override;
    void Update(float dt) override;
    void Draw() override;
    // "ResetFillable"; "HotFillButton" in developer mode.
    void AcceptMessage(const Message& message) override;
    void Receive(std::string message) override;

    HandButtonSimple& GetButton() { return *button_; }
    // The part of the fill picture the next Draw shows: 0 before the fill
    // delay has passed and when the button is usable.
    float FillFraction() const;
    bool FillsDownToUp() const { return downToUp_; }
    // The effect the last completed fill started is still running.
    bool HasRunningEffect() const { return lastEffect_ && effects_.IsAlive(lastEffect_); }

private:
    std::string nameCopy_;
    IPoint buttonPosition_;
    float fillDelay_ = 0.5f;
    float fillDuration_ = 0.0f;
    float clock_ = 0.0f;
    Render::Texture* normal_ = nullptr;
    Render::Texture* inactive_ = nullptr;
    Render::Texture* active_ = nullptr;
    Render::Texture* pressedTexture_ = nullptr;
    std::unique_ptr<HandButtonSimple> button_;
    float appearStart_ = -1.0f;
    float appearDuration_ = 1.0f;
    float fillStart_ = 0.0f;
    EffectsContainer effects_;
    IPoint effectPosition_;
    std::string effectName_;
    ParticleEffect* lastEffect_ = nullptr;
    bool downToUp_ = false;
};
