// Dragging the blocks: the grab, the slide along one axis toward the mouse,
// impacts, arrival on whole squares, and the sliding sound.

#include <algorithm>
#include <cmath>

#include "MM/Manager.h"
#include "app/Input.h"
#include "foundation/MathUtils.h"
#include "game/field/FieldView.h"
#include "game/field/FieldSounds.h"
#include "game/field/GameField.h"
#include "game/field/features/BlocksPuzzles.h"
#include "gui/Widget.h"
#include "gui/WidgetCursor.h"
#include "particles/ParticleEffect.h"

namespace {

constexpr float kSquare = 44.0f;

int Sgn(float v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }
float FSgn(float v) { return static_cast<float>(Sgn(v)); }

// Squares a distance reaches, held within twice the board so that any
// number converts.
int SquaresUp(float pixels)
{
    const float n = std::ceil(std::fabs(pixels) / kSquare);
    return n < 2.0f * GameField::kBoardSize ? static_cast<int>(n) : 2 * GameField::kBoardSize;
}

// Steps into the squares a displacement reaches: one pixel into a square
// needs that square.
IPoint StepsOf(const FPoint& probe) { return IPoint(Sgn(probe.x) * SquaresUp(probe.x), Sgn(probe.y) * SquaresUp(probe.y)); }

GUI::WidgetCursor* Cursor() { return GUI::Widget::GetCursor(); }

}  // namespace

