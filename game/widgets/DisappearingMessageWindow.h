#pragma once
// Shows a short rich text at a fixed point on "ShowText" (the text is the
// message's data), keeps it for "showtime" seconds, then fades it out over
// "hidetime" seconds.

#include "gui/TText.h"
#include "gui/Widget.h"

class DisappearingMessageWindow : public GUI::Widget {
public:
    enum Phase { Idle = 0, Showing = 1, Fading = 2 };

    DisappearingMessageWindow(const std::string& name, const TiXmlElement* xml);

    void AcceptMessage(const Message& message) override;
    void Update(float dt) override;
    void Draw() override;

    int GetPhase() const { return phase_; }
    // The opacity the next Draw uses (0 while idle).
    float CurrentAlpha() const;
    const TText& GetShownText() const { return text_; }

private:
    std::string textFormat_;
    float showTime_ = 0.0f;
    float hideTime_ = 0.0f;
    int phase_ = Idle;
    float clock_ = 0.0f;
    TText text_;
    IPoint textPosition_;
};
