/*
 * Keeps a list of squares that each set the field's energyFlowRate once, and lets the editor
 * place, drag, delete and tune them. In play, Update goes through UpdateAll to each square, whose
 * applied flag stops a second firing until ResetState clears it. In the editor a press is sorted
 * by HitTest into the square, its slider or a miss, and a release turns slider positions into
 * speeds. held_ and selected_ point at objects owned by items_, so code that removes items must
 * clear them as well.
 */
#include "game/field/features/EnergySpeedFields.h"

#include <algorithm>
#include <cmath>

#include <tinyxml.h>

#include "foundation/Log.h"
#include "foundation/NumberText.h"
#include "foundation/XmlAttributes.h"
#include "game/field/FieldState.h"
#include "game/field/GameField.h"
#include "game/field/features/CellPixels.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/Draw2DShapes.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/TextPrint.h"

namespace {

// One per board cell; LoadState passes it as the upper limit for a saved count.
constexpr std::uint32_t kMaxSquares = GameField::kBoardSize * GameField::kBoardSize;

// Zero is usable and stops the flow just as a refused speed does, but LoadFromXml logs only the
// refused ones.
bool UsableSpeed(float speed) { return std::isfinite(speed) && speed >= 0.0f; }

}  // namespace

// --- one square ---

EnergySpeedField::EnergySpeedField()
{
    // A tenth of the track, which stands for 6 while the speed starts at 1.
    slider.SetValue(0.1f);
}

// Places the slider along with the square, so a square must be moved through here and not by
// setting position alone. The press area is 200 x 30 pixels, from y - 30 up to the square's own
// edge.
void EnergySpeedField::SetPosition(const IPoint& cell)
{
    position = cell;
    const int x = cellpixels::Of(cell.x), y = cellpixels::Of(cell.y);
    sliderRect = IRect(x, y - 30, 200, 30);
    slider.SetPosition(x, y - 20);
}

void EnergySpeedField::SetSliderFromSpeed()
{
    // Outside 1 .. 51 the handle stays at the track's ends.
    const float fraction = std::isfinite(speed) ? std::clamp((speed - 1.0f) / 50.0f, 0.0f, 1.0f) : 0.0f;
    // A speed of 26 puts the handle at 0.5, the middle of the track.
    slider.SetValue(fraction);
}

float EnergySpeedField::SpeedFromSlider() const
{
    // The reverse of SetSliderFromSpeed within 1 .. 51: position 0 gives 1, 75 gives 26 and 150
    // gives 51.
    return static_cast<float>(slider.GetPositionOnTrack()) / 150.0f * 50.0f + 1.0f;
}

// speed itself keeps the loaded number, so SaveToXml writes it back unaltered; the replacement by
// 0 takes place only when it is used.
float EnergySpeedField::AppliedSpeed() const { return UsableSpeed(speed) ? speed : 0.0f; }

void EnergySpeedField::Update()
{
    // HasSquare must come before GetSquare, since the position may lie off the board. Such a
    // square simply does not fire.
    if (field && !applied && field->HasSquare(position.x, position.y) &&
        field->GetSquare(position.x, position.y)->energyCount[0] != 0) {
        // From here on the square is spent. The new rate stays when the energy moves away, until
        // something else sets it.
        applied = true;
        field->energyFlowRate = AppliedSpeed();
    }
    // Shows where the handle is now, which during a drag can differ from speed until SliderRelease
    // stores it.
    slider.SetCaption("speed : " + FormatFloat6(SpeedFromSlider()));
}

int EnergySpeedField::HitTest(const IPoint& p) const
{
    // The square is tested before the slider, so a point in both counts as the square.
    if (cellpixels::OnSquare(position, p))
        return kOnSquare;
    if (sliderRect.Contains(p))
        return kOnSlider;
    return kMiss;
}

void EnergySpeedField::DrawEditor() const
{
    const int x = cellpixels::Of(position.x), y = cellpixels::Of(position.y);
    const IRect box(x, y, 44, 44);
    Render::device->EnableTexturing(false);
    Render::PushColor(editorSelected ? Color(50, 255, 50, 128) : Color(20, 80, 20, 128));
    Render::DrawRect(box);
    Render::DrawRectFrame(box);
    Render::PopColor();
    Render::device->EnableTexturing(true);
    Render::PushColor(Color(255, 255, 255, 255));
    Render::BindFont("arial");
    Render::PrintText(static_cast<float>(x + 2), static_cast<float>(y + 35), "Energy", 1.0f, 0, true);
    Render::PrintText(static_cast<float>(x + 2), static_cast<float>(y + 25), "speed:", 1.0f, 0, true);
    Render::PrintText(static_cast<float>(x + 2), static_cast<float>(y + 5), FormatFloat6(speed), 1.0f, 0, true);
    Render::PopColor();
    // The slider is drawn for the marked square only.
    if (editorSelected)
        slider.Draw();
}

