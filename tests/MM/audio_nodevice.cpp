// A process in which no OpenAL device opens: everything answers "none" and
// nothing is written to stderr or to the log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "MM/AudioChannel.h"
#include "MM/AudioDeviceOpenAL.h"
#include "MM/OggVideo.h"
#include "sampledata/OggMedia.h"
#include "foundation/Log.h"
#include "foundation/Timer.h"
#include "support/TempFolder.h"

using MM::AudioDeviceOpenAL;

namespace {

int64_t fakeTicks = 0;
int64_t FakeCounter() { return fakeTicks; }

TEST(NoAudioDevice, EverythingAnswersNoneSilently) {
    // Read once per process by OpenAL Soft, before its first call.
    setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    Timer::SetCounter(&FakeCounter, 1000);
    testsupport::TempFolder folder("mm_nodevice_");
    const std::string logPath = folder.Path() + "/log.htm";
    Log::Instance().Open(logPath, true);
    std::stringstream before;
    before << std::ifstream(logPath).rdbuf();

    testing::internal::CaptureStderr();
    EXPECT_FALSE(AudioDeviceOpenAL::EnsureOpen());
    EXPECT_FALSE(AudioDeviceOpenAL::CreateStreamChannel(2, 44100, 16, nullptr, 0, false));
    EXPECT_FALSE(AudioDeviceOpenAL::CreateBufferChannel(1, false));
    EXPECT_EQ(AudioDeviceOpenAL::CreateBuffer(1, 22050, 16, "ab", 2), 0u);
    AudioDeviceOpenAL::DeleteBuffer(7);
    AudioDeviceOpenAL::DeleteDeferredBuffers();
    EXPECT_FALSE(AudioDeviceOpenAL::CheckError(__FILE__, __LINE__));
    fakeTicks += 6000;  // past the retry pause: asked again, still nothing
    EXPECT_FALSE(AudioDeviceOpenAL::EnsureOpen());
    AudioDeviceOpenAL::Close();
    EXPECT_EQ(AudioDeviceOpenAL::LiveChannels(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    Log::Instance().Close();
    std::stringstream after;
    after << std::ifstream(logPath).rdbuf();
    EXPECT_EQ(after.str().find("OpenAL"), std::string::npos);
    EXPECT_EQ(after.str().find("ERROR"), std::string::npos);
    Timer::SetCounter(nullptr, 0);
}

TEST(NoAudioDevice, VideoPlaysSilentlyToItsEnd) {
    setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    Timer::SetCounter(&FakeCounter, 1000);
    testsupport::TempFolder folder("mm_nodevice_");
    SampleData::ClipSpec clip;
    clip.frames = 12;
    clip.withSound = true;
    clip.sound.seconds = 0.5;
    const std::string path = folder.Path() + "/clip.ogg";
    ASSERT_TRUE(SampleData::WriteBytes(path, SampleData::EncodeTheoraClip(clip)));
    testing::internal::CaptureStdout();
    OggVideo video(path, false, true, true);  // no picture: no drawing device needed
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(video.HasDecoder());
    EXPECT_EQ(video.GetSoundSource(), nullptr);
    video.SetPaused(false);
    int updates = 0;
    for (; updates < 500 && !video.IsFinished(); ++updates) {
        fakeTicks += 20;
        video.Update(0.02f);
    }
    EXPECT_TRUE(video.IsFinished());
    EXPECT_GT(updates, 20);  // it followed the clock, about half a second
    EXPECT_LT(updates, 100);
    Timer::SetCounter(nullptr, 0);
}

}  // namespace
