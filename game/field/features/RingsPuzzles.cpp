// The rings puzzles' model: the level element, the state record, the turning
// rings, the solved test and its channel, the hint, and the editor's tool.

#include "game/field/features/RingsPuzzles.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <tinyxml.h>

#include "MM/Manager.h"
#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "foundation/XmlAttributes.h"
#include "game/field/FieldState.h"
#include "game/field/GameField.h"
#include "game/state/GameInfo.h"
#include "gui/Widget.h"
#include "gui/WidgetCursor.h"
#include "particles/ParticleEffect.h"
#include "render/ResourceManagerImpl.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDegrees = 180.0f / kPi;
// Directions 0 to 3 are row + 1, column + 1, row - 1 and column - 1. Holes, exits, the editor's
// boxes and the opened channel are all numbered this way, so the two tables must stay in step.
constexpr int kStepX[4] = {0, 1, 0, -1};
constexpr int kStepY[4] = {1, 0, -1, 0};
constexpr int kSquare = 44;
// Degrees a followed ring turns at most per second.
constexpr float kFollowSpeed = 450.0f;

void LogRings(const std::string& text) { Log::Instance().Write("Rings: " + text); }

// A tube, barrier or blocks puzzle already has the square.
bool OtherPuzzleHolds(const Square& square)
{
    return square.tubePuzzle != -1 || square.barrier != -1 || square.blockPuzzle != -1;
}

// Into -180..180, for any finite value.
float Wrap180(float a)
{
    if (!std::isfinite(a))
        return a;
    // Brings large values down in one go. Subtracting 360 repeatedly would take long, and for a
    // huge float it would not change the value at all, so the loop below would never end. 725
    // becomes 5 here.
    if (std::fabs(a) > 540.0f)
        a = std::fmod(a, 360.0f);
    while (a > 180.0f)
        a -= 360.0f;
    while (a < -180.0f)
        a += 360.0f;
    return a;
}

// The remainder in C++ takes the sign of the value, so negative results are lifted by count:
// Wrap(-1, 8) is 7. count must be positive.
int Wrap(int value, int count)
{
    const int rest = value % count;
    return rest < 0 ? rest + count : rest;
}

bool OnBoard(int col, int row)
{
    return col >= 0 && col < GameField::kBoardSize && row >= 0 && row < GameField::kBoardSize;
}

std::string HolesText(const int holes[4])
{
    std::string text;
    for (int i = 0; i < 4; ++i)
        text += holes[i] ? '1' : '0';
    return text;
}

void SetCursorPressed()
{
    if (GUI::WidgetCursor* cursor = GUI::Widget::GetCursor())
        cursor->SetPressed();
}

void SetCursorActive()
{
    if (GUI::WidgetCursor* cursor = GUI::Widget::GetCursor())
        cursor->SetActive();
}

}  // namespace

// --- one ring ---

void RingsPuzzle::Ring::Update(float dt)
{
    // Kept for the speed measurement after the switch, which drives the volume of the drag sound.
    const float before = angle;
    glint.Update(dt);
    switch (mode) {
    case kFollow: {
        // The dot product of two unit vectors can land slightly outside -1..1 through rounding,
        // and acos would then give NaN. acos yields the size of the turn, the sign of the cross
        // product its direction.
        const float c = math::Clamp(-1.0f, 1.0f, grabVector.Dot(dragVector));
        const float cross = grabVector.Cross(dragVector);
        float a = std::acos(c) * math::Sign(cross);
        // The limit in radians for this update: with dt = 0.02 a ring turns at most 9 degrees,
        // however far the mouse has jumped.
        const float limit = kFollowSpeed * dt / kDegrees;
        a = math::Clamp(-limit, limit, a);
        angle += a * kDegrees;
        stepTurn += a * kDegrees;
        // The degrees turned in this update are kept as momentum; ChooseSnap reads them when the
        // ring is let go. grabVector turns along with the ring, so the angle left between it and
        // dragVector is what still has to be caught up.
        spin = a * kDegrees;
        grabVector.Rotate(a);
        // Seconds against radians: a near stand-still catches up at once.
        if (dt > std::fabs(a)) {
            spin = 0;
            grabVector = dragVector;
        }
        break;
    }
    case kSnap: {
        // snapTarget counts steps, so target 2 with a step of 45 means 90 degrees. The wrapped
        // difference takes the shorter way round. The ring covers a share of the remaining way, at
        // most 15 degrees per update, so it slows down as it arrives: 90 degrees off with dt =
        // 0.02 gives 7.2.
        const float t = Wrap180(static_cast<float>(snapTarget) * step);
        const float d = Wrap180(t - angle);
        const float s = math::Clamp(-15.0f, 15.0f, d * 4.0f * dt);
        angle += s;
        stepTurn += s;
        if (std::fabs(d) < 1.0f) {
            mode = kRest;
            stepTurn += d;
            // Lands on the exact angle, so small errors do not build up over many turns and
            // QuarterTurn finds the ring within its tolerance.
            angle = t;
            MM::Manager::Instance().PlaySample("RingsStop", false);
        }
        break;
    }
    case kSpin: {
        // Free running after a release. spin loses about four times its value per second; once it
        // is below 1, ChooseSnap is asked on each update whether a quarter turn is near enough,
        // and if not, the ring rolls on until spin is smaller than dt.
        const float s = math::Clamp(-15.0f, 15.0f, spin * 30.0f * dt);
        spin -= spin * 4.0f * dt;
        angle += s;
        stepTurn += s;
        if (std::fabs(spin) < std::fabs(dt)) {
            mode = kRest;
            angle += spin;
            stepTurn += spin;
            spin = 0;
            MM::Manager::Instance().PlaySample("RingsStop", false);
        } else if (std::fabs(spin) < 1.0f) {
            ChooseSnap();
        }
        break;
    }
    default:
        break;
    }
    // stepTurn collects the degrees turned since the last counted step. Angles grow against the
    // position numbers, angle being -45 times position, hence the minus: from position 0 a
    // stepTurn of 46 gives position 7 and leaves 1 degree for later. The guards also keep Wrap
    // from dividing by zero.
    if (step > 0 && positions > 0 && std::fabs(stepTurn) >= step) {
        const float sign = math::Sign(stepTurn);
        position = Wrap(position - static_cast<int>(sign), positions);
        stepTurn -= sign * step;
    }
    // 1 stands for the full following speed. The volume chases this value, rising by 3 and falling
    // by 2 per second, so the sound swells and fades instead of jumping.
    const float speed = dt > 0 ? std::fabs(before - angle) / dt / kFollowSpeed : 0.0f;
    const float volume = dragVolume;
    if (speed > dragVolume)
        dragVolume = std::min(1.0f, dragVolume + 3.0f * dt);
    if (dragVolume > speed)
        dragVolume = std::max(0.0f, dragVolume - 2.0f * dt);
    // The sound system is touched only when the volume has changed. If the remembered channel no
    // longer plays, a new loop is started and its number replaces the old one.
    if (dragVolume != volume) {
        MM::Manager& sound = MM::Manager::Instance();
        if (soundChannel != -1 && sound.IsSamplePlaying(soundChannel)) {
            sound.SetSampleVolume(soundChannel, dragVolume);
            if (dragVolume <= 0)
                StopSound();
        } else if (dragVolume > 0) {
            // A silent loop would never be stopped.
            soundChannel = sound.Play("DragMove", true, dragVolume, false, 1.0f);
        }
    }
    // Wrapped last. Wrapping before the speed was measured would make a small turn across 180
    // degrees look like almost a full circle.
    angle = Wrap180(angle);
}

