/*
 * Implements a text label, a one-line text input and a scrolling list, with two controllers that
 * animate the list. The list shows a window of its items: first_ is the item in the top row and
 * current_ the selected row, so between scrolls the selected item is first_ + current_. For a
 * scroll the list hands a controller to the kernel; that controller slides and fades the rows
 * through the list's fields and moves first_ by one at its end. All lists share one highlight
 * controller.
 */
#include "gui/StaticText.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <tinyxml.h>

#include "app/Input.h"
#include "foundation/LanguageSettings.h"
#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/Message.h"
#include "foundation/NumberText.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlAttributes.h"
#include "gui/ControllerManager.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/MessageManagerImpl.h"
#include "gui/StockWidgetSupport.h"
#include "render/ColorStack.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/TextPrint.h"

namespace GUI {

// --- StaticText ---

StaticText::StaticText(const std::string& name, const TiXmlElement* xml) : Widget(name, xml)
{
    if (!xml)
        return;
    if (Xml::HasAttr(xml, "visible"))
        visible_ = Xml::ReadBool(xml, "visible");
    const TiXmlElement* text = xml->FirstChildElement("text");
    if (!text)
        return;
    // A text with an id comes from the resource manager and may be shared; without one the label
    // makes its own.
    if (Xml::HasAttr(text, "id"))
        shown_ = Core::resourceManager.GetSharedText(Xml::ReadString(text, "id"));
    else
        shown_ = std::make_shared<TText>(text);
    savedStyle_ = shown_->GetStyle();
}

void StaticText::Draw()
{
    if (shown_)
        shown_->Draw(float(position_.x), float(position_.y));
}

void StaticText::AcceptMessage(const Message& message)
{
    if (message.is("SetText")) {
        shown_ = Core::resourceManager.GetSharedText(message.getData());
    } else if (message.is("CreateText") || message.is("SetString")) {
        // Makes a new text rather than editing shown_, which other widgets may share. The style
        // saved from the XML replaces the default one, so the label keeps its look.
        auto text = std::make_shared<TText>(message.getData());
        text->ReplaceStyle(TStyle(), savedStyle_);
        shown_ = std::move(text);
    }
}

// --- EditBox ---

EditBox::EditBox(const std::string& name, const TiXmlElement* xml) : Widget(name, xml)
{
    freeze_ = true;
    if (!xml)
        return;
    limit_ = Xml::ReadIntOr(xml, "limit", limit_);
    if (const TiXmlElement* font = xml->FirstChildElement("font"))
        font_ = Xml::ReadString(font, "name");
}

// A negative phase counts as 0, where alpha is full; it falls to 0 at pi and comes back. KeyPress
// sets -3 and Update adds 7 dt, so the caret stays solid for 3/7, about 0.43, after a key and then
// blinks about every 0.9.
float EditBox::GetCaretAlpha() const { return std::cos(std::max(caretPhase_, 0.0f)) * 0.5f + 0.5f; }

void EditBox::Update(float dt) { caretPhase_ += 7.0f * dt; }

void EditBox::Draw()
{
    Render::BindFont(font_);
    Render::PrintTextAtPoint(position_, content_, 1.0f, 0);
    Render::PushAlpha(GetCaretAlpha());
    Render::PrintTextAtPoint(position_ + IPoint(Render::GetTextWidthInFont(content_, font_), 0), "|", 1.0f, 0);
    Render::PopAlpha();
}

void EditBox::KeyPress(int code)
{
    caretPhase_ = -3.0f;
    // A leading space is refused, but the caret has been made solid all the same.
    if (code < 0 || (code == 32 && content_.empty()))
        return;
    if (code == 8) {
        const std::size_t n = Utf8Length(content_);
        // Erases a whole UTF-8 character, which may be several bytes; an empty text stays as it
        // is.
        if (n > 0)
            content_ = Utf8Erase(content_, n - 1, 1);
        return;
    }
    if (code == 13) {
        Core::messageManager.putMessage(Message("Ok", "press"));
        return;
    }
    // The limit counts characters, not bytes: with 10, the eleventh is refused. The check comes
    // after Backspace and Enter, so both still work in a full box.
    if (code > 255 || Utf8Length(content_) >= std::size_t(limit_))
        return;
    // The code is one byte in the language's code page, while content_ is UTF-8, so it is
    // converted before it is added.
    const std::string typed =
        CodePageToUtf8(std::string(1, char(static_cast<unsigned char>(code))), Core::LanguageSettings::GetCodePage());
    const std::string longer = content_ + typed;
    // A character the font cannot show adds no width: it is refused.
    if (Render::GetTextWidthInFont(longer, font_) != Render::GetTextWidthInFont(content_, font_))
        content_ = longer;
}

void EditBox::AcceptMessage(const Message& message)
{
    if (message.is("KeyPress"))
        KeyPress(StringToInt(message.getData()));
    else if (message.is("Set"))
        content_ = message.getData();
    else if (message.is("Clear"))
        content_.clear();
}

bool EditBox::IsTypingKey(int virtualKey)
{
    const bool typing = virtualKey == 8 || virtualKey == 13 || virtualKey == 32 ||
                        (virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z');
    // With Control held the same keys do not count as typing, so the box does not claim them.
    return typing && !IsControlDown();
}

bool EditBox::TakesKey(int virtualKey) const { return IsTypingKey(virtualKey); }

Message EditBox::QueryState(const Message& message)
{
    if (message.is("Text"))
        return Message(name_, content_);
    return Message();
}

// --- TextList ---

TextList::TextList(const std::string& name, const TiXmlElement* xml) : Widget(name, xml)
{
    freeze_ = true;
    if (!xml)
        return;
    for (const TiXmlElement* e = xml->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const std::string tag = e->ValueStr();
        if (tag == "items") {
            for (const TiXmlElement* item = e->FirstChildElement("item"); item;
                 item = item->NextSiblingElement("item")) {
                if (item->GetText())
                    items_.push_back(item->GetText());
            }
        } else if (tag == "font") {
            activeFont_ = Xml::ReadStringOr(e, "active", activeFont_);
            normalFont_ = Xml::ReadStringOr(e, "normal", normalFont_);
        } else if (tag == "buttonScrollUp" && e->GetText()) {
            scrollUpButton_ = e->GetText();
        } else if (tag == "buttonScrollDown" && e->GetText()) {
            scrollDownButton_ = e->GetText();
        }
    }
    width_ = ClampToLayout(Xml::ReadIntOr(xml, "width", width_));
    rect_ = IRect(position_, width_, height_);
    // A row is at most a layout's size, and no list shows more rows than
    // kMaxVisibleRows: the rows' places stay far inside int.
    step_ = ClampToLayout(Xml::ReadIntOr(xml, "step", step_));
    const int rows = Xml::ReadIntOr(xml, "numOfItems", visibleCount_);
    visibleCount_ = std::clamp(rows, 0, kMaxVisibleRows);
    if (visibleCount_ != rows)
        LogError("ListBox " + name_ + ": numOfItems " + std::to_string(rows) + " is taken as " +
                 std::to_string(visibleCount_));
}

// The kernel owns the running scroll step, which may outlive the list; clearing its pointer keeps
// it from writing to a destroyed object.
TextList::~TextList()
{
    if (scroll_)
        scroll_->list_ = nullptr;
}

bool TextList::MouseDown(const IPoint& p)
{
    Widget::MouseDown(p);
    for (int r = 0; r < visibleCount_; ++r) {
        // Rows go downward from position_ and are centred on its x. At 200, 300 with width 100 and
        // step 20, row 2 starts at 150, 260 and is 19 high; the missing pixel keeps neighbouring
        // rows apart.
        const IRect row(position_.x - width_ / 2, position_.y - r * step_, width_, step_ - 1);
        if (!row.ContainsInclusive(p))
            continue;
        // A click on a blank row below the last item is not taken and leaves the selection alone.
        if (first_ + r >= int(items_.size()))
            return false;
        current_ = r;
        return true;
    }
    return false;
}

void TextList::MouseDoubleClick(const IPoint& p)
{
    if (MouseDown(p))
        Core::messageManager.putMessage(Message(name_, "DoubleClick"));
}

void TextList::PrintItem(const std::string& item, int y, float alphaFactor)
{
    Render::PushAlpha(alphaFactor);
    const int textWidth = Render::GetTextWidth(item);
    // Only shrinks: a text 250 wide in a list 200 wide is drawn at 0.8, a shorter one at 1.
    const float scale = textWidth > width_ && textWidth > 0 ? float(width_) / float(textWidth) : 1.0f;
    Render::PrintTextAtPoint(IPoint(position_.x, y), item, scale, 2);
    Render::PopAlpha();
}

void TextList::Draw()
{
    int count = visibleCount_;
    int start = first_;
    int b = 0;
    // One more row is drawn while the list slides. A positive offset lifts the rows and the extra
    // one comes in below. A negative one starts an item earlier and a step higher, so the new row
    // slides down into first place.
    if (scrollOffset_ > 0) {
        count = visibleCount_ + 1;
    } else if (scrollOffset_ < 0) {
        count = visibleCount_ + 1;
        start = first_ - 1;
        b = step_;
    }
    ActiveTextListItemController* highlight = ActiveTextListItemController::Instance();
    for (int i = 0; i < count; ++i, b -= step_) {
        const int index = start + i;
        if (index < 0)
            continue;
        if (index >= int(items_.size()))
            break;
        Render::BindFont(i == current_ ? activeFont_ : normalFont_);
        Render::PushColor(color_);
        float a = 1.0f;
        const float fade = scrollAlpha_ / 255.0f;
        // The row leaving the window fades out as the arriving one fades in. Scrolling up with
        // step 20 and a share of 0.25, the offset is -5, so the new top row stands 15 above its
        // place with alpha 63/255.
        if (scrollOffset_ > 0 && i == 0)
            a = 1.0f - fade;
        else if (scrollOffset_ > 0 && i == count - 1)
            a = fade;
        else if (scrollOffset_ < 0 && i == 0)
            a = fade;
        else if (scrollOffset_ < 0 && i == count - 1)
            a = 1.0f - fade;
        const int y = position_.y + b + scrollOffset_;
        PrintItem(items_[index], y, a);
        // The selected text is drawn again over itself at the highlight's pulsing alpha, scaled by
        // the list's own; the blend mode goes back to 0 for the next row.
        if (i == current_ && highlight) {
            const int alpha = int(color_.a / 255.0f * highlight->GetAlpha());
            Render::device->SetBlendMode(2);
            PrintItem(items_[index], y, alpha / 255.0f);
            Render::device->SetBlendMode(0);
        }
        Render::PopColor();
    }
}

void TextList::StartScroll(bool down)
{
    auto step = std::make_unique<ScrollTextController>(this, down);
    scroll_ = step.get();
    scrolling_ = true;
    Core::kernel.addController(std::move(step));
}

// Down is active while items lie below the window, up while some lie above: with 10 items and 4
// rows, down is active for first_ from 0 to 5. A button that is not in the layer is skipped.
void TextList::UpdateButtons()
{
    Layer* layer = Core::gui.getLayer(layerName_);
    if (!layer)
        return;
    const int count = int(items_.size());
    if (!scrollDownButton_.empty()) {
        if (Widget* down = layer->getWidget(scrollDownButton_))
            down->AcceptMessage(Message("Active", first_ < count - visibleCount_ ? 1 : 0));
    }
    if (!scrollUpButton_.empty()) {
        if (Widget* up = layer->getWidget(scrollUpButton_))
            up->AcceptMessage(Message("Active", first_ > 0 ? 1 : 0));
    }
}

// Takes the first item with this text; an unknown text changes nothing.
void TextList::SelectByText(const std::string& text)
{
    for (std::size_t k = 0; k < items_.size(); ++k) {
        if (items_[k] != text)
            continue;
        // Puts the match in the bottom row: item 7 with 4 rows gives first_ 4 and current_ 3. Item
        // 2 would give first_ -1, so the window goes to the top and current_ becomes 2.
        first_ = int(k) - visibleCount_ + 1;
        current_ = visibleCount_ - 1;
        if (first_ < 0) {
            first_ = 0;
            current_ = int(k);
        }
        return;
    }
}

// index must lie inside the list. The selection then goes, by text, to the item that moved into
// the gap or else to the new last one.
void TextList::RemoveAt(std::size_t index)
{
    items_.erase(items_.begin() + index);
    if (index < items_.size())
        SelectByText(items_[index]);
    else if (!items_.empty())
        SelectByText(items_.back());
}

void TextList::AcceptMessage(const Message& message)
{
    const int count = int(items_.size());
    if (message.is("ScrollUp")) {
        if (first_ > 0 && !scrolling_) {
            // While sliding up, Draw starts one item earlier, so the row number rises at once to
            // stay on the same item; first_ drops only when the step ends.
            current_ += 1;
            StartScroll(false);
            UpdateButtons();
        }
    } else if (message.is("ScrollDown")) {
        if (first_ < count - visibleCount_ && !scrolling_) {
            StartScroll(true);
            UpdateButtons();
        }
    } else if (message.is("UpdateButtons")) {
        UpdateButtons();
    } else if (message.is("Add")) {
        items_.push_back(message.getData());
        UpdateButtons();
    } else if (message.is("UpdateCurrentItem")) {
        const int at = first_ + current_;
        if (at >= 0 && at < count)
            items_[at] = message.getData();
        else
            items_.insert(items_.begin(), message.getData());
    } else if (message.is("Set")) {
        // The highlight comes into being with the first Set; until then Draw leaves out the second
        // pass.
        ActiveTextListItemController::Create();
        SelectByText(message.getData());
        UpdateButtons();
    } else if (message.is("Clear")) {
        items_.clear();
        first_ = 0;
        current_ = 0;
    } else if (message.is("DeleteFromIndex")) {
        const int at = message.getIntegerParam();
        if (at >= 0 && at < count)
            RemoveAt(std::size_t(at));
        UpdateButtons();
    } else if (message.is("Delete")) {
        for (std::size_t k = 0; k < items_.size(); ++k) {
            if (items_[k] == message.getData()) {
                RemoveAt(k);
                // Stops after one item, since the erase has shifted the rest; equal texts further
                // on stay.
                break;
            }
        }
        UpdateButtons();
    }
}

Message TextList::QueryState(const Message& message)
{
    const int at = first_ + current_;
    const bool has = at >= 0 && at < int(items_.size());
    if (message.is("CurrentItem"))
        return Message(name_, has ? items_[at] : std::string());
    if (message.is("CurrentIndex"))
        return Message(std::string(), std::string(), items_.empty() ? -1 : at);
    return Message();
}

// --- the scroll step ---

TextList::ScrollTextController::ScrollTextController(TextList* list, bool down)
    : IController("ScrollTextController"), list_(list), down_(down)
{
}

TextList::ScrollTextController::~ScrollTextController()
{
    // Deleted before it finished (the manager's Clear): the list may scroll again.
    if (list_ && list_->scroll_ == this) {
        list_->scroll_ = nullptr;
        list_->scrolling_ = false;
        list_->scrollOffset_ = 0;
    }
}

void TextList::ScrollTextController::Update(float dt)
{
    if (list_) {
        const float share = elapsed_ / duration_;
        // At least 1, so that its sign tells Draw the direction even on the first update, when the
        // share is 0.
        const int offset = std::max(1, int(share * list_->step_));
        list_->scrollOffset_ = down_ ? offset : -offset;
        list_->scrollAlpha_ = int(share * 255.0f);
    }
    elapsed_ += dt;
}

// More than a query: the first call after the time is up moves the window by one and frees the
// list for the next scroll. list_ is cleared at once, so later calls and the destructor leave the
// list alone.
bool TextList::ScrollTextController::IsFinished()
{
    if (elapsed_ < duration_)
        return false;
    if (TextList* list = list_) {
        list_ = nullptr;
        list->scroll_ = nullptr;
        list->scrollOffset_ = 0;
        if (down_) {
            // The row number falls as the window moves down, which keeps the same item selected;
            // it may reach -1 once that item has left the window.
            list->first_ += 1;
            list->current_ -= 1;
        } else {
            list->first_ -= 1;
        }
        list->scrolling_ = false;
        // Must follow the change of first_, from which the buttons' state is worked out.
        list->UpdateButtons();
    }
    return true;
}

// --- the highlight ---

namespace {
// Does not own the controller: the kernel does, and the destructor resets this pointer so that
// Create can make a new one.
ActiveTextListItemController* theHighlight = nullptr;
}

ActiveTextListItemController::ActiveTextListItemController() : IController("ActiveTextListItemController") {}

ActiveTextListItemController::~ActiveTextListItemController()
{
    if (theHighlight == this)
        theHighlight = nullptr;
}

ActiveTextListItemController* ActiveTextListItemController::Instance() { return theHighlight; }

void ActiveTextListItemController::Create()
{
    if (theHighlight)
        return;
    auto made = std::make_unique<ActiveTextListItemController>();
    theHighlight = made.get();
    Core::kernel.addController(std::move(made));
}

// Swings alpha between 0 and 255, each pass taking 1/1.4, about 0.71. At the wrap the direction
// flips, so a phase of 1.03 becomes 0.03 of the opposite swing and alpha carries on from the same
// end.
void ActiveTextListItemController::Update(float dt)
{
    phase_ += 1.4f * dt;
    if (phase_ >= 1.0f) {
        phase_ -= 1.0f;
        rising_ = !rising_;
    }
    const float t = math::ease(phase_, 0.3f, 0.3f);
    alpha_ = rising_ ? math::LerpInt(0, 255, t) : math::LerpInt(255, 0, t);
}

}  // namespace GUI
