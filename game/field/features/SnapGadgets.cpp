/*
 * Lets energy on chosen squares take over the field's scroll and glide it towards an anchor point,
 * until energy reaches a releasing square or another gadget takes over. UpdateStates advances each
 * gadget's state and picks the active one, UpdateActiveScroll moves its glide, and
 * GetActiveSnapGadget hands the result to the caller. The same gadgets are read from and written
 * to level XML, saved and restored with the field's state, and edited with the mouse. SnapGadgets
 * owns them in gadgets_, while selected_, active_ and dragGadget_ are plain pointers into that
 * list and must be cleared before or as their gadget goes.
 */
#include "game/field/features/SnapGadgets.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <tinyxml.h>

#include "app/Input.h"
#include "foundation/Log.h"
#include "foundation/NumberText.h"
#include "foundation/XmlAttributes.h"
#include "game/field/FieldState.h"
#include "game/field/FieldView.h"
#include "game/field/GameField.h"
#include "game/field/features/CellPixels.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/Draw2DShapes.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/TextPrint.h"

namespace {

// These whole numbers are exact in a float, so DrawEditor and EditorWheel can compare against them
// with ==.
constexpr float kSlow = 308, kFast = 462, kFastest = 616;
// The anchor counts as hit within this many pixels.
constexpr int kAnchorReach = 20;

// An anchor read from a file may lie anywhere in int's range.
int Shifted(int value, int by)
{
    // The sum is made in a wider type and clamped, since overflowing an int is undefined. INT_MIN
    // shifted by -20 stays INT_MIN.
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(value) + by, INT_MIN, INT_MAX));
}

Color WithAlpha(Color c, std::uint8_t alpha)
{
    c.a = alpha;
    return c;
}

}  // namespace

// --- one gadget ---

float SnapGadget::GlideSpeed() const { return std::isfinite(scrollSpeed) && scrollSpeed > 0 ? scrollSpeed : 0.0f; }

// The scroll position that puts the anchor in the middle of the view. With a view 800 wide, an
// anchor at x 1000 gives 600. The subtraction is widened because the anchor can hold any int.
FPoint SnapGadget::Target() const
{
    return FPoint(static_cast<float>(static_cast<long long>(anchor.x) - FieldViewRect.width / 2),
                  static_cast<float>(static_cast<long long>(anchor.y) - FieldViewRect.height / 2));
}

// Makes at most one state change per call and returns the resulting state. If a type 0 square and
// a releasing square are both lit, the gadget holds on this call and releases on the next. Nothing
// changes without a field or during the start sequence.
int SnapGadget::CheckEnergy()
{
    if (!field || field->startSequenceRunning)
        return state;
    for (const Item& item : items) {
        // HasSquare must come first, because items can lie outside the field and GetSquare's
        // result is used directly.
        if (!field->HasSquare(item.column, item.row) || field->GetSquare(item.column, item.row)->energyCount[0] <= 0)
            continue;
        if (item.type == 0 && state == kWaiting) {
            state = kHolding;
            break;
        }
        if (item.type != 0 && state == kHolding) {
            state = kReleased;
            break;
        }
    }
    return state;
}

// Starts a straight glide from p and works out rate, the share of the way covered per unit of dt.
// A distance of 616 at speed 308 gives 0.5, so the glide takes 2 units.
void SnapGadget::StartScroll(const FPoint& p)
{
    start = current = p;
    progress = 0;
    const FPoint target = Target();
    const float dx = target.x - p.x, dy = target.y - p.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    // Already at the target: any rate will do, and dividing by the distance must be avoided.
    if (d == 0.0f) {
        rate = 1;
        return;
    }
    const float speed = GlideSpeed();
    if (IsPresetSnapSpeed(scrollSpeed)) {
        const float levelSpeed = field ? field->energyFlowRate : 6.0f;
        // Preset speeds follow the level's energy flow, with 6 as the neutral value: a flow of 12
        // doubles the rate. Other speeds are used as they are.
        rate = (levelSpeed / 6.0f * speed) / d;
    } else {
        rate = speed / d;
    }
}

