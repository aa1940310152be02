// The achievements screen's slider knob, arrow steps, scroll messages and the
// container's routing.

#include "screen_support.h"

#include <atomic>
#include <cmath>
#include <thread>

#include "game/state/screens/AchievementsBlocks.h"
#include "game/state/screens/AchievementsSlider.h"
#include "game/state/screens/AchievementsWidget.h"

namespace {

using namespace screentest;
using kittest::Lines;

// Loads the whole screen from a layer file, so the slider, plates and container work together as
// siblings. The three pointers do not own their widgets; the children belong to the container.
class ScreenBehaviour : public ScreenTest {
protected:
    // The screen's layer: the container at `where`, plates (six of them, all
    // in view but the last `hidden`) and a 400-pixel slider at (700, 100), and a probe.
    void LoadScreen(int hidden, int sliderLength = 400, const IPoint& where = IPoint())
    {
        // Earlier plates take up row numbers too, so the count in view is raised by them. With 4
        // hidden, two of the six new plates fit and four steps of scrolling remain.
        const int visible = AchievementsBlock::GetPlateCount() + 6 - hidden;
        std::string blocks;
        for (int i = 0; i < 6; ++i)
            blocks += "<Block name='Medal'/>";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // when LoadLayers reads it.
        std::ofstream(dir_ / "achievements.xml", std::ios::binary)
            << "<Layers><Layer name='AchievementsLayer'><Controls>"
               "<AchievementsWidget name='AchievementsWidget'><position x='" << where.x << "' y='" << where.y
            << "'/><children>" << BlocksElement(IPoint(100, 500), 90, visible, blocks)
            << "<AchievementsSlider name='slider'><position x='700' y='100'/>"
               "<slider size='" << sliderLength << "' width='20' height='30'/></AchievementsSlider>"
               "<Probe name='probe'><position x='0' y='0' width='10' height='10'/></Probe>"
               "</children></AchievementsWidget></Controls></Layer></Layers>";
        Core::gui.LoadLayers("achievements.xml");
        Layer* layer = Core::gui.getLayer("AchievementsLayer");
        ASSERT_NE(layer, nullptr);
        screen_ = dynamic_cast<AchievementsWidget*>(layer->getWidget("AchievementsWidget"));
        ASSERT_NE(screen_, nullptr);
        const auto& children = screen_->GetListChildren();
        ASSERT_EQ(children.size(), 3u);
        // The indexes follow the order of the children in the file above: plates, slider, probe.
        blocks_ = dynamic_cast<AchievementsBlocks*>(children[0].get());
        slider_ = dynamic_cast<AchievementsSlider*>(children[1].get());
        ASSERT_TRUE(blocks_ && slider_);
        // Drops what the probe recorded while loading, so that a test sees just the calls it
        // causes.
        kittest::ProbeCalls().clear();
    }

    // Updates until the knob rests on the handle, at most `frames` times.
    void Settle(int frames = 200)
    {
        // The exact comparison can end the loop because the knob lands on its target instead of
        // passing it. At full speed 200 frames of 0.05 s cover 2000 pixels, five times the usual
        // track.
        for (int i = 0; i < frames && slider_->GetKnobPosition() != Target(); ++i)
            slider_->Update(0.05f);
    }

    // The handle's place, which the knob moves towards; both are measured in pixels from the lower
    // end of the track.
    float Target() const { return float(slider_->GetBar().GetPositionOnTrack()); }

