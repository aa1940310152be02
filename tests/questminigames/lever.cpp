// The lever game: opening and closing bolts against the lever's angle, the
// lever's limits and pinning, dragging into a limit, the hit areas and their
// origins, the branch, the start button, the messages, and missing data.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "game/faerie/SaveStream.h"
#include "game/quest/minigames/QuestRichagMinigame.h"
#include "game/widgets/HandButtonSimple.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "minigame_fixture.h"
#include "minigame_regions.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace {

using Quest::QuestRichagMinigame;

// Bolt A blocks 10..40 and opens at 20; bolt B, open, blocks 100..120.
const char* kLever =
    "<Root><RichagMiniGame><MessageOnFinish message='start actions #lever_done'/><Zamki>"
    "<zamok textureID='auto_Air_q66large' openPosX='300' openPosY='340' closePosX='300' closePosY='300' "
    "state='closed' startBlockAngle='10' endBlockAngle='40' canOpenAngle='20'/>"
    "<zamok textureID='auto_Air_q66large' openPosX='420' openPosY='340' closePosX='420' closePosY='300' "
    "state='open' startBlockAngle='100' endBlockAngle='120' canOpenAngle='110'/>"
    "</Zamki><Splines><flyspline><point x='150' y='-400' angle='60' zoom='1' alpha='0'/>"
    "<point x='150' y='40' angle='0' zoom='1' alpha='1'/></flyspline></Splines></RichagMiniGame></Root>";

const IPoint kBranch(225, 285);  // the open pose (150, 40) + (25, 195) + the centre
const IPoint kLeverPoint(540, 244);  // origin (190, 50) + pivot (300, 144) + (50, 50)

// Each test starts from a game made by Playing, presses it through the helpers below and reads its
// fields back. gtest makes a new fixture object for each test, so the sounds and the finish log
// start empty, while the lever textures stay loaded for the whole run.
class LeverTest : public minitest::MiniGameTest {
protected:
    void SetUp() override
    {
        MiniGameTest::SetUp();
        regions_ = std::make_unique<minitest::RegionsLog>(finishLog_);
        // The resource manager is global, so the list is written and its group uploaded by the
        // first test alone. Later tests rely on the textures still being there.
        static bool loaded = false;
        if (!loaded) {
            loaded = true;
            std::ofstream list(Folder().Path() + "/lever_list.xml", std::ios::binary);
            list << "<Resources><Textures2D group='LeverTests' basePath='" << Folder().Path() << "/'>";
            // The two water pictures carry a bite mask and the three start button pictures below
            // do not.
            for (const char* id : {"water_mini_zator", "water_mini_vetka"})
                list << "<texture2D id='" << id << "' path='large.png' biteMask='true'/>";
            for (const char* id : {"richag_start_normal", "richag_start_active", "richag_start_press"})
                list << "<texture2D id='" << id << "' path='small.png'/>";
            list << "</Textures2D></Resources>";
            // Closing flushes the buffered text. Without it LoadResourceFile could read a list
            // that is cut short.
            list.close();
            Core::resourceManager.LoadResourceFile(Folder().Path() + "/lever_list.xml");
            Core::resourceManager.UploadGroup("LeverTests");
        }
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the message log goes before the base fixture it
        // was built on.
        regions_.reset();
        MiniGameTest::TearDown();
    }

    // Gives a game that has flown in and waits in state 2, which is this game's playing state.
    // Passing other XML tests missing data by the same path.
    std::unique_ptr<QuestRichagMinigame> Playing(const std::string& xml = kLever)
    {
        auto game = std::make_unique<QuestRichagMinigame>(&Parse(Picture("lever", "q66large", 400, 300)));
        game->LoadText(xml);
        game->AcceptMessage("show");
        // 0.52 seconds is 26 updates of 0.02, enough to finish the fly-in.
        Run(*game, 0.52f);
        EXPECT_EQ(game->GetState(), 2);
        game->Draw();  // places the start button
        // Sounds of the opening are dropped so that a test can compare the whole list with what
        // its own presses caused.
        sounds.clear();
        screenLog_.clear();
        return game;
    }

