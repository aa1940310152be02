#pragma once
// The effects one owner started. The observer owns and advances them; the
// container draws them and may kill them, and its end kills them.

#include <memory>
#include <string>
#include <vector>

#include "gui/WidgetEffects.h"
#include "particles/effects/EffectProxy.h"

namespace Core {
class EffectObserver;
}

class EffectsContainer : public GUI::WidgetEffects {
public:
    EffectsContainer();
    explicit EffectsContainer(Core::EffectObserver& observer);
    ~EffectsContainer() override;
    EffectsContainer(const EffectsContainer&) = delete;
    EffectsContainer& operator=(const EffectsContainer&) = delete;

    // A reset copy of the prototype (an empty one when the name is missing),
    // always returned; the caller may move, pause or tint it.
    ParticleEffect* AddEffect(const std::string& name) override;
    bool HasEffects() const override { return !proxies_.empty(); }
    // Finished and paused effects are drawn too, until they are retired.
    void Draw() override;
    void KillAll();
    void FinishAll();
    void PauseAll();
    void UnpauseAll();
    void SetAlpha(float alpha);
    bool IsAlive(const ParticleEffect* effect) const override;

private:
    friend class Core::EffectObserver;

    Core::EffectObserver& observer_;
    std::vector<std::shared_ptr<EffectProxy>> proxies_;
};
