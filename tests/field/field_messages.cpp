// The field's messages: the dispatch, blocking, pause and the map, the
// restart after a lost life and the scripts' delayed messages.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "chain_support.h"
#include "gui/MessageManagerImpl.h"

namespace {

using playtest::ChainTest;

// The message queue is global, so it is emptied on both sides of a test; otherwise a message left
// by one test could be popped by the next. The field starts unpaused, so that a pause seen later
// comes from the messages sent.
class MessagesTest : public ChainTest {
protected:
    void SetUp() override
    {
        ChainTest::SetUp();
        Core::messageManager.ClearAll();
        field->paused = false;
    }
    void TearDown() override
    {
        Core::messageManager.ClearAll();
        ChainTest::TearDown();
    }
    // Counts how often the field handed a message of this name on to the recording task queue.
    // Zero means the field kept it to itself.
    int Accepted(const std::string& name) const
    {
        return static_cast<int>(std::count(tasks->accepted.begin(), tasks->accepted.end(), name));
    }
};

TEST_F(MessagesTest, AnUnknownPublisherReachesTheQueueExactlyOnce)
{
    field->AcceptMessage(Message("SomethingElse"));
    EXPECT_EQ(Accepted("SomethingElse"), 1);
    // These two publishers are ones the field knows, so they must stop at the field instead of
    // being passed on as well.
    field->AcceptMessage(Message("Pause"));
    field->AcceptMessage(Message("DebugLua"));
    EXPECT_EQ(Accepted("Pause"), 0);
    EXPECT_EQ(Accepted("DebugLua"), 0);
}

TEST_F(MessagesTest, BlockFieldWithAChainReleasesItAndUnblockLogs)
{
    Lay({"AAAA"});
    Down(IPoint(0, 0));
    // The chain holds just two chips here, so releasing it destroys nothing and no
    // "SequenceDestroyer" is made.
    Move(IPoint(1, 0));
    ASSERT_FALSE(field->chain.empty());
    field->AcceptMessage(Message("BlockField"));
    EXPECT_TRUE(field->chain.empty());
    EXPECT_FALSE(field->dragging);
    EXPECT_EQ(MadeCount("SequenceDestroyer"), 0);
    field->AcceptMessage(Message("BlockField"));
    EXPECT_EQ(field->blockCount, 2);
    // Blocks add up but one unblock clears them all: the count goes from 2 straight to 0, not to
    // 1.
    field->AcceptMessage(Message("UnblockField"));
    EXPECT_EQ(field->blockCount, 0);
    // The log text means "Unblocked the field". It is also the beginning of the longer line
    // checked below, so it has to be looked for before that line is written.
    EXPECT_NE(LogText().find("Разблокировали поле"), std::string::npos);
    field->AcceptMessage(Message("BlockField"));
    field->AcceptMessage(Message("UnblockFieldAndHideFaerie"));
    EXPECT_EQ(field->blockCount, 0);
    // The longer text means "Unblocked the field and hid the faerie", which tells this message
    // from the plain unblock.
    EXPECT_NE(LogText().find("Разблокировали поле и спрятали фею"), std::string::npos);
}

TEST_F(MessagesTest, ShowMapPausesAndClosingSendsContinue)
{
    field->AcceptMessage(Message("ShowMap"));
    EXPECT_TRUE(field->levelMap.shown);
    EXPECT_TRUE(field->paused);
    // The same message works as a switch: sent while the map is shown, it closes it.
    field->AcceptMessage(Message("ShowMap"));
    EXPECT_FALSE(field->paused) << "closing the map sent Continue";
    EXPECT_EQ(field->levelMap.fadeDirection, -1);
    // Closing only starts a fade, and the map counts as shown until that ends. Ten updates of 0.1
    // give it a full second.
    for (int i = 0; i < 10; ++i)
        field->Update(0.1f);
    EXPECT_FALSE(field->levelMap.shown);
}

TEST_F(MessagesTest, PauseWhileTheMapIsShownClosesItWithoutContinue)
{
    field->AcceptMessage(Message("ShowMap"));
    ASSERT_TRUE(field->levelMap.shown);
    // Resumes the field under the open map, so that the following "Pause" meets a running field
    // with the map still shown.
    field->AcceptMessage(Message("Continue"));
    field->AcceptMessage(Message("Pause"));
    EXPECT_EQ(field->levelMap.fadeDirection, -1);
    for (int i = 0; i < 10; ++i)
        field->Update(0.1f);
    EXPECT_FALSE(field->levelMap.shown);
    EXPECT_TRUE(field->paused);
    // With the map already gone, hiding it again must not send the "Continue" that would end the
    // player's pause.
    field->AcceptMessage(Message("HideMap"));
    EXPECT_TRUE(field->paused);
}

TEST_F(MessagesTest, StartLevelAfterLoseLifeKeepsTriesAndRestarts)
{
    // Nothing here reads the state directly; the local keeps the player's data alive while the
    // message is handled.
    auto info = MakeInfo(0);
    field->statistics.SetInt("NumTrys", 3);
    field->statistics.SetInt("NumRestart", 2);
    field->AcceptMessage(Message("StartLevelAfterLoseLife"));
    EXPECT_EQ(field->statistics.GetInt("NumTrys", 0), 3);
    EXPECT_EQ(field->statistics.GetInt("NumRestart", 0), 2);
}

TEST_F(MessagesTest, AddDelayMessageTakesAnIntDelayAndSkipsAMissingOne)
{
    Message m("AddDelayMessage");
    m.getVariables().setString("msg", "Hello");
    m.getVariables().setString("data", "there");
    // Scripts may send a whole number, and the field has to turn the int 3 into a delay of 3.0
    // seconds instead of refusing it.
    m.getVariables().setInt("delay", 3);
    field->AcceptMessage(m);
    ASSERT_EQ(MadeCount("DelaySendMessage:GameLayer/GameField/Hello"), 1);
    EXPECT_FLOAT_EQ(made.back().delay, 3.0f);
    Message noDelay("AddDelayMessage");
    noDelay.getVariables().setString("msg", "Hello");
    EXPECT_NO_THROW(field->AcceptMessage(noDelay));
    Message wrongKind("AddDelayMessage");
    wrongKind.getVariables().setInt("msg", 4);
    // The delay is valid this time, so "msg" is the only fault and the log line must name that
    // variable.
    wrongKind.getVariables().setFloat("delay", 1);
    EXPECT_NO_THROW(field->AcceptMessage(wrongKind));
    // Still the one controller from the first message: neither faulty message may schedule
    // anything.
    EXPECT_EQ(MadeCount("DelaySendMessage:GameLayer/GameField/Hello"), 1);
    const std::string log = LogText();
    EXPECT_NE(log.find("\"AddDelayMessage\" without a usable \"delay\""), std::string::npos);
    EXPECT_NE(log.find("\"AddDelayMessage\" without a usable \"msg\""), std::string::npos);
    // Scripts' sets of the wrong kind do not throw either.
    Message click("SaveClickMessage");
    click.getVariables().setBool("to", true);
    EXPECT_NO_THROW(field->AcceptMessage(click));
    Message faerie("ToFaerie", "Hi");
    faerie.getVariables().setInt("data", 1);
    EXPECT_NO_THROW(field->AcceptMessage(faerie));
    Message book("SetBookInterface");
    book.getVariables().setString("BookTopPanel", "x");
    EXPECT_NO_THROW(field->AcceptMessage(book));
}

TEST_F(MessagesTest, CompleteLevelMessagesArePostedOnward)
{
    // The field does not finish the level itself on this message; it puts it on the global queue,
    // where the test picks it up.
    field->AcceptMessage(Message("CompleteLevelCrossToBook"));
    Message m;
    ASSERT_TRUE(Core::messageManager.TryPopMessage(m));
    EXPECT_EQ(m.getPublisher(), "CompleteLevelCrossToBook");
}

}  // namespace