    // A point on the bolt's hit area: the load-time origin, 10 above the picture.
    static IPoint Bolt(const QuestRichagMinigame& game, int i)
    {
        // The position is read at the time of the call, so a bolt can be pressed again after it
        // has moved. Bolt 0 closed at (300, 300) gives (190 + 300 + 50, 50 + 300 + 60) = (540,
        // 410).
        const Quest::RichagLock& b = game.GetLocks()[std::size_t(i)];
        return IPoint(190 + int(b.position.x) + 50, 50 + int(b.position.y) + 60);
    }

    // Writes the lever's fields directly, so a test can choose an angle without dragging there.
    // The limits -6 and 180.4 are the ones the game itself restores when a pinning bolt is closed.
    static void Unpin(QuestRichagMinigame& game, float angle)
    {
        game.Lever().pinned = false;
        game.Lever().lower = -6.0f;
        game.Lever().upper = 180.4f;
        game.Lever().angle = angle;
    }

    // Makes a full click at the middle of the button's hit rectangle: hover, press, release. The
    // rectangle is set by Draw, so the game must have been drawn first, as Playing does.
    void PressButton(QuestRichagMinigame& game)
    {
        const IRect r = game.GetStartButton()->GetHitRect();
        const IPoint at(r.x + r.width / 2, r.y + r.height / 2);
        game.MouseMove(at);
        Press(game, at);
        game.MouseUp(at);
    }

    // The button answers from the hover its last mouse move left, as the
    // screen always moves the mouse before a press.
    bool Click(QuestRichagMinigame& game, IPoint point)
    {
        // No release follows, so a click on the lever leaves it being dragged until the test calls
        // MouseUp.
        game.MouseMove(point);
        return Press(game, point);
    }

    // Declared before regions_, which is built on it, so that it is destroyed after it.
    std::vector<std::string> finishLog_;
    std::unique_ptr<minitest::RegionsLog> regions_;
};

TEST_F(LeverTest, ABoltOpensOutsideItsRangeOrAtItsOpeningAngle)
{
    struct Case {
        float angle;
        bool opens;
    };
    for (const Case c : {Case{10.0f, true}, Case{5.0f, true}, Case{40.5f, true}, Case{19.2f, true},
                         Case{20.9f, true}, Case{21.0f, false}, Case{30.0f, false}, Case{40.0f, false}}) {
        SCOPED_TRACE(c.angle);
        // A new game for each angle, since an opened bolt would be closed by the next click.
        auto game = Playing();
        Unpin(*game, c.angle);
        Click(*game, Bolt(*game, 0));
        EXPECT_EQ(game->GetLocks()[0].open, c.opens);
        // A refused bolt jiggles instead of opening. The click sound is the same either way, so
        // the sound alone does not tell the outcome.
        EXPECT_EQ(game->GetLocks()[0].jiggling, !c.opens);
        EXPECT_EQ(sounds, std::vector<std::string>{"RichagClick"});
    }
}

// An open bolt keeps the lever on the side where it stood. From 5 the upper limit becomes the
// range's start, 10; from 45 the lower limit becomes its end, 40; from 20.5, inside the range, the
// lever is pinned at 20 give or take 1. At exactly 10 both limits stay as they were.
TEST_F(LeverTest, OpeningOnTheStartAngleSetsNoLimitAndOtherOpeningsDo)
{
    struct Case {
        float angle;
        float lower, upper;
        bool pinned;
    };
    for (const Case c : {Case{10.0f, -6.0f, 180.4f, false}, Case{5.0f, -6.0f, 10.0f, false},
                         Case{45.0f, 40.0f, 180.4f, false}, Case{20.5f, 19.0f, 21.0f, true}}) {
        SCOPED_TRACE(c.angle);
        auto game = Playing();
        Unpin(*game, c.angle);
        Click(*game, Bolt(*game, 0));
        // The limits below mean nothing if the bolt stayed shut, so the case ends here when it
        // did.
        ASSERT_TRUE(game->GetLocks()[0].open);
        EXPECT_EQ(game->GetLever().lower, c.lower);
        EXPECT_EQ(game->GetLever().upper, c.upper);
        EXPECT_EQ(game->GetLever().pinned, c.pinned);
    }
}

