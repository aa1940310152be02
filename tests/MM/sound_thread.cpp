// The sound system with its own update thread on OpenAL's null output.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "MM/AudioChannel.h"
#include "MM/AudioDeviceOpenAL.h"
#include "MM/Manager.h"
#include "sound_support.h"
#include "support/TempFolder.h"

using MM::AudioDeviceOpenAL;
using MM::Manager;

namespace {

// Gives each test a three second track, a short click and an open device. There is no TearDown:
// the tests end with Manager::Shutdown, which also closes the device.
class SoundThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Read once per process by OpenAL, before its first call.
        setenv("ALSOFT_DRIVERS", "null", 1);
        // A failed ASSERT in SetUp makes gtest skip the test body, so the tests can rely on the
        // folder, both files and the device.
        ASSERT_TRUE(folder_.Made());
        music_ = folder_.Path() + "/music.ogg";
        click_ = folder_.Path() + "/click.ogg";
        ASSERT_TRUE(soundtest::WriteTone(music_, 3.0));
        ASSERT_TRUE(soundtest::WriteTone(click_, 0.2));
        ASSERT_TRUE(AudioDeviceOpenAL::EnsureOpen());
    }

    testsupport::TempFolder folder_{"mm_thread_"};
    std::string music_;
    std::string click_;
};

TEST_F(SoundThreadTest, AStreamedTrackPlaysAndShutdownJoinsTheThread) {
    Manager sound;
    ASSERT_TRUE(sound.AddSample("music", music_, MM::ModeStream, 2, 1.0f, "", MM::VolumeMusic, 0.0f, true));
    ASSERT_TRUE(sound.PlayTrack("music", true, 1.0f));
    const int track = sound.GetTrackId();
    sound.StartUpdateThread();
    sound.StartUpdateThread();  // once only
    // The first tick queues the first chunk.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // This thread never calls Update here, so a queued buffer can only come from the update
    // thread. The wait polls every 5 ms and gives up after 5 seconds, and the check after it tells
    // the two endings apart.
    while (sound.GetChannelSource(track)->QueuedBuffers() == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(sound.GetChannelSource(track)->QueuedBuffers(), 0);
    sound.Stop();
    sound.Shutdown();
    EXPECT_FALSE(AudioDeviceOpenAL::IsOpen());
    // The manager is still in scope, so the channels must have been freed by Shutdown and not by
    // its destructor.
    EXPECT_EQ(AudioDeviceOpenAL::LiveChannels(), 0);
    // Nothing opens the device again, and ticks do nothing.
    EXPECT_EQ(sound.PlaySample("music", false), -1);
    // The click file exists, so the refusal comes from the shut down state.
    EXPECT_FALSE(sound.AddSample("late", click_, MM::ModeNone, 2, 1.0f, "", 0, 0.0f, true));
    sound.Update(0.1f);
    sound.UploadSampleGroup("");
    sound.StartUpdateThread();
    EXPECT_FALSE(AudioDeviceOpenAL::IsOpen());
}

// Three threads meet in one manager: this one plays and fades, the loader uploads and releases
// groups, and the update thread ticks.
TEST_F(SoundThreadTest, GroupUploadOnALoaderThreadWhilePlayingAndFading) {
    Manager sound;
    std::mutex resourceLock;  // the resource manager's, held by the loader as it uploads
    // Samples 0, 2 and 4 go to "even" and 1, 3 and 5 to "odd", each number once cached and once
    // streamed.
    for (int i = 0; i < 6; ++i) {
        const std::string group = i % 2 ? "odd" : "even";
        ASSERT_TRUE(sound.AddSample("cached" + std::to_string(i), click_, MM::ModeCache, 4, 1.0f, group, 1, 0.0f,
                                    true));
        ASSERT_TRUE(sound.AddSample("stream" + std::to_string(i), music_, MM::ModeStream, 4, 1.0f, group, 2, 0.0f,
                                    true));
    }
    sound.StartUpdateThread();
    std::atomic<bool> done{false};
    std::thread loader([&] {
        for (int round = 0; round < 6; ++round) {
            std::lock_guard<std::mutex> guard(resourceLock);
            sound.UploadSampleGroup(round % 2 ? "odd" : "even");
            // Each round releases the group it does not upload: round 0 uploads "even" and
            // releases "odd", round 1 the reverse. Samples may therefore lose their data while the
            // other thread plays them.
            sound.ReleaseSampleGroup(round % 2 ? "even" : "odd");
        }
        // Atomic, because the playing loop reads it without holding a lock.
        done = true;
    });
    int started = 0;
    while (!done) {
        const int id = sound.PlaySample("cached" + std::to_string(started % 6), false);
        // PlaySample can answer -1 while a group is released, so only a real id is faded.
        if (id > 0) sound.FadeSample(id, 0.2f, 0.0f);
        sound.PlayTrack("stream" + std::to_string(started % 6), true, 1.0f);
        sound.Fade(0.3f, 0.5f);
        sound.SetPause(started % 2 == 0);
        ++started;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The loader uses the manager and the mutex by reference, so it must end before the shutdown
    // and before both go out of scope.
    loader.join();
    sound.Stop();
    sound.Shutdown();
    EXPECT_GT(started, 0);
    EXPECT_EQ(AudioDeviceOpenAL::LiveChannels(), 0);
}

}  // namespace
