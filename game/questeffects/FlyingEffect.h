#pragma once
// A named particle effect that flies along a three-key spline from one point
// to another after a delay, with the sound "HintFly". The owner updates and
// draws it inside its own transform and drops it once IsFinished.

#include <string>

#include "foundation/FPoint.h"
#include "foundation/SplinePath.h"
#include "particles/ParticleEffectWrapper.h"

class FlyingEffect {
public:
    // An effect name the library lacks leaves the flight without an effect
    // (logged); it is finished from the start.
    FlyingEffect(const std::string& effectName, float duration, float delay, const FPoint& from, const FPoint& to);

    void Update(float dt);
    // The effect, unless it is missing or finished.
    void Draw();

    float GetProgress() const { return progress_; }
    const SplinePath<FPoint>& GetPath() const { return path_; }
    ParticleEffectWrapper& GetEffect() { return effect_; }
    const ParticleEffectWrapper& GetEffect() const { return effect_; }
    bool IsArrived() const { return arrived_; }
    void SetArrived(bool arrived) { arrived_ = arrived; }
    float GetDelay() const { return delay_; }
    bool IsSoundPlayed() const { return soundPlayed_; }
    // The effect is missing or has run out: the owner drops the flight.
    bool IsFinished() const { return effect_.IsFinished(); }

private:
    ParticleEffectWrapper effect_;
    SplinePath<FPoint> path_;
    float duration_;
    float progress_ = 0.0f;
    bool arrived_ = false;
    float delay_;
    bool soundPlayed_ = false;
};
