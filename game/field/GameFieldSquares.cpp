// The pass over the squares each frame: breaks of ice and earth, the energy
// glow and head, bonus accents; the bonus items energy fires, the
// explosions, the column refill, the long-chain lighting, the aim of an armed
// bonus and the developer's time slider.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "app/Input.h"
#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "game/field/FieldSounds.h"
#include "game/field/FieldView.h"
#include "game/field/GameField.h"
#include "game/state/GameInfo.h"
#include "particles/ParticleEffect.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/TextPrint.h"

namespace {

constexpr float kPi = 3.14159265358979f;
const Color kWhite(255, 255, 255);

// The radius 2, 3 and 4 masks: one string per block column from column
// c - r, its cells from row w - r upward.
const char* const kMask2[6] = {"001100", "011110", "111111", "111111", "011110", "001100"};
const char* const kMask3[8] = {"00011000", "00111100", "01111110", "11111111",
                               "11111111", "01111110", "00111100", "00011000"};
const char* const kMask4[10] = {"0000110000", "0001111000", "0111111100", "0111111110", "1111111111",
                                "1111111111", "0111111110", "0011111100", "0001111000", "0000110000"};

// Chips in such squares stay where they are when a column falls, so RefillColumn treats them as a
// barrier for everything above.
bool IsFixed(const Square& s) { return s.stone || s.tubePuzzle != -1 || s.barrier != -1 || s.blockPuzzle != -1; }

}  // namespace

GameField::SquareRange GameField::GetVisibleSquareRange() const
{
    SquareRange range;
    // With squares of 44 pixels a scroll of 100 begins at column 2. Cells partly in view count as
    // visible.
    range.first = IPoint(std::max(0, static_cast<int>(scroll.x) / kSquareSize),
                         std::max(0, static_cast<int>(scroll.y) / kSquareSize));
    // The last cell is included, so the last pixel of the view is divided and not the one after
    // it: a view of 440 pixels at scroll 0 ends at 439 / 44 = 9, not 10.
    range.last = IPoint(std::min(kBoardSize - 1, static_cast<int>(static_cast<float>(FieldViewRect.width) + scroll.x - 1) / kSquareSize),
                        std::min(kBoardSize - 1, static_cast<int>(static_cast<float>(FieldViewRect.height) + scroll.y - 1) / kSquareSize));
    return range;
}

// i and j count from the corner of the mask, not from the centre. The range is tested before the
// strings are indexed, and a radius without a mask hits its whole square block.
bool GameField::ExplosionMaskHits(int radius, int i, int j)
{
    // The side is even, so the centre is a corner where four squares meet: radius 2 gives 6 by 6
    // cells, three on either side.
    const int side = 2 * radius + 2;
    if (i < 0 || j < 0 || i >= side || j >= side)
        return false;
    switch (radius) {
    case 2:
        return kMask2[i][j] == '1';
    case 3:
        return kMask3[i][j] == '1';
    case 4:
        return kMask4[i][j] == '1';
    default:
        return true;
    }
}

// --- the pass ---

