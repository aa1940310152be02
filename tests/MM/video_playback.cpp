// OggVideo on the headless device and a loopback sound device, time driven by
// a swapped counter.
#include <AL/al.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MM/AudioChannel.h"
#include "MM/AudioDeviceOpenAL.h"
#include "MM/OggDecoder.h"
#include "MM/OggVideo.h"
#include "media_fixture.h"
#include "render/device_fixture.h"

using MM::AudioDeviceOpenAL;

namespace {

// Joins a render device, a folder for media files and a loopback sound device, so that both
// picture and sound can be checked without hardware. Time passes only when a test moves
// MediaTest::ticks.
class VideoTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        media_.SetUp();
        ASSERT_TRUE(AudioDeviceOpenAL::OpenLoopback(22050));
        SampleData::ClipSpec clip = Media::RedThenBlue(24);
        clip.withSound = true;
        clip.sound.seconds = 1.0;
        clipPath_ = media_.Write("clip.ogg", SampleData::EncodeTheoraClip(clip));
    }
    void TearDown() override {
        // Deleting buffers needs a live OpenAL context, so this comes before Close. The rest is
        // taken down in the reverse order of SetUp.
        AudioDeviceOpenAL::DeleteDeferredBuffers();
        AudioDeviceOpenAL::Close();
        media_.TearDown();
        DeviceTest::TearDown();
    }

    // Updates in steps of ms, mixing as much sound as passes.
    static void Play(OggVideo& video, int milliseconds, int step = 10) {
        // Two 16-bit values per frame: a 10 ms step gives 22050 * 10 / 1000 = 220 frames and 440
        // values. The division drops the half frame, so the mixed sound runs slightly behind the
        // counter.
        std::vector<int16_t> mix(std::size_t(22050 * step / 1000) * 2);
        for (int t = 0; t < milliseconds; t += step) {
            // The counter and the sound move on before Update, so the video sees the time and the
            // played buffers of the step that has just passed.
            MediaTest::ticks += step;
            AudioDeviceOpenAL::RenderLoopback(mix.data(), int(mix.size() / 2));
            video.Update(float(step) / 1000.0f);
        }
    }

    // The area is painted black first, so a result of 0 means that the video drew nothing. The
    // sampled point is the middle of the picture: 100 + 64 / 2 = 132 and 100 + 48 / 2 = 124. The
    // mask removes alpha.
    uint32_t DrawnCentre(OggVideo& video) {
        Render::device->EnableTexturing(false);
        FillRect(0, 0, Width, Height, 0xFF000000u);
        Render::device->SetColorARGB(0xFFFFFFFFu);
        video.Draw(100, 100, 64, 48);
        return Pixel(132, 124) & 0xFFFFFFu;
    }

    // Wide limits, because Theora is lossy and does not return the exact colours. 0xF01008 has red
    // 240 and blue 8, so it passes; green is not looked at.
    static bool Reddish(uint32_t rgb) { return (rgb >> 16 & 0xFF) > 200 && (rgb & 0xFF) < 60; }
    static bool Bluish(uint32_t rgb) { return (rgb & 0xFF) > 200 && (rgb >> 16 & 0xFF) < 60; }

    static ALint SourceState(OggVideo& video) {
        // 0 is none of OpenAL's source states, so a failed query cannot pass for playing or
        // paused.
        ALint state = 0;
        alGetSourcei(video.GetSoundSource()->GetSource(), AL_SOURCE_STATE, &state);
        return state;
    }

    // The fixture already derives from DeviceTest, so the media helpers come in as a member. A
    // gtest class needs a TestBody before it can be instantiated, and the using lines make the
    // helpers callable from outside.
    struct Media : MediaTest {
        void TestBody() override {}
        using MediaTest::SetUp;
        using MediaTest::TearDown;
        using MediaTest::Write;
        using MediaTest::RedThenBlue;
    } media_;
    std::string clipPath_;
};

