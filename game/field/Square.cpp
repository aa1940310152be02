/*
 * Keeps the state of one square of the field: its defaults, its energy counts, its animations and
 * its saved record. Update advances fade, fall, glint and vanish by the frame's time, each from
 * its own fields, while other methods only set the starting values. The vanish switch and the
 * limit on landing sounds are shared by all squares. Save and Load walk the same fields in the
 * same order, and a change to one needs the same change in the other.
 */
#include "game/field/Square.h"

#include "MM/Manager.h"
#include "foundation/Random.h"
#include "game/field/FieldState.h"

// One switch for every square: StartChipsVanish sets it, and StopVanish on any square clears it.
bool chipsVanish = false;

void StartChipsVanish() { chipsVanish = true; }

namespace {
// Starts above the 0.1 threshold, so the first audible landing can knock at once. Update only sets
// it back to 0; raising it again is left to the holder of ChipKnockGate's reference.
float knockGate = 1.0f;
int knocksPlayed = 0;
}  // namespace

float& ChipKnockGate() { return knockGate; }
int ChipKnocksPlayed() { return knocksPlayed; }

// The cell and the path fields must be set before Reset, which carries them over instead of taking
// them from the defaults.
Square::Square(int column, int line)
{
    offset = math::Vector3(0, 0, 0);
    position = math::Vector3(0, 0, 0);
    col = column;
    row = line;
    pathPrevCol = -1;
    pathPrevRow = -1;
    Reset();
}

// Returns everything to the defaults except the cell and the previous path cell. The record of
// defaults is built through the Defaults constructor, which must not call Reset: that would enter
// the static's initialisation again while it is still running.
void Square::Reset()
{
    const int keepCol = col, keepRow = row;
    const int keepPrevCol = pathPrevCol, keepPrevRow = pathPrevRow;
    // One copy of a record of defaults: levels make tens of thousands of squares.
    static const Square defaults{Square::Defaults{}};
    *this = defaults;
    col = keepCol;
    row = keepRow;
    pathPrevCol = keepPrevCol;
    pathPrevRow = keepPrevRow;
    position = math::Vector3(static_cast<float>(col * kSquareSize), static_cast<float>(row * kSquareSize), 0);
    // Drawn anew at each reset so that squares do not run in step; phase also sets this square's
    // vanishing speed in Update.
    accentTimer = 5.0f + 4.0f * math::RandFraction();
    phase = math::RandFraction();
}

void Square::ResetEnergyCounts()
{
    for (int layer = 0; layer < 2; ++layer) {
        energyCount[layer] = 0;
        layerFull[layer] = false;
        layerFill[layer] = 0;
        for (int q = 0; q < 4; ++q) {
            quadrantCount[layer][q] = 0;
            quadrantFill[layer][q] = 0;
            quadrantFull[layer][q] = false;
        }
    }
}

// Raises the counts only; the fill and full fields are left alone. AddEnergy(1, 2) adds one to
// energyCount[1] and to quadrantCount[1][2], while an index out of range changes neither, so the
// layer total stays the sum of its quadrants.
void Square::AddEnergy(int layer, int quadrant)
{
    if (layer < 0 || layer > 1 || quadrant < 0 || quadrant > 3)
        return;
    ++energyCount[layer];
    ++quadrantCount[layer][quadrant];
}

// The two flags lift only the stone and debris bars. A square without a chip, or with a bonus item
// (0 or above), is refused whatever they say.
bool Square::IsTargetable(bool allowStone, bool allowDebris) const
{
    if (noChip)
        return false;
    if (stone && !allowStone)
        return false;
    if (chip == kDebrisChip && !allowDebris)
        return false;
    return bonusItem < 0;
}

