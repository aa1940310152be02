// The two ends of a level, their timed steps, what they record in the game
// state, and the level-complete emblem.

#include <gtest/gtest.h>

#include <cmath>

#include "chain_support.h"
#include "game/field/LevelCompleteWidget.h"
#include "game/state/AchievementItem.h"
#include "game/state/AchievementList.h"
#include "game/state/Achievements.h"
#include "gui/MessageManagerImpl.h"

namespace {

using playtest::ChainTest;
using playtest::PlainReceiver;

// A receiver that shows its activation over a second once it is activated.
class FillingReceiver : public PlainReceiver {
public:
    FillingReceiver() : PlainReceiver(0, 0, 1, 1) {}
    // The phase moves only after activation and only when a test calls this, so the tests decide
    // when the receiver fills. In steps of 0.05 a full phase takes about twenty calls, and the cap
    // holds it at 1 afterwards.
    void Update(float dt) override
    {
        if (activated)
            symbolPhase = std::min(1.0f, symbolPhase + dt);
    }
    void StartAppearEffect() override { ++appearEffects; }
    int appearEffects = 0;
};

// Starts each test from a running level: two rows of chips, one receiver with 45 of its 60 seconds
// left, and a player at level 0 whose save and settings lie in the test's own folder.
class LevelEndTest : public ChainTest {
protected:
    void SetUp() override
    {
        ChainTest::SetUp();
        Core::messageManager.ClearAll();
        for (const char* name : {"Achievements_settings.xml", "DifficultySettings.xml"})
            std::filesystem::copy_file(std::string(VANTOREL_SAMPLE_DIR) + "/" + name, work_ / name);
        AchievementList::SetSettingsFile("Achievements_settings.xml");
        info = MakeInfo(0);
        info->LoadDifficultySettings();
        // Past the first quest: a won level moves the player one level on.
        info->SetLocalBool("Quest", false);
        Lay({"AAAA", "BBBB"});
        auto r = std::make_unique<FillingReceiver>();
        // The plain pointer is taken before the move. From then on the field owns the receiver, so
        // the pointer is good only as long as the field keeps it.
        receiver = r.get();
        receiver->initTime = receiver->timeLimit = 60;
        receiver->timer = 45;
        field->receivers.push_back(std::move(r));
        field->paused = false;
        field->energyStarted = true;
        field->firstPressDone = true;
    }
    void TearDown() override
    {
        // The message queue and the settings file name outlive a single test, so both are put back
        // here for the next one.
        Core::messageManager.ClearAll();
        info.reset();
        AchievementList::SetSettingsFile("");
        ChainTest::TearDown();
    }
    // Frames of the level end until a message is posted; its publisher, the
    // target layer and the time it took.
    struct Posted {
        std::string name, layer;
        // Stays -1 when the limit passes without a message, which none of the expected times can
        // match.
        float at = -1;
    };
    Posted RunUntilPosted(float limit, float dt = 0.05f)
    {
        Posted posted;
        for (float t = 0; t < limit; t += dt) {
            // The receiver steps before the field, so the level end sees the phase reached in the
            // same step.
            receiver->Update(dt);
            field->UpdateLevelEnd(dt);
            Message m;
            if (Core::messageManager.TryPopMessage(m)) {
                // The step that posted is counted in: a message from the first step of 0.05 is
                // reported at 0.05, not at 0.
                posted = {m.getPublisher(), m.getTargetLayer(), t + dt};
                return posted;
            }
        }
        return posted;
    }
    // Looks before it steps, so 0 means the sample had played already, and one first played in the
    // third step of 0.05 gives 0.15. A sample that does not come within the limit gives -1.
    float SampleTime(const std::string& name, float limit, float dt = 0.05f)
    {
        for (float t = 0; t < limit; t += dt) {
            if (Played(name))
                return t;
            field->UpdateLevelEnd(dt);
        }
        return -1;
    }
    std::unique_ptr<GameInfo> info;
    FillingReceiver* receiver = nullptr;
};

TEST_F(LevelEndTest, ALostLevelWaitsForQuietThenPlaysLoseAndPostsLoseLife)
{
    // Half a second of quiet is too short and a full second is enough. The refused call still
    // blocks the field, so the accepted one brings the count to 2.
    field->timeSinceLastPart = 0.5f;
    field->LoseLife();
    EXPECT_FALSE(field->lost);
    EXPECT_EQ(field->blockCount, 1);
    field->timeSinceLastPart = 1.0f;
    field->LoseLife();
    ASSERT_TRUE(field->lost);
    EXPECT_EQ(field->blockCount, 2);
    EXPECT_TRUE(chipsVanish);
    const float lose = SampleTime("LevelLose", 2);
    EXPECT_NEAR(lose, 0.5f, 0.11f);
    const Posted posted = RunUntilPosted(6);
    EXPECT_EQ(posted.name, "LoseLife");
    EXPECT_EQ(posted.layer, "");
    // Counted from the moment "LevelLose" was heard, not from LoseLife, so the whole ending lasts
    // about 4.5 seconds. The tolerance allows two steps of 0.05 and a little rounding.
    EXPECT_NEAR(posted.at, 4.0f, 0.11f);
    // The ending is still marked as running when its message goes out; the next step clears it.
    field->UpdateLevelEnd(0.05f);
    EXPECT_FALSE(field->levelEnding);
    // The lost life counts "Clock" and shows no plate.
    const AchievementItem* clock = Achievements_Find("Clock");
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->GetCounter(), 1);
    EXPECT_EQ(LogText().find("StartEchoAchieve!"), std::string::npos);
    EXPECT_EQ(info->GetLevel(), 0);
}

