#pragma once
// The transitions that cover the screen, replace the layer stack while it is
// covered and uncover it again.

#include "foundation/Color.h"
#include "foundation/Timer.h"
#include "gui/IController.h"

#include <string>

class VariableSet;
class Layer;
namespace GUI {
class Widget;
}

// Black in 0.5 s, the swap, black out in 0.5 s.
class CrossFade : public IController {
public:
    explicit CrossFade(VariableSet& vars);
    void Update(float dt) override;
    bool IsFinished() override;

    bool IsSwitched() const { return switched_; }

protected:
    void StepFade(float dt);
    void Swap();

    Layer* layer1_ = nullptr;
    Layer* layer2_ = nullptr;
    Layer* layer3_ = nullptr;
    bool switched_ = false;
    bool darkReached_ = false;
    bool finished_ = false;
    GUI::Widget* fadeWidget_ = nullptr;
    bool needResetHint_ = true;
    bool needReleaseResources_ = true;
    std::string endHandler_;
    std::string crossHandler_;
};

// The swap behind the loading logo, held at least 3 s after the swap began.
class CrossFadeWithLogo : public CrossFade {
public:
    explicit CrossFadeWithLogo(VariableSet& vars);
    void Update(float dt) override;
    bool IsFinished() override;
};

// Shows the level-complete panel, waits for the field's last receiver, then
// a cross-fade with the panel kept on top.
class CrossFadeWithLevelComplete : public CrossFade {
public:
    explicit CrossFadeWithLevelComplete(VariableSet& vars);
    void Update(float dt) override;
    bool IsFinished() override;

private:
    GUI::Widget* Panel() const;

    float delay_ = 4.0f;
    bool bookSent_ = false;
    float remaining_ = 3.0f;
    bool done_ = false;
    bool endHandlerCalled_ = false;
    bool extras_ = false;
};
