/*
 * A test on this fixture runs inside a temporary folder that is made the current directory, so the
 * faerie and her skeleton, animations, spline and effects load by bare file names. The effects are
 * read and the recording callbacks installed before the faerie is created, and the call log is
 * emptied once she is initialised. The test then shows her, steps frames and compares the text
 * lines that the callbacks pushed. The callbacks, the field widget, the effect library and the
 * screen are shared by the whole process, so the teardown clears them for the next test.
 */
#pragma once
// The faerie character tests: a folder of faerie files of the test's own (a
// small skeleton, animations with an offset and mimics, a spline), a faerie
// made from them, and recording stand-ins for the sound and the script calls.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Message.h"
#include "foundation/MessageBoxSink.h"
#include "game/faerie/Faerie.h"
#include "game/faerie/FaerieCalls.h"
#include "game/faerie/FaerieWidgetInterface.h"
#include "gui/ScreenImpl.h"
#include "particles/EffectLibrary.h"
#include "support/TempFolder.h"

namespace faerietest {

// Written as skel0.xml, the one skeleton file here with parents, mimics and a draw order. The
// names form a chain: a pose of "Blinks" asks for the job "Blink", which plays the container
// "Lids", so renaming one of them means renaming the others.
inline const char* const kSkeleton0 = R"(<Skeleton>
  <Bone name="Torso" parent="" x="0" y="0" cx="0" cy="0" scale="1" texture="T_Torso"/>
  <Bone name="Head" parent="Torso" x="0" y="40" cx="0" cy="0" scale="1" texture="T_Head">
    <mimics>
      <container name="Lids" type="animation" x="0" y="0">
        <frame texture="T_Head" time="0.05"/><frame texture="T_Head"/>
      </container>
      <job name="Blink" animation="Lids"/>
    </mimics>
  </Bone>
  <Bone name="Wand" parent="Torso" x="-20" y="10" cx="0" cy="0" scale="1" texture="T_Wand"/>
  <Bone name="EndOfWand" parent="Wand" x="0" y="-30" cx="0" cy="0" scale="1" texture="T_Wand"/>
  <DrawOrder><Bone name="Torso"/><Bone name="Head"/><Bone name="Wand"/><Bone name="EndOfWand"/></DrawOrder>
</Skeleton>)";

// Written three times, as skel1.xml to skel3.xml. The bone names, positions and textures repeat
// those of the first skeleton, so a bone sits at the same place whichever of the four files
// supplies it.
inline const char* const kParam = R"(<Skeleton>
  <Bone name="Torso" x="0" y="0" scale="1" texture="T_Torso"/>
  <Bone name="Head" x="0" y="40" scale="1" texture="T_Head"/>
  <Bone name="Wand" x="-20" y="10" scale="1" texture="T_Wand"/>
  <Bone name="EndOfWand" x="0" y="-30" scale="1" texture="T_Wand"/>
</Skeleton>)";

// "Hop" moves the figure 40 pixels right over its length; "Blinks" blinks
// twice; "Path" is also a spline.
inline const char* const kAnimations = R"(<Animations>
  <Animation name="FreeFlyAnimation" length="2">
    <Pose time="0"><bone name="Torso" angle="0"/></Pose><Pose time="1"><bone name="Torso" angle="0"/></Pose>
  </Animation>
  <Animation name="Idle" length="2">
    <Pose time="0"><bone name="Torso" angle="0"/></Pose><Pose time="1"><bone name="Torso" angle="0"/></Pose>
  </Animation>
  <Animation name="Hop" length="1">
    <Pose time="0"><bone name="Torso" angle="0"/></Pose>
    <Pose time="1" xOffset="40"><bone name="Torso" angle="0"/></Pose>
  </Animation>
  <Animation name="Blinks" length="2">
    <Pose time="0" mimics_job="Blink"><bone name="Torso" angle="0"/></Pose>
    <Pose time="0.5" mimics_job="Blink"><bone name="Torso" angle="10"/></Pose>
    <Pose time="1"><bone name="Torso" angle="0"/></Pose>
  </Animation>
  <Animation name="Path" length="1">
    <Pose time="0"><bone name="Torso" angle="0"/></Pose><Pose time="1"><bone name="Torso" angle="0"/></Pose>
  </Animation>
</Animations>)";

// Shares the name "Path" with an animation whose length is 1, while the spline's length is 2, so a
// measured duration shows which of the two was used.
inline const char* const kSplines = R"(<Splines>
  <spline name="Path" length="2">
    <point time="0" x="0" y="0"/><point time="0.5" x="50" y="20"/><point time="1" x="100" y="0"/>
  </spline>
</Splines>)";

inline std::string Description(const std::string& name, const std::string& extra = "")
{
    // The extra text lands inside the opening tag, after the last attribute, so it must itself be
    // attributes with their own quotes. Nothing is escaped: an apostrophe in the name would end
    // the attribute early. The two effect names must match those written to effects.xml in SetUp.
    return "<Faerie name='" + name +
           "' wing_speed='2' animations_xml_db='anims.xml' animations_xml_spline_db='splines.xml'"
           " skeleton_xml_prefix='skel' standard_wand_effect='TestWand' wing_effect='TestWings' " +
           extra +
           "><IdleAnimationsWithWand><Animation name='Idle'/></IdleAnimationsWithWand>"
           "<IdleAnimationsWithoutWand><Animation name='Idle'/><Animation name='Hop'/></IdleAnimationsWithoutWand>"
           "</Faerie>";
}

