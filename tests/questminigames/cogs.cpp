// The cog game: picking up and placing cogs, refusals, meshing, the drive
// along the axles, the end cog and the motor run, skip, the intro, and the
// saved state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/faerie/SaveStream.h"
#include "game/quest/QuestCursor.h"
#include "game/quest/minigames/QuestMiniGameCog.h"
#include "gui/Widget.h"
#include "gui/WidgetCursor.h"
#include "minigame_fixture.h"
#include "minigame_regions.h"

namespace {

using Quest::QuestMiniGameCog;

// The motor at (100, 300); axle 1 meshes with it for a small cog, axle 2
// with axle 1 for a big one, the end with axle 2. Cogs: 0 small, 1 big,
// 2 small with no intro, 3 of an unknown type.
std::string CogXml(const std::string& points = "<point x='175' y='300'/><point x='277' y='300' deltaAngle='15'/>",
                   const std::string& end = "x='406' y='300' deltaAngle='7'")
{
    // The tests number axles by place in the train: the points are 1 and 2 and the end is 3, so an
    // extra point would shift the end. The gaps are 75 (100 to 175), 102 (175 to 277) and 129 (277
    // to 406) pixels; moving an axle can break the mesh or make a cog too close to fit.
    return "<Root><CogMiniGame><MessageOnFinish message='start actions #cogs_done'/>"
           "<Textures pointTextureId='auto_Air_q66small'/>"
           "<Start texture='auto_Air_q66large' MaskTexture='auto_Air_q66square' x='100' y='300'/>"
           "<End texture='auto_Air_q66large' MaskTexture='auto_Air_q66square' " +
           end + "/><RotationPoints>" + points +
           "</RotationPoints><Cogs>"
           "<cog x='100' y='500' type='small' showSpline='intro0'><texture id='auto_Air_q66large'/>"
           "<maskTexture id='auto_Air_q66square'/></cog>"
           "<cog x='300' y='500' type='big' showSpline='intro1'><texture id='auto_Air_q66large'/>"
           "<maskTexture id='auto_Air_q66square'/></cog>"
           "<other x='500' y='500' type='small' showSpline='missing'><texture id='auto_Air_q66large'/></other>"
           "<cog x='650' y='500' type='huge'><texture id='auto_Air_q66large'/></cog>"
           "</Cogs><Splines><flyspline><point x='0' y='-300' angle='0' zoom='1' alpha='0'/>"
           "<point x='0' y='0' angle='0' zoom='1' alpha='1'/></flyspline>"
           "<intro0 start='0' time='0.5'><point time='0' x='100' y='700' angle='90'/>"
           "<point time='1' x='100' y='500' angle='0'/></intro0>"
           "<intro1 start='0.2' time='0.5'><point time='0' x='300' y='700' angle='0'/>"
           "<point time='1' x='300' y='500' angle='0'/></intro1>"
           "</Splines></CogMiniGame></Root>";
}

// Must match the default points in CogXml, because tests press at these spots to drop and to take
// cogs.
const IPoint kAxle1(175, 300);
const IPoint kAxle2(277, 300);

// Each test gets a fresh log of finish messages. The regions object is built on that log, so a
// finishing game's message shows up in finishLog_.
class CogsTest : public minitest::MiniGameTest {
protected:
    void SetUp() override
    {
        MiniGameTest::SetUp();
        regions_ = std::make_unique<minitest::RegionsLog>(finishLog_);
    }
    void TearDown() override
    {
        // Tear down in reverse: the regions go before the base fixture. The cursor test leaves
        // behind a pointer to a local cursor and a hook that captures a local vector, so both are
        // cleared here before a later test could call into dead objects.
        regions_.reset();
        Quest::SetCursorModeHook(nullptr);
        GUI::Widget::SetCursor(nullptr);
        MiniGameTest::TearDown();
    }

