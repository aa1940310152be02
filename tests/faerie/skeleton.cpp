/*
 * Drives skeleton loading, bone transforms, cloth anchors, morphers and copying from XML written
 * inline in each test. Most tests build the text with Skeleton, hand it to LoadSkeleton as file 0
 * plus an optional list of param files, then look bones up by name and compare their fields. List
 * entry i fills params[i + 1], because file 0 fills params[0]. The playback tests then set an
 * animation or set angles and progress by hand before asking for an update or a transform, since
 * those calls work on the state left by the earlier ones.
 */
#include <gtest/gtest.h>

#include <functional>
#include <tinyxml.h>

#include "faerie/faerie_support.h"
#include "foundation/XmlAttributes.h"
#include "foundation/files_fixture.h"
#include "game/faerie/model/FaerieMimicsReader.h"
#include "game/faerie/model/FaerieAnimation.h"

using faerietest::LoadSkeleton;
using faerietest::MorphLookup;
using faerietest::RapidText;
using faerietest::RecordingMorpher;

namespace {

// One spring joins nodes 0 and 1, so 0 and 1 are the node indices an anchor may use and 2 is
// rejected. Node 0 is fixed, which is why the anchor test can expect its position to equal its
// anchor.
const char* const kCloth =
    "<Cloth name='C' fixed='0'><spring nodes='0, 1' restlength='1' stiffness='1'/></Cloth>";

// The body goes in unescaped, so a caller can pass several sibling elements, and quotes inside
// attributes must be the single kind used throughout.
std::string Skeleton(const std::string& body) { return "<Skeleton>" + std::string(body) + "</Skeleton>"; }

} // namespace

// Each field of an anchor's point is its own number: a field of blanks other
// than spaces, empty fields and a long one read as they always have.
TEST(FaerieSkeletonLoad, AnchorPointFieldsEndAtTheirSeparators)
{
    // first and last are the expected position[0] and position[3]. They are not looked at when
    // kept is false, because no anchor exists to compare.
    struct Case {
        const char* pos;
        bool kept;
        math::Vector3 first;
        math::Vector3 last;
    };
    // The field is 73 characters long yet still means 1.5, so a reader that cut it or overran a
    // short buffer would show up. longPos has to stay alive through the loop, since the table
    // stores only its c_str() pointer.
    const std::string longField = "1.5" + std::string(70, '0');
    const std::string longPos = longField + ",2,3;0,0,0;0,0,0;4,5,6";
    // Empty fields are skipped, not read as zero: ",,1,,2," gives 1, 2 and then 0 for the absent
    // third. In the third row the points split at both ";" and spaces into "1,2,3,4", "5", "6",
    // "7,8,9,10,11" and "12"; the fourth yields 7,8,9 and the surplus is ignored. In the fifth row
    // blank stretches between separators are not points, which leaves three and drops the anchor.
    const Case cases[] = {
        {"\t 5,6,7;0,0,0;1,2,3", true, {0, 0, 0}, {1, 2, 3}},  // "\t" reads as 0, not as the 5 after it
        {",,1,,2,;0,0,0;0,0,0;\t,9,8", true, {1, 2, 0}, {0, 9, 8}},
        {"1,2,3,4;5;6 7,8,9,10,11 12", true, {1, 2, 3}, {7, 8, 9}},
        {longPos.c_str(), true, {1.5f, 2, 3}, {4, 5, 6}},
        {"1,2,3; ;4,5,6;;7,8,9", false, {}, {}},
        {"", false, {}, {}},
    };
    for (const Case& c : cases) {
        FaerieSkeleton s;
        // kCloth comes along so that the anchor's cloth and node 0 resolve. Without it every row
        // would lose its anchor for that reason, whatever its pos held.
        LoadSkeleton(s, Skeleton(std::string(kCloth) + "<Bone name='Torso'><anchor pos='" + c.pos +
                                 "' cloth='C' nodeindex='0'/></Bone>"));
        const FaerieBone& torso = *s.FindBone("Torso");
        // A fatal assertion, because the lines below index anchors[0] and would read past an empty
        // vector.
        ASSERT_EQ(torso.anchors.size(), c.kept ? 1u : 0u) << c.pos;
        if (!c.kept)
            continue;
        EXPECT_EQ(torso.anchors[0].position[0], c.first) << c.pos;
        EXPECT_EQ(torso.anchors[0].position[3], c.last) << c.pos;
    }
}

