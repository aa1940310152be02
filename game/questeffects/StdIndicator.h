#pragma once
// The mark shown in the panel slot of a found difference: after a pause the
// mark fades in, and the finishing flame effect plays over it.

#include "foundation/IPoint.h"
#include "foundation/SplinePath.h"
#include "particles/ParticleEffectWrapper.h"

namespace Render {
class Texture;
}

class StdIndicator {
public:
    static constexpr float kMarkFadeTime = 0.5f;

    explicit StdIndicator(const IPoint& slot);

    void Update(float dt);
    void Draw();

    // The mark's scale and alpha now; false while it waits.
    bool GetMarkPose(float& scale, float& alpha) const;

    const IPoint& GetSlot() const { return slot_; }
    float GetMarkTimer() const { return markTimer_; }
    float GetEffectTimer() const { return effectTimer_; }
    ParticleEffectWrapper& GetEffect() { return effect_; }

private:
    IPoint slot_;
    float markTimer_ = -3.2f;
    float effectTimer_ = -0.8f;
    SplinePath<float> scale_;
    SplinePath<float> alpha_;
    Render::Texture* texture_ = nullptr;
    ParticleEffectWrapper effect_;
};
