/*
 * Lets Control and the mouse wheel step the game speed and shows the resulting factor on screen.
 * MouseWheel sets the text and restarts the display, Update moves it from Shown through Fading to
 * Hidden, and Draw follows that state. The one timer serves both timed states and restarts from 0
 * at each change.
 */
#include "gui/TimeFactorWidget.h"

#include <tinyxml.h>

#include "app/Input.h"
#include "app/TimeFactor.h"
#include "foundation/XmlAttributes.h"
#include "render/ColorStack.h"

namespace GUI {

TimeFactorWidget::TimeFactorWidget(const std::string& name, const TiXmlElement* xml) : Widget(name)
{
    // Without an element the text point and the attributes keep their defaults, as they do for a
    // missing child.
    if (!xml)
        return;
    if (const TiXmlElement* position = xml->FirstChildElement("position"))
        textPoint_ = IPoint(Xml::ReadInt(position, "x"), Xml::ReadInt(position, "y"));
    if (const TiXmlElement* format = xml->FirstChildElement("textFormat"))
        textAttributes_ = Xml::ReadString(format, "value");
}

TimeFactorWidget::~TimeFactorWidget() = default;

void TimeFactorWidget::MouseWheel(int delta)
{
    if (!IsControlDown() || delta == 0)
        return;
    if (delta < 0)
        Core::timeFactor.Slower();
    else
        Core::timeFactor.Faster();
    // Shown again even when the factor was already at the end of the table.
    timer_ = 0.0f;
    state_ = Shown;
    shownText_.Assign(TText("Speed: " + Core::timeFactor.GetFactorText() + " x", textAttributes_));
}

void TimeFactorWidget::Update(float dt)
{
    if (state_ == Hidden)
        return;
    const float limit = state_ == Shown ? showTime_ : fadeTime_;
    const int next = state_ == Shown ? Fading : Hidden;
    // Real seconds, whatever the game speed.
    timer_ += dt / Core::timeFactor.GetFactor();
    if (timer_ > limit) {
        state_ = next;
        timer_ = 0.0f;
    }
}

void TimeFactorWidget::Draw()
{
    if (state_ == Shown) {
        shownText_.Draw(float(textPoint_.x), float(textPoint_.y));
    } else if (state_ == Fading) {
        // Update leaves Fading once the timer passes fadeTime_, so alpha stays within 0 to 1;
        // 0.025 of 0.1 gives 0.75.
        Render::PushAlpha(1.0f - timer_ / fadeTime_);
        shownText_.Draw(float(textPoint_.x), float(textPoint_.y));
        Render::PopAlpha();
    }
}

}  // namespace GUI