void SnapGadget::UpdateScroll(float dt)
{
    progress += rate * dt;
    // The target is worked out afresh each time, so an anchor moved during a glide bends the path
    // at once.
    const FPoint target = Target();
    if (progress < 1.0f)
        current = FPoint(start.x + progress * (target.x - start.x), start.y + progress * (target.y - start.y));
    else
        current = target;
}

// Returns kAnchor, the index of an item, or kNone. The anchor is tested first and so wins over an
// item beneath it, and the first of several items on one cell wins.
int SnapGadget::HitTest(const IPoint& p, int col, int row) const
{
    if (std::abs(static_cast<long long>(anchor.x) - p.x) <= kAnchorReach &&
        std::abs(static_cast<long long>(anchor.y) - p.y) <= kAnchorReach)
        return kAnchor;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].column == col && items[i].row == row)
            return static_cast<int>(i);
    return kNone;
}

// A coordinate of -1 counts as an anchor that isn't set. A complete gadget also needs one item of
// type 0 and one of type 1; WriteLevel leaves out the rest.
bool SnapGadget::IsComplete() const
{
    if (anchor.x == -1 || anchor.y == -1 || items.empty())
        return false;
    const bool grab = std::any_of(items.begin(), items.end(), [](const Item& i) { return i.type == 0; });
    const bool drop = std::any_of(items.begin(), items.end(), [](const Item& i) { return i.type == 1; });
    return grab && drop;
}

void SnapGadget::DrawEditor(int mode, float alpha) const
{
    const bool faint = mode == 1;
    const Color grab = WithAlpha(Color(0, 255, 0), faint ? 63 : 127);
    const Color drop = WithAlpha(Color(255, 0, 0), faint ? 63 : 127);
    const Color text = WithAlpha(Color(255, 255, 255), faint ? 63 : 223);
    const Color box = WithAlpha(Color(255, 127, 0), faint ? 127 : 191);
    const float ax = static_cast<float>(anchor.x), ay = static_cast<float>(anchor.y);
    Render::PushAlpha(alpha);

    Render::device->EnableTexturing(false);
    // The lines go first so that the squares drawn next cover their ends.
    for (const Item& item : items) {
        Render::PushColor(item.type == 0 ? grab : drop);
        Render::DrawLine(FPoint(ax - 14, ay - 14),
                         FPoint(static_cast<float>(cellpixels::Of(item.column)), static_cast<float>(cellpixels::Of(item.row))));
        Render::PopColor();
    }
    for (const Item& item : items) {
        const IRect square(cellpixels::Of(item.column), cellpixels::Of(item.row), 44, 44);
        Render::PushColor(item.type == 0 ? grab : drop);
        Render::DrawRect(square);
        Render::DrawRectFrame(square);
        Render::PopColor();
    }

    Render::device->EnableTexturing(true);
    Render::BindFont("arial");
    Render::PushColor(text);
    // Each kind is numbered separately in list order, and the final counts are printed again on
    // the anchor's box.
    int grabs = 0, drops = 0;
    for (const Item& item : items) {
        const float x = static_cast<float>(cellpixels::Of(item.column) + 3);
        if (item.type == 0)
            Render::PrintText(x, static_cast<float>(cellpixels::Of(item.row) + 28), "grab " + std::to_string(++grabs));
        else
            Render::PrintText(x, static_cast<float>(cellpixels::Of(item.row) + 2), "drop " + std::to_string(++drops));
    }
    Render::PopColor();

    Render::device->EnableTexturing(false);
    Render::PushColor(box);
    // The box reaches 20 pixels each way, the same distance at which HitTest accepts the anchor.
    Render::DrawRect(IRect(Shifted(anchor.x, -20), Shifted(anchor.y, -20), 40, 40));
    Render::PopColor();
    Render::device->EnableTexturing(true);
    Render::PushColor(text);
    std::string speed;
    if (scrollSpeed == kSlow)
        speed = "slow";
    else if (scrollSpeed == kFast)
        speed = "fast";
    else if (scrollSpeed == kFastest)
        speed = "fastest";
    else
        speed = GeneralFloatText(scrollSpeed);
    Render::PrintText(ax - 18, ay + 10, std::to_string(grabs), 1.0f, 0, true);
    Render::PrintText(ax - 18, ay - 2, std::to_string(drops), 1.0f, 0, true);
    Render::PrintText(ax - 18, ay - 14, speed, 1.0f, 0, true);
    Render::PopColor();
    Render::PopColor();
}