// Forgets the channel after stopping it, so a repeated call does nothing and cannot stop a sound
// that has since been given the same number.
void RingsPuzzle::Ring::StopSound()
{
    if (soundChannel != -1)
        MM::Manager::Instance().StopSample(soundChannel);
    soundChannel = -1;
}

// Decides what a ring does when it is let go or its spin has nearly run out: it keeps spinning
// above 1 degree per update, otherwise it looks for a resting place.
void RingsPuzzle::Ring::ChooseSnap()
{
    if (std::fabs(spin) > 1.0f) {
        mode = kSpin;
        return;
    }
    float best = 0;
    // Only even candidates are tried. With a step of 45 these are the quarter turns 0, 90, 180 and
    // 270, the angles at which holes can line up with exits.
    for (int candidate = 0; candidate < 8; candidate += 2) {
        const float difference = Wrap180(Wrap180(static_cast<float>(candidate) * step) - angle);
        if (candidate == 0 || std::fabs(difference) < std::fabs(best)) {
            best = difference;
            snapTarget = candidate;
        }
    }
    // Outer rings must be closer to a quarter turn before they are pulled in: ring 1 snaps from
    // less than 37.5 degrees away, ring 4 from less than 25. A ring outside that range may come to
    // rest between quarter turns, and QuarterTurn then reports -1.
    if (std::fabs(best) * (1.0f + static_cast<float>(index) / 5.0f) < 45.0f)
        mode = kSnap;
    else
        mode = std::fabs(spin) > 0 ? kSpin : kRest;
}

// How many quarter turns q the ring has made, counted so that the angle is -90 times q. A hole i
// then points in direction (i + q) % 4. The result is -1 while the ring moves or when it rests a
// degree or more off a quarter turn, so callers must test for it.
int RingsPuzzle::Ring::QuarterTurn() const
{
    if (mode != kRest)
        return -1;
    int best = -1;
    float nearest = 0;
    for (int q = 0; q < 4; ++q) {
        const float distance = std::fabs(Wrap180(Wrap180(-90.0f * static_cast<float>(q)) - angle));
        if (best == -1 || distance < nearest) {
            best = q;
            nearest = distance;
        }
    }
    return nearest < 1.0f ? best : -1;
}

// --- one puzzle ---

RingsPuzzle::RingsPuzzle()
{
    if (ParticleEffect* effect = hint.AddEffect("mouse_circle")) {
        effect->SetPosition(FPoint(0, 0));
        effect->Reset();
        effect->UploadResources();
    }
    StartPause();
}

// The time until the next glint wave has a random part, so several puzzles on the board do not
// stay in step.
void RingsPuzzle::StartPause()
{
    pauseTimer.delay = 0;
    pauseTimer.Start(0, 12.0f + 10.0f * math::RandFraction());
}

// Cells are 44 pixels wide, so half a cell is added: the puzzle at (3, 2) has its centre at (154,
// 110).
FPoint RingsPuzzle::Centre() const
{
    return FPoint(static_cast<float>(x * kSquare + 22), static_cast<float>(y * kSquare + 22));
}

// In the editor the present positions become the starting ones; in play the rings go back to the
// starting positions. The angle is then rebuilt from the position, for example position 6 gives
// -270, wrapped to 90.
void RingsPuzzle::Reset(bool editor)
{
    hintAlpha = 0;
    hintTimer = -20;
    fade = 1;
    solved = visible = energyReached = false;
    for (Ring& ring : rings) {
        ring.mode = Ring::kRest;
        ring.locked = false;
        ring.dragVolume = 0;
        ring.stepTurn = 0;
        ring.spin = 0;
        ring.StopSound();
        if (editor)
            ring.savedPosition = ring.position;
        else
            ring.position = ring.savedPosition;
        ring.angle = Wrap180(-45.0f * static_cast<float>(ring.position));
    }
}

void RingsPuzzle::StopSounds()
{
    for (Ring& ring : rings)
        ring.StopSound();
}

void RingsPuzzle::Update(float dt)
{
    if (solved && fade > 0)
        fade = std::max(0.0f, fade - 2.0f * dt);
    waveTimer.Update(dt);
    pauseTimer.Update(dt);
    const int n = static_cast<int>(rings.size());
    // The pause and the glint wave alternate. Each finished timer is set to idle before the other
    // is started, so the change happens once. The rings light up from the inside outward: with
    // four entries the delays are 0.25, 0.5 and 0.75.
    if (pauseTimer.state == CustomAnimator::kFinished) {
        pauseTimer.state = CustomAnimator::kIdle;
        for (int j = 1; j < n; ++j) {
            CosinusAnimator& glint = rings[static_cast<std::size_t>(j)].glint;
            glint.delay = static_cast<float>(j) / static_cast<float>(n);
            glint.Start(0, 1.2f - 0.05f * static_cast<float>(j));
        }
        waveTimer.delay = 0;
        waveTimer.Start(0, static_cast<float>(radius) / 1.5f);
    }
    if (waveTimer.state == CustomAnimator::kFinished) {
        waveTimer.state = CustomAnimator::kIdle;
        StartPause();
    }
    // Entry 0 stands for the centre and does not turn, so the loops over moving rings begin at 1.
    for (int j = 1; j < n; ++j)
        rings[static_cast<std::size_t>(j)].Update(dt);
    if (solved) {
        hintAlpha = 0;
        return;
    }
    hintTimer += dt;
    // Together with the line above, the timer gains twice dt once the energy is there, so it
    // climbs from -20 to 0 in ten seconds. Until then it is held at -20, and a press on a ring
    // sets it back.
    if (!energyReached)
        hintTimer = -20;
    else
        hintTimer += dt;
    // A value of exactly 1 takes the falling branch for one frame.
    if (hintAlpha < 1 && hintTimer >= 0 && energyReached)
        hintAlpha = std::min(1.0f, hintAlpha + 4.0f * dt);
    else
        hintAlpha = std::max(0.0f, hintAlpha - 4.0f * dt);
}

