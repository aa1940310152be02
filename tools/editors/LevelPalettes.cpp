/*
 * Draws the editor's picture palettes and keeps what the mouse picks in them. MouseMove stores the
 * cell under the pointer in underMouse_; a press acts on that stored cell and does not search
 * again, so a move has to come first. The result is read through QueryState. The barrier and tube
 * palettes also leave the field usable: a press off their panel goes to the "GameLayer" layer, and
 * a new choice is announced to its "GameField".
 */
#include "tools/editors/LevelPalettes.h"

#include <algorithm>
#include <cmath>

#include "foundation/XmlAttributes.h"
#include "gui/Layer.h"
#include "gui/MessageManagerImpl.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/Draw2DShapes.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/TextPrint.h"
#include "render/Texture.h"
#include "tools/editors/EditorLayout.h"
#include "tools/editors/EditorPartners.h"

namespace {

constexpr int kCell = 44;
const char* const kFieldLayer = "GameLayer";
const char* const kField = "GameField";

void Texturing(bool on) { Render::device->EnableTexturing(on); }

void FillPanel(const IRect& rect, const Color& color)
{
    Texturing(false);
    Render::PushColor(color);
    Render::DrawRect(rect);
    Render::PopColor();
    Texturing(true);
}

IRect CellRect(const IPoint& corner) { return IRect(corner.x, corner.y, kCell, kCell); }

// A 44-pixel picture of "#SquareExterns": as many per row as the sheet holds.
void DrawExtern(Render::Texture& sheet, int picture, const IRect& cell)
{
    const float w = static_cast<float>(sheet.GetRect().width);
    const float h = static_cast<float>(sheet.GetRect().height);
    // A sheet narrower than one cell gives 0 here, and the divisions below would fail. With a
    // width of 450, perRow is 10 and picture 41 is column 1, row 4.
    const int perRow = sheet.GetRect().width / kCell;
    if (perRow <= 0 || h <= 0)
        return;
    const int c = picture % perRow, r = picture / perRow;
    // Rows count from the top of the sheet but v grows from the bottom, hence h minus the offset:
    // row 4 spans h - 220 to h - 176.
    sheet.DrawInRectUV(cell, static_cast<float>(kCell * c) / w, static_cast<float>(kCell * c + kCell) / w,
                       (h - static_cast<float>(kCell * r + kCell)) / h, (h - static_cast<float>(kCell * r)) / h);
}

// A tube piece picture at row a, column b: 44 pixels after an 11-pixel gap,
// in fractions of the first sheet's allocated size.
void DrawTubePicture(Render::Texture& sheet, float w, float h, int a, int b, const IRect& cell)
{
    // Pictures repeat every 55 pixels: a = 1, b = 2 starts 121 pixels from the left and 66 from
    // the top.
    const float u = static_cast<float>(11 * (b + 1) + kCell * b) / w;
    const float v = (h - kCell - static_cast<float>(11 * (a + 1) + kCell * a)) / h;
    sheet.DrawInRectUV(cell, u, u + kCell / w, v, v + kCell / h);
}

}  // namespace

// The bars lie outside the cell, so the picture is not covered: with t = 3 the top bar starts 3
// pixels left of and above the cell and is 50 wide. The caller pushes the colour beforehand.
void DrawCellFrame(const IPoint& cell, int t)
{
    Texturing(false);
    Render::DrawRect(IRect(cell.x - t, cell.y - t, kCell + 2 * t, t));
    Render::DrawRect(IRect(cell.x - t, cell.y + kCell, kCell + 2 * t, t));
    Render::DrawRect(IRect(cell.x - t, cell.y - t, t, kCell + 2 * t));
    Render::DrawRect(IRect(cell.x + kCell, cell.y - t, t, kCell + 2 * t));
    Texturing(true);
}

// --- ChipSelecter

ChipSelecter::ChipSelecter(const std::string& name, const TiXmlElement* xml)
    : GUI::Widget("ChipSelecter", xml), chips_(Core::resourceManager.GetTexture("#Chips"))
{
    (void)name;
}

// Fixed window pixels, five colours to a row: colour 7 is column 2 of row 1, centred at (370,
// 285).
IPoint ChipSelecter::CellCentre(int colour) { return IPoint(270 + 50 * (colour % 5), 235 + 50 * (colour / 5)); }

