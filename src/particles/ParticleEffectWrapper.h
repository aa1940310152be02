#pragma once
// A light handle on an effect copy, for code that updates and draws its
// effects itself; the effect observer never sees it.

#include <memory>
#include <string>
#include <vector>

#include "foundation/FPoint.h"
#include "particles/ParticleEffect.h"

class ParticleEffectWrapper {
public:
    ParticleEffectWrapper() = default;
    // A copy of the prototype (an empty one, finished at once, when the name is
    // missing), placed at the position and reset.
    ParticleEffectWrapper(const std::string& name, const FPoint& position);

    void Update(float dt);
    void Draw();
    bool IsFinished() const { return !effect_ || effect_->finished; }
    // Moves the effect; the stored start position stays.
    void SetPosition(const FPoint& position);
    void Finish();
    void Kill();
    // Back at the start position unless finished; reset, then one update of 0.
    void Restart();

    ParticleEffect* GetEffect() const { return effect_.get(); }
    const FPoint& GetStoredPosition() const { return position_; }

private:
    std::shared_ptr<ParticleEffect> effect_;
    FPoint position_{0.0f, 0.0f};
};

using EffectList = std::vector<std::shared_ptr<ParticleEffectWrapper>>;

std::shared_ptr<ParticleEffectWrapper> EffectList_Add(EffectList& list, const std::string& name,
                                                      const FPoint& position);
// Entries that are finished after their update are erased in the same walk.
void EffectList_Update(EffectList& list, float dt);
void EffectList_Draw(EffectList& list);
void EffectList_KillAll(EffectList& list);
void EffectList_FinishAll(EffectList& list);