// Each ring must rest on a quarter turn and each of its open holes must face an exit. Ring 1 also
// fixes the directions in use, and the outer rings may open only toward those. Example: exits
// 1010, ring 1 with holes 0101 and q = 1 faces directions 2 and 0, which fits; a second ring with
// holes 1010 and q = 0 fits as well. A ring without holes passes.
bool RingsPuzzle::IsArranged() const
{
    const int n = static_cast<int>(rings.size());
    bool recorded[4] = {false, false, false, false};
    bool any = false;
    for (int r = 1; r < n; ++r) {
        const Ring& ring = rings[static_cast<std::size_t>(r)];
        const int q = ring.QuarterTurn();
        if (q == -1)
            return false;
        for (int i = 0; i < 4; ++i) {
            if (ring.holes[i] != 1)
                continue;
            const int d = (i + q) % 4;
            if (exits[d] != 1)
                return false;
            if (r == 1) {
                recorded[d] = true;
                any = true;
            } else if (!any || !recorded[d]) {
                return false;
            }
        }
    }
    return true;
}

// Chooses the picture for the innermost ring from its holes, hole 0 being the highest bit. Some
// sets of holes share a picture: 1110 is treated like the opposite pair 1010, and 1101 like the
// corner 1100. The default takes 1001, 1000, 0001 and 0000. It has to run again whenever the holes
// of ring 1 change.
void RingsPuzzle::ComputePieceKind()
{
    if (rings.size() < 2)
        return;
    Ring& ring = rings[1];
    const int code = ring.holes[0] * 8 + ring.holes[1] * 4 + ring.holes[2] * 2 + ring.holes[3];
    int kind = 2, rotation = 3;
    switch (code) {
    case 0b1111: kind = 0; rotation = 0; break;
    case 0b1010: case 0b1110: case 0b1011: kind = 1; rotation = 0; break;
    case 0b0101: case 0b0111: kind = 1; rotation = 1; break;
    case 0b1100: case 0b1101: kind = 2; rotation = 0; break;
    case 0b0110: case 0b0100: kind = 2; rotation = 1; break;
    case 0b0011: case 0b0010: kind = 2; rotation = 2; break;
    default: kind = 2; rotation = 3; break;
    }
    ring.pieceKind = kind;
    ring.pieceRotation = rotation;
}

// Goes through the collection, because another count can change the radius and with it the squares
// the puzzle holds. Without an owner nothing happens and the result is false.
bool RingsPuzzle::SetRingCount(int n) { return owner && owner->ResizePuzzle(*this, n); }

// --- the collection ---

RingsPuzzles::RingsPuzzles(GameField* field) : field_(field)
{
    auto get = [](const char* id) { return Core::resourceManager.GetTexture(id); };
    textures_.stoneDown = get("#RingsPuzzleStoneDown");
    textures_.stone = get("#RingsPuzzleStone");
    textures_.stoneUp = get("#RingsPuzzleStoneUp");
    textures_.solid = get("#RingsPuzzleSolid");
    textures_.volume = get("#RingsPuzzleVolume");
    textures_.pieces[0] = get("#RingsPuzzleKrest");
    textures_.pieces[1] = get("#RingsPuzzleLine");
    textures_.pieces[2] = get("#RingsPuzzleYgol");
    textures_.underPieces[0] = get("#RingsPuzzleUnderKrest");
    textures_.underPieces[1] = get("#RingsPuzzleUnderLine");
    textures_.underPieces[2] = get("#RingsPuzzleUnderYgol");
    textures_.tube = get("#RingsPuzzleTube");
    textures_.underTube = get("#RingsPuzzleUnderTube");
    textures_.glassStart = get("#RingsPuzzleStekloStart");
    textures_.glass = get("#RingsPuzzleSteklo");
    textures_.centreGlint = get("#RingsPuzzleCenterBlick");
}

RingsPuzzles::~RingsPuzzles() { DeleteAll(); }

std::unique_ptr<RingsPuzzle> RingsPuzzles::MakePuzzle()
{
    auto puzzle = std::make_unique<RingsPuzzle>();
    puzzle->owner = this;
    return puzzle;
}

bool RingsPuzzles::IsEditing() const { return field_ && field_->editMode; }

// Stricter than IsEditing: the rings tool must be selected and the game must be in developer mode.
bool RingsPuzzles::IsEditorToolOn() const
{
    if (!field_ || !field_->editMode || field_->editTool != kTool)
        return false;
    GameInfo* info = GameField::Info();
    return info && info->IsDeveloperMode();
}

void RingsPuzzles::ClearGrab() { grabbedPuzzle = grabbedRing = -1; }

// Finds the puzzle through the number stored in the square, so it is right only while those
// numbers match the places in puzzles_. Relink restores that after a removal. The sentinel and
// numbers outside the list give null.
RingsPuzzle* RingsPuzzles::PuzzleOn(int col, int row) const
{
    if (!field_)
        return nullptr;
    const Square* square = field_->GetSquare(col, row);
    if (square == &field_->sentinel || square->ring < 0 || square->ring >= static_cast<int>(puzzles_.size()))
        return nullptr;
    return puzzles_[static_cast<std::size_t>(square->ring)].get();
}

bool RingsPuzzles::IsPuzzleSolved(int puzzle) const
{
    if (puzzle < 0 || puzzle >= static_cast<int>(puzzles_.size()))
        return false;
    return puzzles_[static_cast<std::size_t>(puzzle)]->solved;
}