void ChipSelecter::MouseMove(const IPoint& p)
{
    underMouse_ = -1;
    for (int i = 0; i < kColours; ++i) {
        const IPoint c = CellCentre(i);
        // Strictly less than 22 gives a 43-pixel square; with centres 50 apart no two squares
        // meet, so at most one colour matches.
        if (std::abs(p.x - c.x) < 22 && std::abs(p.y - c.y) < 22)
            underMouse_ = i;
    }
}

// Toggles the colour: a chosen one is removed, another goes to the end of the list. The result is
// false even when the list has changed.
bool ChipSelecter::MouseDown(const IPoint&)
{
    if (underMouse_ < 0)
        return false;
    const auto found = std::find(chosen_.begin(), chosen_.end(), underMouse_);
    if (found != chosen_.end())
        chosen_.erase(found);
    else
        chosen_.push_back(underMouse_);
    return false;
}

void ChipSelecter::MouseDoubleClick(const IPoint& p) { MouseDown(p); }
void ChipSelecter::MouseUp(const IPoint&) {}
void ChipSelecter::Update(float dt) { time_ += dt; }

void ChipSelecter::AcceptMessage(const Message& message)
{
    // "AddItem" appends the number without checking for duplicates or range, so Draw skips
    // negative numbers and wraps large ones itself.
    if (message.is("Clear"))
        chosen_.clear();
    else if (message.is("AddItem"))
        chosen_.push_back(message.getIntegerParam());
}

Message ChipSelecter::QueryState(const Message& message)
{
    if (message.is("GetNumItems"))
        return Message(static_cast<int>(chosen_.size()));
    // Items are numbered from 0 in the order they were chosen; an index out of range gets the same
    // default Message as an unknown query.
    if (message.is("GetItem")) {
        const int i = message.getIntegerParam();
        if (i >= 0 && i < static_cast<int>(chosen_.size()))
            return Message(chosen_[static_cast<std::size_t>(i)]);
    }
    return Message();
}

void ChipSelecter::DrawColour(int colour) const
{
    if (!chips_ || colour < 0)
        return;
    const IPoint c = CellCentre(colour % kColours);
    // The fractions assume a 256-pixel sheet, and 0.171875 is 44 / 256. Column 2 of row 1 gives u
    // = 88 / 256 = 0.34375 and v = 1 - 88 / 256 = 0.65625, the picture's lower edge.
    const float u = static_cast<float>(kCell * (colour % 5)) / 256.0f;
    const float v = 1.0f - static_cast<float>(kCell * ((colour % kColours) / 5) + kCell) / 256.0f;
    chips_->DrawInRectUV(IRect(c.x - 22, c.y - 22, kCell, kCell), u, u + 0.171875f, v, v + 0.171875f);
}

namespace {

void ChipFrame(const IPoint& c)
{
    Texturing(false);
    Render::DrawRect(IRect(c.x - 23, c.y - 23, 46, 1));
    Render::DrawRect(IRect(c.x - 23, c.y + 23, 46, 1));
    Render::DrawRect(IRect(c.x - 23, c.y - 23, 1, 46));
    // One pixel longer than the others, to fill the corner at (+23, +23) that the bottom bar stops
    // short of.
    Render::DrawRect(IRect(c.x + 23, c.y - 23, 1, 47));
    Texturing(true);
}

}  // namespace