// --- the gadgets ---

void SnapGadgets::ClearPointers()
{
    selected_ = nullptr;
    active_ = nullptr;
    dragGadget_ = nullptr;
    dragPart_ = SnapGadget::kNone;
}

void SnapGadgets::Clear()
{
    gadgets_.clear();
    ClearPointers();
}

// Position and progress can stay as they are, because StartScroll sets them again when a gadget
// next starts to hold.
void SnapGadgets::Reset()
{
    for (const auto& gadget : gadgets_)
        gadget->state = SnapGadget::kWaiting;
    ClearPointers();
}

void SnapGadgets::ReadLevel(const rapidxml::xml_node<char>& root)
{
    // Done before looking for the element, so a level without one doesn't keep the gadgets of the
    // previous level.
    Clear();
    const rapidxml::xml_node<char>* element = root.first_node(kElement);
    if (!element)
        return;
    for (const auto* g = element->first_node("Gadget"); g; g = g->next_sibling("Gadget")) {
        auto gadget = std::make_unique<SnapGadget>();
        gadget->anchor = IPoint(Xml::RapidReadInt(g, "x"), Xml::RapidReadInt(g, "y"));
        gadget->scrollSpeed = Xml::RapidReadFloat(g, "scrollSpeed");
        for (const auto* i = g->first_node("Item"); i; i = i->next_sibling("Item"))
            gadget->items.push_back(
                SnapGadget::Item{Xml::RapidReadInt(i, "x"), Xml::RapidReadInt(i, "y"), Xml::RapidReadInt(i, "type")});
        if (gadget->items.empty())
            continue;
        gadget->field = field_;
        // Taken before the move. The object itself stays where it is when its unique_ptr is moved,
        // so the pointer remains good, and the last gadget read ends up selected.
        selected_ = gadget.get();
        gadgets_.push_back(std::move(gadget));
    }
}

void SnapGadgets::WriteLevel(TiXmlElement& root) const
{
    TiXmlElement* element = Xml::AddChild(&root, kElement);
    for (const auto& gadget : gadgets_) {
        if (!gadget->IsComplete())
            continue;
        TiXmlElement* g = Xml::AddChild(element, "Gadget");
        Xml::WriteIntAsText(g, "x", gadget->anchor.x);
        Xml::WriteIntAsText(g, "y", gadget->anchor.y);
        Xml::WriteString(g, "scrollSpeed", GeneralFloatText(gadget->scrollSpeed));
        for (const SnapGadget::Item& item : gadget->items) {
            TiXmlElement* i = Xml::AddChild(g, "Item");
            Xml::WriteIntAsText(i, "x", item.column);
            Xml::WriteIntAsText(i, "y", item.row);
            Xml::WriteIntAsText(i, "type", item.type);
        }
    }
}

