/*
 * Keeps a list of squares that send a script message the first time channel-0 energy stands on
 * them, with the editor's handling of them. UpdateAll asks each field in turn; one that fires
 * queues its text and then marks the others with the same text as triggered, so fields sharing a
 * text act as one trigger. ResetState makes them ready again. The editor selects, drags and
 * deletes through held_ and selected_, which point into items_ and have to be cleared when their
 * object goes. Saved states are read in full before the list is changed.
 */
#include "game/field/features/LuaFields.h"

#include <algorithm>

#include <tinyxml.h>

#include "foundation/Log.h"
#include "foundation/XmlAttributes.h"
#include "game/field/FieldState.h"
#include "game/field/GameField.h"
#include "game/field/features/CellPixels.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/MessageManagerImpl.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/Draw2DShapes.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/TextPrint.h"

namespace {

// One per board cell, the upper limit LoadState gives for a saved count.
constexpr std::uint32_t kMaxFields = GameField::kBoardSize * GameField::kBoardSize;

std::string Where(const LuaField& f)
{
    return std::to_string(f.position.x) + ", " + std::to_string(f.position.y);
}

}  // namespace

// --- one field ---

bool LuaField::Update()
{
    // The order matters: GetSquare is reached only with a field set and a position that HasSquare
    // accepts. A field that has fired stops at the second test.
    if (!field || triggered || !field->HasSquare(position.x, position.y) ||
        field->GetSquare(position.x, position.y)->energyCount[0] == 0)
        return false;
    // Holds until ResetState, so energy that stays or comes back does not send the message again.
    triggered = true;
    // Queued, not delivered: the screen hands it to the top layer's script
    // after the frame's updates, under the script lock.
    Core::messageManager.putMessage(Message("LuaField", onEnergyMessage));
    // Tells UpdateAll to mark the fields that share this text.
    return true;
}

bool LuaField::HitTest(const IPoint& p) const { return cellpixels::OnSquare(position, p); }

void LuaField::DrawEditor() const
{
    const int x = cellpixels::Of(position.x), y = cellpixels::Of(position.y);
    const IRect box(x, y, 44, 44);
    Render::device->EnableTexturing(false);
    Render::PushColor(editorSelected ? Color(50, 50, 255, 128) : Color(50, 50, 120, 64));
    Render::DrawRect(box);
    Render::DrawRectFrame(box);
    Render::PopColor();
    Render::device->EnableTexturing(true);
    Render::PushColor(Color(255, 255, 255, 255));
    Render::BindFont("arial");
    Render::PrintText(static_cast<float>(x + 10), static_cast<float>(y + 20), "LUA", 1.0f, 0, true);
    // The text is shown for marked fields only, 25 pixels off the square's edge.
    if (editorSelected)
        Render::PrintText(static_cast<float>(x), static_cast<float>(y - 25), "onEnergy: " + onEnergyMessage, 1.0f, 0);
    Render::PopColor();
}

void LuaField::SaveToXml(TiXmlElement& parent) const
{
    TiXmlElement* item = Xml::AddChild(&parent, "Item");
    Xml::WriteIntAsText(item, "x", position.x);
    Xml::WriteIntAsText(item, "y", position.y);
    Xml::WriteString(item, "onEnergyMessage", onEnergyMessage);
}

// --- the list ---

void LuaFields::Clear()
{
    // The two pointers refer to objects destroyed here, so they are emptied in the same step.
    items_.clear();
    held_ = nullptr;
    selected_ = nullptr;
}

void LuaFields::Add(std::unique_ptr<LuaField> luaField)
{
    // Update does nothing without this pointer.
    luaField->field = field_;
    // Adding also marks and selects the field. Marks on other fields stay, which is why SelectAt
    // calls ResetState first.
    luaField->editorSelected = true;
    selected_ = luaField.get();
    items_.push_back(std::move(luaField));
}

