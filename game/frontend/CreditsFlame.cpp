#include "game/frontend/CreditsFlame.h"

#include "foundation/MathUtils.h"
#include "particles/ParticleEffect.h"
#include "particles/effects/EffectsContainer.h"

namespace {

void DrawGroup(std::array<float, 3>& f)
{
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

float CreditsFlame::Brightness() const
{
    const float s = phase;
    return 0.5f + 0.25f * math::Sin(s * fb[0]) + 0.16666667f * math::Sin(s * fb[1]) +
           0.083333333f * math::Sin(s * fb[2]);
}

void CreditsFlame::Apply(const EffectsContainer& effects, float x, float y, float firstHigh) const
{
    if (!effect || !effects.IsAlive(effect))
        return;
    const float b = Brightness();
    effect->SetPosition(FPoint(x, y));
    const auto& emitters = effect->Emitters();
    if (emitters.size() > 0 && emitters[0])
        emitters[0]->SetAlpha(math::Lerp(0.1f, firstHigh, b));
    if (emitters.size() > 1 && emitters[1])
        emitters[1]->SetAlpha(math::Lerp(0.5f, 1.0f, b));
}
