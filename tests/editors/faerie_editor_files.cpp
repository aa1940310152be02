// The faerie editor's database operations on a copy of the sample's faerie
// files: Load, Save, Save all, Add, Delete and the load list.

#include "faerie_editor_support.h"

#include <functional>

#include "foundation/PackedTextures.h"
#include "support/TarBuilder.h"

using namespace faerieeditortest;

namespace {

// A bone the pose lacks gives NAN, and since NaN equals nothing, a comparison in a test then fails
// instead of passing as an angle of 0.
float Angle(const FaeriePose& pose, const std::string& bone)
{
    for (const FaerieBonePose& b : pose.bones)
        if (b.name == bone)
            return b.angle;
    return NAN;
}

// Absent text gives npos, the largest size_t. It therefore counts as later than any real position,
// so a result has to be compared with npos before it is used as the smaller side of an order
// check.
std::size_t At(const std::string& text, const std::string& what) { return text.find(what); }

}  // namespace

using FaerieEditorFiles = FaerieEditorTest;

// The whole file is rewritten from the faerie's set here, so the declaration and the comments of
// the old file are gone afterwards. Saving one name, in the next test, keeps them.
TEST_F(FaerieEditorFiles, SaveAllWritesTheSetInNameOrderWithTheUnnamedWork)
{
    FaerieEditor& editor = MakeEditor();
    // The angle has to be on the skeleton before Pose2Frame, which takes the skeleton's current
    // pose into the selected key pose. The same 12 is looked for in the file at the end.
    Earth().skeleton.SetBoneAngle("Torso", 12.0f);
    Send("Pose2Frame");  // the first key pose is selected at the start
    ASSERT_EQ(Earth().animations.count("UNNAMED!"), 1u);
    EXPECT_TRUE(editor.IsModified());
    Send("SaveAll");
    EXPECT_TRUE(editor.IsModified());  // Save all does not clear it

    const std::string text = Read(kDatabase);
    EXPECT_EQ(text.find("<?xml"), std::string::npos);
    EXPECT_EQ(text.find("<!--"), std::string::npos);
    // The names are listed in plain character order, where capitals and the exclamation mark need
    // no special care: U sorts before W. Each position must be greater than the one before it.
    std::vector<std::size_t> at;
    for (const char* name : {"FlyToPoint", "FreeFlyAnimation", "Idle", "UNNAMED!", "Wave"})
        at.push_back(At(text, std::string("name=\"") + name + "\""));
    for (std::size_t i = 0; i < at.size(); ++i) {
        ASSERT_NE(at[i], std::string::npos) << i;
        // The first name has no predecessor, and i - 1 would wrap round for an unsigned 0.
        if (i) {
            EXPECT_LT(at[i - 1], at[i]);
        }
    }
    EXPECT_NE(At(text, "<bone name=\"Torso\" angle=\"12\" param=\"1\""), std::string::npos);
}

// One key pose is changed through the clipboard and the animation is saved under a name the file
// does not have yet. The rest of the file must survive, and saving again must change nothing.
TEST_F(FaerieEditorFiles, SaveWritesANewNameFirstWithOffsetsFromTheFirstPose)
{
    FaerieEditor& editor = MakeEditor();
    editor.LoadAnimation("FreeFlyAnimation", false);
    ASSERT_EQ(editor.GetKeyPoses().size(), 3u);
    // The first key pose moved to (5, 7) with two mimics, through the clipboard.
    editor.GetTimeline().SetSelected(0);
    // CopyFrame fills the faerie's clipboard, so it has to come before the fields are edited; sent
    // later, it would overwrite them. PasteFrame then puts the edited copy into the selected key
    // pose.
    Send("CopyFrame");
    Earth().poseClipboard.pose.x = 5.0f;
    Earth().poseClipboard.pose.y = 7.0f;
    Earth().poseClipboard.mimicsJobs = {"Neutral", "Blink"};
    Send("PasteFrame");
    // Pasting leaves the modified mark clear, unlike Pose2Frame, which sets it in the first test.
    EXPECT_FALSE(editor.IsModified());
    editor.GetTimeline().SetSelected(0);
    SetName("NewOne");
    Send("SaveAnim");
    EXPECT_EQ(editor.GetAnimationName(), "NewOne");
    EXPECT_FALSE(editor.IsModified());

    const std::string text = Read(kDatabase);
    // Searching backwards from position 0 can match at the very start and nowhere else, so this is
    // a test for a prefix.
    EXPECT_EQ(text.rfind("<?xml", 0), 0u);                // the rest of the file stays
    EXPECT_NE(At(text, "<!--"), std::string::npos);
    const std::size_t mine = At(text, "<Animation length=\"2\" name=\"NewOne\">");
    ASSERT_NE(mine, std::string::npos);
    // A new name goes in ahead of the animations already there.
    EXPECT_LT(mine, At(text, "name=\"FreeFlyAnimation\""));
    // Offsets are written relative to the first pose, which therefore becomes (0, 0) itself. With
    // the first at (5, 7), a second pose at (0, 6) is written as 0 - 5 = -5 and 6 - 7 = -1.
    EXPECT_NE(At(text, "<Pose time=\"0\" xOffset=\"0\" yOffset=\"0\" mimics_job=\"Neutral, Blink\">"),
              std::string::npos);
    EXPECT_NE(At(text, "<Pose time=\"0.5\" xOffset=\"-5\" yOffset=\"-1\" mimics_job=\"Blink\">"), std::string::npos);

    // A second save of the name replaces its element in place.
    Send("SaveAnim");
    const std::string again = Read(kDatabase);
    // The first and the last match are the same position when the name occurs once, so a duplicate
    // element would show here.
    EXPECT_EQ(At(again, "name=\"NewOne\""), again.rfind("name=\"NewOne\""));
    EXPECT_EQ(again, text);
}

