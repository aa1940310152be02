/*
 * Moves a knob picture after the handle of a SliderBar and reports the knob's place to the
 * achievements view. Dragging, the wheel and Step change only the bar; Update then lets
 * knobPosition_ catch up, derives knobPoint_ from it and sends the scroll factor. The view
 * therefore follows the smooth knob and not the handle's jumps. Draw uses the knobPoint_ left by
 * the last Update.
 */
#include "game/state/screens/AchievementsSlider.h"

#include <algorithm>
#include <cmath>

#include <tinyxml.h>

#include "foundation/XmlAttributes.h"
#include "game/state/screens/AchievementsBlock.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/WidgetCursor.h"
#include "render/ColorStack.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace {

int Sign(float value) { return (value > 0.0f) - (value < 0.0f); }

Render::Texture* StateTexture(const TiXmlElement& state, const char* name)
{
    // An absent attribute gives null, which ReadState takes as "leave the slot alone".
    return Xml::HasAttr(&state, name) ? Core::resourceManager.GetTexture(Xml::ReadString(&state, name)) : nullptr;
}

IPoint FirstChildPoint(const TiXmlElement& element)
{
    // Takes the first child element whatever its name; without one the point is a default IPoint.
    const TiXmlElement* child = element.FirstChildElement();
    return child ? IPoint(Xml::ReadInt(child, "x"), Xml::ReadInt(child, "y")) : IPoint();
}

void DrawAt(Render::Texture* texture, const FPoint& at)
{
    if (texture)
        texture->Draw(IPoint(static_cast<int>(at.x), static_cast<int>(at.y)));
}

void SwitchCursorToActive()
{
    if (GUI::WidgetCursor* cursor = GUI::Widget::GetCursor())
        cursor->SetActive();
}

}  // namespace

AchievementsSlider::AchievementsSlider(const std::string& name, const TiXmlElement* xml)
    : ChildrenListWidget(name, xml)
{
    freeze_ = true;
    const TiXmlElement* slider = nullptr;
    for (const TiXmlElement* child = xml ? xml->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement()) {
        const std::string& kind = child->ValueStr();
        if (kind == "manipulatorTextOffset")
            knobOffset_ = FirstChildPoint(*child);
        else if (kind == "sliderTextOffset")
            barPictureOffset_ = FirstChildPoint(*child);
        else if (kind == "state")
            ReadState(*child);
        else if (kind == "slider")
            slider = child;
    }
    // Built after the loop, and also when no slider element was found, because the other methods
    // use bar_ without a null check. Of several slider elements the last one counts.
    BuildBar(slider);
}

AchievementsSlider::~AchievementsSlider() = default;

void AchievementsSlider::ReadState(const TiXmlElement& state)
{
    // Several state elements add up: a slot changes only when a texture was found, and a later
    // texture replaces an earlier one.
    const auto keep = [&](Render::Texture*& slot, const char* name) {
        if (Render::Texture* texture = StateTexture(state, name))
            slot = texture;
    };
    keep(pictures_.active, "active");
    keep(pictures_.inactive, "inactive");
    keep(pictures_.manipulator, "manipulator");
    keep(pictures_.manipulatorActive, "manipulator_active");
    keep(pictures_.manipulatorPressed, "manipulator_pressed");
    keep(pictures_.manipulatorShadow, "manipulator_shadow");
}

void AchievementsSlider::BuildBar(const TiXmlElement* slider)
{
    // The element names the handle's sizes the other way round.
    const int x = Xml::ReadIntOr(slider, "x", 0);
    const int y = Xml::ReadIntOr(slider, "y", 0);
    const int size = Xml::ReadIntOr(slider, "size", 100);
    const int width = Xml::ReadIntOr(slider, "width", 20);
    const int height = Xml::ReadIntOr(slider, "height", 100);
    const bool vertical = Xml::ReadBoolOr(slider, "isVectical", true);
    // The bar draws itself and gets mouse points without a shift by position_, so its own
    // coordinates have to include it.
    bar_ = std::make_unique<SliderBar>(vertical, position_.x + x, position_.y + y, size, height, width);
    bar_->SetValue(1.0f);
    // Starts the knob on the handle, so that it does not travel there when the screen opens.
    knobPosition_ = static_cast<float>(bar_->GetHandleOffset().y);
}

void AchievementsSlider::Draw()
{
    bar_->Draw();
    Render::PushColor(color_);
    DrawAt(pictures_.active, FPoint(static_cast<float>(position_.x + barPictureOffset_.x),
                                    static_cast<float>(position_.y + barPictureOffset_.y)));
    // The shadow goes first so that the knob picture lies on top of it.
    DrawAt(pictures_.manipulatorShadow, knobPoint_);
    if (bar_->IsHeld()) {
        SwitchCursorToActive();
        DrawAt(pictures_.manipulatorPressed, knobPoint_);
    } else if (bar_->IsHot()) {
        SwitchCursorToActive();
        DrawAt(pictures_.manipulatorActive, knobPoint_);
    } else {
        DrawAt(pictures_.manipulator, knobPoint_);
    }
    Render::PopColor();
    ChildrenListWidget::Draw();
}