    // Opened and through the intro: every cog at home.
    std::unique_ptr<QuestMiniGameCog> Playing(const std::string& xml = CogXml())
    {
        auto game = std::make_unique<QuestMiniGameCog>(&Parse(Picture("cogs", "q66large", 400, 300)));
        game->LoadText(xml);
        game->AcceptMessage("show");
        // 0.7 seconds carry the board through its fly-in to state 1, the intro. The later intro
        // spline starts at 0.2 and lasts 0.5, so it ends at 0.7 and the next full second surely
        // reaches state 2, play.
        Run(*game, 0.7f);
        EXPECT_EQ(game->GetState(), 1);
        Run(*game, 1.0f);
        EXPECT_EQ(game->GetState(), 2);
        // Drops the sounds of opening, so tests can compare or count from the first press.
        sounds.clear();
        return game;
    }

    // Reads the current position, not a stored home, so it gives the home spot only while the cog
    // rests there.
    static IPoint Home(const QuestMiniGameCog& game, int cog) { return game.GetCogs()[std::size_t(cog)].position.ToIPoint(); }
    // States as the tests meet them: 0 waiting for its intro, 1 flying in, 2 at rest, 3 refused, 4
    // flying home, 5 held, 6 on an axle but still, 8 and 9 turning on an axle of drive 2 and 3.
    static int CogState(const QuestMiniGameCog& game, int cog) { return game.GetCogs()[std::size_t(cog)].state; }
    // Drive 1 is standing still; 2 and 3 are the two directions, which alternate from one meshed
    // axle to the next.
    static int Drive(const QuestMiniGameCog& game, int axle) { return game.GetAxles()[std::size_t(axle)].drive; }

    // Two presses: the first takes the cog, the second drops it. The cog must be at rest and
    // takeable. A failed ASSERT leaves just this helper, not the calling test, which then goes on
    // with the cog not held.
    void Place(QuestMiniGameCog& game, int cog, IPoint axle)
    {
        Press(game, Home(game, cog));
        ASSERT_EQ(CogState(game, cog), 5);
        game.MouseMove(axle);
        Press(game, axle);
    }

    // Declared before regions_, so it is destroyed after the object that writes to it.
    std::vector<std::string> finishLog_;
    std::unique_ptr<minitest::RegionsLog> regions_;
};

TEST_F(CogsTest, AnyOrderOfPlacingTurnsTheEndAndRunsTheMotorOnce)
{
    for (bool bigFirst : {false, true}) {
        SCOPED_TRACE(bigFirst);
        auto game = Playing();
        // The fixture is shared by both passes, so without this the second would also see the
        // first one's finish message.
        finishLog_.clear();
        if (bigFirst) {
            // With axle 1 empty the big cog has nothing to turn it, so it is accepted but gets the
            // still state 6.
            Place(*game, 1, kAxle2);
            game->Update(0.02f);
            EXPECT_EQ(Drive(*game, 2), 1) << "no turning neighbour yet";
            EXPECT_EQ(CogState(*game, 1), 6);
            Place(*game, 0, kAxle1);
        } else {
            Place(*game, 0, kAxle1);
            // The small cog alone already meshes with the motor, so it turns before the train is
            // complete.
            game->Update(0.02f);
            EXPECT_EQ(CogState(*game, 0), 8);
            Place(*game, 1, kAxle2);
        }
        // No update has run since the last press: placing a cog passes the drive down the whole
        // train at once, even to a big cog placed earlier. The directions alternate 2, 3, 2.
        EXPECT_EQ(Drive(*game, 1), 2);
        EXPECT_EQ(Drive(*game, 2), 3);
        EXPECT_EQ(Drive(*game, 3), 2);
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "GoodCog"), 2);
        // The cogs' own states and the game's state follow the drives in the next update. With the
        // end axle turning, that update moves the game to the motor run.
        game->Update(0.01f);
        EXPECT_EQ(game->GetState(), 3);
        EXPECT_EQ(CogState(*game, 0), 8);
        EXPECT_EQ(CogState(*game, 1), 9);
        // The motor runs up: the end cog turns against its predecessor (drive 3), so backwards.
        const float before = game->GetEndAngle();
        Run(*game, 4.0f);
        EXPECT_LT(game->GetEndAngle(), before);
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "RunCog"), 1);
        EXPECT_TRUE(game->GetCogs()[0].jitterOn);
        // Seven seconds in all cover the run and the closing. The message must be there exactly
        // once, however many updates the run took.
        Run(*game, 3.0f);
        EXPECT_EQ(game->GetState(), QuestMiniGameCog::kIdle);
        EXPECT_EQ(finishLog_, std::vector<std::string>{"start actions #cogs_done"});
    }
}

