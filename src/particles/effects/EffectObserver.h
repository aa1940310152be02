#pragma once
// Owns every effect a container started: advances each once per frame when
// its owner drew it, and deletes it once finished, orphaned, or (for one that
// ends by itself) no longer drawn. Deletes wait while the application loads.

#include <memory>
#include <mutex>
#include <vector>

#include "gui/IController.h"
#include "particles/effects/EffectProxy.h"

namespace Core {

class Application;

class EffectObserver : public IController {
public:
    EffectObserver();
    ~EffectObserver() override;

    void Update(float dt) override;
    // Never: the controller manager keeps it for the whole run.
    bool IsFinished() override { return false; }
    virtual void PauseAll();
    virtual void UnpauseAll();

    std::size_t LiveCount() const;
    std::size_t DeferredCount() const { return deferred_.size(); }
    // The one leaf lock of the observer's and the containers' lists.
    std::mutex& ListLock() const { return listLock_; }

private:
    friend class ::EffectsContainer;

    void RetireEffects();
    void DeleteDeferred();

    mutable std::mutex listLock_;
    std::vector<std::shared_ptr<EffectProxy>> proxies_;
    std::vector<std::unique_ptr<ParticleEffect>> deferred_;
};

// The global observer, handed to the application before the first frame.
extern EffectObserver effectObserver;

// The widgets' containers come from here from now on, and the application
// gets the observer (call once at start-up).
void InstallEffects(Application& application);

} // namespace Core