void AchievementsSlider::Update(float dt)
{
    const FPoint before = knobPoint_;
    ChildrenListWidget::Update(dt);

    const float target = static_cast<float>(bar_->GetHandleOffset().y);
    // The two factors of 50 make 2500 * dt. With dt 0.02 the speed grows by 50 per update, so a
    // knob starting at speed 0 moves 0, 1, 2, 3 and then 4 pixels per update, where the limit of
    // 200 holds it.
    const float acceleration = accelerationA_ * dt * accelerationB_;
    // While the handle is held the knob sticks to it without lag, and after the release it starts
    // again from speed 0.
    if (bar_->IsHeld()) {
        knobPosition_ = target;
        knobSpeed_ = 0.0f;
    } else {
        const int side = Sign(target - knobPosition_);
        knobPosition_ += static_cast<float>(side) * dt * knobSpeed_;
        // Still short of the handle: faster; past it: there, and slower.
        if (Sign(target - knobPosition_) == side) {
            knobSpeed_ += acceleration;
        } else {
            knobPosition_ = target;
            knobSpeed_ -= acceleration;
        }
        knobSpeed_ = std::clamp(knobSpeed_, 0.0f, kMaxKnobSpeed);
    }

    FPoint point(static_cast<float>(knobOffset_.x + position_.x),
                 static_cast<float>(knobOffset_.y + position_.y) + knobPosition_);
    // Centres the knob on its point by half the shadow's size, cut to whole pixels: a width of 33
    // moves it by 16. The knob pictures share this point, so they should match the shadow's size.
    if (const Render::Texture* shadow = pictures_.manipulatorShadow) {
        point.x -= static_cast<float>(static_cast<int>(shadow->width / 2.0f));
        point.y -= static_cast<float>(static_cast<int>(shadow->height / 2.0f));
    }
    knobPoint_ = point;

    Message factor("UpdateFactor");
    const float length = bar_->GetLength();
    // A knob at 300 on a bar of length 400 sends 0.75; a bar without length sends 0 instead of
    // dividing by it.
    factor.getVariables().setFloat("factor", length > 0.0f ? knobPosition_ / length : 0.0f);
    // Sends only when the drawn point has moved since the last Update. If the layer or the widget
    // is not there, the message is dropped.
    if (knobPoint_.x != before.x || knobPoint_.y != before.y) {
        if (Layer* layer = Core::gui.getLayer("AchievementsLayer")) {
            if (GUI::Widget* widget = layer->getWidget("AchievementsWidget"))
                widget->AcceptMessage(factor);
        }
    }

    // Stepping before the knob arrives keeps a held arrow scrolling without a stop. The new handle
    // place becomes the target in the next Update.
    if (autoScroll_ && std::fabs(knobPosition_ - target) < kStepDistance)
        Step(autoUp_);
}

void AchievementsSlider::Step(bool up)
{
    const int hidden = AchievementsBlock::GetPlateCount() - AchievementsBlock::GetSettings().visiblePlates;
    if (hidden <= 0)
        return;
    // With 10 plates and 4 visible a step is 1/6 of the bar. AchievementsBlocks multiplies the
    // factor by the same 6 hidden plates, so one step scrolls by exactly one plate height.
    const float share = 1.0f / static_cast<float>(hidden);
    const float value = bar_->GetValue();
    bar_->SetValue(up ? std::min(value + share, 1.0f) : std::max(value - share, 0.0f));
}

bool AchievementsSlider::MouseDown(const IPoint& p)
{
    ChildrenListWidget::MouseDown(p);
    return bar_->MouseDown(p);
}

void AchievementsSlider::MouseUp(const IPoint& p)
{
    bar_->MouseUp();
    ChildrenListWidget::MouseUp(p);
    // Any release ends auto scroll, even one away from the arrow that started it.
    autoScroll_ = false;
}

void AchievementsSlider::MouseMove(const IPoint& p)
{
    bar_->MouseMove(p);
    ChildrenListWidget::MouseMove(p);
}

void AchievementsSlider::MouseWheel(int steps) { bar_->MouseWheel(steps); }

void AchievementsSlider::AcceptMessage(const Message& message)
{
    if (message.is("pointerTopDown") || message.is("pointerDownDown")) {
        autoUp_ = message.is("pointerTopDown");
        autoScroll_ = true;
        // The first step comes at once with the press; later ones come from Update while
        // autoScroll_ is set. The arrow messages are not passed on to the children.
        Step(autoUp_);
    } else if (message.is("pointerTopUp") || message.is("pointerDownUp")) {
        autoScroll_ = false;
    } else {
        ChildrenListWidget::AcceptMessage(message);
    }
}
