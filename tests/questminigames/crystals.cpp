// The crystal melody game: the melody choice, the player's turn, wrong
// clicks and the blinking, the appearing pause, reopening, the finale and
// closing, stages the data leaves short, and the saved state.
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/Random.h"
#include "game/faerie/SaveStream.h"
#include "game/quest/minigames/QuestKristalMinigame.h"
#include "minigame_fixture.h"
#include "minigame_regions.h"
#include "render/RenderDeviceImpl.h"

namespace {

using Quest::QuestKristalMinigame;

// All the melodies are alike, so a test using these checks how many a stage has, not which one is
// chosen.
std::string Melodies(int count, const std::string& tones = "<tone id='1'/>")
{
    std::string xml;
    for (int i = 0; i < count; ++i)
        xml += "<melody>" + tones + "</melody>";
    return xml;
}

// Tone ids count from 1, crystals from 0: tones 2 and 3 are crystals 1 and 2. Each melody uses
// other crystals, so the expected notes and the sounds show which one was chosen.
const char* kThreeMelodies =
    "<melody><tone id='1'/></melody><melody><tone id='2'/><tone id='3'/></melody><melody><tone id='4'/></melody>";

// Four crystals in file order A (zIndex 2, x 0), B (0, x 100, pause -1),
// C (1, x 200), D (3, x 300): in zIndex order B, C, A, D.
std::string CrystalXml(const std::string& stage = kThreeMelodies,
                       const std::string& finish = "<melody><tone id='1'/><tone id='2'/><tone id='3'/></melody>")
{
    std::string kristals;
    // File order differs from zIndex order on purpose, so code that took tones in file order would
    // light the wrong crystals. Crystal indices in the tests follow zIndex, which makes the one
    // with the pause of -1 crystal 0.
    const int z[4] = {2, 0, 1, 3};
    for (int i = 0; i < 4; ++i)
        kristals += "<kristal x='" + std::to_string(i * 100) + "' y='0' tenX='0' tenY='0' zIndex='" +
                    std::to_string(z[i]) + "' pause='" + (i == 1 ? "-1" : "0") +
                    "'><offTexture id='auto_Air_q66square'/><tenTexture id='auto_Air_q66square'/></kristal>";
    // The three playing stages get the same melodies; only the finale differs.
    return "<Root><KristallMiniGame><MessageOnFinish message='start actions #crystals_done'/>"
           "<Textures><frontTexture id='auto_Air_q66small' x='5' y='5'/><indicatorTexture id='auto_Air_q66small'/>"
           "<indicatorFailTexture id='auto_Air_q66small'/></Textures><Kristals>" +
           kristals + "</Kristals><Melodies><stage1>" + stage + "</stage1><stage2>" + stage + "</stage2><stage3>" +
           stage + "</stage3><finishStage>" + finish +
           "</finishStage></Melodies><Splines><flyspline>"
           "<point x='600' y='200' angle='20' zoom='0.15' alpha='0.6'/>"
           "<point x='100' y='100' angle='0' zoom='1' alpha='1'/></flyspline></Splines></KristallMiniGame></Root>";
}

// Screen points on the crystals' opaque centres, by zIndex order.
const IPoint kCrystal[4] = {{232, 132}, {332, 132}, {132, 132}, {432, 132}};

class CrystalsTest : public minitest::MiniGameTest {
protected:
    void SetUp() override
    {
        MiniGameTest::SetUp();
        regions_ = std::make_unique<minitest::RegionsLog>(finishLog_);
        // A fixed seed gives the same random melody choices in every run.
        math::SeedRand(1);
    }
    void TearDown() override
    {
        regions_.reset();
        MiniGameTest::TearDown();
    }

    std::unique_ptr<QuestKristalMinigame> Game(const std::string& xml = CrystalXml())
    {
        auto game = std::make_unique<QuestKristalMinigame>(&Parse(Picture("crystals", "q66large", 400, 300)));
        game->LoadText(xml);
        return game;
    }

