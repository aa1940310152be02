/*
 * Runs script functions as Lua coroutines that can sleep for a time and have child threads. An
 * Update steps the children first, then adds to elapsed_ and resumes the coroutine once wait_ is
 * reached; when the body ends, Stop may put a stop function in its place. A thread sits in its
 * parent's list or in the manager's, and parent_ is a plain pointer, so a dying parent detaches
 * its children first. A resume holds Lua_ScriptLock and points Lua_CurrentState at the coroutine,
 * which is how CurrentLuaThread finds the running thread.
 */
#include "app/LuaThread.h"

#include <algorithm>
#include <sstream>

#include "app/LuaRuntime.h"
#include "app/LuaThreadManager.h"

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Appends the thread to `target` after taking it out of the manager's list
// and out of `target` itself.
void AddToList(LuaThreadList& target, LuaThreadPtr thread) {
    luaThreadManager.TakeOut(thread.get());
    target.TakeOut(thread.get());
    target.Append(std::move(thread));
}

}  // namespace

// The slot stays behind as null, so the indexes of a running walk keep their meaning. The returned
// pointer may be the last owner.
LuaThreadPtr LuaThreadList::TakeOut(const LuaThread* thread) {
    for (LuaThreadPtr& slot : slots_)
        if (slot.get() == thread) return std::move(slot);
    return nullptr;
}

void LuaThreadList::Advance(float dt, bool paused) {
    struct WalkScope {
        explicit WalkScope(LuaThreadList& l) : list(l) { ++list.walks_; }
        ~WalkScope() {
            // Only the outermost walk erases; an inner one would shift the indexes the outer one
            // still uses.
            if (--list.walks_ == 0)
                list.slots_.erase(std::remove(list.slots_.begin(), list.slots_.end(), nullptr), list.slots_.end());
        }
        LuaThreadList& list;
    } walk(*this);

    // Fixed before the loop, so a thread appended during the walk waits for the next one: with 3
    // slots at the start, indexes 0 to 2 run and a new slot 3 does not.
    const std::size_t end = slots_.size();
    for (std::size_t i = 0; i < end; ++i) {
        const LuaThreadPtr thread = slots_[i];  // keeps the thread alive while it runs
        if (!thread) continue;
        if (!paused) thread->Update(dt);
        if (thread->isFinished()) {
            thread->Detach();
            if (slots_[i] == thread) slots_[i].reset();
        }
    }
}

std::deque<LuaThreadPtr> LuaThreadList::Release() { return std::exchange(slots_, {}); }

LuaThread::LuaThread() {
    Lock lock(Lua_ScriptLock);
    lua_State* L = Lua_MainState;
    const Bind::Object self = Bind::make_object(L, this);  // refers, does not own

    coroutine_ = lua_newthread(L);
    lua_getfenv(L, -1);  // the shared globals
    lua_newtable(L);     // the environment
    // Both fields go in before the metatable is set: with __newindex in place, storing an absent
    // key would write it to the shared globals.
    self.push(L);
    lua_setfield(L, -2, "_thread");
    lua_newtable(L);
    lua_setfield(L, -2, "_local");
    lua_newtable(L);
    lua_pushvalue(L, -3);
    lua_setfield(L, -2, "__index");
    lua_pushvalue(L, -3);
    lua_setfield(L, -2, "__newindex");
    lua_setmetatable(L, -2);
    environment_ = Bind::Object(L, -1);
    lua_setfenv(L, -3);
    lua_pop(L, 1);
    // The registry reference keeps the coroutine from being collected. Taking it also pops the
    // last value, which leaves L's stack as it was.
    ref_ = luaL_ref(L, LUA_REGISTRYINDEX);
}

LuaThread::~LuaThread() {
    Lock lock(Lua_ScriptLock);
    DetachChildren();
    if (parent_) parent_->children_.TakeOut(this);
    parent_ = nullptr;
    luaThreadManager.TakeOut(this);
    ReleaseNow();
    // A script may still hold the coroutine; it belongs to no thread now.
    environment_.set("_thread", Bind::Object());
    body_ = Bind::Object();
}

