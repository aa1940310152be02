/*
 * Starts effects by name and passes draw, pause, alpha and kill requests to them through proxies
 * shared with the observer. AddEffect enters each proxy in both lists under the observer's lock;
 * from then on the observer advances the effect and decides when it is deleted. Killing only sets
 * the finished flag, and the observer's next Update removes the effect.
 */
#include "particles/effects/EffectsContainer.h"

#include "particles/EffectLibrary.h"
#include "particles/effects/EffectObserver.h"

EffectsContainer::EffectsContainer() : observer_(Core::effectObserver) {}

EffectsContainer::EffectsContainer(Core::EffectObserver& observer) : observer_(observer) {}

EffectsContainer::~EffectsContainer()
{
    std::lock_guard<std::mutex> lock(observer_.ListLock());
    for (const auto& proxy : proxies_) {
        if (proxy->effect)
            proxy->effect->finished = true;
        // The proxy stays in the observer's list after this container is gone, and a null owner
        // keeps RetireEffects from reaching into it.
        proxy->owner = nullptr;
    }
    proxies_.clear();
}

ParticleEffect* EffectsContainer::AddEffect(const std::string& name)
{
    std::unique_ptr<ParticleEffect> effect = EffectLibrary::Instance().Copy(name);
    effect->Reset();
    effect->name = name;
    ParticleEffect* started = effect.get();
    auto proxy = std::make_shared<EffectProxy>(std::move(effect), this, name, !started->IsEndless());
    std::lock_guard<std::mutex> lock(observer_.ListLock());
    observer_.proxies_.push_back(proxy);
    proxies_.push_back(std::move(proxy));
    // The pointer is borrowed and dies with the effect, so a caller that keeps it should ask
    // IsAlive first.
    return started;
}

void EffectsContainer::Draw()
{
    for (const auto& proxy : proxies_)
        proxy->Draw();
}

void EffectsContainer::KillAll()
{
    for (const auto& proxy : proxies_)
        proxy->effect->finished = true;
}

void EffectsContainer::FinishAll()
{
    for (const auto& proxy : proxies_)
        proxy->effect->Finish();
}

void EffectsContainer::PauseAll()
{
    for (const auto& proxy : proxies_)
        proxy->effect->Pause();
}

void EffectsContainer::UnpauseAll()
{
    for (const auto& proxy : proxies_)
        proxy->effect->Unpause();
}

void EffectsContainer::SetAlpha(float alpha)
{
    for (const auto& proxy : proxies_)
        proxy->effect->SetAlpha(alpha);
}

bool EffectsContainer::IsAlive(const ParticleEffect* effect) const
{
    // The argument is only compared until a proxy matches, so a pointer to a deleted effect is not
    // followed.
    for (const auto& proxy : proxies_)
        if (proxy->effect.get() == effect)
            return effect && !effect->finished;
    return false;
}
