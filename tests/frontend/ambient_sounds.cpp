// The main menu's ambient samples: the file's sections, keys and range
// lists, the picks, and the schedule's sound calls, recorded on their way to
// the sound system mixing into a loopback device.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "MM/AudioChannel.h"
#include "MM/AudioDeviceOpenAL.h"
#include "MM/Manager.h"
#include "MM/Sample.h"
#include "foundation/Random.h"
#include "foundation/files_fixture.h"
#include "game/frontend/AmbientSoundList.h"
#include "sampledata/OggMedia.h"
#include "support/TempFolder.h"

namespace {

using Range = AmbientRangeList;

// Every call as text, then forwarded to the sound system.
class Recorder : public AmbientSoundOutput {
public:
    // The call is forwarded first because its channel id is kept for the tests. Only the two play
    // methods fill the channels list, so its first entry belongs to the first sample started.
    int Play(const std::string& name, bool loop, float volume, bool isTrack, float speed) override
    {
        const int id = AmbientSoundOutput::Play(name, loop, volume, isTrack, speed);
        Note("Play " + name + " " + B(loop) + " " + F(volume) + " " + B(isTrack) + " " + F(speed));
        channels.push_back(id);
        return id;
    }
    int PlaySample(const std::string& name, bool loop) override
    {
        const int id = AmbientSoundOutput::PlaySample(name, loop);
        Note("PlaySample " + name + " " + B(loop));
        channels.push_back(id);
        return id;
    }
    // The id is left out of the text of this and the next two calls, so expected lists need no
    // channel numbers.
    bool SetSampleVolume(int id, float volume) override
    {
        Note("SetSampleVolume " + F(volume));
        return AmbientSoundOutput::SetSampleVolume(id, volume);
    }
    bool SetSamplePan(int id, float pan) override
    {
        Note("SetSamplePan " + F(pan));
        return AmbientSoundOutput::SetSamplePan(id, pan);
    }
    bool FadeSample(int id, float time, float volume) override
    {
        Note("FadeSample " + F(time) + " " + F(volume));
        return AmbientSoundOutput::FadeSample(id, time, volume);
    }
    std::vector<std::string> calls;
    std::vector<int> channels;

    // Four fixed decimals let a volume computed in a test match the recorded one as text. It is
    // public because the tests build their expected calls with it.
    static std::string F(float v)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.4f", double(v));
        return text;
    }

private:
    static std::string B(bool b) { return b ? "1" : "0"; }
    void Note(const std::string& call) { calls.push_back(call); }
};

class AmbientSounds : public ::testing::Test {
protected:
    // The device and samples are shared by the whole suite. The driver variable has to be set
    // before the device opens, and the tone file has to exist before it is added under both names.
    static void SetUpTestSuite()
    {
        setenv("ALSOFT_DRIVERS", "null", 1);
        SampleData::ToneSpec tone;
        tone.seconds = 0.5;
        ASSERT_TRUE(SampleData::WriteBytes(Folder().Path() + "/tone.ogg", SampleData::EncodeVorbisTone(tone)));
        ASSERT_TRUE(MM::AudioDeviceOpenAL::OpenLoopback(22050));
        for (const char* id : {"tone", "wind"})
            MM::Manager::Instance().AddSample(id, Folder().Path() + "/tone.ogg", MM::ModeCache, 5, 1.0f, "", 0, 0.0f,
                                              true);
    }
    static void TearDownTestSuite() { MM::Manager::Instance().Shutdown(); }
    // A fixed seed makes the picks repeat from run to run; tests that predict single draws seed
    // again themselves.
    void SetUp() override { math::SeedRand(7); }
    // Channels still playing would otherwise run on into the next test, as the manager outlives
    // each one.
    void TearDown() override { MM::Manager::Instance().Stop(); }

    // Made on first use and kept until the program ends, so the tone file stays in place for all
    // tests.
    static const testsupport::TempFolder& Folder()
    {
        static testsupport::TempFolder folder("ambient-sounds-");
        return folder;
    }

    // The list plays through the fixture's recorder, which outlives it. The file name is only a
    // label here, since the text is passed in directly; it turns up in the log message for a long
    // line.
    AmbientSoundList Loaded(const std::string& text)
    {
        AmbientSoundList list(recorder_);
        list.LoadFromText(text, "MainMenuSounds.txt");
        return list;
    }

    // The picks the list makes, drawn from a copy of the seeded sequence.
    static float Pick(const Range& range) { return PickFromRangeList(range); }

    Recorder recorder_;
};