// The sounds go first, because the channel numbers are lost with the rings and a looping sound
// could then no longer be stopped. The squares keep their ring numbers here; Clear resets those
// too.
void RingsPuzzles::DeleteAll()
{
    for (auto& puzzle : puzzles_)
        puzzle->StopSounds();
    puzzles_.clear();
    pending_.reset();
    ClearGrab();
}

void RingsPuzzles::Clear()
{
    DeleteAll();
    // No square may keep naming a puzzle that is gone.
    if (field_)
        for (Square& square : field_->squares)
            square.ring = -1;
}

void RingsPuzzles::ResetAll()
{
    const bool editor = IsEditing();
    for (auto& puzzle : puzzles_)
        puzzle->Reset(editor);
    ClearGrab();
}

// --- squares ---

Square* RingsPuzzles::SquareToClaim(int col, int row)
{
    if (!field_ || !OnBoard(col, row))
        return nullptr;
    if (Square* square = field_->WritableSquare(col, row))
        return square;
    // A puzzle may cover cells that have no square yet, so one is made. The board is rebuilt
    // before the square is looked up again, and the settle state is restarted because the field
    // has changed.
    field_->squares.emplace_back(col, row);
    field_->RebuildBoard();
    field_->editorSettleTimer = 0;
    field_->editorSettled = false;
    return field_->WritableSquare(col, row);
}

// Takes over the (2r + 1) by (2r + 1) squares around the centre and strips them of chips, stones,
// ice and bonus items. index must already be the puzzle's place in the list, since it is copied
// into each square.
void RingsPuzzles::Claim(RingsPuzzle& puzzle)
{
    const int r = puzzle.radius;
    for (int i = -r; i <= r; ++i)
        for (int j = -r; j <= r; ++j) {
            Square* square = SquareToClaim(puzzle.x + i, puzzle.y + j);
            if (!square)
                continue;
            square->ring = puzzle.index;
            square->noChip = true;
            square->musor = false;
            square->stone = false;
            square->ice = 0;
            square->chip = kNoChip;
            square->bonusItem = -1;
            square->position.z = 0;
            // The middle square of each side is left without earth, the rest are covered. With
            // radius 2 that makes 4 open squares out of 25, whether or not the puzzle has an exit
            // on that side.
            const bool exit = (i == 0 && std::abs(j) == r) || (j == 0 && std::abs(i) == r);
            square->earth = exit ? 0 : 1;
        }
}

// Undoes Claim's marks using the puzzle's current radius, so it must run before the radius or the
// position is changed. Items that Claim removed do not come back.
void RingsPuzzles::Release(const RingsPuzzle& puzzle)
{
    if (!field_)
        return;
    const int r = puzzle.radius;
    for (int i = -r; i <= r; ++i)
        for (int j = -r; j <= r; ++j)
            if (Square* square = field_->WritableSquare(puzzle.x + i, puzzle.y + j)) {
                square->ring = -1;
                square->noChip = false;
                square->chip = kNoChip;
                square->earth = 0;
            }
}

// Removing a puzzle moves the later ones down by one: of three puzzles, number 2 becomes number 1
// when number 1 goes. Both the puzzles' own index and the numbers in their squares are rewritten.
void RingsPuzzles::Relink()
{
    for (std::size_t p = 0; p < puzzles_.size(); ++p) {
        RingsPuzzle& puzzle = *puzzles_[p];
        puzzle.index = static_cast<int>(p);
        if (!field_)
            continue;
        const int r = puzzle.radius;
        for (int i = -r; i <= r; ++i)
            for (int j = -r; j <= r; ++j)
                if (Square* square = field_->WritableSquare(puzzle.x + i, puzzle.y + j))
                    square->ring = puzzle.index;
    }
}

// --- the level element ---

void RingsPuzzles::ReadLevel(const rapidxml::xml_node<char>& root)
{
    DeleteAll();
    const rapidxml::xml_node<char>* element = root.first_node("Rings");
    if (!element || !field_)
        return;
    const std::string level = field_->levelName;
    for (const rapidxml::xml_node<char>* node = element->first_node("Puzzle"); node;
         node = node->next_sibling("Puzzle")) {
        std::unique_ptr<RingsPuzzle> puzzle = MakePuzzle();
        puzzle->Reset(IsEditing());
        puzzle->x = Xml::RapidReadIntOr(node, "x", 0);
        puzzle->y = Xml::RapidReadIntOr(node, "y", 0);
        if (const rapidxml::xml_attribute<char>* holes = node->first_attribute("holes")) {
            const std::string text(holes->value(), holes->value_size());
            // Exits are closed unless the text opens them, while ring holes further down are open
            // unless the text has a 0. The short text "10" gives exits 1000 but ring holes 1011.
            for (int i = 0; i < 4; ++i)
                puzzle->exits[i] = i < static_cast<int>(text.size()) && text[i] >= '1' && text[i] <= '9' ? 1 : 0;
        }
        for (const rapidxml::xml_node<char>* entry = node->first_node("Ring"); entry;
             entry = entry->next_sibling("Ring")) {
            RingsPuzzle::Ring ring;
            const int dir = Xml::RapidReadIntOr(entry, "dir", 0);
            ring.step = 45;
            ring.positions = 8;
            // Directions outside 0..7 are folded in, so -1 becomes 7 and 9 becomes 1.
            ring.position = ring.savedPosition = Wrap(dir, ring.positions);
            ring.angle = Wrap180(-45.0f * static_cast<float>(ring.position));
            ring.index = static_cast<int>(puzzle->rings.size());
            if (const rapidxml::xml_attribute<char>* holes = entry->first_attribute("holes")) {
                const std::string text(holes->value(), holes->value_size());
                for (int i = 0; i < 4; ++i)
                    ring.holes[i] = i < static_cast<int>(text.size()) && text[i] == '0' ? 0 : 1;
            }
            puzzle->rings.push_back(ring);
            // Stops one entry past the limit: enough for the check below to see that there are too
            // many, without storing an endless list.
            if (puzzle->rings.size() > static_cast<std::size_t>(kMaxEntries))
                break;
        }
        const int n = static_cast<int>(puzzle->rings.size());
        if (n == 0)
            continue;
        const std::string where = "the puzzle at (" + std::to_string(puzzle->x) + ", " + std::to_string(puzzle->y) +
                                  ") of the level \"" + level + "\"";
        if (n > kMaxEntries) {
            LogRings(where + " has more than " + std::to_string(kMaxEntries) + " rings and is skipped");
            continue;
        }
        // Rings are 22 pixels wide, two to a 44-pixel square, so 4 or 5 entries give radius 2 and
        // an area of 5 by 5 squares.
        const int r = n / 2;
        if (puzzle->x - r < 0 || puzzle->y - r < 0 || puzzle->x + r >= GameField::kBoardSize ||
            puzzle->y + r >= GameField::kBoardSize) {
            LogRings(where + " lies off the board and is skipped");
            continue;
        }
        bool free = true;
        for (int i = -r; free && i <= r; ++i)
            for (int j = -r; free && j <= r; ++j)
                free = !OtherPuzzleHolds(*field_->GetSquare(puzzle->x + i, puzzle->y + j));
        if (!free) {
            LogRings(where + " lies over another puzzle's squares and is skipped");
            continue;
        }
        puzzle->ComputePieceKind();
        puzzle->radius = r;
        // The index is the place that push_back will fill. It has to be set before Claim, which
        // writes it into the squares.
        puzzle->index = static_cast<int>(puzzles_.size());
        Claim(*puzzle);
        puzzles_.push_back(std::move(puzzle));
    }
}