TEST_F(LeverTest, ClosingAnotherBoltKeepsThePinAndClosingThePinningBoltFreesIt)
{
    auto game = Playing();
    Unpin(*game, 20.0f);
    Click(*game, Bolt(*game, 0));
    ASSERT_TRUE(game->GetLever().pinned);
    // Bolt B starts open, so this click closes it; the lever at 20 is well outside its range
    // 100..120. The limits stay 19..21 because they came from bolt A.
    Click(*game, Bolt(*game, 1));
    EXPECT_FALSE(game->GetLocks()[1].open);
    EXPECT_TRUE(game->GetLever().pinned);
    EXPECT_EQ(game->GetLever().lower, 19.0f);
    EXPECT_EQ(game->GetLever().upper, 21.0f);
    // The same bolt clicked a second time closes, and with it go the pin and the narrow limits.
    Click(*game, Bolt(*game, 0));
    EXPECT_FALSE(game->GetLocks()[0].open);
    EXPECT_FALSE(game->GetLever().pinned);
    EXPECT_EQ(game->GetLever().lower, -6.0f);
    EXPECT_EQ(game->GetLever().upper, 180.4f);
}

TEST_F(LeverTest, DraggingIntoALimitSoundsOncePerContact)
{
    auto game = Playing();
    // The press takes hold of the lever, and with no release the mouse moves below turn it.
    Click(*game, kLeverPoint);
    ASSERT_TRUE(game->GetLever().dragging);
    const IPoint far(540 - 60, 244 + 20);
    // Counts over the whole list, which is not cleared between the two contacts, so the expected
    // count goes from 1 to 2.
    const auto contacts = [&] { return std::count(sounds.begin(), sounds.end(), "RichagGoodDrag"); };
    game->MouseMove(far);
    Run(*game, 0.2f);
    // Ten updates pass with the lever held against its limit, and the sound is still played once.
    EXPECT_EQ(contacts(), 1);
    const float angle = game->GetLever().angle;
    // The lever stops exactly on a limit; either end is accepted, so the test does not fix which
    // way the drag turns it.
    EXPECT_TRUE(angle == -1.5f || angle == 0.5f) << angle;
    // Going back takes the lever off the limit, so reaching it again counts as a new contact.
    game->MouseMove(kLeverPoint);
    Run(*game, 0.2f);
    game->MouseMove(far);
    Run(*game, 0.2f);
    EXPECT_EQ(contacts(), 2);
    game->MouseUp(far);
    EXPECT_FALSE(game->GetLever().dragging);
}

TEST_F(LeverTest, BoltsHitAtTheLoadOriginTenAboveAndTheBranchAtThePose)
{
    auto game = Playing();
    ASSERT_EQ(game->GetFlyIn().position, FPoint(150, 40));
    // An angle of 0 lies outside bolt A's range, so a click that does not open it can only have
    // missed its hit area.
    Unpin(*game, 0.0f);
    // The picture's lowest rows (drawn from y 350) take no press; 10 above its top do.
    Click(*game, IPoint(540, 355));
    // The bolt's picture covers y 350..450 and its hit area 360..460, so 355 is on the picture but
    // misses, and 455 below hits although it is off the picture.
    EXPECT_FALSE(game->GetLocks()[0].open);
    Click(*game, IPoint(540, 455));
    EXPECT_TRUE(game->GetLocks()[0].open);
    // The pose moved by (-40, -10): the branch follows it.
    EXPECT_FALSE(Click(*game, kBranch + IPoint(60, 0)));
    // That press was at x 285. The branch at the pose covers x 175..275; at the load origin, 40
    // further right, it would cover 215..315 and would have been hit.
    EXPECT_FALSE(game->IsBranchLeaving());
    EXPECT_TRUE(Click(*game, kBranch));
    EXPECT_TRUE(game->IsBranchLeaving());
    Run(*game, 1.04f);
    EXPECT_FALSE(game->IsBranchPresent());
}

