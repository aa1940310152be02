#pragma once
// A script function that loads resources on a loader thread lets other
// threads run scripts while it works, and takes the script lock back before
// it returns to the script. Other locks are never held while waiting for it:
// under the screen lock, and on the main thread, the lock is kept.

#include <functional>

namespace Core {

// Whether this thread holds the screen lock; the screen fills it in.
void SetScreenLockQuery(std::function<bool()> query);

class ScriptLockRelease {
public:
    // Call only from script code, which runs holding the script lock.
    ScriptLockRelease();
    ~ScriptLockRelease();
    ScriptLockRelease(const ScriptLockRelease&) = delete;
    ScriptLockRelease& operator=(const ScriptLockRelease&) = delete;

    bool Released() const { return released_; }

private:
    bool released_ = false;
};

}  // namespace Core