TEST_F(CogsTest, TheEndCogTurnsThirtyDegreesASecondAgainstItsPredecessor)
{
    // The end's predecessor on drive 2 (backwards) and on drive 3: the end
    // turns the other way, 30 degrees per unit of phase, from its offset 7.
    for (int before : {2, 3}) {
        SCOPED_TRACE(before);
        auto game = Playing();
        // Sets the drives by hand with no cog placed, so just the end's turning is under test. 5 -
        // before swaps 2 and 3, giving the end the direction opposite to its predecessor.
        game->Axles()[2].drive = before;
        game->Axles()[3].drive = 5 - before;
        game->Update(0.25f);
        ASSERT_EQ(game->GetState(), 3) << "the first turning frame starts the motor run";
        const float sign = before == 2 ? 1.0f : -1.0f;
        // One step of 30 degrees, then 30 per unit of the phase the motor
        // cog turns 60 by.
        const float phase = std::fmod(game->GetStartAngle(), 60.0f) / 60.0f;
        // For example, a start angle of 15 is a phase of 0.25, so the end has moved 30 + 7.5 =
        // 37.5 degrees: to 44.5 after drive 2, or to -30.5 after drive 3.
        EXPECT_NEAR(sign * (game->GetEndAngle() - 7.0f), 30.0f + 30.0f * phase, 0.01f);
        Run(*game, 0.5f);
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "RunCog"), 1);
    }
}

TEST_F(CogsTest, CogsTooCloseAreRefusedAndCogsTooFarStayStill)
{
    // Axle 2 only 60 pixels from axle 1: two small cogs need 70.
    {
        // The second axle sits straight below the first. Cogs 0 and 2 are used because both are
        // small, which gives the limit of 70.
        auto game = Playing(CogXml("<point x='175' y='300'/><point x='175' y='360'/>"));
        Place(*game, 0, kAxle1);
        sounds.clear();
        Place(*game, 2, IPoint(175, 360));
        EXPECT_EQ(sounds.back(), "BadCog");
        // A refused cog does not occupy the axle, so its size stays 0. The cog shows state 3 for a
        // while, flies home in state 4, then rests exactly on its starting point and can be taken
        // again.
        EXPECT_EQ(CogState(*game, 2), 3);
        EXPECT_EQ(game->GetAxles()[2].size, 0);
        Run(*game, 0.6f);
        EXPECT_EQ(CogState(*game, 2), 4);
        Run(*game, 0.4f);
        EXPECT_EQ(CogState(*game, 2), 2);
        EXPECT_EQ(game->GetCogs()[2].position, FPoint(500, 500));
    }
    // Axle 1 at 90 pixels from the motor: 20 past the radii, no mesh.
    {
        // Together with the other tests this gives three ranges for a small cog beside the motor:
        // below 70 pixels it is refused, at 75 it meshes, and at 90 it is accepted but stands
        // still.
        auto game = Playing(CogXml("<point x='190' y='300'/>"));
        Place(*game, 0, IPoint(190, 300));
        EXPECT_EQ(sounds.back(), "GoodCog");
        game->Update(0.02f);
        EXPECT_EQ(CogState(*game, 0), 6);
        EXPECT_EQ(Drive(*game, 1), 1);
    }
}

