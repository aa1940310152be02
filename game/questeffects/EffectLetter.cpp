/*
 * Carries one glyph between a source, a title and a final place through numbered states. The Jump
 * and Start methods choose a state from the places the letter has, Update moves on to the next
 * once time passes duration, and GetPose turns state and time into a pose for Draw. Time often
 * starts below zero, which serves as a delay. State 0 shows nothing, while 4 and 8 rest at the
 * title and final place until another method is called.
 */
#include "game/questeffects/EffectLetter.h"

#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "game/questeffects/LetterMotion.h"

namespace {

// The right edge of the page, relative to the text anchor x 460.
constexpr float kWindFadeLeft = 700.0f - 460.0f;
constexpr float kWindFadeRight = 737.0f - 460.0f;

}  // namespace

EffectLetter::EffectLetter(const std::string& glyph_) : glyph(glyph_), centre(LetterMotion::Centre(glyph_)) {}

void EffectLetter::JumpToList()
{
    // Time and duration are both zeroed, so a StartFinalTransition that follows has no rest to
    // wait out and the move begins at the next Update with a positive dt.
    state = hasTitle ? 4 : 0;
    time = 0.0f;
    duration = 0.0f;
}

void EffectLetter::JumpToFinal()
{
    state = hasFinal ? 8 : 0;
    time = 0.0f;
    duration = 0.0f;
}

void EffectLetter::StartFirstTransition()
{
    if (hasSource && hasTitle) {
        state = 1;
        time = -math::RandomBetween(0.0f, 0.1f);
        duration = 2.0f + math::RandomBetween(-0.1f, 0.1f);
    } else if (hasSource) {
        state = 9;
        const float r = math::RandomBetween(0.0f, 1.0f);
        // Cubing r favours long delays: r = 0.5 still waits about 1.31 of the possible 1.5.
        time = -1.5f * (1.0f - r * r * r);
        // Any other type leaves gravity as it was. The flag has to be settled before
        // StartDisappear, which builds its curves from it.
        const std::string kind = LetterMotion::DisappearingType();
        if (kind == "Wind")
            gravity = false;
        else if (kind == "Gravity")
            gravity = true;
        duration = math::RandomBetween(-0.1f, 0.1f) + (gravity ? 1.0f : 0.6f);
        StartDisappear();
    } else if (hasTitle) {
        state = 11;
        // The letter stays hidden through this delay, as GetPose gives it zero alpha until time is
        // above 0.
        time = -3.3f - math::RandomBetween(0.0f, 0.3f);
        duration = 0.7f + math::RandomBetween(-0.1f, 0.1f);
        LetterMotion::BuildSwing(scaleCurve, angleCurve, 1.3f);
    } else {
        state = 0;
    }
}

void EffectLetter::StartFinalTransition()
{
    if (hasTitle && hasFinal) {
        // Waits out what is left of its rest at the title place, then moves.
        state = 5;
    } else if (hasTitle) {
        state = 10;
        time = -math::RandomBetween(0.0f, 0.1f);
        duration = 0.5f + math::RandomBetween(-0.1f, 0.1f);
    } else if (hasFinal) {
        state = 12;
        time = -2.0f - math::RandomBetween(0.0f, 0.5f);
        duration = 0.7f + math::RandomBetween(-0.1f, 0.1f);
        LetterMotion::BuildSwing(scaleCurve, angleCurve, 1.05f);
    } else {
        state = 0;
    }
}

void EffectLetter::StartMove(int newState, const FPoint& from, const FPoint& to)
{
    state = newState;
    // Bends the path at random: a fraction of 0.5 gives no shift on that axis, and 1 would give
    // 75. Time and duration are left to the caller.
    const float rx = math::RandFraction() * 150.0f - 75.0f;
    const float ry = math::RandFraction() * 150.0f - 75.0f;
    const FPoint offset(rx, ry);
    const FPoint middle = (from + to) * 0.5f + offset;
    movePath.Clear();
    for (const FPoint& key : {from, from, middle, to, to})
        movePath.addKey(key);
    movePath.CalculateGradient(false);
    const FPoint lean = to - offset + FPoint(0.0f, 300.0f);
    const float a = (math::Atan2(lean.y, lean.x) - math::Pi / 2.0f) * 180.0f / math::Pi;
    angleCurve.Clear();
    // Both end keys are 0, so the letter leaves and arrives untilted and leans only on the way.
    for (float key : {0.0f, a, 0.0f})
        angleCurve.addKey(key);
    angleCurve.CalculateGradient(false);
}

