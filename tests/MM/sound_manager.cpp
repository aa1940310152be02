// The sound system on a loopback device with the ticks driven here: every
// tick is followed by 0.1 s of mixed frames, so nothing waits on real time.
#include <AL/al.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "MM/AudioChannel.h"
#include "MM/AudioDeviceOpenAL.h"
#include "MM/Manager.h"
#include "MM/SoundSeams.h"
#include "foundation/PackedTextures.h"
#include "sound_support.h"
#include "support/FileText.h"
#include "support/TarBuilder.h"
#include "support/TempFolder.h"

using MM::AudioDeviceOpenAL;
using MM::Manager;
using soundtest::LogCapture;

namespace {

// A tick of 0.1 s is 2205 frames at this rate.
constexpr int kRate = 22050;

// The sound files, and a pack holding one that is nowhere on disk.
class SoundFiles : public ::testing::Environment {
public:
    void SetUp() override {
        // The loopback device needs no output; OpenAL reads this before its first call.
        setenv("ALSOFT_DRIVERS", "null", 1);
        folder_ = std::make_unique<testsupport::TempFolder>("mm_sound_");
        previous_ = std::filesystem::current_path();
        // From here on samples are named by relative paths, and these must resolve inside the
        // temporary folder.
        std::filesystem::current_path(folder_->Path());
        // Lengths in ticks of 0.1 s: click 2, quiet 5, loud 15, long 30. The tick counts in the
        // tests rest on these.
        soundtest::WriteTone("click.ogg", 0.2);
        soundtest::WriteTone("quiet.ogg", 0.5, 0.05f);
        soundtest::WriteTone("loud.ogg", 1.5, 0.6f);
        soundtest::WriteTone("long.ogg", 3.0);
        testsupport::WriteFile("broken.ogg", "OggS, and then nothing that decodes");
        SampleData::ToneSpec tone;
        tone.seconds = 0.5;
        testsupport::WriteFile("sounds.tar",
                               testsupport::MakeTar({{"packed/ambience.ogg", SampleData::EncodeVorbisTone(tone)}}));
        // Comes last, when sounds.tar is written and the current folder is the one that holds it.
        PackedTextures::Instance();
    }
    void TearDown() override {
        // The process steps out of the folder before the object that owns it is destroyed.
        std::filesystem::current_path(previous_);
        folder_.reset();
    }

private:
    std::unique_ptr<testsupport::TempFolder> folder_;
    std::filesystem::path previous_;
};

// Registered while statics are initialised, so SetUp runs once before the first test. GoogleTest
// takes ownership of the object and deletes it.
const auto* const kSoundFiles = ::testing::AddGlobalTestEnvironment(new SoundFiles);

// Each test has its own Manager, so channel ids start again at 1 and tests may name them outright.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(AudioDeviceOpenAL::OpenLoopback(kRate));
        log_ = std::make_unique<LogCapture>("sound_log.htm");
    }
    void TearDown() override {
        // Stop releases the channels and Shutdown closes the device. The two checks at the end
        // make a test fail if one of its channels stayed alive or the device stayed open.
        sound_.Stop();
        sound_.Shutdown();
        log_.reset();
        EXPECT_EQ(AudioDeviceOpenAL::LiveChannels(), 0);
        EXPECT_FALSE(AudioDeviceOpenAL::IsOpen());
    }

    // Volume is fixed at 1.0 here, so a gain read in a test is the product of track, fade and kind
    // volumes alone.
    bool Add(const std::string& id, const std::string& path, int mode, int mix = 2, const std::string& group = "",
             int volumeMode = 0, bool pausable = true) {
        return sound_.AddSample(id, path, mode, mix, 1.0f, group, volumeMode, 0.0f, pausable);
    }

    // One tick and the 0.1 s it stands for; the loudest sample mixed in it.
    int Tick() {
        // The update comes before the mixing, so a request made since the last tick is already
        // heard in this tick's frames.
        sound_.Update(0.1f);
        std::vector<int16_t> out(std::size_t(kRate / 10) * 2);
        AudioDeviceOpenAL::RenderLoopback(out.data(), kRate / 10);
        int peak = 0;
        for (int16_t s : out) peak = std::max(peak, std::abs(int(s)));
        return peak;
    }
    void Ticks(int count) {
        for (int i = 0; i < count; ++i) Tick();
    }

    float Gain(int id) {
        MM::AudioChannel* source = sound_.GetChannelSource(id);
        // No real gain is negative, so -1 can't be mistaken for the gain of a silent channel.
        return source != nullptr ? source->GetGain() : -1.0f;
    }
    bool SourcePlaying(int id) {
        MM::AudioChannel* source = sound_.GetChannelSource(id);
        return source != nullptr && source->IsPlaying();
    }

    std::unique_ptr<LogCapture> log_;
    Manager sound_;
};