// LoadState reads these values back in exactly this order, so both must change together. The
// active gadget isn't recorded: after a load, UpdateStates picks up a gadget that is still holding
// and restarts its glide from the camera's target.
bool SnapGadgets::SaveState(FieldStateWriter& out) const
{
    out.WriteInt(static_cast<std::int32_t>(gadgets_.size()));
    for (const auto& gadget : gadgets_) {
        out.WriteInt(static_cast<std::int32_t>(gadget->items.size()));
        for (const SnapGadget::Item& item : gadget->items) {
            out.WriteInt(item.column);
            out.WriteInt(item.row);
            out.WriteInt(item.type);
        }
        out.WriteFloat(gadget->current.x);
        out.WriteFloat(gadget->current.y);
        out.WriteFloat(gadget->scrollSpeed);
        out.WriteFloat(gadget->progress);
        out.WriteFloat(gadget->rate);
        out.WriteInt(gadget->anchor.x);
        out.WriteInt(gadget->anchor.y);
        out.WriteFloat(gadget->start.x);
        out.WriteFloat(gadget->start.y);
        out.WriteInt(gadget->state);
    }
    return true;
}

bool SnapGadgets::LoadState(FieldStateReader& in)
{
    std::uint32_t count = 0;
    if (!in.ReadCount(count, kGadgetRecordSize, kMaxItems)) {
        LogError("Snap gadgets: the saved count is damaged");
        return false;
    }
    // Everything is read into separate records first, so a damaged state returns false with the
    // present gadgets untouched.
    std::vector<SnapGadget> records(count);
    for (SnapGadget& g : records) {
        std::uint32_t items = 0;
        if (!in.ReadCount(items, kItemRecordSize, kMaxItems))
            break;
        g.items.resize(items);
        for (SnapGadget::Item& item : g.items) {
            in.ReadInt(item.column);
            in.ReadInt(item.row);
            in.ReadInt(item.type);
        }
        in.ReadFloat(g.current.x);
        in.ReadFloat(g.current.y);
        in.ReadFloat(g.scrollSpeed);
        in.ReadFloat(g.progress);
        in.ReadFloat(g.rate);
        in.ReadInt(g.anchor.x);
        in.ReadInt(g.anchor.y);
        in.ReadFloat(g.start.x);
        in.ReadFloat(g.start.y);
        in.ReadInt(g.state);
        if (!in.Ok())
            break;
        // NaN or infinity would spread through the glide into the scroll position, so one such
        // value rejects the whole state, as does a state number outside kWaiting to kDone.
        const float floats[] = {g.current.x, g.current.y, g.scrollSpeed, g.progress, g.rate, g.start.x, g.start.y};
        const bool finite = std::all_of(std::begin(floats), std::end(floats), [](float f) { return std::isfinite(f); });
        if (!finite || g.state < SnapGadget::kWaiting || g.state > SnapGadget::kDone) {
            // Marks the reader as failed, which the check after the loop relies on.
            in.Fail();
            break;
        }
    }
    if (!in.Ok()) {
        LogError("Snap gadgets: a saved record is damaged");
        return false;
    }
    // Must come before the resize, which may destroy the gadgets these pointers refer to.
    ClearPointers();
    gadgets_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Growing the list adds null entries, which need an object; existing gadgets are reused.
        if (!gadgets_[i])
            gadgets_[i] = std::make_unique<SnapGadget>();
        SnapGadget& gadget = *gadgets_[i];
        SnapGadget& read = records[i];
        gadget.items = std::move(read.items);
        gadget.current = read.current;
        gadget.scrollSpeed = read.scrollSpeed;
        gadget.progress = read.progress;
        gadget.rate = read.rate;
        gadget.anchor = read.anchor;
        gadget.start = read.start;
        gadget.state = read.state;
        // The field pointer isn't part of a saved record, so it is set from the owner.
        gadget.field = field_;
    }
    return true;
}

void SnapGadgets::UpdateActiveScroll(float dt)
{
    if (active_)
        active_->UpdateScroll(dt);
}

