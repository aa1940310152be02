/*
 * Runs bombs that each sit on a corner shared by four squares, and lets the level editor place,
 * drag, tune and delete them. A bomb goes from kArmed to kBurning when energy lies near it, to
 * kExploded when its fuse runs out and to kGone a little later; an unseen bomb stands still, so
 * UpdateAll refreshes visibility first. A bomb is tied to the board by the id TagSquares writes
 * into its squares, and code that places, moves, explodes or removes bombs has to keep those tags
 * in step. The collection owns the bombs; held and selected are plain pointers that must not
 * outlive them. Levels store position and radii, the state file also the running state.
 */
#include "game/field/features/BombFields.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <tinyxml.h>

#include "app/Input.h"
#include "foundation/Log.h"
#include "foundation/XmlAttributes.h"
#include "game/field/FieldState.h"
#include "game/field/GameField.h"
#include "game/field/Square.h"
#include "particles/EffectLibrary.h"
#include "particles/ParticleEffect.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/Draw2DShapes.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/TextPrint.h"
#include "render/Texture.h"

namespace {

// Every added bomb takes the next id; never reset.
int bombIdCounter = 0;

constexpr int kSquare = 44;
// The corner covers (x + 1, y + 1), so a bomb stands at 0 .. 198.
constexpr int kLastCorner = GameField::kBoardSize - 2;
// A walk wider than the board reaches nothing more; below -1 none is smaller.
constexpr int kMaxWalkRadius = GameField::kBoardSize;
constexpr int kKeyE = 0x45;

int ClampRadius(int r) { return std::clamp(r, -1, kMaxWalkRadius); }

}  // namespace

// --- one bomb ---

BombField::BombField(GameField* field) : field_(field)
{
    baseTexture = Core::resourceManager.GetTexture("#Bombonfield");
    topTexture = Core::resourceManager.GetTexture("#BombonfieldUp");
    const IRect size = topTexture ? topTexture->GetAllocatedRect() : IRect();
    // Half the top texture's size, negated, so that Draw centres the picture on the corner.
    // Without a top texture the offset comes from an empty rectangle.
    drawOffset = IPoint(-size.width / 2, -size.height / 2);
}

BombField::~BombField() = default;

bool BombField::PositionOnBoard(const IPoint& p) { return p.x >= 0 && p.x <= kLastCorner && p.y >= 0 && p.y <= kLastCorner; }

// Writes the tag over whatever the squares held, without checking whose it was. Tagging also
// clears earth and sets noChip; freeing with -1 lifts noChip but does not bring the earth back.
void BombField::TagSquares(const IPoint& at, int tag)
{
    if (!field_ || !PositionOnBoard(at))
        return;
    for (int dx = 0; dx < 2; ++dx)
        for (int dy = 0; dy < 2; ++dy) {
            // Null for the shared empty square: only real squares are tagged.
            Square* square = field_->WritableSquare(at.x + dx, at.y + dy);
            if (!square)
                continue;
            square->bombField = tag;
            square->noChip = tag >= 0;
            if (tag >= 0)
                square->earth = 0;
        }
}

ParticleEffect* BombField::LiveIdleEffect() const
{
    // The observer retires finished effects: touch only what is still alive.
    return idleEffect && effects.IsAlive(idleEffect) ? idleEffect : nullptr;
}

// Must run before Update and Draw, which both return early on the flag it sets. It also starts the
// idle effect, so a bomb that is never seen never creates one.
void BombField::UpdateVisibility()
{
    visible = false;
    if (field_) {
        const GameField::SquareRange range = field_->GetVisibleSquareRange();
        const int x = position.x, y = position.y;
        // The test takes the four diagonal neighbours, so a bomb partly in view still counts: at
        // (5, 5) it asks for (4, 4), (6, 4), (4, 6) and (6, 6).
        visible = range.Contains(IPoint(x - 1, y - 1)) || range.Contains(IPoint(x + 1, y - 1)) ||
                  range.Contains(IPoint(x - 1, y + 1)) || range.Contains(IPoint(x + 1, y + 1));
    }
    // Only a dormant or burning bomb has an idle effect, and a live one is kept rather than
    // started again each frame.
    if (!visible || (state != kArmed && state != kBurning) || LiveIdleEffect())
        return;
    idleEffect = nullptr;
    EffectLibrary& library = EffectLibrary::Instance();
    if (!library.Find("BombField")) {
        // The flag limits the logging, not the search: Find is asked again on later calls, so an
        // effect that turns up later still starts.
        if (!idleLookedUp_)
            library.GetEffect("BombField");  // logs the missing name
        idleLookedUp_ = true;
        return;
    }
    idleEffect = effects.AddEffect("BombField");
    // Relative to the picture's top left, since Draw shifts by drawOffset before it draws the
    // effects.
    idleEffect->SetPosition(FPoint(kSquare, kSquare));
    idleEffect->Reset();
}