// A name is looked up now, not when the thread starts. A body that is not nil makes a finished
// thread live again, which Stop relies on.
void LuaThread::SetFunction(const Bind::Object& function) {
    Lock lock(Lua_ScriptLock);
    if (function.type() == LUA_TSTRING)
        body_ = Bind::globals(Lua_MainState)[Bind::cast<std::string>(function)];
    else
        body_ = function;
    finished_ = body_.is_nil();
}

void LuaThread::SetLocal(const Bind::Object& table) { SetEnvironmentField("_local", table); }

void LuaThread::SetEnvironmentField(const char* name, const Bind::Object& value) {
    Lock lock(Lua_ScriptLock);
    environment_.set(name, value);
}

void LuaThread::Wait(float seconds) { wait_ = seconds; }
void LuaThread::WaitAdd(float seconds) { wait_ += seconds; }
void LuaThread::SetWait(float seconds) { wait_ = elapsed_ + seconds; }

void LuaThread::ResetWait() {
    wait_ = 0.0f;
    elapsed_ = 0.0f;
}

bool LuaThread::isFinished() const { return finished_ && children_.empty(); }
bool LuaThread::hasChildren() const { return !children_.empty(); }

Bind::Object LuaThread::Local() const {
    Lock lock(Lua_ScriptLock);
    if (!coroutine_) return Bind::make_object(Lua_MainState, Bind::Object());
    return environment_["_local"];
}

void LuaThread::Pause() { paused_ = true; }
void LuaThread::Unpause() { paused_ = false; }
void LuaThread::PauseChildren() { Pause(); }
void LuaThread::UnpauseChildren() { Unpause(); }

void LuaThread::Terminate() {
    TerminateChildren();
    Release();
    finished_ = true;
}

void LuaThread::TerminateChildren() {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (const LuaThreadPtr child = children_[i]) child->Terminate();
}

void LuaThread::Attach(const LuaThreadPtr& child) {
    if (!child) return;
    // A thread cannot become a child of itself or of its own descendant.
    for (const LuaThread* t = this; t; t = t->parent_)
        if (t == child.get()) return;
    if (child->parent_) child->parent_->children_.TakeOut(child.get());
    child->parent_ = this;
    AddToList(children_, child);
}

LuaThreadPtr LuaThread::Detach() {
    LuaThreadPtr self;
    if (parent_) {
        self = parent_->children_.TakeOut(this);
        parent_ = nullptr;
    } else {
        self = luaThreadManager.TakeOut(this);
    }
    // A thread in neither list is found through its weak pointer, which gives null once the thread
    // is being destroyed. A finished, childless one is not listed again.
    if (!self) self = weak_from_this().lock();
    if (self && !isFinished()) luaThreadManager.Add(self);
    return self;
}

void LuaThread::DetachChildren() {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (const LuaThreadPtr child = children_[i]) child->Detach();
}

void LuaThread::Update(float dt) {
    if (paused_) return;
    // Comes before the finished_ test because a finished thread must go on stepping its children
    // until none are left. A child may also terminate this thread, hence the tests after it.
    children_.Advance(dt, false);
    if (finished_ || !coroutine_) return;
    elapsed_ += dt;
    if (wait_ > elapsed_) return;

    Resume();
    elapsed_ = 0.0f;
    // A body that terminated its own thread could not be released during the resume. It is
    // released here, and the return below keeps Stop from running.
    if (releasePending_) ReleaseNow();
    if (!coroutine_) return;
    // Anything but a yield means that the body returned or failed. finished_ is set before Stop,
    // which clears it again through SetFunction when there is a stop function.
    if (lua_status(coroutine_) != LUA_YIELD) {
        started_ = false;
        finished_ = true;
        Stop();
    }
}

