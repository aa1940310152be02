/*
 * Shows a window of rows_ lines onto items_, starting at top_, and scrolls it by whole lines at
 * once while the picture catches up. currentRow_ counts from top_, so the selected item is always
 * top_ + currentRow_. Each scroll moves top_, sets scrollOffset_ against it and hands a controller
 * to the kernel that works the offset back to zero. Widget and controllers know each other by
 * plain pointers, and whichever dies first unlinks itself. A separate pulse, started once, runs on
 * its own.
 */
#include "game/widgets/ScrollableSelectorWidget.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <tinyxml.h>

#include "foundation/MathUtils.h"
#include "foundation/NumberText.h"
#include "foundation/XmlAttributes.h"
#include "gui/ControllerManager.h"
#include "gui/MessageManagerImpl.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/Draw2DShapes.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/TextPrint.h"

namespace {

constexpr int kUpKey = -38;
constexpr int kDownKey = -40;
constexpr int kPageUpKey = -33;
constexpr int kPageDownKey = -34;
constexpr int kMaxRows = 4096;

void FillAndOutline(const IRect& rect, const Color& fill, const Color& outline)
{
    Render::PushColor(fill);
    Render::DrawRect(rect);
    Render::PopColor();
    Render::PushColor(outline);
    Render::DrawRectFrame(rect);
    Render::PopColor();
}

}  // namespace

ScrollableSelectorWidget::ScrollableSelectorWidget(const std::string& name, const TiXmlElement* xml)
    : GUI::Widget(name, xml)
{
    freeze_ = true;
    if (!xml)
        return;
    // Bounded so that the list's sizes stay far inside int.
    step_ = ClampToLayout(Xml::ReadInt(xml, "step"));
    // A count below zero becomes an empty window, and the cap bounds step_ * rows_.
    rows_ = std::clamp(Xml::ReadInt(xml, "numOfItems"), 0, kMaxRows);
    scrollTime_ = Xml::ReadFloatOr(xml, "scrollTime", 0.2f);
    if (!std::isfinite(scrollTime_))
        scrollTime_ = 0.2f;
    if (const TiXmlElement* font = xml->FirstChildElement("font"))
        font_ = Xml::ReadString(font, "normal");
    if (const TiXmlElement* colors = xml->FirstChildElement("colors")) {
        if (Xml::HasAttr(colors, "active"))
            activeColor_ = Xml::ReadColor(colors, "active");
        if (Xml::HasAttr(colors, "normal"))
            normalColor_ = Xml::ReadColor(colors, "normal");
    }
    if (const TiXmlElement* items = xml->FirstChildElement("items")) {
        for (const TiXmlElement* item = items->FirstChildElement("item"); item;
             item = item->NextSiblingElement("item"))
            items_.push_back(item->GetText() ? item->GetText() : "");
    }
}

// The controllers belong to the kernel and may outlive the widget. Clearing widget_ keeps their
// Update and destructor from touching it.
ScrollableSelectorWidget::~ScrollableSelectorWidget()
{
    for (ScrollTextController* scroll : scrolls_) {
        scroll->widget_ = nullptr;
        scroll->finished = true;
    }
}

// y grows upward and position_.y is the bottom of the first line. With y 300, step 20 and 5 rows
// the area runs from 220 to 320, the first line filling 300 to 320.
IRect ScrollableSelectorWidget::GetListArea() const
{
    return IRect(position_.x - width_ / 2, position_.y - step_ * (rows_ - 1), width_, step_ * rows_);
}

float ScrollableSelectorWidget::GetThumbRatio() const
{
    const unsigned total = unsigned(items_.size()) * unsigned(step_);
    // An empty list or a zero step would divide by zero; it counts as fitting whole.
    if (total == 0)
        return 1.0f;
    return std::min(1.0f, std::max(0.0f, float(step_ * rows_) / float(total)));
}