void ChipSelecter::Draw()
{
    FillPanel(IRect(200, 150, 400, 300), Color(100, 100, 100, 180));
    for (int i = 0; i < kColours; ++i)
        DrawColour(i);
    for (const int colour : chosen_) {
        if (colour < 0)
            continue;
        const IPoint c = CellCentre(colour % kColours);
        Render::PushColor(Color(100, 255, 255, 255));
        // Nine one-pixel frames, shifted by up to a pixel each way, add up to one three pixels
        // thick.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                ChipFrame(IPoint(c.x + dx, c.y + dy));
        Render::PopColor();
        // The glow's alpha goes through the colour stack: the device's own
        // alpha would stay on for later draws.
        const int alpha = static_cast<int>(std::sin(time_ * 6.0f + static_cast<float>(c.x - c.y / 3)) * 80.0f + 150.0f);
        // The sine keeps alpha between 70 and 230 and pulses about once a second; the cell's
        // position shifts the phase from chip to chip.
        Render::PushColor(Color(255, 255, 255, static_cast<std::uint8_t>(std::clamp(alpha, 0, 255))));
        Render::device->SetBlendMode(2);
        DrawColour(colour);
        Render::device->SetBlendMode(0);
        Render::PopColor();
    }
    if (underMouse_ >= 0) {
        Render::PushColor(Color(0, 255, 0, 255));
        ChipFrame(CellCentre(underMouse_));
        Render::PopColor();
    }
    Render::BindFont("arial");
    Render::PrintText(370.0f, 170.0f, std::to_string(chosen_.size()) + " colors", 1.0f, 0);
}

// --- RecSelecter

RecSelecter::RecSelecter(const std::string& name, const TiXmlElement* xml)
    : GUI::Widget("RecSelecter", xml),
      receivers_(Core::resourceManager.GetTexture("#Receivers_1")),
      water_(Core::resourceManager.GetTexture("#ReceiverWater1")),
      air_{Core::resourceManager.GetTexture("#ReceiverAir1"), Core::resourceManager.GetTexture("#ReceiverAir2"),
           Core::resourceManager.GetTexture("#ReceiverAir3")}
{
    (void)name;
    SetRect(IRect(224, 124, 352, 352));
}

IRect RecSelecter::Cell(int kind) const
{
    return IRect(GetPosition().x + 176 * (kind % 2), GetPosition().y + 176 * (kind / 2), 176, 176);
}

void RecSelecter::MouseMove(const IPoint& p)
{
    underMouse_ = -1;
    // The loop runs on after a hit, so a point that two neighbours both accept goes to the higher
    // kind.
    for (int i = 0; i < 4; ++i)
        if (Cell(i).ContainsInclusive(p))
            underMouse_ = i;
}

// The press reports only that a choice was made; which one is read with "GetRec", and that is -1
// when the mouse was on no cell.
bool RecSelecter::MouseDown(const IPoint&)
{
    Core::messageManager.putMessage(Message("Ok"));
    return true;
}

void RecSelecter::MouseDoubleClick(const IPoint& p) { MouseDown(p); }
void RecSelecter::MouseUp(const IPoint&) {}
void RecSelecter::Update(float) {}

void RecSelecter::AcceptMessage(const Message& message)
{
    if (message.is("Reset"))
        underMouse_ = -1;
}

Message RecSelecter::QueryState(const Message& message)
{
    if (message.is("GetRec"))
        return Message(underMouse_);
    return Message();
}

void RecSelecter::Draw()
{
    Texturing(false);
    Render::PushColor(Color(0, 0, 0, 159));
    Render::DrawRect(GetRect());
    Render::PopColor();
    Render::PushColor(Color(0, 0, 0, 191));
    Render::DrawRectFrame(GetRect());
    Render::PopColor();
    Texturing(true);
    for (int i = 0; i < 4; ++i) {
        const IRect cell = Cell(i);
        const IPoint centre(cell.x + 88, cell.y + 88);
        if (receivers_ && receivers_->allocatedWidth > 0 && receivers_->allocatedHeight > 0) {
            const float w = static_cast<float>(receivers_->allocatedWidth);
            const float h = static_cast<float>(receivers_->allocatedHeight);
            // Picture centres on the sheet are 176 apart, starting at 110, and 88 is half a cell:
            // column 0 takes pixels 22 to 198, column 1 takes 198 to 374.
            const float sx = static_cast<float>(110 + 176 * (i % 2));
            const float sy = static_cast<float>(110 + 176 * (i / 2));
            receivers_->DrawInRectUV(cell, (sx - 88) / w, (sx + 88) / w, 1.0f - (sy + 88) / h, 1.0f - (sy - 88) / h);
        }
        // The water and air pictures come after the receiver of their cell so that they lie over
        // it.
        if (i == 3 && water_)
            water_->Draw(IPoint(centre.x - 91, centre.y - 79));
        if (i == 0)
            for (Render::Texture* air : air_)
                if (air)
                    air->Draw(IPoint(centre.x - 94, centre.y - 94));
    }
    if (underMouse_ >= 0) {
        Texturing(false);
        Render::PushColor(Color(0, 255, 0, 255));
        Render::DrawRectFrame(Cell(underMouse_));
        Render::PopColor();
        Texturing(true);
    }
}

