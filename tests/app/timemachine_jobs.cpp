/*
 * Exercises a scheduler of delayed jobs whose time moves only by the dt given to Update: delays
 * are in milliseconds, dt in seconds. Scheduling returns an id, which also decides the run order
 * and is the key for getState and cancelJob. Due message jobs go to the sink set in SetUp, which
 * records the publisher and then calls a hook, so a test can schedule or cancel in the middle of
 * an update.
 */
#include "app/TimeMachine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A time machine whose message jobs land in `delivered`; a handler may act
// on the machine while a job runs.
class TimeMachineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The publisher is recorded before the hook runs, so `delivered` keeps the order in which
        // jobs started even when the hook adds more.
        machine.SetMessageSink([this](const Message& message) {
            delivered.push_back(message.getPublisher());
            if (onMessage)
                onMessage(message);
        });
    }

    Core::TimeMachine machine;
    std::vector<std::string> delivered;
    std::function<void(const Message&)> onMessage;
};

}  // namespace

TEST_F(TimeMachineTest, IdsStartAtOne)
{
    // Message jobs and string jobs draw their ids from one counter, and a job with no delay takes
    // an id like the others.
    EXPECT_EQ(machine.doMessage(Message("a"), 10), 1);
    EXPECT_EQ(machine.doString("", 10), 2);
    EXPECT_EQ(machine.doMessage(Message("b"), 0), 3);
}

TEST_F(TimeMachineTest, JobsDueTogetherRunInIdOrder)
{
    machine.doMessage(Message("slow"), 1000);
    machine.doMessage(Message("fast"), 500);
    machine.doMessage(Message("later"), 2000);
    machine.Update(0.25f);
    EXPECT_TRUE(delivered.empty());
    // At 1.25 s both jobs are due. "slow" goes first because its id is lower, although the delay
    // of "fast" ran out earlier. The next update reaches exactly 2.0 s, which is enough for the
    // 2000 ms job.
    machine.Update(1.0f);
    EXPECT_EQ(delivered, (std::vector<std::string>{"slow", "fast"}));
    machine.Update(0.75f);
    EXPECT_EQ(delivered.back(), "later");
}

TEST_F(TimeMachineTest, DelayAccumulatesOverFramesAndZeroRunsAtOnce)
{
    machine.doMessage(Message("now"), 0);
    machine.doMessage(Message("negative"), -5);
    machine.doMessage(Message("second"), 1000);
    // An update of zero length still runs jobs whose delay is zero or negative.
    machine.Update(0.0f);
    EXPECT_EQ(delivered, (std::vector<std::string>{"now", "negative"}));
    // Seven steps of 0.125 s make 875 ms, short of the 1000 ms delay; the eighth reaches it. 0.125
    // is exact in binary, so no rounding creeps into the sum.
    for (int i = 0; i < 7; ++i)
        machine.Update(0.125f);
    EXPECT_EQ(delivered.size(), 2u);
    machine.Update(0.125f);
    EXPECT_EQ(delivered.back(), "second");
}

TEST_F(TimeMachineTest, States)
{
    const int ran = machine.doMessage(Message("a"), 0);
    const int cancelled = machine.doMessage(Message("b"), 100);
    const int waiting = machine.doMessage(Message("c"), 100);
    EXPECT_EQ(machine.getState(ran), Core::TimeMachine::kWaiting);
    machine.Update(0.01f);

    EXPECT_EQ(machine.getState(ran), Core::TimeMachine::kHasRun);
    // cancelJob returns the state the job had before the call, so kWaiting means that the cancel
    // took effect. The id is then unknown, while a job that has run keeps kHasRun and cancelling
    // it changes nothing.
    EXPECT_EQ(machine.cancelJob(cancelled), Core::TimeMachine::kWaiting);
    EXPECT_EQ(machine.getState(cancelled), Core::TimeMachine::kNoSuchJob);
    EXPECT_EQ(machine.cancelJob(cancelled), Core::TimeMachine::kNoSuchJob);
    EXPECT_EQ(machine.cancelJob(ran), Core::TimeMachine::kHasRun);
    EXPECT_EQ(machine.getState(ran), Core::TimeMachine::kHasRun);
    EXPECT_EQ(machine.getState(waiting), Core::TimeMachine::kWaiting);
    // Ids 1 to 3 were given out, so 4 is the first one not yet in use.
    for (int never : {0, -1, 4, 1000})
        EXPECT_EQ(machine.getState(never), Core::TimeMachine::kNoSuchJob) << never;

    machine.Update(1.0f);
    EXPECT_EQ(delivered, (std::vector<std::string>{"a", "c"}));
}

TEST_F(TimeMachineTest, JobScheduledByARunningJobRunsInTheSameUpdate)
{
    onMessage = [this](const Message& message) {
        if (message.is("first")) {
            machine.doMessage(Message("zero"), 0);
            machine.doMessage(Message("within dt"), 100);
            machine.doMessage(Message("beyond dt"), 300);
        }
    };
    machine.doMessage(Message("first"), 0);
    // Jobs added during an update are measured against that same dt of 200 ms: delays of 0 and 100
    // ms fit, 300 ms does not.
    machine.Update(0.2f);
    EXPECT_EQ(delivered, (std::vector<std::string>{"first", "zero", "within dt"}));
}

TEST_F(TimeMachineTest, JobCancellingItselfOrOthersWhileRunning)
{
    int self = 0;
    int next = 0;
    int result = 99;
    // The ids are captured by reference because they are assigned after the hook is set. A job
    // counts as run from the moment it starts, so it cannot cancel itself, but it can still stop a
    // later job due in the same update.
    onMessage = [&](const Message& message) {
        if (message.is("canceller")) {
            result = machine.cancelJob(self);
            EXPECT_EQ(machine.cancelJob(next), Core::TimeMachine::kWaiting);
        }
    };
    self = machine.doMessage(Message("canceller"), 0);
    next = machine.doMessage(Message("cancelled"), 0);
    machine.doMessage(Message("after"), 0);
    machine.Update(0.0f);

    EXPECT_EQ(result, Core::TimeMachine::kHasRun);
    EXPECT_EQ(machine.getState(self), Core::TimeMachine::kHasRun);
    EXPECT_EQ(machine.getState(next), Core::TimeMachine::kNoSuchJob);
    EXPECT_EQ(delivered, (std::vector<std::string>{"canceller", "after"}));
}

TEST_F(TimeMachineTest, MessageJobKeepsItsOwnCopy)
{
    Message message("p", "data", 4);
    message.getVariables().setInt("n", 1);
    Message received;
    onMessage = [&](const Message& m) { received = m; };
    machine.doMessage(message, 0);
    // The original changes after scheduling; the delivered message must still hold 1, so the
    // variables have to be copied along with the message.
    message.getVariables().setInt("n", 2);
    machine.Update(0.0f);
    EXPECT_TRUE(received.is("p", "data"));
    EXPECT_EQ(received.getIntegerParam(), 4);
    EXPECT_EQ(received.getVariables().getInt("n"), 1);
}
