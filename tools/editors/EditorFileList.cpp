/*
 * Lays the level names out in columns from the top down, follows which one the mouse is over, and
 * turns a choice or a typed name into load, save and delete messages. AcceptMessage fills the list
 * and carries out the dialog's commands; a click moves underMouse_ to selected_, and TakeSelection
 * copies the selected name to levelName_, which the outgoing commands carry. Draw also counts the
 * column breaks that MouseWheel uses as its scroll limit, so that limit is as old as the last
 * drawn frame.
 */
#include "tools/editors/EditorFileList.h"

#include <algorithm>
#include <cmath>

#include "app/Input.h"
#include "foundation/Log.h"
#include "foundation/NumberText.h"
#include "game/field/GameField.h"
#include "game/field/features/ClickMessageEdit.h"
#include "gui/MessageManagerImpl.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/Draw2DShapes.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/TextPrint.h"
#include "tools/editors/EditorPartners.h"

namespace {

// Printable ASCII without the space and DEL; the folder separators and the
// drive colon never make a level name.
bool Typeable(int code) { return code >= 33 && code <= 126 && code != '/' && code != '\\' && code != ':'; }

void Fill(const IRect& rect) { Render::DrawRect(rect); }

}  // namespace

EditorFileList::EditorFileList(const std::string& name, const TiXmlElement* xml) : GUI::Widget("EditorFileList", xml)
{
    (void)name;
}

EditorFileList::EditorFileList() : GUI::Widget("EditorFileList") {}

// Takes the same steps as the loop in Draw, and the two must agree, or the mouse would hit other
// names than those shown. A column holds 24 names, from y 560 down to 100 in steps of 20; the 25th
// starts again at (120, 560).
std::vector<IPoint> EditorFileList::Places() const
{
    std::vector<IPoint> places;
    places.reserve(fileNames_.size());
    int x = kListX, y = kListTop;
    for (std::size_t i = 0; i < fileNames_.size(); ++i) {
        places.emplace_back(x, y);
        y -= kLineStep;
        if (y < kListBottom) {
            x += kColumnWidth;
            y = kListTop;
        }
    }
    return places;
}

void EditorFileList::Update(float dt)
{
    blinkPhase_ += 2.0f * dt;
    if (blinkPhase_ >= 1.0f)
        blinkPhase_ = 0;
}

void EditorFileList::Draw()
{
    columnBreaks_ = 0;
    columnBreaksOnScreen_ = 0;
    Render::BindFont("arial");
    const int height = Render::GetCurrentFontHeight();
    const int targetWidth = Render::device->GetTargetWidth();
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(static_cast<float>(-firstColumn_ * kColumnWidth), 0, 0));
    int x = kListX, y = kListTop;
    for (std::size_t i = 0; i < fileNames_.size(); ++i) {
        const int index = static_cast<int>(i);
        const std::string& name = fileNames_[i];
        Render::PushColor(index == selected_ ? Color(255, 0, 0, 255) : Color(255, 255, 0, 200));
        if (index == underMouse_) {
            const int w = Render::GetTextWidth(name);
            Render::device->EnableTexturing(false);
            Fill(IRect(x - 10, y + 3, w + 20, 1));
            Fill(IRect(x - 10, y + height - 2, w + 20, 1));
            Fill(IRect(x - 10, y + 3, 1, height - 5));
            Fill(IRect(x + w + 10, y + 3, 1, height - 5));
            Render::device->EnableTexturing(true);
            Render::BindFont("arial");
        }
        Render::PrintText(static_cast<float>(x), static_cast<float>(y), name, 1.0f, 0);
        y -= kLineStep;
        if (y < kListBottom) {
            x += kColumnWidth;
            y = kListTop;
            ++columnBreaks_;
            // The x tested here is the unscrolled one, so the count tells how many further columns
            // can start on a target of this width: at 800 wide, those at 120 to 720, which makes
            // 7.
            if (x < targetWidth)
                ++columnBreaksOnScreen_;
        }
        Render::PopColor();
    }
    Render::device->PopMatrix();

    const IRect box(250, 15, 250, 25);
    Render::device->EnableTexturing(false);
    Render::PushColor(Color(150, 150, 150, 190));
    Fill(box);
    Render::DrawRectFrame(box);
    Render::PopColor();
    Render::device->EnableTexturing(true);
    Render::BindFont("arial");
    Render::PrintText(270.0f, 19.0f, levelName_, 1.0f, 0);

    // The cosine takes the caret's alpha from 255 at phase 0 to 1 at phase 0.5 and back; both
    // clamps keep the value in a byte.
    const int alpha = std::max(0, static_cast<int>(std::cos(blinkPhase_ * 6.28318f) * 127.0f + 128.0f));
    Render::PushColor(Color(0, 255, 0, static_cast<std::uint8_t>(std::min(alpha, 255))));
    const int before = Render::GetTextWidth(levelName_.substr(0, static_cast<std::size_t>(caret_)));
    Render::PrintText(static_cast<float>(270 + before), 17.0f, "_", 1.0f, 0);
    Render::PopColor();
}