void GameField::UpdateSquares(float dt)
{
    const SquareRange visible = GetVisibleSquareRange();
    // Taken as true until some square is found breaking, falling or moving.
    atRest = true;
    bonusFiring.clear();
    refillColumns.clear();

    // The service may not be set; the faerie then counts as not shown and no glow phase is
    // advanced.
    const FieldCurrentFaerie* faerie = FieldServices::Get().currentFaerie ? FieldServices::Get().currentFaerie() : nullptr;
    const bool faerieShown = faerie && faerie->IsShown();
    const FieldControllerCreators& make = FieldServices::Get().controllers;
    int energised = 0;
    // Starts above the max / 2 given to squares without a path length, so one of those can still
    // become the head when no other square has energy.
    float headPath = std::numeric_limits<float>::max();
    IPoint head = energyHead;
    const float viewW = static_cast<float>(FieldViewRect.width), viewH = static_cast<float>(FieldViewRect.height);

    for (Square& square : squares) {
        const bool shown = visible.Contains(IPoint(square.col + 1, square.row + 1));
        square.Update(dt, shown);
        // Shifts are cleared on each pass, so a square that has left the chain or the bonus aim
        // does not keep its last wobble.
        if (!hintShowing) {  // the hint keeps the shifts it gives
            square.shiftX = 0;
            square.shiftY = 0;
        }

        // The break time runs from 0 to 1. The pieces fly once it reaches 0.5, and the flag holds
        // them to one burst, because the test stays true on the frames that follow.
        if (square.earthBreaking) {
            square.earthBreakTime += dt * square.earthBreakSpeed;
            if (square.earthBreakTime >= 0.5f && !square.earthPiecesSent) {
                square.earthPiecesSent = true;
                Color colour(124, 121, 106);
                if (!square.HasFeatureLink() && currentStyle) {
                    // Plain squares take the colour of the earth layer that is breaking: 1 is the
                    // bottom, 2 the middle, anything else the top. Squares with a feature link
                    // keep the fixed colour.
                    const int kind = square.earth == 1 ? StyleBgBottom : square.earth == 2 ? StyleBgMiddle : StyleBgTop;
                    colour = currentStyle->colors[static_cast<std::size_t>(kind)];
                }
                CreateController(make.PiecesFly, square.position.x, square.position.y, std::string("#Pieces11"), colour,
                                 this);
            }
            if (square.earthBreakTime > 1) {
                square.earthBreaking = false;
                ReopenSquareEnergy(square.col, square.row);
                if (square.blockPuzzle != -1)
                    if (ParticleEffect* effect = overBoardEffects.AddEffect("BlocksSmoke_Crack"))
                        effect->SetPosition(FPoint(static_cast<float>(square.col * 44 + 22),
                                                   static_cast<float>(square.row * 44 + 22)));
            }
        }

        if (square.iceBreaking) {
            square.iceBreakTime += dt * square.iceBreakSpeed;
            if (square.iceBreakTime >= 0.5f && !square.icePiecesSent) {
                square.icePiecesSent = true;
                CreateController(make.ChipPiecesFly, square.position.x, square.position.y, std::string("#IcePieces"),
                                 kWhite, this, 0.0f, 1.0f, 4, 4);
                FieldSounds::Play("IceBreak");
            }
            if (square.iceBreakTime > 1) {
                square.iceBreaking = false;
                // The ice may be gone already, since an explosion sets it to 0 and sends the event
                // itself. The test keeps it from being counted twice.
                if (square.ice > 0) {
                    SendFieldEvent(Message("OnKillIce"));
                    square.ice = 0;
                }
                // The column is only noted here. Refilling writes to other squares of the column,
                // which this loop may not have reached yet.
                refillColumns.insert(square.col);
            }
        }

        if (square.energyCount[0] > 0) {
            square.glow = 0.7f;
            ++energised;
            // The head is the energised square with the smallest path length.
            const float path = PathLengthAt(square.col, square.row);
            // A square outside the computed area has no path length: it loses to any that has one.
            const float value = path < 0 ? std::numeric_limits<float>::max() / 2 : path;
            if (value < headPath) {
                headPath = value;
                head = IPoint(square.col, square.row);
            }
        }

        if (faerieShown)
            square.glowPhase += square.glow * dt + dt * std::sin(square.flashTime * kPi / 2) * 2;

        // A flash lasts one second; FireEnergyBonus starts it by setting the time to 0.
        if (square.flashing) {
            square.flashTime += dt;
            if (square.flashTime > 1)
                square.flashing = false;
        }

        UpdateSquareFill(square, dt);

        // A moving or breaking square means the field is not at rest. A glowing bonus item only
        // restarts the stillness time and leaves atRest as it was.
        if (square.iceBreaking || square.earthBreaking || square.falling || square.moving) {
            atRest = false;
            stillnessTime = 0;
        } else if (square.bonusItem >= 0 && square.glow > 0.1f) {
            stillnessTime = 0;
        }

        // An item without energy sparkles every 5 to 9 seconds. The timer starts again even when
        // its centre lies outside the view, so only the effect is left out.
        if (square.bonusItem >= 0 && square.glow < 0.1f) {
            square.accentTimer -= dt;
            if (square.accentTimer <= 0) {
                square.accentTimer = 5 + math::RandFraction() * 4;
                const float x = square.position.x + square.offset.x + 22;
                const float y = square.position.y + square.offset.y + 22;
                if (scroll.x <= x && x < scroll.x + viewW && scroll.y <= y && y < scroll.y + viewH)
                    if (ParticleEffect* effect = overBoardEffects.AddEffect("BonusAccent"))
                        effect->SetPosition(FPoint(x, y));
            }
        }
    }
    // With no energised square the head stays where it last was.
    if (energised > 0)
        energyHead = head;
    if (energised > 1)
        sourceAccentEnabled = false;
}

// --- bonus items ---

