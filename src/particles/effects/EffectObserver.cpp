/*
 * Advances the running effects and then retires those that are done, under one list lock shared
 * with the containers. A running effect's proxy sits in the observer's list and in its
 * container's, and RetireEffects takes it out of both. While the application loads, retired
 * effects move to a deferred list that a later Update empties.
 */
#include "particles/effects/EffectObserver.h"

#include <algorithm>

#include "app/Application.h"
#include "gui/WidgetEffects.h"
#include "particles/effects/EffectsContainer.h"

namespace Core {

EffectObserver effectObserver;

namespace {

bool ApplicationIsLoading()
{
    const Application* application = Application::Get();
    return application && application->IsLoading();
}

} // namespace

EffectObserver::EffectObserver() : IController("EffectObserver") {}

EffectObserver::~EffectObserver()
{
    for (const auto& proxy : proxies_)
        proxy->effect.reset();
}

void EffectObserver::Update(float dt)
{
    // The lock is not recursive, so an effect's own update must not start effects or destroy a
    // container of this observer.
    std::lock_guard<std::mutex> lock(listLock_);
    for (const auto& proxy : proxies_)
        proxy->Update(dt);
    RetireEffects();
    if (!deferred_.empty() && !ApplicationIsLoading())
        DeleteDeferred();
}

void EffectObserver::RetireEffects()
{
    const bool loading = ApplicationIsLoading();
    auto retire = [this, loading](const std::shared_ptr<EffectProxy>& proxy) {
        // A finite effect that is never drawn survives its first Update, because drawnBefore
        // starts true, and is retired in the second.
        if (!proxy->ShouldRetire())
            return false;
        // The container must lose the proxy too, since its Draw follows the effect pointer that
        // becomes null below.
        if (EffectsContainer* owner = proxy->owner) {
            auto& list = owner->proxies_;
            list.erase(std::remove(list.begin(), list.end(), proxy), list.end());
        }
        if (loading)
            deferred_.push_back(std::move(proxy->effect));
        proxy->effect.reset();
        return true;
    };
    proxies_.erase(std::remove_if(proxies_.begin(), proxies_.end(), retire), proxies_.end());
}

void EffectObserver::DeleteDeferred() { deferred_.clear(); }

void EffectObserver::PauseAll()
{
    std::lock_guard<std::mutex> lock(listLock_);
    for (const auto& proxy : proxies_)
        proxy->effect->Pause();
}

void EffectObserver::UnpauseAll()
{
    std::lock_guard<std::mutex> lock(listLock_);
    for (const auto& proxy : proxies_)
        proxy->effect->Unpause();
}

std::size_t EffectObserver::LiveCount() const
{
    std::lock_guard<std::mutex> lock(listLock_);
    return proxies_.size();
}

void InstallEffects(Application& application)
{
    GUI::SetWidgetEffectsMaker([] { return std::make_unique<EffectsContainer>(); });
    application.SetEffectObserver(&effectObserver);
}

} // namespace Core