TEST(FaerieSkeletonLoad, FileZeroGivesBonesParamsAnchorsAndLinks)
{
    FaerieSkeleton s;
    // The file mixes forms on purpose: Hair's pos separates its points by "; ", ";" and two
    // spaces, and its nodeindex is given, while Tail leaves out nodeindex and adds normals of
    // differing lengths.
    LoadSkeleton(s, Skeleton(std::string(kCloth) +
                             "<Bone name='Loose' x='1'/>"
                             "<Bone name='Torso' x='10' y='20' cx='1.5' cy='-2' texture='' space_angle='30'/>"
                             "<Bone name='Head' parent='Torso' scale='2' wh='true' wv='1'/>"
                             "<Bone name='Hair' parent='Head' dependent='True' inertness='0.5'>"
                             "  <anchor pos='1,2,3; 4,5,6;7,8,9  10,11,12' cloth='C' nodeindex='1'/>"
                             "</Bone>"
                             "<Bone name='Tail' parent='Torso' dependent='true'>"
                             "  <anchor pos='0,0,0;0,0,0;0,0,0;0,0,0' extnorm='0,2,0;3,0,0;0,0,4;1,1,0' cloth='C'/>"
                             "</Bone>"
                             "<DrawOrder><Bone name='Loose'/><Bone name='Torso' upper_drawing='fadeout'/>"
                             "<Cloth name='C' lower_drawing='fadein'/><Bone name='Head' lower_drawing='other'/></DrawOrder>"));
    ASSERT_EQ(s.bones.size(), 5u);
    // Two parentless bones: the later one is the root.
    EXPECT_EQ(s.root, s.FindBone("Torso"));
    EXPECT_EQ(s.FindBone("Loose")->parent, nullptr);
    EXPECT_EQ(s.head, s.FindBone("Head"));
    const FaerieBone& torso = *s.FindBone("Torso");
    EXPECT_FLOAT_EQ(torso.params[0].x, 10.0f);
    EXPECT_FLOAT_EQ(torso.params[0].cx, 1.5f);
    EXPECT_FLOAT_EQ(torso.params[0].cy, -2.0f);
    EXPECT_FLOAT_EQ(torso.params[0].spaceAngle, 30.0f);
    EXPECT_FLOAT_EQ(torso.params[0].scale, 0.0f);  // absent scale is 0
    EXPECT_EQ(torso.params[0].texture, nullptr);
    const FaerieBone& head = *s.FindBone("Head");
    EXPECT_TRUE(head.params[0].mirrorH);
    EXPECT_FALSE(head.params[0].mirrorV);  // only "true" counts in the game's reading
    EXPECT_FLOAT_EQ(head.params[0].scale, 2.0f);
    EXPECT_EQ(head.currentParam, 0);
    // -1 stands for no active morpher pair; the morph test sees the same value after a release.
    EXPECT_EQ(head.activeSrc, -1);
    EXPECT_TRUE(head.visible);
    const FaerieBone& hair = *s.FindBone("Hair");
    EXPECT_FALSE(hair.dependent);  // "True" is not "true"
    EXPECT_FLOAT_EQ(hair.inertness, 0.5f);
    // Ancestors run from the nearest upward, so Hair lists Head first and Torso second, and the
    // root of the chain is last.
    ASSERT_EQ(hair.ancestors.size(), 2u);
    EXPECT_EQ(hair.ancestors[0], s.FindBone("Head"));
    EXPECT_EQ(hair.ancestors[1], s.FindBone("Torso"));
    ASSERT_EQ(hair.anchors.size(), 1u);
    EXPECT_EQ(hair.anchors[0].position[2], math::Vector3(7, 8, 9));
    EXPECT_EQ(hair.anchors[0].position[3], math::Vector3(10, 11, 12));
    EXPECT_EQ(hair.anchors[0].normal[0], math::Vector3(0, 0, 0));  // no "extnorm"
    EXPECT_EQ(hair.anchors[0].nodeIndex, 1);
    EXPECT_EQ(hair.anchors[0].cloth, &s.cloths.at("C"));
    const FaerieBone& tail = *s.FindBone("Tail");
    EXPECT_TRUE(tail.dependent);
    EXPECT_EQ(tail.anchors[0].normal[0], math::Vector3(0, 1, 0));  // normalised
    // The fourth extnorm point is 1,1,0 with length sqrt(2), so each component becomes 1 / 1.41421
    // = 0.70711.
    EXPECT_EQ(tail.anchors[0].normal[3], math::Vector3(0.70710677f, 0.70710677f, 0));
    EXPECT_EQ(torso.angleCurve.KeyCount(), 2);

    ASSERT_EQ(s.drawLists.size(), 1u);
    ASSERT_EQ(s.drawLists[0].size(), 4u);
    // The modes asserted here map "fadeout" to 2 and "fadein" to 1; a word that is neither, such
    // as Head's "other", gives 0 and the item stays in the list.
    EXPECT_EQ(s.drawLists[0][1].upperMode, 2);
    EXPECT_EQ(s.drawLists[0][2].kind, FaerieDrawItem::ClothItem);
    EXPECT_EQ(s.drawLists[0][2].lowerMode, 1);
    EXPECT_EQ(s.drawLists[0][3].lowerMode, 0);
}