void GameField::FireEnergyBonus(int kind, int col, int row)
{
    // A missing square or a kind outside 0 to 7 ends the call before anything changes; the kind is
    // used as an index below.
    Square* square = WritableSquare(col, row);
    if (!square || kind < 0 || kind > 7)
        return;
    // Has to be asked before the chip is cleared in the next step.
    if (square->chip == kDebrisChip)
        SendFieldEvent(Message("OnKillStone"));
    // The item is used up and the square becomes an ordinary empty one. noChip must be off before
    // the refill, as RefillColumn passes over squares that have it set.
    square->chip = kNoChip;
    square->bonusItem = -1;
    square->noChip = false;
    square->flashTime = 0;
    square->flashing = true;

    // One entry per kind: the sound, the lines to fire with their column and row steps, two
    // pictures, and whether the column is refilled and a wave is added.
    struct Kind {
        const char* sample;
        std::vector<LineBonusDirection> directions;
        int pictureA, pictureB;
        bool refill;
        bool wave;
    };
    // Kind 0 fires eight ways, 1 along the row, 2 along row and column, 3 along the column, and 4
    // to 7 a single way. Kinds 3, 4 and 7, which run only along the column, do not refill it here.
    static const Kind kinds[8] = {
        {"CrossBonus",
         {{0, 1, 27}, {1, 1, 28}, {1, 0, 29}, {1, -1, 30}, {0, -1, 31}, {-1, -1, 32}, {-1, 0, 33}, {-1, 1, 34}},
         25, 26, true, true},
        {"LineBonus", {{-1, 0, 9}, {1, 0, 8}}, 15, 16, true, false},
        {"CrossBonus", {{-1, 0, 9}, {1, 0, 8}, {0, 1, 7}, {0, -1, 10}}, 5, 6, true, true},
        {"LineBonus", {{0, 1, 7}, {0, -1, 10}}, 20, 21, false, false},
        {"CrossBonus", {{0, 1, 7}}, 20, 21, false, false},
        {"CrossBonus", {{1, 0, 8}}, 15, 16, true, false},
        {"CrossBonus", {{-1, 0, 9}}, 15, 16, true, false},
        {"CrossBonus", {{0, -1, 10}}, 20, 21, false, false},
    };
    const Kind& k = kinds[kind];
    CreateController(FieldServices::Get().controllers.LineBonus, square->bonusPower, this, k.pictureA, k.pictureB, col,
                     row, k.directions);
    FieldSounds::Play(k.sample);
    if (k.wave)
        AddWave(IPoint(col * kSquareSize + 22, row * kSquareSize + 22), 0.03f, 1000, 250, 0, 0.2f, 0.8f);
    if (k.refill)
        RefillColumn(col, 0.2f);
}

// --- explosions ---

namespace {

// Away from the centre, at a speed growing with the distance.
FPoint PushAway(float x, float y, float cx, float cy) { return FPoint(x - cx, y - cy); }

}  // namespace

void GameField::ExplodeArea(int radius, bool hitEarth, const std::string& sample, const std::string& effect, int col,
                            int row)
{
    FieldSounds::Play(sample);
    // The centre is the far corner of the given square, matching the even side of the mask. With
    // radius 2 and column 10 the blast covers columns 8 to 13, and its centre lies between 10 and
    // 11.
    const float cx = static_cast<float>(col * kSquareSize + kSquareSize), cy = static_cast<float>(row * kSquareSize + kSquareSize);
    if (ParticleEffect* started = overBoardEffects.AddEffect(effect))
        started->SetPosition(FPoint(cx, cy));
    AddWave(IPoint(static_cast<int>(cx), static_cast<int>(cy)), 0.03f, 1000, static_cast<float>(radius) * 125, 0, 0.2f,
            0.8f);
    const FieldControllerCreators& make = FieldServices::Get().controllers;
    const int side = 2 * radius + 2;
    for (int i = 0; i < side; ++i) {
        const int c = col - radius + i;
        bool removed = false;
        for (int j = 0; j < side; ++j) {
            if (!ExplosionMaskHits(radius, i, j))
                continue;
            const int r = row - radius + j;
            // Cells of the mask that lie off the board give no square and are skipped.
            Square* square = WritableSquare(c, r);
            if (!square)
                continue;
            if (hitEarth)
                HitSquareEarth(c, r, 0.99f, true, true);
            const float x = square->position.x + square->offset.x, y = square->position.y + square->offset.y;
            // Ice goes at one blow and does not shield the chip, which is removed in the same
            // step.
            if (square->ice > 0) {
                square->ice = 0;
                SendFieldEvent(Message("OnKillIce"));
                CreateController(make.ChipPiecesFly, x, y, std::string("#IcePieces"), kWhite, this, 0.0f,
                                 2 + math::RandFraction() * 3, 4, 4);
                FieldSounds::Play("IceBreak");
            }
            if (square->chip >= 0) {
                // Ids below kDebrisChip are ordinary chips and are thrown away from the centre.
                // Debris falls to pieces, and its extra fields are cleared together with the chip.
                if (square->chip < kDebrisChip) {
                    const FPoint v = PushAway(x + 22, y + 22, cx, cy);
                    CreateController(make.ChipExplodeRemover, IPoint(c, r), x, y, 0.0f, v.x, v.y, this);
                } else {
                    CreateController(make.ChipPiecesFly, x, y, std::string("#MusorPieces"), kWhite, this, 0.0f, 1.0f, 4, 4);
                    SendFieldEvent(Message("OnKillStone"));
                    square->musor = false;
                    square->debrisCell = -1;
                }
                square->chip = kNoChip;
                removed = true;
            }
        }
        // Refilled only after all cells of the column are done; earlier, the new chips would drop
        // into cells that are still to be blown up.
        if (removed)
            RefillColumn(c, 0);
    }
}

