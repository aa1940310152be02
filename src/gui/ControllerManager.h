#pragma once

#include "gui/IController.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Core {

// Every running controller, advanced once per frame. Added controllers wait in
// a pending list until the next attach point. Loader-thread scripts add
// controllers, so the pending and unclaimed lists sit behind a leaf mutex; the
// active list and the name operations are main-thread only.
class ControllerManager
{
public:
    ControllerManager() = default;
    ~ControllerManager();

    ControllerManager(const ControllerManager&) = delete;
    ControllerManager& operator=(const ControllerManager&) = delete;

    // The manager owns it from now on.
    void addController(std::unique_ptr<IController> controller);
    // One that lives elsewhere: dropped from the lists when it ends, never deleted.
    void addUnownedController(IController* controller);

    // A controller made by a script that no one has claimed yet: kept (and
    // freed by Clear) until ClaimController moves it to the pending list.
    IController* KeepUnclaimed(std::unique_ptr<IController> controller);
    // False when the controller is not waiting to be claimed.
    bool ClaimController(IController* controller);

    bool HasPending() const { return pending_.load(); }
    // Every controller pending now gets Update(0) (but one already finished),
    // outside the lock, and joins the active list; those added meanwhile wait
    // for the next attach.
    void AttachPending();

    // Drops the finished, advances the rest, drops those that have now
    // finished. Called from inside a controller's update it does nothing.
    void Update(float dt);

    // Over the active list only.
    void KillController(const std::string& name);
    void PauseController(const std::string& name);
    void ResumeController(const std::string& name);

    // Deletes every owned controller (active, pending, unclaimed) and drops the
    // unowned ones. The shutdown calls it while the other globals still exist.
    void Clear();

    std::size_t GetActiveCount() const { return active_.size(); }

private:
    struct Entry
    {
        IController* controller = nullptr;
        std::unique_ptr<IController> owned;  // null for an unowned controller
    };

    void AddPending(Entry entry);
    // Takes the finished entries out of the active list; they are destroyed
    // when the result goes, after the list is whole again.
    std::vector<Entry> TakeFinished();

    std::vector<Entry> active_;
    bool updating_ = false;

    mutable std::mutex pendingMutex_;
    std::vector<Entry> pendingList_;
    std::vector<std::unique_ptr<IController>> unclaimed_;
    std::atomic<bool> pending_{false};
};

// The one manager, "kernel" to scripts.
extern ControllerManager kernel;

}  // namespace Core