// Takes a point in field pixels and tests it against each piece where it is drawn now, slide
// included. The result also stays in hover, so a call that misses clears the flag.
bool PuzzleBlock::HitTest(const FPoint& p)
{
    const IPoint at(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
    for (const auto& piece : pieces) {
        const IRect rect(piece->cell.x * 44 + static_cast<int>(offset.x), piece->cell.y * 44 + static_cast<int>(offset.y),
                         44, 44);
        hover = rect.ContainsInclusive(at);
        if (hover)
            return true;
    }
    hover = false;
    return false;
}

// Finds the box around the pieces in squares, with high exclusive. Pieces on (2,3) and (3,3) give
// position (88,132), and a mouse at (100,140) gives grab (12,8). With atCentre, position stays and
// grab becomes the way to the box's centre, here (44,22). UpdateDrag subtracts grab from the
// mouse, so the block keeps that point under it.
void PuzzleBlock::SetGrab(bool atCentre)
{
    IPoint low(10000, 10000), high(-10000, -10000);
    for (const auto& piece : pieces) {
        low.x = std::min(low.x, piece->cell.x);
        low.y = std::min(low.y, piece->cell.y);
        high.x = std::max(high.x, piece->cell.x + 1);
        high.y = std::max(high.y, piece->cell.y + 1);
    }
    if (!atCentre) {
        position = FPoint(static_cast<float>(low.x) * kSquare, static_cast<float>(low.y) * kSquare);
        grab = FPoint(static_cast<float>(mouse.x), static_cast<float>(mouse.y)) - position;
    } else {
        grab = FPoint(static_cast<float>(low.x + high.x) * 0.5f * kSquare,
                      static_cast<float>(low.y + high.y) * 0.5f * kSquare) -
               position;
    }
}

// Turns the mouse into the offset the block should reach (wish), what is left of it (delta) and
// the goal along the current axis (limit). Update reads these right after, in the same frame.
void PuzzleBlock::UpdateDrag()
{
    if (state == kSliding) {
        // The block counts as being on the nearest square, so the solve test runs as it passes the
        // middle between two, not in every frame. CheckSolved may end the drag here and leave the
        // block idle.
        const int steps = math::Round(std::sqrt(offset.x * offset.x + offset.y * offset.y) / kSquare);
        const IPoint now(static_cast<int>(position.x / kSquare) + steps * Sgn(offset.x),
                         static_cast<int>(position.y / kSquare) + steps * Sgn(offset.y));
        if (now != cell) {
            cell = now;
            puzzle->CheckSolved();
        }
    }
    const FPoint wish = FPoint(static_cast<float>(mouse.x), static_cast<float>(mouse.y)) - position - grab;
    delta = wish - offset;
    limit = std::fabs(direction.x) * wish.x + std::fabs(direction.y) * wish.y;
    // The mouse is more than half a square off the axis of the slide, so the block has to change
    // axis.
    turn = (std::fabs(delta.x) > 22 && direction.x == 0) || (std::fabs(delta.y) > 22 && direction.y == 0);
    // Rounded up to whole squares: a limit of 50 gives 88. The probe below stops 22 short, at 66,
    // which still reaches the second square.
    const float c = std::ceil(std::fabs(limit) / kSquare) * kSquare;
    // A released block goes on to the next whole square when it is free.
    if (!held && CanMove(direction * (c - 22))) {
        limit = FSgn(limit) * c;
        return;
    }
    // Changing axis is possible on a whole square alone, so the goal moves to the nearest one: 50
    // becomes 44.
    if (turn)
        limit = static_cast<float>(math::Round(limit / kSquare)) * kSquare;
}

// Tests the squares the pieces would cover after the probe, not those on the way, so a slide has
// to ask again for each square it enters. The block's own squares count as free, since its pieces
// move together.
bool PuzzleBlock::CanMove(const FPoint& probe)
{
    if (pieces.empty())
        return false;
    const IPoint step = StepsOf(probe);
    // The last free target is remembered as a board square of the first piece, so asking again
    // about it skips the walk. The answer goes stale when other blocks move, which is why GrabAt
    // and an impact reset it.
    if (pieces.front()->cell + step == lastTarget)
        return true;
    for (const auto& piece : pieces) {
        const IPoint to = piece->cell + step;
        const int link = puzzle->field ? puzzle->field->GetSquare(to.x, to.y)->blockPiece : -1;
        if (!puzzle->Contains(to) || (link != -1 && link != index)) {
            lastTarget = IPoint(-1, -1);
            return false;
        }
    }
    lastTarget = pieces.front()->cell + step;
    return true;
}

// Moves the whole squares of the slide from offset into position and the pieces' cells, and leaves
// the rest in offset. With 70 pixels slid, truncate moves 1 square and leaves 26; rounding moves 2
// and leaves -18. Callers then zero the offset to settle the block.
void PuzzleBlock::Snap(bool truncate)
{
    volume = 0;
    speed = BlocksDragState::Get().settings.min_speed;
    // Distance along the direction, negative once a slide has reversed. Multiplying by direction
    // again below restores the true sign, so both cases move the right way.
    const float d = offset.x * direction.x + offset.y * direction.y;
    const float n = truncate ? std::trunc(d / kSquare) : static_cast<float>(math::Round(d / kSquare));
    position += direction * (n * kSquare);
    offset = direction * (d - n * kSquare);
    const IPoint shift(static_cast<int>(n * direction.x), static_cast<int>(n * direction.y));
    if (shift != IPoint(0, 0) && puzzle->field) {
        GameField& field = *puzzle->field;
        // All old links go before any new one is written. In a single loop, a piece stepping onto
        // a square its neighbour held could have its fresh link wiped by that neighbour.
        for (const auto& piece : pieces)
            if (Square* square = field.WritableSquare(piece->cell.x, piece->cell.y))
                if (square->blockPiece == index)
                    square->blockPiece = -1;
        for (const auto& piece : pieces) {
            piece->cell += shift;
            if (puzzle->Contains(piece->cell))
                if (Square* square = field.WritableSquare(piece->cell.x, piece->cell.y))
                    square->blockPiece = index;
        }
        // Cleared before the solve test, because a solution snaps every block again. With the
        // direction still set, a leftover offset of 30 would round to one more square.
        direction = FPoint(0, 0);
        puzzle->CheckSolved();
    }
    direction = FPoint(0, 0);
}

// Plays the impact's sound and puts smoke on each piece that is actually blocked. It reads speed,
// offset and direction, so it has to run before the impact clears them.
void PuzzleBlock::StopEffects()
{
    const DragSettings& settings = BlocksDragState::Get().settings;
    if (speed < settings.speed_for_effect)
        return;
    FieldSounds::Play("DragStop");
    const char* name = offset.y == 0 ? "BlocksSmoke_Blow_Vertical" : "BlocksSmoke_Blow_Horizontal";
    const IPoint step = StepsOf(offset);
    for (const auto& piece : pieces) {
        const IPoint to = piece->cell + step;
        const int link = puzzle->field ? puzzle->field->GetSquare(to.x, to.y)->blockPiece : -1;
        if (puzzle->Contains(to) && (link == -1 || link == index))
            continue;
        if (ParticleEffect* smoke = effects.AddEffect(name)) {
            // The middle of the piece's leading edge: for cell x 3 moving right, (3 + 0.5 + 0.5) *
            // 44 = 176, the cell's right border.
            smoke->SetPosition(FPoint((static_cast<float>(piece->cell.x) + 0.5f + 0.5f * direction.x) * kSquare + offset.x,
                                      (static_cast<float>(piece->cell.y) + 0.5f + 0.5f * direction.y) * kSquare + offset.y));
            smoke->Reset();
        }
    }
}

void PuzzleBlock::UpdateSound()
{
    MM::Manager& sound = MM::Manager::Instance();
    if (volume <= 0) {
        if (sampleHandle != -1 && sound.IsSamplePlaying(sampleHandle)) {
            sound.FadeSample(sampleHandle, 0.25f, 0.0f);
            // The handle is dropped as the fade begins, so the next slide starts a new sample
            // instead of raising the fading one.
            sampleHandle = -1;
        }
        return;
    }
    volume = std::min(volume, 1.0f);
    if (sampleHandle != -1 && sound.IsSamplePlaying(sampleHandle))
        sound.SetSampleVolume(sampleHandle, volume);
    else
        sampleHandle = sound.Play("DragMove", true, volume, false, 1.0f);
}

// Runs the drag as three states. A grabbed block waits for the mouse to move by more than a pixel
// and then picks an axis; a sliding one moves until it hits something, arrives or has to turn; it
// goes idle once released and settled. A block can go from grabbed to sliding and move within one
// frame.
void PuzzleBlock::Update(float dt)
{
    const DragSettings& settings = BlocksDragState::Get().settings;
    if (state != kIdle) {
        UpdateDrag();
        // Goes by the buttons themselves and not by held, so the block can come to rest even if no
        // release was reported.
        if (!Core::Input::IsLeftButtonDown() && !Core::Input::IsRightButtonDown() && std::fabs(speed) < 0.01f &&
            direction == FPoint(0, 0))
            state = kIdle;
    }
    if (state == kGrabbed) {
        if (delta.x * delta.x + delta.y * delta.y <= 1) {
            if (!held) {
                offset = FPoint(0, 0);
                state = kIdle;
            }
        } else {
            state = kSliding;
            // The longer axis wins if its next square is free, otherwise the other one is tried; 4
            // pixels are enough to probe a whole square. For delta (30,10) with the right side
            // blocked, the block goes down.
            const bool horizontal = (std::fabs(delta.x) >= std::fabs(delta.y) && CanMove(FPoint(4 * FSgn(delta.x), 0))) ||
                                    (std::fabs(delta.x) > 0 && !CanMove(FPoint(0, 4 * FSgn(delta.y))));
            direction = horizontal ? FPoint(FSgn(delta.x), 0) : FPoint(0, FSgn(delta.y));
            // With delta (30,0) and the right side blocked, the vertical choice has sign 0, so
            // there is no way to go and the block stays grabbed.
            if (direction == FPoint(0, 0))
                state = kGrabbed;
        }
        speed = settings.min_speed;
        volume = 0;
    }
    if (state == kSliding) {
        // Under a square a frame, so that an impact lies in the first square
        // the slide enters, however long the frame or high the speed.
        offset += direction * std::clamp(speed * dt, -43.0f, 43.0f);
        // A slide never leaves the board by more than its size.
        offset.x = std::clamp(offset.x, -BlocksPuzzles::kMaxSlide, BlocksPuzzles::kMaxSlide);
        offset.y = std::clamp(offset.y, -BlocksPuzzles::kMaxSlide, BlocksPuzzles::kMaxSlide);
        // Impact: the offset has reached into a square that is taken or outside the puzzle.
        // Truncating puts the block back on the last free square; at offset 47 with the second
        // square taken, it rests at 44.
        if (!CanMove(offset)) {
            StopEffects();
            speed = 0;
            volume = 0;
            state = held ? kGrabbed : kIdle;
            Snap(true);
            offset = FPoint(0, 0);
            lastTarget = IPoint(-1, -1);
            return;  // no sound step in an impact's frame
        }
        // No top speed: no gain and no volume.
        if (settings.max_speed > 0) {
            speed = std::clamp(speed + settings.acceleration * dt, 0.0f, settings.max_speed);
            volume = speed / settings.max_speed;
        } else {
            volume = 0;
        }
        // Distance still to go, positive while the goal lies ahead. One of the offsets is 0, so
        // their sum is the slide itself: going left with limit -88 and offset -80 gives (-88 + 80)
        // * -1 = 8.
        const float m = (limit - offset.x - offset.y) * (FSgn(direction.x) + FSgn(direction.y));
        if (m < settings.scatter) {
            if (!held) {
                Snap(false);
                offset = FPoint(0, 0);
                state = kIdle;
            } else if (!turn) {
                // The block has caught up with the mouse. It starts again from rest the other way,
                // so it hovers around the mouse instead of running past it.
                volume = 0;
                speed = 0;
                direction = -direction;
            } else if (m < 0) {
                // Already beyond the square where it should turn, so it goes back to it.
                speed = 0;
                direction = -direction;
            } else {
                // On the turning square: the block settles there and picks a new axis in the next
                // frame. From now on its centre follows the mouse, not the point first grabbed.
                SetGrab(true);
                Snap(false);
                offset = FPoint(0, 0);
                state = kGrabbed;
            }
        }
    }
    UpdateSound();
}

// The box is in squares and counts both ends, so a single piece gives 1 x 1. With setHomes the
// present cells become the ones ResetToStart returns to.
void PuzzleBlock::ComputeBounds(bool setHomes)
{
    if (pieces.empty()) {
        bounds = IRect();
        return;
    }
    IPoint low = pieces.front()->cell, high = low;
    for (const auto& piece : pieces) {
        low.x = std::min(low.x, piece->cell.x);
        low.y = std::min(low.y, piece->cell.y);
        high.x = std::max(high.x, piece->cell.x);
        high.y = std::max(high.y, piece->cell.y);
        if (setHomes)
            piece->home = piece->cell;
    }
    bounds = IRect(low.x, low.y, high.x - low.x + 1, high.y - low.y + 1);
}

// --- the container's input ---

FPoint BlocksPuzzles::PlayPoint(const IPoint& mouse) const
{
    const FPoint scroll = field ? field->scroll : FPoint(0, 0);
    return FPoint(static_cast<float>(mouse.x + static_cast<int>(scroll.x) - FieldViewRect.x),
                  static_cast<float>(mouse.y + static_cast<int>(scroll.y) - FieldViewRect.y));
}

FPoint BlocksPuzzles::EditorPoint(const IPoint& mouse) const
{
    const FPoint scroll = field ? field->scroll : FPoint(0, 0);
    return FPoint(static_cast<float>(mouse.x) + std::round(scroll.x) - static_cast<float>(FieldViewRect.x),
                  static_cast<float>(mouse.y) + std::round(scroll.y) - static_cast<float>(FieldViewRect.y));
}

namespace {

// The field hands its points with the view offset rounded; play measures
// them with it truncated.
IPoint ScreenOf(const GameField* field, const FPoint& p)
{
    const FPoint scroll = field ? field->scroll : FPoint(0, 0);
    return IPoint(static_cast<int>(std::lround(p.x - std::round(scroll.x))) + FieldViewRect.x,
                  static_cast<int>(std::lround(p.y - std::round(scroll.y))) + FieldViewRect.y);
}

}  // namespace

void BlocksPuzzles::Grab(const IPoint& square, const IPoint& mouse) { GrabAt(square, PlayPoint(mouse)); }

// Starts a drag if the square holds a block that may move. Even a refused grab, on a solved puzzle
// or a locked block, puts the hint off, as the timer is set first.
void BlocksPuzzles::GrabAt(const IPoint& square, const FPoint& p)
{
    if (!field)
        return;
    const Square& on = *field->GetSquare(square.x, square.y);
    BlocksPuzzle* puzzle = PuzzleOf(on);
    if (!puzzle || on.blockPiece < 0)
        return;
    puzzle->hintTimer = -20;
    if (puzzle->solved || on.blockPiece >= static_cast<int>(puzzle->blocks.size()))
        return;
    // One block of a puzzle moves at a time, and a released block still settling counts as moving.
    if (std::any_of(puzzle->blocks.begin(), puzzle->blocks.end(),
                    [](const std::unique_ptr<PuzzleBlock>& b) { return b->state != PuzzleBlock::kIdle; }))
        return;
    PuzzleBlock& block = *puzzle->blocks[static_cast<std::size_t>(on.blockPiece)];
    if (block.locked || !block.HitTest(p))
        return;
    if (block.state != PuzzleBlock::kSliding)
        block.state = PuzzleBlock::kGrabbed;
    block.speed = 2;
    // SetGrab reads mouse and UpdateDrag reads held, so both are set before those calls.
    block.mouse = IPoint(static_cast<int>(p.x), static_cast<int>(p.y));
    block.SetGrab(false);
    block.held = true;
    block.lastTarget = IPoint(-1, -1);
    block.UpdateDrag();
    BlocksDragState& drag = BlocksDragState::Get();
    // CheckSolved looks the held block up through these two indices and treats its squares as
    // being left.
    drag.draggedPuzzle = puzzle->index;
    drag.draggedBlock = block.index;
    if (GUI::WidgetCursor* cursor = Cursor())
        cursor->SetPressed();
}

// Without a drag this just updates hover flags and the cursor. During one it stores the new mouse
// position; the block itself moves in Update.
void BlocksPuzzles::MouseMoveAt(const IPoint& mouse)
{
    const FPoint p = PlayPoint(mouse);
    BlocksDragState& drag = BlocksDragState::Get();
    if (drag.draggedPuzzle < 0 || drag.draggedPuzzle >= static_cast<int>(puzzles.size())) {
        for (const auto& puzzle : puzzles) {
            bool hovered = false;
            // HitTest comes first in the expression, so it runs for each block and refreshes its
            // hover flag even after a hit.
            for (const auto& block : puzzle->blocks)
                hovered = block->HitTest(p) || hovered;
            if (hovered) {
                if (GUI::WidgetCursor* cursor = Cursor())
                    cursor->SetActive();
                break;
            }
        }
        return;
    }
    if (GUI::WidgetCursor* cursor = Cursor()) {
        if (Core::Input::IsLeftButtonDown())
            cursor->SetPressed();
        else
            cursor->SetActive();
    }
    BlocksPuzzle& puzzle = *puzzles[static_cast<std::size_t>(drag.draggedPuzzle)];
    if (drag.draggedBlock < 0 || drag.draggedBlock >= static_cast<int>(puzzle.blocks.size()))
        return;
    PuzzleBlock& block = *puzzle.blocks[static_cast<std::size_t>(drag.draggedBlock)];
    if (block.held)
        block.mouse = IPoint(static_cast<int>(p.x), static_cast<int>(p.y));
}

// Lets go without stopping the block: Update carries it on to a whole square. The indices are
// cleared at once, so CheckSolved again counts the block on the squares that name it until Snap
// moves them.
void BlocksPuzzles::Release()
{
    BlocksDragState& drag = BlocksDragState::Get();
    if (drag.draggedPuzzle < 0)
        return;
    if (drag.draggedPuzzle < static_cast<int>(puzzles.size())) {
        BlocksPuzzle& puzzle = *puzzles[static_cast<std::size_t>(drag.draggedPuzzle)];
        if (drag.draggedBlock >= 0 && drag.draggedBlock < static_cast<int>(puzzle.blocks.size()))
            puzzle.blocks[static_cast<std::size_t>(drag.draggedBlock)]->held = false;
    }
    drag.draggedPuzzle = drag.draggedBlock = -1;
}

// Answers true for any square of a puzzle, whether or not a block was grabbed.
bool BlocksPuzzles::MouseDown(const FPoint& p, bool rightButton)
{
    (void)rightButton;
    if (!field)
        return false;
    const IPoint screen = ScreenOf(field, p);
    const IPoint square = field->ScreenToCell(screen);
    if (field->GetSquare(square.x, square.y)->blockPuzzle < 0)
        return false;
    // In the editor the blocks tool has had the press already.
    if (!field->editMode)
        Grab(square, screen);
    return true;
}

void BlocksPuzzles::MouseMove(const FPoint& p) { MouseMoveAt(ScreenOf(field, p)); }

void BlocksPuzzles::MouseUp(const FPoint& p)
{
    (void)p;
    Release();
}