// Unlike ExplodeArea, the centre is the middle of a square, the reach is a circle, and a chip is
// hit where it is drawn rather than where it is stored.
void GameField::ExplodeChainBomb(const std::string& sample, const std::string& effect, int radius, int col, int row)
{
    FieldSounds::Play(sample);
    const Square* bomb = GetSquare(col, row);
    const FPoint centre(bomb->position.x + 22, bomb->position.y + 22);
    if (ParticleEffect* started = overBoardEffects.AddEffect(effect))
        started->SetPosition(centre);
    AddWave(IPoint(static_cast<int>(centre.x), static_cast<int>(centre.y)), 0.03f, 1000,
            static_cast<float>(radius) * 125, 0, 0.2f, 0.8f);
    const FieldControllerCreators& make = FieldServices::Get().controllers;
    const float bx = static_cast<float>(col * kSquareSize), by = static_cast<float>(row * kSquareSize);
    // Set the wrong way round, so the last loop runs over no column when nothing was removed.
    int firstRemoved = std::numeric_limits<int>::max(), lastRemoved = std::numeric_limits<int>::min();
    // The scan covers 7 by 7 cells, so a radius above 3 reaches no further than 3 columns or rows.
    for (int dc = -3; dc <= 3; ++dc) {
        const int c = col + dc;
        bool removed = false;
        for (int dr = -3; dr <= 3; ++dr) {
            const int r = row + dr;
            Square* square = WritableSquare(c, r);
            if (!square || square->noChip)
                continue;
            const float cells = std::sqrt(static_cast<float>(dc * dc + dr * dr));
            const float px = static_cast<float>(c * kSquareSize + static_cast<int>(square->offset.x));
            const float py = static_cast<float>(r * kSquareSize + static_cast<int>(square->offset.y));
            const float pixels = std::sqrt((px - bx) * (px - bx) + (py - by) * (py - by));
            // One of the two distances is enough. With radius 2, a cell 2 columns over and 1 row
            // down is sqrt(5) = 2.24 cells away and fails; if its offset lifts it by one square it
            // is 88 pixels away, within 2 * 44 + 5 = 93, and is hit.
            if (!(cells <= static_cast<float>(radius) || pixels <= static_cast<float>(radius * kSquareSize + 5)))
                continue;
            if (square->ice > 0) {
                square->ice = 0;
                SendFieldEvent(Message("OnKillIce"));
                CreateController(make.ChipPiecesFly, square->position.x, square->position.y, std::string("#IcePieces"),
                                 kWhite, this, 0.0f, 2 + math::RandFraction() * 3, 4, 4);
                FieldSounds::Play("IceBreak");
            }
            HitSquareEarth(c, r, 0.99f, true, true);

            // The chip drawn at the cell: a falling chip may still be above its square.
            Square* drawn = nullptr;
            int nearest = std::numeric_limits<int>::max();
            // Looks through the squares of this column for the one drawn closest to row r. A
            // square in row 5 with an offset of 88 pixels is drawn in row 7 and is found for that
            // row. On a tie the lower row wins.
            for (int k = r - 10; k <= r + 9; ++k) {
                if (k < -1 || k > kBoardSize)
                    continue;
                Square* s = WritableSquare(c, k);
                if (!s)
                    continue;
                const int drawnRow = k + static_cast<int>(s->offset.y) / kSquareSize;
                const int distance = std::abs(drawnRow - r);
                if (distance < nearest) {
                    nearest = distance;
                    drawn = s;
                }
            }
            // Two rows or more away is no hit, and the closest square may have no chip at all.
            if (!drawn || nearest >= 2 || drawn->chip < 0)
                continue;
            const float x = drawn->position.x + drawn->offset.x, y = drawn->position.y + drawn->offset.y;
            if (drawn->chip < kDebrisChip) {
                const FPoint v = PushAway(x + 22, y + 22, centre.x, centre.y);
                CreateController(make.ChipExplodeRemover, IPoint(drawn->col, drawn->row), x, y, 0.0f, v.x, v.y, this);
            } else {
                CreateController(make.ChipPiecesFly, x, y, std::string("#MusorPieces"), kWhite, this, 0.0f, 1.0f, 4, 4);
                SendFieldEvent(Message("OnKillStone"));
            }
            // Emptied at once, so the next cell of the blast cannot remove the same chip again.
            drawn->chip = kNoChip;
            drawn->musor = false;
            drawn->debrisCell = -1;
            removed = true;
        }
        if (removed) {
            RefillColumn(c, 0);
            firstRemoved = std::min(firstRemoved, c);
            lastRemoved = std::max(lastRemoved, c);
        }
    }
    // Runs after all refills, because they start the falls. The negative speed, from -100 to -110,
    // first sends the chips against their fall. Columns between the first and last one hit are
    // included even if they lost nothing.
    for (int c = firstRemoved; c <= lastRemoved; ++c)
        for (int r = 0; r < usedHeight; ++r) {
            Square* square = WritableSquare(c, r);
            if (square && square->falling) {
                square->fallSpeed = -(100 + 10 * math::RandFraction());
                square->fallDelay = 0.1f;
            }
        }
}

