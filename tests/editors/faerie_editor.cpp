// The faerie animation editor on the sample's faeries: keys, the timeline's
// notifications, length changes, playing, mimics and switching faeries.

#include "faerie_editor_support.h"

#include <cmath>

#include <SDL_keyboard.h>

using namespace faerieeditortest;

namespace {

// The angle of a bone in a pose; NAN when the pose lacks it.
float Angle(const FaeriePose& pose, const std::string& bone)
{
    for (const FaerieBonePose& b : pose.bones)
        if (b.name == bone)
            return b.angle;
    // NAN is unequal to everything, itself included, so a comparison with an absent bone fails
    // instead of passing by chance.
    return NAN;
}

// Where the animation puts the bones at a time.
FaeriePose PoseAt(const FaerieSkeleton& skeleton, const FaerieAnimation& animation, float t)
{
    // Works on a copy, which leaves the faerie's own pose and running animation alone.
    FaerieSkeleton probe = skeleton;
    probe.SetAnimation(animation);
    probe.Update(t);
    return FaeriePose::Capture(probe);
}

Message LengthChange(float previous)
{
    Message change("ChangeAnimationLength");
    // The message tells the old length only; the editor takes the new one from its length slider.
    // Tests therefore set the slider first and then send this.
    change.getVariables().setFloat("prev_length", previous);
    return change;
}

}  // namespace

using FaerieEditorCommands = FaerieEditorTest;

TEST_F(FaerieEditorCommands, StartsOnTheEarthFaerieInEditingMode)
{
    FaerieEditor& editor = MakeEditor();
    EXPECT_EQ(Faerie::GetCurrent(), &Earth());
    // Queue mode 3 is the state while editing. Play changes it to 2, and EndEditor leaves the
    // faerie in 4.
    EXPECT_EQ(Earth().queueMode, 3);
    EXPECT_EQ(editor.GetAnimationName(), "UNNAMED!");
    ASSERT_EQ(editor.GetKeyPoses().size(), 2u);
    // Key pose times are fractions of the animation's length, so a new animation begins with its
    // two ends, 0 and 1.
    EXPECT_EQ(editor.GetKeyPoses()[0].time, 0.0f);
    EXPECT_EQ(editor.GetKeyPoses()[1].time, 1.0f);
    EXPECT_EQ(editor.GetFaeriePosition(), IPoint(420, 310));
    Send("EndEditor");
    EXPECT_EQ(Earth().queueMode, 4);
}

TEST_F(FaerieEditorCommands, KeysMatchOnlyAsKeyDownsOfTheirCode)
{
    MakeEditor();
    FaerieBone* head = Earth().skeleton.FindBone("Head");
    ASSERT_NE(head, nullptr);
    struct Case {
        const char* data;
        int param;  // the head's param after the key, from param 0
    } cases[] = {
        {"-50", 1},  // '2': HeadCenterR
        {"-52", 3},  // '4': HeadLeft
        {"51", 0},   // a typed '3' is no key
        {"-83", 1},  // 'S': the body's param 1 reaches the head
        {"-115", 1}, // F4 is 's' as a character, upper-cased 'S'
    };
    for (const Case& c : cases) {
        // Every case starts from param 0, so a key without effect shows as 0 and not as the result
        // of the case before.
        Earth().skeleton.SetBoneParam("Head", 0);
        Send("KeyPress", c.data);
        EXPECT_EQ(head->currentParam, c.param) << c.data;
    }
}

TEST_F(FaerieEditorCommands, ControlZReloadsTheNamedAnimationOnly)
{
    FaerieEditor& editor = MakeEditor();
    // Under "UNNAMED!" nothing happens, with or without Control.
    SDL_SetModState(KMOD_LCTRL);
    // A key down is sent as the negative code, and 90 is 'Z'.
    Send("KeyPress", "-90");
    EXPECT_EQ(editor.GetAnimationName(), "UNNAMED!");
    EXPECT_EQ(Earth().animations.count("UNNAMED!"), 0u);

    editor.LoadAnimation("Idle", false);
    Earth().skeleton.SetBoneAngle("Torso", 33.0f);
    editor.GetTimeline().SetSelected(1);
    // Copies the faerie's present pose into the selected key pose, which is how the 33 degrees get
    // from the skeleton into the animation.
    Send("Pose2Frame");
    ASSERT_TRUE(editor.IsModified());
    EXPECT_FLOAT_EQ(Angle(editor.GetKeyPoses()[1].pose, "Torso"), 33.0f);

    SDL_SetModState(KMOD_NONE);
    Send("KeyPress", "-90");  // Z alone goes on down the table and does nothing
    EXPECT_TRUE(editor.IsModified());

    SDL_SetModState(KMOD_LCTRL);
    Send("KeyPress", "-90");
    EXPECT_FALSE(editor.IsModified());
    // The reload brings back the 2 degrees of the stored animation and clears the modified mark
    // with them.
    EXPECT_FLOAT_EQ(Angle(editor.GetKeyPoses()[1].pose, "Torso"), 2.0f);
}

