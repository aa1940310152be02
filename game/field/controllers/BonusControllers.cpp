/*
 * Animates the bonus panel and the chips it moves: an indicator filling up, two chips trading
 * squares, a glow pulse and a particle effect flying along a curve. Step moves a controller's time
 * forward and writes the in-between values into the field; Done waits for the end and, for the
 * first three, writes the exact final ones. The field's indicators, squares and glow arrays are
 * therefore the shared state, looked up by number or cell on use. The filling and the swap can be
 * saved, but their curves are not stored, so LoadState rebuilds them once the values it read have
 * passed the check.
 */
#include "game/field/controllers/BonusControllers.h"

#include <algorithm>
#include <cmath>

#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "game/field/FieldSounds.h"
#include "game/field/GameField.h"
#include "game/state/GameInfo.h"
#include "particles/EffectLibrary.h"
#include "particles/ParticleEffect.h"

using namespace fieldrecord;

namespace {

void WriteVector(FieldStateWriter& out, const math::Vector3& p)
{
    out.WriteFloat(p.x);
    out.WriteFloat(p.y);
    out.WriteFloat(p.z);
}

// Reads the three floats before judging them. Fails when the reader has failed or the point does
// not pass NearBoard.
bool ReadVector(FieldStateReader& in, math::Vector3& p)
{
    in.ReadFloat(p.x);
    in.ReadFloat(p.y);
    in.ReadFloat(p.z);
    return in.Ok() && NearBoard(p);
}

// A key whose gradient is 0: the curve eases in and out of it.
SplineKey<float> Flat(float value) { return SplineKey<float>{value, 0.0f}; }

}  // namespace

// --- IBonusAdding ---

IBonusAdding::IBonusAdding(int bonusNumber, float fromFill, float toFill, GameField* owner)
    : FieldControllerKind("IBonusAdding", 1, owner), from(fromFill), to(toFill), bonus(bonusNumber)
{
    priority = 1;
    // The fill is capped at 1, and reaching the cap sets full, which Done later copies into ready.
    // Going from 0.8 to 1.3, for example, becomes 0.8 to 1 with full set.
    if (to >= 1) {
        to = 1;
        full = true;
    }
    if (field && bonus >= 0 && bonus < static_cast<int>(field->bonusIndicators.size())) {
        GameField::BonusIndicator& b = field->bonusIndicators[static_cast<std::size_t>(bonus)];
        // The target is set at once, while the visible fill follows in Step. A fill from 0
        // restarts the bubbles; one that reaches 1 stops them and resets the indicator's effect.
        b.targetFill = to;
        if (from == 0)
            b.bubbles.Restart();
        if (b.targetFill >= 1) {
            b.bubbles.stopped = true;
            if (b.effect)
                b.effect->Reset();
        }
    }
    BuildCurve();
}

IBonusAdding::IBonusAdding(GameField* owner) : FieldControllerKind("IBonusAdding", 1, owner) { priority = 1; }

// Called by the constructor and again after a load, when from and to have their final values.
// Clear keeps the curve at exactly two keys.
void IBonusAdding::BuildCurve()
{
    fillCurve.Clear();
    fillCurve.addKey(Flat(from));
    fillCurve.addKey(Flat(to));
}

void IBonusAdding::Step(float dt)
{
    time += dt;
    // Past the end nothing is written here; Done sets the final fill.
    if (time > 1 || bonus < 0 || bonus >= static_cast<int>(field->bonusIndicators.size()))
        return;
    GameField::BonusIndicator& b = field->bonusIndicators[static_cast<std::size_t>(bonus)];
    const float v = fillCurve.getGlobalFrame(time);
    if (v >= from && v <= to) {
        // The fill never moves back during the animation: with 0.5 already reached, a curve value
        // of 0.3 leaves it at 0.5.
        b.fill = std::max(b.fill, v);
        b.shownFill = b.fill;
    }
}

