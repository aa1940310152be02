#pragma once
// One step of loading progress: resource list readers call it after every
// element they read, so that a load screen can move on. The application fills
// the hook with its load-screen step.
//
// The step runs on the thread that reads, possibly with the resource manager's
// lock held: a hook must never wait there for a lock another thread may hold.

#include <functional>

namespace Core {

void SetLoadStepHook(std::function<void()> hook);
// Does nothing while the hook is empty.
void AdvanceLoadStep();

}  // namespace Core