void Square::Update(float dt, bool audible)
{
    // 1. Fade, held while a fall waits.
    if (fadeTarget != alpha && fallDelay <= 0) {
        // Two units a second, so a full fade takes half a second. The clamps land exactly on 0 or
        // 1, which ends the fade for those targets. alpha is overwritten from fade, so code that
        // sets alpha directly must keep fade equal to it.
        fade += fadeTarget < alpha ? -2.0f * dt : 2.0f * dt;
        if (fade < 0)
            fade = 0;
        if (fade > 1)
            fade = 1;
        alpha = fade;
    }
    // 2. Fall.
    if (falling && !moving) {
        // moving pauses the delay as well as the fall. The frame that uses up the delay does not
        // move the chip yet.
        if (fallDelay > 0) {
            fallDelay -= dt;
        } else {
            // The step uses the speed from before this frame's gain: from 44, with dt 0.01, the
            // chip drops 0.44, then 0.52 at speed 52.
            offset.y -= dt * fallSpeed;
            fallSpeed += dt * fallAccel;
            if (offset.y <= 0) {
                offset.y = 0;
                falling = false;
                // However many chips land together, one knock per 0.1 s.
                if (knockGate > 0.1f && audible) {
                    // Closing the gate here silences other squares landing in the same frame. A
                    // landing that is not audible leaves it open.
                    knockGate = 0;
                    ++knocksPlayed;
                    MM::Manager::Instance().PlaySample("ChipKnock", false);
                }
            }
        }
    }
    // 3. Glint.
    if (glint || glintLoop) {
        glintTime += dt * (glintLoop ? 1.2f : 1.0f);
        if (glintTime >= 1) {
            if (glintLoop) {
                // Keeps the remainder so the loop runs evenly: 1.05 becomes 0.05. A single glint
                // stops and rewinds instead.
                glintTime -= static_cast<float>(static_cast<int>(glintTime));
            } else {
                glint = false;
                glintTime = 0;
            }
        }
    }
    // 4. Requests for one frame's drawing.
    pulse = false;
    // Both flags last until the next Update, so a caller must set them again after it and before
    // drawing.
    highlight = false;
    // 5. Vanish.
    if (chipsVanish) {
        // A phase of 0 takes 2 seconds to go from 1 to 0, and a phase of 0.5 takes 0.8 seconds, so
        // chips disappear at different moments.
        vanish -= dt * (phase * 1.5f + 0.5f);
        if (vanish < 0)
            vanish = 0;
    }
}

// A call during a fall is ignored, its delay included. The height is not set here: offset.y must
// already hold it, or the chip lands on its first falling step.
void Square::StartFall(float delay)
{
    if (falling)
        return;
    falling = true;
    fallDelay = delay;
    fallSpeed = 44;
    fallAccel = 800;
}

// The switch goes off for all squares, but vanish is restored on this one alone, so each square
// that has faded needs its own call.
void Square::StopVanish()
{
    chipsVanish = false;
    vanish = 1;
}

// Values go out without names, so their order and types are the format. The previous path cell and
// the shared switch and gate are not part of the record.
void Square::Save(FieldStateWriter& out) const
{
    out.WriteFloat(fallAccel);
    out.WriteBool(highlight);
    out.WriteInt(col);
    out.WriteInt(row);
    out.WriteInt(barrier);
    out.WriteInt(barrierSensor);
    out.WriteInt(barrierGate);
    out.WriteBool(glint);
    out.WriteFloat(glintTime);
    out.WriteInt(bombField);
    out.WriteInt(bonusItem);
    out.WriteFloat(accentTimer);
    out.WriteInt(bonusPower);
    out.WriteFloat(glowPhase);
    out.WriteFloat(glow);
    out.WriteBool(pulse);
    out.WriteFloat(alpha);
    out.WriteFloat(fadeTarget);
    out.WriteFloat(offset.x);
    out.WriteFloat(offset.y);
    out.WriteFloat(offset.z);
    out.WriteInt(chip);
    out.WriteBool(spare);
    out.WriteBool(earthPiecesSent);
    out.WriteBool(earthBreaking);
    out.WriteFloat(earthBreakTime);
    out.WriteFloat(earthBreakSpeed);
    out.WriteInt(blockPiece);
    out.WriteInt(blockPuzzle);
    out.WriteFloat(shiftX);
    out.WriteFloat(shiftY);
    out.WriteFloat(layerFill[0]);
    out.WriteFloat(layerFill[1]);
    out.WriteBool(noChip);
    out.WriteBool(falling);
    out.WriteFloat(fallDelay);
    out.WriteFloat(fade);
    out.WriteBool(glintLoop);
    out.WriteBool(moving);
    out.WriteBool(layerFull[0]);
    out.WriteBool(layerFull[1]);
    out.WriteBool(inChain);
    out.WriteInt(ice);
    out.WriteBool(icePiecesSent);
    out.WriteBool(iceBreaking);
    out.WriteFloat(iceBreakTime);
    out.WriteFloat(iceBreakSpeed);
    out.WriteBool(reachable);
    out.WriteBool(invisible);
    out.WriteBool(preinstalled);
    out.WriteBool(musor);
    out.WriteInt(debrisCell);
    out.WriteBool(debrisMirrored);
    out.WriteInt(energyCount[0]);
    out.WriteInt(energyCount[1]);
    // The nesting is part of the order: both layers of a quadrant, then its open side.
    for (int q = 0; q < 4; ++q) {
        for (int layer = 0; layer < 2; ++layer) {
            out.WriteInt(quadrantCount[layer][q]);
            out.WriteFloat(quadrantFill[layer][q]);
            out.WriteBool(quadrantFull[layer][q]);
        }
        out.WriteBool(openSide[q]);
    }
    out.WriteFloat(position.x);
    out.WriteFloat(position.y);
    out.WriteFloat(position.z);
    out.WriteBool(flashing);
    out.WriteFloat(flashTime);
    out.WriteInt(featureFlags);
    out.WriteFloat(phase);
    out.WriteInt(ring);
    out.WriteFloat(vanish);
    out.WriteFloat(reshuffling);
    out.WriteBool(stone);
    out.WriteInt(stoneCell);
    out.WriteFloat(logValue);
    out.WriteInt(tubePiece);
    out.WriteInt(tubePuzzle);
    out.WriteFloat(fallSpeed);
    out.WriteInt(earth);
    out.WriteBool(visitFlag);
}