TEST_F(CogsTest, TakingACogOffStopsTheLaterCogsAndTurningCogsStay)
{
    // The end far away, so the train never completes.
    auto game = Playing(CogXml("<point x='175' y='300'/><point x='277' y='300'/>", "x='700' y='100'"));
    // No update between the two placements or before the press below: once an update gives the
    // cogs their turning states, they can no longer be taken.
    Place(*game, 0, kAxle1);
    Place(*game, 1, kAxle2);
    ASSERT_EQ(Drive(*game, 2), 3);
    // Both still show their placed state until the next update: cog 0 can be
    // taken, and the drive after it goes.
    Press(*game, kAxle1);
    EXPECT_EQ(CogState(*game, 0), 5);
    EXPECT_EQ(Drive(*game, 1), 1);
    EXPECT_EQ(Drive(*game, 2), 1);
    // The big cog is still on its axle, but its state falls back to still only with this update.
    game->Update(0.02f);
    EXPECT_EQ(CogState(*game, 1), 6);

    // Put back: turning cogs cannot be taken.
    game->MouseMove(kAxle1);
    Press(*game, kAxle1);
    game->Update(0.02f);
    ASSERT_EQ(CogState(*game, 0), 8);
    ASSERT_EQ(CogState(*game, 1), 9);
    // Had the press taken the cog, it would show state 5 and lose its axle.
    Press(*game, kAxle2);
    EXPECT_EQ(CogState(*game, 1), 9);
    EXPECT_EQ(game->GetCogs()[1].axle, 2);
}

TEST_F(CogsTest, ARightPressSendsAHeldCogHome)
{
    auto game = Playing();
    Press(*game, Home(*game, 0));
    game->MouseMove(kAxle1);
    // The third argument makes it a right press. The pointer is over a free axle within reach, so
    // a left press would have placed the cog; the axle must stay empty.
    Press(*game, kAxle1, true);
    EXPECT_EQ(CogState(*game, 0), 4);
    // Taking the cog and sending it back play the same sound.
    EXPECT_EQ(sounds, (std::vector<std::string>{"GetCog", "GetCog"}));
    EXPECT_EQ(game->GetAxles()[1].size, 0);
    Run(*game, 0.4f);
    EXPECT_EQ(CogState(*game, 0), 2);
    EXPECT_EQ(game->GetCogs()[0].position, FPoint(100, 500));
}

TEST_F(CogsTest, SkipFinishesAfterOneSecondAndTheFlyOut)
{
    auto game = Playing();
    game->AcceptMessage("skip");
    // The updates bracket the one-second wait: still state 5 at 0.98, and the fly-out, state 4, at
    // 1.02. The finish message comes only when the fly-out ends, not when it starts.
    Run(*game, 0.98f);
    EXPECT_EQ(game->GetState(), 5);
    Run(*game, 0.04f);
    EXPECT_EQ(game->GetState(), 4);
    EXPECT_TRUE(finishLog_.empty());
    Run(*game, 0.52f);
    EXPECT_EQ(game->GetState(), QuestMiniGameCog::kIdle);
    EXPECT_EQ(finishLog_, std::vector<std::string>{"start actions #cogs_done"});
    // Idle: presses are ignored and reach no script.
    const int calls = game->GetScriptCalls();
    Press(*game, Home(*game, 0));
    EXPECT_EQ(game->GetScriptCalls(), calls);
}

TEST_F(CogsTest, TheIntroFliesCogsInAndCogsWithoutOneRestAtOnce)
{
    // Built by hand instead of through Playing, which would run past the intro.
    auto game = std::make_unique<QuestMiniGameCog>(&Parse(Picture("cogs", "q66large", 400, 300)));
    game->LoadText(CogXml());
    EXPECT_NE(log_.Text().find("a cog of type \"huge\" is a big cog"), std::string::npos) << log_.Text();
    EXPECT_FALSE(game->GetCogs()[3].small);
    // The third entry is an element named other and still counts, so cogs are read by position in
    // the list, not by element name.
    EXPECT_EQ(game->GetCogs().size(), 4u) << "every element after the first cog";
    game->AcceptMessage("show");
    Run(*game, 0.7f);
    ASSERT_EQ(game->GetState(), 1);
    EXPECT_EQ(screenLog_, std::vector<std::string>{"StartMiniGame:"});
    // The first intro frame: cog 2 names a spline that does not exist and rests at once, cog 0
    // starts at 0 and is flying, cog 1 starts at 0.2 and still waits.
    game->Update(0.02f);
    EXPECT_EQ(CogState(*game, 2), 2);
    EXPECT_EQ(game->GetCogs()[2].position, FPoint(500, 500));
    EXPECT_EQ(CogState(*game, 0), 1);
    EXPECT_EQ(CogState(*game, 1), 0);
    Run(*game, 0.3f);
    EXPECT_EQ(CogState(*game, 1), 1);
    // Cog 0 comes up from y 700 to 500 in half a second; at about 0.3 it must still be below its
    // home.
    EXPECT_GT(game->GetCogs()[0].position.y, 500.0f);
    Run(*game, 0.5f);
    EXPECT_EQ(game->GetState(), 2);
    EXPECT_EQ(game->GetCogs()[1].position, FPoint(300, 500));
    EXPECT_GT(game->GetScriptCalls() + 1, 0);
    // The press hits no cog, yet it counts as a script call.
    Press(*game, IPoint(10, 10));
    EXPECT_EQ(game->GetScriptCalls(), 1) << "every press once the play time runs";
}