void EditorFileList::MouseMove(const IPoint& p)
{
    // Draw shifts the list left by the scrolled columns, so the mouse is shifted right by as much:
    // with firstColumn_ at 2, screen x 30 is list x 230.
    const IPoint point(p.x + firstColumn_ * kColumnWidth, p.y);
    Render::BindFont("arial");
    const int height = Render::GetCurrentFontHeight();
    const std::vector<IPoint> places = Places();
    for (std::size_t i = 0; i < places.size(); ++i) {
        const IPoint& at = places[i];
        const int width = Render::GetTextWidth(fileNames_[i]);
        // Where a wide name runs into the next column, the later entry wins, since the loop does
        // not stop at the first hit.
        if (at.x <= point.x && point.x < at.x + width && at.y <= point.y && point.y < at.y + height)
            underMouse_ = static_cast<int>(i);
    }
}

bool EditorFileList::MouseDown(const IPoint& p)
{
    // Clicks below the list, where the name box lies, leave the selection alone.
    if (p.y >= kListBottom)
        selected_ = underMouse_;
    return false;
}

void EditorFileList::MouseUp(const IPoint&) {}

void EditorFileList::MouseDoubleClick(const IPoint&)
{
    if (selected_ < 0 || selected_ >= static_cast<int>(fileNames_.size()))
        return;
    TakeSelection();
    SendToDestination(Message("LoadLevelForEdit", levelName_));
}

void EditorFileList::MouseWheel(int steps)
{
    // The upper limit is held at 0 or more because std::clamp needs its bounds in order. With 10
    // breaks, 7 of them on screen, firstColumn_ runs from 0 to 3.
    firstColumn_ = std::clamp(firstColumn_ - steps, 0, std::max(0, columnBreaks_ - columnBreaksOnScreen_));
    // The names have moved under a resting mouse, so the hover is worked out again.
    MouseMove(Core::Input::GetMousePos());
}

// selected_ must be a valid index here; both callers test it first, since it can be -1 or left
// over from a longer list.
void EditorFileList::TakeSelection()
{
    levelName_ = fileNames_[static_cast<std::size_t>(selected_)];
    caret_ = static_cast<int>(levelName_.size());
}

// Guards the commands that save or delete: a name from "SetLevelName" or from the list reaches
// levelName_ without passing the Typeable filter.
bool EditorFileList::PlainName(const char* operation) const
{
    if (GameField::IsPlainLevelName(levelName_))
        return true;
    LogError(std::string("EditorFileList: \"") + operation + "\" of the level name \"" + levelName_ +
             "\" is refused: a level name holds no folder");
    return false;
}

void EditorFileList::SendToDestination(const Message& message) const
{
    EditorPartners::Send(destLayer_, destWidget_, message);
}

void EditorFileList::AcceptMessage(const Message& message)
{
    if (message.is("KeyPress")) {
        int code = 0;
        if (ScanInt(message.getData(), code))
            EditWithKey(code);
    } else if (message.is("Clear")) {
        fileNames_.clear();
    } else if (message.is("SetDestLayer")) {
        destLayer_ = message.getData();
    } else if (message.is("SetDestWidget")) {
        destWidget_ = message.getData();
    } else if (message.is("SetLevelName")) {
        levelName_ = message.getData();
        caret_ = static_cast<int>(levelName_.size());
    } else if (message.is("AddItem")) {
        fileNames_.push_back(message.getData());
    } else if (message.is("Load")) {
        if (selected_ < 0 || selected_ >= static_cast<int>(fileNames_.size()))
            return;
        TakeSelection();
        SendToDestination(Message("LoadLevelForEdit", levelName_));
        Core::messageManager.putMessage(Message("Return", "press"));
    } else if (message.is("Save")) {
        if (!PlainName("Save"))
            return;
        // A name already in the list is not saved yet: the question is set, the confirmation is
        // asked for, and the save waits for "SaveAlways", which skips this test.
        if (std::find(fileNames_.begin(), fileNames_.end(), levelName_) != fileNames_.end()) {
            EditorPartners::Send("ConfirmRewriteLevel", "ConfirmText",
                                 Message("SetString", "Do you really want to rewrite " + levelName_ + "?"));
            Core::messageManager.putMessage(Message("ShowConfirmRewrite"));
            return;
        }
        SendToDestination(Message("SaveLevel", levelName_));
        Core::messageManager.putMessage(Message("Return", "press"));
    } else if (message.is("SaveAlways")) {
        if (!PlainName("SaveAlways"))
            return;
        SendToDestination(Message("SaveLevel", levelName_));
        Core::messageManager.putMessage(Message("Return", "press"));
    } else if (message.is("Delete")) {
        if (!PlainName("Delete"))
            return;
        SendToDestination(Message("DeleteLevel", levelName_));
    }
}

void EditorFileList::EditWithKey(int code)
{
    TypedLine{levelName_, caret_, blinkPhase_, kMaxNameLength, &Typeable, false}.Key(code);
}