bool IBonusAdding::Done()
{
    if (bonus < 0 || bonus >= static_cast<int>(field->bonusIndicators.size()))
        return true;
    GameField::BonusIndicator& b = field->bonusIndicators[static_cast<std::size_t>(bonus)];
    // The field's active bonus ends its filling on the first call, whatever the time, and is
    // marked in use without touching fill or ready.
    if (bonus == field->activeBonus) {
        b.inUse = true;
        return true;
    }
    if (time < 1)
        return false;
    // The log entry, sound and effect belong to the change from not ready to ready, so filling an
    // indicator that is already ready does not repeat them. ready is set further down, after this
    // test.
    if (!b.ready && full) {
        field->AddBonusLog(bonus, field->energyHead, IPoint(0, 0), true, false);
        FieldSounds::Play("BonusComplete");
        if (ParticleEffect* effect = field->AddEffect("BonusComplete"))
            effect->SetPosition(FPoint(static_cast<float>(b.position.x), static_cast<float>(b.position.y)));
        const std::string name = "BonusReady" + std::to_string(bonus);
        if (GameInfo* info = GameField::Info())
            if (!info->GetLocalBoolOrDef(name, false)) {
                // The flag, such as BonusReady2 for bonus 2, is kept in the game info, so
                // firstReadyTime is given once per bonus for as long as the flag stays set.
                info->SetLocalBool(name, true);
                b.firstReadyTime = bonus == 0 ? 4.0f : 2.0f;
            }
    }
    // Step skips times past 1, so its last value can fall short of the target, for example when
    // time goes from 0.98 to 1.01. The exact value is written here.
    b.fill = to;
    b.shownFill = to;
    b.ready = full;
    b.inUse = true;
    return true;
}

void IBonusAdding::SaveState(FieldStateWriter& out)
{
    out.WriteInt(priority);
    out.WriteFloat(time);
    out.WriteFloat(speed);
    out.WriteFloat(from);
    out.WriteFloat(to);
    out.WriteInt(bonus);
    out.WriteBool(full);
}

bool IBonusAdding::LoadState(FieldStateReader& in)
{
    in.ReadInt(priority);
    in.ReadFloat(time);
    in.ReadFloat(speed);
    in.ReadFloat(from);
    in.ReadFloat(to);
    in.ReadInt(bonus);
    in.ReadBool(full);
    // Without a field the count is 0, so no bonus number passes the check and the load fails.
    const int indicators = field ? static_cast<int>(field->bonusIndicators.size()) : 0;
    const bool ok = Finite(time) && SpeedOk(speed) && Finite(from) && Finite(to) && bonus >= 0 && bonus < indicators;
    if (!Check(in, ok))
        return false;
    BuildCurve();
    return true;
}

// --- SwapChip ---

SwapChip::SwapChip(float delay, float duration, GameField* owner, const IPoint& a, const IPoint& b,
                   const FPoint& targetPoint)
    : FieldControllerKind("SwapChip", duration > 0 ? 1 / duration : 10000.0f, owner), cellA(a), cellB(b),
      target(static_cast<int>(targetPoint.x), static_cast<int>(targetPoint.y))
{
    // The delay is held as negative time: a delay of 0.3 starts at -0.3. After it, time runs from
    // 0 to 1 at 1 / duration, so a duration of 0.5 gives speed 2.
    time = -delay;
    if (field) {
        const Square* sa = field->GetSquare(a.x, a.y);
        const Square* sb = field->GetSquare(b.x, b.y);
        positionA = sa->position;
        positionB = sb->position;
        // The ends are offsets from the chip's own square, not board points. With square A at x
        // 100 and B at x 144, both without offset, endA.x is 44 and endB.x is -44.
        endA = math::Vector3(sb->position.x + sb->offset.x - positionA.x, sb->position.y + sb->offset.y - positionA.y,
                             sb->position.z + sb->offset.z - positionA.z);
        endB = math::Vector3(sa->position.x + sa->offset.x - positionB.x, sa->position.y + sa->offset.y - positionB.y,
                             sa->position.z + sa->offset.z - positionB.z);
    }
    curved = true;
    BuildPaths();
}

SwapChip::SwapChip(GameField* owner) : FieldControllerKind("SwapChip", 1, owner) {}

// A swap deleted before its end must not leave its sparks running in the field's container.
SwapChip::~SwapChip() { DropSparks(true); }

Square* SwapChip::SquareA() const { return field ? field->WritableSquare(cellA.x, cellA.y) : nullptr; }
Square* SwapChip::SquareB() const { return field ? field->WritableSquare(cellB.x, cellB.y) : nullptr; }

// The sparks belong to the field's container, which can drop them first. The pointer is looked up
// there before each use and, being passed by reference, is cleared in the member once the spark is
// gone.
ParticleEffect* SwapChip::Alive(ParticleEffect*& spark) const
{
    if (spark && (!field || !field->underChipsEffects.IsAlive(spark)))
        spark = nullptr;
    return spark;
}