// With step 20, 5 rows and 10 items the ratio is 0.5 and the thumb 49 high. At top 4 it lies 40
// below the track's upper end, at area.y + 10.
IRect ScrollableSelectorWidget::GetThumb() const
{
    const IRect area = GetListArea();
    const float ratio = GetThumbRatio();
    const int height = math::Round(float(area.height - 2) * ratio);
    // The offset is included so that the thumb glides with the text instead of jumping with top_.
    const int shift = math::Round((float(top_) + scrollOffset_) * float(step_) * ratio);
    // The lower bound keeps the thumb off the border: at top 5 in the example above, the plain sum
    // would give area.y itself.
    const int y = std::max(area.y + area.height - 1 - shift - height, area.y + 1);
    return IRect(area.x + area.width - 7 + 1, y, 5, height);
}

ScrollableSelectorWidget::VisibleWindow ScrollableSelectorWidget::GetVisibleWindow() const
{
    if (runningScrolls_ <= 0)
        return {top_, 0, rows_};
    // Whole lines of the offset choose the first item, its fraction the shift
    // up; both counted from below, so a scroll down shows the line it leaves.
    const float whole = std::floor(scrollOffset_);
    // Scrolling down from 4 to 5 with the offset at -0.25 gives floor -1, so item 4 is first,
    // shifted up by 0.75 * 20 = 15 pixels. The extra line fills the gap this opens at the bottom.
    return {top_ + int(whole), math::Round((scrollOffset_ - whole) * float(step_)), rows_ + 1};
}

// Shapes need texturing off and text needs it on; it is left on at the end. The clip cuts the
// half-visible lines of a running scroll.
void ScrollableSelectorWidget::Draw()
{
    const VisibleWindow window = GetVisibleWindow();
    const IRect area = GetListArea();
    Render::RenderDeviceImpl& device = *Render::device;

    device.EnableTexturing(false);
    Render::PushColor(Color(0, 0, 0, 127));
    Render::DrawRect(area);
    const IRect track(area.x + area.width - 7, area.y, 7, area.height);
    Render::DrawRect(track);
    Render::PopColor();
    if (GetThumbRatio() < 1.0f)
        FillAndOutline(GetThumb(), Color(0, 191, 0), Color(0, 127, 0));
    else
        FillAndOutline(GetThumb(), Color(76, 76, 76), Color(51, 51, 51));

    device.EnableTexturing(true);
    device.PushClipRect(area, true, true, true, true);
    int shift = window.shift;
    const int current = top_ + currentRow_;
    for (int line = 0; line < window.lines; ++line, shift -= step_) {
        const int index = window.first + line;
        // Can happen when "Clear" or a selection lowers top_ while a scroll down is still running.
        // The loop header still moves shift, so later lines keep their places.
        if (index < 0)
            continue;
        if (index >= int(items_.size()))
            break;
        Render::BindFont(font_);
        Render::PushColor(index == current ? activeColor_ : normalColor_);
        Render::PrintTextAtPoint(IPoint(position_.x, position_.y + shift), items_[std::size_t(index)], 1.0f, 2,
                                 false, true);
        Render::PopColor();
    }
    device.PopClipRect();

    device.EnableTexturing(false);
    IRect outline = area;
    outline.Inflate(1);
    Render::PushColor(Color(0, 191, 0));
    Render::DrawRectFrame(outline);
    Render::PopColor();
    outline.Inflate(1);
    Render::PushColor(Color(0, 127, 0, 127));
    Render::DrawRectFrame(outline);
    Render::PopColor();
    device.EnableTexturing(true);
}