    // Opened, started, and on to the player's turn of the first melody.
    std::unique_ptr<QuestKristalMinigame> AtTurn(const std::string& xml = CrystalXml())
    {
        auto game = Game(xml);
        game->AcceptMessage("show");
        // After opening, the game stays in state 1 until it is told to start; then it plays the
        // melody and reaches state 3, the player's turn.
        Run(*game, 1.1f);
        EXPECT_EQ(game->GetState(), 1);
        game->AcceptMessage("start");
        EXPECT_TRUE(UntilState(*game, 3));
        // Forgets the melody's own playback, so the sounds that follow come from the player's
        // presses.
        sounds.clear();
        return game;
    }

    static bool UntilState(QuestKristalMinigame& game, int state, float seconds = 10.0f)
    {
        // Checks before each step, so a game already in the state returns true with no time
        // passed. The time limit turns a hang into a failed test. A state entered and left within
        // one update would be missed.
        for (float t = 0.0f; t < seconds; t += 0.02f) {
            if (game.GetState() == state)
                return true;
            game.Update(0.02f);
        }
        return game.GetState() == state;
    }

    // Clicks the melody back, waiting for each crystal to go idle.
    void Repeat(QuestKristalMinigame& game)
    {
        // A copy, because the last right press moves the game on and may replace the expected
        // melody during the loop.
        const std::vector<int> notes(game.GetExpected().begin(), game.GetExpected().end());
        for (int note : notes) {
            // A crystal takes a press only when idle, state 2, so a note that follows itself must
            // wait for the light to go out. The wait stops after 100 steps, two seconds.
            for (int i = 0; i < 100 && game.GetCrystals()[std::size_t(note)].state != 2; ++i)
                game.Update(0.02f);
            EXPECT_TRUE(Press(game, kCrystal[note])) << note;
        }
    }

    std::vector<std::string> finishLog_;
    std::unique_ptr<minitest::RegionsLog> regions_;
};

TEST_F(CrystalsTest, MelodiesAreChosenAwayFromTheLastAndToneNamesFollowZIndex)
{
    auto game = AtTurn();
    // Three melodies without the first and the last leave just index 1, so this holds whatever the
    // random number is.
    EXPECT_EQ(game->GetMelodyIndex(), 1) << "neither the first nor the last of stage1";
    EXPECT_EQ(std::vector<int>(game->GetExpected().begin(), game->GetExpected().end()), (std::vector<int>{1, 2}));
    Repeat(*game);
    // The number in the sound's name is the crystal's index, one less than the tone id.
    EXPECT_EQ(sounds, (std::vector<std::string>{"Melody_1", "Melody_2"}));
    EXPECT_EQ(game->GetSolvedCount(), 1);
    EXPECT_EQ(game->GetStage(), QuestKristalMinigame::kStage2);
    ASSERT_TRUE(UntilState(*game, 3));
    EXPECT_EQ(game->GetMelodyIndex(), 0) << "after a melody other than the first comes the first";
    // The melody played itself with its tones before the turn.
    EXPECT_EQ(sounds.back(), "Melody_0");
}

TEST_F(CrystalsTest, ThreeRepeatsPlayTheFinaleAndCloseWithTheFinishText)
{
    auto game = AtTurn();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Returns at once in the first round, since AtTurn already stopped there; in later rounds
        // it waits out the next melody's playback.
        ASSERT_TRUE(UntilState(*game, 3));
        Repeat(*game);
    }
    // The third right repeat leads straight to the finale, with no update between.
    EXPECT_EQ(game->GetState(), 7);
    EXPECT_EQ(game->GetStage(), QuestKristalMinigame::kFinishStage);
    EXPECT_EQ(sounds.back(), "GoodMelody");
    EXPECT_EQ(game->GetCrystals()[0].speed, 2.0f);
    // Cleared so that the finale's silence can be checked up to the closing, state 8.
    sounds.clear();
    ASSERT_TRUE(UntilState(*game, 8));
    EXPECT_TRUE(sounds.empty()) << "the finale's crystals light without their tones";
    ASSERT_TRUE(UntilState(*game, QuestKristalMinigame::kIdle, 1.0f));
    EXPECT_EQ(finishLog_, std::vector<std::string>{"start actions #crystals_done"});
}