TEST_F(SoundTest, SamplesAddedInAnyOrderAreFoundAndUnknownNamesAreLogged) {
    EXPECT_EQ(sound_.PlaySample("anything", false), -1);  // empty table
    EXPECT_NE(log_->Text().find("Sample not found: anything"), std::string::npos);
    // Added out of order, then asked for in alphabetical order: a table whose lookup relies on
    // sorting has to keep itself sorted on every insertion.
    for (const char* id : {"m", "c", "x", "a", "q", "b"}) ASSERT_TRUE(Add(id, "click.ogg", MM::ModeNone, 10));
    for (const char* id : {"a", "b", "c", "m", "q", "x"}) EXPECT_GT(sound_.PlaySample(id, false), 0) << id;
    EXPECT_EQ(sound_.PlaySample("nothing", false), -1);
    EXPECT_NE(log_->Text().find("Sample not found: nothing"), std::string::npos);
}

TEST_F(SoundTest, MixLimitAndChannelIds) {
    ASSERT_TRUE(Add("click", "click.ogg", MM::ModeCache, 2));
    EXPECT_EQ(sound_.PlaySample("click", false), 1);
    EXPECT_EQ(sound_.PlaySample("missing", false), -1);  // uses no id
    EXPECT_EQ(sound_.PlaySample("click", false), 2);
    const std::string before = log_->Text();
    EXPECT_EQ(sound_.PlaySample("click", false), -1);
    // A start refused by the mix limit leaves no log line, unlike one with an unknown name.
    EXPECT_EQ(log_->Text(), before);
    // A channel that plays out is released by the ticks, and frees its place.
    Ticks(5);
    EXPECT_FALSE(sound_.IsSamplePlaying(1));
    // Id 3, not 4: the start refused above used up no id. Ids of released channels aren't handed
    // out again either.
    EXPECT_EQ(sound_.PlaySample("click", false), 3);
    EXPECT_TRUE(sound_.StopSample(3));
    // Its channel has already gone, so a second stop finds nothing and answers false.
    EXPECT_FALSE(sound_.StopSample(3));
    EXPECT_EQ(sound_.PlaySample("click", false), 4);
}

TEST_F(SoundTest, DuplicateIdKeepsTheFirstDescription) {
    ASSERT_TRUE(Add("dup", "click.ogg", MM::ModeNone));
    EXPECT_FALSE(Add("dup", "broken.ogg", MM::ModeNone));
    EXPECT_NE(log_->Text().find("dup"), std::string::npos);
    // More ids are added around it, one of them with the same beginning, so the lookup must tell
    // "dup" from "dupe".
    for (const char* id : {"z", "a", "dupe"}) Add(id, "click.ogg", MM::ModeNone);
    // A start that works proves that click.ogg was kept, as broken.ogg would give -1.
    EXPECT_GT(sound_.PlaySample("dup", false), 0);
}

