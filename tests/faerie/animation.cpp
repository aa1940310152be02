/*
 * Tests the faerie's keyed animations from XML to moving bones. Read turns text into a
 * FaerieAnimation, which the reading tests inspect directly and the playing tests hand to the
 * skeleton from Body. SetAnimation gives the bones their keys and Update then sets angle, param
 * and progress; a pose can also be applied or blended without an animation. Saving is checked as
 * one printed string. In the playing tests a dependent bone takes its param from its parent, and
 * bone names the skeleton does not know are ignored.
 */
#include <gtest/gtest.h>

#include <tinyxml.h>

#include "faerie/faerie_support.h"
#include "foundation/files_fixture.h"
#include "game/faerie/model/FaerieAnimation.h"

using faerietest::LoadSkeleton;
using faerietest::RapidText;

namespace {

FaerieAnimation Read(const std::string& text, bool mirrored = false)
{
    RapidText xml(text);
    FaerieAnimation animation;
    FaerieAnimation::Load(xml.Root(), animation, mirrored);
    return animation;
}

std::vector<float> Times(const FaerieAnimation& a)
{
    std::vector<float> times;
    for (const auto& k : a.keys)
        times.push_back(k.time);
    return times;
}

std::string Print(const TiXmlElement& element)
{
    TiXmlPrinter printer;
    printer.SetStreamPrinting();
    element.Accept(&printer);
    return printer.CStr();
}

// Torso carries Head, and Head carries the dependent Hair. Hair thus shows what a bone takes from
// its parent, and Torso what happens to a bone without keys.
FaerieSkeleton Body()
{
    FaerieSkeleton s;
    LoadSkeleton(s, "<Skeleton><Bone name='Torso'/><Bone name='Head' parent='Torso'/>"
                    "<Bone name='Hair' parent='Head' dependent='true'/></Skeleton>");
    return s;
}

} // namespace

TEST(FaerieAnimationRead, TimesLengthAndJobNames)
{
    // The last pose decides. If its time reads as 0, which a missing time does, the times are
    // spread evenly as i / (n - 1), and the 0.3 of the second case becomes 0.5. With a last time
    // of 1 or 0.4 they stay as read.
    const struct {
        const char* poses;
        std::vector<float> times;
    } cases[] = {
        {"<Pose/><Pose/><Pose/>", {0.0f, 0.5f, 1.0f}},
        {"<Pose time='0'/><Pose time='0.3'/><Pose/>", {0.0f, 0.5f, 1.0f}},
        {"<Pose time='0'/><Pose time='0.3'/><Pose time='1'/>", {0.0f, 0.3f, 1.0f}},
        {"<Pose time='0.4'/>", {0.4f}},
    };
    for (const auto& c : cases) {
        const FaerieAnimation a = Read(std::string("<Animation>") + c.poses + "</Animation>");
        EXPECT_EQ(Times(a), c.times) << c.poses;
        EXPECT_FLOAT_EQ(a.length, 1.0f);
    }
    // Commas, blanks and brackets all separate job names, so "Wink(Blink)" gives two. Text that is
    // no number reads as 0, as yOffset 'x' and param 'zz' show.
    const FaerieAnimation a =
        Read("<Animation length='2.5'><Pose mimics_job='Smile, Wink(Blink)' xOffset='3' yOffset='x'>"
             "<bone name='Head' angle='12.5' param='2'/><bone name='Arm' param='zz'/></Pose></Animation>");
    EXPECT_FLOAT_EQ(a.length, 2.5f);
    EXPECT_EQ(a.keys[0].mimicsJobs, (std::vector<std::string>{"Smile", "Wink", "Blink"}));
    EXPECT_FLOAT_EQ(a.keys[0].pose.x, 3.0f);
    EXPECT_FLOAT_EQ(a.keys[0].pose.y, 0.0f);
    ASSERT_EQ(a.keys[0].pose.bones.size(), 2u);
    EXPECT_FLOAT_EQ(a.keys[0].pose.bones[0].angle, 12.5f);
    EXPECT_EQ(a.keys[0].pose.bones[0].param, 2);
    EXPECT_EQ(a.keys[0].pose.bones[1].param, 0);
}

