/*
 * Lets the user place, turn, scale, flip, fade and erase the decorations of the game field's level
 * map with mouse and keys, then writes the map out. MouseMove finds the decoration under the mouse
 * and keeps its index in selected_; the other handlers act on that index, so they depend on a move
 * having come first. MouseDown turns the selection into a drag, with grab_ as the point held.
 * Edits go straight into the field's own list, which is fetched anew in each handler and may have
 * changed in between, so indices are checked before use.
 */
#include "tools/editors/GameMapEditor.h"

#include <algorithm>
#include <cmath>

#include "app/Input.h"
#include "foundation/Log.h"
#include "foundation/NumberText.h"
#include "foundation/XmlAttributes.h"
#include "game/field/GameField.h"
#include "game/widgets/TransitionHooks.h"
#include "gui/Layer.h"
#include "gui/MessageManagerImpl.h"
#include "gui/ScreenImpl.h"
#include "render/ColorStack.h"
#include "render/Draw2DShapes.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/TextPrint.h"
#include "render/Texture.h"
#include "tools/editors/EditorPartners.h"
#include "tools/editors/GameMapsWriter.h"

namespace {

constexpr int kF5 = -116, kLeft = -37, kUp = -38, kRight = -39, kDown = -40;

void Translate(const IPoint& p)
{
    Render::device->Translate(math::Vector3(static_cast<float>(p.x), static_cast<float>(p.y), 0.0f));
}

// A decoration without a texture counts as 0 x 0, which leaves just a single point to hit.
IPoint PictureSize(const MapDecoration& decoration)
{
    return decoration.texture ? IPoint(decoration.texture->GetRect().width, decoration.texture->GetRect().height)
                              : IPoint();
}

// Beyond int, a centre would wrap; the page never needs that far.
int ToCoordinate(float value)
{
    // Up to 2^24 a float holds each whole number exactly. Clamping comes before the cast because
    // converting a float beyond int's range is undefined.
    constexpr float kLimit = 1 << 24;
    return static_cast<int>(std::clamp(value, -kLimit, kLimit));
}

}  // namespace

const char* const GameMapEditor::kHelpLine =
    "Double-Click on name to add    |    Right button to erase    |    Left button + drag to move    |    Left "
    "button + Ctrl + drag to scale and rotate    |    Scroll (+Shift) to alpha    |    Arrows to flip";

GameMapEditor::GameMapEditor(const std::string& name, const TiXmlElement* xml) : GUI::Widget(name, xml)
{
    auto limit = [](const TiXmlElement* e, const char* attribute) { return ClampToLayout(Xml::ReadInt(e, attribute)); };
    for (const TiXmlElement* child = xml ? xml->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement()) {
        const std::string kind = child->Value();
        if (kind == "Texture") {
            if (!Xml::HasAttr(child, "tex") || !Xml::HasAttr(child, "name")) {
                LogError("GameMapEditor: a \"Texture\" without \"tex\" or \"name\" (line " + IntToString(child->Row()) +
                         ") is skipped");
                continue;
            }
            // A name given twice keeps the later texture.
            pictures_[Xml::ReadString(child, "name")] = Xml::ReadString(child, "tex");
        } else if (kind == "ListRect") {
            listRect_ = IRect(limit(child, "x"), limit(child, "y"), limit(child, "width"), limit(child, "height"));
        } else if (kind == "ListOffsets") {
            listStep_ = IPoint(limit(child, "x"), limit(child, "y"));
        }
    }
    // Fixed for the widget's life, as are the pictures.
    const int top = listRect_.y + listRect_.height;
    int x = listRect_.x, y = top;
    for (const auto& picture : pictures_) {
        cells_.emplace_back(picture.first, IRect(x, y, listStep_.x, listStep_.y));
        y -= listStep_.y;
        // The list runs down from the upper edge and starts a new column once y reaches the lower
        // one. With the rectangle at y = 100, height 60 and step 20, cells lie at 160, 140 and
        // 120, and the fourth opens the next column at 160.
        if (y <= listRect_.y) {
            x += listStep_.x;
            y = top;
        }
    }
}