void LuaThread::Resume() {
    Lock lock(Lua_ScriptLock);
    LuaCurrentStateScope current(coroutine_);
    resuming_ = true;
    lua_settop(coroutine_, 0);
    if (started_) {
        // Leaves the overshoot as a negative rest: a wait of 1.0 resumed at 1.25 gives -0.25, so
        // WaitAdd(1.0) then waits 0.75 and keeps the beat, while Wait(1.0) waits the full second.
        wait_ -= elapsed_;
        lua_pushnumber(coroutine_, elapsed_);
        const int status = lua_resume(coroutine_, 1);
        if (status != 0 && status != LUA_YIELD) Lua_ReportError(coroutine_, "LUA: Error in resume: lua runtime error");
    } else {
        started_ = true;
        const Bind::Object body = std::move(body_);
        body.push(coroutine_);
        const int status = lua_resume(coroutine_, 0);
        if (status != 0 && status != LUA_YIELD)
            Lua_ReportError(coroutine_,
                            "LUA: Error in resume_function " + Lua_ValueToText(body) + ": lua runtime error");
    }
    resuming_ = false;
}

void LuaThread::Stop() {
    const Bind::Object local = Local();
    const Bind::Object stop = local["OnStopFunc"];
    if (!stop.is_nil()) {
        SetFunction(stop);
        // Cleared so that the stop function runs once; otherwise its own end would start it again.
        local.set("OnStopFunc", Bind::Object());
    } else {
        SetEnvironmentField("_local", Bind::Object());
    }
}

void LuaThread::Release() {
    if (resuming_)
        releasePending_ = true;
    else
        ReleaseNow();
}

void LuaThread::ReleaseNow() {
    releasePending_ = false;
    if (!coroutine_) return;
    Lock lock(Lua_ScriptLock);
    if (ref_ != 0) {
        lua_gc(Lua_MainState, LUA_GCCOLLECT, 0);
        luaL_unref(Lua_MainState, LUA_REGISTRYINDEX, ref_);
        ref_ = 0;
    }
    coroutine_ = nullptr;
    started_ = false;
}

std::string LuaThread::Describe() const {
    std::ostringstream out;
    out << "Thread(" << static_cast<const void*>(coroutine_) << ", " << (finished_ ? "" : "!") << "finished, "
        << (started_ ? "" : "!") << "running, " << (paused_ ? "" : "!") << "paused, parent = "
        << static_cast<const void*>(parent_) << ",\n local = " << Lua_ValueToText(Local()) << ")";
    return out.str();
}

LuaThread* CurrentLuaThread() {
    Lock lock(Lua_ScriptLock);
    const Bind::Object environment = CallLuaGetfenv();
    if (environment.is_nil()) return nullptr;
    const Bind::Object thread = environment["_thread"];
    if (thread.is_nil()) return nullptr;
    try {
        return Bind::cast<LuaThread*>(thread);
    } catch (const Bind::CastError& e) {
        Lua_ReportError(e.state(), std::string("LUA: Cast error: ") + e.what());
        return nullptr;
    }
}

LuaThreadPtr RunLuaThread(const Bind::Object& function, const Bind::Object& table) {
    if (function.is_nil()) return nullptr;
    Bind::Object body = function;
    Bind::Object local = table;
    // Only a table followed by something that is not a table counts as swapped: ({x = 1}, "Main")
    // runs Main with that table as "_local".
    if (table.is_valid() && function.type() == LUA_TTABLE && table.type() != LUA_TTABLE) std::swap(body, local);

    auto thread = std::make_shared<LuaThread>();
    thread->SetFunction(body);
    if (local.type() == LUA_TTABLE) thread->SetLocal(local);
    // A child made by its parent's body first runs in the parent's next Update, as the children
    // were already stepped in this one.
    if (LuaThread* parent = CurrentLuaThread())
        parent->Attach(thread);
    else
        luaThreadManager.Add(thread);
    return thread;
}