// --- refill ---

int GameField::RandomChipOfSet() const
{
    // Without a chip set the square stays empty.
    if (chipSet.count <= 0)
        return kNoChip;
    const int index = static_cast<int>(math::RandFraction() * static_cast<float>(chipSet.count));
    // The limit catches a fraction of exactly 1, which would give an index equal to the count.
    return chipSet.ids[std::clamp(index, 0, chipSet.count - 1)];
}

// Packs a column towards row 0. r walks up over the squares while h waits at the lowest one still
// to be filled. With A, a hole and B in rows 0 to 2 and no chips in row 3, A stays, B goes to row
// 1, and row 2 gets a new chip.
void GameField::RefillColumn(int col, float delay)
{
    if (col < 0 || col >= kBoardSize)
        return;
    const int top = std::min(usedHeight, kBoardSize);
    // Finds the lowest square that can hold a chip; a column without one has nothing to refill.
    int h = -1;
    for (int r = 0; r <= 198; ++r)
        if (!GetSquare(col, r)->noChip) {
            h = r;
            break;
        }
    if (h < 0 || h >= top)
        return;
    // Stops at top at the latest, so h can equal top, and the loop below then ends.
    const auto skipNoChip = [this, col, top](int r) {
        while (r < top && GetSquare(col, r)->noChip)
            ++r;
        return r;
    };
    // A new chip starts unseen and fades in. The height is added to the offset, so the square has
    // its chip at once while it is drawn higher and falls into place.
    const auto newChip = [this](Square& s, float height, float fallDelay) {
        s.shiftX = 0;
        s.shiftY = 0;
        s.chip = RandomChipOfSet();
        s.alpha = 0;
        s.fade = 0;
        s.fadeTarget = 1;
        s.offset.y += height;
        if (s.ice > 0)
            SendFieldEvent(Message("OnKillIce"));
        s.ice = 0;
        s.StartFall(fallDelay);
    };

    // Grows by up to 0.1 from chip to chip, so that they do not all drop at the same moment.
    float running = delay;
    for (int r = h; r < top; ++r) {
        Square* square = WritableSquare(col, r);
        if (!square || square->noChip) {
            // The scan has reached a square without chips, so nothing above can fill the holes
            // from h to r - 1. All get the same lift: holes in rows 2 and 3 below row 4 start two
            // squares up and keep their spacing.
            if (h < r) {
                const int h0 = h;
                for (int k = h; k < r; ++k) {
                    Square* s = WritableSquare(col, k);
                    if (!s || s->noChip)
                        continue;
                    newChip(*s, static_cast<float>((r - h0) * kSquareSize), running);
                    running += math::RandFraction() * 0.1f;
                }
            }
            // Above a square without chips, holes are filled from there.
            h = skipNoChip(std::max(h, r + 1));
            // The loop adds 1 again, so the scan goes on exactly at h.
            r = h - 1;
            continue;
        }
        // A hole: h stays behind and waits for the next chip from above.
        if (square->chip == kNoChip && !IsFixed(*square))
            continue;
        // The chip already rests on what is below it, so only h moves on.
        if (r <= h) {
            h = skipNoChip(h + 1);
            continue;
        }
        // Ice and fixed squares do not fall and let nothing through, so the holes beneath get new
        // chips. Here the lift is r - k: holes in rows 3 and 4 below a barrier in row 5 start 2
        // and 1 squares up, both at row 5.
        if (square->ice > 0 || IsFixed(*square)) {
            for (int k = h; k < r; ++k) {
                Square* s = WritableSquare(col, k);
                if (!s || s->noChip)
                    continue;
                newChip(*s, static_cast<float>((r - k) * kSquareSize), running);
            }
            h = skipNoChip(r + 1);
            r = h - 1;
            continue;
        }
        Square* target = WritableSquare(col, h);
        target->ice = square->ice;
        target->chip = square->chip;
        // Debris takes its extra fields along. They are cleared in the old square because a new
        // chip put there later sets only the chip and would leave them behind.
        if (square->chip == kDebrisChip) {
            target->musor = square->musor;
            target->debrisCell = square->debrisCell;
            target->debrisMirrored = square->debrisMirrored;
            square->chip = kNoChip;
            square->musor = false;
            square->debrisCell = -1;
        }
        target->shiftX = 0;
        target->shiftY = 0;
        // Keeps the chip where it is drawn now: moved from row 5 to row 3 it gets two squares of
        // offset on top of what it still had to fall.
        target->offset.y = static_cast<float>((r - h) * kSquareSize) + square->offset.y;
        // A chip already on its way keeps its own delay and does not pause again.
        target->StartFall(square->falling ? square->fallDelay : running);
        running += Math::RandomBetween(0.0f, 0.1f);
        h = skipNoChip(h + 1);
    }
}

