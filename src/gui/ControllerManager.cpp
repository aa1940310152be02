#include "gui/ControllerManager.h"

#include <algorithm>
#include <utility>

namespace Core {

ControllerManager kernel;

ControllerManager::~ControllerManager()
{
    Clear();
}

void ControllerManager::addController(std::unique_ptr<IController> controller)
{
    if (!controller)
        return;
    Entry entry;
    entry.controller = controller.get();
    entry.owned = std::move(controller);
    AddPending(std::move(entry));
}

void ControllerManager::addUnownedController(IController* controller)
{
    if (!controller)
        return;
    Entry entry;
    entry.controller = controller;
    AddPending(std::move(entry));
}

void ControllerManager::AddPending(Entry entry)
{
    std::lock_guard<std::mutex> lock(pendingMutex_);
    pendingList_.push_back(std::move(entry));
    pending_.store(true);
}

IController* ControllerManager::KeepUnclaimed(std::unique_ptr<IController> controller)
{
    IController* kept = controller.get();
    if (!controller)
        return nullptr;
    std::lock_guard<std::mutex> lock(pendingMutex_);
    unclaimed_.push_back(std::move(controller));
    return kept;
}

bool ControllerManager::ClaimController(IController* controller)
{
    std::lock_guard<std::mutex> lock(pendingMutex_);
    const auto it = std::find_if(unclaimed_.begin(), unclaimed_.end(),
                                 [controller](const std::unique_ptr<IController>& c) { return c.get() == controller; });
    if (!controller || it == unclaimed_.end())
        return false;
    Entry entry;
    entry.controller = controller;
    entry.owned = std::move(*it);
    unclaimed_.erase(it);
    pendingList_.push_back(std::move(entry));
    pending_.store(true);
    return true;
}

void ControllerManager::AttachPending()
{
    std::vector<Entry> attached;
    {
        std::lock_guard<std::mutex> lock(pendingMutex_);
        attached.swap(pendingList_);
        pending_.store(false);
    }
    for (Entry& entry : attached)
        if (!entry.controller->finished)  // ended while it waited: deleted without a further update
            entry.controller->Update(0.0f);
    for (Entry& entry : attached)
        active_.push_back(std::move(entry));
}

std::vector<ControllerManager::Entry> ControllerManager::TakeFinished()
{
    std::vector<Entry> finished;
    std::vector<Entry> kept;
    kept.reserve(active_.size());
    for (Entry& entry : active_)
        (entry.controller->finished ? finished : kept).push_back(std::move(entry));
    active_.swap(kept);
    return finished;
}

void ControllerManager::Update(float dt)
{
    // A field reset kills and then updates from inside a controller's update;
    // the outer walk deletes what was killed.
    if (updating_)
        return;
    updating_ = true;
    TakeFinished();
    // By index: a controller's update may append to the active list through an attach.
    for (std::size_t i = 0; i < active_.size(); ++i) {
        IController* controller = active_[i].controller;
        if (controller->finished)
            continue;  // killed earlier in this pass: stays killed
        if (controller->IsFinished())
            controller->finished = true;
        else if (!controller->paused)
            controller->Update(dt);
    }
    TakeFinished();
    updating_ = false;
}

void ControllerManager::KillController(const std::string& name)
{
    for (Entry& entry : active_)
        if (entry.controller->name == name)
            entry.controller->finished = true;
}

void ControllerManager::PauseController(const std::string& name)
{
    for (Entry& entry : active_)
        if (entry.controller->name == name)
            entry.controller->paused = true;
}

void ControllerManager::ResumeController(const std::string& name)
{
    for (Entry& entry : active_)
        if (entry.controller->name == name)
            entry.controller->paused = false;
}

void ControllerManager::Clear()
{
    // A destructor may add a controller; what it adds goes in the next round.
    for (;;) {
        std::vector<Entry> active;
        std::vector<Entry> pending;
        std::vector<std::unique_ptr<IController>> unclaimed;
        active.swap(active_);
        {
            std::lock_guard<std::mutex> lock(pendingMutex_);
            pending.swap(pendingList_);
            unclaimed.swap(unclaimed_);
            pending_.store(false);
        }
        if (active.empty() && pending.empty() && unclaimed.empty())
            return;
        active.clear();
        pending.clear();
        unclaimed.clear();
    }
}

}  // namespace Core