// --- the list ---

void EnergySpeedFields::Clear()
{
    // held_ and selected_ would dangle once the squares are destroyed, so all three are emptied
    // together.
    items_.clear();
    held_ = nullptr;
    selected_ = nullptr;
}

void EnergySpeedFields::Add(std::unique_ptr<EnergySpeedField> square)
{
    // Without this pointer the square's Update could not see the energy and would not fire.
    square->field = field_;
    items_.push_back(std::move(square));
}

void EnergySpeedFields::LoadFromXml(const rapidxml::xml_node<char>& root)
{
    // Comes before the search for the element, so a level without one ends with an empty list and
    // not the previous level's squares.
    Clear();
    const rapidxml::xml_node<char>* element = root.first_node(kElement);
    if (!element)
        return;
    for (const auto* item = element->first_node("Item"); item; item = item->next_sibling("Item")) {
        auto square = std::make_unique<EnergySpeedField>();
        square->SetPosition(IPoint(Xml::RapidReadInt(item, "x"), Xml::RapidReadInt(item, "y")));
        square->speed = Xml::RapidReadFloat(item, "speed");
        // An unusable speed is reported but the square is kept, with its number unchanged.
        if (!UsableSpeed(square->speed))
            LogMessage("Energy speed field at " + std::to_string(square->position.x) + ", " +
                       std::to_string(square->position.y) + ": the speed " + GeneralFloatText(square->speed) +
                       " stops the flow (applied as 0)");
        // Needs speed to be set already, as the handle is placed from it.
        square->SetSliderFromSpeed();
        Add(std::move(square));
    }
}

void EnergySpeedFields::SaveToXml(TiXmlElement& root) const
{
    // The element is written even when the list is empty.
    TiXmlElement* element = Xml::AddChild(&root, kElement);
    for (const auto& square : items_) {
        TiXmlElement* item = Xml::AddChild(element, "Item");
        Xml::WriteIntAsText(item, "x", square->position.x);
        Xml::WriteIntAsText(item, "y", square->position.y);
        Xml::WriteString(item, "speed", GeneralFloatText(square->speed));
    }
}

bool EnergySpeedFields::SaveState(FieldStateWriter& out) const
{
    // A count, then 1 + 4 + 16 + 8 = 29 bytes per square. LoadState reads the same order, and
    // kRecordSize must follow any change to it.
    out.WriteU32(static_cast<std::uint32_t>(items_.size()));
    for (const auto& square : items_) {
        out.WriteBool(square->applied);
        out.WriteFloat(square->speed);
        out.WriteInt(square->sliderRect.x);
        out.WriteInt(square->sliderRect.y);
        out.WriteInt(square->sliderRect.width);
        out.WriteInt(square->sliderRect.height);
        out.WriteInt(square->position.x);
        out.WriteInt(square->position.y);
    }
    return true;
}

bool EnergySpeedFields::LoadState(FieldStateReader& in)
{
    // Holds one saved square until all of them have been read, so a damaged file leaves the
    // present list untouched.
    struct Record {
        bool applied = false;
        float speed = 0;
        IRect sliderRect;
        IPoint position;
    };
    std::uint32_t count = 0;
    // Checked before the vector below is sized by this number.
    if (!in.ReadCount(count, kRecordSize, kMaxSquares)) {
        LogError("Energy speed fields: the saved count is damaged");
        return false;
    }
    std::vector<Record> records(count);
    for (Record& r : records) {
        in.ReadBool(r.applied);
        in.ReadFloat(r.speed);
        in.ReadInt(r.sliderRect.x);
        in.ReadInt(r.sliderRect.y);
        in.ReadInt(r.sliderRect.width);
        in.ReadInt(r.sliderRect.height);
        in.ReadInt(r.position.x);
        in.ReadInt(r.position.y);
        // A negative speed is let through, as AppliedSpeed turns it into 0; a NaN or an infinity
        // is treated as damage.
        if (in.Ok() && !std::isfinite(r.speed))
            in.Fail();
    }
    if (!in.Ok()) {
        LogError("Energy speed fields: a saved record is damaged");
        return false;
    }
    // Cleared before the resize, which destroys squares when the saved list is the shorter one.
    held_ = nullptr;
    selected_ = nullptr;
    items_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Resizing upwards adds null pointers, and these get a new square here. Squares that
        // already exist are reused and overwritten.
        if (!items_[i]) {
            items_[i] = std::make_unique<EnergySpeedField>();
            items_[i]->field = field_;
        }
        EnergySpeedField& square = *items_[i];
        square.applied = records[i].applied;
        square.speed = records[i].speed;
        square.sliderRect = records[i].sliderRect;
        square.position = records[i].position;
        square.editorSelected = false;
    }
    return true;
}