// Nothing advances off screen: a burning fuse pauses when the bomb leaves the view and goes on
// from the same fuseTime when it returns.
void BombField::Update(float dt)
{
    if (!visible)
        return;
    switch (state) {
    case kExploded:
        // Half speed, so the bomb is kGone once dt has added up to more than 2.
        afterBangTime += dt * 0.5f;
        if (afterBangTime > 1)
            state = kGone;
        break;
    case kBurning:
        // fuseTime is a fraction of the whole fuse: it passes 1 once dt has added up to more than
        // 0.9.
        fuseTime += dt / 0.9f;
        if (fuseTime > 1)
            Explode();
        break;
    case kArmed: {
        // Radii from a file may be anything: below 1 nothing is looked at.
        if (radius > 3 || radius < 1 || !field_)
            break;
        // The searched block is 2 * radius squares wide around the corner, cut off at the board's
        // edges. With x = 10, radius 1 gives columns 10 to 11 and radius 3 gives 8 to 13; with x =
        // 0, radius 3 gives 0 to 3.
        const int c0 = std::max(0, position.x + 1 - radius), c1 = std::min(GameField::kBoardSize - 1, position.x + radius);
        const int r0 = std::max(0, position.y + 1 - radius), r1 = std::min(GameField::kBoardSize - 1, position.y + radius);
        for (int c = c0; c <= c1; ++c)
            for (int r = r0; r <= r1; ++r) {
                const Square* square = field_->GetSquare(c, r);
                // Energy in either of the two counters is enough.
                if (square->energyCount[0] > 0 || square->energyCount[1] > 0) {
                    if (EffectLibrary::Instance().Find("StartBombField")) {
                        ParticleEffect* start = effects.AddEffect("StartBombField");
                        start->SetPosition(FPoint(kSquare, kSquare));
                        start->Reset();
                    }
                    state = kBurning;
                    // The first energised square settles it; going on would start the effect once
                    // for each further one. The fuse begins to count on the next Update.
                    return;
                }
            }
        break;
    }
    default:
        break;
    }
}

void BombField::Explode()
{
    // State and tags change before the blast, so while ExplodeArea runs the bomb already counts as
    // exploded and its squares no longer carry its id or noChip.
    state = kExploded;
    TagSquares(position, -1);
    if (ParticleEffect* idle = LiveIdleEffect())
        idle->Finish();
    idleEffect = nullptr;
    if (field_)
        field_->ExplodeArea(ClampRadius(bangRadius), true, "BombStatic", "BombBoom3", position.x, position.y);
}

// Back to a dormant bomb with a full fuse. Position, radii, id and the squares' tags stay as they
// are, and the bomb is hidden until the next UpdateVisibility.
void BombField::ResetState()
{
    fuseTime = 0;
    afterBangTime = 0;
    state = kArmed;
    editorSelected = false;
    visible = false;
}

// Steps 1, 2, 3, 4, 5 and back to 1; a value outside that range, as a file may hold, also goes to
// 1.
void BombField::CycleRadius() { radius = radius >= 1 && radius < 5 ? radius + 1 : 1; }

// Steps 2, 3, 4 and back to 2. A value below 2 climbs by one for each press until it joins the
// cycle, and one above 4 drops to 2.
void BombField::CycleBangRadius() { bangRadius = bangRadius < 2 ? bangRadius + 1 : (bangRadius >= 4 ? 2 : bangRadius + 1); }

bool BombField::HitTest(const FPoint& point) const
{
    // The corner in field pixels. A bomb at (2, 3) has it at (132, 176), so x from 88 to 176 and y
    // from 132 to 220 hit, edges included: exactly its four squares.
    const float cx = static_cast<float>((position.x + 1) * kSquare), cy = static_cast<float>((position.y + 1) * kSquare);
    return std::fabs(point.x - cx) <= kSquare && std::fabs(point.y - cy) <= kSquare;
}