TEST_F(CrystalsTest, AWrongClickBlinksAndReplacesTheMelodyKeepingTheCount)
{
    auto game = AtTurn();
    // One melody is solved first, so that a count wrongly reset to 0 would show.
    Repeat(*game);
    ASSERT_TRUE(UntilState(*game, 3));
    ASSERT_EQ(game->GetSolvedCount(), 1);
    // A lighting crystal takes no press.
    game->Crystals()[3].state = 3;
    EXPECT_FALSE(Press(*game, kCrystal[3]));
    game->Crystals()[3].state = 2;
    sounds.clear();
    // The second melody is index 0 and expects crystal 0, so crystal 3 is a wrong note.
    EXPECT_TRUE(Press(*game, kCrystal[3]));
    EXPECT_EQ(sounds, std::vector<std::string>{"BadMelody"});
    EXPECT_EQ(game->GetState(), 4);
    EXPECT_TRUE(game->GetCrystals()[3].failing);
    EXPECT_EQ(game->GetSolvedCount(), 1);
    // Half a second is the middle of the second blink, which runs from 0.33 to 0.67, so the
    // indicator must be visible.
    Run(*game, 0.5f);
    EXPECT_GT(game->GetIndicatorAlpha(), 0.0f);
    Run(*game, 0.52f);
    EXPECT_EQ(game->GetState(), 2) << "three blinks of a third of a second";
    // Counted from the end of the blinking: 0.96 is short of the one-second wait and 1.02 is past
    // it.
    Run(*game, 0.96f);
    EXPECT_EQ(game->GetState(), 2);
    Run(*game, 0.06f);
    EXPECT_EQ(game->GetState(), 5) << "the new melody a second later";
    EXPECT_EQ(game->GetSolvedCount(), 1);
}

TEST_F(CrystalsTest, ANegativePauseDelaysOnlyTheFirstAppearance)
{
    auto game = Game();
    game->AcceptMessage("show");
    Run(*game, 0.6f);
    // From 0 to 0.9 in 0.6 seconds is a rate of 1.5 a second. Crystal 0 starts at -1 instead, so
    // it stands at about -0.1 here and at 0.2 after 0.8 seconds, when crystal 1 has passed 1 and
    // lights.
    EXPECT_NEAR(game->GetCrystals()[1].appear, 0.9f, 0.01f);
    EXPECT_EQ(game->GetCrystals()[0].state, 1);
    EXPECT_LT(game->GetCrystals()[0].appear, 0.0f) << "still waiting out its pause of -1";
    Run(*game, 0.2f);
    EXPECT_EQ(game->GetCrystals()[1].state, 3) << "appeared, now lighting";
    EXPECT_GT(game->GetCrystals()[0].appear, 0.0f);
    Run(*game, 2.0f);
    ASSERT_EQ(game->GetCrystals()[0].state, 2);
    // Showing again while the board is open skips the pause, so crystal 0 lights on the very next
    // update instead of starting from -1.
    game->AcceptMessage("show");
    game->Update(0.02f);
    EXPECT_EQ(game->GetCrystals()[0].state, 3) << "shown again at once";
}

TEST_F(CrystalsTest, ShowMidMelodyReopensAndWaitsForStartKeepingTheCount)
{
    auto game = AtTurn();
    Repeat(*game);
    // State 6 is reached after the first solved melody, so the count is 1 when the board is shown
    // again.
    ASSERT_TRUE(UntilState(*game, 6));
    game->AcceptMessage("show");
    EXPECT_EQ(game->GetState(), 0);
    EXPECT_EQ(game->GetT(), 0.0f);
    Run(*game, 1.1f);
    EXPECT_EQ(game->GetState(), 1);
    // Far longer than the wait between melodies, to prove that only the start message moves the
    // game on.
    Run(*game, 3.0f);
    EXPECT_EQ(game->GetState(), 1) << "waits for start";
    EXPECT_EQ(game->GetSolvedCount(), 1);
    game->AcceptMessage("start");
    EXPECT_EQ(game->GetState(), 2);
}

