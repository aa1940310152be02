// The OpenAL unit on a loopback device: rendering frames advances every
// source, so nothing waits on real time.
#include <AL/al.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "MM/AudioChannel.h"
#include "MM/AudioDeviceOpenAL.h"
#include "foundation/Log.h"
#include "support/TempFolder.h"

using MM::AudioChannel;
using MM::AudioDeviceOpenAL;

namespace {

// At this rate Tone(kRate) lasts one second and Render(kRate / 2) mixes half a second.
constexpr int kRate = 8000;

// Every test gets a device of its own. Channels are locals of the test bodies, so they are gone
// before TearDown, and Close finds none alive.
class LoopbackTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(AudioDeviceOpenAL::OpenLoopback(kRate)); }
    void TearDown() override {
        // Buffers that a test's channels left behind are deleted while the device is still open.
        AudioDeviceOpenAL::DeleteDeferredBuffers();
        AudioDeviceOpenAL::Close();
    }

    static void Render(int frames) {
        // Two values per frame, since the mix is stereo: 4000 frames fill 8000 values.
        std::vector<int16_t> out(std::size_t(frames) * 2);
        AudioDeviceOpenAL::RenderLoopback(out.data(), frames);
    }

    // frames of a square wave, mono 16-bit.
    static std::vector<int16_t> Tone(int frames) {
        std::vector<int16_t> samples(static_cast<std::size_t>(frames));
        // The sign changes after each 8 samples, from -8000 to 8000, so one period is 16 samples,
        // or 500 Hz at kRate.
        for (int i = 0; i < frames; ++i) samples[std::size_t(i)] = (i / 8) % 2 ? 8000 : -8000;
        return samples;
    }

    // Two bytes per 16-bit sample: Tone(1000) gives 2000.
    static int Bytes(const std::vector<int16_t>& samples) { return int(samples.size() * 2); }

    static ALint SourceState(AudioChannel& channel) {
        ALint state = 0;
        alGetSourcei(channel.GetSource(), AL_SOURCE_STATE, &state);
        return state;
    }
};

TEST_F(LoopbackTest, PlayOnAPlayingSourceDoesNotRestartIt) {
    const auto tone = Tone(kRate);
    auto channel = AudioDeviceOpenAL::CreateStreamChannel(1, kRate, 16, tone.data(), Bytes(tone), false);
    ASSERT_TRUE(channel);
    EXPECT_FALSE(channel->IsPlaying());
    channel->RequestPlay();
    EXPECT_TRUE(channel->IsPlaying());  // pending request counts
    channel->Process();
    Render(kRate / 2);
    ALint offset = 0;
    alGetSourcei(channel->GetSource(), AL_SAMPLE_OFFSET, &offset);
    // Half a second is 4000 frames. The 64 frames of slack accept a source that is slightly
    // behind, here down to 3936.
    EXPECT_GE(offset, kRate / 2 - 64);
    channel->RequestPlay();
    channel->Process();
    ALint after = 0;
    alGetSourcei(channel->GetSource(), AL_SAMPLE_OFFSET, &after);
    // Nothing is rendered between the two readings, so an untouched source answers the very same
    // offset. A plain alSourcePlay on a playing source would start it again from 0.
    EXPECT_EQ(after, offset);
    EXPECT_EQ(SourceState(*channel), AL_PLAYING);
}

TEST_F(LoopbackTest, SharedBufferChannelFinishesAndKeepsTheBuffer) {
    const auto tone = Tone(kRate / 4);
    // 2000 frames, or a quarter of a second; the Render below mixes twice that, so the source is
    // sure to run out.
    const unsigned buffer = AudioDeviceOpenAL::CreateBuffer(1, kRate, 16, tone.data(), Bytes(tone));
    ASSERT_NE(buffer, 0u);
    auto channel = AudioDeviceOpenAL::CreateBufferChannel(buffer, false);
    ASSERT_TRUE(channel);
    channel->RequestPlay();
    channel->Process();
    EXPECT_FALSE(channel->IsFinished());
    Render(kRate / 2);
    // The end is noticed here: the channel lets go of the buffer, which is why none is queued
    // afterwards although the buffer itself still exists.
    channel->Process();
    EXPECT_TRUE(channel->IsFinished());
    EXPECT_EQ(channel->QueuedBuffers(), 0);
    EXPECT_TRUE(alIsBuffer(buffer));
    // OpenAL won't delete a buffer that a source still holds, so the channel goes first.
    channel.reset();
    AudioDeviceOpenAL::DeleteBuffer(buffer);
    EXPECT_FALSE(alIsBuffer(buffer));
}