TEST(FaerieAnimationRead, MirroredPosesSwapLimbsParamsAndSides)
{
    const FaerieAnimation a = Read("<Animation><Pose xOffset='10' yOffset='4'>"
                                   "<bone name='RightArm' angle='30' param='0'/>"
                                   "<bone name='LeftArm' angle='-10' param='2'/>"
                                   "<bone name='RightLeg' angle='5' param='3'/>"
                                   "<bone name='Head' angle='7' param='3'/></Pose></Animation>",
                                   true);
    const FaeriePose& p = a.keys[0].pose;
    // Mirroring negates x and the angles and turns a param p into 3 - p. The two arms also trade
    // values: RightArm takes LeftArm's -10 and 2, which become 10 and 1, and LeftArm takes 30 and
    // 0, which become -30 and 3. Bones keep their names and places.
    EXPECT_FLOAT_EQ(p.x, -10.0f);
    EXPECT_FLOAT_EQ(p.y, 4.0f);
    EXPECT_EQ(p.bones[0].name, "RightArm");
    EXPECT_FLOAT_EQ(p.bones[0].angle, 10.0f);
    EXPECT_EQ(p.bones[0].param, 1);
    EXPECT_FLOAT_EQ(p.bones[1].angle, -30.0f);
    EXPECT_EQ(p.bones[1].param, 3);
    // A pair with one limb missing stays as read.
    EXPECT_FLOAT_EQ(p.bones[2].angle, -5.0f);
    // Only the trade is left out for RightLeg; its own 5 and 3 still become -5 and 0.
    EXPECT_EQ(p.bones[2].param, 0);
    EXPECT_FLOAT_EQ(p.bones[3].angle, -7.0f);
    EXPECT_EQ(p.bones[3].param, 0);
}

TEST(FaerieAnimationWrite, OffsetsAreRelativeToTheFirstPoseAndTruncated)
{
    FaerieAnimation a;
    a.length = 1.5f;
    a.keys.resize(2);
    a.keys[0].pose = {{{"Head", 12.25f, 2}}, 5.7f, -3.2f};
    a.keys[0].mimicsJobs = {"Smile", "Blink"};
    a.keys[1].time = 1.0f;
    a.keys[1].pose = {{}, 10.9f, 0.0f};
    TiXmlElement element("Animation");
    a.Save(&element);
    // Offsets are written as differences: 10.9 - 5.7 = 5.2 gives 5 and 0 - (-3.2) = 3.2 gives 3,
    // so the first pose gets 0, 0. Angles and lengths keep their fractions.
    EXPECT_EQ(Print(element),
              "<Animation length=\"1.5\"><Pose time=\"0\" xOffset=\"0\" yOffset=\"0\" mimics_job=\"Smile, Blink\">"
              "<bone name=\"Head\" angle=\"12.25\" param=\"2\" /></Pose>"
              "<Pose time=\"1\" xOffset=\"5\" yOffset=\"3\" mimics_job=\"\" /></Animation>");

    // Spline points are also taken relative to the first one, but not truncated: 130.5 - 100 =
    // 30.5 and 40 - 50 = -10. The spline element gets the animation's length.
    a.splinePoints = {{100.0f, 50.0f, 0.0f}, {130.5f, 40.0f, 0.5f}};
    TiXmlElement spline("spline");
    a.SaveSplinePoints(&spline);
    EXPECT_EQ(Print(spline), "<spline length=\"1.5\"><point time=\"0\" x=\"0\" y=\"0\" />"
                             "<point time=\"0.5\" x=\"30.5\" y=\"-10\" /></spline>");
}

TEST(FaerieAnimationRead, SplinePointsMoveOnlyTheKeysThereAre)
{
    files_test::LogCapture log;
    FaerieAnimation a = Read("<Animation><Pose/><Pose/></Animation>");
    RapidText spline("<spline><point x='1' y='2' time='0'/><point x='3' y='4'/><point x='5' y='6'/></spline>");
    FaerieAnimation::LoadSplinePoints(a, spline.Root());
    // All three points are stored, yet there are only two keys to take them; the third causes the
    // log line instead of a write past the keys.
    ASSERT_EQ(a.splinePoints.size(), 3u);
    EXPECT_FLOAT_EQ(a.keys[1].pose.x, 3.0f);
    EXPECT_FLOAT_EQ(a.keys[1].pose.y, 4.0f);
    EXPECT_EQ(log.Count("more points than the animation has poses"), 1);
}