void RingsPuzzles::WriteLevel(TiXmlElement& root) const
{
    TiXmlElement* element = Xml::AddChild(&root, "Rings");
    for (const auto& puzzle : puzzles_) {
        TiXmlElement* node = Xml::AddChild(element, "Puzzle");
        node->SetAttribute("x", puzzle->x);
        node->SetAttribute("y", puzzle->y);
        node->SetAttribute("holes", HolesText(puzzle->exits));
        for (const RingsPuzzle::Ring& ring : puzzle->rings) {
            TiXmlElement* entry = Xml::AddChild(node, "Ring");
            // The position is written and not the angle, so a ring caught between two steps is
            // loaded back exactly on a step. Entry 0 is written too, because the number of entries
            // determines the radius.
            entry->SetAttribute("dir", ring.position);
            entry->SetAttribute("holes", HolesText(ring.holes));
        }
    }
}

// --- the state record ---

bool RingsPuzzles::SaveState(FieldStateWriter& out) const
{
    // The order and types of these writes must match LoadState exactly, as the record carries no
    // names. Exits are not part of it; they come from the level.
    out.WriteU32(static_cast<std::uint32_t>(puzzles_.size()));
    for (const auto& puzzle : puzzles_) {
        out.WriteInt(static_cast<std::int32_t>(puzzle->rings.size()));
        out.WriteInt(puzzle->index);
        out.WriteInt(puzzle->radius);
        out.WriteBool(puzzle->solved);
        out.WriteInt(puzzle->x);
        out.WriteInt(puzzle->y);
        for (const RingsPuzzle::Ring& ring : puzzle->rings) {
            out.WriteFloat(ring.angle);
            out.WriteInt(ring.position);
            out.WriteInt(ring.positions);
            for (int hole : ring.holes)
                out.WriteInt(hole);
            out.WriteInt(ring.index);
            out.WriteBool(ring.locked);
            out.WriteInt(ring.mode);
            out.WriteFloat(ring.grabVector.x);
            out.WriteFloat(ring.grabVector.y);
        }
    }
    return true;
}

namespace {

// Holds one puzzle's data while it is checked. The whole state is read into these first, so a
// refused state leaves the live puzzles as they were.
struct PuzzleRecord {
    int radius = 0, index = 0, x = 0, y = 0;
    bool solved = false;
    std::vector<RingsPuzzle::Ring> rings;
};

}  // namespace

bool RingsPuzzles::LoadState(FieldStateReader& in)
{
    auto refuse = [](const std::string& why) {
        LogRings("the saved state is refused: " + why);
        return false;
    };
    std::uint32_t count = 0;
    // A record has at least one ring, so these two sizes together are the smallest a puzzle can
    // take. The upper limit is one puzzle per board square.
    if (!in.ReadCount(count, kPuzzleRecordSize + kRingRecordSize,
                      static_cast<std::uint32_t>(GameField::kBoardSize * GameField::kBoardSize)))
        return refuse("the number of puzzles");
    std::vector<PuzzleRecord> records(count);
    for (std::uint32_t p = 0; p < count; ++p) {
        PuzzleRecord& record = records[p];
        const std::string which = "puzzle " + std::to_string(p);
        std::int32_t n = 0;
        in.ReadInt(n);
        in.ReadInt(record.index);
        in.ReadInt(record.radius);
        in.ReadBool(record.solved);
        in.ReadInt(record.x);
        in.ReadInt(record.y);
        if (!in.Ok())
            return refuse(which + " is cut short");
        // Checked before the resize, so a damaged count cannot ask for a huge or negative number
        // of rings.
        if (n < 1 || n > kMaxEntries)
            return refuse(which + " holds " + std::to_string(n) + " rings");
        record.rings.resize(static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k) {
            RingsPuzzle::Ring& ring = record.rings[static_cast<std::size_t>(k)];
            in.ReadFloat(ring.angle);
            in.ReadInt(ring.position);
            in.ReadInt(ring.positions);
            for (int& hole : ring.holes)
                in.ReadInt(hole);
            in.ReadInt(ring.index);
            in.ReadBool(ring.locked);
            in.ReadInt(ring.mode);
            in.ReadFloat(ring.grabVector.x);
            in.ReadFloat(ring.grabVector.y);
            if (!in.Ok())
                return refuse("a ring of " + which + " is cut short");
            bool holesSound = true;
            for (int hole : ring.holes)
                holesSound = holesSound && (hole == 0 || hole == 1);
            // positions must be above zero because the step is 360 divided by it. The angle must
            // be finite because Wrap180 hands infinities and NaN back unchanged, and one would
            // then stay in the ring for good.
            if (ring.positions <= 0 || ring.position < 0 || ring.position >= ring.positions || ring.mode < 0 ||
                ring.mode > 3 || !holesSound || ring.index != k || !std::isfinite(ring.angle) ||
                !std::isfinite(ring.grabVector.x) || !std::isfinite(ring.grabVector.y))
                return refuse("ring " + std::to_string(k) + " of " + which + " is damaged");
            // These values are not in the record and are derived from it: 8 positions give a step
            // of 45 degrees, and a later Reset in play returns the ring to the position loaded
            // here.
            ring.savedPosition = ring.position;
            ring.step = 360.0f / static_cast<float>(ring.positions);
            ring.dragVolume = 0;
        }
        if (p < puzzles_.size()) {
            const RingsPuzzle& puzzle = *puzzles_[p];
            if (record.x != puzzle.x || record.y != puzzle.y || record.radius != puzzle.radius)
                return refuse(which + " lies elsewhere than the level's");
        }
    }
    if (count > puzzles_.size())
        LogRings("the saved state holds " + std::to_string(count) + " puzzles, the level " +
                 std::to_string(puzzles_.size()) + "; the rest are dropped");
    // Surplus records are dropped, and puzzles that have no record keep their present state.
    const std::size_t used = std::min<std::size_t>(count, puzzles_.size());
    for (std::size_t p = 0; p < used; ++p) {
        RingsPuzzle& puzzle = *puzzles_[p];
        PuzzleRecord& record = records[p];
        // The rings are about to be replaced along with their channel numbers, so their sounds
        // must be stopped now.
        puzzle.StopSounds();
        puzzle.solved = record.solved;
        puzzle.rings = std::move(record.rings);
        // The connector's piece follows its holes, which the record holds.
        puzzle.ComputePieceKind();
    }
    // Grab and hover numbers refer to the rings just replaced, which may be fewer than before.
    ClearGrab();
    centreHovered = false;
    hoveredExit = hoveredRing = hoveredHole = -1;
    return true;
}