TEST_F(FaerieEditorCommands, PlayFromThePinAtOneStartsAtZeroOrAtTheSelectedKeyPose)
{
    FaerieEditor& editor = MakeEditor();
    editor.LoadAnimation("Idle", false);
    ASSERT_EQ(editor.GetKeyPoses().size(), 3u);
    Send("ContPlay", "0");

    editor.GetTimeline().SetSelected(-1);
    // The pin stands at the very end, where nothing is left to play. With no key pose selected,
    // playing starts over at 0.
    editor.GetTimeline().SetPin(1.0f);
    Send("Play");
    EXPECT_EQ(Earth().queueMode, 2);
    EXPECT_EQ(Earth().animationTime, 0.0f);
    ASSERT_EQ(Earth().queue.size(), 1u);
    // "ContPlay" with 0 queues the animation for a single run; with 1 the repeat is -1, and it
    // goes on until stopped.
    EXPECT_EQ(Earth().queue.front().repeat, 1);

    Send("Stop");
    EXPECT_EQ(Earth().queueMode, 3);
    EXPECT_TRUE(Earth().queue.empty());
    editor.GetTimeline().SetSelected(1);
    editor.GetTimeline().SetPin(1.0f);
    Send("ContPlay", "1");
    Send("Play");
    // The pin is at the end again, but now the middle one of the three key poses is selected, so
    // its time is the start.
    EXPECT_FLOAT_EQ(Earth().animationTime, 0.5f);
    EXPECT_EQ(Earth().queue.front().repeat, -1);

    // The pin follows the faerie while she plays (drawn and shown, as the
    // editor's draw makes her).
    Earth().FakeShow(true, true);
    Earth().drawn = true;
    editor.Update(0.3f);
    editor.Update(0.3f);
    EXPECT_GT(editor.GetTimeline().GetPin(), 0.5f);
}

TEST_F(FaerieEditorCommands, ADoubleClickAddsTheAnimationsOwnPose)
{
    FaerieEditor& editor = MakeEditor();
    editor.LoadAnimation("Idle", false);
    // A copy, because the double click changes the animation in place; it is the yardstick for the
    // curve afterwards.
    const FaerieAnimation before = Earth().animations["Idle"];
    // The timeline begins at x = 200 and is 500 pixels wide, so 125 pixels into it is 125 / 500 =
    // 0.25.
    editor.MouseDoubleClick(IPoint(200 + 125, 255));  // time 0.25
    ASSERT_EQ(editor.GetKeyPoses().size(), 4u);
    // The new key pose is sorted in by time, between 0 and the old second one at 0.5.
    EXPECT_FLOAT_EQ(editor.GetKeyPoses()[1].time, 0.25f);
    EXPECT_TRUE(editor.IsModified());
    const FaerieAnimation& after = Earth().animations["Idle"];
    ASSERT_EQ(after.keys.size(), 4u);
    // The new key pose holds the pose at its time; between the keys the
    // curve's gradients shift it a little.
    for (float t : {0.1f, 0.25f, 0.4f, 0.7f})
        for (const char* bone : {"Torso", "Head", "RightArm"})
            EXPECT_NEAR(Angle(PoseAt(Earth().skeleton, after, t), bone),
                        Angle(PoseAt(Earth().skeleton, before, t), bone), t == 0.25f ? 1e-4f : 0.5f)
                << bone << " at " << t;
}

