/*
 * Turns mouse input on a timeline strip into edits of a list of times, reports them to the owner
 * and draws the result. A press records the buttons, the point, the hit marker and the grab
 * offset; later moves work from that record until a release or a double click clears the button
 * flags. Drawing and hit testing share MarkerBox, so a marker is caught where it is shown. The
 * list has to stay ascending, which is why AddMarker inserts in place and MouseMove limits a drag
 * by the neighbours.
 */
#include "tools/editors/AnimationControl.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <tinyxml.h>

#include "app/Input.h"
#include "foundation/FPoint.h"
#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/Message.h"
#include "foundation/XmlAttributes.h"
#include "gui/Widget.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/Draw2DShapes.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/TextPrint.h"

namespace {

Color ReadChildColor(const TiXmlElement* xml, const char* name)
{
    const TiXmlElement* child = xml->FirstChildElement(name);
    if (!child) {
        LogError(std::string("AnimationControl: no \"") + name + "\", drawn white");
        return Color();
    }
    return Color(child);
}

// "%.3f" in the C locale, whatever the user's.
std::string Label(float value)
{
    // Even the largest float needs only 39 digits, a sign, the point and three decimals, so the
    // buffer holds any value. to_chars writes no terminator, hence the string is built up to
    // result.ptr.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, static_cast<double>(value), std::chars_format::fixed, 3);
    return std::string(text, result.ptr);
}

}  // namespace

AnimationControl::AnimationControl(const TiXmlElement* xml)
{
    if (!xml) {
        LogError("AnimationControl: no element, the strip is empty");
        return;
    }
    using GUI::Widget;
    // Held to the layout range so that sums such as x + width stay in an int.
    strip_ = IRect(Widget::ClampToLayout(Xml::ReadInt(xml, "x")), Widget::ClampToLayout(Xml::ReadInt(xml, "y")),
                   Widget::ClampToLayout(Xml::ReadInt(xml, "width")),
                   std::clamp(Xml::ReadInt(xml, "height"), 0, Widget::kLayoutLimit));
    // Drawing and the time at a point divide by both.
    strip_.width = std::max(1, strip_.width);
    // Limited after the strip's width is final, so that MinGap is at most 1.
    markerWidth_ = std::clamp(Xml::ReadInt(xml, "marker_width"), 0, strip_.width);
    // The scale draws and labels every step each frame.
    const int steps = Xml::ReadInt(xml, "step_count");
    // At least 1, because the scale, its labels and LabelStride divide by it.
    stepCount_ = std::clamp(steps, 1, kMaxStepCount);
    if (steps > kMaxStepCount)
        LogError("AnimationControl: step_count " + std::to_string(steps) + " is too many, " +
                 std::to_string(kMaxStepCount) + " are drawn");
    scaleColor_ = ReadChildColor(xml, "ScaleColor");
    inactiveMarkerColor_ = ReadChildColor(xml, "InactiveMarkerColor");
    activeMarkerColor_ = ReadChildColor(xml, "ActiveMarkerColor");
    markerOutlineColor_ = ReadChildColor(xml, "MarkerOutlineColor");
    pinColor_ = ReadChildColor(xml, "PlaybackPinColor");
}

// Wider than the strip by half a marker on each side, since the end markers stick out that far. A
// strip at 100, 400 wide, with markers of 10 takes points from 95 on, over 410 pixels.
bool AnimationControl::InStripArea(const IPoint& p) const
{
    return IRect(strip_.x - markerWidth_ / 2, strip_.y, strip_.width + markerWidth_, strip_.height).Contains(p);
}

// The box is centred on the marker's time: on a strip at 100, 400 wide, time 0.25 falls on 200,
// and a marker 9 wide starts at 196. The index must be valid.
IRect AnimationControl::MarkerBox(int index) const
{
    const float t = markers_[index];
    return IRect(math::Round(strip_.x + strip_.width * t) - markerWidth_ / 2, strip_.y, markerWidth_, strip_.height);
}

// Points beyond the strip count as its ends: at 100 and 400 wide, 200 gives 0.25 and 50 gives 0.
// The cast comes before the division, which would otherwise be done in whole numbers.
float AnimationControl::TimeAt(int screenX) const
{
    return static_cast<float>(math::Clamp(strip_.x, strip_.x + strip_.width, screenX) - strip_.x) / strip_.width;
}

float AnimationControl::MinGap() const { return static_cast<float>(markerWidth_) / strip_.width; }

// Where boxes overlap the lowest index wins; -1 means that no marker was hit.
int AnimationControl::HitMarker(const IPoint& p) const
{
    for (int i = 0; i < static_cast<int>(markers_.size()); ++i)
        if (MarkerBox(i).Contains(p))
            return i;
    return -1;
}

// The flags decide whether "index" and "time" are put in the message at all, so the owner can tell
// an absent value from a default one. Without an owner the event is dropped.
void AnimationControl::Notify(const std::string& event, int index, bool withIndex, float time, bool withTime,
                              int integer)
{
    if (!owner_)
        return;
    Message message("AnimationControl", event, integer);
    if (withIndex)
        message.getVariables().setInt("index", index);
    if (withTime)
        message.getVariables().setFloat("time", time);
    owner_->AcceptMessage(message);
}