TEST_F(LeverTest, TheButtonSolvesOnlyWithEveryBoltOpenAndTheBranchGone)
{
    auto game = Playing();
    EXPECT_EQ(game->GetStartButton()->GetName(), "start_button");
    EXPECT_EQ(game->GetStartButton()->GetOwner(), Core::gui.getLayer("QuestLayer")->getWidget("QuestWidgetName"));
    // Bolt A is still closed and the branch still in place, so the press is refused with a
    // shudder.
    PressButton(*game);
    EXPECT_EQ(sounds.back(), "RichagBad");
    EXPECT_TRUE(game->IsShuddering());
    Run(*game, 0.3f);
    EXPECT_NE(game->GetTurn(), 0.0f);
    Run(*game, 0.9f);
    EXPECT_FALSE(game->IsShuddering());
    // The shudder ends at exactly 0, so the board is not left tilted.
    EXPECT_EQ(game->GetTurn(), 0.0f);

    Unpin(*game, 0.0f);
    // Bolt B is open from the settings, so opening bolt A is enough.
    Click(*game, Bolt(*game, 0));
    Click(*game, kBranch);
    PressButton(*game);
    EXPECT_EQ(game->GetState(), 3) << "the branch leaving counts as gone";
    EXPECT_EQ(sounds.back(), "RichagGood");
    Run(*game, 1.0f);
    // Half of the full 500 degree turn after about half of its time.
    EXPECT_NEAR(game->GetTurn(), 250.0f, 3.0f);
    Run(*game, 1.04f);
    EXPECT_EQ(game->GetState(), 4);
    EXPECT_EQ(game->GetTurn(), 500.0f);
    // The finish text is checked only after this fly-out has brought the game back to idle.
    Run(*game, 0.52f);
    EXPECT_EQ(game->GetState(), QuestRichagMinigame::kIdle);
    EXPECT_EQ(finishLog_, std::vector<std::string>{"start actions #lever_done"});
}

TEST_F(LeverTest, ShowWhilePlayingSolvesHideDoesNothingAndALoadReopens)
{
    auto game = Playing();
    game->AcceptMessage("hide");
    EXPECT_EQ(game->GetState(), 2);
    game->AcceptMessage("show");
    EXPECT_EQ(game->GetState(), 3);
    Run(*game, 2.04f);
    EXPECT_EQ(game->GetState(), 4);

    ASSERT_TRUE(OpenSaveStream(0, Folder().Path() + "/lever.bin"));
    ASSERT_TRUE(game->SaveState());
    // The bytes are copied into a string before the stream is reset, so the record can be opened
    // again for the second game.
    const std::string record(SaveStreamBytes());
    ResetSaveStream();
    QuestRichagMinigame other(&Parse(Picture("lever", "q66large", 400, 300)));
    other.LoadText(kLever);
    ASSERT_TRUE(OpenSaveStreamOnBytes(record));
    ASSERT_TRUE(other.LoadState());
    ResetSaveStream();
    // Saved in state 4 but loaded into state 1: the state is not restored as it was, and the game
    // opens again.
    EXPECT_EQ(other.GetState(), 1);
}

TEST_F(LeverTest, WithoutItsElementTheBoardHasNoBoltsAndStillSolves)
{
    auto game = Playing("<Root/>");
    EXPECT_GT(log_.Count("no \"RichagMiniGame\" element"), 0);
    EXPECT_TRUE(game->GetLocks().empty());
    // No flyspline: the pose stands at (0, 0), the bolts' origin at (190, 50).
    Click(*game, IPoint(25 + 50, 195 + 50));
    Run(*game, 1.1f);
    ASSERT_FALSE(game->IsBranchPresent());
    // Draws again so that the button's hit rectangle is up to date for the press.
    game->Draw();
    PressButton(*game);
    // With no bolts there is none left closed, so the branch being gone is enough to solve the
    // game.
    EXPECT_EQ(game->GetState(), 3);
}

}  // namespace