// With kill the sparks are marked finished at once; otherwise Finish is called on them. Both
// pointers are cleared either way, so a second call does nothing.
void SwapChip::DropSparks(bool kill)
{
    for (ParticleEffect** spark : {&sparkA, &sparkB}) {
        if (ParticleEffect* alive = Alive(*spark)) {
            if (kill)
                alive->finished = true;
            else
                alive->Finish();
        }
        *spark = nullptr;
    }
}

// Also marks the squares and starts the sparks, so that a loaded swap gets them back. The bends
// are random and not saved: a restored swap has the same ends but may take another way between
// them.
void SwapChip::BuildPaths()
{
    auto three = [](SplinePath<float>& curve, float start, float end) {
        curve.Clear();
        curve.addKey(start);
        // The middle key is a random point between the ends, shifted by up to 50 either way. From
        // 0 to 44 with fractions 0.5 and 0.75 it is 22 + 25 = 47.
        curve.addKey(start + math::RandFraction() * (end - start) + (math::RandFraction() * 100 - 50));
        curve.addKey(end);
        curve.CalculateGradient(false);
    };
    three(ax, startA.x, endA.x);
    three(ay, startA.y, endA.y);
    three(bx, startB.x, endB.x);
    three(by, startB.y, endB.y);
    scale.Clear();
    for (float k : {1.0f, 1.2f, 1.0f, 1.0f})
        scale.addKey(k);
    scale.CalculateGradient(false);
    if (!field)
        return;
    // Both squares count as falling and moving from here on, the delay included, until Done clears
    // the marks.
    for (Square* s : {SquareA(), SquareB()})
        if (s) {
            s->falling = true;
            s->moving = true;
        }
    DropSparks(true);
    sparkA = field->underChipsEffects.AddEffect("IskraLong");
    sparkB = field->underChipsEffects.AddEffect("IskraLong");
}

void SwapChip::Step(float dt)
{
    // The delay runs in real seconds; speed applies from 0 on.
    time += time < 0 ? dt : speed * dt;
    if (time >= 0 && time <= 1) {
        Square* sa = SquareA();
        Square* sb = SquareB();
        const float s = scale.getGlobalFrame(time);
        if (sa) {
            sa->vanish = s;
            sa->offset.x = ax.getGlobalFrame(time);
            sa->offset.y = ay.getGlobalFrame(time);
            if (ParticleEffect* spark = Alive(sparkA))
                spark->SetPosition(FPoint(positionA.x + sa->offset.x + 22, positionA.y + sa->offset.y + 22));
        }
        if (sb) {
            sb->vanish = s;
            sb->offset.x = bx.getGlobalFrame(time);
            sb->offset.y = by.getGlobalFrame(time);
            if (ParticleEffect* spark = Alive(sparkB))
                spark->SetPosition(FPoint(positionB.x + sb->offset.x + 22, positionB.y + sb->offset.y + 22));
        }
    }
    // The sparks are let go before the chips arrive. Later steps come here too, but find the
    // pointers already cleared.
    if (time > 0.7f)
        DropSparks(false);
}

bool SwapChip::Done()
{
    if (time < 1)
        return false;
    Square* sa = SquareA();
    Square* sb = SquareB();
    // Up to now each chip still belongs to its old square and was just drawn away from it. The
    // exchange and the reset of the offsets must happen together, or the chips would be seen
    // jumping back.
    if (sa && sb)
        std::swap(sa->chip, sb->chip);
    for (Square* s : {sa, sb})
        if (s) {
            s->offset.x = s->offset.y = 0;
            s->vanish = 1;
            s->falling = false;
            s->moving = false;
        }
    DropSparks(true);
    return true;
}

void SwapChip::SaveState(FieldStateWriter& out)
{
    out.WriteInt(priority);
    out.WriteFloat(time);
    out.WriteFloat(speed);
    out.WriteInt(cellA.x);
    out.WriteInt(cellA.y);
    out.WriteInt(cellB.x);
    out.WriteInt(cellB.y);
    WriteVector(out, positionA);
    WriteVector(out, positionB);
    WriteVector(out, startA);
    WriteVector(out, endA);
    WriteVector(out, startB);
    WriteVector(out, endB);
    out.WriteBool(curved);
    out.WriteInt(target.x);
    out.WriteInt(target.y);
}

