/*
 * Exercises a message queue with two parts: a main part that is popped from, and a posted part
 * that waits for FlushPosted. The publisher's prefix decides which part putMessage uses, and a
 * flush strips one prefix and puts the message again. Most checks flush, drain the main part and
 * compare the order. The last test works on the global queue and time machine, so it clears the
 * one first and disconnects the other at the end.
 */
#include "gui/MessageManagerImpl.h"

#include "app/TimeMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Empties the main part only; posted messages stay where they are until a flush.
std::vector<std::string> Drain(Core::MessageManagerImpl& queue)
{
    std::vector<std::string> publishers;
    Message message;
    while (queue.TryPopMessage(message))
        publishers.push_back(message.getPublisher() + "/" + message.getData());
    return publishers;
}

}  // namespace

TEST(MessageQueue, OnlyTheExactPrefixPostpones)
{
    Core::MessageManagerImpl queue;
    for (const char* publisher : {"post", "pos:x", "Post:x", "postx", "post:Fader", "post:post:Twice", "post:"})
        queue.putMessage(Message(publisher, "d"));
    EXPECT_EQ(Drain(queue), (std::vector<std::string>{"post/d", "pos:x/d", "Post:x/d", "postx/d"}));
    EXPECT_EQ(queue.GetPostedCount(), 3u);

    // One flush handles just the messages posted before it. "post:post:Twice" becomes "post:Twice"
    // and is posted again, so it needs a second flush, while "post:" ends up with an empty
    // publisher.
    queue.FlushPosted();
    EXPECT_EQ(Drain(queue), (std::vector<std::string>{"Fader/d", "/d"}));
    queue.FlushPosted();
    EXPECT_EQ(Drain(queue), (std::vector<std::string>{"Twice/d"}));
    EXPECT_EQ(queue.GetPostedCount(), 0u);
}

TEST(MessageQueue, FlushAppendsBehindWaitingMessagesInOrder)
{
    Core::MessageManagerImpl queue;
    // Put first, yet delivered after "waiting", because the flush appends at the back.
    queue.putMessage(Message("post:a"));
    queue.putMessage(Message("waiting"));
    queue.putMessage(Message("post:b"));
    queue.FlushPosted();
    EXPECT_EQ(Drain(queue), (std::vector<std::string>{"waiting/", "a/", "b/"}));
}

TEST(MessageQueue, ClearMainKeepsPostedAndClearAllDropsBoth)
{
    Core::MessageManagerImpl queue;
    queue.putMessage(Message("now"));
    queue.putMessage(Message("post:later"));
    queue.ClearMain();
    EXPECT_FALSE(queue.HasMessages());
    queue.FlushPosted();
    EXPECT_TRUE(queue.HasMessages());
    EXPECT_EQ(queue.PopMessage().getPublisher(), "later");

    queue.putMessage(Message("now"));
    queue.putMessage(Message("post:later"));
    queue.ClearAll();
    queue.FlushPosted();
    EXPECT_FALSE(queue.HasMessages());
    EXPECT_EQ(queue.PopMessage().getPublisher(), "");  // an empty queue gives a default message
}

TEST(MessageQueue, MessageKeepsItsFieldsThroughThePostedQueue)
{
    Core::MessageManagerImpl queue;
    Message message("post:Fader", "data", 7);
    message.setTargetLayer("Menu");
    message.getVariables().setInt("n", 3);
    queue.putMessage(message);
    queue.FlushPosted();
    const Message out = queue.PopMessage();
    EXPECT_EQ(out.getPublisher(), "Fader");
    EXPECT_EQ(out.getData(), "data");
    EXPECT_EQ(out.getIntegerParam(), 7);
    EXPECT_EQ(out.getTargetLayer(), "Menu");
    EXPECT_EQ(out.getVariables().getInt("n"), 3);
}

TEST(MessageQueue, ConnectedSchedulerPutsDueMessageJobs)
{
    // The queue is global, so messages left by earlier tests would show up in the drains below.
    Core::messageManager.ClearAll();
    Core::ConnectMessageQueue();
    // A delay of 0 still waits for the next Update. The job then goes through the usual prefix
    // routing, so this one lands in the posted part.
    Core::timeMachine.doMessage(Message("post:Delayed"), 0);
    Core::timeMachine.doMessage(Message("Direct"), 0);
    Core::timeMachine.Update(0.01f);
    EXPECT_EQ(Drain(Core::messageManager), (std::vector<std::string>{"Direct/"}));
    Core::messageManager.FlushPosted();
    EXPECT_EQ(Drain(Core::messageManager), (std::vector<std::string>{"Delayed/"}));
    // Without this, later jobs of the global time machine would keep filling the global queue.
    Core::timeMachine.SetMessageSink(nullptr);
}