// The order and types must match the reads in LoadState. Five integers, two floats and the flag
// make 7 * 4 + 1 = 29 bytes, the kRecordSize by which the reader checks the count.
void BombField::SaveState(FieldStateWriter& out) const
{
    out.WriteInt(bangRadius);
    out.WriteFloat(fuseTime);
    out.WriteFloat(afterBangTime);
    out.WriteInt(position.x);
    out.WriteInt(position.y);
    out.WriteInt(radius);
    out.WriteInt(state);
    out.WriteBool(visible);
}

void BombField::Draw()
{
    if (!visible || state == kGone || !field_)
        return;
    Render::device->PushMatrix();
    // From here on the origin is the bomb's corner, so the overlays below use coordinates around
    // (0, 0).
    Render::device->Translate(math::Vector3(static_cast<float>((position.x + 1) * kSquare),
                                            static_cast<float>((position.y + 1) * kSquare), 0.0f));
    if (field_->editMode) {
        // Flat shapes need texturing off; it must be on again before the text and the bomb's
        // textures are drawn.
        Render::device->EnableTexturing(false);
        // 1. The bang area.
        const int a = std::clamp(bangRadius, -1, 8);
        Render::PushColor(editorSelected ? Color(255, 50, 50, 128) : Color(150, 10, 10, 80));
        // Moves the origin to the top left of the blast block, which ExplosionMaskHits indexes
        // from 0. For a = 2 that is -132 pixels with 6 squares a side; for a = -1 the side is 0
        // and nothing is drawn.
        const float back = static_cast<float>(-(a * kSquare + kSquare));
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(back, back, 0.0f));
        const int side = 2 * a + 2;
        for (int i = 0; i < side; ++i)
            for (int j = 0; j < side; ++j)
                if (GameField::ExplosionMaskHits(a, i, j)) {
                    Render::DrawRect(IRect(i * kSquare + 4, j * kSquare + 4, 36, 36));
                    Render::DrawRectFrame(IRect(i * kSquare, j * kSquare, kSquare, kSquare));
                }
        Render::device->PopMatrix();
        Render::PopColor();
        // 2. The detection square.
        const int r = std::clamp(radius, 0, 8);
        Render::PushColor(Color(10, 250, 10, 160));
        Render::DrawRectFrame(IRect(-r * kSquare, -r * kSquare, 2 * r * kSquare, 2 * r * kSquare));
        Render::PopColor();
        Render::device->EnableTexturing(true);
        // 3.
        if (editorSelected) {
            Render::BindFont("arial");
            Render::PrintText(0, -30, "Press 'e' to change activate radius.", 1.0f);
            Render::PrintText(0, -50, "Press Ctrl + 'e' to change explosive radius.", 1.0f);
        }
    }
    // After the bang the picture is gone, but the editor overlays above are still drawn until the
    // state becomes kGone.
    if (state != kExploded) {
        Render::device->Translate(math::Vector3(static_cast<float>(drawOffset.x), static_cast<float>(drawOffset.y), 0.0f));
        if (baseTexture)
            baseTexture->Draw(IPoint(0, 0));
        effects.Draw();
        if (topTexture)
            topTexture->Draw(IPoint(0, 0));
    }
    Render::device->PopMatrix();
}

// --- the collection ---

void BombFields::UpdateAll(float dt)
{
    for (const std::unique_ptr<BombField>& bomb : bombs) {
        bomb->UpdateVisibility();
        bomb->Update(dt);
    }
}

// Tags squares at once, so the position must be set before the call. The raw pointer is taken
// before the move and stays good: the vector holds unique_ptrs, so its growth moves the pointers,
// not the bombs.
void BombFields::Add(std::unique_ptr<BombField> bomb)
{
    bomb->id = ++bombIdCounter;
    bomb->TagSquares(bomb->position, bomb->id);
    bomb->editorSelected = true;
    selected = bomb.get();
    bombs.push_back(std::move(bomb));
}

void BombFields::ResetState()
{
    for (const std::unique_ptr<BombField>& bomb : bombs)
        bomb->ResetState();
}

// Frees the bombs but leaves the squares' tags alone.
void BombFields::Clear()
{
    bombs.clear();
    held = nullptr;
    selected = nullptr;
}