GameField* GameMapEditor::Field()
{
    GameField* field = dynamic_cast<GameField*>(EditorPartners::Find("GameLayer", "GameField"));
    // Update and Draw ask for the field again and again, so the flag limits the error to one
    // entry.
    if (!field && !missingFieldLogged_) {
        LogError("GameMapEditor: there is no \"GameField\" of \"GameLayer\"; the map editor picks, draws and writes "
                 "nothing");
        missingFieldLogged_ = true;
    }
    return field;
}

// Points into the live level map, or is null without a field. Callers fetch it per event and don't
// store it.
std::vector<MapDecoration>* GameMapEditor::Decorations()
{
    GameField* field = Field();
    return field ? &field->levelMap.Decorations() : nullptr;
}

// Takes window coordinates, without the layer's offset, since the cells are laid out in the
// window. The first cell hit wins; -1 means none.
int GameMapEditor::NameAt(const IPoint& windowPoint) const
{
    for (std::size_t i = 0; i < cells_.size(); ++i)
        if (cells_[i].second.Contains(windowPoint))
            return static_cast<int>(i);
    return -1;
}

void GameMapEditor::MouseMove(const IPoint& p)
{
    std::vector<MapDecoration>* decorations = Decorations();
    if (!decorations)
        return;
    // The list may have become shorter since the last event; a stale index is dropped before it is
    // used.
    if (selected_ >= static_cast<int>(decorations->size()))
        selected_ = -1;
    if (dragged_ >= static_cast<int>(decorations->size()))
        dragged_ = -1;
    const IPoint offset = GetLayerOffset();
    // Without a running drag this is a hover test. It also covers a drag whose button is no longer
    // down, in which case dragged_ itself is left set.
    if (dragged_ < 0 || !Core::Input::IsLeftButtonDown()) {
        const IPoint mouse = Core::Input::GetMousePos() - offset;
        selected_ = -1;
        for (std::size_t i = 0; i < decorations->size(); ++i) {
            const MapDecoration& decoration = (*decorations)[i];
            const IPoint size = PictureSize(decoration);
            // The mouse is taken into the decoration's own picture space, so a turned or scaled
            // picture is hit by its real outline and not by an upright box. The first match in
            // list order is chosen.
            const FPoint own = decoration.PageToTexture(FPoint(static_cast<float>(mouse.x), static_cast<float>(mouse.y)));
            if (own.x >= 0 && own.y >= 0 && own.x <= size.x && own.y <= size.y) {
                selected_ = static_cast<int>(i);
                break;
            }
        }
        return;
    }
    const FPoint point(static_cast<float>(p.x - offset.x), static_cast<float>(p.y - offset.y));
    MapDecoration& decoration = (*decorations)[static_cast<std::size_t>(dragged_)];
    if (IsControlDown())
        TurnAndScale(decoration, point);
    else
        Move(decoration, point);
}

// Keeps the grabbed point under the mouse: d is its distance from the centre on the page. With the
// centre at 400, 300 and the grabbed point at 410, 305, a mouse at 450, 320 moves the centre to
// 440, 315.
void GameMapEditor::Move(MapDecoration& decoration, const FPoint& point) const
{
    const FPoint d = decoration.TextureToPage(grab_) - FPoint(static_cast<float>(decoration.x), static_cast<float>(decoration.y));
    const FPoint centre = point - d;
    decoration.x = ToCoordinate(centre.x);
    decoration.y = ToCoordinate(centre.y);
}

// Finds the turn and scale that carry the grabbed point to the mouse while the centre stays put.
// Both are worked out afresh from grab_ on each move, so no error builds up during a drag.
void GameMapEditor::TurnAndScale(MapDecoration& decoration, const FPoint& point) const
{
    const IPoint size = PictureSize(decoration);
    const FPoint g(grab_.x - static_cast<float>(size.x / 2), grab_.y - static_cast<float>(size.y / 2));
    const FPoint m(point.x - static_cast<float>(decoration.x), point.y - static_cast<float>(decoration.y));
    // Near the centre the angle is undefined and the scale divides by zero.
    if (std::fabs(g.x) < 1 || std::fabs(g.y) < 1 || std::fabs(m.x) < 1 || std::fabs(m.y) < 1)
        return;
    // Cross product over dot product is the tangent of the angle from g to m. For g = (20, 10) and
    // m = (10, 30) both are 500, so the angle is 45 degrees and the scale below is 28.28 / 20 =
    // 1.41.
    const float theta = std::atan((g.x * m.y - g.y * m.x) / (g.y * m.y + g.x * m.x));
    decoration.angle = theta * 180.0f / 3.1415927f;
    // Turns m back by theta and compares its x with that of g. As atan covers only -90 to 90
    // degrees, a mouse on the far side gives a negative scale: a half turn comes out as angle 0
    // and scale -1.
    decoration.scale = (std::cos(theta) * m.x + std::sin(theta) * m.y) / g.x;
}