TEST_F(SoundTest, BadFilesFailWithTheirLogLines) {
    EXPECT_FALSE(Add("bad", "broken.ogg", MM::ModeCache));  // cached without a group: loaded now
    // With a group the file isn't opened until the upload or the start, so adding it succeeds
    // although the file is bad.
    ASSERT_TRUE(Add("grouped", "broken.ogg", MM::ModeCache, 2, "g"));
    sound_.UploadSampleGroup("g");
    EXPECT_NE(log_->Text().find("cannot load \"broken.ogg\""), std::string::npos);
    EXPECT_EQ(sound_.PlaySample("grouped", false), -1);
    EXPECT_NE(log_->Text().find("Can't load sample: grouped"), std::string::npos);
    // A stream is opened only when it is played, so a missing file goes unnoticed until then.
    ASSERT_TRUE(Add("stream", "no-such-file.ogg", MM::ModeStream));
    EXPECT_EQ(sound_.PlaySample("stream", false), -1);
}

TEST_F(SoundTest, KindVolumesScaleOnlyTheirChannels) {
    ASSERT_TRUE(Add("music", "long.ogg", MM::ModeStream, 2, "", MM::VolumeMusic));
    ASSERT_TRUE(Add("effect", "click.ogg", MM::ModeCache, 2, "", MM::VolumeSound));
    ASSERT_TRUE(Add("plain", "click.ogg", MM::ModeCache));
    const int music = sound_.PlaySample("music", true);
    const int effect = sound_.PlaySample("effect", true);
    const int plain = sound_.PlaySample("plain", true);
    // The track plays a sample without a kind of its own. Being the track is what ties it to the
    // music volume.
    ASSERT_TRUE(sound_.PlayTrack("plain", true, 0.8f));
    const int track = sound_.GetTrackId();
    sound_.SetMusicVolume(50);
    EXPECT_FLOAT_EQ(sound_.GetMusicVolume(), 50.0f);
    EXPECT_FLOAT_EQ(Gain(music), 0.5f);
    // 0.8 of the track times 50 / 100 of the music volume. The gains change at once, with no tick
    // in between.
    EXPECT_FLOAT_EQ(Gain(track), 0.4f);
    EXPECT_FLOAT_EQ(Gain(effect), 1.0f);
    EXPECT_FLOAT_EQ(Gain(plain), 1.0f);
    sound_.SetSoundVolume(20);
    EXPECT_FLOAT_EQ(Gain(effect), 0.2f);
    // A sample added with volume mode 0 follows the sound volume, just like VolumeSound.
    EXPECT_FLOAT_EQ(Gain(plain), 0.2f);
    EXPECT_FLOAT_EQ(Gain(track), 0.4f);
}

TEST_F(SoundTest, PauseActsOnceAndSparesNonPausableChannels) {
    ASSERT_TRUE(Add("a", "long.ogg", MM::ModeCache));
    ASSERT_TRUE(Add("menu", "long.ogg", MM::ModeCache, 2, "", 0, false));
    const int a = sound_.PlaySample("a", true);
    const int b = sound_.PlaySample("a", true);
    const int menu = sound_.PlaySample("menu", true);
    Ticks(1);
    ASSERT_TRUE(SourcePlaying(a));
    // Pausing is only requested here; the sources obey at the next tick, which is why a Ticks(1)
    // follows each change.
    sound_.SetPause(true);
    Ticks(1);
    EXPECT_FALSE(SourcePlaying(a));
    EXPECT_TRUE(sound_.IsSamplePlaying(a));  // paused is still playing
    EXPECT_TRUE(SourcePlaying(menu));
    // One channel is resumed on its own while the system as a whole stays paused.
    EXPECT_TRUE(sound_.SetPauseSample(a, false));
    // If this call acted again, it would pause the channel that was just resumed.
    sound_.SetPause(true);  // already paused: nothing
    Ticks(1);
    EXPECT_TRUE(SourcePlaying(a));
    EXPECT_FALSE(SourcePlaying(b));
    EXPECT_TRUE(sound_.SetPauseSample(a, true));
    sound_.SetPause(false);  // resumes the one paused on its own too
    Ticks(1);
    EXPECT_TRUE(SourcePlaying(a));
    EXPECT_TRUE(SourcePlaying(b));
    EXPECT_FALSE(sound_.SetPauseSample(999, true));
}