TEST_F(LoopbackTest, ProcessingLeavesTheNewestProcessedBufferQueued) {
    const auto piece = Tone(kRate / 10);
    auto channel = AudioDeviceOpenAL::CreateStreamChannel(1, kRate, 16, piece.data(), Bytes(piece), false);
    ASSERT_TRUE(channel);
    // QueueData answers false when the data was queued, so false is the good result here.
    EXPECT_FALSE(channel->QueueData(piece.data(), Bytes(piece)));
    EXPECT_FALSE(channel->QueueData(piece.data(), Bytes(piece)));
    channel->RequestPlay();
    channel->Process();
    // Pieces have 800 frames. 1600 + 400 = 2000 frames end inside the third piece, leaving two of
    // the three processed.
    Render(kRate / 10 * 2 + kRate / 20);  // two pieces played, the third half
    channel->Process();
    // Of the two processed buffers one is taken off, so the newer processed one and the one being
    // played remain.
    EXPECT_EQ(channel->QueuedBuffers(), 2);
    EXPECT_EQ(channel->OwnBufferCount(), 2u);
    // With these 800 frames 2800 have been mixed, more than the 2400 queued, so both remaining
    // buffers are processed and the next Process again takes only one.
    Render(kRate / 10);  // all played: two processed
    channel->Process();
    EXPECT_EQ(channel->QueuedBuffers(), 1);
    channel->Process();  // one processed: it goes
    EXPECT_EQ(channel->QueuedBuffers(), 0);
    // Buffers taken off the queue also leave the channel's own list, so the two counts fall
    // together: 2 and 2, later 0 and 0.
    EXPECT_EQ(channel->OwnBufferCount(), 0u);
}

TEST_F(LoopbackTest, PendingStopWithQueuedBuffersIsFinished) {
    const auto tone = Tone(kRate);
    auto channel = AudioDeviceOpenAL::CreateStreamChannel(1, kRate, 16, tone.data(), Bytes(tone), false);
    ASSERT_TRUE(channel);
    EXPECT_FALSE(channel->IsFinished());  // queued, never played, nothing pending
    channel->RequestPause();
    EXPECT_FALSE(channel->IsFinished());
    // Process isn't called in this test, so the source itself stays untouched. The answers below
    // come from the pending request alone, even with a full second of sound still queued.
    channel->RequestStop();
    EXPECT_TRUE(channel->IsFinished());
    EXPECT_FALSE(channel->IsPlaying());
}

TEST_F(LoopbackTest, QueueLevelCountsFoursOfBuffers) {
    const auto piece = Tone(64);
    // Null data with 0 bytes makes a stream channel with an empty queue, so the loop below decides
    // the exact number of buffers.
    auto channel = AudioDeviceOpenAL::CreateStreamChannel(1, kRate, 16, nullptr, 0, false);
    ASSERT_TRUE(channel);
    // The level is the buffer count divided by 4 and rounded down: 11 / 4 gives 2, 12 / 4 gives 3.
    // Counts must rise from pair to pair, because the loop only adds buffers, and the channel
    // isn't played, so none are used up.
    const std::vector<std::pair<int, int>> levels{{8, 2}, {9, 2}, {10, 2}, {11, 2}, {12, 3}};
    for (const auto& [buffers, level] : levels) {
        while (channel->QueuedBuffers() < buffers) ASSERT_FALSE(channel->QueueData(piece.data(), Bytes(piece)));
        EXPECT_EQ(channel->GetQueueLevel(), level) << buffers << " buffers";
    }
}

TEST_F(LoopbackTest, ByteCountFollowsCreationDeletionAndDeferral) {
    // Later checks are relative to this figure, so bytes counted before the test don't matter.
    const int64_t start = AudioDeviceOpenAL::GetBufferBytes();
    const auto tone = Tone(1000);
    const unsigned buffer = AudioDeviceOpenAL::CreateBuffer(1, kRate, 16, tone.data(), Bytes(tone));
    // 1000 mono samples of 2 bytes each.
    EXPECT_EQ(AudioDeviceOpenAL::GetBufferBytes(), start + 2000);
    AudioDeviceOpenAL::DeleteBuffer(buffer);
    EXPECT_EQ(AudioDeviceOpenAL::GetBufferBytes(), start);

    const unsigned queued = AudioDeviceOpenAL::CreateBuffer(1, kRate, 16, tone.data(), Bytes(tone));
    auto channel = AudioDeviceOpenAL::CreateBufferChannel(queued, true);
    ASSERT_TRUE(channel);
    AudioDeviceOpenAL::DeleteBuffer(queued);  // still queued: refused, deferred
    EXPECT_EQ(AudioDeviceOpenAL::DeferredBufferCount(), 1u);
    EXPECT_EQ(AudioDeviceOpenAL::GetBufferBytes(), start + 2000);
    // The channel still holds the buffer, so this attempt fails too and the buffer stays on the
    // list for a later one.
    AudioDeviceOpenAL::DeleteDeferredBuffers();
    EXPECT_EQ(AudioDeviceOpenAL::DeferredBufferCount(), 1u);
    // Destroying the channel frees its source and with it the hold on the buffer; only then can
    // the deferred deletion succeed.
    channel.reset();
    AudioDeviceOpenAL::DeleteDeferredBuffers();
    EXPECT_EQ(AudioDeviceOpenAL::DeferredBufferCount(), 0u);
    EXPECT_EQ(AudioDeviceOpenAL::GetBufferBytes(), start);

    // A stream channel's own buffers go to the deferred list when it goes.
    auto stream = AudioDeviceOpenAL::CreateStreamChannel(1, kRate, 16, tone.data(), Bytes(tone), false);
    EXPECT_EQ(AudioDeviceOpenAL::GetBufferBytes(), start + 2000);
    stream.reset();
    // Deferred is not deleted: the 2000 bytes stay in the count until the list is worked off.
    EXPECT_EQ(AudioDeviceOpenAL::DeferredBufferCount(), 1u);
    AudioDeviceOpenAL::DeleteDeferredBuffers();
    EXPECT_EQ(AudioDeviceOpenAL::GetBufferBytes(), start);
}

