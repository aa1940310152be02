#include "app/LuaThreadManager.h"

#include "app/LuaRuntime.h"

LuaThreadManager luaThreadManager;

LuaThreadManager::~LuaThreadManager() {
    // Threads destroyed here detach their children into this list again.
    while (!threads_.empty()) threads_.Release();
}

void LuaThreadManager::Update(float dt) {
    std::lock_guard<std::recursive_mutex> lock(Lua_ScriptLock);
    threads_.Advance(dt, paused_);
}

void LuaThreadManager::TerminateAll() {
    for (std::size_t i = 0; i < threads_.size(); ++i)
        if (const LuaThreadPtr thread = threads_[i]) thread->Terminate();
}

void LuaThreadManager::Add(const LuaThreadPtr& thread) {
    LuaThreadPtr own = thread;  // `thread` may be the slot emptied below
    threads_.TakeOut(own.get());
    threads_.Append(std::move(own));
}
