// Achievement plates, the plate hook and dark screens.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "fieldtasks/tasks_support.h"
#include "game/field/tasks/GameTaskAchieve.h"
#include "game/field/tasks/GameTaskDark.h"
#include "game/state/Achievements.h"
#include "game/state/FieldAchievements.h"
#include "gui/TText.h"
#include "render/ResourceManagerImpl.h"

namespace {

using taskstest::Lines;

// Six tasks with numbered names, so that several plates can be queued at once under the shared
// prefix "Achieve". The size keys let a plate grow from nothing past its full size and settle at
// 1.
const std::string kPlates = [] {
    std::string s;
    for (int i = 1; i <= 6; ++i)
        s += "<Task type='Achieve' name='Achieve" + std::to_string(i) +
             "'><size_spline><key size='0'/><key size='1.2'/><key size='1'/></size_spline></Task>";
    return s;
}();

// Queues achievement plates and checks the frame, text, clicks and release of each. It needs a
// player, whose achievements give the levels, and the sample's text table, from which the expected
// sentences come.
class PlateTest : public taskstest::TaskTest {
protected:
    void SetUp() override
    {
        TaskTest::SetUp();
        MakePlayer();
        ASSERT_TRUE(Core::resourceManager.LoadTextTableXml(std::string(VANTOREL_SAMPLE_DIR) + "/Texts.xml"));
        Load(kPlates);
    }
    void TearDown() override
    {
        // The hook is global, so it is taken out before the base class tears down what it would
        // reach.
        SetAchievementPlateHook(nullptr);
        Core::resourceManager.ClearTexts();
        TaskTest::TearDown();
    }
    // Init names the achievement and must come before Start. A test that expects a level calls
    // Achievements_Update first. The returned reference is to the queue's own task.
    GameTaskAchieve& Plate(const std::string& achievement)
    {
        GameTask* plate = queue.QueueTask("", "Achieve");
        EXPECT_NE(plate, nullptr);
        queue.SendToTask(plate, Message("Init", achievement));
        queue.AcceptMessage(Message("Start"));
        return *dynamic_cast<GameTaskAchieve*>(plate);
    }
};

TEST_F(PlateTest, SimpleAndMedalAchievementsPickTheirFramesAndTexts)
{
    Achievements_Update("Hat", 15);   // silver
    Achievements_Update("Stone", 30); // simple, reached
    GameTaskAchieve& hat = Plate("Hat");
    EXPECT_EQ(hat.level, 2);
    EXPECT_EQ(hat.iconFrame, hat.frames[2]);
    ASSERT_NE(hat.text, nullptr);
    EXPECT_EQ(hat.text->ToString(), "Use the hat 15 times");
    GameTaskAchieve& stone = Plate("Stone");
    // Achieve1 is still showing the hat, so the second plate gets the next free name.
    EXPECT_EQ(stone.GetName(), "Achieve2");
    EXPECT_EQ(stone.iconFrame, stone.frames[0]) << "a simple achievement has no star whatever its level";
    EXPECT_EQ(stone.text->ToString(), "Break 30 stones");
    EXPECT_FLOAT_EQ(stone.standTime, 5.0f);
    // The size is tested first, so that an empty list fails the check instead of being indexed.
    EXPECT_TRUE(samples.size() >= 1 && samples[0] == "BonusComplete");
}

TEST_F(PlateTest, AClickBeforeFullOpacityIsTakenButDoesNotHide)
{
    Achievements_Update("Hat", 5);
    GameTaskAchieve& plate = Plate("Hat");
    // 0.2 s in, the plate is still fading in.
    Frames(4);
    const IRect r = plate.ClickRect();
    ASSERT_GT(r.width, 0);
    // The unscaled corner lies outside the plate drawn at 0.8, yet is taken.
    EXPECT_TRUE(queue.MouseClick(IPoint(r.x + 1, r.y + 1)));
    EXPECT_FALSE(plate.hiding);
    EXPECT_FALSE(queue.MouseClick(IPoint(r.x - 2, r.y)));
    Frames(25);
    ASSERT_GT(plate.shown, 0.0f);
    // The far corner itself, x + width and y + height, still counts as inside.
    EXPECT_TRUE(queue.MouseClick(IPoint(r.x + r.width, r.y + r.height)));
    EXPECT_TRUE(plate.hiding);
    // About 2.7 s have passed in all, less than the 5 s stand time, so it is the click that ends
    // the plate.
    Frames(25);
    EXPECT_TRUE(plate.IsFinished());
    EXPECT_EQ(plate.picture, nullptr) << "its own Close releases the textures";
    EXPECT_TRUE(queue.IsIdle());
}

TEST_F(PlateTest, ClearQueueMakesAPlateVanishAndRelease)
{
    Achievements_Update("Hat", 5);
    GameTaskAchieve& plate = Plate("Hat");
    Frames(10);
    ASSERT_NE(plate.iconFrame, nullptr);
    // Unlike a click, this message starts no fade: opacity drops to zero and the textures go at
    // once, and one more frame takes the plate off the queue.
    queue.AcceptMessage(Message("ClearQueue"));
    EXPECT_FLOAT_EQ(plate.alpha, 0.0f);
    EXPECT_TRUE(plate.hiding);
    EXPECT_EQ(plate.iconFrame, nullptr);
    EXPECT_EQ(plate.picture, nullptr);
    EXPECT_FALSE(plate.frame.ready);
    Frames(1);
    EXPECT_TRUE(queue.IsIdle());
}

TEST_F(PlateTest, AnUnknownAchievementLeavesAnEmptyPlateThatEndsAtOnce)
{
    GameTaskAchieve& plate = Plate("NoSuchThing");
    EXPECT_EQ(plate.text, nullptr);
    EXPECT_EQ(plate.iconFrame, nullptr);
    // With neither text nor icon there is nothing to show, so a single frame ends it.
    Frames(1);
    EXPECT_TRUE(queue.IsIdle());
    EXPECT_NE(LogText().find("\"NoSuchThing\""), std::string::npos);
}

TEST_F(PlateTest, AFieldEventShowsItsPlateThroughTheHook)
{
    InstallGameTaskQueue(FieldServices::Get());
    // Nothing here queues a plate by hand: the event raises the hat to 5, and the hook has to
    // queue and start Achieve1.
    FieldAchievements_OnEvent(field->achievements, Message("AddHat", 5));
    ASSERT_EQ(CurrentName(), "Achieve1");
    auto& plate = Task<GameTaskAchieve>("Achieve1");
    EXPECT_EQ(plate.iconFrame, plate.frames[1]) << "bronze";
    EXPECT_NE(LogText().find("StartEchoAchieve!"), std::string::npos);
    // A long chain takes the same steps through the field's seam.
    Achievements_Update("LongChain", 9);
    Lay({"AAAAAAAAAAAA"});
    std::vector<IPoint> cells;
    // Eleven of the row's twelve equal pieces, set as the chain directly instead of being dragged.
    for (int c = 0; c < 11; ++c)
        cells.emplace_back(c, 0);
    field->chain = cells;
    field->CompleteChain();
    ASSERT_EQ(queue.GetEntries().size(), 2u);
    EXPECT_EQ(queue.GetEntries().back().task->GetName(), "Achieve2");
    // Both plates hold the same shared textures, so the first one's frames serve for comparison.
    // Frame 0 is the one without a star.
    EXPECT_EQ(Task<GameTaskAchieve>("Achieve2").iconFrame, plate.frames[0]);
}

TEST_F(PlateTest, AProfileSwitchUnderTheScriptLockRacesNoPlate)
{
    InstallGameTaskQueue(FieldServices::Get());
    info->AddNewPlayer("Bob");
    info->setActivePlayer("Anna");
    // Atomic because the loader reads it without holding the lock.
    std::atomic<bool> done{false};
    // A loader script's thread: it holds the script lock while it switches.
    std::thread loader([&] {
        for (int i = 0; !done.load(); ++i) {
            // Taken anew in each round and let go at its end, so that the frame loop gets its turn
            // between two switches.
            std::lock_guard<std::recursive_mutex> lock(Lua_ScriptLock);
            info->setActivePlayer(i % 2 ? "Anna" : "Bob");
        }
    });
    int shown = 0;
    for (int frame = 0; frame < 200; ++frame) {
        // A whole frame, event and update together, runs under the lock, so the active player
        // can't change halfway through a plate's work.
        std::lock_guard<std::recursive_mutex> lock(Lua_ScriptLock);
        // Ten events in 200 frames, with the count growing from 5 to 185, so that new levels keep
        // coming up.
        if (frame % 20 == 0)
            FieldAchievements_OnEvent(field->achievements, Message("AddHat", frame + 5));
        queue.Update(0.05f);
        // The queue may be empty on a frame; the cast of a null task is null, and that frame is
        // not counted.
        if (auto* plate = dynamic_cast<GameTaskAchieve*>(queue.GetCurrentTask()))
            shown += plate->alpha > 0;
    }
    // Must be set before the join, or the loader would loop on and the join would never return.
    done = true;
    loader.join();
    EXPECT_GT(shown, 0);
}

// Runs TutorialDark tasks, checking which presses they take, what they tell the scripts and how
// they fade. "hello" is the text given on queueing and comes back in the ready event, while the
// click event carries the task's name, D.
class DarkTest : public taskstest::TaskTest {
protected:
    GameTaskDark& Dark(const std::string& attributes, const std::string& children = "")
    {
        Load("<Task type='TutorialDark' name='D' " + attributes + ">" + children + "</Task>");
        queue.QueueTask("hello", "D");
        queue.AcceptMessage(Message("Start"));
        return Task<GameTaskDark>("D");
    }
};

TEST_F(DarkTest, PressesReachTheScriptsAndOnlyTheMaskTakesThem)
{
    struct Case {
        const char* attributes;
        bool withMask;
        bool takenOnMask;
    } cases[] = {{"mask_click='true'", true, true}, {"mask_click='false'", true, false}, {"mask_click='true'", false, false}};
    for (const Case& c : cases) {
        GameTaskDark& dark = Dark(c.attributes, c.withMask ? "<Mask textureId='#Probe' x='100' y='50'/>" : "");
        if (c.withMask) {
            ASSERT_NE(dark.mask, nullptr);
            // The hit test sees the picture's own pixels: a texture of 4 x 4 opaque ones.
            dark.mask->width = dark.mask->height = 4;
        }
        // Reading the events also empties the list, so the check further down sees the two clicks
        // alone.
        EXPECT_EQ(Events(), (Lines{"OnReadyDarkTask hello"}));
        // The press stands left of the && so that it is made in every case; the event count below
        // relies on it. Point 101, 51 is pixel 1, 1 of a mask placed at 100, 50.
        EXPECT_EQ(dark.MouseDown(IPoint(101, 51)) && c.withMask, c.takenOnMask) << c.attributes;
        EXPECT_FALSE(dark.MouseDown(IPoint(10, 10)));
        EXPECT_EQ(Events(), (Lines{"OnClickDark D", "OnClickDark D"}));
    }
}

TEST_F(DarkTest, ItFadesInAndOutAndEndsAtOnceWhenHiddenBeforeItShowed)
{
    // 510 is twice the full 255, and the darkness is held at 1.
    GameTaskDark& dark = Dark("paused='true' alpha_dark='510'");
    EXPECT_FLOAT_EQ(dark.darkness, 1.0f);
    EXPECT_TRUE(field->IsPausedByTask());
    Frames(30);
    EXPECT_FLOAT_EQ(dark.alpha, 1.0f);
    queue.AcceptMessage(Message("HideDarkTask"));
    // The fade out takes one second, or 20 frames: after 19 it is still running, and after 21 it
    // is over, with a frame to spare for rounding.
    Frames(19);
    EXPECT_FALSE(queue.IsIdle());
    Frames(2);
    EXPECT_TRUE(queue.IsIdle());
    EXPECT_TRUE(queue.GetParallel().empty()) << "it leaves the parallel list in the same frame";

    GameTaskDark& again = Dark("");
    // Hidden before its first frame, the task has no darkness to fade, so it goes straight to
    // state 2 and ends on the next frame.
    queue.AcceptMessage(Message("HideDarkTask"));
    EXPECT_EQ(again.state, 2);
    Frames(1);
    EXPECT_TRUE(queue.IsIdle());
}

}  // namespace