// --- the barrier and tube palettes

CellPalette::CellPalette(const std::string& name, const TiXmlElement* xml, int width, int height, int cells,
                         const char* layer, const char* announce)
    : GUI::Widget(name, xml), cells_(cells), layer_(layer), announce_(announce)
{
    const IPoint corner = EditorLayout::ReadCorner(xml);
    SetRect(IRect(corner.x, corner.y, width, height));
}

template <class Event>
bool CellPalette::HandOn(Event event)
{
    Layer* field = EditorPartners::FindLayer(kFieldLayer);
    // The flag stops a loop: should the field's layer send the event back to this palette while it
    // is being handed on, the nested call returns false.
    if (!field || handingOn_)
        return false;
    handingOn_ = true;
    event(*field);
    handingOn_ = false;
    return true;
}

int CellPalette::CellAt(const IPoint& p) const
{
    for (int i = 0; i < cells_; ++i)
        if (Cell(i).ContainsInclusive(p))
            return i;
    return -1;
}

void CellPalette::MouseMove(const IPoint& p) { underMouse_ = CellAt(p); }

bool CellPalette::MouseDown(const IPoint& p)
{
    // A press goes to the field when the palette is not found in its layer or the point is off the
    // panel. This comes before underMouse_ is used, because a cell can stay marked while the mouse
    // is elsewhere.
    GUI::Widget* self = EditorPartners::Find(layer_, GetName());
    if (!self || !self->HitTest(p)) {
        HandOn([&p](Layer& field) { field.MouseDown(p); });
        return true;
    }
    if (underMouse_ >= 0) {
        // Set before the announcement, whose name is also that of the query: a field that asks
        // back at once gets the new cell. A press between cells keeps the old choice.
        chosen_ = underMouse_;
        EditorPartners::Send(kFieldLayer, kField, Message(announce_));
    }
    return true;
}

void CellPalette::Update(float dt) { time_ += dt; }

void CellPalette::AcceptMessage(const Message& message)
{
    if (message.is("KeyPress"))
        EditorPartners::Send(kFieldLayer, kField, message);
}

// Draw calls this twice: with true before the pictures to lay the panel, with false after them so
// that the frames end up on top.
void CellPalette::DrawPanelAndFrames(bool panel) const
{
    if (panel) {
        FillPanel(GetRect(), Color(100, 100, 100, 180));
        return;
    }
    if (chosen_ >= 0) {
        Render::PushColor(Color(100, 255, 255, 255));
        const IRect cell = Cell(chosen_);
        DrawCellFrame(IPoint(cell.x, cell.y), 3);
        Render::PopColor();
    }
    if (underMouse_ >= 0) {
        Render::PushColor(Color(0, 255, 0, 255));
        const IRect cell = Cell(underMouse_);
        DrawCellFrame(IPoint(cell.x, cell.y), 1);
        Render::PopColor();
    }
}

RemoteBarriersSelecter::RemoteBarriersSelecter(const std::string& name, const TiXmlElement* xml)
    : CellPalette(name, xml, 113, 94, 2, "RemoteBarriersSelecter", "GetBarrierElement")
{
}

IRect RemoteBarriersSelecter::Cell(int index) const
{
    // 49 is a cell plus a gap of 5; with margins of 10 the two cells make up the panel's width, 10
    // + 44 + 5 + 44 + 10 = 113.
    return CellRect(IPoint(GetPosition().x + 10 + 49 * index, GetPosition().y + 40));
}

void RemoteBarriersSelecter::MouseMove(const IPoint& p)
{
    GUI::Widget* self = EditorPartners::Find("RemoteBarriersSelecter", GetName());
    if (!self || !self->HitTest(p)) {
        // The element under the mouse stays framed while the mouse is away.
        HandOn([&p](Layer& field) { field.MouseMove(p); });
        return;
    }
    CellPalette::MouseMove(p);
}