// Both buttons are recorded, but only the left one selects a marker or moves the pin; a right
// press waits for MouseUp.
void AnimationControl::MouseDown(const IPoint& p)
{
    if (!InStripArea(p))
        return;
    pressPoint_ = p;
    leftAtPress_ = Core::Input::IsLeftButtonDown();
    rightAtPress_ = Core::Input::IsRightButtonDown();
    moved_ = false;
    if (!leftAtPress_)
        return;
    selected_ = HitMarker(p);
    const float t = TimeAt(p.x);
    if (selected_ < 0) {
        // A press less than one marker width from the pin grabs it without a jump. With the pin
        // drawn at 200 and a press at 203 the offset is -3, so a move to 213 puts the pin at 210.
        if (std::fabs(t - pin_) * strip_.width < markerWidth_) {
            grabOffset_ = IPoint(math::Round(strip_.width * pin_) + strip_.x - p.x, 0);
        } else {
            pin_ = t;
            grabOffset_ = IPoint(0, 0);
        }
    } else {
        // Selecting a marker takes the pin to it, and timeAtPress_ keeps the time from which the
        // drag is measured.
        pin_ = timeAtPress_ = markers_[selected_];
        grabOffset_ = IPoint(math::Round(strip_.width * timeAtPress_) + strip_.x - p.x, 0);
    }
    Notify("ChangeCurrentMarker");
    if (pin_ != t)
        Notify("ChangePlaybackPin");
}

void AnimationControl::MouseMove(const IPoint& p)
{
    if (!leftAtPress_)
        return;
    moved_ = true;
    const int count = static_cast<int>(markers_.size());
    // The first and the last marker can be selected but not dragged; the pin still follows the
    // mouse.
    if (selected_ > 0 && selected_ < count - 1) {
        const float g = MinGap();
        // Measured from the press and not from the previous move, so a marker held back by a
        // neighbour meets the mouse again when it returns. With neighbours at 0.2 and 0.5 and a
        // gap of 0.02 the marker stays within 0.22 to 0.48.
        const float wanted = static_cast<float>(p.x - pressPoint_.x) / strip_.width + timeAtPress_;
        markers_[selected_] = math::Clamp(markers_[selected_ - 1] + g, markers_[selected_ + 1] - g, wanted);
        Notify("DragMarker", selected_, true, markers_[selected_], true);
    }
    pin_ = TimeAt(p.x + grabOffset_.x);
    Notify("ChangePlaybackPin");
}

// The marker under the release point is deleted, provided it is not an end marker.
void AnimationControl::MouseUp(const IPoint& p)
{
    if (rightAtPress_ && !moved_) {
        const int hit = HitMarker(p);
        if (hit > 0 && hit < static_cast<int>(markers_.size()) - 1) {
            if (hit == selected_)
                selected_ = -1;
            DeleteMarker(hit);
        }
    }
    leftAtPress_ = rightAtPress_ = moved_ = false;
}

void AnimationControl::MouseDoubleClick(const IPoint& p)
{
    // The time is not clamped here: a point in the half marker beyond an end gives a time that
    // AddMarker turns down.
    if (InStripArea(p) && HitMarker(p) < 0)
        AddMarker(static_cast<float>(p.x - strip_.x) / strip_.width, false);
    // Ends the press as well, so that moves after the double click drag nothing.
    leftAtPress_ = rightAtPress_ = moved_ = false;
}

void AnimationControl::MouseWheel(int steps)
{
    // The wheel brings no point of its own, so the current mouse position is asked for. The ease
    // belongs to the selected marker, and without one there is nothing to change.
    if (!InStripArea(Core::Input::GetMousePos()) || selected_ < 0 || !owner_)
        return;
    Notify(IsShiftDown() ? "ChangeLeftEaseB" : "ChangeRightEaseA", -1, false, 0.0f, false, steps);
}

// Times within one marker width of either end are ignored without a message: with markers of 10 on
// a strip of 400, anything up to 10 or from 390 pixels. A silent call leaves the selection as it
// was and does not notify.
void AnimationControl::AddMarker(float time, bool silent)
{
    const float e = strip_.width * time;
    if (e <= markerWidth_ || e >= strip_.width - markerWidth_)
        return;
    const auto at = std::lower_bound(markers_.begin(), markers_.end(), time);
    const int index = static_cast<int>(at - markers_.begin());
    markers_.insert(at, time);
    if (silent)
        return;
    selected_ = index;
    Notify("AddMarker", index, true, time, true);
}

// Only the range is checked here, so callers keep the end markers out themselves, as MouseUp does.
// The owner is told after the removal and already finds the shorter list.
void AnimationControl::DeleteMarker(int index)
{
    if (index < 0 || index >= static_cast<int>(markers_.size())) {
        LogError("AnimationControl: no marker " + std::to_string(index) + " to delete");
        return;
    }
    // The selection stays on the same marker: with 3 selected, deleting 1 makes it 2.
    if (index == selected_)
        selected_ = -1;
    else if (index < selected_)
        --selected_;
    markers_.erase(markers_.begin() + index);
    Notify("DeleteMarker", index, true);
}

