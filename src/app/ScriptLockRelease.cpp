#include "app/ScriptLockRelease.h"

#include "app/LuaRuntime.h"
#include "app/MainThread.h"

namespace Core {
namespace {

std::function<bool()>& ScreenLockQuery()
{
    static std::function<bool()> query;
    return query;
}

}  // namespace

void SetScreenLockQuery(std::function<bool()> query) { ScreenLockQuery() = std::move(query); }

ScriptLockRelease::ScriptLockRelease()
{
    if (IsMainThread()) return;
    const auto& screenLocked = ScreenLockQuery();
    if (screenLocked && screenLocked()) return;
    // One level: a loader thread runs its file under one lock of its own, so
    // this frees the lock for the main thread. Deeper nesting keeps it held.
    Lua_ScriptLock.unlock();
    released_ = true;
}

ScriptLockRelease::~ScriptLockRelease()
{
    if (released_) Lua_ScriptLock.lock();
}

}  // namespace Core