// --- long chains ---

int GameField::GetLongChainLevel()
{
    // The limits are tested in rising order. With 5, 8 and 12, a chain of 4 is level 0, of 9 level
    // 2 and of 12 level 3.
    const int n = static_cast<int>(chain.size());
    int level = 3;
    if (n < longChain[0])
        level = 0;
    else if (n < longChain[1])
        level = 1;
    else if (n < longChain[2])
        level = 2;
    // Asked for at every call while the chain is this long, so on each UpdateLongChain and not
    // only when the level changes.
    if (level >= 2)
        if (GameInfo* info = Info())
            info->showHint("GetLongSequence");
    return level;
}

// First shakes the squares around the chain's end and sets the glow, then drops a chain that is no
// longer valid, then shakes the chain itself and starts the bonus lighter.
void GameField::UpdateLongChain(float dt)
{
    const int level = GetLongChainLevel();
    if (level == 0) {
        longChainGlow[0] = std::max(0.0f, longChainGlow[0] - 2 * dt);
        longChainGlow[1] = std::max(0.0f, longChainGlow[1] - 2 * dt);
    } else if (!chain.empty()) {
        const IPoint last = chain.back();
        const Square* end = GetSquare(last.x, last.y);
        const float t = fieldTime, X = end->position.x, Y = end->position.y;
        for (int i = -3; i <= 3; ++i)
            for (int j = -3; j <= 3; ++j) {
                // A circle whose radius in squares is the level, so a longer chain shakes more of
                // its surroundings.
                if (i * i + j * j > level * level)
                    continue;
                const IPoint cell(last.x + i, last.y + j);
                if (!IsInsideUsedArea(cell))
                    continue;
                Square* s = WritableSquare(cell.x, cell.y);
                if (!s || s->noChip || s->bonusItem >= 0 || s->stone)
                    continue;
                const float fi = static_cast<float>(i), fj = static_cast<float>(j);
                // The wave lies between -2 and 2 and is multiplied by the distance in columns and
                // rows. Squares swing towards and away from the chain's end, further out more
                // strongly, and the end itself gets no shift from it.
                const float wave = std::sin(t * 13 + Y * 53 - fj * 19) + std::sin(fi * 17 + t * 25 + X * 173);
                s->shiftX = wave * fi;
                s->shiftY = wave * fj;
            }
        // The first glow rises to 1.0, 1.4 or 1.8 for levels 1, 2 and 3, the second to 1. Both
        // change by 2 a second.
        longChainGlow[0] = std::min(static_cast<float>(level) * 0.4f + 0.6f, longChainGlow[0] + 2 * dt);
        longChainGlow[1] = std::min(1.0f, longChainGlow[1] + 2 * dt);
    }

    for (const IPoint& cell : chain) {
        const Square* s = GetSquare(cell.x, cell.y);
        // One cell outside the used area or no longer idle ends the whole chain.
        if (!IsInsideUsedArea(cell) || !s->IsIdle()) {
            // The shifts are cleared while the chain still lists its cells. The return matters
            // too, as the loop must not go on over a chain that has been reset.
            for (const IPoint& c : chain)
                if (Square* w = WritableSquare(c.x, c.y))
                    w->shiftX = w->shiftY = 0;
            dragging = false;
            ResetChain();
            return;
        }
    }
    const float t = fieldTime, T = fieldClock;
    for (const IPoint& cell : chain) {
        Square* s = WritableSquare(cell.x, cell.y);
        const float x = s->position.x, y = s->position.y;
        // Overwrites what the wave above gave to cells of the chain. The shake reaches 1.5 pixels
        // from three chips on, 1 pixel for two and 0.77 for a single one.
        if (chain.size() >= 3) {
            s->shiftX = (std::cos(T * 83 + y * 53) + std::sin(t * 105 + x * 173)) * 0.75f;
            s->shiftY = (std::sin(t * 97 + 2 + y * 173) + std::cos(t * 79 + 1 + x * 234)) * 0.75f;
        } else if (chain.size() == 2) {
            s->shiftX = (std::cos(t * 43 + y * 53) + std::sin(t * 55 + x * 173)) * 0.5f;
            s->shiftY = (std::sin(t * 97 + 2 + y * 173) + std::cos(t * 79 + 1 + x * 234)) * 0.5f;
        } else {
            s->shiftX = std::sin(x * 173 + t * 25) * 0.77f * std::sin(t * 16 + y * 53);
            s->shiftY = std::sin(y * 173 + t * 27 + 2) * 0.77f * std::sin(t * 14 + 1 + y * 173);
        }
    }

    // One lighter per chain that reaches the length, not one per frame.
    GameInfo* info = Info();
    const int minimum = info ? info->GetBalanceValues().MinIncBonusSeqLength : 0;
    const int k = BonusIndexOfChip(chainColour);
    if (!chain.empty() && static_cast<int>(chain.size()) >= minimum && k >= 0) {
        // A bonus that is ready needs no lighter, and an index without an indicator counts as not
        // ready.
        const bool charged = k < static_cast<int>(bonusIndicators.size()) && bonusIndicators[static_cast<std::size_t>(k)].ready;
        if (!charged && lighterBonus != k) {
            lighterBonus = k;
            CreateController(FieldServices::Get().controllers.BonusChipLighter, this, k);
        }
    } else {
        // A chain that is too short or has no bonus colour clears the memory, so the next long one
        // gets a lighter again.
        lighterBonus = -1;
    }
}