void BombFields::LoadFromXml(const rapidxml::xml_node<char>& root)
{
    // Old bombs go even when the level has no "BombFields" element.
    Clear();
    const auto* list = root.first_node("BombFields");
    if (!list)
        return;
    for (const auto* node = list->first_node("Bomb"); node; node = node->next_sibling("Bomb")) {
        auto bomb = std::make_unique<BombField>(field_);
        bomb->position = IPoint(Xml::RapidReadInt(node, "x"), Xml::RapidReadInt(node, "y"));
        bomb->radius = Xml::RapidReadInt(node, "radius");
        bomb->bangRadius = Xml::RapidReadInt(node, "bangRadius");
        // Checked before Add, so a bomb off the board takes no id and never enters the list.
        if (!BombField::PositionOnBoard(bomb->position)) {
            LogError("\"BombFields\": a \"Bomb\" at (" + std::to_string(bomb->position.x) + ", " +
                     std::to_string(bomb->position.y) + ") lies off the board and is left out");
            continue;
        }
        Add(std::move(bomb));
    }
}

// Writes just what an author sets. Ids are left out because Add hands out new ones on loading.
void BombFields::SaveToXml(TiXmlElement& root) const
{
    TiXmlElement* list = Xml::AddChild(&root, "BombFields");
    for (const std::unique_ptr<BombField>& bomb : bombs) {
        TiXmlElement* e = Xml::AddChild(list, "Bomb");
        Xml::WriteIntAsText(e, "x", bomb->position.x);
        Xml::WriteIntAsText(e, "y", bomb->position.y);
        Xml::WriteIntAsText(e, "radius", bomb->radius);
        Xml::WriteIntAsText(e, "bangRadius", bomb->bangRadius);
    }
}

bool BombFields::SaveState(FieldStateWriter& out) const
{
    out.WriteU32(static_cast<std::uint32_t>(bombs.size()));
    for (const std::unique_ptr<BombField>& bomb : bombs)
        bomb->SaveState(out);
    return true;
}

bool BombFields::LoadState(FieldStateReader& in)
{
    struct Record {
        std::int32_t bangRadius = 0, x = 0, y = 0, radius = 0, state = 0;
        float fuseTime = 0, afterBangTime = 0;
        bool visible = false;
    };
    std::uint32_t count = 0;
    if (!in.ReadCount(count, BombField::kRecordSize, kMaxBombs))
        return false;
    // Every record is read and checked before any bomb changes.
    std::vector<Record> records(count);
    for (Record& r : records) {
        in.ReadInt(r.bangRadius);
        in.ReadFloat(r.fuseTime);
        in.ReadFloat(r.afterBangTime);
        in.ReadInt(r.x);
        in.ReadInt(r.y);
        in.ReadInt(r.radius);
        in.ReadInt(r.state);
        in.ReadBool(r.visible);
        if (!in.Ok())
            return false;
        // A NaN fuse would never compare greater than 1 and the bomb would burn for ever, so such
        // times are refused. Radii pass unchecked because Update, Explode and Draw each bound them
        // when they use them.
        if (r.state < BombField::kGone || r.state > BombField::kExploded || !BombField::PositionOnBoard(IPoint(r.x, r.y)) ||
            !std::isfinite(r.fuseTime) || !std::isfinite(r.afterBangTime)) {
            LogError("Damaged bomb field record in the state file");
            in.Fail();
            return false;
        }
    }
    // Bombs past the count are freed; the rest are reused in order.
    bombs.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<BombField>& bomb = bombs[i];
        if (!bomb)
            bomb = std::make_unique<BombField>(field_);
        // Its effects belong to the bomb it was: they start again when it is seen.
        bomb->effects.KillAll();
        bomb->idleEffect = nullptr;
        const Record& r = records[i];
        bomb->bangRadius = r.bangRadius;
        bomb->fuseTime = r.fuseTime;
        bomb->afterBangTime = r.afterBangTime;
        bomb->position = IPoint(r.x, r.y);
        bomb->radius = r.radius;
        bomb->state = r.state;
        bomb->visible = r.visible;
        bomb->editorSelected = false;
        // The squares come back with their own section, tags and all.
        const Square* corner = field_ ? field_->GetSquare(r.x, r.y) : nullptr;
        // An untagged corner, as an exploded bomb leaves, gives no id; the bomb then keeps the one
        // it had, or -1 if it is new.
        bomb->id = corner && corner->bombField >= 0 ? corner->bombField : bomb->id;
    }
    // Either pointer may refer to a bomb that resize has just freed.
    held = nullptr;
    selected = nullptr;
    return true;
}

