/*
 * Moves one text through Idle, Showing and Fading. "ShowText" enters Showing from any phase,
 * Update advances the phases by clock_, and Draw uses CurrentAlpha for the opacity.
 */
#include "game/widgets/DisappearingMessageWindow.h"

#include "foundation/Log.h"
#include "foundation/XmlAttributes.h"
#include "render/ColorStack.h"

#include <tinyxml.h>

DisappearingMessageWindow::DisappearingMessageWindow(const std::string& name, const TiXmlElement* xml)
    : GUI::Widget(name, xml)
{
    if (!xml)
        return;
    if (const TiXmlElement* position = xml->FirstChildElement("position"))
        textPosition_ = IPoint(ClampToLayout(Xml::ReadInt(position, "x")), ClampToLayout(Xml::ReadInt(position, "y")));
    const TiXmlElement* settings = xml->FirstChildElement("settings");
    if (!settings || !Xml::HasAttr(settings, "textFormat") || !Xml::HasAttr(settings, "showtime") ||
        !Xml::HasAttr(settings, "hidetime"))
        LogError("DisappearingMessageWidget " + name +
                 ": \"settings\" needs \"textFormat\", \"showtime\" and \"hidetime\"");
    // Without the element both times stay 0; with it, a missing attribute is logged but the others
    // are still read.
    if (!settings)
        return;
    textFormat_ = Xml::ReadString(settings, "textFormat");
    showTime_ = Xml::ReadFloat(settings, "showtime");
    hideTime_ = Xml::ReadFloat(settings, "hidetime");
}

void DisappearingMessageWindow::AcceptMessage(const Message& message)
{
    if (!message.is("ShowText"))
        return;
    text_.Assign(TText(message.getData(), textFormat_));
    // A new text during the fade starts again at full opacity.
    phase_ = Showing;
    clock_ = 0.0f;
}

void DisappearingMessageWindow::Update(float dt)
{
    if (phase_ == Showing) {
        clock_ += dt;
        // The comparison is strict and the excess is dropped. With "showtime" 2 and steps of 0.5,
        // the clock at 2.0 still shows, and 2.5 starts the fade from 0.
        if (clock_ > showTime_) {
            phase_ = Fading;
            clock_ = 0.0f;
        }
    } else if (phase_ == Fading) {
        clock_ += dt;
        if (hideTime_ < clock_) {
            phase_ = Idle;
            clock_ = 0.0f;
        }
    }
}

float DisappearingMessageWindow::CurrentAlpha() const
{
    if (phase_ == Showing)
        return 1.0f;
    // With "hidetime" 2 and the clock at 0.5 the opacity is 0.75. A zero "hidetime" would divide
    // by zero, so it gives 0 instead.
    if (phase_ == Fading)
        return hideTime_ > 0.0f ? 1.0f - clock_ / hideTime_ : 0.0f;
    return 0.0f;
}

void DisappearingMessageWindow::Draw()
{
    if (phase_ == Idle)
        return;
    Render::PushAlpha(CurrentAlpha());
    text_.Draw(float(textPosition_.x), float(textPosition_.y));
    Render::PopAlpha();
}
