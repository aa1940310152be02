/*
 * Update counts every waiting job down and runs the due ones, as Lua text or through the sink. A
 * waiting job lives in jobs_, a started one is only a flag in hasRun_, and a cancelled one is in
 * neither, which is how getState tells them apart.
 */
#include "app/TimeMachine.h"

#include "app/LuaRuntime.h"

namespace Core {

TimeMachine timeMachine;

int TimeMachine::doString(const std::string& script, int delayMs)
{
    Job job;
    job.script = script;
    return Schedule(std::move(job), delayMs);
}

int TimeMachine::doMessage(Message message, int delayMs)
{
    Job job;
    job.message = std::move(message);
    job.isMessage = true;
    return Schedule(std::move(job), delayMs);
}

int TimeMachine::Schedule(Job job, int delayMs)
{
    job.secondsLeft = static_cast<float>(delayMs * 0.001);
    const int id = nextId_++;
    jobs_[id] = std::move(job);
    return id;
}

int TimeMachine::getState(int id) const
{
    if (jobs_.count(id))
        return kWaiting;
    return id > 0 && static_cast<std::size_t>(id) < hasRun_.size() && hasRun_[id] ? kHasRun : kNoSuchJob;
}

int TimeMachine::cancelJob(int id)
{
    if (jobs_.erase(id))
        return kWaiting;
    return getState(id);
}

void TimeMachine::Update(float dt)
{
    // Walk by id, not by iterator: a running job may schedule or cancel jobs.
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        const int id = it->first;
        it->second.secondsLeft -= dt;
        if (it->second.secondsLeft <= 0.0f) {
            // Taken out and flagged before it runs, so a script that queries or cancels its own id
            // gets kHasRun.
            Job job = std::move(it->second);
            jobs_.erase(it);
            if (hasRun_.size() <= static_cast<std::size_t>(id))
                hasRun_.resize(id + 1);
            hasRun_[id] = true;
            Run(job);
        }
        // New ids are higher, so a job scheduled during the run is still ahead and loses this dt
        // too; with delay 0 it runs in this walk.
        it = jobs_.upper_bound(id);
    }
}

void TimeMachine::Run(Job& job)
{
    if (!job.isMessage)
        Lua_DoString(job.script);
    else if (sink_)
        sink_(job.message);
}

}  // namespace Core