TEST_F(FaerieEditorCommands, LengthChangesKeepEachKeyPoseAtItsSecond)
{
    FaerieEditor& editor = MakeEditor();
    // Two added key poses and the two ends make four. A failed ASSERT in here leaves just the
    // lambda, not the test.
    auto twoKeyPoses = [&] {
        editor.AddAnimation("Steps");
        editor.MouseDoubleClick(IPoint(200 + 150, 255));  // 0.3
        editor.MouseDoubleClick(IPoint(200 + 400, 255));  // 0.8
        ASSERT_EQ(editor.GetKeyPoses().size(), 4u);
    };
    twoKeyPoses();
    editor.GetLengthSlider().SetLength(2.0f);
    Message longer = LengthChange(1.0f);
    editor.AcceptMessage(longer);
    EXPECT_FALSE(longer.getVariables().getBool("reject"));
    ASSERT_EQ(editor.GetKeyPoses().size(), 4u);
    // The pose at 0.3 of 1 s belongs to second 0.3, which is 0.3 / 2 = 0.15 of the new length. In
    // the same way 0.8 becomes 0.4.
    EXPECT_FLOAT_EQ(editor.GetKeyPoses()[1].time, 0.15f);
    EXPECT_FLOAT_EQ(editor.GetKeyPoses()[2].time, 0.4f);
    EXPECT_EQ(editor.GetTimeline().GetMarkers().size(), 4u);
    EXPECT_EQ(editor.GetTimeline().GetPin(), 0.0f);

    // Removed so that the second round builds "Steps" anew and does not go on with the stretched
    // one.
    Earth().animations.erase("Steps");
    twoKeyPoses();
    editor.GetLengthSlider().SetLength(0.5f);
    editor.AcceptMessage(LengthChange(1.0f));
    ASSERT_EQ(editor.GetKeyPoses().size(), 3u);  // 1.6 is beyond the end
    // Half the length doubles the fractions: 0.3 / 0.5 = 0.6 stays, while 0.8 / 0.5 = 1.6 is
    // dropped. The end remains at 1.
    EXPECT_FLOAT_EQ(editor.GetKeyPoses()[1].time, 0.6f);
    EXPECT_EQ(editor.GetKeyPoses()[2].time, 1.0f);
    EXPECT_FLOAT_EQ(Earth().animations["Steps"].length, 0.5f);
}

TEST_F(FaerieEditorCommands, LengthStepsAndARefusedLengthening)
{
    FaerieEditor& editor = MakeEditor();
    editor.AddAnimation("Steps");
    Send("IncAnimLength");
    // A step is a quarter of a second and step 0 stands for 0.25 s, so 1 s is step 3 and 1.25 s is
    // step 4.
    EXPECT_EQ(editor.GetLengthSlider().GetSteps(), 4);  // floor(4 x 1.25) - 1
    for (int i = 0; i < 4; ++i)
        Send("DecAnimLength");
    EXPECT_EQ(editor.GetLengthSlider().GetSteps(), 0);
    Send("DecAnimLength");  // 0.25 s is the shortest
    EXPECT_EQ(editor.GetLengthSlider().GetSteps(), 0);

    editor.GetLengthSlider().SetLength(1.0f);
    // Old and new length are both given as 1 s, so the key poses are not moved while the animation
    // takes its length back.
    editor.AcceptMessage(LengthChange(1.0f));
    editor.MouseDoubleClick(IPoint(200 + 250, 255));  // 0.5
    // 30 s would bring the marker within its width (10 of 500 pixels) of the first.
    editor.GetLengthSlider().SetLength(30.0f);
    // 0.5 s of 30 s is 0.0167, about 8 of the timeline's 500 pixels and so less than a marker's
    // width. The message has a name here because the editor writes its answer into it.
    Message refused = LengthChange(1.0f);
    editor.AcceptMessage(refused);
    EXPECT_TRUE(refused.getVariables().getBool("reject"));
    // A refusal leaves the key poses as they were, not partly rescaled.
    EXPECT_FLOAT_EQ(editor.GetKeyPoses()[1].time, 0.5f);
}