// --- the armed bonus ---

void GameField::UpdateBonusAim()
{
    // A negative value means that no bonus is armed; Reset sets -1.
    if (activeBonus < 0)
        return;
    const float p = fieldTime;
    const auto wobble = [p](Square& s) {
        const float x = s.position.x, y = s.position.y;
        s.shiftX = (std::sin(x * 30 + p * 70) + std::sin(y * 35.6f + p * 80)) * 0.75f;
        s.shiftY = (std::sin(p * 60 + 2 + y * 153) + std::sin(x * 131 + p * 90 + 1)) * 0.75f;
    };
    // Only bonus 2 has a first cell, and only once one is chosen. GetSquare can answer with the
    // sentinel, which must not be taken for a real square.
    const Square* first = activeBonus == 2 && swapFirstCell.x >= 0 ? GetSquare(swapFirstCell.x, swapFirstCell.y) : nullptr;
    if (first == &sentinel)
        first = nullptr;
    // Comes before the mouse test, so the chosen square goes on wobbling while the mouse is
    // outside the view.
    if (first)
        wobble(*WritableSquare(swapFirstCell.x, swapFirstCell.y));

    const IPoint mouse = Core::Input::GetMousePos();
    if (!FieldViewRect.Contains(mouse))
        return;
    // With 44-pixel squares, a scroll of 100 and the mouse 50 pixels into the view give 150 / 44,
    // column 3.
    const IPoint cell(static_cast<int>((scroll.x + static_cast<float>(mouse.x - FieldViewRect.x)) / kSquareSize),
                      static_cast<int>((scroll.y + static_cast<float>(mouse.y - FieldViewRect.y)) / kSquareSize));
    if (activeBonus != 0) {
        // A reach of 2.1 takes distances up to 2 but not sqrt(5), which makes 13 squares; 0.1
        // leaves only the cell under the mouse.
        const float reach = activeBonus == 1 ? 2.1f : 0.1f;
        for (int i = -3; i <= 3; ++i)
            for (int j = -3; j <= 3; ++j) {
                const IPoint at(cell.x + i, cell.y + j);
                if (!IsInsideUsedArea(at) || std::sqrt(static_cast<float>(i * i + j * j)) >= reach)
                    continue;
                Square* s = WritableSquare(at.x, at.y);
                if (!s || s->stone || s->bonusItem >= 0)
                    continue;
                // The squares skipped for bonus 2 are those with ice or debris, and those whose
                // chip equals the one chosen first.
                if (activeBonus == 2 && (s->ice > 0 || s->chip == kDebrisChip || (first && s->chip == first->chip)))
                    continue;
                wobble(*s);
                s->pulse = true;
            }
        return;
    }
    // Bonus 0 marks a single square, and only one with a chip, earth left and no ice.
    if (Square* s = WritableSquare(cell.x, cell.y))
        if (!s->noChip && s->chip >= 0 && s->earth > 0 && s->ice == 0)
            s->highlight = true;
}