// Returns false when no decoration is selected, and true once the press has erased one or begun a
// drag.
bool GameMapEditor::MouseDown(const IPoint& p)
{
    std::vector<MapDecoration>* decorations = Decorations();
    if (!decorations || selected_ < 0 || selected_ >= static_cast<int>(decorations->size()))
        return false;
    if (Core::Input::IsRightButtonDown()) {
        decorations->erase(decorations->begin() + selected_);
        // Erasing shifts later entries down by one, so a drag on index 3 continues on 2 after
        // index 1 is removed. The selection is cleared because its index now means another
        // decoration or none.
        if (dragged_ == selected_)
            dragged_ = -1;
        else if (dragged_ > selected_)
            --dragged_;
        selected_ = -1;
        return true;
    }
    const IPoint offset = GetLayerOffset();
    // Stored in picture space, so it names the same spot of the picture however the decoration is
    // moved, turned or scaled afterwards.
    grab_ = (*decorations)[static_cast<std::size_t>(selected_)].PageToTexture(
        FPoint(static_cast<float>(p.x - offset.x), static_cast<float>(p.y - offset.y)));
    dragged_ = selected_;
    return true;
}

void GameMapEditor::MouseUp(const IPoint&) { dragged_ = -1; }

void GameMapEditor::MouseDoubleClick(const IPoint&)
{
    const int name = NameAt(Core::Input::GetMousePos());
    std::vector<MapDecoration>* decorations = name >= 0 ? Decorations() : nullptr;
    if (!decorations)
        return;
    // The cells were built from pictures_, so this lookup finds an existing key and inserts
    // nothing.
    std::string id = pictures_[cells_[static_cast<std::size_t>(name)].first];
    if (!id.empty() && id[0] == '#')
        id.erase(0, 1);
    MapDecoration decoration;
    // The decoration keeps its id with a leading "#", while the upload is asked for by the bare
    // id; stripping it first avoids a doubled "#".
    decoration.textureId = "#" + id;
    decoration.texture = Core::resourceManager.GetTexture(decoration.textureId);
    Core::resourceManager.UploadResource(id);
    // x and y are the picture's centre, as Draw shifts by half the size. The new entry goes to the
    // end, so the hover test reaches it after the older ones.
    decoration.x = 400;
    decoration.y = 300;
    decorations->push_back(std::move(decoration));
}

void GameMapEditor::MouseWheel(int steps)
{
    std::vector<MapDecoration>* decorations = Decorations();
    if (!decorations || selected_ < 0 || selected_ >= static_cast<int>(decorations->size()))
        return;
    MapDecoration& decoration = (*decorations)[static_cast<std::size_t>(selected_)];
    // One wheel step is 1/255 of full alpha, or 10/255 with Shift: 3 steps with Shift change it by
    // about 0.118. The clamp keeps the result within 0 to 1.
    const float step = static_cast<float>(steps) * (IsShiftDown() ? 10.0f : 1.0f) / 255.0f;
    decoration.alpha = std::clamp(decoration.alpha + step, 0.0f, 1.0f);
}

void GameMapEditor::Update(float)
{
    if (GameField* field = Field())
        field->DrawMapForBook(true);
}

