// The mesh camera's frustum and view matrix, and key-frame animation files.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/XmlAttributes.h"
#include "foundation/files_fixture.h"
#include "scenegraph/mesh/MeshAnimation.h"
#include "scenegraph/mesh/MeshCamera.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

namespace {

using V = math::Vector3;

TEST(MeshCameraFrustum, FromTheFieldOfView)
{
    MeshCamera camera;
    // The default half width is tan(12.5 degrees) x near 1, so the field of view is 25 degrees
    // across. The half height is the width divided by the aspect, 0.2217 / 1.3333 = 0.1663.
    EXPECT_FLOAT_EQ(camera.GetHalfWidth(), 0.22169466f);
    EXPECT_FLOAT_EQ(camera.GetHalfHeight(), 0.16627099f);

    // Negative: the vertical angle.
    camera.SetProjection({-25.0f, 1.0f, 1000.0f, 1.3333334f});
    // The angle's size now sets the height, and the width is the height times the aspect.
    EXPECT_FLOAT_EQ(camera.GetHalfHeight(), 0.22169466f);
    EXPECT_FLOAT_EQ(camera.GetHalfWidth(), 0.22169466f * 1.3333334f);

    camera.SetProjection({50.0f, 2.0f, 100.0f, 2.0f});
    const float w = camera.GetHalfWidth();
    // The frustum is measured at the near plane, hence the factor 2: tan(25 degrees) x 2 = 0.9326,
    // and half of that for the height at aspect 2.
    EXPECT_FLOAT_EQ(w, std::tan(25.0f * 3.14159265f / 180.0f) * 2.0f);
    EXPECT_FLOAT_EQ(camera.GetHalfHeight(), w / 2.0f);
    camera.RestoreProjection();
    EXPECT_FLOAT_EQ(camera.GetHalfWidth(), 0.22169466f);
}

TEST(MeshCameraFrustum, SettingsWithoutAFrustumKeepTheLastOne)
{
    files_test::LogCapture log;
    MeshCamera camera(MeshCamera::Projection{30.0f, 1.0f, 500.0f, 1.5f});
    const float w = camera.GetHalfWidth();
    const float h = camera.GetHalfHeight();
    const MeshCamera::Projection bad[] = {
        {0.0f, 1.0f, 500.0f, 1.5f},    // a field of view of 0
        {30.0f, 0.0f, 500.0f, 1.5f},   // near 0
        {30.0f, 1.0f, 500.0f, 0.0f},   // aspect 0
        {-30.0f, 1.0f, 500.0f, -1.0f}, // negative aspect
    };
    for (const auto& p : bad) {
        // A refused setting must leave both extents untouched; a zero or negative extent would
        // give no usable projection.
        camera.SetProjection(p);
        EXPECT_EQ(camera.GetHalfWidth(), w);
        EXPECT_EQ(camera.GetHalfHeight(), h);
    }
    EXPECT_EQ(log.Count("give no frustum"), 4);
    // The last refused setting was bad[3], so bad[0] is logged again although it was refused
    // before. Only the direct repeat after it stays silent, which makes 5 lines and not 6.
    camera.SetProjection(bad[0]);
    camera.SetProjection(bad[0]);  // drawn every frame: logged once
    EXPECT_EQ(log.Count("give no frustum"), 5);
    // Its own default is the projection given to the constructor, 30 degrees here, not the 25 of a
    // camera built without arguments.
    camera.Reset();  // back to its own default
    EXPECT_EQ(camera.GetProjection().fov, 30.0f);
}

TEST(MeshCameraView, EachTransformPart)
{
    // Takes a point in the world to where the camera sees it.
    auto seen = [](const MeshCamera& camera, const V& p) { return p.TransformCoord(camera.GetViewMatrix()); };
    MeshCamera camera;
    EXPECT_TRUE(seen(camera, V(1, 2, 3)).IsEqual(V(1, 2, 3), 1e-6f));
    camera.SetOffset(V(1, 2, 3));
    EXPECT_TRUE(seen(camera, V(1, 2, 3)).IsEqual(V(0, 0, 0), 1e-6f));  // the camera's position
    camera.ResetTransform();
    // Offset and angles act inversely, as for a camera that moves through the world, while the
    // scale multiplies the seen point directly.
    camera.SetScale(V(2, 3, 4));
    EXPECT_TRUE(seen(camera, V(1, 1, 1)).IsEqual(V(2, 3, 4), 1e-6f));  // not inverted
    const float quarter = 1.5707964f;
    // Each row turns about one axis by a quarter. About z, a plain turn would take +y to -x; the
    // view turns the other way and gives +x.
    const struct {
        V angles, point, expected;
    } turns[] = {
        {{0, 0, quarter}, {0, 1, 0}, {1, 0, 0}},  // turned by minus the angle
        {{0, quarter, 0}, {1, 0, 0}, {0, 0, 1}},
        {{quarter, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    };
    for (const auto& t : turns) {
        camera.ResetTransform();
        camera.SetAngles(t.angles);
        EXPECT_TRUE(seen(camera, t.point).IsEqual(t.expected, 1e-6f)) << t.angles.x << t.angles.y << t.angles.z;
    }
    // Offset first, then the turn, then the scale.
    camera.SetAngles(V(0, 0, quarter));
    camera.SetOffset(V(1, 0, 0));
    camera.SetScale(V(2, 1, 1));
    // Traced: (1,1,0) minus the offset is (0,1,0), the turn makes it (1,0,0), and the scale gives
    // (2,0,0). Scaling before the turn would leave x at 1.
    EXPECT_TRUE(seen(camera, V(1, 1, 0)).IsEqual(V(2, 0, 0), 1e-6f));
}

class KeyFrameFiles : public ::testing::Test {
protected:
    // The counter gives every call its own file, so one test can load many texts without
    // overwriting any.
    std::string Write(const std::string& text)
    {
        const std::string path = folder_.Path() + "/anim" + std::to_string(++files_) + ".xml";
        testsupport::WriteFile(path, text);
        return path;
    }
    // Angles are given in degrees, as in the files. Without a time the element is left out
    // altogether, which is a different case from a time of 0.
    static std::string Key(V s, V a, V o, const char* time = nullptr)
    {
        auto v = [](const char* name, V x) {
            return "<" + std::string(name) + " x=\"" + std::to_string(x.x) + "\" y=\"" + std::to_string(x.y) +
                   "\" z=\"" + std::to_string(x.z) + "\"/>";
        };
        std::string k = "<key>" + v("scale", s) + v("angles", a) + v("offset", o);
        if (time)
            k += "<time value=\"" + std::string(time) + "\"/>";
        return k + "</key>";
    }
    testsupport::TempFolder folder_{"meshanim-"};
    files_test::LogCapture log_;
    int files_ = 0;
};

TEST_F(KeyFrameFiles, PlaysOnceToTheLastKey)
{
    MeshAnimation animation;
    ASSERT_TRUE(animation.Load(Write("<anim length=\"2\">" + Key(V(1, 1, 1), V(0, 0, 0), V(0, 0, 0), "0") +
                                     Key(V(2, 2, 2), V(90, 0, 0), V(5, 6, 7), "0.5") +
                                     Key(V(3, 1, 3), V(0, 0, 0), V(10, 0, 0), "1") + "</anim>")));
    // Loading does not start playback, but it already evaluates the first key, so the getters are
    // usable before Play.
    EXPECT_EQ(animation.GetState(), MeshAnimation::Idle);
    EXPECT_EQ(animation.GetScale(), V(1, 1, 1));  // evaluated at 0
    animation.Update(1.0f);
    EXPECT_EQ(animation.GetOffset(), V(0, 0, 0));  // idle: nothing moves
    animation.Play();
    animation.Update(1.0f);
    EXPECT_EQ(animation.GetScale().x, 2.0f);  // exactly the middle key
    EXPECT_EQ(animation.GetOffset().y, 6.0f);
    // The file's 90 degrees are stored as radians.
    EXPECT_EQ(animation.GetAngles().x, 1.5707964f);
    EXPECT_EQ(animation.GetValue(), 0.5f);
    // Reaching the full length of 2 s finishes the animation, and time stays at the length instead
    // of wrapping.
    animation.Update(1.0f);
    EXPECT_TRUE(animation.IsFinished());
    EXPECT_EQ(animation.GetScale().x, 3.0f);
    EXPECT_EQ(animation.GetOffset().x, 10.0f);
    EXPECT_EQ(animation.GetValue(), 1.0f);
    EXPECT_EQ(animation.GetTime(), 2.0f);
    animation.Update(1.0f);
    EXPECT_EQ(animation.GetScale().x, 3.0f);  // finished keeps its last values
    // Rewinding evaluates the start at once; no Update is needed to see the first key again.
    animation.Rewind();
    EXPECT_EQ(animation.GetState(), MeshAnimation::Idle);
    EXPECT_EQ(animation.GetScale(), V(1, 1, 1));
}

TEST_F(KeyFrameFiles, LoopsWrapAndCloseToTheFirstKey)
{
    const V a(0, 0, 0), b(4, 2, 0), c(6, -2, 8);
    MeshAnimation animation;
    ASSERT_TRUE(animation.Load(Write("<anim loop=\"1\" length=\"2\">" + Key(V(1, 1, 1), V(), a) +
                                     Key(V(1, 1, 1), V(), b) + Key(V(1, 1, 1), V(), c) + "</anim>")));
    const auto& keys = animation.GetOffsetTrack().keys();
    // A loop gets a copy of its first key at the end, so three keys in the file become four.
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[3].value, a);
    // The gradient is half the difference between the two neighbours, and around the seam those
    // are b and c: ((4,2,0) - (6,-2,8)) / 2 = (-1,2,-4). The closing copy has the same gradient,
    // so motion passes the seam without a jump in speed.
    EXPECT_EQ(keys[0].gradient, (b - c) * 0.5f);
    EXPECT_EQ(keys[3].gradient, keys[0].gradient);

    animation.Play();
    animation.Update(1.9f);
    // 1.9 + 0.2 = 2.1 wraps to 0.1 in a length of 2.
    animation.Update(0.2f);
    EXPECT_FALSE(animation.IsFinished());
    EXPECT_NEAR(animation.GetTime(), 0.1f, 1e-6f);
    const V at = animation.GetOffset();
    // Evaluate takes a fraction of the length, not seconds: 0.1 s of 2 s is 0.05.
    animation.Evaluate(0.05f);
    EXPECT_TRUE(at.IsEqual(animation.GetOffset(), 1e-5f));
    animation.Update(9.0f);  // several lengths at once stay within one
    EXPECT_LT(animation.GetTime(), 2.0f);
}

TEST_F(KeyFrameFiles, DelayThenTheWholeStep)
{
    MeshAnimation animation;
    ASSERT_TRUE(animation.Load(Write("<anim length=\"1\" delay=\"0.5\">" + Key(V(1, 1, 1), V(), V(0, 0, 0)) +
                                     Key(V(1, 1, 1), V(), V(10, 0, 0)) + "</anim>")));
    EXPECT_EQ(animation.GetDelay(), 0.5f);
    animation.Play();
    animation.Update(0.25f);
    // 0.25 + 0.2 = 0.45 is still below the delay of 0.5, so neither time nor values move.
    animation.Update(0.2f);
    EXPECT_EQ(animation.GetTime(), 0.0f);
    EXPECT_EQ(animation.GetOffset().x, 0.0f);
    // The delay count is now 0.70. The time becomes 0.25, not the 0.20 left over beyond the delay.
    animation.Update(0.25f);  // reaches the delay: its whole dt counts
    EXPECT_FLOAT_EQ(animation.GetTime(), 0.25f);
    animation.Pause();
    animation.Update(0.25f);
    EXPECT_FLOAT_EQ(animation.GetTime(), 0.25f);
    // Resuming with false keeps both the time and the delay already served, so this step counts in
    // full.
    animation.Play(false);
    animation.Update(0.25f);
    EXPECT_FLOAT_EQ(animation.GetTime(), 0.5f);
    // Restarting also sets the time back to 0, and one step of 0.25 does not serve the delay of
    // 0.5 again.
    animation.Play(true);  // the delay counts anew
    animation.Update(0.25f);
    EXPECT_EQ(animation.GetTime(), 0.0f);
}

TEST_F(KeyFrameFiles, ClonesAndMissingVectors)
{
    MeshAnimation animation;
    // Four keys: a complete one, one with only a scale, one with only an angle, and a clone of key
    // 0. The tracks must stay equally long, so each gap is filled with some value.
    ASSERT_TRUE(animation.Load(Write("<anim length=\"3\">" + Key(V(2, 2, 2), V(90, 0, 45), V(1, 2, 3), "7") +
                                     "<key><scale x=\"5\" y=\"6\" z=\"7\"/></key>"
                                     "<key><angles x=\"1\"/></key>"
                                     "<key clone=\"0\"/></anim>")));
    const auto& scale = animation.GetScaleTrack().keys();
    const auto& angles = animation.GetAnglesTrack().keys();
    const auto& offset = animation.GetOffsetTrack().keys();
    ASSERT_EQ(scale.size(), 4u);
    EXPECT_EQ(animation.GetValueTrack().keys().size(), 1u);  // the clone adds no value key
    EXPECT_EQ(angles[0].value.x, 1.5707964f);
    EXPECT_EQ(scale[3].value, scale[0].value);
    // The clone copies the converted radians; converting them a second time would make this
    // differ.
    EXPECT_EQ(angles[3].value, angles[0].value);
    EXPECT_EQ(offset[3].value, V(1, 2, 3));
    // Missing angles repeat the scale, a missing offset the angles.
    EXPECT_EQ(offset[1].value, V(5, 6, 7));
    // The borrowed scale (5,6,7) is treated as degrees and converted. The offset above borrowed
    // the angles before that conversion, so it has the plain numbers.
    EXPECT_TRUE(angles[1].value.IsEqual(V(5, 6, 7) * (3.14159265f / 180.0f), 1e-6f));
    // A missing scale reads (0, 0, 0).
    EXPECT_EQ(scale[2].value, V(0, 0, 0));
    // The key's angles have only x = 1; y and z read as 0, and the offset repeats the result in
    // degrees.
    EXPECT_EQ(offset[2].value, V(1, 0, 0));
}

// A file has to be read and checked completely before it replaces anything, since a failed Load
// must keep tracks, values, length and the running state.
TEST_F(KeyFrameFiles, RefusedFilesLeaveTheTracks)
{
    MeshAnimation animation;
    const std::string good = "<anim length=\"2\">" + Key(V(1, 1, 1), V(), V()) + Key(V(3, 3, 3), V(), V(1, 1, 1)) + "</anim>";
    ASSERT_TRUE(animation.Load(Write(good)));
    animation.Play();
    animation.Update(0.5f);
    const V before = animation.GetScale();
    // A clone may only name an earlier key. In the case with clone 1, that key has index 1 itself,
    // so it would copy itself.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"no key", "<anim length=\"2\"/>"},
        {"no length", "<anim>" + Key(V(1, 1, 1), V(), V()) + "</anim>"},
        {"zero length", "<anim length=\"0\">" + Key(V(1, 1, 1), V(), V()) + "</anim>"},
        {"negative length", "<anim length=\"-1\">" + Key(V(1, 1, 1), V(), V()) + "</anim>"},
        {"clone of a later key", "<anim length=\"1\">" + Key(V(1, 1, 1), V(), V()) + "<key clone=\"1\"/></anim>"},
        {"negative clone", "<anim length=\"1\">" + Key(V(1, 1, 1), V(), V()) + "<key clone=\"-1\"/></anim>"},
        {"broken XML", "<anim length=\"1\"><key>"},
        {"empty file", ""},
    };
    for (const auto& c : cases) {
        const int lines = log_.Count("Key-frame animation");
        EXPECT_FALSE(animation.Load(Write(c.text))) << c.what;
        // Each refusal logs exactly one line; the difference is taken because the log collects all
        // cases.
        EXPECT_EQ(log_.Count("Key-frame animation") - lines, 1) << c.what;
        EXPECT_EQ(animation.GetScaleTrack().keys().size(), 2u) << c.what;
        EXPECT_EQ(animation.GetScale(), before) << c.what;
        EXPECT_EQ(animation.GetState(), MeshAnimation::Running) << c.what;
        EXPECT_EQ(animation.GetLength(), 2.0f) << c.what;
    }
    EXPECT_FALSE(animation.Parse(nullptr));
}

TEST(MeshAnimationKeys, AddKeyAndFinalize)
{
    MeshAnimation animation;
    animation.SetLength(1.0f);
    animation.AddKey(V(1, 1, 1), V(180, 0, 0), V(0, 0, 0), 0.0f);
    // With a single key there is no neighbour to take a difference from, and the gradient equals
    // the key's value.
    EXPECT_EQ(animation.GetAnglesTrack().keys()[0].gradient.x, animation.GetAnglesTrack().keys()[0].value.x);
    animation.AddKey(V(2, 2, 2), V(0, 0, 0), V(4, 0, 0), 1.0f);
    animation.Finalize();
    // Finalize evaluates the start, so the getters now show the first key, with its 180 degrees as
    // radians.
    EXPECT_FLOAT_EQ(animation.GetAngles().x, 3.14159265f);
    // Without a loop, the first key's gradient is the whole step to the next one, (4,0,0) -
    // (0,0,0), and not half of it.
    EXPECT_EQ(animation.GetOffsetTrack().keys()[0].gradient, V(4, 0, 0));
    animation.SetLoop(true);
    animation.RecalculateGradients();  // a loop appends a copy of the first key each time
    EXPECT_EQ(animation.GetValueTrack().keys().size(), 3u);
}

TEST(XmlVectors, ReadAndWrite)
{
    Xml::TiXmlElement element("v");
    Xml::WriteVector3(&element, V(1.5f, -2, 0.25f));
    // Numbers are written with six decimals, so smaller parts of a value are lost on the way
    // through a file.
    EXPECT_STREQ(element.Attribute("x"), "1.500000");
    EXPECT_STREQ(element.Attribute("y"), "-2.000000");
    V read(9, 9, 9);
    EXPECT_TRUE(Xml::ReadVector3(&element, read));
    EXPECT_EQ(read, V(1.5f, -2, 0.25f));
    Xml::TiXmlElement partial("v");
    partial.SetAttribute("y", "3");
    // One attribute is enough for success. The absent x and z become 0 and do not keep the 1.5 and
    // 0.25 from the read before.
    EXPECT_TRUE(Xml::ReadVector3(&partial, read));
    EXPECT_EQ(read, V(0, 3, 0));
    // A null element returns false and leaves the output as it was, so a caller can set a default
    // beforehand.
    EXPECT_FALSE(Xml::ReadVector3(nullptr, read));
    EXPECT_EQ(read, V(0, 3, 0));
}

}  // namespace
