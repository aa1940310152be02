// The looping energy sound of the current element, first with no audio device
// and then on a loopback device, in one process since the device is shared.

#include <cstdlib>

#include "MM/AudioDeviceOpenAL.h"
#include "MM/Manager.h"
#include "MM/sound_support.h"
#include "state_fixture.h"

namespace {

using statetest::StateTest;

class EnergySound : public StateTest {
protected:
    void TearDown() override
    {
        MM::Manager::Instance().Stop();
        MM::Manager::Instance().Shutdown();
        StateTest::TearDown();
    }
};

TEST_F(EnergySound, StartsSilentlyLoopsPerElementAndFadesOut)
{
    // No driver opens: the start finds no channel, logs nothing and is tried again later.
    setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    auto info = MakeInfo();
    info->AddNewPlayer("Anna");
    const std::string before = LogText();
    info->StartEnergySound();
    info->StartEnergySound();
    info->SetEnergySoundVolume(1.0f);
    info->StopEnergySound();
    EXPECT_EQ(info->GetEnergySoundChannel(), -1);
    EXPECT_EQ(LogText(), before);

    ASSERT_TRUE(MM::AudioDeviceOpenAL::OpenLoopback(22050));
    MM::Manager& sound = MM::Manager::Instance();
    for (int element = 1; element <= 4; ++element) {
        const std::string path = install_ / ("energy" + std::to_string(element) + ".ogg");
        ASSERT_TRUE(soundtest::WriteTone(path, 0.3));
        ASSERT_TRUE(sound.AddSample("EnergyMove" + std::to_string(element), path, MM::ModeCache, 2, 1.0f, "",
                                    MM::VolumeSound, 0.0f, true));
    }

    const struct Case {
        bool extras;
        int level;
        int element;
    } cases[] = {{false, 20, 2}, {false, 64, 4}, {true, 9, 2}, {true, 32, 4}, {false, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.extras ? "bonus level " : "level ") << c.level);
        info->SetExtras(c.extras);
        info->SetLevel(c.level);
        EXPECT_EQ(info->GetEnergySoundName(), "EnergyMove" + std::to_string(c.element));
        info->StartEnergySound();
        const int channel = info->GetEnergySoundChannel();
        ASSERT_GE(channel, 0);
        EXPECT_TRUE(sound.IsSamplePlaying(channel));
        EXPECT_EQ(sound.GetSampleVolume(channel), 0.0f) << "it starts silent";
        EXPECT_EQ(MM::AudioDeviceOpenAL::LiveChannels(), 1);

        // Playing: a second start leaves it alone, the volume reaches it.
        info->StartEnergySound();
        EXPECT_EQ(info->GetEnergySoundChannel(), channel);
        info->SetEnergySoundVolume(0.75f);
        EXPECT_EQ(sound.GetSampleVolume(channel), 0.75f);

        // The loop outlasts its 0.3 s sample until the fade of a second ends it.
        sound.Update(0.5f);
        EXPECT_TRUE(sound.IsSamplePlaying(channel));
        info->StopEnergySound();
        EXPECT_EQ(info->GetEnergySoundChannel(), -1);
        for (int tick = 0; tick < 12; ++tick)
            sound.Update(0.1f);
        EXPECT_FALSE(sound.IsSamplePlaying(channel));
        info->StopEnergySound();
        sound.Stop();
        EXPECT_EQ(MM::AudioDeviceOpenAL::LiveChannels(), 0);
    }
}

}  // namespace
