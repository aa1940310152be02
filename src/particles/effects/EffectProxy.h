#pragma once
// One running effect as its container and the observer both see it.

#include <atomic>
#include <memory>
#include <string>

#include "particles/ParticleEffect.h"

class EffectsContainer;

struct EffectProxy {
    EffectProxy(std::unique_ptr<ParticleEffect> runningEffect, EffectsContainer* startedBy, std::string effectName,
                bool isFinite)
        : name(std::move(effectName)), finite(isFinite), effect(std::move(runningEffect)), owner(startedBy)
    {
    }

    // Advances the effect only when its owner drew it since the last update.
    void Update(float dt)
    {
        const bool wasDrawn = drawn.load(std::memory_order_relaxed);
        drawnBefore = wasDrawn;
        if (wasDrawn) {
            effect->Update(dt);
            drawn.store(false, std::memory_order_relaxed);
        }
    }
    void Draw()
    {
        effect->Draw();
        drawn.store(true, std::memory_order_relaxed);
    }
    bool ShouldRetire() const
    {
        return effect->finished || (finite && !drawn.load(std::memory_order_relaxed) && !drawnBefore);
    }

    std::string name;
    bool finite;
    // Owned by the observer; null once retired.
    std::unique_ptr<ParticleEffect> effect;
    // Null once the container is gone.
    EffectsContainer* owner;
    std::atomic<bool> drawn{true};
    bool drawnBefore = true;
};