TEST_F(CrystalsTest, TheBackdropGoesWhenTheClosingStarts)
{
    auto game = AtTurn();
    const auto backdrop = [&] {
        ClearScreen();
        // A white patch away from the crystals. Drawn over at 0.3, its channels fall to about 77,
        // which is under the limit of 0x60 (96); with no backdrop they stay at 255.
        FillRect(700, 500, 20, 20, 0xFFFFFFFFu);
        game->Draw();
        return Pixel(710, 510) & 0xFFu;
    };
    EXPECT_LT(backdrop(), 0x60u) << "darkened to 0.3 while playing";
    game->AcceptMessage("skip");
    // Waits through the finale, as the backdrop must go with the closing, state 8.
    ASSERT_TRUE(UntilState(*game, 8));
    EXPECT_EQ(backdrop(), 0xFFu);
}

TEST_F(CrystalsTest, ShortStagesAndBadTonesNeitherHangNorReadOutside)
{
    struct Case {
        const char* name;
        std::string stage;
        std::string finish;
    };
    // Of tones 0, 5 and 2 just the last names one of the four crystals, so that melody shrinks to
    // a single note. Tones 9 and -3 leave their melodies empty.
    const std::vector<Case> cases = {
        {"one melody", Melodies(1), Melodies(1)},
        {"two melodies", Melodies(2), Melodies(2)},
        {"no melody", "", ""},
        {"tones out of range", Melodies(3, "<tone id='0'/><tone id='5'/><tone id='2'/>") + Melodies(1, "<tone id='9'/>"),
         Melodies(1, "<tone id='-3'/>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, while log_ is not: the counts after the loop are totals over the
        // four games.
        finishLog_.clear();
        auto game = Game(CrystalXml(c.stage, c.finish));
        game->AcceptMessage("show");
        Run(*game, 1.1f);
        game->AcceptMessage("start");
        for (int round = 0; round < 3 && game->GetState() != 7 && game->GetState() != 8; ++round) {
            // A stage with nothing to play never gives the player a turn, so the loop gives up
            // after four seconds and leaves the rest to the wait for idle.
            if (!UntilState(*game, 3, 4.0f))
                break;
            Repeat(*game);
        }
        ASSERT_TRUE(UntilState(*game, QuestKristalMinigame::kIdle, 20.0f)) << game->GetState();
        EXPECT_EQ(finishLog_.size(), 1u);
    }
    // The melody with tone 9 is dropped in each of three stages and the finale with tone -3 once:
    // 3 + 1 = 4.
    EXPECT_EQ(log_.Count("has no tone; dropped"), 4) << log_.Text();
    EXPECT_GT(log_.Count("names no crystal"), 0);
    // Only one case has stages of two melodies, and its three stages together may write a single
    // line.
    EXPECT_EQ(log_.Count("a stage of two melodies takes turns"), 1) << "logged once per game";
}

TEST_F(CrystalsTest, ALoadedOpenGameReopensAndStartsByItself)
{
    auto game = AtTurn();
    ASSERT_TRUE(OpenSaveStream(0, Folder().Path() + "/crystals.bin"));
    ASSERT_TRUE(game->SaveState());
    const std::string record(SaveStreamBytes());
    ResetSaveStream();
    auto other = Game();
    ASSERT_TRUE(OpenSaveStreamOnBytes(record));
    ASSERT_TRUE(other->LoadState());
    ResetSaveStream();
    // The board opens again rather than resuming the turn. The pending start then stands in for
    // the start message, so after the opening it goes to state 2 instead of waiting in state 1.
    EXPECT_EQ(other->GetState(), 0);
    EXPECT_TRUE(other->IsStartPending());
    Run(*other, 1.1f);
    EXPECT_EQ(other->GetState(), 2);
}

TEST_F(CrystalsTest, HideOpensAnIdleBoardAfreshAndEndsARunningOne)
{
    auto game = AtTurn();
    Repeat(*game);
    // Hiding a game in play does not close it at once: it goes to state 7, the finale, and runs on
    // to idle.
    game->AcceptMessage("hide");
    EXPECT_EQ(game->GetState(), 7);
    ASSERT_TRUE(UntilState(*game, QuestKristalMinigame::kIdle));
    // The same message on an idle board opens it. The count was 1 and the stage had moved on, so 0
    // and the first stage prove a full reset.
    game->AcceptMessage("hide");
    EXPECT_EQ(game->GetState(), 0);
    EXPECT_EQ(game->GetSolvedCount(), 0);
    EXPECT_EQ(game->GetStage(), QuestKristalMinigame::kStage1);
}

}  // namespace