// --- the developer's time slider ---

namespace {
// 1200 seconds on 500 pixels make 2.4 seconds a pixel. DragTimeSlider writes the same span as 20 *
// 60, so the two have to change together.
constexpr float kSliderX = 730, kSliderBottom = 60, kSliderLength = 500, kSliderSeconds = 1200;
}

void GameField::DrawTimeSlider()
{
    if (!Render::device)
        return;
    const float time = receivers.empty() || !receivers.front() ? 0.0f : receivers.front()->timer;
    // More time puts the handle at a larger y: 600 seconds give 60 + 250 = 310. PressTimeSlider
    // repeats this formula and the handle's rectangle, and must match them or presses would miss
    // what is drawn.
    const int y = static_cast<int>(kSliderBottom + kSliderLength * std::clamp(time, 0.0f, kSliderSeconds) / kSliderSeconds);
    Render::device->EnableTexturing(false);
    Render::PushColor(kWhite);
    Render::DrawRect(IRect(static_cast<int>(kSliderX), static_cast<int>(kSliderBottom), 1, static_cast<int>(kSliderLength)));
    Render::PopColor();
    Render::PushColor(timeSliderDragging ? Color(95, 255, 95) : kWhite);
    Render::DrawRect(IRect(722, y - 4, 16, 8));
    Render::PopColor();
    Render::device->EnableTexturing(true);
    // The text takes the time without the limit: 1500 seconds print as 25:00 while the handle
    // stays at the end of the bar.
    const int seconds = static_cast<int>(time);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    Render::BindFont("arial");
    Render::PrintText(kSliderX, static_cast<float>(y + 5), text, 1.0f, 2);
}

// Returns true only when the handle itself is pressed, which starts the drag; a press elsewhere on
// the bar changes nothing.
bool GameField::PressTimeSlider(const IPoint& point)
{
    const float time = receivers.empty() || !receivers.front() ? 0.0f : receivers.front()->timer;
    const int y = static_cast<int>(kSliderBottom + kSliderLength * std::clamp(time, 0.0f, kSliderSeconds) / kSliderSeconds);
    if (!IRect(722, y - 4, 16, 8).Contains(point))
        return false;
    timeSliderDragging = true;
    return true;
}

void GameField::DragTimeSlider(const IPoint& point)
{
    if (!timeSliderDragging)
        return;
    // The inverse of the drawing formula: y 310 gives 250 / 500 * 1200 = 600 seconds. Only y
    // counts, so the pointer may stray sideways, and beyond the ends the time stops at 0 or 1200.
    const float time = std::clamp(static_cast<float>(point.y) - kSliderBottom, 0.0f, kSliderLength) / kSliderLength * 20 * 60;
    for (const std::unique_ptr<FieldReceiver>& receiver : receivers)
        if (receiver) {
            // All receivers get the time, though the slider shows only the first, and initTime is
            // set along with the timer.
            receiver->timer = time;
            receiver->initTime = time;
        }
}

void GameField::ReleaseTimeSlider() { timeSliderDragging = false; }