// Runs each gadget that isn't done through CheckEnergy and keeps at most one active. A done gadget
// is skipped until Reset or a load gives it another state.
void SnapGadgets::UpdateStates(float dt)
{
    for (const auto& owned : gadgets_) {
        SnapGadget* gadget = owned.get();
        if (gadget->state == SnapGadget::kDone)
            continue;
        const int s = gadget->CheckEnergy();
        if (s == SnapGadget::kReleased) {
            if (gadget == active_) {
                gadget->state = SnapGadget::kDone;
                active_ = nullptr;
            }
        } else if (s == SnapGadget::kHolding && gadget != active_) {
            // The newcomer ends the previous hold for good. If two gadgets start holding in the
            // same call, the later one in the list wins and the earlier is done.
            if (active_)
                active_->state = SnapGadget::kDone;
            active_ = gadget;
            const FPoint from = field_ ? field_->cameraTarget : FPoint();
            // Rounded so that the glide starts on a whole pixel.
            gadget->StartScroll(FPoint(std::round(from.x), std::round(from.y)));
        }
    }
    if (selected_)
        pulseTime += dt;
}

// Without an active gadget it returns false and leaves target unwritten. Reaching the anchor
// doesn't end the hold, so finished is false here; a release or a newer gadget ends it.
bool SnapGadgets::GetActiveSnapGadget(FieldSnapTarget& target) const
{
    if (!active_)
        return false;
    target.wantedScroll = active_->current;
    target.speed = active_->GlideSpeed();
    target.finished = false;
    return true;
}

void SnapGadgets::DrawAll(int mode) const
{
    for (const auto& gadget : gadgets_)
        gadget->DrawEditor(mode, 1.0f);
    // The selected gadget is drawn a second time on top, with an alpha that swings between 0 and 1
    // about every 1.57 units of pulseTime.
    if (selected_)
        selected_->DrawEditor(mode, std::clamp((std::sin(4.0f * pulseTime) + 1.0f) * 0.5f, 0.0f, 1.0f));
}

void SnapGadgets::Draw(FeatureDrawPass pass)
{
    if (pass == FeatureDrawPass::SnapMode1)
        DrawAll(1);
    else if (pass == FeatureDrawPass::SnapMode2)
        DrawAll(2);
}

// Picks up the first gadget hit, or creates one if none is. Pressing an anchor selects its gadget,
// while pressing an item starts a drag and leaves nothing selected.
void SnapGadgets::EditorMouseDown(const IPoint& p, int col, int row, bool ctrl)
{
    selected_ = nullptr;
    for (const auto& gadget : gadgets_) {
        const int part = gadget->HitTest(p, col, row);
        if (part == SnapGadget::kNone)
            continue;
        if (part == SnapGadget::kAnchor) {
            selected_ = gadget.get();
        } else if (ctrl) {
            // The drag leaves a copy behind.
            const SnapGadget::Item copy = gadget->items[static_cast<std::size_t>(part)];
            // The copy is appended, so the index in part still names the original, which is the
            // one dragged away.
            gadget->items.push_back(copy);
        }
        dragGadget_ = gadget.get();
        dragPart_ = part;
        return;
    }
    auto gadget = std::make_unique<SnapGadget>();
    gadget->anchor = p;
    // Both items start on the clicked cell. HitTest finds the type 0 item first, so dragging from
    // there uncovers the other.
    gadget->items.push_back(SnapGadget::Item{col, row, 0});
    gadget->items.push_back(SnapGadget::Item{col, row, 1});
    gadget->field = field_;
    selected_ = gadget.get();
    gadgets_.push_back(std::move(gadget));
}

// Removes one item or one whole gadget per click. It searches from the end, so of overlapping
// gadgets the newest goes first, the opposite of EditorMouseDown.
void SnapGadgets::EditorRemoveAt(const IPoint& p, int col, int row)
{
    for (std::size_t i = gadgets_.size(); i-- > 0;) {
        SnapGadget* gadget = gadgets_[i].get();
        const int part = gadget->HitTest(p, col, row);
        if (part == SnapGadget::kNone)
            continue;
        if (part >= 0)
            gadget->items.erase(gadget->items.begin() + part);
        // Losing its last item removes the gadget too. The pointers are compared and cleared
        // before the erase, which destroys the object.
        if (part == SnapGadget::kAnchor || gadget->items.empty()) {
            if (selected_ == gadget)
                selected_ = nullptr;
            if (active_ == gadget)
                active_ = nullptr;
            gadgets_.erase(gadgets_.begin() + static_cast<std::ptrdiff_t>(i));
        }
        break;
    }
    // Erasing an item shifts the indices after it, so a remembered drag part could name the wrong
    // item.
    dragGadget_ = nullptr;
    dragPart_ = SnapGadget::kNone;
}