void EnergySpeedFields::UpdateAll()
{
    // Nothing fires while the start sequence runs, so energy standing on a square then takes
    // effect only if it is still there afterwards.
    if (field_ && field_->startSequenceRunning)
        return;
    for (const auto& square : items_)
        square->Update();
}

void EnergySpeedFields::Update(float dt)
{
    (void)dt;
    UpdateAll();
}

void EnergySpeedFields::ResetState()
{
    // Makes the squares ready to fire again and removes the selection marks. held_, selected_ and
    // the field's current rate are left alone; SelectAt sets the pointers itself after this call.
    for (const auto& square : items_) {
        square->editorSelected = false;
        square->applied = false;
    }
}

EnergySpeedField* EnergySpeedFields::FirstHit(const IPoint& p, int* answer) const
{
    // The earliest square in the list wins where areas overlap. The answer may be null, as
    // DeleteAt passes it.
    for (const auto& square : items_) {
        const int hit = square->HitTest(p);
        if (hit != EnergySpeedField::kMiss) {
            if (answer)
                *answer = hit;
            return square.get();
        }
    }
    if (answer)
        *answer = EnergySpeedField::kMiss;
    return nullptr;
}

int EnergySpeedFields::SelectAt(const IPoint& p, const IPoint& cell)
{
    int answer = EnergySpeedField::kMiss;
    EnergySpeedField* hit = FirstHit(p, &answer);
    if (hit) {
        // Only a press on the square itself changes the selection and begins a drag. A slider
        // press returns its answer, and EditorMouseDown then passes the point to SliderPress.
        if (answer == EnergySpeedField::kOnSquare) {
            ResetState();
            hit->editorSelected = true;
            held_ = hit;
            selected_ = hit;
        }
        return answer;
    }
    auto square = std::make_unique<EnergySpeedField>();
    square->SetPosition(cell);
    // Clears the old marks before the new one is set, so that one square at most is marked. held_
    // is not set here, so a new square is not picked up for dragging.
    ResetState();
    square->editorSelected = true;
    // Taken before the move below empties square. The address stays good as the list grows,
    // because the vector holds pointers and not the squares.
    selected_ = square.get();
    Add(std::move(square));
    return EnergySpeedField::kMiss;
}

void EnergySpeedFields::MoveHeld(const IPoint& cell)
{
    if (held_)
        held_->SetPosition(cell);
}

void EnergySpeedFields::DeleteAt(const IPoint& p)
{
    // The slider's press area counts as a hit too, so a right press there deletes the square it
    // belongs to.
    EnergySpeedField* hit = FirstHit(p, nullptr);
    if (!hit)
        return;
    // Both pointers are dropped while the object still exists; after the erase they would dangle.
    if (held_ == hit)
        held_ = nullptr;
    if (selected_ == hit)
        selected_ = nullptr;
    // The hit came out of items_, so the search finds it and erase does not get the end iterator.
    items_.erase(std::find_if(items_.begin(), items_.end(), [hit](const auto& s) { return s.get() == hit; }));
}

void EnergySpeedFields::SliderPress(const IPoint& p)
{
    for (const auto& square : items_)
        if (square->slider.HitTest(p))
            square->slider.MouseDown(p);
}

void EnergySpeedFields::SliderMove(const IPoint& p)
{
    for (const auto& square : items_)
        square->slider.MouseMove(p);
}

void EnergySpeedFields::SliderRelease()
{
    // Speeds are stored on release and not during the move, so a drag in progress changes just the
    // handle and its caption.
    for (const auto& square : items_) {
        square->slider.MouseUp();
        square->speed = square->SpeedFromSlider();
    }
    held_ = nullptr;
}

void EnergySpeedFields::Draw(FeatureDrawPass pass)
{
    if (pass != FeatureDrawPass::Editor)
        return;
    for (const auto& square : items_)
        square->DrawEditor();
}

bool EnergySpeedFields::EditorMouseDown(const IPoint& cell, const FPoint& p, int tool, bool rightButton)
{
    // False leaves the press to others; with this tool it counts as handled even if a right press
    // hit nothing.
    if (tool != kTool)
        return false;
    const IPoint at = p.ToIPoint();
    if (rightButton) {
        DeleteAt(at);
        return true;
    }
    // A press on a slider belongs to the slider.
    if (SelectAt(at, cell) == EnergySpeedField::kOnSlider)
        SliderPress(at);
    return true;
}

void EnergySpeedFields::EditorMouseMove(const IPoint& cell, const FPoint& p, int tool)
{
    if (tool != kTool)
        return;
    // Both calls can be made without asking what was pressed: MoveHeld does nothing unless a
    // square was picked up.
    MoveHeld(cell);
    SliderMove(p.ToIPoint());
}

void EnergySpeedFields::EditorMouseUp(const IPoint& cell, const FPoint& p, int tool)
{
    (void)cell;
    (void)p;
    if (tool == kTool)
        SliderRelease();
}