// Hit-tests the settled rows and ignores a running scroll's offset. Each line is one pixel shorter
// than step_, so a click on the gap selects nothing. Returns true only when an item was selected.
bool ScrollableSelectorWidget::MouseDown(const IPoint& p)
{
    GUI::Widget::MouseDown(p);
    // Lines past the first one without an item take no click either.
    const int lines = std::min(rows_, int(items_.size()) - top_ + 1);
    for (int i = 0; i < lines; ++i) {
        const IRect line(position_.x - width_ / 2, position_.y - i * step_, width_, step_ - 1);
        if (!line.Contains(p))
            continue;
        if (top_ + i >= int(items_.size()))
            return false;
        currentRow_ = i;
        return true;
    }
    return false;
}

void ScrollableSelectorWidget::MouseDoubleClick(const IPoint& p)
{
    // The first click's test is reused, so the message goes out only over an item, which is then
    // already the current one.
    if (MouseDown(p))
        Core::messageManager.putMessage(Message(name_, "DoubleClick"));
}

void ScrollableSelectorWidget::MouseWheel(int delta)
{
    if (delta < 0)
        ScrollDown();
    else
        ScrollUp();
}

// Moves top_ and currentRow_ in opposite directions, so the same item stays selected even when it
// leaves the window; currentRow_ may then be negative or reach rows_ and beyond.
bool ScrollableSelectorWidget::ScrollUp()
{
    if (top_ <= 0)
        return false;
    currentRow_ += 1;
    top_ -= 1;
    // Cancels the jump of top_, so the first frame looks unchanged. Quick scrolls add up, and each
    // controller takes back its own line.
    scrollOffset_ += 1.0f;
    Core::kernel.addController(
        std::make_unique<ScrollTextController>(this, ScrollTextController::Up, scrollTime_));
    return true;
}

bool ScrollableSelectorWidget::ScrollDown()
{
    // Stops with the last item on the bottom row: 10 items in 5 rows end at top 5.
    if (top_ + rows_ >= int(items_.size()))
        return false;
    currentRow_ -= 1;
    top_ += 1;
    scrollOffset_ -= 1.0f;
    Core::kernel.addController(
        std::make_unique<ScrollTextController>(this, ScrollTextController::Down, scrollTime_));
    return true;
}

// Puts the first line equal to the text on the bottom row, without animation. With 5 rows, item 7
// gives top 3 and row 4; item 2 would give top -2, so top becomes 0 and the row 2. An unknown text
// changes nothing.
void ScrollableSelectorWidget::SelectByText(const std::string& text)
{
    const auto found = std::find(items_.begin(), items_.end(), text);
    if (found == items_.end())
        return;
    const int k = int(found - items_.begin());
    top_ = k - rows_ + 1;
    currentRow_ = rows_ - 1;
    if (top_ < 0) {
        top_ = 0;
        currentRow_ = k;
    }
}

// The index must be valid; both callers check it. The selection goes to the item that moves into
// the gap, or to the new last one.
void ScrollableSelectorWidget::RemoveAt(std::size_t index)
{
    items_.erase(items_.begin() + std::ptrdiff_t(index));
    // Copies: the selection reads the list it is given the text of.
    if (index < items_.size())
        SelectByText(std::string(items_[index]));
    else if (!items_.empty())
        SelectByText(std::string(items_.back()));
}

void ScrollableSelectorWidget::AcceptMessage(const Message& message)
{
    if (message.is("ScrollUp")) {
        ScrollUp();
    } else if (message.is("ScrollDown")) {
        ScrollDown();
    } else if (message.is("Add")) {
        items_.push_back(message.getData());
    } else if (message.is("Set")) {
        // Starts the pulse even when the text is not in the list.
        ActiveSelectorItemController::StartOnce();
        SelectByText(message.getData());
    } else if (message.is("Clear")) {
        items_.clear();
        top_ = 0;
        currentRow_ = 0;
    } else if (message.is("DeleteFromIndex")) {
        // Removes the one item at the index, not those after it; an index out of range is ignored.
        const int at = message.getIntegerParam();
        if (at >= 0 && at < int(items_.size()))
            RemoveAt(std::size_t(at));
    } else if (message.is("Delete")) {
        const auto found = std::find(items_.begin(), items_.end(), message.getData());
        if (found != items_.end())
            RemoveAt(std::size_t(found - items_.begin()));
    } else if (message.is("KeyPress")) {
        int key = 0;
        if (!ScanInt(message.getData(), key))
            return;
        if (key == kUpKey) {
            ScrollUp();
        } else if (key == kDownKey) {
            ScrollDown();
        } else if (key == kPageUpKey || key == kPageDownKey) {
            // Stops at the end of the list.
            for (int i = 0; i < rows_ - 1; ++i)
                if (!(key == kPageUpKey ? ScrollUp() : ScrollDown()))
                    break;
        }
    }
}