TEST_F(VideoTest, ShowsNothingUntilResumedThenTheFrameDue) {
    // Keeps what the constructor prints out of the test output; the text is thrown away.
    testing::internal::CaptureStdout();
    OggVideo video(clipPath_, false, false, true);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(video.HasDecoder());
    ASSERT_NE(video.GetSoundSource(), nullptr);
    EXPECT_TRUE(video.IsPaused());
    // These 300 ms pass while paused and must not count: after resuming, red is expected at 200 ms
    // of playing time and blue at 700 ms.
    Play(video, 300);
    EXPECT_FALSE(video.PictureShown());
    EXPECT_EQ(DrawnCentre(video), 0u);
    EXPECT_FALSE(video.GetSoundSource()->IsPlaying());

    video.SetPaused(false);
    Play(video, 200);
    EXPECT_TRUE(Reddish(DrawnCentre(video))) << std::hex << DrawnCentre(video);
    EXPECT_EQ(SourceState(video), AL_PLAYING);
    Play(video, 500);
    EXPECT_TRUE(Bluish(DrawnCentre(video))) << std::hex << DrawnCentre(video);
    Play(video, 1500);
    EXPECT_TRUE(video.IsFinished());
    EXPECT_TRUE(Bluish(DrawnCentre(video)));  // the last picture stays
}

TEST_F(VideoTest, PauseStopsTheSoundAtOnceAndLongPausesDoNotJump) {
    testing::internal::CaptureStdout();
    OggVideo video(clipPath_, false, false, true);
    testing::internal::GetCapturedStdout();
    video.SetPaused(false);
    Play(video, 200);
    ASSERT_EQ(SourceState(video), AL_PLAYING);
    video.SetPaused(true);
    // Checked with no Update in between, so SetPaused itself must pause the source.
    EXPECT_EQ(SourceState(video), AL_PAUSED);
    // Five seconds pass without an update, far longer than the clip. If they counted, the video
    // would be past its red part after resuming.
    MediaTest::ticks += 5000;
    video.SetPaused(false);
    Play(video, 100);
    EXPECT_EQ(SourceState(video), AL_PLAYING);
    EXPECT_TRUE(Reddish(DrawnCentre(video))) << std::hex << DrawnCentre(video);
}

TEST_F(VideoTest, FadeOutBringsTheGainToZeroAndKeepsIt) {
    testing::internal::CaptureStdout();
    OggVideo video(clipPath_, false, false, true);
    testing::internal::GetCapturedStdout();
    video.SetPaused(false);
    Play(video, 50);
    video.FadeOutSound(0.5f);
    // 250 ms is half of the 0.5 second fade, so the gain should be near 0.5. The bounds leave room
    // for the 50 ms steps.
    Play(video, 250, 50);
    const float midway = video.GetSoundSource()->GetGain();
    EXPECT_GT(midway, 0.3f);
    EXPECT_LT(midway, 0.7f);
    Play(video, 300, 50);
    EXPECT_FLOAT_EQ(video.GetSoundSource()->GetGain(), 0.0f);
    // The fade ended at 500 ms and 550 ms have passed; further updates must not raise the gain
    // again.
    Play(video, 300, 50);
    EXPECT_FLOAT_EQ(video.GetSoundSource()->GetGain(), 0.0f);
}

TEST_F(VideoTest, RestartAfterTheEndPlaysAgain) {
    testing::internal::CaptureStdout();
    OggVideo video(clipPath_, false, false, true);
    video.SetPaused(false);
    Play(video, 2500, 20);
    ASSERT_TRUE(video.IsFinished());
    video.Restart();
    testing::internal::GetCapturedStdout();
    // Restart goes back to the state of a new video: paused, with no picture until it is resumed.
    EXPECT_TRUE(video.IsPaused());
    EXPECT_FALSE(video.IsFinished());
    EXPECT_FALSE(video.PictureShown());
    video.SetPaused(false);
    Play(video, 200);
    EXPECT_TRUE(Reddish(DrawnCentre(video)));
}

TEST_F(VideoTest, UnreadableFilesPrintTheirLineAndDrawNothing) {
    const std::string notOgg = media_.Write("text.ogg", std::string(5000, 'x'));
    const std::string missing = clipPath_ + ".missing";
    // One file opens but holds no Ogg data, the other does not exist. Each has its own message,
    // compared whole, so any extra output fails too.
    const struct {
        std::string path;
        std::string line;
    } cases[] = {{notOgg, "Error while opening file '" + notOgg + "'\n"},
                 {missing, "Unable to open '" + missing + "' for playback.\n"}};
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        OggVideo video(c.path, false, false, true);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
        EXPECT_FALSE(video.HasDecoder());
        EXPECT_EQ(video.GetTexture(), nullptr);
        video.SetPaused(false);
        Play(video, 100);
        EXPECT_EQ(DrawnCentre(video), 0u);
        // A video without a decoder counts as finished, so code that waits for the end is not held
        // up.
        EXPECT_TRUE(video.IsFinished());
    }
}

}  // namespace