// The poses are out of time order on purpose, one of them lies almost at the start, and the length
// is beyond what the slider reaches. Each angle tells which pose of the file a key came from.
TEST_F(FaerieEditorFiles, LoadSortsInnerPosesAndKeepsTheEnds)
{
    Write(kDatabase, R"(<Animations>
  <Animation length="3"><Pose time="0"/><Pose time="1"/></Animation>
  <Animation name="Odd" length="60">
    <Pose time="0.2"><bone name="Torso" angle="1" param="1"/></Pose>
    <Pose time="0.9"><bone name="Torso" angle="9" param="1"/></Pose>
    <Pose time="0.5"><bone name="Torso" angle="5" param="1"/></Pose>
    <Pose time="0.001"><bone name="Torso" angle="7" param="1"/></Pose>
    <Pose time="0.8"><bone name="Torso" angle="8" param="1"/></Pose>
  </Animation>
</Animations>)");
    FaerieEditor& editor = MakeEditor();
    editor.LoadAnimation("Odd", false);
    const std::vector<FaerieAnimationKey>& keys = editor.GetKeyPoses();
    ASSERT_EQ(keys.size(), 4u);
    // The first pose in the file is moved from 0.2 to time 0 and the last from 0.8 to 1, whatever
    // their times. Those between are sorted, 0.5 before 0.9, and the one at 0.001 is dropped,
    // which leaves four of five.
    const float times[] = {0.0f, 0.5f, 0.9f, 1.0f};
    const float angles[] = {1.0f, 5.0f, 9.0f, 8.0f};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(keys[i].time, times[i]) << i;
        EXPECT_FLOAT_EQ(Angle(keys[i].pose, "Torso"), angles[i]) << i;
    }
    EXPECT_EQ(editor.GetTimeline().GetMarkers().size(), 4u);
    // The slider starts at 0.25 and each step adds 0.25, so 180 steps are 45.25: the length of 60
    // was cut to the slider's end.
    EXPECT_EQ(editor.GetLengthSlider().GetSteps(), 180);
    // The log has to name the animation, the dropped time and the refused length, so that the
    // changes made while loading can be traced.
    const std::string log = LogText();
    EXPECT_NE(log.find("Odd"), std::string::npos);
    EXPECT_NE(log.find("0.001"), std::string::npos);
    EXPECT_NE(log.find("60"), std::string::npos);

    // A name the file lacks shows the set's entry.
    editor.LoadAnimation("Nowhere", false);
    // Two key poses, not the four of "Odd": nothing of the previous load is left behind.
    EXPECT_EQ(editor.GetKeyPoses().size(), 2u);
    EXPECT_NE(LogText().find("Nowhere"), std::string::npos);
}

