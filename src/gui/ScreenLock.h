#pragma once

#include <mutex>

namespace Core {

// Takes the script lock and then the screen's recursive mutex, in that order
// (the script lock is the outermost engine lock), and counts per thread how
// deep it is held, so code about to let go of the script lock can ask first.
class ScreenLock
{
public:
    explicit ScreenLock(std::recursive_mutex& screenMutex);
    ~ScreenLock();

    ScreenLock(const ScreenLock&) = delete;
    ScreenLock& operator=(const ScreenLock&) = delete;

    // True while this thread holds some ScreenLock.
    static bool IsHeldByThisThread();

private:
    std::lock_guard<std::recursive_mutex> scriptLock_;
    std::lock_guard<std::recursive_mutex> screenLock_;
};

}  // namespace Core
