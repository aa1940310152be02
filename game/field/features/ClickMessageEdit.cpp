/*
 * Edits one short line of text on screen and passes it back to the game field. "SetTempStr" fills
 * the text and remembers the sender, each "KeyPress" goes through EditWithKey to TypedLine::Key,
 * and "Save" sends the result on. TypedLine works through references on the caller's text, cursor
 * and blink phase, so it keeps no state of its own. A blink phase of 0 means a fully visible
 * cursor, which is why edits set it back to 0.
 */
#include "game/field/features/ClickMessageEdit.h"

#include <cmath>

#include "foundation/NumberText.h"
#include "game/state/GameInfo.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/StaticText.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/Draw2DShapes.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/TextPrint.h"

namespace {

// Negative, so that arrows cannot be mistaken for the characters with ASCII codes 37 to 40, such
// as '%' and '('.
constexpr int kLeft = -37, kUp = -38, kRight = -39, kDown = -40;
constexpr int kBackspace = 8;

// A variable that is not a string reads as empty, so a malformed message does no harm beyond
// clearing the field.
std::string StringVariable(const Message& message, const char* name)
{
    const VariableSet& vars = message.getVariables();
    return vars.getKind(name) == VariableSet::kString ? vars.getString(name) : std::string();
}

int IntVariable(const Message& message, const char* name)
{
    const VariableSet& vars = message.getVariables();
    return vars.getKind(name) == VariableSet::kInt ? vars.getInt(name) : 0;
}

}  // namespace

ClickMessageEdit::ClickMessageEdit(const std::string& name, const TiXmlElement* xml)
    : GUI::Widget("ClickMessageEdit", xml)
{
    (void)name;
}

ClickMessageEdit::ClickMessageEdit() : GUI::Widget("ClickMessageEdit") {}

void ClickMessageEdit::Update(float dt)
{
    // One blink lasts half a unit of dt, as the phase runs from 0 to 1 at double speed.
    blinkPhase_ += 2.0f * dt;
    if (blinkPhase_ >= 1.0f)
        blinkPhase_ = 0;
}

void ClickMessageEdit::Draw()
{
    // Fixed screen places, whatever the layout says.
    const IRect box(300, 300, 200, 25);
    Render::device->EnableTexturing(false);
    Render::PushColor(Color(150, 150, 150, 190));
    Render::DrawRect(box);
    Render::PopColor();
    Render::PushColor(Color(0, 0, 0, 190));
    Render::DrawRectFrame(box);
    Render::PopColor();
    Render::device->EnableTexturing(true);
    Render::BindFont("arial");
    Render::PrintText(310.0f, 304.0f, text_, 1.0f, 0);
    // Width of the text before the cursor, so the underscore lands under the next character to be
    // typed.
    const int before = Render::GetTextWidth(text_.substr(0, static_cast<std::size_t>(cursor_)));
    // Swings between 255 at phase 0 and 1 at phase 0.5, so the value always fits the byte it is
    // cast to.
    const int alpha = static_cast<int>(std::cos(2.0f * 3.1415927f * blinkPhase_) * 127.0f + 128.0f);
    Render::PushColor(Color(0, 255, 0, static_cast<std::uint8_t>(alpha)));
    Render::PrintText(static_cast<float>(310 + before), 302.0f, "_", 1.0f, 0);
    Render::PopColor();
}

void ClickMessageEdit::AcceptMessage(const Message& message)
{
    if (message.is("KeyPress")) {
        // Developer mode for this run only: the player file never keeps it.
        if (GameInfo* info = dynamic_cast<GameInfo*>(IGameInfo::Instance()))
            info->SetGlobalBool("temp:DevMode", true);
        int code = 0;
        // Data that is not a number edits nothing.
        if (ScanInt(message.getData(), code))
            EditWithKey(code);
    } else if (message.is("SetTempStr")) {
        // Taken whole, even beyond kMaxLength; Key then refuses inserts until enough has been
        // deleted.
        text_ = StringVariable(message, "str");
        from_ = StringVariable(message, "from");
        cursor_ = static_cast<int>(text_.size());
    } else if (message.is("Save")) {
        if (!Core::gui.IsLayerLoaded("GameLayer"))
            return;
        Layer* layer = Core::gui.getLayer("GameLayer");
        GUI::Widget* field = layer ? layer->getWidget("GameField") : nullptr;
        if (!field)
            return;
        Message save("SaveClickMessage");
        save.getVariables().setString("str", text_);
        // The sender named in "SetTempStr" becomes the addressee. The text stays in the editor
        // after saving.
        save.getVariables().setString("to", from_);
        field->AcceptMessage(save);
    } else if (message.is("SetDelta")) {
        deltaX_ = IntVariable(message, "deltaX");
        deltaY_ = IntVariable(message, "deltaY");
    }
}

bool ClickMessageEdit::TakesKey(int virtualKey) const { return GUI::EditBox::IsTypingKey(virtualKey); }

void ClickMessageEdit::EditWithKey(int code)
{
    // Printable ASCII without the space; 127 is DEL.
    TypedLine{text_, cursor_, blinkPhase_, kMaxLength, [](int c) { return c >= 33 && c <= 126; }, true}.Key(code);
}

// Const although it edits: the members are references, and what they refer to may still change.
void TypedLine::Key(int code) const
{
    // Measured before the edit; both limits on the cursor and the length test for inserting rely
    // on it.
    const int length = static_cast<int>(text.size());
    // A text set from outside may be longer than the editor types.
    if (cursor > length)
        cursor = length;
    if (cursor < 0)
        cursor = 0;
    if (code == kLeft) {
        if (cursor > 0)
            --cursor;
        blinkPhase = 0;
    } else if (code == kRight) {
        if (cursor < length)
            ++cursor;
        blinkPhase = 0;
    } else if (code == kUp) {
        cursor = length;
        blinkPhase = 0;
    } else if (code == kDown) {
        cursor = 0;
        blinkPhase = 0;
    } else if (typeable(code)) {
        if (length < maxLength) {
            // Inserts at the cursor: 'x' into "abc" at 1 gives "axbc" with the cursor at 2.
            text.insert(static_cast<std::size_t>(cursor), 1, static_cast<char>(code));
            ++cursor;
            blinkPhase = 0;
        } else if (blinkOnRefused) {
            blinkPhase = 0;
        }
    } else if (code == kBackspace) {
        // At the start there is nothing to remove. Deleting leaves the blink phase as it is.
        if (cursor > 0) {
            text.erase(static_cast<std::size_t>(cursor - 1), 1);
            --cursor;
        }
    }
}