TEST_F(FaerieEditorCommands, MimicCheckBoxesFollowTheSelectedKeyPose)
{
    // A head with 26 mimics: every name shows, 24 check boxes.
    std::string skeleton = Read("Faeries/Air/AirSkeleton0.xml");
    std::string jobs;
    // Makes the names Z10 to Z33. Starting at 10 gives all of them two digits, so sorting by name
    // and by number agree.
    for (int k = 0; k < 24; ++k)
        jobs += "<job name='Z" + std::to_string(10 + k) + "' animation='BlinkLids'/>";
    // Replacing zero characters inserts, so the jobs land just before the closing tag, behind the
    // ones already there.
    skeleton.replace(skeleton.find("</mimics>"), 0, jobs);
    Write("Faeries/Air/AirSkeleton0.xml", skeleton);
    FaerieEditor& editor = MakeEditor();
    // The file was changed on disk, and the faeries may hold the earlier skeleton, so it is read
    // again before the animation is loaded.
    Send("ReloadSkeleton");
    editor.LoadAnimation("Idle", false);  // its first key pose: "Neutral, Blink"
    for (int k = 0; k < 24; ++k)
        EXPECT_TRUE(CheckBox(k)->isVisible()) << k;
    // Name order: "Blink", "Neutral", "Z10"...
    EXPECT_EQ(CheckBox(0)->QueryState(Message("GetState")).getData(), "1");
    EXPECT_EQ(CheckBox(1)->QueryState(Message("GetState")).getData(), "1");
    EXPECT_EQ(CheckBox(2)->QueryState(Message("GetState")).getData(), "0");

    // The box is set first and the notice sent after it, because the editor reads the box's state
    // when the notice arrives. Box 2 is "Z10" and box 0 is "Blink".
    CheckBox(2)->AcceptMessage(Message("SetState", "1"));
    Send("MimChk02");
    CheckBox(0)->AcceptMessage(Message("SetState", "0"));
    Send("MimChk00");
    EXPECT_EQ(editor.GetKeyPoses()[0].mimicsJobs, (std::vector<std::string>{"Neutral", "Z10"}));
    EXPECT_TRUE(editor.IsModified());
    Send("MimChk24");  // a name without a check box: nothing
    Send("MimChkXY");
    EXPECT_EQ(editor.GetKeyPoses()[0].mimicsJobs.size(), 2u);

    editor.GetTimeline().SetSelected(-1);
    Send("UpdateMimicsCheckboxes");
    // Without a selected key pose there is nothing for the boxes to describe, so they are hidden.
    EXPECT_FALSE(CheckBox(0)->isVisible());
}

TEST_F(FaerieEditorCommands, ExitingComesBackToTheEarthFaerie)
{
    FaerieEditor& editor = MakeEditor();
    // Leaving while the earth faerie is current changes nothing: index 0 is hers.
    Send("Exiting");
    EXPECT_EQ(editor.GetFaerieIndex(), 0);
    EXPECT_EQ(Faerie::GetCurrent(), &Earth());

    Send("NextFaerie");
    // The first step leads to the fire faerie and the second to the air faerie. The ones left
    // behind go back to queue mode 4.
    Send("NextFaerie");
    EXPECT_EQ(Faerie::GetCurrent(), Faerie::Find("air"));
    EXPECT_EQ(Faerie::Find("air")->queueMode, 3);
    EXPECT_EQ(Earth().queueMode, 4);
    Send("Exiting");
    EXPECT_EQ(editor.GetFaerieIndex(), 0);
    EXPECT_EQ(Faerie::GetCurrent(), &Earth());
    EXPECT_EQ(Faerie::Find("water")->queueMode, 4);
}

TEST_F(FaerieEditorCommands, NextFaerieKeepsTheNameAndMakesItTwoNeutralKeyPoses)
{
    FaerieEditor& editor = MakeEditor();
    Earth().animations["EarthOnly"] = Earth().animations["Idle"];
    editor.LoadAnimation("EarthOnly", false);
    ASSERT_EQ(editor.GetKeyPoses().size(), 3u);
    Faerie* fire = Faerie::Find("fire");
    // Asked with count, since the index operator would create the very entry whose absence is
    // being checked.
    ASSERT_EQ(fire->animations.count("EarthOnly"), 0u);
    Send("NextFaerie");
    EXPECT_EQ(editor.GetAnimationName(), "EarthOnly");
    ASSERT_EQ(fire->animations.count("EarthOnly"), 1u);
    const FaerieAnimation& made = fire->animations["EarthOnly"];
    ASSERT_EQ(made.keys.size(), 2u);
    // The expected pose comes from a reset copy, so the faerie's own skeleton keeps the state the
    // editor gave it.
    FaerieSkeleton neutral = fire->skeleton;
    neutral.ResetPose();
    EXPECT_EQ(Angle(made.keys[0].pose, "RightArm"), Angle(FaeriePose::Capture(neutral), "RightArm"));
    EXPECT_EQ(Angle(made.keys[1].pose, "RightArm"), Angle(FaeriePose::Capture(neutral), "RightArm"));
}