TEST(FaerieAnimationPlay, ParamsSwitchAtHalfAndTimeStopsAtOne)
{
    FaerieSkeleton s = Body();
    const FaerieAnimation a = Read("<Animation><Pose time='0'><bone name='Head' angle='0' param='1'/>"
                                   "<bone name='Ghost' angle='5'/></Pose>"
                                   "<Pose time='1'><bone name='Head' angle='90' param='2'/></Pose></Animation>");
    s.SetAnimation(a);
    FaerieBone& head = *s.FindBone("Head");
    // A param is not blended as an angle is: below half the source key's value holds, from half on
    // the target's.
    s.Update(0.49f);
    EXPECT_EQ(head.currentParam, 1);
    EXPECT_EQ(head.srcParam, 1);
    EXPECT_EQ(head.dstParam, 2);
    EXPECT_NEAR(head.progress, 0.49f, 1e-6f);
    // The dependent hair copies the head's param keys.
    EXPECT_EQ(s.FindBone("Hair")->currentParam, 1);
    s.Update(0.5f);
    EXPECT_EQ(head.currentParam, 2);
    s.Update(1.0f);
    const float angle = head.angle, speed = head.angularSpeed;
    EXPECT_NEAR(angle, 90.0f, 1e-4f);
    s.Update(1.5f);
    EXPECT_FLOAT_EQ(head.angle, angle);
    EXPECT_FLOAT_EQ(head.angularSpeed, speed);
    EXPECT_FLOAT_EQ(head.progress, 1.0f);
    // The torso has no keys: it keeps its param.
    EXPECT_EQ(s.FindBone("Torso")->currentParam, 0);
}

TEST(FaerieAnimationPlay, KeysAtOneTimeGiveProgressOne)
{
    FaerieSkeleton s = Body();
    // The animation is a temporary that is gone before the update, so SetAnimation must copy what
    // the bones need from it.
    s.SetAnimation(Read("<Animation><Pose time='0'><bone name='Head' param='1'/></Pose>"
                        "<Pose time='0'><bone name='Head' param='3'/></Pose>"
                        "<Pose time='0.5'><bone name='Head' param='2'/></Pose>"
                        "<Pose time='0'><bone name='Head' param='2'/></Pose></Animation>"));
    // The last time read is 0, so the times are spread: 0, 1/3, 2/3, 1.
    s.Update(0.0f);
    EXPECT_EQ(s.FindBone("Head")->srcParam, 1);

    FaerieAnimation same;
    same.keys.resize(2);
    same.keys[0].pose.bones = {{"Head", 0.0f, 1}};
    same.keys[1].pose.bones = {{"Head", 0.0f, 2}};
    // These keys bypass the reader, so their times are not spread. The span between them is 0, and
    // progress is taken as 1 instead of dividing by it, which makes the second key's param
    // current.
    s.SetAnimation(same);  // both keys at time 0
    s.Update(0.0f);
    EXPECT_FLOAT_EQ(s.FindBone("Head")->progress, 1.0f);
    EXPECT_EQ(s.FindBone("Head")->currentParam, 2);
}

