// The book frames: the transition between a book page and the quest, its
// scale curve, its ends and the screen's update it runs on the way back.

#include "questscreen_fixture.h"

namespace {

using questscreentest::Calls;
using questscreentest::CountingFaerie;
using questscreentest::Lines;
using questscreentest::QuestScreenTest;

class BookFramesTest : public QuestScreenTest {
protected:
    QuestWidget& StartAir()
    {
        QuestWidget& screen = OpenScreen();
        screen.AcceptMessage(Message("Init", 0));
        // Calls made while the scene starts are dropped, so that tests count just what they cause.
        Calls().clear();
        return screen;
    }
};

TEST_F(BookFramesTest, TheScaleTakesItsSecondBranchFromSixTenths)
{
    // The value jumps at 0.6 from about 1.0 to 1.31, and 0.6 itself belongs to the upper branch;
    // 0.5999 stands for the end of the lower one.
    EXPECT_FLOAT_EQ(QuestIntroFlight::ScaleAt(0.6f, 0.7f), 1.31f);
    EXPECT_FLOAT_EQ(QuestIntroFlight::ScaleAt(1.0f, 0.7f), 1.81f);
    EXPECT_FLOAT_EQ(QuestIntroFlight::ScaleAt(0.0f, 0.7f), 0.9f);
    EXPECT_NEAR(QuestIntroFlight::ScaleAt(0.5999f, 0.7f), 1.0f, 1e-3);
}

TEST_F(BookFramesTest, TheWayBackWaitsForThePanelToHaveSlidAway)
{
    QuestWidget& screen = StartAir();
    for (int i = 0; i < 10; ++i)
        screen.Update(0.1f);
    ASSERT_EQ(screen.panelHide, 0.0f);
    screen.AcceptMessage(Message("ExitToBook"));
    CountingFaerie* faerie = Faerie();
    faerie->updates = 0;
    int frames = 0;
    // Progress stays at 1 until the panel is fully away; the bound of 20 frames ends the test if
    // it does not get there.
    while (screen.panelHide < 1.0f) {
        EXPECT_EQ(screen.bookFrames->GetProgress(), 1.0f);
        screen.Update(0.1f);
        ++frames;
        EXPECT_EQ(faerie->updates, frames);  // once per frame, the flight's own scene update aside
        ASSERT_LT(frames, 20);
    }
    // Half a second; the frame that slid it away moves the flight on.
    EXPECT_EQ(frames, 5);
    // The way back runs progress from 1 downwards, so with a duration of 1.2 s its first step of
    // 0.1 s leaves about 0.917.
    EXPECT_NEAR(screen.bookFrames->GetProgress(), 1.0f - 0.1f / screen.bookFrames->GetDuration(), 1e-4);
    while (screen.bookFrames->IsRunning() && frames < 100) {
        screen.Update(0.1f);
        ++frames;
    }
    EXPECT_FALSE(screen.bookFrames->IsRunning());
    EXPECT_EQ(Calls().back(), "FromQuestToBookCross");
}

TEST_F(BookFramesTest, TheWayInEndsWithTheElementsFaerieOrTheSavedFaerieGoingOn)
{
    QuestWidget& screen = StartAir();
    screen.AcceptMessage(Message("StartLevel"));
    EXPECT_TRUE(screen.bookFrames->IsRunning());
    EXPECT_EQ(screen.bookFrames->GetDuration(), 1.2f);
    // Twelve steps of 0.1 s add up to the nominal 1.2 s, yet the flight still counts as running;
    // the thirteenth step ends it and starts the faerie.
    for (int i = 0; i < 12; ++i)
        screen.Update(0.1f);
    EXPECT_TRUE(screen.bookFrames->IsRunning());
    screen.Update(0.1f);
    EXPECT_FALSE(screen.bookFrames->IsRunning());
    EXPECT_EQ(CallsStarting("AirFaerieQuestInit").size(), 1u);

    // A level that came from the save: the paused faerie goes on instead.
    screen.restoredFromSave = true;
    questHoldsFaeriePaused = true;
    Calls().clear();
    screen.AcceptMessage(Message("StartLevel"));
    for (int i = 0; i < 13; ++i)
        screen.Update(0.1f);
    EXPECT_TRUE(CallsStarting("AirFaerieQuestInit").empty());
    EXPECT_EQ(CallsStarting("faerie SetContinue").size(), 1u);
    EXPECT_FALSE(screen.restoredFromSave);
    EXPECT_FALSE(questHoldsFaeriePaused);
}

TEST_F(BookFramesTest, ATimeOfZeroEndsTheWayInAtItsFirstUpdate)
{
    WriteFile("BookIntroQuest.xml", "<BookIntroQuest><time value='0'/></BookIntroQuest>");
    QuestWidget& screen = StartAir();
    screen.AcceptMessage(Message("StartLevel"));
    // A step of zero is enough: with no duration the flight must end without time passing, and
    // still start the faerie once.
    screen.Update(0.0f);
    EXPECT_FALSE(screen.bookFrames->IsRunning());
    EXPECT_EQ(CallsStarting("AirFaerieQuestInit").size(), 1u);
}

TEST_F(BookFramesTest, WithoutItsSettingsTheFlightLastsASecondOnEmptyCurves)
{
    std::filesystem::remove(Folder().Path() + "/BookIntroQuest.xml");
    QuestWidget& screen = StartAir();
    screen.AcceptMessage(Message("StartLevel"));
    EXPECT_EQ(screen.bookFrames->GetDuration(), 1.0f);
    // Eleven steps leave one to spare over the nominal ten; drawing at each step also exercises
    // the empty curves.
    for (int i = 0; i < 11 && screen.bookFrames->IsRunning(); ++i) {
        screen.Update(0.1f);
        screen.Draw();
    }
    EXPECT_FALSE(screen.bookFrames->IsRunning());
}

TEST_F(BookFramesTest, TheSceneZoomsWithTheFlightButAPictureOfTheScreenDoesNot)
{
    QuestWidget& screen = StartAir();
    EXPECT_EQ(screen.SceneZoom(), 1.0f);
    screen.AcceptMessage(Message("StartLevel"));
    screen.Update(0.3f);
    const float zoom = screen.bookFrames->GetScaleQuest();
    EXPECT_LT(zoom, 1.0f);
    EXPECT_EQ(screen.SceneZoom(), zoom);
    screen.bookFrames->ForceUnitZoom(true);
    EXPECT_EQ(screen.SceneZoom(), 1.0f);
    screen.bookFrames->ForceUnitZoom(false);
    // Taking the picture must leave the flight's own zoom in force afterwards; a unit zoom left
    // switched on would show here as 1.
    screen.RenderToTexture(true);
    EXPECT_EQ(screen.SceneZoom(), zoom);
}

}  // namespace
