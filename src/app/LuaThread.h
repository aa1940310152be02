#pragma once

#include <deque>
#include <memory>
#include <string>

#include "app/bind/Bind.h"

class LuaThread;
using LuaThreadPtr = std::shared_ptr<LuaThread>;

// A list of threads (the manager's top level, or a thread's children). Slots
// are emptied while a walk may run and erased after it, so walks go by index.
class LuaThreadList {
public:
    bool empty() const { return slots_.empty(); }
    std::size_t size() const { return slots_.size(); }
    const LuaThreadPtr& operator[](std::size_t i) const { return slots_[i]; }

    void Append(LuaThreadPtr thread) { slots_.push_back(std::move(thread)); }
    // Empties the first slot holding `thread`; returns what it held.
    LuaThreadPtr TakeOut(const LuaThread* thread);
    // Advances every thread present when the walk starts, drops the finished
    // childless ones, then erases the empty slots.
    void Advance(float dt, bool paused);
    // Hands the whole list over, leaving this one empty.
    std::deque<LuaThreadPtr> Release();

private:
    std::deque<LuaThreadPtr> slots_;
    int walks_ = 0;  // nested walks in progress
};

// One script coroutine with its wait time, its children and a local table.
// The coroutine's globals are an environment of its own holding "_thread" and
// "_local", reading and writing everything else through the shared globals.
// Made by RunLuaThread; held by std::shared_ptr.
class LuaThread : public std::enable_shared_from_this<LuaThread> {
public:
    LuaThread();
    ~LuaThread();
    LuaThread(const LuaThread&) = delete;
    LuaThread& operator=(const LuaThread&) = delete;

    // The body: a function, or the name of a global; nil finishes the thread.
    void SetFunction(const Bind::Object& function);
    void SetLocal(const Bind::Object& table);

    // Bound with the yield policy: the coroutine yields after the call.
    void Wait(float seconds);
    void WaitAdd(float seconds);
    void SetWait(float seconds);
    void ResetWait();

    bool isFinished() const;
    bool hasChildren() const;
    Bind::Object Local() const;

    void Pause();
    void Unpause();
    void PauseChildren();
    void UnpauseChildren();

    // Finishes the thread and all its descendants; no stop function runs.
    void Terminate();
    void TerminateChildren();

    void Attach(const LuaThreadPtr& child);
    // Moves this thread to the manager's top level; returns it.
    LuaThreadPtr Detach();
    void DetachChildren();

    void Update(float dt);
    std::string Describe() const;

    lua_State* GetState() const { return coroutine_; }
    LuaThread* GetParent() const { return parent_; }

private:
    void Resume();
    void Stop();
    // Releases the coroutine, or, while it is being resumed, marks it for release.
    void Release();
    void ReleaseNow();
    void SetEnvironmentField(const char* name, const Bind::Object& value);

    lua_State* coroutine_ = nullptr;
    int ref_ = 0;
    Bind::Object environment_;
    float wait_ = 0.0f;
    float elapsed_ = 0.0f;
    bool finished_ = false;
    bool started_ = false;
    bool paused_ = false;
    bool resuming_ = false;
    bool releasePending_ = false;
    Bind::Object body_;
    LuaThread* parent_ = nullptr;
    LuaThreadList children_;
};

// The thread whose coroutine Lua_CurrentState is, or null on the main state.
LuaThread* CurrentLuaThread();

// Starts a thread with `function` (or a global's name) and an optional local
// table (`table` may be empty: not passed); the two may come swapped. Inside a
// script thread the new thread becomes its child, else a top-level thread.
// Null when the function is missing or nil.
LuaThreadPtr RunLuaThread(const Bind::Object& function, const Bind::Object& table);
