// The actions' sounds and tracks on the one sound system, mixed into a
// loopback device: the gradual start, the loop, the fade when the action
// goes, and the track an action stops.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "MM/AudioChannel.h"
#include "MM/AudioDeviceOpenAL.h"
#include "MM/Manager.h"
#include "MM/Sample.h"
#include "foundation/XmlDocument.h"
#include "game/quest/QuestAction.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/QuestItemSet.h"
#include "game/quest/QuestRegion.h"
#include "game/quest/QuestSplitItem.h"
#include "sampledata/OggMedia.h"
#include "support/TempFolder.h"

namespace {

class ActionSoundTest : public ::testing::Test {
protected:
    // Runs once for all tests here, as the device and the sample are shared. The tone lasts 3
    // seconds, longer than the 1.2 seconds a test plays, so a sound that stops was stopped and did
    // not run out.
    static void SetUpTestSuite()
    {
        // OpenAL Soft reads this variable when it starts, so it has to be set before the device is
        // opened.
        setenv("ALSOFT_DRIVERS", "null", 1);
        SampleData::ToneSpec tone;
        tone.seconds = 3.0;
        ASSERT_TRUE(SampleData::WriteBytes(Folder().Path() + "/tone.ogg", SampleData::EncodeVorbisTone(tone)));
        ASSERT_TRUE(MM::AudioDeviceOpenAL::OpenLoopback(22050));
        MM::Manager::Instance().AddSample("tone", Folder().Path() + "/tone.ogg", MM::ModeCache, 5, 1.0f, "", 0, 0.0f,
                                          true);
    }
    static void TearDownTestSuite() { MM::Manager::Instance().Shutdown(); }

    // Silences what a test left playing, while the device and the loaded sample stay for the next
    // one.
    void TearDown() override { MM::Manager::Instance().Stop(); }

    static const testsupport::TempFolder& Folder()
    {
        // Made on first use and kept until the program ends, because the suite's setup needs it
        // before any fixture object exists.
        static testsupport::TempFolder folder("quest-sounds-");
        return folder;
    }

    // The actions of one list from the element's text.
    std::unique_ptr<QuestActions> List(const std::string& xml)
    {
        TiXmlDocument document;
        EXPECT_TRUE(Xml::ParsePaddedText(document, "<region>" + xml + "</region>"));
        // The document is gone when this returns, so the list must have taken all it needs from
        // the elements by then.
        return std::make_unique<QuestActions>(nullptr, regions_, document.RootElement(), items_);
    }

    static void Tick(int count)
    {
        for (int i = 0; i < count; ++i)
            MM::Manager::Instance().Update(0.1f);
    }

    // The order matters: the members below are built from references to those above.
    QuestItemDescriptorList descriptors_;
    QuestItemSet items_{descriptors_};
    QuestSplitItemList splits_;
    QuestRegions regions_{descriptors_, items_, splits_};
};

TEST_F(ActionSoundTest, AGradualSoundFadesInAndALoopingOneLoops)
{
    MM::Manager& sound = MM::Manager::Instance();
    auto list = List("<action type='sound' soundId='tone' duration='1'/><action type='sound' soundId='tone' cycle=''/>");
    const QuestAction& gradual = *list->Actions().front();
    const QuestAction& looping = *list->Actions().back();
    // The channel number before the action has started a sound.
    EXPECT_EQ(looping.GetChannel(), -1000);
    list->Start();
    list->Update(0.1f);
    // The list is done although both sounds still play, so an action does not wait for its sound
    // to end.
    EXPECT_FALSE(list->IsRunning());
    ASSERT_GT(gradual.GetChannel(), 0);
    ASSERT_GT(looping.GetChannel(), 0);
    EXPECT_FALSE(sound.GetChannelSource(gradual.GetChannel())->IsLooping());
    EXPECT_TRUE(sound.GetChannelSource(looping.GetChannel())->IsLooping());
    Tick(5);
    // Five ticks of 0.1 are half of the duration of 1, hence half volume; after six more the fade
    // is over.
    EXPECT_NEAR(sound.GetSampleVolume(gradual.GetChannel()), 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(sound.GetSampleVolume(looping.GetChannel()), 1.0f);
    Tick(6);
    EXPECT_FLOAT_EQ(sound.GetSampleVolume(gradual.GetChannel()), 1.0f);
}

TEST_F(ActionSoundTest, ADestroyedActionFadesItsSoundOverASecondAndStopsItsTrack)
{
    MM::Manager& sound = MM::Manager::Instance();
    auto list = List("<action type='sound' soundId='tone' cycle=''/><action type='track' trackId='tone'/>");
    list->Start();
    list->Update(0.1f);
    // Kept in a variable, since the action that knows the channel is about to be destroyed.
    const int channel = list->Actions().front()->GetChannel();
    ASSERT_TRUE(sound.IsSamplePlaying(channel));
    ASSERT_GT(sound.GetTrackId(), 0);
    list.reset();
    // The track stops at once, whereas the sound is only at half volume after five ticks and gone
    // after eleven.
    EXPECT_LE(sound.GetTrackId(), 0);
    Tick(5);
    EXPECT_NEAR(sound.GetSampleVolume(channel), 0.5f, 0.05f);
    Tick(6);
    EXPECT_FALSE(sound.IsSamplePlaying(channel));

    // A sound that never played sends nothing to the sound system.
    auto idle = List("<action type='sound' soundId='tone' start='5'/>");
    // The list was never started, so there is no channel to fade.
    idle.reset();
}

}  // namespace