// What the faerie asked of the sound system and the scripts, one line each.
struct CallLog {
    std::vector<std::string> lines;
    // The answer given to any script function that returns a bool; a test sets it before the call
    // it wants answered.
    bool mouseDownAnswer = false;
    // Goes up with each play, so two sounds get different channels, such as 7 and then 8, and a
    // "stop 7" line can be matched to its sound. Clear does not rewind it.
    int nextChannel = 7;

    // Compares whole lines, so the volume has to be spelled as std::to_string prints it: a looped
    // sound at half volume ends in "loop 0.500000".
    int Count(const std::string& line) const { return int(std::count(lines.begin(), lines.end(), line)); }
    void Clear() { lines.clear(); }
};

// A field faerie widget that records what the faeries tell it.
class RecordingWidget : public FaerieWidgetInterface {
public:
    void AcceptMessage(const Message& message) override
    {
        // Variables carried by the message are not recorded, just the publisher and the data.
        messages.push_back(message.getPublisher() + ":" + message.getData());
    }
    int GetState() const override { return state; }
    bool IsPaused() const override { return paused; }

    std::vector<std::string> messages;
    int state = 1;
    bool paused = false;
};

class FaerieTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.Made());
        // Must be read before the change of directory below, as TearDown returns to it.
        saved_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.Path());
        Write("skel0.xml", kSkeleton0);
        for (int n = 1; n <= 3; ++n)
            Write("skel" + std::to_string(n) + ".xml", kParam);
        Write("anims.xml", kAnimations);
        Write("splines.xml", kSplines);
        Write("air.xml", Description("air"));
        Write("effects.xml", "<Effects version='2'>"
                             "<Effect name='FaerieShow'><ParticleSystem name='p' numOfParticles='4' lifeInitial='1'"
                             " startTime='2' emitterType='point'/></Effect>"
                             "<Effect name='TestWand'><ParticleSystem name='p' numOfParticles='4' lifeInitial='1'"
                             " startTime='1' emitterType='point'/></Effect>"
                             "<Effect name='TestWings'><ParticleSystem name='p' numOfParticles='4' lifeInitial='1'"
                             " startTime='1' emitterType='point'/></Effect></Effects>");
        EffectLibrary::Instance().ReadXmlFile("effects.xml", "faerie-test");
        FaerieCalls calls;
        // The callbacks capture the fixture and write to its log, so they must not stay installed
        // after the test object is gone; TearDown replaces them.
        calls.play = [this](const std::string& name, bool loop, float volume) {
            calls_.lines.push_back("play " + name + (loop ? " loop " : " once ") + std::to_string(volume));
            return calls_.nextChannel++;
        };
        calls.playSample = [this](const std::string& name) { calls_.lines.push_back("sample " + name); };
        calls.stopSample = [this](int channel) { calls_.lines.push_back("stop " + std::to_string(channel)); };
        calls.callWithString = [this](const char* f, const std::string& text) {
            calls_.lines.push_back(std::string(f) + "(" + text + ")");
        };
        calls.callWithStringBool = [this](const char* f, const std::string& text) {
            calls_.lines.push_back(std::string(f) + "(" + text + ")");
            return calls_.mouseDownAnswer;
        };
        calls.callWithMessage = [this](const char* f, const Message& m) {
            calls_.lines.push_back(std::string(f) + "(" + m.getPublisher() + "," + m.getData() + ")");
        };
        // Installed ahead of Create and Init so that calls made while the faerie loads go to the
        // log, where the Clear below drops them.
        SetFaerieCalls(calls);
        faerie_ = Faerie::Create("air");
        faerie_->Init("air.xml");
        calls_.Clear();
    }

    void TearDown() override
    {
        SetFieldFaerieWidget(nullptr);
        // The faerie goes while the recording callbacks are still installed, so a call made during
        // her destruction still finds a live fixture and log.
        faerie_.reset();
        SetFaerieCalls(FaerieCalls());
        EffectLibrary::Instance().Clear();
        Core::screen.Clear();
        // Leaves the temporary folder while dir_ still exists; members are destroyed after
        // TearDown.
        std::filesystem::current_path(saved_);
    }

    void Write(const std::string& name, const std::string& text) const
    {
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before the next line reads it. Binary mode keeps the newlines as written.
        std::ofstream(std::filesystem::path(dir_.Path()) / name, std::ios::binary) << text;
    }

    // One frame of a faerie that was drawn since the last one.
    void Frame(float dt)
    {
        // Set again before each step, so it holds in every frame whatever Update does with it.
        faerie_->drawn = true;
        faerie_->Update(dt);
    }
    void Frames(int n, float dt)
    {
        for (int i = 0; i < n; ++i)
            Frame(dt);
    }
    void ShowNow()
    {
        // The log is emptied afterwards, so a test that starts from here counts only what happens
        // once she is visible.
        faerie_->ShowFaerie(true, true);
        calls_.Clear();
    }

    testsupport::TempFolder dir_{"vantorel-faerie-"};
    std::filesystem::path saved_;
    CallLog calls_;
    std::shared_ptr<Faerie> faerie_;
};

}  // namespace faerietest