TEST_F(SoundTest, PlayTrackStopsTheOldTrackAndAFailedStartLeavesNone) {
    ASSERT_TRUE(Add("one", "long.ogg", MM::ModeStream));
    ASSERT_TRUE(Add("two", "long.ogg", MM::ModeStream));
    ASSERT_TRUE(Add("bad", "broken.ogg", MM::ModeNone));
    ASSERT_TRUE(sound_.PlayTrack("one", true, 1.0f));
    const int one = sound_.GetTrackId();
    ASSERT_TRUE(sound_.PlayTrack("two", true, 1.0f));
    // The old track is stopped inside PlayTrack, without waiting for a tick.
    EXPECT_FALSE(sound_.IsSamplePlaying(one));
    EXPECT_NE(sound_.GetTrackId(), one);
    EXPECT_FALSE(sound_.PlayTrack("bad", false, 1.0f));
    // The old track isn't brought back when the new one fails to start, so there is no track left
    // to stop or to set a volume on.
    EXPECT_EQ(sound_.GetTrackId(), -1);
    EXPECT_FALSE(sound_.StopTrack());
    EXPECT_FALSE(sound_.SetTrackVolume(0.5f));
}

TEST_F(SoundTest, GroupsLoadAndFreeTheirSamples) {
    ASSERT_TRUE(Add("cached", "long.ogg", MM::ModeCache, 2, "level"));
    ASSERT_TRUE(Add("streamed", "long.ogg", MM::ModeStream, 2, "level"));
    const int64_t empty = sound_.GetMemoryUse();
    // The descriptions alone already count, so the figure isn't 0 with nothing loaded. Later
    // figures are compared with this one.
    EXPECT_EQ(empty, 240);
    // Not uploaded: decoded for this start.
    const int first = sound_.PlaySample("cached", false);
    EXPECT_GT(first, 0);
    sound_.StopSample(first);
    sound_.UploadSampleGroup("level");
    const int64_t loaded = sound_.GetMemoryUse();
    EXPECT_GT(loaded, empty + 100);  // three seconds of 16-bit sound in one buffer
    EXPECT_GT(sound_.PlaySample("cached", false), 0);
    EXPECT_GT(sound_.PlaySample("streamed", false), 0);
    // The playing channel holds the group's buffer, so it must be stopped before the group can
    // give the buffer back.
    sound_.Stop();
    sound_.ReleaseSampleGroup("level");
    // A buffer that couldn't be deleted at once waits on the deferred list and still counts as
    // memory, so the list is worked off before measuring.
    AudioDeviceOpenAL::DeleteDeferredBuffers();
    EXPECT_EQ(sound_.GetMemoryUse(), empty);
    // The description outlives the release: the sample is simply decoded for its start again.
    EXPECT_GT(sound_.PlaySample("cached", false), 0);
}

TEST_F(SoundTest, StreamCacheSampleInsideAPackPlays) {
    // Without the file on disk, a start that works can only have read it from the pack.
    ASSERT_FALSE(std::filesystem::exists("packed/ambience.ogg"));
    ASSERT_TRUE(Add("amb", "packed/ambience.ogg", MM::ModeStreamCache, 2, "", MM::VolumeAmbience));
    ASSERT_TRUE(Add("amb2", "packed/ambience.ogg", MM::ModeStreamCache, 2, "g"));
    ASSERT_TRUE(Add("disk", "click.ogg", MM::ModeStreamCache));
    const int id = sound_.PlaySample("amb", false);
    ASSERT_GT(id, 0);
    EXPECT_GT(Tick(), 1000);
    EXPECT_GT(sound_.PlaySample("amb", false), 0);  // rewound for the second start
    // Its group wasn't uploaded, and the start works all the same.
    EXPECT_GT(sound_.PlaySample("amb2", false), 0);
    EXPECT_GT(sound_.PlaySample("disk", false), 0);
}