bool SwapChip::LoadState(FieldStateReader& in)
{
    in.ReadInt(priority);
    in.ReadFloat(time);
    in.ReadFloat(speed);
    in.ReadInt(cellA.x);
    in.ReadInt(cellA.y);
    in.ReadInt(cellB.x);
    in.ReadInt(cellB.y);
    bool ok = ReadVector(in, positionA);
    // ReadVector stands before ok so that it runs even after an earlier failure and the reader
    // stays in step with the order of SaveState.
    ok = ReadVector(in, positionB) && ok;
    ok = ReadVector(in, startA) && ok;
    ok = ReadVector(in, endA) && ok;
    ok = ReadVector(in, startB) && ok;
    ok = ReadVector(in, endB) && ok;
    in.ReadBool(curved);
    in.ReadInt(target.x);
    in.ReadInt(target.y);
    ok = ok && Finite(time) && SpeedOk(speed) && CellOk(cellA.x, cellA.y) && CellOk(cellB.x, cellB.y) && field &&
         field->HasSquare(cellA.x, cellA.y) && field->HasSquare(cellB.x, cellB.y);
    if (!Check(in, ok))
        return false;
    // Must follow the check, because it marks the squares of both cells and adds effects to the
    // field.
    BuildPaths();
    return true;
}

// --- BonusChipLighter ---

BonusChipLighter::BonusChipLighter(GameField* owner, int bonusNumber)
    : FieldControllerKind("BonusChipLighter", 1.75f, owner), bonus(bonusNumber)
{
    // The field is given glow slots 0 to 3 here; another number leaves them alone and the
    // controller just runs out its time.
    if (field && bonus >= 0 && bonus < 4)
        field->bonusGlowing[bonus] = true;
}

void BonusChipLighter::Step(float dt)
{
    // Real seconds, whatever the speed.
    time += dt;
    // Half a sine wave: the glow is 0 at the start, 1 at half a second and back near 0 at one
    // second.
    if (time <= 1 && bonus >= 0 && bonus < 4)
        field->bonusGlow[bonus] = std::sin(time * 3.14159f);
}

bool BonusChipLighter::Done()
{
    if (time < 1)
        return false;
    if (bonus >= 0 && bonus < 4) {
        field->bonusGlow[bonus] = 0;
        field->bonusGlowing[bonus] = false;
    }
    return true;
}

// --- ChargeEffect ---

ChargeEffect::ChargeEffect(const std::string& effectName, float effectSpeed, const FPoint& start, const FPoint& end,
                           GameField* owner)
    : FieldControllerKind("ChargeEffect", effectSpeed, owner)
{
    // p is d turned by a quarter, with the same length, so the r factors are shares of the
    // distance. From (0, 0) to (100, 0), r2 = 0.3 and r1 = 0.05 give the point (30, 5). r2 stays
    // below r4, which keeps the two middle points in order along the way.
    const FPoint d = end - start;
    const FPoint p(-d.y, d.x);
    const float r1 = math::RandFraction() * 0.2f - 0.1f;
    const float r2 = math::RandFraction() * 0.25f + 0.2f;
    const float r3 = math::RandFraction() * 0.2f - 0.1f;
    const float r4 = math::RandFraction() * 0.25f + 0.55f;
    path.addKey(start);
    path.addKey(start + d * r2 + p * r1);
    path.addKey(start + d * r4 + p * r3);
    path.addKey(end);
    path.CalculateGradient(false);
    effect = EffectLibrary::Instance().Copy(effectName);
    if (effect) {
        effect->SetPosition(start);
        effect->Reset();
    }
}

ChargeEffect::~ChargeEffect() = default;

void ChargeEffect::Step(float dt)
{
    if (!effect)
        return;
    if (time < 1) {
        // The charge speeds up as it flies: starting at speed 1, it has reached 1.15 after a tenth
        // of a second.
        speed += 1.5f * dt;
        time += speed * dt;
        if (time >= 1) {
            effect->SetPosition(path.getGlobalFrame(1));
            effect->Finish();
        } else {
            effect->SetPosition(path.getGlobalFrame(time));
        }
    }
    // The effect is still updated after it arrives, until it reports itself finished. Freeing it
    // then is what ends the controller, since Done tests for an empty pointer.
    effect->Update(dt);
    if (effect->finished)
        effect.reset();
}

void ChargeEffect::DrawPass2()
{
    if (effect)
        effect->Draw();
}