void LuaFields::LoadFromXml(const rapidxml::xml_node<char>& root)
{
    // Runs even if the level has no such element, so fields of an earlier level do not remain.
    Clear();
    const rapidxml::xml_node<char>* element = root.first_node(kElement);
    if (!element)
        return;
    for (const auto* item = element->first_node("Item"); item; item = item->next_sibling("Item")) {
        auto luaField = std::make_unique<LuaField>();
        luaField->position = IPoint(Xml::RapidReadInt(item, "x"), Xml::RapidReadInt(item, "y"));
        luaField->onEnergyMessage = Xml::RapidReadString(item, "onEnergyMessage");
        Add(std::move(luaField));
    }
}

void LuaFields::SaveToXml(TiXmlElement& root) const
{
    TiXmlElement* element = Xml::AddChild(&root, kElement);
    for (const auto& luaField : items_)
        luaField->SaveToXml(*element);
}

bool LuaFields::SaveState(FieldStateWriter& out) const
{
    // All the texts are measured before the first byte is written, so a refusal leaves no
    // half-written list behind. The limit is the reader's own: a longer text could be written but
    // not read back.
    for (const auto& luaField : items_)
        if (luaField->onEnergyMessage.size() > FieldStateReader::kMaxStringLength) {
            LogError("Lua field at " + Where(*luaField) + ": its text of " +
                     std::to_string(luaField->onEnergyMessage.size()) +
                     " bytes is too long for the state file, the state is not saved");
            return false;
        }
    // A count, then for each field the flag, the text and x, y. The records vary in length with
    // the text, so LoadState can find the next one only by reading in exactly this order.
    out.WriteU32(static_cast<std::uint32_t>(items_.size()));
    for (const auto& luaField : items_) {
        out.WriteBool(luaField->triggered);
        out.SaveStringToFile(luaField->onEnergyMessage);
        out.WriteInt(luaField->position.x);
        out.WriteInt(luaField->position.y);
    }
    return true;
}

bool LuaFields::LoadState(FieldStateReader& in)
{
    // Holds a saved field until the whole list has proved readable; up to then the present fields
    // are not touched.
    struct Record {
        bool triggered = false;
        std::string text;
        IPoint position;
    };
    std::uint32_t count = 0;
    if (!in.ReadCount(count, kRecordSize, kMaxFields)) {
        LogError("Lua fields: the saved count is damaged");
        return false;
    }
    std::vector<Record> records(count);
    for (Record& r : records) {
        in.ReadBool(r.triggered);
        in.LoadStringFromFile(r.text);
        in.ReadInt(r.position.x);
        in.ReadInt(r.position.y);
        // After a failed read the position of the next record is unknown, so the rest is not
        // tried.
        if (!in.Ok())
            break;
    }
    if (!in.Ok()) {
        LogError("Lua fields: a saved record is damaged");
        return false;
    }
    // Must come before the resize, which destroys fields when fewer were saved than exist now.
    held_ = nullptr;
    selected_ = nullptr;
    items_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Slots added by the resize are null and get a new field here; existing fields are reused.
        if (!items_[i]) {
            items_[i] = std::make_unique<LuaField>();
            items_[i]->field = field_;
        }
        LuaField& luaField = *items_[i];
        luaField.triggered = records[i].triggered;
        // The text can be moved out, as the record is not used again.
        luaField.onEnergyMessage = std::move(records[i].text);
        luaField.position = records[i].position;
        luaField.editorSelected = false;
    }
    return true;
}

void LuaFields::UpdateAll()
{
    // Fields wait while the start sequence runs and look at the energy only afterwards.
    if (field_ && field_->startSequenceRunning)
        return;
    // With three fields of the same text reached in one frame, the first queues the message and
    // marks all three, so the other two return false later in this same loop.
    for (const auto& luaField : items_)
        if (luaField->Update())
            SetTriggeredByText(luaField->onEnergyMessage);
}

void LuaFields::Update(float dt)
{
    (void)dt;
    UpdateAll();
}