TEST_F(SoundTest, PlaySampleAtSpeedRaisesTheRate) {
    ASSERT_TRUE(Add("c", "long.ogg", MM::ModeCache));
    const int id = sound_.PlaySampleAtSpeed("c", 2.0f);
    ASSERT_GT(id, 0);
    ALfloat pitch = 0;
    // Read from the OpenAL source itself, so the speed is known to have reached it and not only
    // the Manager.
    alGetSourcef(sound_.GetChannelSource(id)->GetSource(), AL_PITCH, &pitch);
    EXPECT_FLOAT_EQ(pitch, 2.0f);
}

TEST_F(SoundTest, FadesOfZeroTimeAndThresholds) {
    ASSERT_TRUE(Add("s", "long.ogg", MM::ModeCache, 5));
    const int still = sound_.PlaySample("s", true);
    const int out = sound_.PlaySample("s", true);
    const int quiet = sound_.PlaySample("s", true);
    // A fade of 0 seconds is accepted but changes nothing: it does not jump to its target.
    EXPECT_TRUE(sound_.FadeSample(still, 0.0f, 0.0f));
    // A fade that ends at 0.05 or below stops the channel, while the next one, ending at 0.06,
    // leaves its channel playing softly.
    EXPECT_TRUE(sound_.FadeSample(out, 0.3f, 0.05f));
    EXPECT_TRUE(sound_.FadeSample(quiet, 0.3f, 0.06f));
    EXPECT_FALSE(sound_.FadeSample(999, 1.0f, 0.0f));
    // 0.6 s is twice the fade time, so both fades have surely ended.
    Ticks(6);
    EXPECT_FLOAT_EQ(Gain(still), 1.0f);
    EXPECT_FLOAT_EQ(sound_.GetSampleVolume(still), 1.0f);
    EXPECT_FALSE(sound_.IsSamplePlaying(out));
    EXPECT_TRUE(sound_.IsSamplePlaying(quiet));
    EXPECT_NEAR(Gain(quiet), 0.06f, 1e-6);
}

TEST_F(SoundTest, AReplacedFadeStartsFromTheVolumeBeforeTheFirst) {
    ASSERT_TRUE(Add("s", "long.ogg", MM::ModeCache));
    const int id = sound_.PlaySample("s", true);
    sound_.FadeSample(id, 2.0f, 0.0f);
    Ticks(10);
    // Halfway through: 1 - 1.0 s / 2.0 s.
    EXPECT_NEAR(Gain(id), 0.5f, 1e-4);
    EXPECT_NEAR(sound_.GetSampleVolume(id), 0.5f, 1e-4);
    sound_.FadeSample(id, 2.0f, 1.0f);
    // The new fade starts from 1.0, the volume before the first fade, and not from the 0.5 reached
    // so far. It runs from 1.0 to 1.0, so the value is back at once, while the source follows at
    // the next tick.
    EXPECT_FLOAT_EQ(sound_.GetSampleVolume(id), 1.0f);
    Tick();
    EXPECT_FLOAT_EQ(Gain(id), 1.0f);
}

TEST_F(SoundTest, FadeAndFadeOutAllSampleSpareOrIncludeTheTrack) {
    ASSERT_TRUE(Add("s", "long.ogg", MM::ModeCache, 5));
    ASSERT_TRUE(sound_.PlayTrack("s", true, 1.0f));
    const int track = sound_.GetTrackId();
    const int other = sound_.PlaySample("s", true);
    // Leaves the track alone; the plain Fade further down includes it.
    sound_.FadeOutAllSample(0.1f);
    Ticks(3);
    EXPECT_TRUE(sound_.IsSamplePlaying(track));
    EXPECT_FALSE(sound_.IsSamplePlaying(other));
    sound_.Fade(0.2f, 0.5f);
    Ticks(3);
    EXPECT_FLOAT_EQ(Gain(track), 0.5f);
    EXPECT_TRUE(sound_.FadeOutTrack(0.1f));
    Ticks(3);
    // When the fade-out has ended the track is forgotten as well, so a second fade-out has nothing
    // to act on.
    EXPECT_EQ(sound_.GetTrackId(), -1);
    EXPECT_FALSE(sound_.FadeOutTrack(0.1f));
}