TEST(FaerieSkeletonLoad, ParamFilesFillTheirParamsAndAppendDrawLists)
{
    FaerieSkeleton s;
    // The slot comes from the place in the list, so the second entry uses up slot 2 and the third
    // lands in params[3]. Draw lists are appended instead: file 0 and the first param file each
    // bring one, which makes two.
    LoadSkeleton(s, Skeleton("<Bone name='Torso' x='1'/><Bone name='Head' parent='Torso'/><DrawOrder/>"),
                 {Skeleton("<Bone name='Head' parent='Other' x='5' y='6' scale='3' wh='true'/><DrawOrder/>"), "",
                  Skeleton("<Bone name='Torso' wv='true' space_angle='12'/>")});
    const FaerieBone& head = *s.FindBone("Head");
    EXPECT_FLOAT_EQ(head.params[1].x, 5.0f);
    EXPECT_FLOAT_EQ(head.params[1].scale, 3.0f);
    EXPECT_TRUE(head.params[1].mirrorH);
    // A param file overwrites the stored parent name, but the pointer made from file 0 stays. Code
    // that needs the real hierarchy must follow parent and not parentName.
    EXPECT_EQ(head.parentName, "Other");
    EXPECT_EQ(head.parent, s.FindBone("Torso"));  // links are not rebuilt
    EXPECT_TRUE(s.FindBone("Torso")->params[3].mirrorV);
    EXPECT_FLOAT_EQ(s.FindBone("Torso")->params[3].spaceAngle, 12.0f);
    EXPECT_EQ(s.drawLists.size(), 2u);
}

TEST(FaerieSkeletonLoad, EditorParamFormChangesOnlyWhatIsGiven)
{
    FaerieSkeleton s;
    // Param 1 begins as x 3, y 4, scale 5 with both mirrors on, so a value that survives the edit
    // can be told from one reset to a default.
    LoadSkeleton(s, Skeleton("<Bone name='Head' x='1' y='2' scale='4' wh='true'/>"),
                 {Skeleton("<Bone name='Head' x='3' y='4' scale='5' wh='true' wv='true'/>")});
    TiXmlDocument doc;
    // The edit names x, wh and wv only, so y and scale must survive. The parent attribute is there
    // to show that this form does not take it, unlike a param file, and "Nobody" to show that an
    // unknown bone does no harm.
    doc.Parse("<S><Bone name='Head' x='7' wh='0' wv='1' parent='X'/><Bone name='Nobody' x='1'/></S>");
    s.LoadParam(doc.RootElement(), 1);
    const FaerieBoneParam& p = s.FindBone("Head")->params[1];
    EXPECT_FLOAT_EQ(p.x, 7.0f);
    EXPECT_FLOAT_EQ(p.y, 4.0f);
    EXPECT_FLOAT_EQ(p.scale, 5.0f);
    EXPECT_FALSE(p.mirrorH);
    EXPECT_TRUE(p.mirrorV);
    EXPECT_EQ(s.FindBone("Head")->parentName, "");
}