    AchievementsWidget* screen_ = nullptr;
    AchievementsBlocks* blocks_ = nullptr;
    AchievementsSlider* slider_ = nullptr;
};

TEST_F(ScreenBehaviour, TheKnobFollowsTheWheelAtUpTo200PixelsASecond)
{
    LoadScreen(4);
    const SliderBar& bar = slider_->GetBar();
    ASSERT_TRUE(bar.IsVertical());
    EXPECT_EQ(bar.GetPositionOnTrack(), 400) << "the top";
    EXPECT_EQ(slider_->GetKnobPosition(), 400.0f);
    EXPECT_EQ(slider_->GetKnobSpeed(), 1.0f);

    // At rest it speeds up, 2500 pixels per second squared, to 200.
    slider_->Update(0.05f);
    // 1 + 2500 * 0.05 = 126; the next step would give 251 and is cut to the maximum of 200.
    EXPECT_FLOAT_EQ(slider_->GetKnobSpeed(), 126.0f);
    slider_->Update(0.05f);
    EXPECT_FLOAT_EQ(slider_->GetKnobSpeed(), AchievementsSlider::kMaxKnobSpeed);

    // Five notches move the handle 100 pixels, so one notch is 20, a twentieth of the track.
    slider_->MouseWheel(-5);
    EXPECT_EQ(Target(), 300.0f);
    std::vector<float> knob;
    for (int i = 0; i < 6; ++i) {
        slider_->Update(0.1f);
        knob.push_back(slider_->GetKnobPosition());
    }
    // At 200 pixels a second a frame of 0.1 s moves the knob by 20. The sixth value shows that it
    // stays at the target, and 300 of 400 is the factor 0.75.
    EXPECT_EQ(knob, (std::vector<float>{380, 360, 340, 320, 300, 300}));
    EXPECT_FLOAT_EQ(blocks_->GetScrollFactor(), 0.75f) << "the knob's place reached the plates";
}

TEST_F(ScreenBehaviour, ADraggedHandleTakesTheKnobAtOnce)
{
    LoadScreen(4);
    // The handle is 30 wide and 20 high around the track at x = 700.
    EXPECT_FALSE(slider_->MouseDown(IPoint(716, 250)));
    // A press anywhere along the track takes the handle, though it stood at the top. The position
    // is the pointer's y less the track's start: 250 - 100 = 150.
    EXPECT_TRUE(slider_->MouseDown(IPoint(710, 250)));
    // Cleared so that the list holds only what the next Draw asks of the cursor.
    cursor_.calls.clear();
    slider_->Draw();
    EXPECT_EQ(cursor_.calls, Lines{"active"}) << "the held knob shows the active cursor";
    slider_->Update(0.01f);
    EXPECT_EQ(slider_->GetKnobPosition(), 150.0f);
    // While the handle is held the pointer may leave the bar sideways: x = 0 is ignored and y
    // gives 420 - 100 = 320.
    slider_->MouseMove(IPoint(0, 420));
    slider_->Update(0.01f);
    EXPECT_EQ(slider_->GetKnobPosition(), 320.0f);
    EXPECT_EQ(slider_->GetKnobSpeed(), 0.0f);
    slider_->MouseWheel(-3);
    EXPECT_EQ(Target(), 320.0f) << "the wheel waits while the handle is held";
    slider_->MouseUp(IPoint(0, 420));
    slider_->Update(0.01f);
    EXPECT_EQ(slider_->GetKnobPosition(), 320.0f) << "let go far from where it was: no animation";
    EXPECT_FLOAT_EQ(blocks_->GetScrollFactor(), 0.8f);
}

TEST_F(ScreenBehaviour, AHeldUpperArrowStepsAPlateWheneverTheKnobComesClose)
{
    LoadScreen(4);
    // 100 notches would be 2000 pixels; the handle stops at the lower end, 0, where the last
    // plates are in view.
    slider_->MouseWheel(-100);
    Settle();
    ASSERT_EQ(slider_->GetKnobPosition(), 0.0f);
    EXPECT_FLOAT_EQ(blocks_->GetScrollFactor(), 0.0f);
    const float lastOffset = blocks_->GetViewOffset().y;

    slider_->AcceptMessage(Message("pointerTopDown"));
    EXPECT_TRUE(slider_->IsAutoScrolling());
    // The message itself already makes the first step, so the list starts with the target 100 and
    // not with 0.
    std::vector<float> steps = {Target()};
    // 200 updates of 0.02 s allow 800 pixels of travel, enough for the 400-pixel track, and the
    // spare ones show that nothing steps past the top.
    for (int i = 0; i < 200; ++i) {
        // Taken before Update, because a step is judged by how near the knob came to the old
        // target, not to the one just set.
        const float before = Target();
        slider_->Update(0.02f);
        if (Target() != before) {
            EXPECT_LT(std::fabs(slider_->GetKnobPosition() - before), AchievementsSlider::kStepDistance);
            steps.push_back(Target());
        }
    }
    EXPECT_EQ(steps, (std::vector<float>{100, 200, 300, 400})) << "one plate in four a step, up to the top";
    EXPECT_FLOAT_EQ(blocks_->GetScrollFactor(), 1.0f);
    // Factor 0 shows the last plates and 1 the first, so the view's y offset falls by one plate
    // height for each of the four steps.
    EXPECT_FLOAT_EQ(lastOffset - blocks_->GetViewOffset().y, 4 * 90.0f) << "from the last plates to the first";

    slider_->AcceptMessage(Message("pointerTopUp"));
    EXPECT_FALSE(slider_->IsAutoScrolling());
    slider_->AcceptMessage(Message("pointerDownDown"));
    // Pressing the lower arrow steps at once as well: 400 - 400 / 4 = 300.
    EXPECT_EQ(Target(), 300.0f);
    slider_->MouseUp(IPoint(0, 0));
    EXPECT_FALSE(slider_->IsAutoScrolling()) << "a release ends it too";
}

TEST_F(ScreenBehaviour, WhenEveryPlateFitsNothingScrolls)
{
    // With no hidden plates there is no step to divide the track into, so the arrow must leave the
    // handle at the top, and even a factor of 0 sent directly must not move the view.
    LoadScreen(0);
    const FPoint offset = blocks_->GetViewOffset();
    slider_->AcceptMessage(Message("pointerDownDown"));
    EXPECT_EQ(Target(), 400.0f);
    Message factor("UpdateFactor");
    factor.getVariables().setFloat("factor", 0.0f);
    blocks_->AcceptMessage(factor);
    EXPECT_EQ(blocks_->GetViewOffset(), offset) << "the first plates stay in view";
}

TEST_F(ScreenBehaviour, AnEmptyBarSendsTheFactorZero)
{
    // On a track of length 0 the position over the length would be 0 / 0, so the slider has to
    // send a plain 0.
    LoadScreen(4, 0);
    Message factor("UpdateFactor");
    // Sets the factor to 1 first, so that the 0 found afterwards must have come from the slider.
    factor.getVariables().setFloat("factor", 1.0f);
    blocks_->AcceptMessage(factor);
    slider_->Update(0.05f);
    EXPECT_EQ(blocks_->GetScrollFactor(), 0.0f);
    slider_->AcceptMessage(Message("pointerTopDown"));
    slider_->Update(0.05f);
    EXPECT_EQ(Target(), 0.0f);
}

TEST_F(ScreenBehaviour, TheContainerDropsContinueAndPostsRestart)
{
    LoadScreen(4, 400, IPoint(10, 20));
    // Empties the queue of anything posted while loading.
    TakeMessages();
    // These two reach neither the children nor the queue; "Restart" goes to the queue alone, and
    // other messages go to the children.
    for (const char* dropped : {"Continue", "Reset"})
        screen_->AcceptMessage(Message(dropped));
    EXPECT_EQ(TakeProbeCalls(), Lines{});
    EXPECT_EQ(TakeMessages(), Lines{});

    screen_->AcceptMessage(Message("Restart"));
    EXPECT_EQ(TakeProbeCalls(), Lines{});
    EXPECT_EQ(TakeMessages(), Lines{"Restart "});

    screen_->AcceptMessage(Message("Hello"));
    EXPECT_EQ(TakeProbeCalls(), Lines{"probe message Hello"});

    // Its position is taken off twice on the way to the children.
    screen_->MouseDown(IPoint(100, 100));
    screen_->MouseMove(IPoint(100, 100));
    screen_->MouseUp(IPoint(100, 100));
    EXPECT_EQ(TakeProbeCalls(), (Lines{"probe down 80,60", "probe move 80,60", "probe up 80,60"}));
}

// The two threads share the profile's lists: one rebuilds and switches them while the other
// refreshes plates and raises counters. Nothing is compared until the loader has been joined,
// since values in between depend on timing.
TEST_F(ScreenBehaviour, PlatesRefreshWhileAnotherThreadRebuildsTheLists)
{
    LoadScreen(4);
    // Atomic, because one thread writes it while the other polls it.
    std::atomic<bool> done{false};
    // A loader-thread script resetting progress and switching profiles.
    std::thread loader([&] {
        for (int i = 0; i < 200; ++i) {
            info_->ClearHint("");
            // The last round has i = 199, which is odd, so the loader ends on "Ann".
            info_->setActivePlayer(i % 2 ? "Ann" : "Bob");
        }
        done = true;
    });
    while (!done) {
        blocks_->AcceptMessage(Message("UpdateAchievements"));
        Achievements_Update("Medal", 30);
    }
    loader.join();
    blocks_->AcceptMessage(Message("UpdateAchievements"));
    EXPECT_EQ(info_->getName(), "Ann");
    // Compared with the current level and not with a fixed number: the last update to 30 may have
    // come before or after the final reset.
    EXPECT_EQ(blocks_->GetPlates()[0]->GetMedal(), Achievements_GetLevel("Medal"));
}

}  // namespace