TEST_F(LoopbackTest, CloseWithALiveChannelLeavesTheDeviceOpen) {
    auto channel = AudioDeviceOpenAL::CreateStreamChannel(2, kRate, 16, nullptr, 0, false);
    ASSERT_TRUE(channel);
    EXPECT_EQ(AudioDeviceOpenAL::LiveChannels(), 1);
    // Refused because a channel still lives; closing now would take the context away from under
    // its source.
    AudioDeviceOpenAL::Close();
    EXPECT_TRUE(AudioDeviceOpenAL::IsOpen());
    channel.reset();
    EXPECT_EQ(AudioDeviceOpenAL::LiveChannels(), 0);
    AudioDeviceOpenAL::Close();
    EXPECT_FALSE(AudioDeviceOpenAL::IsOpen());
    AudioDeviceOpenAL::Close();  // twice is harmless, the count stays at 0
    EXPECT_EQ(AudioDeviceOpenAL::LiveChannels(), 0);
}

TEST_F(LoopbackTest, MixedSoundFollowsGainAndPause) {
    const auto tone = Tone(kRate);
    auto channel = AudioDeviceOpenAL::CreateStreamChannel(1, kRate, 16, tone.data(), Bytes(tone), false);
    ASSERT_TRUE(channel);
    // Peak of 256 frames after 512 more: the mixer ramps every change.
    auto peak = [] {
        // 768 stereo frames, of which the first 512 are skipped. The 256 left hold 16 periods of
        // the tone, enough to meet its peak.
        std::vector<int16_t> out(768 * 2);
        AudioDeviceOpenAL::RenderLoopback(out.data(), 768);
        int best = 0;
        for (std::size_t i = 512 * 2; i < out.size(); ++i) best = std::max(best, std::abs(int(out[i])));
        return best;
    };
    // Queued but not yet started, so silent. A mixer may dither its output, hence 2 and not 0.
    EXPECT_LE(peak(), 2);
    channel->RequestPlay();
    channel->Process();
    const int full = peak();
    EXPECT_GT(full, 2000);
    // False means no error. The gain acts without a Process call, unlike the play and pause
    // requests.
    EXPECT_FALSE(channel->SetGain(0.5f));
    const int half = peak();
    // Wide bounds around one half: a full peak of 8000 would allow 2001 to 6399.
    EXPECT_LT(half, full * 4 / 5);
    EXPECT_GT(half, full / 4);
    channel->RequestPause();
    channel->Process();
    EXPECT_LE(peak(), 2);
}

TEST_F(LoopbackTest, OpenALErrorIsPrintedAndLoggedWithItsPlace) {
    testsupport::TempFolder folder("mm_error_");
    const std::string logPath = folder.Path() + "/log.htm";
    Log::Instance().Open(logPath, true);
    // OpenAL keeps the error until alGetError reads it, so it can be raised before the capture
    // starts.
    alSourcei(0xFFFFu, AL_LOOPING, AL_TRUE);  // no such source
    testing::internal::CaptureStderr();
    const int line = __LINE__ + 1;
    EXPECT_TRUE(AudioDeviceOpenAL::CheckError("somewhere.cpp", line));
    const std::string err = testing::internal::GetCapturedStderr();
    // Closed before the file is read back, so that all its text has been written.
    Log::Instance().Close();
    char expected[128];
    std::snprintf(expected, sizeof expected, "OpenAL error 0x%04x at somewhere.cpp %d\n", AL_INVALID_NAME, line);
    EXPECT_EQ(err, expected);
    std::stringstream log;
    log << std::ifstream(logPath).rdbuf();
    // The final newline is left out of the search, since only stderr has to match to the last
    // character.
    EXPECT_NE(log.str().find(std::string(expected, std::strlen(expected) - 1)), std::string::npos);
    // The first check took the error out of OpenAL, so the second finds nothing to report.
    EXPECT_FALSE(AudioDeviceOpenAL::CheckError("somewhere.cpp", line));
}

}  // namespace
