// The music-ducking controller's envelope, and the one-at-a-time rule.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "game/book/TrackVolumeController.h"
#include "gui/ControllerManager.h"

namespace {

TEST(TrackVolume, FadesDownHoldsAndFadesBack)
{
    // (low, fade up, hold, fade down) as the book starts it.
    const struct {
        float elapsed;
        float volume;
        bool finished;
    } cases[] = {
        {0.0f, 1.0f, false},  {0.4f, 0.75f, false}, {0.8f, 0.5f, false},  {3.0f, 0.5f, false},
        {6.25f, 0.5f, false}, {6.7f, 0.75f, false}, {7.15f, 1.0f, true}, {9.0f, 1.0f, true},
    };
    // Fading down, 0.4 s gives 1 - 0.5 * 0.4 / 0.8 = 0.75. The hold lasts until 0.8 + 5.5 = 6.3 s,
    // so 6.7 s is half way back at 0.75, and the end comes at 7.1 s.
    for (const auto& c : cases) {
        // Each case gets a new controller and one single step. The one before is destroyed
        // unfinished in most rounds, which must free the acting flag for the next.
        TrackVolumeController controller(0.5f, 0.8f, 5.5f, 0.8f);
        EXPECT_EQ(controller.name, "SoundController");
        EXPECT_FALSE(controller.IsFinished());
        controller.Update(c.elapsed);
        EXPECT_NEAR(controller.GetVolume(), c.volume, 1e-5f) << c.elapsed;
        EXPECT_EQ(controller.IsFinished(), c.finished) << c.elapsed;
        EXPECT_EQ(TrackVolumeController::IsActing(), !c.finished);
    }
    EXPECT_FALSE(TrackVolumeController::IsActing());

    // The same by frames.
    TrackVolumeController controller(0.5f, 0.8f, 3.0f, 0.8f);
    float lowest = 1.0f;
    int frames = 0;
    // The envelope takes about 460 frames of 0.01 s, so the limit of 1000 only catches one that
    // never ends.
    while (!controller.IsFinished() && frames < 1000) {
        controller.Update(0.01f);
        lowest = std::min(lowest, controller.GetVolume());
        ++frames;
    }
    EXPECT_FLOAT_EQ(lowest, 0.5f);
    EXPECT_NEAR(frames * 0.01f, 0.8f + 3.0f + 0.8f, 0.02f);
}

TEST(TrackVolume, ASecondControllerStaysInertAndLeavesTheFirstAlone)
{
    TrackVolumeController first(0.5f, 0.8f, 5.5f, 0.8f);
    first.Update(0.4f);
    {
        TrackVolumeController second(0.2f, 0.1f, 1.0f, 0.1f);
        EXPECT_TRUE(second.IsFinished()) << "finished at once";
        second.Update(0.5f);
        EXPECT_FLOAT_EQ(second.GetVolume(), 1.0f) << "never sets the volume";
    }
    EXPECT_TRUE(TrackVolumeController::IsActing()) << "an inert one does not clear the flag";
    // 0.4 + 0.4 = 0.8 s is the end of the fade, so 0.5 shows that the second controller's update
    // did not move the first one's clock.
    first.Update(0.4f);
    EXPECT_NEAR(first.GetVolume(), 0.5f, 1e-5f);
    first.Update(6.5f);
    EXPECT_TRUE(first.IsFinished());

    // After the envelope the next one acts.
    TrackVolumeController next(0.5f, 0.8f, 5.5f, 0.8f);
    // The first controller is still in scope, so it is its finishing, not its destruction, that
    // lets this one act.
    EXPECT_FALSE(next.IsFinished());
    next.Update(0.8f);
    EXPECT_NEAR(next.GetVolume(), 0.5f, 1e-5f);
}

TEST(TrackVolume, AControllerDeletedEarlyLetsTheNextAct)
{
    auto early = std::make_unique<TrackVolumeController>(0.5f, 0.8f, 5.5f, 0.8f);
    // One second lies within the hold, so the controller is deleted while it is still acting.
    early->Update(1.0f);
    early.reset();
    EXPECT_FALSE(TrackVolumeController::IsActing());

    // The controller manager cleared before the envelope ends.
    Core::kernel.addController(std::make_unique<TrackVolumeController>(0.5f, 0.8f, 5.5f, 0.8f));
    Core::kernel.Update(1.0f);
    EXPECT_TRUE(TrackVolumeController::IsActing());
    // The manager was given ownership, so clearing it destroys the controller and thereby frees
    // the flag.
    Core::kernel.Clear();
    EXPECT_FALSE(TrackVolumeController::IsActing());

    TrackVolumeController next(0.5f, 0.8f, 5.5f, 0.8f);
    EXPECT_FALSE(next.IsFinished());
    next.Update(0.8f);
    EXPECT_NEAR(next.GetVolume(), 0.5f, 1e-5f);
}

}  // namespace