TEST_F(AmbientSounds, FileTextsGiveTheirSamples)
{
    // Volume and pause are compared with the first sample, and pan, loop and fade with the last,
    // so a case of two sections can show which one a key went to.
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> names;
        Range volume, pan, pause;
        bool loop;
        float fade;
    };
    // 7 characters and 293 digits make a line of 300.
    const std::string longLine = "volume=" + std::string(293, '1');
    // Range keys add to their list while loop and fade overwrite: the two pause lines give three
    // items, but loop=1, 0, 1 ends as true. A single number becomes a range with equal ends.
    // Without their keys, fade is 1, loop is false and the range lists are empty.
    const Case cases[] = {
        {"two items", "[tone]\nvolume=0.2/0.6,0.9\n", {"tone"}, {{0.2f, 0.6f}, {0.9f, 0.9f}}, {}, {}, false, 1.0f},
        {"blank before '='", "[tone]\nvolume =0.5\npan= 0.5\n", {"tone"}, {}, {{0.5f, 0.5f}}, {}, false, 1.0f},
        {"leading point first and later", "[tone]\npause=.5\npause=1,.5\n", {"tone"}, {}, {},
         {{5.0f, 5.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}}, false, 1.0f},
        {"True is no loop", "[tone]\nloop=True\nfade=2\n", {"tone"}, {}, {}, {}, false, 2.0f},
        {"true and 1 loop, a later key overwrites", "[a]\nloop=true\n[b]\nloop=1\nloop=0\nloop=1\n", {"a", "b"}, {},
         {}, {}, true, 1.0f},
        {"last line without a line end", "[tone]\nfade=0.25", {"tone"}, {}, {}, {}, false, 0.25f},
        {"carriage returns and trailing blanks", "[tone]\r\nvolume=0.7 \r\nfade=3\r", {"tone"}, {{0.7f, 0.7f}}, {}, {},
         false, 3.0f},
        {"a value with brackets is a header", "[tone]\nvolume=[wind]\npan=-1/1\n", {"tone", "wind"}, {},
         {{-1.0f, 1.0f}}, {}, false, 1.0f},
        {"lines before the first header, an empty header, other keys", "volume=1\n[]\nx\n[tone]\n[]\nspeed=2\n",
         {"tone"}, {}, {}, {}, false, 1.0f},
        {"not a number", "[tone]\nvolume=abc\nfade=x\n", {"tone"}, {{0.0f, 0.0f}}, {}, {}, false, 0.0f},
        {"a long line is skipped whole", "[tone]\n" + longLine + "\nvolume=0.3\n", {"tone"}, {{0.3f, 0.3f}}, {}, {},
         false, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AmbientSoundList list = Loaded(c.text);
        // This must stop the test on a mismatch, because the lines below index the samples and
        // take the first and last of them.
        ASSERT_EQ(list.Samples().size(), c.names.size());
        for (std::size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(list.Samples()[i].name, c.names[i]);
        const AmbientSample& last = list.Samples().back();
        const AmbientSample& first = list.Samples().front();
        EXPECT_EQ(first.volume, c.volume);
        // In the case with brackets, the pan line follows the header that volume=[wind] became, so
        // it belongs to wind and not to tone.
        EXPECT_EQ(last.pan, c.pan);
        EXPECT_EQ(first.pause, c.pause);
        EXPECT_EQ(last.loop, c.loop);
        EXPECT_FLOAT_EQ(last.fade, c.fade);
    }
}

TEST_F(AmbientSounds, ALongLineIsLoggedWithItsNumber)
{
    // The log is written to the working folder, hence the temporary one. It is closed before
    // reading so that the text is complete on disk.
    files_test::InTempDir here;
    Log::Instance().Open("log.html", true);
    Loaded("[tone]\n" + std::string(300, 'v') + "\nvolume=0.3\n");
    Log::Instance().Close();
    const std::string log = testsupport::ReadFile("log.html");
    EXPECT_NE(log.find("Line 2 of MainMenuSounds.txt is too long; skipped"), std::string::npos) << log;
}

TEST_F(AmbientSounds, APickTakesAnItemByOneDrawAndAValueByAnother)
{
    // Two items share the index draw evenly, so about 200 of the 400 picks fall to each, whatever
    // the width of its range. The bound of 150 leaves room for chance.
    const Range range = {{0.2f, 0.6f}, {0.9f, 0.9f}};
    int inFirst = 0, exact = 0;
    for (int i = 0; i < 400; ++i) {
        const float v = Pick(range);
        // Exact comparison works because an item with equal ends is returned as it stands, with no
        // arithmetic on it.
        if (v == 0.9f)
            ++exact;
        else if (v >= 0.2f && v < 0.6f)
            ++inFirst;
        else
            ADD_FAILURE() << v;
    }
    EXPECT_GT(inFirst, 150);
    EXPECT_GT(exact, 150);
    EXPECT_EQ(Pick({}), 0.0f);

    // The draws themselves: index, then value only when the ends differ.
    math::SeedRand(3);
    // Five draws cover the three picks below. The first uses r[0] for the index and r[1] for the
    // value, the second only r[2], as its ends are equal, and the third r[3] and r[4]. A list of
    // one item still spends its index draw.
    float r[5];
    for (float& each : r)
        each = math::RandFraction();
    math::SeedRand(3);
    EXPECT_FLOAT_EQ(Pick({{1.0f, 3.0f}}), 1.0f + r[1] * 2.0f);
    EXPECT_FLOAT_EQ(Pick({{4.0f, 4.0f}, {4.0f, 4.0f}}), 4.0f);
    EXPECT_FLOAT_EQ(Pick({{0.0f, 1.0f}}), r[4]);
}

TEST_F(AmbientSounds, AnOccasionalSampleDrawsPauseVolumePanAndPlaysAfterItsDelay)
{
    AmbientSoundList list = Loaded("[tone]\ndelay=0.25\npause=1/2\nvolume=0.2/0.6\npan=-1/1\n");
    list.StartAll();
    // After two steps 0.2 of the 0.25 delay has passed, so nothing may play yet; the third step
    // reaches 0.3.
    list.Update(0.1f);
    list.Update(0.1f);
    EXPECT_TRUE(recorder_.calls.empty());

    // The same draws, in the order the schedule makes them.
    math::SeedRand(11);
    // Pause is drawn first although it makes no sound call. Changing this order, here or in the
    // schedule, would shift every later value.
    const float pause = Pick({{1.0f, 2.0f}});
    const float volume = Pick({{0.2f, 0.6f}});
    const float pan = Pick({{-1.0f, 1.0f}});
    // Seeding again right before the update makes the list draw the same numbers as the picks
    // above.
    math::SeedRand(11);
    list.Update(0.1f);
    const std::vector<std::string> expected = {"PlaySample tone 0", "SetSampleVolume " + Recorder::F(volume),
                                               "SetSamplePan " + Recorder::F(pan)};
    EXPECT_EQ(recorder_.calls, expected);
    // The timer holds the whole drawn pause; the 0.05 by which the step overran the delay is not
    // taken off.
    EXPECT_FLOAT_EQ(list.Samples()[0].timer, pause);
    ASSERT_GT(recorder_.channels[0], 0);
    EXPECT_EQ(list.Samples()[0].channel, recorder_.channels[0]);
    EXPECT_FLOAT_EQ(MM::Manager::Instance().GetSampleVolume(recorder_.channels[0]), volume);
    EXPECT_FALSE(MM::Manager::Instance().GetChannelSource(recorder_.channels[0])->IsLooping());

    // Stopping leaves it to end by itself: no fade.
    list.StopAll();
    // Five seconds is longer than the longest pause of 2, so a sample still active would have
    // played again.
    list.Update(5.0f);
    EXPECT_EQ(recorder_.calls.size(), 3u);
}

TEST_F(AmbientSounds, WithoutPauseVolumeAndPanASamplePlaysEveryFrameSilentAndCentred)
{
    AmbientSoundList list = Loaded("[tone]\ndelay=0.15\n");
    list.StartAll();
    list.Update(0.1f);
    EXPECT_TRUE(recorder_.calls.empty());
    // The first step stayed below 0.15, and each of these three plays. An empty pause list picks
    // 0, so the timer has run out again by the next frame; empty volume and pan lists pick 0 too.
    for (int frame = 0; frame < 3; ++frame)
        list.Update(0.1f);
    const std::vector<std::string> once = {"PlaySample tone 0", "SetSampleVolume 0.0000", "SetSamplePan 0.0000"};
    std::vector<std::string> thrice;
    for (int i = 0; i < 3; ++i)
        thrice.insert(thrice.end(), once.begin(), once.end());
    EXPECT_EQ(recorder_.calls, thrice);
}

TEST_F(AmbientSounds, ALoopedSampleFadesInOnceAndStopAllFadesItOutOnce)
{
    AmbientSoundList list = Loaded("[wind]\nloop=1\nfade=2\npause=3/4\nvolume=0.5/0.7\npan=0.1/0.3\n");
    math::SeedRand(5);
    const float pause = Pick({{3.0f, 4.0f}});
    // A looped sample draws pan before volume, the reverse of an occasional one.
    const float pan = Pick({{0.1f, 0.3f}});
    const float volume = Pick({{0.5f, 0.7f}});
    math::SeedRand(5);
    list.StartAll();
    list.Update(0.1f);
    // The second step must add no calls, since a loop is started only once.
    list.Update(0.1f);
    // Play starts the loop at volume 0, and the fade then carries it to the drawn volume over 2
    // seconds.
    const std::vector<std::string> started = {"Play wind 1 0.0000 0 1.0000", "SetSamplePan " + Recorder::F(pan),
                                              "FadeSample 2.0000 " + Recorder::F(volume)};
    EXPECT_EQ(recorder_.calls, started);
    EXPECT_FLOAT_EQ(list.Samples()[0].timer, pause);
    const int channel = recorder_.channels[0];
    ASSERT_GT(channel, 0);
    EXPECT_TRUE(MM::Manager::Instance().GetChannelSource(channel)->IsLooping());
    // One second is half of the fade, so the channel should be near half the drawn volume.
    MM::Manager::Instance().Update(1.0f);
    EXPECT_NEAR(MM::Manager::Instance().GetSampleVolume(channel), volume / 2.0f, 0.05f);

    list.StopAll();
    list.StopAll();
    // Three calls from the start and one fade out; the second StopAll adds nothing.
    ASSERT_EQ(recorder_.calls.size(), 4u);
    EXPECT_EQ(recorder_.calls[3], "FadeSample 2.0000 0.0000");
    list.Update(0.1f);
    EXPECT_EQ(recorder_.calls.size(), 4u);

    // Started again, it fades in anew.
    list.StartAll();
    list.Update(0.1f);
    // The restart makes the same three calls again: 4 + 3 = 7.
    EXPECT_EQ(recorder_.calls.size(), 7u);
}

TEST_F(AmbientSounds, TheFileIsReadFromTheWorkingFolderWithTheDiskRules)
{
    files_test::InTempDir here;
    AmbientSoundList list(recorder_);
    // A file that does not exist leaves the list empty.
    list.Load("MainMenuSounds.txt");
    EXPECT_TRUE(list.Samples().empty());
    // The name on disk differs in case from the one asked for, and the load must still find it.
    // The temporary stream closes at the end of the statement, so the text is written before it is
    // read.
    std::ofstream("mainmenusounds.TXT", std::ios::binary) << "[tone]\nvolume=0.5\n[wind]\nloop=1";
    list.Load("MainMenuSounds.txt");
    ASSERT_EQ(list.Samples().size(), 2u);
    EXPECT_TRUE(list.Samples()[1].loop);
    std::filesystem::create_directory("Sub");
    std::ofstream("Sub/Sounds.txt", std::ios::binary) << "[only]\n";
    // Backslashes, a leading dot and another case still lead to the file. Loading replaces the two
    // earlier samples instead of adding to them.
    list.Load(".\\sub\\sounds.txt");
    ASSERT_EQ(list.Samples().size(), 1u);
    EXPECT_EQ(list.Samples()[0].name, "only");
}

TEST_F(AmbientSounds, OneSampleByNameStartsStopsAndTakesAVolumeFactor)
{
    AmbientSoundList list = Loaded("[tone]\nvolume=0.5\npause=10\n[wind]\nloop=1\nvolume=1\nfade=0.5\n");
    list.StartSample("wind");
    list.Update(0.1f);
    // Three calls are one loop's start, so tone, which was not started, stayed silent.
    ASSERT_EQ(recorder_.calls.size(), 3u);
    EXPECT_EQ(recorder_.calls[2], "FadeSample 0.5000 1.0000");
    // With 0 as the last argument the running loop fades to silence over its own fade time,
    // whatever the factor.
    list.SetSampleVolumeFactor("wind", 0.5f, 0);
    EXPECT_EQ(recorder_.calls.back(), "FadeSample 0.5000 0.0000");
    // With 1 the idle tone becomes active and plays at the next update, at 0.5 * 0.5 = 0.25.
    list.SetSampleVolumeFactor("tone", 0.5f, 1);
    list.Update(0.1f);
    EXPECT_EQ(recorder_.calls.back(), "SetSamplePan 0.0000");
    EXPECT_EQ(recorder_.calls[recorder_.calls.size() - 2], "SetSampleVolume 0.2500");
    list.StopSample("tone");
    // Playing had set the timer to the pause of 10. The reset clears it and makes the stopped
    // sample active again.
    list.ResetSample("tone");
    EXPECT_EQ(list.Samples()[0].active, 1);
    EXPECT_EQ(list.Samples()[0].timer, 0.0f);
    // A name that is not in the list must be ignored; the call only has to return.
    list.StartSample("none");
}

}  // namespace