// --- play ---

void RingsPuzzles::Update(float dt)
{
    if (!field_)
        return;
    // Uses the visibility found in the previous update; it is worked out anew below. Puzzles out
    // of view stand still.
    for (auto& puzzle : puzzles_)
        if (puzzle->visible)
            puzzle->Update(dt);
    const GameField::SquareRange range = field_->GetVisibleSquareRange();
    for (auto& held : puzzles_) {
        RingsPuzzle& puzzle = *held;
        // The four corners of a box two squares larger than the puzzle are tested, so a puzzle can
        // begin to run shortly before it scrolls into view.
        const int reach = puzzle.radius + 2;
        puzzle.visible = false;
        for (int sx : {-reach, reach})
            for (int sy : {-reach, reach})
                puzzle.visible = puzzle.visible || range.Contains(IPoint(puzzle.x + sx, puzzle.y + sy));
        if (!puzzle.visible || puzzle.energyReached || !(field_->timeSinceLastPart > 1.0f))
            continue;
        bool reached = false;
        const int r = puzzle.radius;
        // Energy of either channel on any of the puzzle's squares is enough.
        for (int i = -r; i <= r && !reached; ++i)
            for (int j = -r; j <= r && !reached; ++j) {
                if (!OnBoard(puzzle.x + i, puzzle.y + j))
                    continue;
                const Square* square = field_->GetSquare(puzzle.x + i, puzzle.y + j);
                reached = square != &field_->sentinel && (square->energyCount[0] > 0 || square->energyCount[1] > 0);
            }
        if (reached) {
            puzzle.energyReached = true;
            // A glint wave starts on the next update.
            puzzle.pauseTimer.current = puzzle.pauseTimer.to;
            puzzle.pauseTimer.state = CustomAnimator::kFinished;
            // At most one puzzle is marked per update; those after it in the list are looked at in
            // the next one.
            break;
        }
    }
    // In the editor the rings may be arranged freely without the puzzle counting as solved.
    if (field_->editMode)
        return;
    for (auto& puzzle : puzzles_)
        if (!puzzle->solved && puzzle->visible && puzzle->IsArranged())
            Solve(*puzzle);
}

void RingsPuzzles::Solve(RingsPuzzle& puzzle)
{
    puzzle.fade = 1;
    puzzle.solved = true;
    for (std::size_t j = 1; j < puzzle.rings.size(); ++j) {
        RingsPuzzle::Ring& ring = puzzle.rings[j];
        ring.locked = true;
        ring.glint.Start(ring.glint.from, ring.glint.to);
    }
    // MouseMoveAt does not look at locked, so a ring still held would go on turning after the
    // solution.
    if (grabbedPuzzle == puzzle.index)
        ClearGrab();
    OpenChannel(puzzle);
}

// Clears a way for the energy along each hole of the outermost ring, from the centre to three
// squares out. A puzzle at (5, 5) with a hole toward direction 1 opens (5, 5) to (8, 5). With
// radius 2 the last of these lies just outside the puzzle.
void RingsPuzzles::OpenChannel(RingsPuzzle& puzzle)
{
    if (puzzle.rings.size() < 2 || !field_)
        return;
    const RingsPuzzle::Ring& last = puzzle.rings.back();
    const int q = std::max(0, last.QuarterTurn());
    for (int i = 0; i < 4; ++i) {
        if (last.holes[i] != 1)
            continue;
        const int d = (i + q) % 4;
        for (int distance = 0; distance <= 3; ++distance) {
            Square* square = field_->WritableSquare(puzzle.x + kStepX[d] * distance, puzzle.y + kStepY[d] * distance);
            // Another puzzle's squares (a closed gate, tubes, blocks) end the channel.
            if (square && square->HoldsPuzzle() && square->ring != puzzle.index)
                break;
            // A gap or a stone is left alone but does not end the channel; the squares behind it
            // are still opened.
            if (!square || square->stone)
                continue;
            field_->ClearSquareEnergy(*square);
            square->earth = 0;
        }
    }
}