void EffectLetter::StartDisappear()
{
    LetterMotion::BuildSpin(angleCurve);
    scaleCurve.Clear();
    if (gravity) {
        fallX = math::RandomBetween(-50.0f, 50.0f);
        fallY = math::RandomBetween(0.0f, 100.0f);
        // GetPose reads these keys by 1 - alpha, so a falling letter grows as it fades. The wind
        // keys below are read by elapsed time.
        for (float key : {1.0f, 1.2f, 2.0f})
            scaleCurve.addKey(key);
    } else {
        const FPoint from(sourcePosition);
        const FPoint drift = from + math::RandomPointBetween(FPoint(200.0f, -20.0f), FPoint(200.0f, 20.0f));
        movePath.Clear();
        movePath.addKey(from);
        movePath.addKey(drift);
        movePath.addKey(drift + FPoint(200.0f, 0.0f));
        movePath.CalculateGradient(false);
        for (float key : {1.0f, 1.2f, 1.2f, 1.2f})
            scaleCurve.addKey(key);
    }
    scaleCurve.CalculateGradient(false);
}

void EffectLetter::Update(float dt)
{
    time += dt;
    if (!(time > duration))
        return;
    switch (state) {
    case 1:
        time = 0.0f;
        duration = 1.5f;
        StartMove(2, FPoint(sourcePosition), FPoint(titlePosition));
        break;
    case 5:
        duration = math::RandomBetween(1.5f, 1.8f);
        time = math::RandomBetween(-0.2f, 0.0f);
        StartMove(6, FPoint(titlePosition), FPoint(finalPosition));
        break;
    case 2:
    case 3:
    case 11:
    case 6:
    case 7:
    case 12: {
        // Indexed by the current state: 2 goes to 3 and then 4, 6 to 7 and then 8, 11 to 4 and 12
        // to 8. The zeros belong to states that do not reach this case.
        static const int next[13] = {0, 0, 3, 4, 0, 0, 7, 8, 8, 0, 0, 4, 8};
        state = next[state];
        time = 0.0f;
        duration = 1.0f;
        break;
    }
    case 9:
    case 10:
        state = 0;
        time = 0.0f;
        duration = 0.0f;
        break;
    default:
        break;
    }
}

// False means there is nothing to draw, and the outputs may then be unset or half filled.
bool EffectLetter::GetPose(FPoint& p, float& alpha, float& scale, float& angle) const
{
    if (!visible || state == 0)
        return false;
    alpha = 1.0f;
    scale = 1.0f;
    angle = 0.0f;
    switch (state) {
    case 1:
        p = FPoint(sourcePosition);
        break;
    case 3:
    case 4:
    case 5:
        p = FPoint(titlePosition);
        break;
    case 7:
    case 8:
        p = FPoint(finalPosition);
        break;
    case 2:
    case 6: {
        const float f = math::Clamp(0.0f, 1.0f, time / duration);
        p = movePath.getGlobalFrame(f);
        angle = angleCurve.getGlobalFrame(f);
        break;
    }
    case 9: {
        const float F = math::Clamp(0.0f, 1.0f, time / duration);
        if (gravity) {
            const FPoint d = LetterMotion::FallOffset(F, fallX, fallY);
            p = FPoint(sourcePosition) + d;
            alpha = LetterMotion::FallAlpha(F, d);
            scale = scaleCurve.getGlobalFrame(1.0f - alpha);
            angle = angleCurve.getGlobalFrame(F * F);
        } else {
            p = movePath.getGlobalFrame(F * F);
            scale = scaleCurve.getGlobalFrame(F);
            angle = angleCurve.getGlobalFrame(F * F);
            const float edge =
                1.0f - math::Clamp(0.0f, 1.0f, (p.x - kWindFadeLeft) / (kWindFadeRight - kWindFadeLeft));
            // The lower of two fades wins. The one by place runs from x 240 to 277, the one by
            // time from F = 0.25 to 0.5, so a blown letter is invisible for the second half of its
            // state.
            const float late = 1.0f - math::Clamp(0.0f, 1.0f, (F - 0.25f) * 4.0f);
            alpha = edge < late ? edge : late;
        }
        if (alpha <= 0.0f)
            return false;
        break;
    }
    case 10:
        alpha = 1.0f - math::Clamp(0.0f, 1.0f, time / duration);
        p = FPoint(titlePosition);
        if (alpha <= 0.0f)
            return false;
        break;
    case 11:
    case 12: {
        const float c = time / duration;
        const float rest = 1.0f - math::Clamp(0.0f, 1.0f, c);
        // Opacity rises fast and then levels off: halfway through it is already 0.75.
        alpha = 1.0f - rest * rest;
        p = FPoint(state == 11 ? titlePosition : finalPosition);
        if (c > 0.0f) {
            scale = scaleCurve.getGlobalFrame(c);
            angle = angleCurve.getGlobalFrame(c);
        }
        if (alpha <= 0.0f)
            return false;
        break;
    }
    default:
        return false;
    }
    return true;
}

void EffectLetter::Draw()
{
    FPoint p;
    float alpha = 1.0f;
    float scale = 1.0f;
    float angle = 0.0f;
    if (GetPose(p, alpha, scale, angle))
        LetterMotion::DrawGlyph(glyph, p, centre, alpha, scale, angle);
}
