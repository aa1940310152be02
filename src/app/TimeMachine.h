#pragma once

#include "foundation/Message.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Core {

// Runs small jobs after a delay in milliseconds of game time: a script text,
// or handing a message to the message sink. Main thread only.
class TimeMachine
{
public:
    // Where message jobs go: the message manager plugs its putMessage in.
    // Without a sink a due message job is dropped. Plug it in after the
    // globals are built, not from another global's constructor: their order
    // across files is not fixed, and this object's own construction would
    // clear a sink set before it.
    using MessageSink = std::function<void(const Message&)>;

    enum State { kNoSuchJob = -1, kWaiting = 0, kHasRun = 1 };

    // Both return the job id: 1 for the first job, then one more for each.
    // A delay of 0 or less runs at the next Update.
    int doString(const std::string& script, int delayMs);
    int doMessage(Message message, int delayMs);

    // kWaiting, kHasRun or kNoSuchJob (also for a cancelled job).
    int getState(int id) const;
    // kWaiting when the job was waiting and is now cancelled, kHasRun when it
    // has already run (nothing changes), kNoSuchJob otherwise.
    int cancelJob(int id);

    // Advances every job by dt seconds and runs the due ones in id order. Jobs
    // scheduled or cancelled by a running job take effect in the same walk; a
    // job counts as run from the moment it starts.
    void Update(float dt);

    void SetMessageSink(MessageSink sink) { sink_ = std::move(sink); }

private:
    struct Job
    {
        std::string script;  // empty for message jobs
        Message message;
        bool isMessage = false;
        float secondsLeft = 0.0f;
    };

    int Schedule(Job job, int delayMs);
    void Run(Job& job);

    std::map<int, Job> jobs_;
    std::vector<bool> hasRun_;  // by id
    int nextId_ = 1;
    MessageSink sink_;
};

// The one scheduler the main loop advances first in every frame.
extern TimeMachine timeMachine;

}  // namespace Core
