/*
 * Keeps the handle as a whole-pixel offset from the start of the track and derives the fraction
 * from that offset and the length. A press inside the hit area sets the held state and moves the
 * handle; while held, mouse moves drag it, and otherwise they only update the hot state that
 * colours the bar. The owner must forward the release, or dragging goes on and the wheel stays
 * ignored.
 */
#include "game/state/SliderBar.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "foundation/Color.h"
#include "foundation/IRect.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/TextPrint.h"

namespace {

constexpr int kWheelStep = 20;
constexpr int kTextGap = 10;

}  // namespace

SliderBar::SliderBar(bool vertical, int x, int y, int length, int handleWidth, int handleHeight)
    : vertical_(vertical), x_(x), y_(y), length_(length), handleHeight_(handleHeight), handleWidth_(handleWidth)
{
}

float SliderBar::GetValue() const
{
    return length_ == 0 ? 0.0f : static_cast<float>(position_) / static_cast<float>(length_);
}

void SliderBar::SetValue(float fraction)
{
    // Expects a fraction from 0 to 1, as the result is not clamped. Whole pixels limit the
    // precision: 0.333 on a length of 200 is stored as 67 and reads back as 0.335.
    position_ = static_cast<int>(std::lround(static_cast<float>(length_) * fraction));
}

void SliderBar::SetPosition(int x, int y)
{
    x_ = x;
    y_ = y;
}

void SliderBar::SetLength(int length)
{
    // Uses the old length, so it must run before the assignment below. Multiplying first, in 64
    // bits, keeps the ratio: 50 of 200 becomes 75 of 300.
    position_ = length_ == 0 ? 0 : static_cast<int>(static_cast<long long>(position_) * length / length_);
    length_ = length;
}

IPoint SliderBar::GetHandleOffset() const { return vertical_ ? IPoint(0, position_) : IPoint(position_, 0); }

bool SliderBar::HitTest(const IPoint& point) const
{
    const int halfWidth = handleWidth_ / 2;
    const int halfHeight = handleHeight_ / 2;
    if (vertical_)
        return x_ - halfWidth <= point.x && point.x < x_ + halfWidth && y_ - halfHeight <= point.y
               && point.y < y_ + length_ + halfHeight;
    return x_ - halfWidth <= point.x && point.x < x_ + length_ + halfWidth && y_ - halfHeight <= point.y
           && point.y < y_ + halfHeight;
}

void SliderBar::SetPosFromPoint(const IPoint& point)
{
    const int along = vertical_ ? point.y : point.x;
    const int start = vertical_ ? y_ : x_;
    if (along < start)
        position_ = 0;
    else if (along < start + length_)
        position_ = along - start;
    else
        position_ = length_;
}

bool SliderBar::MouseDown(const IPoint& point)
{
    held_ = HitTest(point);
    if (held_)
        SetPosFromPoint(point);
    return held_;
}

void SliderBar::MouseMove(const IPoint& point)
{
    if (held_)
        SetPosFromPoint(point);
    else
        hot_ = HitTest(point);
}

void SliderBar::MouseWheel(int steps)
{
    // The pointer decides the position during a drag.
    if (held_)
        return;
    const long long moved = static_cast<long long>(position_) + static_cast<long long>(steps) * kWheelStep;
    // The upper bound is kept at 0 or more because clamp needs ordered limits.
    position_ = static_cast<int>(std::clamp<long long>(moved, 0, std::max(length_, 0)));
}

std::string SliderBar::GetText() const
{
    if (!caption_.empty())
        return caption_;
    char digits[64];
    const auto result = std::to_chars(digits, digits + sizeof digits, GetValue(), std::chars_format::fixed, 2);
    // to_chars writes no terminating NUL, so the text's end comes from result.ptr.
    return label_ + std::string(digits, result.ptr);
}

void SliderBar::Draw() const
{
    Render::PushColor(hot_ ? Color(0, 200, 0) : Color(255, 255, 255));
    Render::device->EnableTexturing(false);
    if (vertical_) {
        Render::DrawRect(IRect(x_, y_, 1, length_));
        Render::DrawRect(IRect(x_ - handleWidth_ / 2, y_ + position_ - handleHeight_ / 2, handleWidth_, handleHeight_));
    } else {
        Render::DrawRect(IRect(x_, y_, length_, 1));
        Render::DrawRect(IRect(x_ + position_ - handleWidth_ / 2, y_ - handleHeight_ / 2, handleWidth_, handleHeight_));
    }
    Render::device->EnableTexturing(true);
    if (!vertical_) {
        Render::BindFont("arial");
        Render::PrintText(static_cast<float>(x_ + length_ + kTextGap), static_cast<float>(y_), GetText(), 1.0f);
    }
    Render::PopColor();
}