TEST(FaerieSkeletonLoad, ReadXmlBoolReportsPresenceAndKeepsAnAbsentValue)
{
    TiXmlDocument doc;
    doc.Parse("<e a='true' b='1' c='false' d='yes' e=''/>");
    // start is the variable's value before the call. The rows with "c", "d" and "e" start at true
    // so that the false they end with must have been written; "none" runs from both values to show
    // that neither is touched.
    const struct {
        const char* name;
        bool start, found, value;
    } cases[] = {{"a", false, true, true},  {"b", false, true, true}, {"c", true, true, false},
                 {"d", true, true, false},  {"e", true, true, false}, {"none", true, false, true},
                 {"none", false, false, false}};
    for (const auto& c : cases) {
        bool value = c.start;
        EXPECT_EQ(ReadXmlBool(doc.RootElement(), c.name, value), c.found) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
}

TEST(FaerieSkeletonLoad, MimicsReadTheSameWithEitherReader)
{
    // The two "lids" containers differ in frame count and the two "Blink" jobs in their frames
    // attribute, so the assertions can tell which of each pair was chosen.
    const std::string mimics =
        "<mimics><container name='eyes' type='frames' x='3' y='-4' change_speed='8'><frame texture=''/>"
        "<frame texture=''/></container><container name='lids' type='animation'><frame texture='' time='0.25'/>"
        "<frame texture=''/></container><container name='lids' type='animation'><frame texture=''/></container>"
        "<job name='Blink' animation='lids' frames='eyes'/><job name='Blink' animation='lids'/>"
        "<job name='Stare' animation='lids' frames='none'/></mimics>";
    RapidText rapid(mimics);
    TiXmlDocument tiny;
    tiny.Parse(mimics.c_str());
    // Each reader fills its own list and map, so the pointer comparisons below hold within one
    // reader's result and never across the two.
    MimicsContainerList lists[2];
    MimicsJobMap jobs[2];
    LoadMimics(rapid.Root(), lists[0], jobs[0], "rapid");
    LoadMimics(tiny.RootElement(), lists[1], jobs[1], "tiny");
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Both containers named "lids" stay in the list, giving three; only lookups by name settle
        // on the first.
        ASSERT_EQ(lists[i].size(), 3u);
        auto* eyes = dynamic_cast<MimicsFrames*>(lists[i][0].second.get());
        ASSERT_NE(eyes, nullptr);
        EXPECT_EQ(eyes->position, IPoint(3, -4));
        EXPECT_EQ(eyes->frames.size(), 2u);
        auto* lids = dynamic_cast<MimicsAnimation*>(lists[i][1].second.get());
        ASSERT_NE(lids, nullptr);
        // The second frame has no time attribute and reads as 0.
        EXPECT_EQ(lids->times, (std::vector<float>{0.25f, 0.0f}));
        ASSERT_EQ(jobs[i].size(), 2u);
        EXPECT_EQ(jobs[i].at("Blink")->first.get(), lids);  // the first container of a name
        EXPECT_EQ(jobs[i].at("Blink")->second.get(), eyes);  // the first job of a name
        // A job whose frames name matches no container is kept with a null second, so a user of
        // the job has to test it. A job without a usable animation is dropped, as the damaged-file
        // rows show.
        EXPECT_EQ(jobs[i].at("Stare")->second, nullptr);
    }
}

