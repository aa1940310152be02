#pragma once

#include "gui/Widget.h"

namespace Render {
class Texture;
}

// The loading logo over a darkened window: faded in while shown, then a shine
// sweeps over it on black while the new screen loads behind it.
class CrossFadeLogo : public GUI::Widget {
public:
    CrossFadeLogo(const std::string& name, const TiXmlElement* xml);

    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    bool IsShown() const { return shown_; }
    float GetClock() const { return clock_; }

private:
    Render::Texture* logo_ = nullptr;
    bool shown_ = false;
    float clock_ = 0.0f;
};
