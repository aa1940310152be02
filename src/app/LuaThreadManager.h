#pragma once

#include "app/LuaThread.h"

// Owns the top-level script threads and advances them once per frame.
class LuaThreadManager {
public:
    LuaThreadManager() = default;
    ~LuaThreadManager();
    LuaThreadManager(const LuaThreadManager&) = delete;
    LuaThreadManager& operator=(const LuaThreadManager&) = delete;

    // Holds Lua_ScriptLock for the whole walk.
    void Update(float dt);
    void TerminateAll();
    void Pause() { paused_ = true; }
    void Unpause() { paused_ = false; }
    bool isEmpty() const { return threads_.empty(); }

    // Takes the thread out of wherever it is in this list and appends it.
    void Add(const LuaThreadPtr& thread);
    LuaThreadPtr TakeOut(const LuaThread* thread) { return threads_.TakeOut(thread); }

private:
    LuaThreadList threads_;
    bool paused_ = false;
};

// The one manager, script global "luaThreadManager".
extern LuaThreadManager luaThreadManager;