TEST_F(FaerieEditorCommands, MissingLayoutElementsTakeDefaults)
{
    FaerieEditor& withoutPosition = MakeEditor(EditorElement("DefaultFaeriePos"));
    // Without the element the faerie stands at (400, 300), and without a guide colour the guides
    // are opaque white.
    EXPECT_EQ(withoutPosition.GetFaeriePosition(), IPoint(400, 300));
    FaerieEditor& withoutColour = MakeEditor(EditorElement("GuideColor"));
    EXPECT_EQ(withoutColour.GetGuideColor(), Color(255, 255, 255, 255));
    MakeEditor(EditorElement("AnimationControl"));
    MakeEditor(EditorElement("Background"));
    const std::string log = LogText();
    for (const char* element : {"DefaultFaeriePos", "GuideColor", "AnimationControl", "Background"})
        EXPECT_NE(log.find(std::string("\"") + element + "\" element; a default"), std::string::npos) << element;
}

// Positions at the int limits are held to the layout range where they are
// read, so the guides' and the sliders' sums stay in an int.
TEST_F(FaerieEditorCommands, FarLayoutPositionsAreHeldToTheLayoutRange)
{
    const int limit = GUI::Widget::kLayoutLimit;
    FaerieEditor& editor = MakeEditor(
        "<FaerieEditor name='Test'><GuideColor/>"
        "<Slider name='Torso' x='2147483647' y='-2147483648'/><Slider name='Head' x='-2147483648' y='2147483647'/>"
        "<Background texture='#badge' x='2147483647' y='-2147483648'/>"
        "<DefaultFaeriePos x='-2147483648' y='2147483647'/></FaerieEditor>");
    EXPECT_EQ(editor.GetFaeriePosition(), IPoint(-limit, limit));
    // Two ordinary points, then the held position itself. Only the last one is sure to hit a
    // guide, so its drag decides the result below.
    for (const IPoint& p : {IPoint(0, 0), IPoint(799, 599), IPoint(-limit, limit)}) {
        editor.MouseDown(p);
        editor.MouseMove(IPoint(p.x + 3, p.y - 3));
        editor.MouseUp(IPoint(p.x + 3, p.y - 3));
    }
    // The drag went by (3, -3), but x is unchanged and y fell by 3: the press took hold of one
    // guide, not of both.
    EXPECT_EQ(editor.GetFaeriePosition(), IPoint(-limit, limit - 3));  // the last press dragged the guide
    Send("Switch guides");  // presses now reach the sliders, the offset map and the timeline
    // No check follows. These calls have to get through the sums with the far sliders and the
    // background without leaving the range of an int.
    editor.MouseDown(IPoint(0, 0));
    editor.MouseMove(IPoint(5, 5));
    editor.MouseUp(IPoint(5, 5));
}

TEST_F(FaerieEditorCommands, QueriesAndSwitches)
{
    FaerieEditor& editor = MakeEditor();
    // The answer is in the publisher, as "0" or "1", whereas "CurrentFrame" below puts the word
    // "Index" there and the number in the parameter.
    EXPECT_EQ(editor.QueryState(Message("DrawRotCenters")).getPublisher(), "0");
    Send("Switch rotcenter drawing");
    EXPECT_EQ(editor.QueryState(Message("DrawRotCenters")).getPublisher(), "1");
    editor.GetTimeline().SetSelected(1);
    const Message frame = editor.QueryState(Message("CurrentFrame"));
    EXPECT_EQ(frame.getPublisher(), "Index");
    EXPECT_EQ(frame.getIntegerParam(), 1);

    Send("WingVis");
    EXPECT_FALSE(Earth().upperWings.visible);
    EXPECT_FALSE(Earth().lowerWings.visible);
    // The starting state is read and not assumed, so the check is about the change alone.
    const bool wand = Earth().wandShown;
    Send("KeyPress", "-76");  // L
    EXPECT_NE(Earth().wandShown, wand);
    const bool springs = SpringDebugDraw;
    Send("Switch mesh drawing");
    EXPECT_NE(SpringDebugDraw, springs);
    // The flag is global and would stay switched for the tests that follow.
    SpringDebugDraw = springs;
}
