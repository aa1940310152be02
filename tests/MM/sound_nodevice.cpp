// A process in which no OpenAL device opens: the sound system answers
// -1, false or nothing and writes nothing to the log or to stderr.
#include <gtest/gtest.h>

#include <cstdlib>

#include "MM/AudioDeviceOpenAL.h"
#include "MM/Manager.h"
#include "foundation/Timer.h"
#include "sound_support.h"
#include "support/TempFolder.h"

namespace {

// Time for the whole test. It moves only where the Update loop adds to it, so elapsed time never
// depends on how fast the test runs.
int64_t fakeTicks = 0;
int64_t FakeCounter() { return fakeTicks; }

// The counter arrives as an untyped pointer, so whoever registers this must pass the address of an
// int that is still alive when the callback runs.
void CountCall(void* argument) { ++*static_cast<int*>(argument); }

TEST(SoundWithoutDevice, EveryCallAnswersNoneSilently) {
    // Set before the first sound call, because OpenAL reads the variable once per process. Naming
    // a driver that does not exist leaves it nothing to open.
    setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    Timer::SetCounter(&FakeCounter, 1000);
    testsupport::TempFolder folder("mm_sound_nodevice_");
    const std::string click = folder.Path() + "/click.ogg";
    // The file really exists, so a refused AddSample below comes from the absent device and not
    // from a bad path.
    ASSERT_TRUE(soundtest::WriteTone(click, 0.2));
    soundtest::LogCapture log(folder.Path() + "/log.htm");
    // The capture spans the manager's whole life: the inner block ends before the text is fetched,
    // so output from its destructor counts too.
    testing::internal::CaptureStderr();
    {
        MM::Manager sound;
        EXPECT_FALSE(sound.AddSample("click", click, MM::ModeCache, 2, 1.0f, "", 1, 0.0f, true));
        sound.UploadSampleGroup("g");
        sound.ReleaseSampleGroup("g");
        EXPECT_EQ(sound.PlaySample("click", false), -1);
        EXPECT_EQ(sound.PlaySampleAtSpeed("click", 2.0f), -1);
        EXPECT_EQ(sound.Play("click", true, 1.0f, true, 1.0f), -1);
        EXPECT_FALSE(sound.PlayTrack("click", true, 1.0f));
        EXPECT_FALSE(sound.FadeInTrack("click", 1.0f, true));
        EXPECT_FALSE(sound.FadeOutTrack(1.0f));
        EXPECT_FALSE(sound.FadeSample(1, 1.0f, 0.0f));
        EXPECT_FALSE(sound.QueueSample("click", 1, 1.0f));
        EXPECT_FALSE(sound.QueueTrack("click", 1.0f));
        int calls = 0;
        EXPECT_FALSE(sound.SetSampleCallback(1, &CountCall, &calls));
        EXPECT_FALSE(sound.StopSample(1));
        EXPECT_FALSE(sound.StopTrack());
        EXPECT_FALSE(sound.IsSamplePlaying(1));
        EXPECT_FALSE(sound.SetSampleVolume(1, 0.5f));
        EXPECT_FALSE(sound.SetTrackVolume(0.5f));
        EXPECT_FALSE(sound.SetSamplePan(1, 0.5f));
        EXPECT_FALSE(sound.SetPauseSample(1, true));
        EXPECT_EQ(sound.GetSampleVolume(1), 0.0f);
        EXPECT_EQ(sound.GetTrackId(), -1);
        sound.Fade(1.0f, 0.0f);
        sound.FadeOutAllSample(1.0f);
        sound.ChangeTrack("click", 1.0f);
        sound.SetPause(true);
        sound.Stop();
        for (int i = 0; i < 20; ++i) {
            // Twenty rounds move the counter by 20000 ticks, while the steps handed to Update add
            // up to only 2 seconds.
            fakeTicks += 1000;  // past the device's retry pause now and then
            sound.Update(0.1f);
        }
        // The kind volumes are stored all the same.
        sound.SetMusicVolume(40);
        sound.SetSoundVolume(60);
        sound.SetAmbienceVolume(80);
        EXPECT_FLOAT_EQ(sound.GetMusicVolume(), 40.0f);
        EXPECT_FLOAT_EQ(sound.GetSoundVolume(), 60.0f);
        EXPECT_FLOAT_EQ(sound.GetAmbienceVolume(), 80.0f);
        EXPECT_EQ(sound.GetMemoryUse(), 0);
        sound.StartUpdateThread();
        sound.Shutdown();
        // Registration was refused, so neither the updates nor Stop nor Shutdown may have run the
        // callback.
        EXPECT_EQ(calls, 0);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Looks for two telling words instead of an empty text, so unrelated log lines do not fail the
    // test.
    EXPECT_EQ(log.Text().find("ERROR"), std::string::npos);
    EXPECT_EQ(log.Text().find("Sample"), std::string::npos);
    Timer::SetCounter(nullptr, 0);
}

}  // namespace
