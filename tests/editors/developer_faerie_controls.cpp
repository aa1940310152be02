/*
 * Feeds mouse calls straight into the bone angle slider, the animation length slider and the pose
 * offset map, then compares their values with what reached the skeleton or the owner. A drag runs
 * as a press on the knob or grip, moves, and a release. The skeleton is handed over with each move
 * and not kept from the press. The length slider instead asks its owner, which may refuse. The
 * last fixture draws the map on a device and reads pixels back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "editors/developer_support.h"
#include "game/faerie/model/FaerieSkeleton.h"
#include "render/device_fixture.h"
#include "tools/editors/FaerieEditorControls.h"

namespace {

FaerieSkeleton SkeletonWithArm(float angle)
{
    FaerieSkeleton skeleton;
    FaerieBone arm;
    arm.name = "Arm";
    arm.angle = angle;
    skeleton.bones.push_back(arm);
    return skeleton;
}

TEST(BoneAngleSlider, EndsAndMiddleOfTheTrackTurnTheBone)
{
    // The track starts at x 100 and is 180 pixels long for 360 degrees, so one pixel is 2 degrees.
    // Angle 0 puts the knob at 90, and its box begins 2 pixels before that: 100 + 90 - 2 = 188.
    FaerieSkeleton skeleton = SkeletonWithArm(0.0f);
    BoneAngleSlider slider("Arm", IPoint(100, 200));
    slider.SetFromBone(&skeleton);
    EXPECT_FLOAT_EQ(slider.GetKnob(), 90.0f);
    EXPECT_EQ(slider.KnobRect().x, 188);
    slider.MouseDown(IPoint(191, 205));  // the knob's right and top edges count
    ASSERT_TRUE(slider.IsDragging());
    // The press was one pixel right of the knob's middle at 190, and that distance is kept: a move
    // to 191 still means 0 degrees and 192 means 2. Points beyond the track stop at -180 and 180.
    const struct {
        int x;
        float angle;
        const char* text;
    } cases[] = {{-50, -180.0f, "-180"}, {700, 180.0f, "180"}, {191, 0.0f, "0"}, {192, 2.0f, "2"}};
    for (const auto& c : cases) {
        slider.MouseMove(IPoint(c.x, 200), &skeleton);
        EXPECT_FLOAT_EQ(slider.GetAngle(), c.angle) << c.x;
        EXPECT_FLOAT_EQ(skeleton.FindBone("Arm")->angle, c.angle) << c.x;
        EXPECT_EQ(slider.AngleText(), c.text) << c.x;
    }
    slider.MouseUp();
    // After the release the move is ignored; still dragging, it would have given -180.
    slider.MouseMove(IPoint(0, 200), &skeleton);
    EXPECT_FLOAT_EQ(slider.GetAngle(), 2.0f);
}

// Bone angles have no bound; the knob stays on the track and its rounding
// sees only finite numbers.
TEST(BoneAngleSlider, FarAnglesKeepTheKnobOnTheTrack)
{
    // Finite angles beyond the track stop at its ends, while NaN and both infinities go to the
    // middle. The text follows the knob and not the bone: 270 degrees shows "180".
    const struct {
        float angle;
        float knob;
        const char* text;
    } cases[] = {{NAN, 90.0f, "0"},           {1e30f, 180.0f, "180"}, {-1e30f, 0.0f, "-180"},
                 {INFINITY, 90.0f, "0"},      {-INFINITY, 90.0f, "0"}, {270.0f, 180.0f, "180"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        FaerieSkeleton skeleton = SkeletonWithArm(c.angle);
        BoneAngleSlider slider("Arm", IPoint(100, 200));
        slider.SetFromBone(&skeleton);
        EXPECT_FLOAT_EQ(slider.GetKnob(), c.knob);
        EXPECT_EQ(slider.KnobRect().x, 100 + static_cast<int>(c.knob) - 2);
        EXPECT_EQ(slider.AngleText(), c.text);
    }
}

TEST(BoneAngleSlider, MissingBoneKeepsTheSlidersValues)
{
    FaerieSkeleton skeleton = SkeletonWithArm(10.0f);
    // The skeleton has no "Leg", so neither this lookup nor the null skeleton changes the slider,
    // and it keeps the 45 and 90 it was built with. Dragging still changes the slider's own angle,
    // but no bone is written.
    BoneAngleSlider slider("Leg", IPoint(0, 0));
    slider.SetFromBone(&skeleton);
    slider.SetFromBone(nullptr);
    EXPECT_FLOAT_EQ(slider.GetAngle(), 45.0f);
    EXPECT_FLOAT_EQ(slider.GetKnob(), 90.0f);
    slider.MouseDown(IPoint(90, 0));
    slider.MouseMove(IPoint(0, 0), &skeleton);
    EXPECT_FLOAT_EQ(slider.GetAngle(), -180.0f);
    EXPECT_FLOAT_EQ(skeleton.FindBone("Arm")->angle, 10.0f);
}

TEST(AnimationLengthSlider, OffersEachChangeAndSnapsBackWhenRefused)
{
    devtest::RecordingOwner owner;
    AnimationLengthSlider slider(IPoint(580, 460));
    slider.SetOwner(&owner);
    // The length is 0.25 s plus 0.25 s for each step, with one step to a pixel: 1.25 s is step 4.
    slider.SetLength(1.25f);
    EXPECT_EQ(slider.GetSteps(), 4);
    EXPECT_EQ(slider.LengthText(), "Animation length: 1.25 sec");

    slider.MouseDown(IPoint(586, 465));
    // The knob's middle is at 584 and the press at 586, so 2 pixels are kept during the drag: 596
    // - 2 - 580 = 14 steps, which is 3.75 s.
    slider.MouseMove(IPoint(596, 460));
    EXPECT_FLOAT_EQ(slider.GetLength(), 3.75f);
    ASSERT_EQ(owner.messages.size(), 1u);
    EXPECT_TRUE(owner.messages[0].is("ChangeAnimationLength"));
    EXPECT_FLOAT_EQ(owner.messages[0].getVariables().getFloat("prev_length"), 1.25f);
    slider.MouseMove(IPoint(596, 460));  // no change, no offer
    EXPECT_EQ(owner.messages.size(), 1u);

    // The owner answers by setting "reject" in the message itself. The slider then returns to step
    // 14 but the drag goes on, so the same move succeeds without a new press once the owner
    // agrees.
    owner.rejectLength = true;
    slider.MouseMove(IPoint(1000, 460));
    EXPECT_FLOAT_EQ(slider.GetLength(), 3.75f);
    EXPECT_EQ(slider.KnobRect().x, 580 + 14 - 2);
    owner.rejectLength = false;
    slider.MouseMove(IPoint(1000, 460));
    EXPECT_EQ(slider.GetSteps(), 180);
    EXPECT_EQ(slider.LengthText(), "Animation length: 45.25 sec");
    slider.MouseUp();

    // Set from code, the length is held to the same 0 .. 180 steps as a drag.
    slider.SetLength(1000.0f);
    EXPECT_EQ(slider.GetSteps(), 180);
    slider.SetLength(0.0f);
    EXPECT_EQ(slider.GetSteps(), 0);
}

// The spot is base plus offset, here (500, 350). The map's corner is at (40, 470) on the screen,
// and at zoom 5 it shows the 800 x 600 screen as 160 x 120.
class OffsetMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        map_.Rebase(IPoint(400, 300));
        map_.SetOffset(IPoint(100, 50));
    }
    PoseOffsetMap map_;
    FaerieSkeleton skeleton_ = SkeletonWithArm(0.0f);
};

TEST_F(OffsetMapTest, AtZoomFiveTheSpotIsAFifthOfItsScreenPointAndTheEdgeGives800)
{
    EXPECT_EQ(map_.GetZoom(), 5);
    EXPECT_EQ(map_.MapPoint(map_.GetSpot()), IPoint(100, 70));
    EXPECT_EQ(map_.GripPoint(), IPoint(140, 540));
    map_.MouseDown(IPoint(143, 537));
    ASSERT_TRUE(map_.IsDragging());
    // The grip jumps to the mouse, with no grab distance kept: (200 - 40) * 5 = 800 and (540 -
    // 470) * 5 = 350. Taking off the base (400, 300) leaves the offset (400, 50).
    map_.MouseMove(IPoint(200, 540), &skeleton_);
    EXPECT_EQ(map_.GetSpot().x, 800);
    EXPECT_FLOAT_EQ(skeleton_.xOffset, 400.0f);
    EXPECT_FLOAT_EQ(skeleton_.yOffset, 50.0f);
    map_.MouseMove(IPoint(260, 700), &skeleton_);
    EXPECT_FLOAT_EQ(skeleton_.xOffset, 400.0f);  // clamped to the screen
    EXPECT_FLOAT_EQ(skeleton_.yOffset, 300.0f);
    map_.MouseUp();
    EXPECT_EQ(map_.GetSpot(), IPoint(800, 600));
    EXPECT_EQ(map_.GetCentre(), IPoint(800, 600));
}

TEST_F(OffsetMapTest, PressOutsideTheGripDoesNotDrag)
{
    // Four pixels right of the grip's middle at 140 is outside; the test above grabs it at three.
    map_.MouseDown(IPoint(144, 540));
    EXPECT_FALSE(map_.IsDragging());
}

TEST_F(OffsetMapTest, WheelZoomsOnlyOverTheMapOrWhileDragging)
{
    // The wheel call carries no point, so the map goes by the last mouse move.
    map_.MouseMove(IPoint(500, 300), &skeleton_);
    map_.MouseWheel(2);
    EXPECT_EQ(map_.GetZoom(), 5);
    map_.MouseMove(IPoint(200, 590), &skeleton_);  // the frame's corner counts
    map_.MouseWheel(2);
    EXPECT_EQ(map_.GetZoom(), 3);
    EXPECT_EQ(map_.GetCentre(), map_.GetSpot());
    // The zoom is held to 1 .. 5, so large wheel steps stop at either end.
    map_.MouseWheel(9);
    EXPECT_EQ(map_.GetZoom(), 1);
    map_.MouseWheel(-9);
    EXPECT_EQ(map_.GetZoom(), 5);

    // Below zoom 5 the grip is the map's middle and moves the spot about the centre.
    map_.MouseWheel(1);
    map_.MouseDown(IPoint(120, 530));
    ASSERT_TRUE(map_.IsDragging());
    // At zoom 4 the move by (10, -10) from the middle (120, 530) shifts the spot by (40, -40),
    // from (500, 350) to (540, 310). The centre stays put until the release, so the spot appears
    // off the middle at (90, 50).
    map_.MouseMove(IPoint(130, 520), &skeleton_);
    EXPECT_EQ(map_.GetSpot(), IPoint(540, 310));
    EXPECT_EQ(map_.MapPoint(IPoint(540, 310)), IPoint(90, 50));
    map_.MouseUp();
    // The offset (140, 10) survives a new base: (410, 290) puts the spot at (550, 300), and the
    // centre follows.
    map_.Rebase(IPoint(410, 290));
    EXPECT_EQ(map_.GetSpot(), IPoint(550, 300));
    EXPECT_EQ(map_.GetCentre(), IPoint(550, 300));
}

class OffsetMapDrawTest : public DeviceTest {};

TEST_F(OffsetMapDrawTest, FrameBaseAndSpotDrawnInsideTheClip)
{
    PoseOffsetMap map;
    map.Rebase(IPoint(400, 300));
    map.SetOffset(IPoint(100, 50));
    map.Draw(nullptr, IPoint(0, 0));
    EXPECT_EQ(Pixel(40, 500), 0xFF00FF00u);         // frame
    EXPECT_EQ(Pixel(40 + 80, 470 + 60), 0xFFFFFFFFu);  // base at 400, 300
    EXPECT_EQ(Pixel(40 + 100, 470 + 70), 0xFFFF0000u); // spot at 500, 350
    // At zoom 5 the base would land at 1000 / 5 = 200, beyond the map's 160 columns.
    map.Rebase(IPoint(1000, 300));  // the base's box falls outside the frame: clipped
    map.Draw(nullptr, IPoint(0, 0));
    EXPECT_EQ(Pixel(40 + 201, 470 + 60), 0xFF000000u);
}

}  // namespace