void GameMapEditor::Draw()
{
    const IPoint offset = GetLayerOffset();
    const IPoint mouse = Core::Input::GetMousePos();
    Render::device->PushMatrix();
    // Takes the layer's offset out again, so the list, the preview and the help line are drawn in
    // the window coordinates that NameAt tests.
    Translate(IPoint(-offset.x, -offset.y));
    GameField* field = Field();
    if (field)
        field->AcceptMessage(Message("DrawMapForGameMapEditor"));
    const int name = NameAt(mouse);
    if (name >= 0) {
        const std::string& id = pictures_[cells_[static_cast<std::size_t>(name)].first];
        if (Render::Texture* preview = Core::resourceManager.GetTexture(id))
            preview->Draw(IPoint(mouse.x - preview->GetRect().width / 2, mouse.y - preview->GetRect().height / 2));
    }
    Render::BindFont("arial");
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const IRect& cell = cells_[i].second;
        // Pushed for the hovered name alone; the pop after the text has the same condition, so the
        // colour stack stays balanced.
        if (static_cast<int>(i) == name)
            Render::PushColor(Color(255, 0, 0, 255));
        Render::PrintText(static_cast<float>(cell.x), static_cast<float>(cell.y), cells_[i].first, 1.0f, 0);
        if (static_cast<int>(i) == name)
            Render::PopColor();
    }
    // The index is checked once more, since the list can have changed after the last mouse move.
    if (field && selected_ >= 0 && selected_ < static_cast<int>(field->levelMap.Decorations().size())) {
        const MapDecoration& decoration = field->levelMap.Decorations()[static_cast<std::size_t>(selected_)];
        const IPoint size = PictureSize(decoration);
        Render::device->PushMatrix();
        // Decorations live in layer coordinates, so the offset removed above is put back for the
        // frame.
        Translate(offset);
        Translate(IPoint(decoration.x, decoration.y));
        Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), decoration.angle);
        Render::device->ScaleUniform(decoration.scale);
        // The last transform set takes effect first: the picture is centred on the origin, then
        // scaled, turned and moved to its place, so the turn is about its centre.
        Translate(IPoint(-size.x / 2, -size.y / 2));
        // The frame is plain lines; texturing is switched back on for the text that follows.
        Render::device->EnableTexturing(false);
        Render::DrawRectFrame(IRect(0, 0, size.x, size.y));
        Render::device->EnableTexturing(true);
        Render::device->PopMatrix();
    }
    Render::BindFont("arial");
    Render::PrintText(5.0f, 5.0f, kHelpLine, 1.0f, 0);
    Render::device->PopMatrix();
}

void GameMapEditor::WriteMaps()
{
    GameField* field = Field();
    if (!field) {
        LogError("GameMapEditor: no \"GameField\" of \"GameLayer\"; \"GameMaps.xml\" is not written");
        return;
    }
    GameMapsWriter::WriteLevelMap(field->levelName, field->levelMap.Decorations());
}

void GameMapEditor::AcceptMessage(const Message& message)
{
    if (message.is("KeyPress")) {
        int code = 0;
        // Data that is not a number is ignored.
        if (!ScanInt(message.getData(), code))
            return;
        if (code == kF5) {
            Core::messageManager.putMessage(Message("StopGameMapEditor"));
            WriteMaps();
            return;
        }
        // The arrows need a selected decoration, whereas F5 above works without one.
        std::vector<MapDecoration>* decorations = selected_ >= 0 ? Decorations() : nullptr;
        if (!decorations || selected_ >= static_cast<int>(decorations->size()))
            return;
        MapDecoration& decoration = (*decorations)[static_cast<std::size_t>(selected_)];
        // Both keys of a pair toggle the same flag, so a second press of either undoes the first.
        if (code == kUp || code == kDown)
            decoration.flipy = !decoration.flipy;
        else if (code == kLeft || code == kRight)
            decoration.flipx = !decoration.flipx;
    } else if (message.is("StopGameMapEditor")) {
        // Only this editor's own layer: a dialog pushed over it stays.
        const Layer* top = Core::screen.GetTopLayer();
        // Without any layer the error is logged with an empty name, and popLayer is not reached.
        if (!top || top->GetName() != "GameMapEditor") {
            LogError("GameMapEditor: \"StopGameMapEditor\" while \"" + (top ? top->GetName() : std::string()) +
                     "\" is on top; nothing is popped");
            return;
        }
        Core::screen.popLayer();
    }
}
