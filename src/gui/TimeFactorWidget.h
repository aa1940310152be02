#pragma once
// A developer aid: Control and the mouse wheel change the game speed, and the
// new factor is shown for a moment, timed in real seconds.

#include <string>

#include "gui/TText.h"
#include "gui/Widget.h"

namespace GUI {

class TimeFactorWidget : public Widget {
public:
    enum State { Hidden = 0, Shown = 1, Fading = 2 };

    TimeFactorWidget(const std::string& name, const TiXmlElement* xml);
    ~TimeFactorWidget() override;

    void MouseWheel(int delta) override;
    void Draw() override;
    void Update(float dt) override;

    int GetState() const { return state_; }
    const TText& GetShownText() const { return shownText_; }
    const IPoint& GetTextPoint() const { return textPoint_; }

private:
    float showTime_ = 1.5f;
    float fadeTime_ = 0.1f;
    float timer_ = 0.0f;
    std::string textAttributes_;
    IPoint textPoint_;
    int state_ = Hidden;
    TText shownText_;
};

}  // namespace GUI
