// Receivers addressed by name: entering, replacing, leaving the table, and a
// receiver entered on another thread while the main thread sends.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <tinyxml.h>

#include "game/widgets/MessageReceiver.h"

namespace {

class Recorder : public MessageReceiver {
public:
    using MessageReceiver::MessageReceiver;
    void Receive(std::string message) override { got.push_back(std::move(message)); }
    std::vector<std::string> got;
};

// Built the way a widget made on a loader thread is: entered once whole.
class LateRecorder : public MessageReceiver {
public:
    explicit LateRecorder(const std::string& receiverName) : MessageReceiver(receiverName, EnterLater())
    {
        EnterName();
    }
    void Receive(std::string message) override { got.push_back(std::move(message)); }
    std::vector<std::string> got;
};

class ReceiverTest : public ::testing::Test {
protected:
    void TearDown() override { MessageReceiver_Clear(); }
};

TEST_F(ReceiverTest, NamesReachTheirReceiverUntilItIsGone)
{
    MessageReceiver_Send("nobody", "lost");
    auto a = std::make_unique<Recorder>(std::string("a"));
    MessageReceiver_Send("a", "one");
    MessageReceiver_Send("A", "case differs");
    EXPECT_EQ(a->got, (std::vector<std::string>{"one"}));
    a.reset();
    MessageReceiver_Send("a", "after");  // must not touch the destroyed receiver
}

TEST_F(ReceiverTest, TheLaterOfTwoGetsTheMessagesAndEitherEndRemovesTheName)
{
    auto a = std::make_unique<Recorder>(std::string("x"));
    auto b = std::make_unique<Recorder>(std::string("x"));
    MessageReceiver_Send("x", "1");
    EXPECT_TRUE(a->got.empty());
    EXPECT_EQ(b->got, (std::vector<std::string>{"1"}));
    a.reset();
    MessageReceiver_Send("x", "2");
    EXPECT_EQ(b->got.size(), 1u);
    b.reset();
    auto c = std::make_unique<Recorder>(std::string("y"));
    MessageReceiver_Send("y", "3");
    EXPECT_EQ(c->got.size(), 1u);
}

TEST_F(ReceiverTest, LayoutElementEntersOnlyANonEmptyName)
{
    Recorder empty(std::string(""));
    TiXmlElement unnamed("FillableButtonWidget");
    {
        Recorder fromXml(&unnamed);
        MessageReceiver_Send("", "to empty");
        EXPECT_TRUE(fromXml.got.empty());
    }
    // The unnamed one's end left the empty name's entry alone.
    MessageReceiver_Send("", "again");
    EXPECT_EQ(empty.got, (std::vector<std::string>{"to empty", "again"}));

    TiXmlElement named("FillableButtonWidget");
    named.SetAttribute("name", "fill");
    Recorder fromNamed(&named);
    MessageReceiver_Send("fill", "go");
    EXPECT_EQ(fromNamed.got, (std::vector<std::string>{"go"}));
}

// A receiver may send on from its Receive: the table's lock is free then.
TEST_F(ReceiverTest, ReceiveMaySendInItsTurn)
{
    struct Relay : MessageReceiver {
        Relay() : MessageReceiver(std::string("relay")) {}
        void Receive(std::string message) override { MessageReceiver_Send("end", message + "!"); }
    } relay;
    Recorder end(std::string("end"));
    MessageReceiver_Send("relay", "hop");
    EXPECT_EQ(end.got, (std::vector<std::string>{"hop!"}));
}

// The main thread keeps sending to the name the loader builds next, so that
// a receiver reachable before it is whole shows as a race.
TEST_F(ReceiverTest, ReceiversEnteredOnALoaderThreadWhileTheMainThreadSends)
{
    constexpr int kCount = 200;
    Recorder main(std::string("main"));
    std::atomic<int> built{0};
    std::vector<std::unique_ptr<LateRecorder>> made;
    std::thread loader([&] {
        for (int i = 0; i < kCount; ++i) {
            made.push_back(std::make_unique<LateRecorder>("loaded" + std::to_string(i)));
            built = i + 1;
        }
    });
    int sent = 0;
    for (int next = 0; next < kCount; next = built) {
        MessageReceiver_Send("main", "tick");
        MessageReceiver_Send("loaded" + std::to_string(next), "maybe");
        ++sent;
    }
    loader.join();
    EXPECT_EQ(main.got.size(), std::size_t(sent));
    MessageReceiver_Send("loaded199", "last");
    EXPECT_EQ(made.back()->got.back(), "last");
    made.clear();  // destroyed on the main thread
}

}  // namespace