// Adding a name that exists must load it with its three key poses rather than replace it with a
// fresh pair. The mirrored view is switched on first, so that the sign of the torso angle shows
// whether it was applied.
TEST_F(FaerieEditorFiles, AddOfAKnownNameLoadsItUnmirrored)
{
    FaerieEditor& editor = MakeEditor();
    Send("Mirrored");
    ASSERT_TRUE(editor.IsMirrored());
    editor.AddAnimation("FreeFlyAnimation");
    ASSERT_EQ(editor.GetKeyPoses().size(), 3u);
    EXPECT_FLOAT_EQ(Angle(editor.GetKeyPoses()[1].pose, "Torso"), 4.0f);  // mirrored would be -4

    // Read after the first add, so the difference below comes from adding "Fresh" alone. A new
    // animation is written at once, with two key poses and length 1, which is 0.25 + 3 * 0.25 and
    // so three steps.
    const std::string before = Read(kDatabase);
    editor.AddAnimation("Fresh");
    EXPECT_EQ(editor.GetAnimationName(), "Fresh");
    EXPECT_EQ(editor.GetKeyPoses().size(), 2u);
    EXPECT_EQ(editor.GetLengthSlider().GetSteps(), 3);
    const std::string after = Read(kDatabase);
    EXPECT_NE(after, before);
    EXPECT_NE(At(after, "<Animation length=\"1\" name=\"Fresh\">"), std::string::npos);
}

// The changed pose is never saved by the test itself. Finding 21 in the file shows that deleting
// the edited name writes it back from the editor's key poses, while "Wave", which is not being
// edited, leaves both the file and the set.
TEST_F(FaerieEditorFiles, DeletingTheEditedAnimationKeepsItWithTheEditorsKeyPoses)
{
    FaerieEditor& editor = MakeEditor();
    editor.LoadAnimation("Idle", false);
    editor.GetTimeline().SetSelected(1);
    Earth().skeleton.SetBoneAngle("Torso", 21.0f);
    Send("Pose2Frame");
    editor.DeleteAnimation("Idle");
    editor.DeleteAnimation("Wave");
    const std::string text = Read(kDatabase);
    EXPECT_EQ(At(text, "name=\"Wave\""), std::string::npos);
    EXPECT_NE(At(text, "name=\"Idle\""), std::string::npos);
    EXPECT_NE(At(text, "angle=\"21\""), std::string::npos);
    EXPECT_EQ(Earth().animations.count("Wave"), 0u);
}

TEST_F(FaerieEditorFiles, TheLoadListNamesTheFilesAnimationsAndLoadAnimLoadsThePick)
{
    // The list must pass over the animation without a name and the element of another kind. "B"
    // stands before "A", so finding it at index 0 shows that the order of the file is kept, not
    // the alphabet.
    Write(kDatabase, R"(<Animations><Animation length="1"/><Animation name="B" length="2"/><Other name="X"/>
      <Animation name="A" length="1"/></Animations>)");
    FaerieEditor& editor = MakeEditor();
    Send("InitLoadDlg");
    GUI::Widget* list = Core::gui.getLayer("FaerieEditorSelectAnimation")->getWidget("AnimationsList");
    EXPECT_EQ(list->QueryState(Message("CurrentItem")).getData(), "B");
    EXPECT_EQ(list->QueryState(Message("CurrentIndex")).getIntegerParam(), 0);
    Send("LoadAnim");
    EXPECT_EQ(editor.GetAnimationName(), "B");
    // Length 2 is 0.25 + 7 * 0.25, so seven steps prove that the animation itself was loaded and
    // not just its name.
    EXPECT_EQ(editor.GetLengthSlider().GetSteps(), 7);
}

TEST_F(FaerieEditorFiles, AFailedWriteKeepsTheOldFileAndTheModifiedMark)
{
    FaerieEditor& editor = MakeEditor();
    editor.LoadAnimation("Idle", false);
    editor.GetTimeline().SetSelected(1);
    Earth().skeleton.SetBoneAngle("Torso", 40.0f);
    Send("Pose2Frame");
    const std::string before = Read(kDatabase);
    // The hook is asked at each step of the write, and false makes that step fail. Here everything
    // up to the rename goes through, the latest point at which the old file can still be kept.
    SetSafeWriteFaultHook([](const char* step) { return std::string(step) != "rename"; });
    editor.SaveAnimation("Idle");
    EXPECT_EQ(Read(kDatabase), before);
    EXPECT_TRUE(editor.IsModified());
    // The hook has to be cleared before the second save. The checks above are EXPECTs, which do
    // not leave the test, so a failing one cannot skip this line.
    SetSafeWriteFaultHook({});
    editor.SaveAnimation("Idle");
    EXPECT_FALSE(editor.IsModified());
    EXPECT_NE(Read(kDatabase), before);
}