TEST_F(LevelEndTest, AWonLevelPlaysCompleteAndPostsTheCrossFadeToTheGameLayer)
{
    field->LevelWon();
    field->won = true;
    EXPECT_EQ(Played("LevelComplete"), 0) << "the receiver comes into view first";
    // Only the field steps here, not the receiver. It is therefore activated with its phase still
    // at 0, which is why no appear effect has started yet.
    field->UpdateLevelEnd(0.05f);
    EXPECT_EQ(Played("LevelComplete"), 1) << "the receiver is in view at once";
    EXPECT_TRUE(receiver->activated);
    EXPECT_EQ(receiver->appearEffects, 0);
    const Posted posted = RunUntilPosted(5);
    EXPECT_EQ(receiver->appearEffects, 1);
    EXPECT_EQ(posted.name, "CompleteLevelCrossToBook");
    EXPECT_EQ(posted.layer, "GameLayer");
    EXPECT_NEAR(posted.at, 3.1f, 0.16f);
    // Read when the message goes, after the player moved on.
    EXPECT_EQ(info->GetLocalInt("complete_level"), 1);
    EXPECT_FALSE(info->GetLocalBool("GameSaved"));
    // Long chains only: "Lord" is raised, and the player moves on, saved.
    EXPECT_NE(LogText().find("StartEchoAchieve!"), std::string::npos);
    EXPECT_NE(LogText().find("Lord"), std::string::npos);
    EXPECT_EQ(info->GetLevel(), 1);
    // A second state read from the save folder shows that the new level reached the disk and not
    // just the memory of the first one.
    GameInfo reread;
    reread.SetSaveFolder(work_ / "save");
    reread.Load();
    reread.setActivePlayer("Anna");
    EXPECT_EQ(reread.GetLevel(), 1);
}

TEST_F(LevelEndTest, InTheEditorModeTheWinPostsTheCrossFadeToTheEditor)
{
    info->SetMode("editor");
    // A marker value: a win outside the editor would overwrite it with 1, as the test above shows.
    info->SetLocalInt("complete_level", 7);
    field->LevelWon();
    const Posted posted = RunUntilPosted(5);
    EXPECT_EQ(posted.name, "CompleteLevelCrossToEditor");
    EXPECT_EQ(posted.layer, "GameLayer");
    EXPECT_EQ(info->GetLocalInt("complete_level"), 7);
}

TEST_F(LevelEndTest, AZeroTimeLimitOrAnInfiniteFractionLeavesTheDifficultyAlone)
{
    info->SetLevel(12);
    // A fraction that is a number adapts.
    receiver->timer = 45;
    field->LevelWon();
    // The value after a win that did adapt. The wins in the loop must leave exactly this number,
    // so the comparison needs no tolerance.
    const float before = info->GetDifficulty();
    EXPECT_NE(before, 0.0f);
    info->SetLevel(12);
    for (float initTime : {0.0f, -5.0f, INFINITY}) {
        receiver->initTime = initTime;
        // Dividing these timers by their limits gives no usable fraction: 0 / 0 and infinity /
        // infinity are both NaN, which would spread into the difficulty if it were used.
        receiver->timer = initTime == INFINITY ? INFINITY : 0.0f;
        field->LevelWon();
        EXPECT_EQ(info->GetDifficulty(), before) << initTime;
        // The level is set back because a win moves the player on, and each round has to start
        // from 12.
        info->SetLevel(12);
    }
}

TEST_F(LevelEndTest, TheEmblemWaitsForTheReceiverAndNeverDarkensBeyond165)
{
    // A book outside 0 .. 3 (level 0 before its quest) shows no emblem.
    info->SetLocalBool("Quest", true);
    {
        LevelCompleteWidget outside("LevelComplete");
        outside.AcceptMessage(Message("Init"));
        EXPECT_FALSE(outside.HasElementEffect());
    }
    info->SetLocalBool("Quest", false);
    LevelCompleteWidget widget("LevelComplete");
    widget.AcceptMessage(Message("Init"));
    EXPECT_TRUE(widget.HasElementEffect());
    widget.Update(1);
    EXPECT_EQ(widget.Time(), 0.0f) << "the receiver is not complete yet";
    receiver->activated = true;
    receiver->symbolPhase = 1;
    int darkest = 0;
    // A hundred steps of 0.05 cover five seconds. Keeping the largest value makes the check below
    // work both ways: the overlay reaches 165 and at no step goes past it.
    for (int i = 0; i < 100; ++i) {
        widget.Update(0.05f);
        darkest = std::max(darkest, widget.OverlayAlpha());
    }
    EXPECT_EQ(darkest, 165);
    EXPECT_TRUE(widget.WaveStarted());
    widget.AcceptMessage(Message("Book"));
    EXPECT_TRUE(widget.Stopped());
    EXPECT_EQ(widget.OverlayAlpha(), 0);
    // No field: it waits and reads nothing.
    field.reset();
    widget.AcceptMessage(Message("Init"));
    widget.Update(1);
    EXPECT_EQ(widget.Time(), 0.0f);
}

}  // namespace