TEST_F(SoundTest, ChangeTrack) {
    ASSERT_TRUE(Add("one", "long.ogg", MM::ModeStream));
    ASSERT_TRUE(Add("two", "long.ogg", MM::ModeStream));
    // With no track: the new one starts after half the time and fades in.
    sound_.ChangeTrack("one", 2.0f);
    // 0.9 s, one tick short of half the time.
    Ticks(9);
    EXPECT_EQ(sound_.GetTrackId(), -1);
    Tick();
    const int one = sound_.GetTrackId();
    ASSERT_GT(one, 0);
    EXPECT_NEAR(Gain(one), 0.1f, 1e-4);  // the tick that started it advanced its fade
    Ticks(4);
    // Five of the ten fade ticks have passed, the one that started the track included.
    EXPECT_NEAR(Gain(one), 0.5f, 1e-4);
    Ticks(5);
    EXPECT_FLOAT_EQ(Gain(one), 1.0f);
    // Time 0: nothing audible, and the countdown never fires.
    sound_.ChangeTrack("two", 0.0f);
    Ticks(5);
    // The old track neither fades nor gives way, even though the call named another one.
    EXPECT_EQ(sound_.GetTrackId(), one);
    EXPECT_FLOAT_EQ(Gain(one), 1.0f);
    // A full change: out over the first half, the other in over the second.
    sound_.ChangeTrack("two", 1.0f);
    // The first half is over after 5 ticks and the new track is playing in the sixth. Four more
    // ticks make up the full second.
    Ticks(6);
    EXPECT_FALSE(sound_.IsSamplePlaying(one));
    const int two = sound_.GetTrackId();
    EXPECT_GT(two, one);
    Ticks(4);
    EXPECT_FLOAT_EQ(Gain(two), 1.0f);
}

TEST_F(SoundTest, LoopingStreamsPlayOnAndOthersLeaveAfterTheirEnd) {
    ASSERT_TRUE(Add("s", "click.ogg", MM::ModeStream, 5));
    const int looping = sound_.PlaySample("s", true);
    const int once = sound_.PlaySample("s", false);
    Ticks(10);  // five times the file's length
    EXPECT_TRUE(sound_.IsSamplePlaying(looping));
    // The sound is measured too, since a channel can be listed as playing and still have run dry.
    EXPECT_GT(Tick(), 1000);
    EXPECT_FALSE(sound_.IsSamplePlaying(once));
}

namespace {
int calls = 0;
// Counts in the shared total and in the caller's own number. The argument must point to an int
// that lives until the sound is released, because the call is made then.
void CountCall(void* argument) {
    ++calls;
    ++*static_cast<int*>(argument);
}
}  // namespace

TEST_F(SoundTest, CallbackEndsALoopingCachedSoundButNotALoopingStream) {
    ASSERT_TRUE(Add("cached", "click.ogg", MM::ModeCache));
    ASSERT_TRUE(Add("streamed", "click.ogg", MM::ModeStream));
    const int cached = sound_.PlaySample("cached", true);
    const int streamed = sound_.PlaySample("streamed", true);
    int cachedCalls = 0, streamCalls = 0;
    // Looped past its 0.2 s length with no callback set, which shows that the loop would go on by
    // itself.
    Ticks(5);
    ASSERT_TRUE(sound_.IsSamplePlaying(cached));
    EXPECT_TRUE(sound_.SetSampleCallback(cached, &CountCall, &cachedCalls));
    EXPECT_TRUE(sound_.SetSampleCallback(streamed, &CountCall, &streamCalls));
    EXPECT_FALSE(sound_.SetSampleCallback(999, &CountCall, &streamCalls));
    Ticks(6);
    // With a callback the cached sound plays its current pass to the end and is then released,
    // with one call.
    EXPECT_FALSE(sound_.IsSamplePlaying(cached));
    EXPECT_EQ(cachedCalls, 1);
    EXPECT_TRUE(sound_.IsSamplePlaying(streamed));
    EXPECT_EQ(streamCalls, 0);
    sound_.StopSample(streamed);
    // The callback of the stream wasn't lost, only waiting: stopping the channel calls it at once.
    EXPECT_EQ(streamCalls, 1);
}

