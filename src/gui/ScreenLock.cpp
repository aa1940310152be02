/*
 * Keeps a per-thread nesting count that rises once both locks are taken and drops before either is
 * let go.
 */
#include "gui/ScreenLock.h"

#include "app/LuaRuntime.h"

namespace Core {

namespace {
thread_local int screenLockDepth = 0;
}

ScreenLock::ScreenLock(std::recursive_mutex& screenMutex) : scriptLock_(Lua_ScriptLock), screenLock_(screenMutex)
{
    ++screenLockDepth;
}

ScreenLock::~ScreenLock()
{
    --screenLockDepth;
}

bool ScreenLock::IsHeldByThisThread()
{
    return screenLockDepth > 0;
}

}  // namespace Core
