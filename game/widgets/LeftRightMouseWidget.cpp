/*
 * Compares the polled button state with two held flags, so that one general press or release call
 * becomes a left or a right hook call. A call that fits no change of either button only brings the
 * flags back in line with the input.
 */
#include "game/widgets/LeftRightMouseWidget.h"

#include "app/Input.h"

LeftRightMouseWidget::LeftRightMouseWidget(const std::string& name, const TiXmlElement* xml) : GUI::Widget(name, xml)
{
    SyncButtons();
}

void LeftRightMouseWidget::SyncButtons()
{
    leftHeld_ = Core::Input::IsLeftButtonDown();
    rightHeld_ = Core::Input::IsRightButtonDown();
}

bool LeftRightMouseWidget::MouseDown(const IPoint& p)
{
    // When both buttons are newly down, this call reports only the left; the right is reported by
    // the next MouseDown.
    if (Core::Input::IsLeftButtonDown() && !leftHeld_) {
        leftHeld_ = true;
        OnLeftDown(p);
    } else if (Core::Input::IsRightButtonDown() && !rightHeld_) {
        rightHeld_ = true;
        OnRightDown(p);
    } else {
        SyncButtons();
    }
    return false;
}

void LeftRightMouseWidget::MouseUp(const IPoint& p)
{
    if (leftHeld_ && !Core::Input::IsLeftButtonDown()) {
        leftHeld_ = false;
        OnLeftUp(p);
    } else if (rightHeld_ && !Core::Input::IsRightButtonDown()) {
        rightHeld_ = false;
        OnRightUp(p);
    } else {
        SyncButtons();
    }
}

void LeftRightMouseWidget::OnLeftDown(const IPoint&) {}
void LeftRightMouseWidget::OnRightDown(const IPoint&) {}
void LeftRightMouseWidget::OnLeftUp(const IPoint&) {}
void LeftRightMouseWidget::OnRightUp(const IPoint&) {}