void SnapGadgets::EditorDrag(const IPoint& p, int col, int row)
{
    if (!dragGadget_)
        return;
    if (dragPart_ == SnapGadget::kAnchor) {
        dragGadget_->anchor = p;
    } else if (dragPart_ >= 0 && static_cast<std::size_t>(dragPart_) < dragGadget_->items.size()) {
        dragGadget_->items[static_cast<std::size_t>(dragPart_)].column = col;
        dragGadget_->items[static_cast<std::size_t>(dragPart_)].row = row;
    }
}

// Shift changes the speed by 10 per step and stops at 0. Ctrl goes from slow to fast to fastest
// and back to slow, and any other speed becomes slow. Shift wins if both are held.
void SnapGadgets::EditorWheel(int step, bool shift, bool ctrl)
{
    if (!selected_)
        return;
    if (shift) {
        selected_->scrollSpeed = std::max(0.0f, selected_->scrollSpeed + 10.0f * static_cast<float>(step));
    } else if (ctrl) {
        const float s = selected_->scrollSpeed;
        selected_->scrollSpeed = s == kSlow ? kFast : s == kFast ? kFastest : kSlow;
    }
}

// Moves what lies inside the given squares. Items and anchor are tested one by one, so a gadget
// can be moved in part. An offset of one column moves an item by 1 and an anchor by 44 pixels.
void SnapGadgets::Shift(const IRect& squares, const IPoint& offset)
{
    const IRect pixels(squares.x * 44, squares.y * 44, squares.width * 44, squares.height * 44);
    for (const auto& gadget : gadgets_) {
        for (SnapGadget::Item& item : gadget->items)
            if (squares.ContainsInclusive(IPoint(item.column, item.row))) {
                item.column += offset.x;
                item.row += offset.y;
            }
        if (pixels.ContainsInclusive(gadget->anchor))
            gadget->anchor = IPoint(gadget->anchor.x + 44 * offset.x, gadget->anchor.y + 44 * offset.y);
    }
}

// Returns true when the gadget tool is on, whether or not the click hit something.
bool SnapGadgets::EditorMouseDown(const IPoint& cell, const FPoint& p, int tool, bool rightButton)
{
    if (tool != kTool)
        return false;
    if (rightButton)
        EditorRemoveAt(p.ToIPoint(), cell.x, cell.y);
    else
        EditorMouseDown(p.ToIPoint(), cell.x, cell.y, IsControlDown());
    return true;
}

void SnapGadgets::EditorMouseMove(const IPoint& cell, const FPoint& p, int tool)
{
    if (tool == kTool)
        EditorDrag(p.ToIPoint(), cell.x, cell.y);
}

void SnapGadgets::EditorMouseUp(const IPoint& cell, const FPoint& p, int tool)
{
    (void)cell;
    (void)p;
    (void)tool;
    // Cleared whatever the tool is, so changing tools in the middle of a drag can't leave it
    // hanging.
    dragGadget_ = nullptr;
    dragPart_ = SnapGadget::kNone;
}

void SnapGadgets::EditorMouseWheel(const IPoint& cell, int delta)
{
    (void)cell;
    if (!field_ || field_->editTool != kTool || delta == 0)
        return;
    // Just the sign of delta counts, so a large wheel movement is still one step.
    EditorWheel(delta > 0 ? 1 : -1, IsShiftDown(), IsControlDown());
}
