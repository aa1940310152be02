// The windmill's thunder on the one sound system, mixed into a loopback
// device: it plays at once in slow mode, "rotate_fast" fades it out within a
// second, and no new thunder comes until "rotate_slow".

#include <gtest/gtest.h>

#include <cstdlib>

#include "MM/AudioDeviceOpenAL.h"
#include "MM/Manager.h"
#include "MM/Sample.h"
#include "game/quest/air/QuestAirMechanisms.h"
#include "quest/quest_fixture.h"
#include "sampledata/OggMedia.h"

namespace {

class ThunderTest : public questtest::QuestTest {
protected:
    static void SetUpTestSuite()
    {
        setenv("ALSOFT_DRIVERS", "null", 1);
        SampleData::ToneSpec tone;
        tone.seconds = 3.0;
        tone.frequency = 60.0;
        ASSERT_TRUE(SampleData::WriteBytes(Folder().Path() + "/thunder.ogg", SampleData::EncodeVorbisTone(tone)));
        ASSERT_TRUE(MM::AudioDeviceOpenAL::OpenLoopback(22050));
        for (const char* id : {"thunder_1", "thunder_2"})
            MM::Manager::Instance().AddSample(id, Folder().Path() + "/thunder.ogg", MM::ModeCache, 5, 1.0f, "", 0,
                                              0.0f, true);
    }
    static void TearDownTestSuite() { MM::Manager::Instance().Shutdown(); }
    void TearDown() override
    {
        MM::Manager::Instance().Stop();
        QuestTest::TearDown();
    }
};

TEST_F(ThunderTest, FastTurningFadesTheThunderAndStartsNoNewOne)
{
    QuestItemDescriptor& d = Parse(Picture("mill", "q66square", 570, 420, "", "class='QuestAirMelnica'"));
    Quest::QuestAirMelnica mill(&d);
    mill.Init();
    MM::Manager& sound = MM::Manager::Instance();
    mill.Update(0.1f);
    const int channel = mill.GetThunderChannel();
    ASSERT_TRUE(sound.IsSamplePlaying(channel));
    EXPECT_GE(sound.GetSampleVolume(channel), 0.7f);
    EXPECT_LT(sound.GetSampleVolume(channel), 1.0f);
    // While it plays, the next thunder's countdown stands still.
    const float wait = mill.GetThunderTime();
    mill.Update(0.5f);
    EXPECT_FLOAT_EQ(mill.GetThunderTime(), wait);

    mill.AcceptMessage("rotate_fast");
    for (int i = 0; i < 11; ++i) {
        sound.Update(0.1f);
        mill.Update(0.1f);
    }
    EXPECT_TRUE(!sound.IsSamplePlaying(channel) || sound.GetSampleVolume(channel) < 0.01f);
    for (int i = 0; i < 300; ++i) {
        sound.Update(0.1f);
        mill.Update(0.1f);
    }
    EXPECT_EQ(mill.GetThunderChannel(), channel);
    EXPECT_FLOAT_EQ(mill.GetThunderTime(), wait);
    // Slow again: the countdown runs on and the next thunder resets it.
    mill.AcceptMessage("rotate_slow");
    bool thundered = false;
    for (int i = 0; i < 250 && !thundered; ++i) {
        const float before = mill.GetThunderTime();
        sound.Update(0.1f);
        mill.Update(0.1f);
        thundered = mill.GetThunderTime() < before;
    }
    EXPECT_TRUE(thundered);
}

}  // namespace