void RemoteBarriersSelecter::MouseUp(const IPoint& p)
{
    GUI::Widget* self = EditorPartners::Find("RemoteBarriersSelecter", GetName());
    if (!self || !self->HitTest(p))
        HandOn([&p](Layer& field) { field.MouseUp(p); });
}

Message RemoteBarriersSelecter::QueryState(const Message& message)
{
    if (message.is("GetBarrierElement"))
        return Message(chosen_);
    return Message();
}

void RemoteBarriersSelecter::Draw()
{
    DrawPanelAndFrames(true);
    // Looked up on every draw: the field reloads this sheet on a developer key.
    if (Render::Texture* externs = Core::resourceManager.GetTexture("#SquareExterns")) {
        DrawExtern(*externs, 41, Cell(0));
        // Cell 0 has two layers, picture 6 over picture 41, so their order matters.
        DrawExtern(*externs, 6, Cell(0));
        DrawExtern(*externs, 5, Cell(1));
    }
    DrawPanelAndFrames(false);
}

TubeSelecter::TubeSelecter(const std::string& name, const TiXmlElement* xml)
    : CellPalette(name, xml, 260, 143, 10, "TubeSelecter", "GetTube"),
      solid_(Core::resourceManager.GetTexture("#TubesPuzzleSolid")),
      solid2_(Core::resourceManager.GetTexture("#TubesPuzzleSolid2"))
{
}

IRect TubeSelecter::Cell(int index) const
{
    // Index 7 is row 1, column 2: 108 pixels from the panel's left edge and 94 from its top.
    const int row = index < 5 ? 0 : 1;
    const int column = index - 5 * row;
    return CellRect(IPoint(GetPosition().x + 10 + 49 * column, GetPosition().y + (row == 0 ? 40 : 94)));
}

// Unlike the barrier palette, this one hands no moves or releases to the field, only presses and
// keys.
void TubeSelecter::MouseUp(const IPoint&) {}

Message TubeSelecter::QueryState(const Message& message)
{
    if (message.is("GetTube"))
        return Message(chosen_);
    return Message();
}

void TubeSelecter::Draw()
{
    DrawPanelAndFrames(true);
    // Without the first sheet neither row of pictures is drawn, as its size serves both; without
    // the second only the lower row is left out.
    if (solid_ && solid_->allocatedWidth > 0 && solid_->allocatedHeight > 0) {
        // Both sheets are cut by the first one's allocated size.
        const float w = static_cast<float>(solid_->allocatedWidth);
        const float h = static_cast<float>(solid_->allocatedHeight);
        // 54 is the distance between the two rows in Cell, 94 - 40. The two must change together,
        // or the lower pictures leave their frames.
        const float shifts[2] = {0.0f, 54.0f};
        Render::Texture* sheets[2] = {solid_, solid2_};
        for (int row = 0; row < 2; ++row) {
            // Checked before PushMatrix, so that a skipped row leaves no matrix pushed.
            if (!sheets[row])
                continue;
            Render::Texture& sheet = *sheets[row];
            Render::device->PushMatrix();
            Render::device->Translate(math::Vector3(0.0f, shifts[row], 0.0f));
            for (int i = 0; i < 5; ++i) {
                const IRect cell = Cell(i);
                DrawTubePicture(sheet, w, h, 5, 0, cell);
                // Cell 0 is built from row 5 alone and stops here, since the column i - 1 used
                // below would be -1.
                if (i == 0) {
                    DrawTubePicture(sheet, w, h, 5, 1, cell);
                    DrawTubePicture(sheet, w, h, 5, 2, cell);
                    continue;
                }
                DrawTubePicture(sheet, w, h, 0, i - 1, cell);
                // The two extra pictures of cell 4 go on before the row 1 picture, which is drawn
                // over them.
                if (i == 4) {
                    DrawTubePicture(sheet, w, h, 5, 3, cell);
                    DrawTubePicture(sheet, w, h, 6, 3, cell);
                }
                DrawTubePicture(sheet, w, h, 1, i - 1, cell);
            }
            Render::device->PopMatrix();
        }
    }
    DrawPanelAndFrames(false);
}