bool RingsPuzzles::MouseDownAt(const FPoint& p)
{
    // floor and not a plain cast: the cast would turn -10 / 44 into column 0, although the point
    // lies off the board.
    const int col = static_cast<int>(std::floor(p.x / kSquare)), row = static_cast<int>(std::floor(p.y / kSquare));
    RingsPuzzle* puzzle = PuzzleOn(col, row);
    if (!puzzle)
        return false;
    const FPoint v = p - puzzle->Centre();
    // Rings are bands of 22 pixels around the centre: 10 pixels out is the centre, band 0, and 50
    // pixels out is ring 2.
    const int i = static_cast<int>(v.Length() / 22.0f);
    const int n = static_cast<int>(puzzle->rings.size());
    if (i > 0 && i < n) {
        puzzle->hintTimer = -20;
        int hole = -1;
        // Tested before the grab, so a click on a hole's box in the editor opens or closes the
        // hole instead of taking hold of the ring.
        if (IsEditing() && field_->editTool == kTool && HitsHoleBox(*puzzle, i, v, hole)) {
            RingsPuzzle::Ring& ring = puzzle->rings[static_cast<std::size_t>(i)];
            ring.holes[hole] = ring.holes[hole] ? 0 : 1;
            puzzle->ComputePieceKind();
            return true;
        }
        RingsPuzzle::Ring& ring = puzzle->rings[static_cast<std::size_t>(i)];
        if (ring.locked)
            return false;
        FPoint unit = v;
        unit.Normalize();
        // Both vectors start out equal, so the ring does not turn until the mouse moves. The point
        // is at least 22 pixels from the centre here, so normalizing never meets a zero vector.
        ring.grabVector = ring.dragVector = unit;
        grabbedPuzzle = puzzle->index;
        grabbedRing = i;
        SetCursorPressed();
        return true;
    }
    ClearGrab();
    // Uses the exit found by the last EditorMouseMoveAt, not the position of this press.
    if (IsEditorToolOn() && hoveredExit >= 0 && hoveredExit < 4) {
        puzzle->exits[hoveredExit] = puzzle->exits[hoveredExit] ? 0 : 1;
        return true;
    }
    return false;
}

void RingsPuzzles::MouseMoveAt(const FPoint& p, bool)
{
    // A held ring follows the mouse even when it leaves the puzzle, because the squares under the
    // mouse are not consulted while the grab lasts.
    if (grabbedPuzzle >= 0 && grabbedPuzzle < static_cast<int>(puzzles_.size())) {
        RingsPuzzle& puzzle = *puzzles_[static_cast<std::size_t>(grabbedPuzzle)];
        if (grabbedRing > 0 && grabbedRing < static_cast<int>(puzzle.rings.size())) {
            RingsPuzzle::Ring& ring = puzzle.rings[static_cast<std::size_t>(grabbedRing)];
            FPoint unit = p - puzzle.Centre();
            unit.Normalize();
            ring.dragVector = unit;
            ring.mode = RingsPuzzle::Ring::kFollow;
            SetCursorPressed();
            return;
        }
    }
    const int col = static_cast<int>(std::floor(p.x / kSquare)), row = static_cast<int>(std::floor(p.y / kSquare));
    RingsPuzzle* puzzle = PuzzleOn(col, row);
    if (!puzzle || !puzzle->visible || puzzle->solved)
        return;
    for (RingsPuzzle::Ring& ring : puzzle->rings)
        ring.hover = false;
    const int i = static_cast<int>((p - puzzle->Centre()).Length() / 22.0f);
    if (i > 0 && i < static_cast<int>(puzzle->rings.size())) {
        puzzle->rings[static_cast<std::size_t>(i)].hover = true;
        SetCursorActive();
    }
}

void RingsPuzzles::MouseUpAt()
{
    if (grabbedPuzzle >= 0 && grabbedPuzzle < static_cast<int>(puzzles_.size())) {
        RingsPuzzle& puzzle = *puzzles_[static_cast<std::size_t>(grabbedPuzzle)];
        // The ring spins on, snaps or stops, depending on the momentum that the last follow update
        // left in spin.
        if (grabbedRing > 0 && grabbedRing < static_cast<int>(puzzle.rings.size()))
            puzzle.rings[static_cast<std::size_t>(grabbedRing)].ChooseSnap();
    }
    ClearGrab();
}

bool RingsPuzzles::MouseDown(const FPoint& p, bool) { return MouseDownAt(p); }
void RingsPuzzles::MouseMove(const FPoint& p) { MouseMoveAt(p, grabbedPuzzle != -1); }
void RingsPuzzles::MouseUp(const FPoint&) { MouseUpAt(); }

// --- the editor ---

IRect RingsPuzzles::HoleBox(int j, int k)
{
    // Equals 22 * j + 11, the middle of band j. For ring 1 that is 33, and its box toward
    // direction 1 starts at (25, -8).
    const int r = (88 * j + 44) / 4;
    return IRect(kStepX[k] * r - 8, kStepY[k] * r - 8, 16, 16);
}

IRect RingsPuzzles::ExitBox(int d)
{
    // The long side lies across the exit's direction: direction 0 gives the box (-10, 10, 20, 10),
    // direction 1 gives (10, -10, 10, 20).
    const int w = d % 2 == 0 ? 20 : 10, h = d % 2 == 0 ? 10 : 20;
    return IRect(kStepX[d] * 15 - w / 2, kStepY[d] * 15 - h / 2, w, h);
}

namespace {

bool Inside(const IRect& box, const FPoint& p)
{
    // The right and upper borders do not belong to the box, so a point between two touching boxes
    // hits one of them.
    return p.x >= static_cast<float>(box.x) && p.x < static_cast<float>(box.x + box.width) &&
           p.y >= static_cast<float>(box.y) && p.y < static_cast<float>(box.y + box.height);
}

}  // namespace

bool RingsPuzzles::HitsHoleBox(const RingsPuzzle& puzzle, int ring, const FPoint& v, int& hole) const
{
    // Into the ring's own frame: back by its angle.
    const FPoint local = v.Rotated(-puzzle.rings[static_cast<std::size_t>(ring)].angle / kDegrees);
    for (int k = 0; k < 4; ++k)
        if (Inside(HoleBox(ring, k), local)) {
            hole = k;
            return true;
        }
    return false;
}

void RingsPuzzles::EditorMouseMoveAt(const FPoint& p)
{
    // Everything is cleared before the early return, so leaving a puzzle also ends its hover; the
    // press handlers act on these values.
    centreHovered = false;
    hoveredExit = hoveredRing = hoveredHole = -1;
    const int col = static_cast<int>(std::floor(p.x / kSquare)), row = static_cast<int>(std::floor(p.y / kSquare));
    RingsPuzzle* puzzle = PuzzleOn(col, row);
    if (!puzzle)
        return;
    const FPoint v = p - puzzle->Centre();
    const int i = static_cast<int>(v.Length() / 22.0f);
    if (i > 0 && i < static_cast<int>(puzzle->rings.size())) {
        hoveredRing = i;
        int hole = -1;
        if (HitsHoleBox(*puzzle, i, v, hole))
            hoveredHole = hole;
    }
    centreHovered = Inside(IRect(-8, -8, 16, 16), v);
    for (int d = 0; d < 4 && !centreHovered; ++d)
        if (Inside(ExitBox(d), v)) {
            hoveredExit = d;
            break;
        }
}