TEST_F(SoundTest, QueuedStreamFollowsTheCurrentPassOfALoopingOne) {
    ASSERT_TRUE(Add("quiet", "quiet.ogg", MM::ModeStream));
    ASSERT_TRUE(Add("loud", "loud.ogg", MM::ModeStream));
    const int id = sound_.PlaySample("quiet", true);
    std::vector<int> peaks;
    // Three ticks of the first quiet pass, so the stream is queued while 0.2 s of that pass are
    // still to come.
    for (int i = 0; i < 3; ++i) peaks.push_back(Tick());
    ASSERT_TRUE(sound_.QueueSample("loud", id, 1.0f));
    // Three seconds, twice the length of loud.ogg, so it must loop in its turn to be heard up to
    // the end.
    for (int i = 0; i < 30; ++i) peaks.push_back(Tick());
    EXPECT_TRUE(sound_.IsSamplePlaying(id));
    // The files are written with strengths of 0.6 and 0.05, so a peak above 5000 can come only
    // from the loud one.
    const auto loud = std::find_if(peaks.begin(), peaks.end(), [](int p) { return p > 5000; });
    ASSERT_NE(loud, peaks.end());
    // Index 4 is the fifth tick, in which the 0.5 s of the quiet pass end.
    EXPECT_GE(loud - peaks.begin(), 4);  // not before the quiet pass ended
    // The quiet file does not come back.
    EXPECT_TRUE(std::all_of(loud + 2, peaks.end(), [](int p) { return p > 5000; }));
    EXPECT_FALSE(sound_.QueueSample("loud", 999, 1.0f));
    EXPECT_FALSE(sound_.QueueSample("nothing", id, 1.0f));
}

TEST_F(SoundTest, StopSampleReleasesEveryQueuedSuccessor) {
    ASSERT_TRUE(Add("a", "long.ogg", MM::ModeCache));
    ASSERT_TRUE(Add("b", "click.ogg", MM::ModeNone));
    const int id = sound_.PlaySample("a", true);
    int mine = 0;
    calls = 0;
    ASSERT_TRUE(sound_.SetSampleCallback(id, &CountCall, &mine));
    ASSERT_TRUE(sound_.QueueSample("b", id, 1.0f));
    ASSERT_TRUE(sound_.QueueSample("a", id, 0.5f));
    EXPECT_TRUE(sound_.StopSample(id));
    // One call for the playing sound and one for each of the two queued behind it: successors
    // share the callback of the channel they were queued on.
    EXPECT_EQ(mine, 3);
    EXPECT_FALSE(sound_.IsSamplePlaying(id));
    // The sources of sounds that hadn't started yet are released as well.
    EXPECT_EQ(AudioDeviceOpenAL::LiveChannels(), 0);
}

TEST_F(SoundTest, QueuedSoundsPlayOneAfterAnother) {
    ASSERT_TRUE(Add("click", "click.ogg", MM::ModeCache));
    const int id = sound_.PlaySample("click", false);
    ASSERT_TRUE(sound_.QueueSample("click", id, 1.0f));
    // One playing and two queued make three, over the mix limit of 2, and still none is refused.
    ASSERT_TRUE(sound_.QueueSample("click", id, 1.0f));
    Ticks(4);
    EXPECT_TRUE(sound_.IsSamplePlaying(id));  // the same id carries the chain
    // Ten ticks in all for three clicks of 0.2 s each, which leaves room for the gaps between
    // them.
    Ticks(6);
    EXPECT_FALSE(sound_.IsSamplePlaying(id));
    // Queued sounds did not count against the mix limit.
    EXPECT_GT(sound_.PlaySample("click", false), 0);
    // Both starts fit the limit of 2, so the finished chain has given back its place.
    EXPECT_GT(sound_.PlaySample("click", false), 0);
}

