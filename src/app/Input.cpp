/*
 * Turns raw window events into the stored mouse, button, key and wheel state and passes them on to
 * the connected screen. Connect must supply the links first; a missing screen still lets the state
 * change, but without a device mouse moves are dropped. Button events carry the position left by
 * the last accepted move. The key flags and the wheel are updated even while the application is
 * paused.
 */
#include "app/Input.h"

#include "app/WindowLinks.h"
#include "foundation/Message.h"
#include "platform/KeyCodes.h"

namespace Core {

namespace {
constexpr int kWheelStep = 120;
}

bool InputState::IsPaused() const { return links_.application && links_.application->IsPaused(); }

void InputState::OnMouseMove(int x, int y) {
    if (IsPaused() || !links_.device) return;
    const FRect content = links_.device->GetContentRect();
    const float width = content.xEnd - content.xStart;
    const float height = content.yEnd - content.yStart;
    // An empty content rectangle would make the scaling below divide by zero.
    if (width <= 0.0f || height <= 0.0f) return;
    // Into the picture, then flipped so that y grows upwards, then scaled to the target.
    const int px = x - static_cast<int>(content.xStart);
    // With yStart 10 and height 600, window y 10 becomes 599 and y 609 becomes 0.
    const int py = static_cast<int>((height - 1.0f) - (static_cast<float>(y) - content.yStart));
    // Column 400 of a picture 800 wide lands on 512 in a target 1024 wide.
    mouse_.x = static_cast<int>(static_cast<float>(links_.device->GetTargetWidth()) * px / width);
    mouse_.y = static_cast<int>(static_cast<float>(links_.device->GetTargetHeight()) * py / height);
    if (links_.screen) links_.screen->MouseMove(mouse_);
}

void InputState::OnLeftDown() {
    // A second down without an up between them is ignored, so the screen gets one MouseDown per
    // press.
    if (IsPaused() || leftDown_) return;
    leftDown_ = true;
    if (links_.screen) links_.screen->MouseDown(mouse_);
}

void InputState::OnLeftUp() {
    if (IsPaused() || !leftDown_) return;
    leftDown_ = false;
    if (links_.screen) links_.screen->MouseUp(mouse_);
}

void InputState::OnRightDown() {
    if (IsPaused() || rightDown_) return;
    rightDown_ = true;
    if (links_.screen) links_.screen->MouseDown(mouse_);
}

void InputState::OnRightUp() {
    if (IsPaused() || !rightDown_) return;
    rightDown_ = false;
    if (links_.screen) links_.screen->MouseUp(mouse_);
}

void InputState::OnDoubleClick() {
    if (IsPaused()) return;
    if (links_.screen) links_.screen->MouseDoubleClick(mouse_);
}

void InputState::OnWheel(int delta) {
    wheel_ += delta;
    // Small deltas add up: three of 50 make 150, which sends one step and keeps 30 for later.
    while (wheel_ >= kWheelStep) {
        wheel_ -= kWheelStep;
        if (links_.screen) links_.screen->MouseWheel(1);
    }
    while (wheel_ <= -kWheelStep) {
        wheel_ += kWheelStep;
        if (links_.screen) links_.screen->MouseWheel(-1);
    }
}

void InputState::SetKeyDown(int code, bool down) {
    if (code >= 0 && code < kKeyCount) keys_[code] = down;
}

void InputState::OnChar(int code) {
    if (IsPaused()) return;
    if (links_.screen) links_.screen->KeyPress(code);
    if (!links_.messages) return;
    // The screen gets the character first, then Escape and Enter also go out as messages.
    if (code == 27) links_.messages->putMessage(Message("Escape"));
    if (code == 13) links_.messages->putMessage(Message("Enter"));
}

bool InputState::ScreenTakesKey(int code) const { return links_.screen && links_.screen->TakesKey(code); }

InputState& Input::State() {
    static InputState state;
    return state;
}

}  // namespace Core

int GetKeyStateWord(int virtualKey) { return Platform::IsVirtualKeyHeld(virtualKey) ? 0xFF01 : 0; }

// Bit 15 marks a held key, and 0xFF01 has it set.
bool IsShiftDown() { return (GetKeyStateWord(16) & 0x8000) != 0; }

bool IsControlDown() { return (GetKeyStateWord(17) & 0x8000) != 0; }