TEST(FaerieAnimationPlay, PosesTransitionsAndDirectChanges)
{
    FaerieSkeleton s = Body();
    FaerieBone& head = *s.FindBone("Head");
    FaerieBone& hair = *s.FindBone("Hair");
    s.ResetPose();
    for (const FaerieBone& b : s.bones)
        EXPECT_EQ(b.currentParam, 1) << b.name;

    const FaeriePose a{{{"Head", 10.0f, 2}, {"Hair", 50.0f, 3}, {"Ghost", 1.0f, 1}}, 4.0f, 6.0f};
    // A start value other than 0 shows that ApplyPose really writes the dependent bone: neither
    // this 7 nor the pose's 50 remains.
    hair.angle = 7.0f;
    s.ApplyPose(a);
    EXPECT_FLOAT_EQ(head.angle, 10.0f);
    EXPECT_EQ(head.currentParam, 2);
    EXPECT_FLOAT_EQ(hair.angle, 0.0f);  // dependent: follows the head
    EXPECT_EQ(hair.currentParam, 2);
    EXPECT_FLOAT_EQ(s.xOffset, 4.0f);

    const FaeriePose b{{{"Head", 30.0f, 0}}, 8.0f, 2.0f};
    s.SetTransition(a, b);  // only the first index is in both
    EXPECT_FLOAT_EQ(head.fromAngle, 10.0f);
    EXPECT_FLOAT_EQ(head.toAngle, 30.0f);
    EXPECT_EQ(hair.srcParam, 2);
    EXPECT_EQ(hair.dstParam, 0);
    // The blend is linear: the angle is 10 + 0.25 x 20 = 15, x is 4 + 0.25 x 4 = 5 and y is 6 -
    // 0.25 x 4 = 5. The argument is the position within the transition, not a step, so the 0.5
    // below gives an angle of 20.
    s.UpdateTransition(0.25f);
    EXPECT_FLOAT_EQ(head.angle, 15.0f);
    EXPECT_EQ(head.currentParam, 2);
    EXPECT_FLOAT_EQ(s.xOffset, 5.0f);
    EXPECT_FLOAT_EQ(s.yOffset, 5.0f);
    s.UpdateTransition(0.5f);
    EXPECT_EQ(head.currentParam, 0);

    // This one starts from where the last transition left the skeleton: angle 20, param 0, x
    // offset 6.
    s.SetTransitionTo(FaeriePose{{{"Head", 0.0f, 1}}, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(head.fromAngle, 20.0f);
    EXPECT_EQ(head.srcParam, 0);
    EXPECT_FLOAT_EQ(s.transitionFromX, 6.0f);

    s.SetBoneParam("Head", 3);
    EXPECT_EQ(head.currentParam, 3);
    EXPECT_EQ(hair.currentParam, 3);
    EXPECT_EQ(s.FindBone("Torso")->currentParam, 1);  // left at the reset's param
    s.SetBoneAngle("Torso", 33.0f);
    s.SetBoneAngle("Ghost", 1.0f);
    EXPECT_FLOAT_EQ(s.FindBone("Torso")->angle, 33.0f);

    const FaeriePose captured = FaeriePose::Capture(s);
    ASSERT_EQ(captured.bones.size(), 3u);
    // Captured bones follow the skeleton's order: Torso, Head, Hair.
    EXPECT_EQ(captured.bones[1].param, 3);
    EXPECT_FLOAT_EQ(captured.bones[0].angle, 33.0f);
}

TEST(FaerieAnimationPlay, MimicsJobsAreQueuedWithTheNeutralHold)
{
    FaerieSkeleton s;
    LoadSkeleton(s, "<Skeleton><Bone name='Head'><mimics>"
                    "<container name='n' type='animation'><frame texture='a' time='0.1'/><frame texture='a' time='9'/>"
                    "<frame texture='a' time='0.2'/><frame texture='b'/></container>"
                    "<container name='k' type='animation'><frame texture='a'/><frame texture='b'/></container>"
                    "<job name='Neutral' animation='n'/><job name='Blink' animation='k'/></mimics></Bone></Skeleton>");
    FaerieAnimation a = Read("<Animation length='2'><Pose time='0' mimics_job='Neutral'/>"
                             "<Pose time='0.25' mimics_job='Blink, Missing'/><Pose time='0.5' mimics_job='Neutral'/>"
                             "<Pose time='0.6' mimics_job='Missing'/><Pose time='1' mimics_job='Blink'/></Animation>");
    s.SetAnimation(a);
    const MimicsQueue& q = s.head->mimicsQueue;
    // Three of the five poses make an entry. The unknown job is dropped from the pair at 0.25 and
    // leaves nothing to queue at 0.6.
    ASSERT_EQ(q.size(), 3u);  // the entry at 1 is dropped, the one with no known job skipped
    EXPECT_FLOAT_EQ(q[1].time, 0.25f);
    ASSERT_EQ(q[1].jobs.size(), 1u);
    EXPECT_EQ(q[1].jobs[0], s.head->mimicsJobs.at("Blink"));
    // Hold: (1 - 0.5) x 2 - (0.1 + 0.2); the last Neutral entry's value stays.
    const auto& n = *s.head->mimicsJobs.at("Neutral")->first;
    EXPECT_NEAR(n.times[1], 0.7f, 1e-6f);
    EXPECT_EQ(s.head->savedMimicsQueue.size(), 3u);
    // A hold that would not be positive is 0.1.
    a.length = 0.1f;
    // Now (1 - 0.5) x 0.1 - 0.3 = -0.25, which the lower limit replaces. The reference n still
    // sees the result, because the job's container is changed in place.
    s.SetAnimation(a);
    EXPECT_FLOAT_EQ(n.times[1], 0.1f);
    s.ClearAnimation();
    EXPECT_TRUE(s.head->paramKeys.empty());
}