TEST_F(SoundTest, PausedStreamsAreStillFilled) {
    ASSERT_TRUE(Add("s", "long.ogg", MM::ModeStream));
    const int id = sound_.PlaySample("s", true);
    Tick();
    sound_.SetPause(true);
    Tick();
    // Read after the tick that carried out the pause, so that no buffer is being played any more.
    const int before = sound_.GetChannelSource(id)->QueuedBuffers();
    Ticks(3);
    // The paused source uses nothing up while the updates go on decoding, so the queue can only
    // grow.
    EXPECT_GT(sound_.GetChannelSource(id)->QueuedBuffers(), before);
    EXPECT_FALSE(SourcePlaying(id));
}

TEST_F(SoundTest, FrozenTicksDoNothing) {
    ASSERT_TRUE(Add("s", "click.ogg", MM::ModeCache));
    const int id = sound_.PlaySample("s", false);
    sound_.Freeze();
    // One second is mixed, five times the length of the click, yet the channel isn't released,
    // because a frozen Update does no work.
    Ticks(10);
    EXPECT_TRUE(sound_.IsSamplePlaying(id));
    EXPECT_FALSE(SourcePlaying(id) && sound_.GetChannelSource(id)->QueuedBuffers() == 0);
    // If this pause were kept, the click would stay paused after Unfreeze and the last check would
    // fail.
    sound_.SetPause(true);  // ignored while frozen
    sound_.Unfreeze();
    Ticks(6);
    EXPECT_FALSE(sound_.IsSamplePlaying(id));
}

TEST_F(SoundTest, StopEndsEverythingAndKindVolumesStay) {
    ASSERT_TRUE(Add("s", "long.ogg", MM::ModeStream));
    sound_.SetAmbienceVolume(30);
    sound_.PlayTrack("s", true, 1.0f);
    sound_.PlaySample("s", false);
    sound_.Stop();
    EXPECT_EQ(sound_.GetTrackId(), -1);
    // The track and the plain sample are both gone before the next tick.
    EXPECT_EQ(AudioDeviceOpenAL::LiveChannels(), 0);
    // The kind volumes are settings of the system and not of its channels, so stopping leaves them
    // as they were.
    EXPECT_FLOAT_EQ(sound_.GetAmbienceVolume(), 30.0f);
}

}  // namespace

namespace {

TEST_F(SoundTest, TheSeamsReachTheSoundSystem) {
    MM::SoundSeams seams(sound_);
    // One object serves both interfaces: samples are added and uploaded through this one and
    // played through SoundOutput. Both act on the same sound_, where the results are checked.
    Core::SampleGroups& groups = seams;
    groups.AddSample("click", "click.ogg", MM::ModeCache, 1, 0.5f, "G", MM::VolumeSound, 0.25f, false);
    groups.UploadSampleGroup("G");
    const int64_t uploaded = sound_.GetMemoryUse();
    EXPECT_GT(uploaded, 120);
    Core::SoundOutput& output = seams;
    output.PlaySample("click");
    // The interface hands back no id, but on a fresh Manager the first start is number 1.
    EXPECT_TRUE(sound_.IsSamplePlaying(1));
    EXPECT_FLOAT_EQ(sound_.GetSampleVolume(1), 0.5f);
    EXPECT_EQ(sound_.PlaySample("click", false), -1);  // mix 1
    output.SetPause(true);
    Tick();
    // The last argument of AddSample made this sample not pausable, so it plays through the pause.
    EXPECT_TRUE(SourcePlaying(1));  // not pausable
    // Released while its channel is still playing; Shutdown right after has to cope with that and
    // still close the device.
    groups.ReleaseSampleGroup("G");
    output.Shutdown();
    EXPECT_FALSE(AudioDeviceOpenAL::IsOpen());
    // After Shutdown a start answers -1. TearDown then calls Stop and Shutdown once more, so both
    // must bear being repeated.
    EXPECT_EQ(sound_.PlaySample("click", false), -1);
}

}  // namespace