// Writes down the calls in order, so a test can check both which look was set and that no needless
// call was made.
class LooksCursor : public GUI::WidgetCursor {
public:
    void SetNormal() override { looks.push_back("normal"); }
    void SetActive() override { looks.push_back("hover"); }
    void SetPressed() override { looks.push_back("pressed"); }
    std::vector<std::string> looks;
};

TEST_F(CogsTest, TheCursorHoversOverCogsThatCanBeTakenAndWhileOneIsHeld)
{
    auto game = Playing();
    LooksCursor cursor;
    std::vector<int> modes;
    GUI::Widget::SetCursor(&cursor);
    Quest::SetCursorModeHook([&](int mode) { modes.push_back(mode); });
    // The normal look is set only to take back an earlier hover, so moving over empty space first
    // leaves the cursor alone.
    game->MouseMove(IPoint(700, 40));
    EXPECT_TRUE(cursor.looks.empty()) << "nothing to take back from";
    game->MouseMove(Home(*game, 0));
    game->MouseMove(IPoint(700, 40));
    EXPECT_EQ(cursor.looks, (std::vector<std::string>{"hover", "normal"}));
    EXPECT_EQ(modes, (std::vector<int>{1, 0}));
    Press(*game, Home(*game, 0));
    // Over the same empty spot as before, but a held cog keeps the hover.
    game->MouseMove(IPoint(700, 40));
    EXPECT_EQ(cursor.looks.back(), "hover") << "a held cog";
    // Turning cogs cannot be taken: no hover over them.
    game->MouseMove(kAxle1);
    Press(*game, kAxle1);
    game->Update(0.02f);
    ASSERT_EQ(CogState(*game, 0), 8);
    cursor.looks.clear();
    // The hover kept while the cog was held is still on, so this first move over the turning cog
    // takes it back, which is the single call expected.
    game->MouseMove(kAxle1);
    EXPECT_EQ(cursor.looks, std::vector<std::string>{"normal"});
}

TEST_F(CogsTest, ASavedOpenGameReopensFromTheStart)
{
    auto game = Playing();
    Place(*game, 0, kAxle1);
    ASSERT_TRUE(OpenSaveStream(0, Folder().Path() + "/cogs.bin"));
    ASSERT_TRUE(game->SaveState());
    // Copies the bytes out before the stream is reset.
    const std::string record(SaveStreamBytes());
    ResetSaveStream();
    QuestMiniGameCog copy(&Parse(Picture("cogs", "q66large", 400, 300)));
    // The text is loaded before the state, because the record does not hold the puzzle.
    copy.LoadText(CogXml());
    ASSERT_TRUE(OpenSaveStreamOnBytes(record));
    ASSERT_TRUE(copy.LoadState());
    ResetSaveStream();
    // The saved game was in play, but the copy begins again at the opening, state 0.
    EXPECT_EQ(copy.GetState(), 0);
    // The puzzle is not saved: the copy's cogs are all off their axles.
    EXPECT_EQ(copy.GetCogs()[0].axle, -1);
}

}  // namespace