void AnimationControl::ClearMarkers()
{
    if (markers_.size() > 2)
        markers_.erase(markers_.begin() + 1, markers_.end() - 1);
    if (selected_ != 0 && selected_ != 1)
        selected_ = -1;
}

bool AnimationControl::CanScale(float ratio) const
{
    // Each inner marker is measured against the one before it; the gap to the last marker is not
    // looked at. A gap of 0.125 at ratio 0.5 on 400 pixels is 25, enough for markers of 24 but not
    // of 25. The negated comparison also refuses a ratio that is not a number.
    for (int i = 1; i + 1 < static_cast<int>(markers_.size()); ++i)
        if (!((markers_[i] - markers_[i - 1]) * ratio * strip_.width > markerWidth_))
            return false;
    return true;
}

std::vector<std::string> AnimationControl::ScaleLabels() const
{
    std::vector<std::string> labels;
    for (int i = 0; i <= stepCount_; ++i)
        labels.push_back(Label(labelLength_ * i / stepCount_));
    return labels;
}

void AnimationControl::Draw()
{
    Render::RenderDeviceImpl& device = *Render::device;
    const float x = static_cast<float>(strip_.x);
    const float w = static_cast<float>(strip_.width);
    const float midY = static_cast<float>(strip_.y + strip_.height / 2);
    const int mw = markerWidth_;

    device.EnableTexturing(false);
    Render::PushColor(scaleColor_);
    Render::DrawLine(FPoint(x, midY), FPoint(x + w, midY));
    const float step = w / stepCount_;
    for (int i = 0; i <= stepCount_; ++i)
        Render::DrawLine(FPoint(x + i * step, midY - 4.0f), FPoint(x + i * step, midY + 4.0f));
    Render::PopColor();

    for (int i = 0; i < static_cast<int>(markers_.size()); ++i) {
        const IRect box = MarkerBox(i);
        Render::PushColor(markerOutlineColor_);
        Render::DrawRectFrame(box);
        Render::PopColor();
        Render::PushColor(i == selected_ ? activeMarkerColor_ : inactiveMarkerColor_);
        // One pixel smaller on each side, to leave the outline visible.
        Render::DrawRect(IRect(box.x + 1, box.y + 1, box.width - 2, box.height - 2));
        Render::PopColor();
    }

    const float px = x + pin_ * w;
    const float ym = strip_.y + 0.5f * strip_.height;
    const float quarter = strip_.height / 4;
    Render::PushColor(pinColor_);
    device.DrawTriangle(px - mw / 2, ym - quarter, px - mw / 2, ym + quarter, px + mw / 2, ym, FPoint(0.0f, 0.0f),
                        FPoint(0.0f, 1.0f), FPoint(1.0f, 0.5f));
    Render::PopColor();

    // Lines and shapes are drawn untextured, while glyphs come from the font's picture, so
    // texturing must be back on before any text.
    device.EnableTexturing(true);
    Render::BindFont("arial");
    if (leftAtPress_ && selected_ >= 0 && selected_ < static_cast<int>(markers_.size())) {
        const float t = markers_[selected_];
        Render::PrintTextAt(math::Round(x + w * t), strip_.y + strip_.height, Label(labelLength_ * t), 1.0f, 2);
    }
    const std::vector<std::string> labels = ScaleLabels();
    const int stride = LabelStride();
    for (int i = 0; i <= stepCount_; i += stride)
        Render::PrintTextAt(LabelCentre(i, Render::GetTextWidth(labels[i])), strip_.y - 17, labels[i], 1.0f, 2);
}

int AnimationControl::LabelStride() const
{
    if (!Render::IsFontLoaded("arial"))
        return 1;
    int widest = 0;
    for (const std::string& label : ScaleLabels())
        widest = std::max(widest, Render::GetTextWidthInFont(label, "arial"));
    const double step = static_cast<double>(strip_.width) / stepCount_;
    // With 10 steps of 40 pixels and a widest label of 100, 108 / 40 rounds up to 3; the search
    // below then goes on to 5, the first divisor of 10. With 7 steps and 2 needed none is found up
    // to 4, and 2 is used.
    const int needed = std::clamp(static_cast<int>(std::ceil((widest + kLabelGap) / step)), 1, stepCount_);
    // A divisor of the step count not far above keeps the last mark, the
    // animation's whole length, labelled.
    for (int n = needed; n <= std::min(stepCount_, 2 * needed); ++n)
        if (stepCount_ % n == 0)
            return n;
    return needed;
}

int AnimationControl::LabelCentre(int i, int width) const
{
    const int mark = math::Round(strip_.x + static_cast<float>(strip_.width) * i / stepCount_);
    const int half = width / 2;
    // An odd width has its larger part on the right: a label of 41 may be centred from 20 to 779.
    // The left limit is applied last, so a label wider than the frame starts at 0.
    return std::max(std::min(mark, 800 - (width - half)), half);
}