void BombFields::Draw(FeatureDrawPass pass)
{
    if (pass != FeatureDrawPass::Main)
        return;
    for (const std::unique_ptr<BombField>& bomb : bombs)
        bomb->Draw();
}

// --- the editor ---

void BombFields::SelectAt(const IPoint& cell, const FPoint& point)
{
    BombField* found = nullptr;
    for (const std::unique_ptr<BombField>& bomb : bombs)
        if (bomb->HitTest(point)) {
            found = bomb.get();
            break;
        }
    // Clears every bomb's selection mark, and with it also rearms all bombs and resets their
    // timers.
    ResetState();
    if (found) {
        held = found;
        selected = found;
        // The squares stay tagged at this place during the drag; DropHeld needs it to free them.
        dragOrigin = found->position;
        found->editorSelected = true;
        return;
    }
    if (!BombField::PositionOnBoard(cell))
        return;
    auto bomb = std::make_unique<BombField>(field_);
    bomb->position = cell;
    Add(std::move(bomb));
}

// Moves only the position, not the tags. Off the board the bomb stays at the last valid cell.
void BombFields::MoveHeld(const IPoint& cell)
{
    if (held && BombField::PositionOnBoard(cell))
        held->position = cell;
}

void BombFields::DropHeld()
{
    if (!held)
        return;
    // Free first, tag second: the old and new places may overlap. Going from (3, 3) to (4, 3)
    // shares column 4, and the other order would wipe the new tags there.
    held->TagSquares(dragOrigin, -1);
    held->TagSquares(held->position, held->id);
    held = nullptr;
}

// The index must be below bombs.size(). Squares and pointers are released before erase, which
// destroys the bomb.
void BombFields::Remove(std::size_t index)
{
    BombField* bomb = bombs[index].get();
    bomb->TagSquares(bomb->position, -1);
    if (held == bomb)
        held = nullptr;
    if (selected == bomb)
        selected = nullptr;
    bombs.erase(bombs.begin() + static_cast<std::ptrdiff_t>(index));
}

void BombFields::DeleteAt(const FPoint& point)
{
    for (std::size_t i = 0; i < bombs.size(); ++i)
        if (bombs[i]->HitTest(point)) {
            // Returns at once because the erase shifts the later indices; one click deletes one
            // bomb.
            Remove(i);
            return;
        }
}

void BombFields::CycleSelectedRadius()
{
    if (selected)
        selected->CycleRadius();
}

void BombFields::CycleSelectedBangRadius()
{
    if (selected)
        selected->CycleBangRadius();
}

// With the bomb tool, number 30, the click counts as handled even when it hits nothing.
bool BombFields::EditorMouseDown(const IPoint& cell, const FPoint& p, int tool, bool rightButton)
{
    if (tool != 30)
        return false;
    if (rightButton)
        DeleteAt(p);
    else
        SelectAt(cell, p);
    return true;
}

void BombFields::EditorMouseMove(const IPoint& cell, const FPoint&, int tool)
{
    if (tool == 30)
        MoveHeld(cell);
}

void BombFields::EditorMouseUp(const IPoint&, const FPoint&, int tool)
{
    if (tool == 30)
        DropHeld();
}

// Goes by positions, not tags: a bomb at (4, 7) is found from columns 4 to 5 and rows 7 to 8. The
// whole bomb goes, so its other three squares are freed too.
void BombFields::EraseSquareLink(int col, int row)
{
    for (std::size_t i = 0; i < bombs.size(); ++i) {
        const IPoint p = bombs[i]->position;
        if (col >= p.x && col <= p.x + 1 && row >= p.y && row <= p.y + 1) {
            Remove(i);
            return;
        }
    }
}

bool BombFields::EditorKeyDown(int virtualKey, int tool)
{
    if (tool != 30 || virtualKey != kKeyE)
        return false;
    if (IsControlDown())
        CycleSelectedBangRadius();
    else
        CycleSelectedRadius();
    // The key is taken even when no bomb is selected.
    return true;
}