bool RingsPuzzles::EditorMouseDown(const IPoint& cell, const FPoint& p, int tool, bool rightButton)
{
    if (tool != kTool || rightButton || !field_)
        return false;
    (void)p;
    RingsPuzzle* puzzle = PuzzleOn(cell.x, cell.y);
    if (!puzzle) {
        AddAt(cell.x, cell.y);
        // The press that made the puzzle edits nothing of it.
        centreHovered = false;
        hoveredExit = hoveredRing = hoveredHole = -1;
        return true;
    }
    if (centreHovered) {
        const int n = static_cast<int>(puzzle->rings.size()) + 1;
        // A click on the centre switches between 4 and 5 entries: 4 becomes 5, and 5 would become
        // 6, which is turned back into 4. A puzzle with fewer grows by one per click.
        puzzle->SetRingCount(n == 6 ? 4 : n);
        return true;
    }
    return false;
}

void RingsPuzzles::EditorMouseMove(const IPoint&, const FPoint& p, int tool)
{
    if (tool == kTool)
        EditorMouseMoveAt(p);
}

void RingsPuzzles::AddAt(int col, int row)
{
    if (!field_ || !OnBoard(col, row))
        return;
    if (PuzzleOn(col, row))
        EraseAtSquare(col, row);
    pending_ = MakePuzzle();
    pending_->x = col;
    pending_->y = row;
    // No real radius is -1, so ResizePuzzle cannot take its shortcut for an unchanged radius and
    // is bound to claim the squares and move the puzzle into the list.
    pending_->radius = -1;
    pending_->index = static_cast<int>(puzzles_.size());
    pending_->Reset(IsEditing());
    // Fails when the 5 by 5 area does not fit on the board, that is when the centre is less than
    // two squares from the border. The unfinished puzzle is then thrown away.
    if (!pending_->SetRingCount(4))
        pending_.reset();
}

// Rings that remain keep their holes and positions. False when the count is out of range or
// unchanged, or when the new area would leave the board; these tests come before any change.
bool RingsPuzzles::ResizePuzzle(RingsPuzzle& puzzle, int n)
{
    const int half = n / 2;
    if (n < 1 || n > kMaxEntries || n == static_cast<int>(puzzle.rings.size()) || puzzle.x - half < 0 ||
        puzzle.y - half < 0 || puzzle.x + half >= GameField::kBoardSize || puzzle.y + half >= GameField::kBoardSize)
        return false;
    puzzle.rings.resize(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        RingsPuzzle::Ring& ring = puzzle.rings[static_cast<std::size_t>(k)];
        ring.index = k;
        ring.positions = 8;
        ring.step = 45;
        ring.dragVolume = 0;
    }
    // Going from 4 to 5 entries keeps radius 2, so the squares are already right.
    if (half == puzzle.radius)
        return true;
    // Holds the puzzle outside the list while the area is cleared, so erasing by square cannot
    // delete the puzzle being resized. The object itself does not move in memory, so the reference
    // stays valid.
    std::unique_ptr<RingsPuzzle> held;
    if (pending_.get() == &puzzle)
        held = std::move(pending_);
    else
        held = Detach(puzzle);
    if (!held)
        return false;
    ClearArea(puzzle.x, puzzle.y, half);
    // Changed only after Detach, which still needed the old radius to release the old squares. A
    // resized puzzle ends up last in the list, under a new index.
    puzzle.radius = half;
    puzzle.index = static_cast<int>(puzzles_.size());
    puzzle.ComputePieceKind();
    Claim(puzzle);
    puzzles_.push_back(std::move(held));
    return true;
}

// Takes the puzzle out of the list and hands it to the caller; null when it is not in the list.
// The emptied slot must be erased before Relink, which dereferences each slot. The grab is dropped
// because the numbers behind the gap shift.
std::unique_ptr<RingsPuzzle> RingsPuzzles::Detach(const RingsPuzzle& puzzle)
{
    const auto found = std::find_if(puzzles_.begin(), puzzles_.end(),
                                    [&](const std::unique_ptr<RingsPuzzle>& held) { return held.get() == &puzzle; });
    if (found == puzzles_.end())
        return nullptr;
    std::unique_ptr<RingsPuzzle> held = std::move(*found);
    Release(*held);
    puzzles_.erase(found);
    ClearGrab();
    Relink();
    return held;
}

void RingsPuzzles::EraseAtSquare(int col, int row)
{
    RingsPuzzle* puzzle = PuzzleOn(col, row);
    if (!puzzle)
        return;
    std::unique_ptr<RingsPuzzle> gone = Detach(*puzzle);
    // Last chance to stop the loops, since the puzzle is destroyed on return.
    if (gone)
        gone->StopSounds();
}

void RingsPuzzles::ClearArea(int x, int y, int r)
{
    if (!field_)
        return;
    for (int i = -r; i <= r; ++i)
        for (int j = -r; j <= r; ++j) {
            const int col = x + i, row = y + j;
            if (!OnBoard(col, row))
                continue;
            // Runs for cells without a square too, as receivers are found by column and row.
            field_->DeleteReceiverAt(col, row);
            if (Square* square = field_->WritableSquare(col, row))
                field_->EraseSquareFeatures(*square, true);
        }
}

void RingsPuzzles::Shift(const IRect& rect, const IPoint& offset)
{
    for (auto& puzzle : puzzles_) {
        const IRect area = puzzle->Area();
        // A puzzle that sticks out of the rectangle stays where it is. Only the centres are moved;
        // the ring numbers in the squares are not touched here.
        if (area.x >= rect.x && area.y >= rect.y && area.x + area.width <= rect.x + rect.width &&
            area.y + area.height <= rect.y + rect.height) {
            puzzle->x += offset.x;
            puzzle->y += offset.y;
        }
    }
}
