/*
 * Builds a flame and turns its phase into a place and a brightness. Make draws the random
 * frequencies once. After that the owner advances phase itself and passes a Position result to
 * Apply, so nothing here moves on its own. The effect stays in the container, and the flame only
 * points at it.
 */
#include "game/frontend/CreditsFlame.h"

#include "foundation/MathUtils.h"
#include "particles/ParticleEffect.h"
#include "particles/effects/EffectsContainer.h"

namespace {

void DrawGroup(std::array<float, 3>& f)
{
    // One draw feeds all three frequencies, so they rise together: r = 0.5 gives 1.5, 2 and 3.5.
    const float r = math::RandomUpTo(1.0f);
    f = {1.0f + r, 1.0f + 2.0f * r, 1.0f + 5.0f * r};
}

}  // namespace

CreditsFlame CreditsFlame::Make(EffectsContainer& effects, float yFactor)
{
    CreditsFlame flame;
    flame.effect = effects.AddEffect("CreditsFlame");
    if (flame.effect) {
        flame.effect->SetPosition(FPoint(-50.0f, -50.0f));
        flame.effect->Reset();
    }
    DrawGroup(flame.fx);
    DrawGroup(flame.fy);
    DrawGroup(flame.fb);
    flame.phase = 100.0f * math::RandomUpTo(1.0f);
    for (float& f : flame.fy)
        f *= yFactor;
    return flame;
}

namespace {

float Sines(float s, const std::array<float, 3>& f, float a)
{
    // The amplitudes add up to 2a, so an a of 0.25 swings Brightness by at most 0.5 around 0.5.
    return a * math::Sin(s * f[0]) + a * 0.6666667f * math::Sin(s * f[1]) + a * 0.33333334f * math::Sin(s * f[2]);
}

}  // namespace

float CreditsFlame::Brightness() const { return 0.5f + Sines(phase, fb, 0.25f); }

FPoint CreditsFlame::Position(const FPoint& centre, float ax, float ay) const
{
    return FPoint(centre.x + Sines(phase, fx, ax), centre.y + Sines(phase, fy, ay));
}

void CreditsFlame::Apply(const EffectsContainer& effects, const FPoint& position, float firstHigh) const
{
    if (!effect || !effects.IsAlive(effect))
        return;
    const float b = Brightness();
    effect->SetPosition(position);
    const auto& emitters = effect->Emitters();
    if (emitters.size() > 0 && emitters[0])
        emitters[0]->SetAlpha(math::Lerp(0.1f, firstHigh, b));
    if (emitters.size() > 1 && emitters[1])
        emitters[1]->SetAlpha(math::Lerp(0.5f, 1.0f, b));
}