Message ScrollableSelectorWidget::QueryState(const Message& message)
{
    // May lie outside the list, so "CurrentItem" checks it and answers with an empty text.
    const int at = top_ + currentRow_;
    if (message.is("CurrentItem")) {
        const bool has = at >= 0 && at < int(items_.size());
        return Message(name_, has ? items_[std::size_t(at)] : std::string());
    }
    if (message.is("CurrentIndex"))
        return Message(items_.empty() ? -1 : at);
    return Message();
}

// --- the scroll step ---

ScrollableSelectorWidget::ScrollTextController::ScrollTextController(ScrollableSelectorWidget* widget,
                                                                      int direction, float duration)
    : IController("ScrollTextController"), widget_(widget), direction_(direction), duration_(duration)
{
    // The widget must not be null here. The count switches GetVisibleWindow to the animated
    // window.
    widget_->runningScrolls_ += 1;
    widget_->scrolls_.push_back(this);
}

ScrollableSelectorWidget::ScrollTextController::~ScrollTextController()
{
    if (!widget_)
        return;
    auto& scrolls = widget_->scrolls_;
    scrolls.erase(std::remove(scrolls.begin(), scrolls.end(), this), scrolls.end());
    widget_->runningScrolls_ -= 1;
    // Only the last controller to go clears the offset, which drops rounding errors and the share
    // left out by its final Update.
    if (widget_->runningScrolls_ <= 0)
        widget_->scrollOffset_ = 0.0f;
}

void ScrollableSelectorWidget::ScrollTextController::Update(float dt)
{
    elapsed_ += dt;
    // Written as a negated test so that a zero duration, giving infinity or NaN, also leaves
    // before the division below.
    if (!widget_ || !(elapsed_ / duration_ <= 1.0f))
        return;
    const float share = dt / duration_;
    // With a duration of 0.2 and frames of 0.05 each update moves a quarter of a line toward zero.
    widget_->scrollOffset_ += direction_ == Up ? -share : share;
}

bool ScrollableSelectorWidget::ScrollTextController::IsFinished() { return !widget_ || duration_ <= elapsed_; }

// --- the pulse ---

namespace {
// Never reset, so the pulse is added at most once per run.
bool pulseStarted = false;
}

ActiveSelectorItemController::ActiveSelectorItemController() : IController("ActiveSelectorItemController") {}

bool ActiveSelectorItemController::StartOnce()
{
    if (pulseStarted)
        return false;
    pulseStarted = true;
    Core::kernel.addController(std::make_unique<ActiveSelectorItemController>());
    return true;
}

bool ActiveSelectorItemController::WasStarted() { return pulseStarted; }

void ActiveSelectorItemController::Update(float dt)
{
    // One rise or fall takes 1 / 1.4, about 0.71 s.
    phase_ += dt * 1.4f;
    if (phase_ >= 1.0f) {
        // Keeps the remainder, so the rhythm does not drift with the frame length.
        phase_ -= 1.0f;
        rising_ = !rising_;
    }
    const float eased = math::ease(phase_, 0.3f, 0.3f);
    value_ = rising_ ? math::LerpInt(0, 255, eased) : math::LerpInt(255, 0, eased);
}