void LuaFields::SetTriggeredByText(const std::string& text)
{
    // Compares the whole text exactly. The field that fired matches too, which changes nothing as
    // it is already marked.
    for (const auto& luaField : items_)
        if (luaField->onEnergyMessage == text)
            luaField->triggered = true;
}

void LuaFields::ResetState()
{
    // Also takes away the selection marks, but not held_ or selected_; SelectAt sets those after
    // calling this.
    for (const auto& luaField : items_) {
        luaField->editorSelected = false;
        luaField->triggered = false;
    }
}

void LuaFields::SelectAt(const IPoint& p, const IPoint& cell)
{
    for (const auto& luaField : items_)
        if (luaField->HitTest(p)) {
            // Clears the old marks before the new one is set, leaving a single marked field. It
            // does not add or remove items, so calling it inside the loop is harmless to the
            // iteration.
            ResetState();
            luaField->editorSelected = true;
            held_ = luaField.get();
            selected_ = luaField.get();
            return;
        }
    // Reached only when no field was hit. Add makes the new one selected but not held, so the same
    // press does not begin a drag.
    auto luaField = std::make_unique<LuaField>();
    luaField->position = cell;
    ResetState();
    Add(std::move(luaField));
}

void LuaFields::MoveHeld(const IPoint& cell)
{
    if (held_)
        held_->position = cell;
}

void LuaFields::DeleteAt(const IPoint& p)
{
    const auto hit = std::find_if(items_.begin(), items_.end(), [&p](const auto& f) { return f->HitTest(p); });
    if (hit == items_.end())
        return;
    // Compared and cleared while the object still exists; after the erase the pointers would
    // dangle.
    if (held_ == hit->get())
        held_ = nullptr;
    if (selected_ == hit->get())
        selected_ = nullptr;
    items_.erase(hit);
}

void LuaFields::EditSelectedMessage()
{
    // The editor works on the selected field, so without one there is nothing to show.
    if (!selected_)
        return;
    if (Core::gui.IsLayerLoaded("ClickMessageEdit"))
        if (Layer* layer = Core::gui.getLayer("ClickMessageEdit"))
            if (GUI::Widget* editor = layer->getWidget("ClickMessageEdit")) {
                // The current text is handed straight to the widget, while the request to show the
                // editor is queued below, so the text is in place first. If the layer is not
                // loaded, only the request goes out.
                Message set("SetTempStr");
                set.getVariables().setString("str", selected_->onEnergyMessage);
                set.getVariables().setString("from", "LuaField");
                editor->AcceptMessage(set);
            }
    Core::messageManager.putMessage(Message("ShowClickMessageEdit"));
}

void LuaFields::SetSelectedMessage(const std::string& text)
{
    // The text goes to whichever field is selected when this is called, not necessarily the one
    // that was selected when editing began.
    if (selected_)
        selected_->onEnergyMessage = text;
}

void LuaFields::Draw(FeatureDrawPass pass)
{
    if (pass != FeatureDrawPass::Editor)
        return;
    for (const auto& luaField : items_)
        luaField->DrawEditor();
}

bool LuaFields::EditorMouseDown(const IPoint& cell, const FPoint& p, int tool, bool rightButton)
{
    // False leaves the press to others; with this tool the press is handled even when a right
    // press hits nothing.
    if (tool != kTool)
        return false;
    if (rightButton)
        DeleteAt(p.ToIPoint());
    else
        SelectAt(p.ToIPoint(), cell);
    return true;
}

void LuaFields::EditorMouseMove(const IPoint& cell, const FPoint& p, int tool)
{
    (void)p;
    if (tool == kTool)
        MoveHeld(cell);
}

void LuaFields::EditorMouseUp(const IPoint& cell, const FPoint& p, int tool)
{
    (void)cell;
    (void)p;
    (void)tool;
    // Done whatever the tool is, so a drag cannot outlive a change of tool made while the button
    // was down.
    held_ = nullptr;
}