// With the loose file removed, the archive holds the only copy of the database. The second save
// has to build on the result of the first; starting again from the packed text would lose "First".
TEST_F(FaerieEditorFiles, APackedDatabaseKeepsBothOfTwoSaves)
{
    const std::string packed = Read(kDatabase);
    Write("anims.tar", testsupport::MakeTar({{kDatabase, packed}}));
    ASSERT_TRUE(PackedTextures::Instance().MountTar("anims.tar", 1));
    fs::remove(kDatabase);
    FaerieEditor& editor = MakeEditor();
    editor.SaveAnimation("First");
    editor.SaveAnimation("Second");
    Send("InitLoadDlg");
    // Closing the archive before reading makes sure the text cannot come from it. "Wave" was in
    // the packed copy, so it shows that the old content was carried over.
    PackedTextures::Instance().Close("anims.tar");
    const std::string text = Read(kDatabase);
    EXPECT_NE(At(text, "name=\"First\""), std::string::npos);
    EXPECT_NE(At(text, "name=\"Second\""), std::string::npos);
    EXPECT_NE(At(text, "name=\"Wave\""), std::string::npos);
}

// The name climbs out of the working folder. No operation may create that file, and the set in
// memory is still changed by the add.
TEST_F(FaerieEditorFiles, ARefusedDatabaseNameWritesNothing)
{
    FaerieEditor& editor = MakeEditor();
    Earth().animationDbFile = "../outside.xml";
    editor.SaveAnimation("Idle");
    EXPECT_FALSE(editor.SaveAllAnimations());
    editor.AddAnimation("Fresh");
    editor.DeleteAnimation("Wave");
    EXPECT_FALSE(fs::exists("../outside.xml"));
    EXPECT_EQ(Earth().animations.count("Fresh"), 1u);  // the edits stay in the set
}

// Animations never opened in the editor are written as they were read: what
// is not finite or out of range in them must not reach the file.
TEST_F(FaerieEditorFiles, EveryWriteOfTheSetKeepsFarNumbersOutOfTheFile)
{
    const std::string far = R"(<Animations>
      <Animation name="Far" length="nan"><Pose time="inf" xOffset="1e30" yOffset="nan">
        <bone name="Torso" angle="inf" param="1"/></Pose>
        <Pose time="1" xOffset="-1e30" yOffset="2"><bone name="Torso" angle="-1e30" param="1"/></Pose></Animation>
      <Animation name="Plain" length="1"><Pose time="0" xOffset="0" yOffset="0"/><Pose time="1" xOffset="3" yOffset="4"/>
      </Animation></Animations>)";
    struct Case {
        const char* name;
        std::function<void(FaerieEditor&)> write;
    };
    // Three operations that write the set, each run on the same bad input while "Far" itself is
    // never opened.
    const Case cases[] = {
        {"save all", [this](FaerieEditor&) { Send("SaveAll"); }},
        {"add", [](FaerieEditor& editor) { editor.AddAnimation("Fresh"); }},
        {"delete", [](FaerieEditor& editor) { editor.DeleteAnimation("Plain"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(kDatabase, far);
        // The previous case rewrote the file and changed the set, so both are put back before the
        // next one; without this Init the set would not hold the bad numbers again.
        Earth().Init("Faeries/Earth/EarthFaerie.xml");
        FaerieEditor& editor = MakeEditor();
        editor.LoadAnimation("Plain", false);
        c.write(editor);
        const std::string text = Read(kDatabase);
        ASSERT_NE(At(text, "name=\"Far\""), std::string::npos);
        // The "e+" catches large numbers, which are printed in the form 1e+30.
        for (const char* bad : {"nan", "inf", "e+"})
            EXPECT_EQ(At(text, bad), std::string::npos) << bad << " in " << text;
        // A length that is not a number becomes 1, not 0 as the other values do.
        EXPECT_NE(At(text, "<Animation length=\"1\" name=\"Far\">"), std::string::npos);
        // Just the bad number is replaced: the xOffset of -1e30 becomes 0 and the yOffset of 2
        // beside it is kept.
        EXPECT_NE(At(text, "xOffset=\"0\" yOffset=\"2\""), std::string::npos);
        EXPECT_NE(LogText().find("a number out of range is written as 0"), std::string::npos);
    }
}
