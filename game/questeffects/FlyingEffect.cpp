/*
 * Builds a path through a random middle point, waits out the delay, then moves a particle effect
 * along it and finishes the effect on arrival.
 */
#include "game/questeffects/FlyingEffect.h"

#include "foundation/IRect.h"
#include "foundation/Log.h"
#include "game/questeffects/FindEffectSounds.h"
#include "particles/EffectLibrary.h"

namespace {

// The screen shrunk by 50 on every side: the middle key stays well on it.
const IRect kMiddleArea(50, 50, 700, 500);
constexpr int kMiddleTries = 101;

}  // namespace

FlyingEffect::FlyingEffect(const std::string& effectName, float duration, float delay, const FPoint& from,
                           const FPoint& to)
    : duration_(duration), delay_(delay)
{
    if (EffectLibrary::Instance().Find(effectName))
        effect_ = ParticleEffectWrapper(effectName, from);
    else
        Log::Instance().WriteError("FlyingEffect: effect \"" + effectName + "\" not found");

    path_.addKey(from);
    const FPoint centre = (from + to) * 0.5f;
    // Tries points within 100 of the midpoint on each axis. If none of them lies in the area, the
    // path keeps just its two end keys.
    for (int attempt = 0; attempt < kMiddleTries; ++attempt) {
        const FPoint middle = centre + math::RandomPointBetween(FPoint(-100.0f, -100.0f), FPoint(100.0f, 100.0f));
        if (kMiddleArea.Contains(middle.ToIPoint())) {
            path_.addKey(middle);
            break;
        }
    }
    path_.addKey(to);
    path_.CalculateGradient(false);
}

void FlyingEffect::Update(float dt)
{
    if (delay_ <= 0.0f) {
        progress_ += dt / duration_;
        // Written as a negation so that a NaN, from 0 / 0 with no duration and no dt, also counts
        // as arrived.
        if (!(progress_ < 1.0f)) {
            progress_ = 1.0f;
            effect_.Finish();
        }
        effect_.Update(dt);
        effect_.SetPosition(path_.getGlobalFrame(progress_));
    } else {
        delay_ -= dt;
    }
    // Tested after the countdown, so the sound plays in the update that uses up the delay, while
    // movement starts with the next one.
    if (!soundPlayed_ && delay_ <= 0.0f) {
        FindEffectSounds::Play("HintFly");
        soundPlayed_ = true;
    }
}

void FlyingEffect::Draw() { effect_.Draw(); }