namespace {

TEST_F(MessagesTest, StartLevelLoadsTheTablesLevelAndSchedulesTheStartSound)
{
    auto info = MakeInfo(0);
    info->SetGlobalBool("DevMode", true);
    std::filesystem::create_directories(work_ / "Levels");
    std::filesystem::copy_file(std::string(VANTOREL_SAMPLE_DIR) + "/Levels/t01.xml", work_ / "Levels/t01.xml");
    int bookStarts = 0;
    // Replaces the creator with one that counts its calls and returns a controller that does
    // nothing, so a start from the book's map would show up in the count.
    FieldServices::Get().controllers.MoveFieldOnStart = [&bookStarts](GameField* f, bool) {
        ++bookStarts;
        return std::unique_ptr<GameFieldController>(new playtest::IdleController("MoveFieldOnStart", f));
    };
    field->AcceptMessage(Message("StartLevel"));
    // The name comes from the level table for level 0, not from the message, which carries no
    // level.
    EXPECT_EQ(field->levelName, "t01");
    EXPECT_FALSE(field->mapForBook);
    EXPECT_EQ(bookStarts, 0) << "no book layer: no start from the book's map";
    ASSERT_EQ(MadeCount("DelaySendMessage:GameLayer/GameField/PlayStartSound"), 1);
    for (const playtest::MadeController& m : made)
        if (m.kind == "DelaySendMessage:GameLayer/GameField/PlayStartSound")
            EXPECT_FLOAT_EQ(m.delay, 4.2f);
    EXPECT_NE(LogText().find("GameField.cpp: End StartLevel: "), std::string::npos);
    // These bounds follow from the squares in t01.xml, so a change to that sample level can change
    // them too.
    EXPECT_EQ(field->firstUsedColumn, 1);
    EXPECT_EQ(field->usedColumnsEnd, 11);
    // "PlayStartSound" plays "Start", but not on the level "l1".
    field->AcceptMessage(Message("PlayStartSound"));
    EXPECT_EQ(Played("Start"), 1);
    // Only the name is changed and no other level is loaded. The play count staying at 1 shows
    // that the name alone silences the sound.
    field->levelName = "l1";
    field->AcceptMessage(Message("PlayStartSound"));
    EXPECT_EQ(Played("Start"), 1);
}

}  // namespace