// Damaged files: each is logged and skipped, and nothing that follows
// dereferences what is missing.
TEST(FaerieSkeletonLoad, DamagedFilesAreLoggedAndSkipped)
{
    // logged is a fragment of the expected message, and check looks at the freshly loaded
    // skeleton, which it receives as an argument.
    struct Case {
        const char* what;
        std::string file0;
        std::vector<std::string> params;
        const char* logged;
        std::function<void(FaerieSkeleton&)> check;
    };
    // Each row breaks one thing and names the fragment that must be logged. The "own parent" row
    // asks for no message: a bone naming itself counts as parentless and becomes the root.
    // "nodeindex 2" is one past the last node of kCloth.
    const std::vector<Case> cases = {
        {"not XML", "<<", {}, "no skeleton", [](FaerieSkeleton& s) { EXPECT_TRUE(s.IsEmpty()); }},
        {"no bones", Skeleton(kCloth), {}, "no bones", [](FaerieSkeleton& s) { EXPECT_TRUE(s.IsEmpty()); }},
        {"no head", Skeleton("<Bone name='Torso'/>"), {}, "no bone \"Head\"",
         [](FaerieSkeleton& s) { EXPECT_EQ(s.head, nullptr); }},
        {"parent cycle", Skeleton("<Bone name='Head' parent='B'/><Bone name='B' parent='Head'/>"), {},
         "is its own ancestor",
         [](FaerieSkeleton& s) {
             // Head and B name each other, yet a root must still be chosen. With at most one
             // ancestor per bone, a walk up the chain ends instead of circling.
             ASSERT_NE(s.root, nullptr);
             for (const FaerieBone& b : s.bones)
                 EXPECT_LE(b.ancestors.size(), 1u);
         }},
        {"own parent", Skeleton("<Bone name='Head' parent='Head'/>"), {}, "",
         [](FaerieSkeleton& s) { EXPECT_EQ(s.root, &s.bones[0]); }},
        {"anchor without cloth", Skeleton("<Bone name='Head'><anchor pos='0,0,0;0,0,0;0,0,0;0,0,0' cloth='X'/></Bone>"),
         {}, "names no cloth \"X\"", [](FaerieSkeleton& s) { EXPECT_TRUE(s.head->anchors.empty()); }},
        {"short pos", Skeleton(std::string(kCloth) + "<Bone name='Head'><anchor pos='0,0,0;0,0,0;0,0,0' cloth='C'/></Bone>"),
         {}, "fewer than four points", [](FaerieSkeleton& s) { EXPECT_TRUE(s.head->anchors.empty()); }},
        {"short extnorm",
         Skeleton(std::string(kCloth) +
                  "<Bone name='Head'><anchor pos='0,0,0;0,0,0;0,0,0;0,0,0' extnorm='1,0,0' cloth='C'/></Bone>"),
         {}, "\"extnorm\" holds fewer", [](FaerieSkeleton& s) { EXPECT_TRUE(s.head->anchors.empty()); }},
        {"node outside the cloth",
         Skeleton(std::string(kCloth) +
                  "<Bone name='Head'><anchor pos='0,0,0;0,0,0;0,0,0;0,0,0' cloth='C' nodeindex='2'/></Bone>"),
         {}, "nodeindex 2 is outside", [](FaerieSkeleton& s) { EXPECT_TRUE(s.head->anchors.empty()); }},
        {"param of a missing bone", Skeleton("<Bone name='Head'/>"), {Skeleton("<Bone name='Ghost' x='3'/>")},
         "names no bone \"Ghost\"", [](FaerieSkeleton& s) { EXPECT_FLOAT_EQ(s.head->params[1].x, 0.0f); }},
        {"unknown morpher", Skeleton("<Bone name='Head'><morpher name='nowhere'/></Bone>"), {},
         "no morpher \"nowhere\"", [](FaerieSkeleton& s) { EXPECT_TRUE(s.head->morphers.empty()); }},
        {"draw items", Skeleton("<Bone name='Head'/><DrawOrder><Bone name='X'/><Cloth name='Y'/><Sprite/><Bone name='Head'/></DrawOrder>"),
         {}, "neither \"Bone\" nor \"Cloth\"",
         [](FaerieSkeleton& s) {
             // Four items go in; "X" and "Y" name nothing and Sprite is of no known kind, so only
             // Head is left, moved up to index 0.
             ASSERT_EQ(s.drawLists.size(), 1u);
             ASSERT_EQ(s.drawLists[0].size(), 1u);
             EXPECT_EQ(s.drawLists[0][0].bone, s.head);
         }},
        {"mimics without frames or animation",
         Skeleton("<Bone name='Head'><mimics><container name='a' type='animation'/>"
                  "<container name='f' type='frames'><frame texture='x'/></container>"
                  "<container name='odd' type='other'/>"
                  "<job name='J' animation='f'/><job name='K' animation='missing'/></mimics></Bone>"),
         {}, "has no frame; dropped",
         [](FaerieSkeleton& s) {
             // "a" has no frame and is dropped, which moves "odd" to index 1. An unknown type
             // keeps its entry with a null pointer, so readers of the list must check second.
             // Neither job survives: "f" holds frames and not an animation, and "missing" does not
             // exist.
             ASSERT_EQ(s.head->mimicsContainers.size(), 2u);
             EXPECT_EQ(s.head->mimicsContainers[1].first, "odd");
             EXPECT_EQ(s.head->mimicsContainers[1].second, nullptr);
             EXPECT_TRUE(s.head->mimicsJobs.empty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Created before the load so that it catches the loader's messages, and anew for each row
        // so that one row's text cannot satisfy the next.
        files_test::LogCapture log;
        FaerieSkeleton s;
        LoadSkeleton(s, c.file0, c.params);
        if (*c.logged) {
            EXPECT_GE(log.Count(c.logged), 1) << log.Text();
        }
        // Runs before the playback below, which changes the pose and the params.
        c.check(s);
        // Whatever loaded plays without reaching for what is missing.
        FaerieAnimation animation;
        // The pose asks for a bone "Ghost" and a job "Blink" that no row defines, and some rows
        // have no Head either, so each call meets names it cannot find.
        animation.keys.resize(2);
        animation.keys[0].pose.bones = {{"Head", 10.0f, 1}, {"Ghost", 0.0f, 0}};
        animation.keys[0].mimicsJobs = {"Blink"};
        animation.keys[1].time = 1.0f;
        s.SetAnimation(animation);
        s.Update(0.5f);
        s.UpdateCloth();
        s.UpdateMimics(0.0f, 0.0f, 0.5f, 0.1f);
        s.ResetPose();
        s.ApplyPose(animation.keys[0].pose);
        s.SetTransition(animation.keys[0].pose, animation.keys[1].pose);
        s.UpdateTransition(0.5f);
        s.SetBoneParam("Head", 2);
        s.Draw();  // no draw list for param 2 (or no root): nothing is drawn
    }
}

TEST(FaerieSkeletonLoad, AParamWithoutDrawListIsLoggedOnce)
{
    files_test::LogCapture log;
    FaerieSkeleton s;
    // DrawOrder gives param 0 a list, though an empty one, so the message comes from param 3
    // alone.
    LoadSkeleton(s, Skeleton("<Bone name='Head'/><DrawOrder/>"));
    s.SetBoneParam("Head", 3);
    // Drawn twice, as a game would each frame: the second call must stay silent.
    s.Draw();
    s.Draw();
    EXPECT_EQ(log.Count("no draw order for param 3"), 1);
}

TEST(FaerieSkeletonTransform, LocalToSkeletonWalksTheChainWithEachLevelsProgress)
{
    FaerieSkeleton s;
    // The param file gives Arm no parent, which is harmless because the link from file 0 remains.
    LoadSkeleton(s, Skeleton("<Bone name='Root' x='10'/><Bone name='Arm' parent='Root' x='5'/>"),
                 {Skeleton("<Bone name='Root' x='20'/><Bone name='Arm' x='7'/>")});
    FaerieBone& root = *s.FindBone("Root");
    FaerieBone& arm = *s.FindBone("Arm");
    root.angle = 90.0f;
    // Arm's joint at (5, 0) turned by 90 degrees becomes (0, 5), and adding Root's (10, 0) gives
    // (10, 5). The next point starts at (6, 0) and ends at (10, 6).
    EXPECT_TRUE(arm.LocalToSkeleton(0, 0).IsEqual(math::Vector3(10, 5, 0), 1e-4f));
    EXPECT_TRUE(arm.LocalToSkeleton(1, 0).IsEqual(math::Vector3(10, 6, 0), 1e-4f));
    EXPECT_NEAR(arm.GetTotalAngle(), 90.0f, 1e-6f);
    // Only the rotation applies here: Root's offset of 10 is not added, and z passes through
    // unchanged.
    EXPECT_TRUE(arm.RotateVector(1, 0, 3).IsEqual(math::Vector3(0, 1, 3), 1e-6f));
    // The root between params 0 and 1 at its own progress 0.5, the arm at 1.
    root.srcParam = 0;
    root.dstParam = 1;
    root.progress = 0.5f;
    arm.srcParam = 0;
    arm.dstParam = 1;
    arm.progress = 1.0f;
    root.angle = 0.0f;
    // Root is halfway between 10 and 20, at 15, and Arm has fully reached 7, so the sum is 22. One
    // shared progress for the chain would give another figure.
    EXPECT_TRUE(arm.LocalToSkeleton(0, 0).IsEqual(math::Vector3(22, 0, 0), 1e-4f));
    arm.progress = -1.0f;  // below 0: the first end
    // Arm's progress is held at 0, so its x is 5 and the sum 15 + 5 = 20; unclamped it would be 3
    // and the sum 18.
    EXPECT_TRUE(arm.LocalToSkeleton(0, 0).IsEqual(math::Vector3(20, 0, 0), 1e-4f));
}

TEST(FaerieSkeletonTransform, AnchorsDriveTheirNodesFromTheBone)
{
    FaerieSkeleton s;
    // The first two points and normals belong to params 0 and 1, the pair blended below; the last
    // two are there because an anchor needs four.
    LoadSkeleton(s, Skeleton(std::string(kCloth) +
                             "<Bone name='Root' x='10'>"
                             "<anchor pos='1,0,0;3,0,0;0,0,0;0,0,0' extnorm='1,0,0;0,1,0;1,0,0;1,0,0' cloth='C' nodeindex='0'/>"
                             "</Bone>"));
    FaerieBone& root = *s.root;
    // No param file is loaded, so param 1 would have x 0 and the joint would sit at 5 halfway
    // through. Setting it to 10 holds the joint still.
    root.params[1].x = 10.0f;
    root.angle = 90.0f;
    root.srcParam = 0;
    root.dstParam = 1;
    root.progress = 0.5f;
    s.UpdateCloth();
    const SpringMesh::Node& node = s.cloths.at("C").Nodes()[0];
    // pos lerped to (2, 0), turned 90 degrees about the joint at (10, 0).
    EXPECT_TRUE(node.anchor.IsEqual(math::Vector3(10, 2, 0), 1e-4f));
    EXPECT_TRUE(node.position.IsEqual(math::Vector3(10, 2, 0), 1e-4f));  // fixed nodes sit on their anchor
    // Halfway between (1, 0, 0) and (0, 1, 0) is (0.5, 0.5, 0), which turns by 90 degrees into
    // (-0.5, 0.5, 0) with length about 0.707.
    EXPECT_TRUE(node.normal.IsEqual(math::Vector3(-0.5f, 0.5f, 0), 1e-4f));  // lerped, not renormalised
}

TEST(FaerieSkeletonMorph, ABoneTakesStartsFollowsAndReleasesItsPairsMorpher)
{
    auto m = std::make_shared<RecordingMorpher>();
    // The lookup is not passed to LoadSkeleton, so it must be in place before the skeletons load.
    // It knows only "m", which is why the morpher named "other" is not kept.
    MorphLookup lookup({{"m", m}});
    // Values that starting the morpher must overwrite, so the later checks for direction 1 and a
    // position of 0, 0 cannot pass by default.
    m->direction = -1;
    m->x = m->y = 9.0f;
    FaerieSkeleton s;
    LoadSkeleton(s, Skeleton("<Bone name='Head'><morpher src_param='1' dst_param='2' name='m'/>"
                             "<morpher src_param='1' dst_param='2' name='other'/></Bone>"));
    ASSERT_EQ(s.head->morphers.size(), 1u);
    FaerieSkeleton twin;
    LoadSkeleton(twin, Skeleton("<Bone name='Head'><morpher src_param='1' dst_param='2' name='m'/></Bone>"));
    EXPECT_EQ(twin.head->morphers.begin()->second, s.head->morphers.begin()->second);  // one shared object

    FaerieAnimation animation;
    animation.keys.resize(2);
    // The third value of a pose bone is its param. Going from 1 to 2 forms the pair that the
    // morpher is registered for.
    animation.keys[0].pose.bones = {{"Head", 0.0f, 1}};
    animation.keys[1].pose.bones = {{"Head", 0.0f, 2}};
    animation.keys[1].time = 1.0f;
    s.SetAnimation(animation);
    s.Update(0.25f);
    EXPECT_EQ(s.head->activeMorpher, m);
    EXPECT_EQ(s.head->activeSrc, 1);
    EXPECT_EQ(s.head->activeDst, 2);
    EXPECT_EQ(m->direction, 1);
    EXPECT_TRUE(m->active);
    EXPECT_FLOAT_EQ(m->x, 0.0f);
    EXPECT_FLOAT_EQ(m->y, 0.0f);
    EXPECT_EQ(m->progress, (std::vector<float>{0.0f, 0.25f}));  // started at the pair's first frame
    // Update takes a time and not a step: after 0.25, a call with 0.75 gives progress 0.75, not 1.
    s.Update(0.75f);
    EXPECT_FLOAT_EQ(m->progress.back(), 0.75f);
    EXPECT_EQ(s.head->currentParam, 2);
    // Setting a param directly ends the transition, so the bone lets go of the morpher and its
    // pair.
    s.SetBoneParam("Head", 3);
    EXPECT_EQ(s.head->activeMorpher, nullptr);
    EXPECT_EQ(s.head->activeSrc, -1);
    // Loading the morphers again forgets the active one.
    s.Update(0.5f);
    // Updating to 0.5 puts the bone back between params 1 and 2, so there is an active morpher for
    // the reload to clear.
    ASSERT_NE(s.head->activeMorpher, nullptr);
    RapidText again(Skeleton("<Bone name='Head'/>"));
    // Head has no morpher in this text, so its map must be emptied as well as its active pointer.
    // Keeping either would leave the bone playing something the new text does not define.
    s.LoadMorphers(again.Root());
    EXPECT_TRUE(s.head->morphers.empty());
    EXPECT_EQ(s.head->activeMorpher, nullptr);
}

TEST(FaerieSkeletonCopy, TheCopyOwnsItsBonesAndClothsAndSharesMorphersAndMimics)
{
    auto m = std::make_shared<RecordingMorpher>();
    MorphLookup lookup({{"m", m}});
    FaerieSkeleton original;
    LoadSkeleton(original,
                 Skeleton(std::string(kCloth) +
                          "<Bone name='Torso'><anchor pos='0,0,0;0,0,0;0,0,0;0,0,0' cloth='C'/></Bone>"
                          "<Bone name='Head' parent='Torso'><morpher src_param='0' dst_param='1' name='m'/>"
                          "<mimics><container name='a' type='animation'><frame texture=''/><frame texture=''/></container>"
                          "<job name='J' animation='a'/></mimics></Bone>"
                          "<DrawOrder><Cloth name='C'/><Bone name='Head'/></DrawOrder>"));
    FaerieSkeleton copy(original);
    // Bones, ancestors, anchors and draw items hold raw pointers into their skeleton, so a copy
    // must aim each at its own bones and cloths. A member-by-member copy would leave them pointing
    // into the original.
    EXPECT_EQ(copy.root, &copy.bones[0]);
    EXPECT_EQ(copy.head, &copy.bones[1]);
    EXPECT_EQ(copy.head->parent, copy.root);
    EXPECT_EQ(copy.head->ancestors[0], copy.root);
    EXPECT_EQ(copy.drawLists[0][0].cloth, &copy.cloths.at("C"));
    EXPECT_EQ(copy.drawLists[0][1].bone, copy.head);
    EXPECT_EQ(copy.root->anchors[0].cloth, &copy.cloths.at("C"));
    EXPECT_EQ(copy.head->morphers.begin()->second, m);
    EXPECT_EQ(copy.head->mimicsJobs.at("J"), original.head->mimicsJobs.at("J"));

    FaerieSkeleton assigned;
    // Assignment onto an existing skeleton has to redo the same links, so it is checked apart from
    // construction.
    assigned = copy;
    EXPECT_EQ(assigned.head->parent, assigned.root);
    copy.root->angle = 45.0f;
    EXPECT_FLOAT_EQ(original.root->angle, 0.0f);
    // assigned was filled before the turn, so both sides give (1, 0). If its Head still followed
    // copy's root, its result would be about (0.707, 0.707) and the comparison would fail.
    EXPECT_TRUE(assigned.head->LocalToSkeleton(1, 0).IsEqual(original.head->LocalToSkeleton(1, 0), 1e-6f));
}