// Fields outside the record keep their present values through the copy. On success col and row
// come from the record too.
bool Square::Load(FieldStateReader& in)
{
    // Read into a copy, so that a cut record changes nothing but col and row.
    Square s = *this;
    in.ReadFloat(s.fallAccel);
    in.ReadBool(s.highlight);
    in.ReadInt(s.col);
    in.ReadInt(s.row);
    in.ReadInt(s.barrier);
    in.ReadInt(s.barrierSensor);
    in.ReadInt(s.barrierGate);
    in.ReadBool(s.glint);
    in.ReadFloat(s.glintTime);
    in.ReadInt(s.bombField);
    in.ReadInt(s.bonusItem);
    in.ReadFloat(s.accentTimer);
    in.ReadInt(s.bonusPower);
    in.ReadFloat(s.glowPhase);
    in.ReadFloat(s.glow);
    in.ReadBool(s.pulse);
    in.ReadFloat(s.alpha);
    in.ReadFloat(s.fadeTarget);
    in.ReadFloat(s.offset.x);
    in.ReadFloat(s.offset.y);
    in.ReadFloat(s.offset.z);
    in.ReadInt(s.chip);
    in.ReadBool(s.spare);
    in.ReadBool(s.earthPiecesSent);
    in.ReadBool(s.earthBreaking);
    in.ReadFloat(s.earthBreakTime);
    in.ReadFloat(s.earthBreakSpeed);
    in.ReadInt(s.blockPiece);
    in.ReadInt(s.blockPuzzle);
    in.ReadFloat(s.shiftX);
    in.ReadFloat(s.shiftY);
    in.ReadFloat(s.layerFill[0]);
    in.ReadFloat(s.layerFill[1]);
    in.ReadBool(s.noChip);
    in.ReadBool(s.falling);
    in.ReadFloat(s.fallDelay);
    in.ReadFloat(s.fade);
    in.ReadBool(s.glintLoop);
    in.ReadBool(s.moving);
    in.ReadBool(s.layerFull[0]);
    in.ReadBool(s.layerFull[1]);
    in.ReadBool(s.inChain);
    in.ReadInt(s.ice);
    in.ReadBool(s.icePiecesSent);
    in.ReadBool(s.iceBreaking);
    in.ReadFloat(s.iceBreakTime);
    in.ReadFloat(s.iceBreakSpeed);
    in.ReadBool(s.reachable);
    in.ReadBool(s.invisible);
    in.ReadBool(s.preinstalled);
    in.ReadBool(s.musor);
    in.ReadInt(s.debrisCell);
    in.ReadBool(s.debrisMirrored);
    in.ReadInt(s.energyCount[0]);
    in.ReadInt(s.energyCount[1]);
    for (int q = 0; q < 4; ++q) {
        for (int layer = 0; layer < 2; ++layer) {
            in.ReadInt(s.quadrantCount[layer][q]);
            in.ReadFloat(s.quadrantFill[layer][q]);
            in.ReadBool(s.quadrantFull[layer][q]);
        }
        in.ReadBool(s.openSide[q]);
    }
    in.ReadFloat(s.position.x);
    in.ReadFloat(s.position.y);
    in.ReadFloat(s.position.z);
    in.ReadBool(s.flashing);
    in.ReadFloat(s.flashTime);
    in.ReadInt(s.featureFlags);
    in.ReadFloat(s.phase);
    in.ReadInt(s.ring);
    in.ReadFloat(s.vanish);
    in.ReadFloat(s.reshuffling);
    in.ReadBool(s.stone);
    in.ReadInt(s.stoneCell);
    in.ReadFloat(s.logValue);
    in.ReadInt(s.tubePiece);
    in.ReadInt(s.tubePuzzle);
    in.ReadFloat(s.fallSpeed);
    in.ReadInt(s.earth);
    in.ReadBool(s.visitFlag);
    // The reader is asked once, after the last field. On failure the -1 cell marks the square as
    // unread, so a caller must check the result before using col or row as an index.
    if (!in.Ok()) {
        col = -1;
        row = -1;
        return false;
    }
    *this = s;
    return true;
}
