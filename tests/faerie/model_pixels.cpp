/*
 * Draws skeletons, cloths and wings on a test device and checks single pixels of the result.
 * Plain-coloured pictures are registered once, so the colour found at a point tells which picture
 * was drawn there. A typical test loads a skeleton from XML text, draws it with its origin moved
 * to a chosen screen point and compares pixels just inside and just outside the expected
 * rectangle. A further draw in the same test needs a black FillRect first if it covers the same
 * place. The resource manager, device colour, GUI and screen are shared between tests, so whatever
 * a test changes there it also undoes.
 */
#include <gtest/gtest.h>

#include "faerie/faerie_support.h"
#include "game/faerie/model/FaerieAnimation.h"
#include "game/faerie/model/FaerieWings.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "gui/Widget.h"
#include "render/ColorStack.h"
#include "render/ResourceManagerImpl.h"
#include "render/device_fixture.h"
#include "sampledata/PictureWriters.h"
#include "support/TempFolder.h"

using faerietest::LoadSkeleton;
using faerietest::RapidText;

namespace {

// The order in SetUp and TearDown matters: the device must exist before the picture group is
// uploaded, and the group is released while that device is still there. The folder and the list of
// pictures outlive the single tests.
class FaeriePixels : public DeviceTest {
protected:
    // The pictures are written and listed once; each test's device uploads them.
    static void SetUpTestSuite()
    {
        dir_ = std::make_unique<testsupport::TempFolder>("vantorel-faerie-");
        const struct {
            const char* id;
            int w, h;
            uint32_t argb;
        } pictures[] = {{"fp_red", 20, 10, 0xFFFF0000u},   {"fp_green", 10, 20, 0xFF00FF00u},
                        {"fp_blue", 10, 20, 0xFF0000FFu},  {"fp_white", 16, 16, 0xFFFFFFFFu},
                        {"fp_wred", 40, 20, 0xFFFF0000u},  {"fp_wgreen", 40, 20, 0xFF00FF00u},
                        {"fp_wblue", 40, 20, 0xFF0000FFu}, {"fp_wide", 40, 10, 0xFFFFFF00u}};
        for (const auto& p : pictures) {
            const std::string path = *dir_ / (std::string(p.id) + ".png");
            ASSERT_TRUE(sampledata::SaveBytes(path, sampledata::EncodePng(sampledata::Picture(p.w, p.h, p.argb))));
            // The id is the name the XML texts use in their texture attributes; the group name
            // must match the one given to UploadGroup and ReleaseGroup below.
            Core::resourceManager.AddTexture(path, p.id, "FaeriePixels", false, false);
        }
    }
    static void TearDownTestSuite() { dir_.reset(); }

    void SetUp() override
    {
        DeviceTest::SetUp();
        Core::resourceManager.UploadGroup("FaeriePixels");
        Render::device->EnableTexturing(true);
        Render::device->SetBlendMode(0);
    }
    void TearDown() override
    {
        // The uploaded textures belong to this test's device, so they go before it does. The list
        // entries stay, and the next SetUp uploads them again.
        Core::resourceManager.ReleaseGroup("FaeriePixels");
        DeviceTest::TearDown();
    }

    // Adds (x, y) to all skeleton coordinates: a joint at x = 30 drawn at 400 lands on pixel 430.
    // The push and pop keep the shift from adding up over several calls.
    static void DrawAt(FaerieSkeleton& s, float x, float y)
    {
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(x, y, 0.0f));
        s.Draw();
        Render::device->PopMatrix();
    }
    // Drops the alpha byte, so the cleared background 0xFF000000 compares equal to 0.
    static uint32_t Rgb(int x, int y) { return Pixel(x, y) & 0xFFFFFFu; }
    // A shift of 16 picks red, 8 green and 0 blue: for 0x00FF00, shift 8 gives 255 and the others
    // 0.
    static int Channel(uint32_t argb, int shift) { return int((argb >> shift) & 0xFF); }

    static std::unique_ptr<testsupport::TempFolder> dir_;
};

std::unique_ptr<testsupport::TempFolder> FaeriePixels::dir_;

// A red body with a green arm to its right and a blue arm, mirrored, to its
// left: each picture turns about the centre offset by (cx, cy).
const char* const kThreeBones =
    "<Skeleton>"
    "<Bone name='Body' scale='1' texture='fp_red'/>"
    "<Bone name='Right' parent='Body' x='30' cx='5' scale='1' texture='fp_green'/>"
    "<Bone name='Left' parent='Body' x='-30' cx='5' scale='1' wh='true' texture='fp_blue'/>"
    "<DrawOrder><Bone name='Body'/><Bone name='Right'/><Bone name='Left'/></DrawOrder>"
    "</Skeleton>";

} // namespace

// With the root at (400, 300) the 20 by 10 body covers x 390 to 410 and y 295 to 305. The green
// picture is 10 wide and centred 5 left of its joint at 430, so it covers 420 to 430; the mirrored
// blue one covers 370 to 380.
TEST_F(FaeriePixels, ThreeBonesDrawAtTheirJointsAndTheMirroredOneFlips)
{
    FaerieSkeleton s;
    LoadSkeleton(s, kThreeBones);
    DrawAt(s, 400, 300);
    EXPECT_EQ(Rgb(400, 300), 0xFF0000u);
    EXPECT_EQ(Rgb(392, 303), 0xFF0000u);
    EXPECT_EQ(Rgb(400, 308), 0u);  // the body is 10 high
    // The green arm lies left of its joint at 430 (centre offset 5 to the right).
    EXPECT_EQ(Rgb(425, 300), 0x00FF00u);
    // Were the centre offset ignored or applied the other way, green would reach 433.
    EXPECT_EQ(Rgb(433, 300), 0u);
    // Mirrored, the blue arm lies right of its joint at 370.
    EXPECT_EQ(Rgb(375, 300), 0x0000FFu);
    EXPECT_EQ(Rgb(366, 300), 0u);

    // Turned: the body by 90 degrees takes the arms above and below it.
    s.FindBone("Body")->angle = 90.0f;
    // Without this clear the arms of the first draw would still be on the frame.
    FillRect(0, 0, 800, 600, 0xFF000000u);
    DrawAt(s, 400, 300);
    // The green centre lies at (25, 0) from the root; turned by 90 degrees it goes to (0, 25),
    // hence pixel (400, 325). Blue goes from (-25, 0) to (0, -25).
    EXPECT_EQ(Rgb(400, 325), 0x00FF00u);
    EXPECT_EQ(Rgb(400, 275), 0x0000FFu);

    // A hidden bone is skipped; the others still draw.
    s.FindBone("Body")->angle = 0.0f;
    s.FindBone("Body")->visible = false;
    FillRect(0, 0, 800, 600, 0xFF000000u);
    DrawAt(s, 400, 300);
    EXPECT_EQ(Rgb(400, 300), 0u);
    // The green arm is a child of the hidden body, so hiding a bone does not hide its children,
    // and they still take their place from it.
    EXPECT_EQ(Rgb(425, 300), 0x00FF00u);
}

// Both skeletons get the same pose separately and are drawn 400 pixels apart. The two windows read
// back are also 400 apart, so equal window coordinates mean equal places on the figures.
TEST_F(FaeriePixels, ACopyPosesAndDrawsLikeItsOriginal)
{
    FaerieSkeleton original;
    LoadSkeleton(original, kThreeBones);
    FaerieSkeleton copy(original);
    const FaeriePose pose{{{"Body", 30.0f, 0}, {"Right", -45.0f, 0}, {"Left", 20.0f, 0}}, 0.0f, 0.0f};
    original.ApplyPose(pose);
    copy.ApplyPose(pose);
    DrawAt(original, 200, 300);
    DrawAt(copy, 600, 300);
    const auto a = Render::ReadFrame(100, 200, 200, 200);
    const auto b = Render::ReadFrame(500, 200, 200, 200);
    int lit = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            // The assertion stops at the first differing pixel, where a plain expectation could
            // report up to 40,000 of them.
            ASSERT_EQ(a.At(x, y), b.At(x, y)) << x << "," << y;
            lit += (a.At(x, y) & 0xFFFFFFu) != 0;
        }
    // Two black windows would also be equal. The three pictures hold 200 pixels each, 600 before
    // any overlap, so 400 shows that the figures really were drawn.
    EXPECT_GT(lit, 400);
}

TEST_F(FaeriePixels, DrawOrderModesFadeWithTheRootsParams)
{
    FaerieSkeleton s;
    // The same draw order goes into all three skeleton texts, so both fade modes are present
    // whichever parameter's list is used.
    const std::string order = "<DrawOrder><Bone name='Body' upper_drawing='fadeout' lower_drawing='fadeout'/></DrawOrder>";
    LoadSkeleton(s, "<Skeleton><Bone name='Body' scale='1' texture='fp_white'/>" + order + "</Skeleton>",
                 {"<S><Bone name='Body' scale='1' texture='fp_white'/>" + order + "</S>",
                  "<S><Bone name='Body' scale='1' texture='fp_white'/>" + order + "</S>"});
    ASSERT_EQ(s.drawLists.size(), 3u);
    // A reference into the skeleton: the values set through it below are what the next draw uses.
    FaerieBone& body = *s.root;
    const struct {
        int src, dst, current;
        float progress;
        int grey;
    } cases[] = {{0, 0, 0, 0.0f, 0},      // resting at 0: the upper mode, faded out
                 {2, 2, 2, 0.0f, 0},      // resting at 2: the lower mode
                 {0, 2, 2, 0.5f, 128},    // morphing: half way
                 {2, 0, 0, 0.25f, 64},
                 {0, 2, 0, 0.25f, 64}};
    for (const auto& c : cases) {
        body.srcParam = c.src;
        body.dstParam = c.dst;
        body.currentParam = c.current;
        body.progress = c.progress;
        FillRect(0, 0, 800, 600, 0xFF000000u);
        DrawAt(s, 400, 300);
        // White scaled by the fade is the same grey in all channels, so red alone is enough. In
        // the morphing cases the grey is 255 times the progress: 0.25 gives 64 and 0.5 gives 128,
        // give or take 3 for rounding.
        EXPECT_NEAR(Channel(Pixel(400, 300), 16), c.grey, 3) << c.src << "->" << c.dst << " at " << c.progress;
    }
}

// All four nodes are fixed and each has its own anchor on the bone, so the springs have no say in
// the shape and the corner positions can be worked out exactly.
TEST_F(FaeriePixels, AClothPinnedToABoneFollowsItAndTurnsWithTheSpaceAngle)
{
    FaerieSkeleton s;
    LoadSkeleton(s, "<Skeleton>"
                    "<Cloth name='Flag' fixed='0, 1, 2, 3' fluidity='1' texture='fp_wide'>"
                    "<spring nodes='0, 1' restlength='40' stiffness='1'/><spring nodes='2, 3' restlength='40' stiffness='1'/>"
                    "<node index='0' texpos='0, 0'/><node index='1' texpos='40, 0'/>"
                    "<node index='2' texpos='0, 10'/><node index='3' texpos='40, 10'/>"
                    "<triangle nodes='0, 1, 2'/><triangle nodes='1, 3, 2'/></Cloth>"
                    "<Bone name='Pole'>"
                    "<anchor pos='0,0,0;0,0,0;0,0,0;0,0,0' cloth='Flag' nodeindex='0'/>"
                    "<anchor pos='40,0,0;40,0,0;40,0,0;40,0,0' cloth='Flag' nodeindex='1'/>"
                    "<anchor pos='0,-10,0;0,-10,0;0,-10,0;0,-10,0' cloth='Flag' nodeindex='2'/>"
                    "<anchor pos='40,-10,0;40,-10,0;40,-10,0;40,-10,0' cloth='Flag' nodeindex='3'/></Bone>"
                    "<DrawOrder><Cloth name='Flag'/></DrawOrder></Skeleton>");
    SpringMesh& flag = s.cloths.at("Flag");
    ASSERT_NE(flag.GetVertexBuffer(), nullptr);
    s.root->angle = 90.0f;  // the flag stands up, 10 wide, 40 high
    // Moves the pinned nodes to the turned anchors, so it has to follow the change of angle. A
    // turn by 90 degrees takes (x, y) to (-y, x): node 3 goes from (40, -10) to (10, 40).
    s.UpdateCloth();
    EXPECT_TRUE(flag.Nodes()[3].position.IsEqual(math::Vector3(10, 40, 0), 1e-3f));
    DrawAt(s, 400, 300);
    // On screen the flag now covers x 400 to 410 and y 300 to 340. The next two points lie left of
    // it and beyond its end.
    EXPECT_EQ(Rgb(405, 320), 0xFFFF00u);
    EXPECT_EQ(Rgb(395, 320), 0u);
    EXPECT_EQ(Rgb(405, 345), 0u);
    // The mesh takes the device's colour.
    Render::PushColor(Color(255, 0, 0, 255));
    FillRect(0, 0, 800, 600, 0xFF000000u);
    DrawAt(s, 400, 300);
    // The yellow picture multiplied by the red device colour keeps its red channel and loses
    // green.
    EXPECT_EQ(Rgb(405, 320), 0xFF0000u);
    // Balances the push; the yellow expected further down depends on it.
    Render::PopColor();
    // A space angle of 60 degrees turns it about the vertical axis through the
    // root's pivot: half as wide.
    s.root->params[0].spaceAngle = 60.0f;
    FillRect(0, 0, 800, 600, 0xFF000000u);
    DrawAt(s, 400, 300);
    // The cosine of 60 degrees is 0.5, so the width of 10 shrinks to 5: 402 is still covered and
    // 407 is not. No UpdateCloth is needed here, as the space angle takes effect in the draw.
    EXPECT_EQ(Rgb(402, 320), 0xFFFF00u);
    EXPECT_EQ(Rgb(407, 320), 0u);
}

// DrawPair takes the phase, the blur, the body's angle and the point between the wings. Both
// spline keys are 0, so the wings face the viewer and only the blur changes what is seen.
TEST_F(FaeriePixels, WingsBlendTheirPicturesByBlurAndDrawTheFartherFirst)
{
    RapidText xml("<UpperWings3D main_tex='fp_wgreen' blur_tex='fp_wblue' static_tex='fp_wred' phase_advance='0.75'>"
                  "<pos index='2' x='5' y='6'/><pos index='9' x='1' y='1'/><rot_center x='0' y='10'/>"
                  "<angle_spline key='0'/><angle_spline key='0'/></UpperWings3D>");
    FaerieWings wings;
    wings.DrawPair(0.0f, 0.0f, 0.0f, math::Vector3(400, 300, 0));  // not loaded: nothing
    EXPECT_EQ(Rgb(420, 300), 0u);
    // The text also holds a point with index 9; the load must still succeed and set point 2
    // correctly.
    wings.Load(xml.Root());
    EXPECT_TRUE(wings.loaded);
    EXPECT_EQ(wings.points[2], math::Vector3(5, 6, 0));
    EXPECT_EQ(wings.rotationCentre, math::Vector3(0, 10, 0));
    EXPECT_FLOAT_EQ(wings.phaseAdvance, 0.75f);

    const struct {
        float blur;
        uint32_t colour;
    } cases[] = {{0.0f, 0xFF0000u}, {1.0f, 0x00FFFFu}, {0.5f, 0x808080u}, {-1.0f, 0xFF0000u}};
    // Blur 0 shows the static red picture, blur 1 the sum of green and blue, which is cyan, and
    // 0.5 half of each, which is grey 0x80. A blur of -1 must look like 0.
    for (const auto& c : cases) {
        FillRect(0, 0, 800, 600, 0xFF000000u);
        wings.DrawPair(0.0f, c.blur, 0.0f, math::Vector3(400, 300, 0));
        for (int x : {420, 380}) {  // the wing and its mirrored twin
            const uint32_t p = Pixel(x, 300);
            // The channels are compared one by one because the tolerance of 3 has no meaning on
            // the packed number, where one step of red counts 65536.
            for (int shift : {16, 8, 0})
                EXPECT_NEAR(Channel(p, shift), Channel(c.colour, shift), 3) << "blur " << c.blur << " at " << x;
        }
    }
}

// The draw order must follow the angles and not be fixed to one side: the second pass swaps the
// wings' roles, so with a fixed order the darker wing would lie on top in one of the passes.
TEST_F(FaeriePixels, TheWingTurnedFartherLiesBehind)
{
    // A flap of 30 degrees at every phase; the wings overlap about the point.
    RapidText xml("<W main_tex='fp_wgreen' blur_tex='fp_wblue' static_tex='fp_wred' phase_advance='0.75'>"
                  "<rot_center x='20' y='10'/><angle_spline key='30'/><angle_spline key='30'/></W>");
    FaerieWings wings;
    wings.Load(xml.Root());
    // Seen edge-on a wing is darker: 200 at 90 degrees, 255 facing; at 60, 218.
    for (float body : {30.0f, -30.0f}) {
        // The body's angle is added to one wing's flap and taken from the other's, so 30 and 30
        // give wings at 60 and 0 degrees, and -30 swaps them. The facing wing covers 380 to 420;
        // the other, half as wide, covers 390 to 410, so both reach 405.
        FillRect(0, 0, 800, 600, 0xFF000000u);
        wings.DrawPair(0.1f, 0.0f, body, math::Vector3(400, 300, 0));
        EXPECT_EQ(Channel(Pixel(405, 300), 16), 255) << "body " << body;  // the facing wing on top
        EXPECT_EQ(Channel(Pixel(415, 300), 16), 255) << "body " << body;  // only the facing wing reaches here
    }
    // The phase advance wraps: phase 0.5 plays at 0.25.
    RapidText flap("<W phase_advance='0.75'><angle_spline key='0'/><angle_spline key='40'/>"
                   "<angle_spline key='10'/></W>");
    FaerieWings curve;
    curve.Load(flap.Root());
    // The copy differs in its advance alone, so any difference in angle comes from the advance.
    FaerieWings plain = curve;
    plain.phaseAdvance = 0.0f;
    EXPECT_FLOAT_EQ(curve.AngleAt(0.5f), plain.AngleAt(0.25f));
    // No wrap here: 0 + 0.75 stays below 1.
    EXPECT_FLOAT_EQ(curve.AngleAt(0.0f), plain.AngleAt(0.75f));
    // On a flat curve the two comparisons above would hold whatever the phase was.
    EXPECT_NE(plain.AngleAt(0.25f), plain.AngleAt(0.5f));
}

namespace {

// The editor's test widget: answers "DrawRotCenters" with its switch.
class RotCentreSwitch : public GUI::Widget {
public:
    RotCentreSwitch() : GUI::Widget("Test") {}
    Message QueryState(const Message& message) override
    {
        // The && binds tighter than the ?:, so "true" needs both the right question and the switch
        // on; other questions get "false".
        return Message(message.getPublisher() == "DrawRotCenters" && on ? "true" : "false");
    }
    bool on = true;
};

} // namespace

// The bones have no textures, so a lit pixel can only be a rotation centre. Bone B is absent from
// the draw order and is still marked.
TEST_F(FaeriePixels, TheEditorAsksForTheRotationCentresWhileItsLayerIsOnScreen)
{
    const std::string layers = *dir_ / "layers.xml";
    const std::string text = "<Layers><Layer name='FaerieEditor'/></Layers>";
    ASSERT_TRUE(sampledata::SaveBytes(layers, sampledata::Bytes(text.begin(), text.end())));
    Core::gui.LoadLayers(layers);
    Layer* editor = Core::gui.getLayer("FaerieEditor");
    ASSERT_NE(editor, nullptr);
    // The layer takes ownership of the widget. The plain pointer is kept to flip the switch later
    // and must not be used after the GUI is cleared.
    auto* test = static_cast<RotCentreSwitch*>(editor->AddWidget(std::make_unique<RotCentreSwitch>()));
    FaerieSkeleton s;
    LoadSkeleton(s, "<Skeleton><Bone name='A'/><Bone name='B' parent='A' x='20' y='10'/>"
                    "<DrawOrder><Bone name='A'/></DrawOrder></Skeleton>");
    DrawAt(s, 400, 300);  // the layer is not on screen
    EXPECT_EQ(Rgb(420, 310), 0u);
    Core::screen.pushLayer("FaerieEditor");
    DrawAt(s, 400, 300);
    EXPECT_EQ(Rgb(400, 300), 0xFFFFFFu);
    EXPECT_EQ(Rgb(420, 310), 0xFFFFFFu);
    // The mark is small: 3 pixels beside the joint it is already dark.
    EXPECT_EQ(Rgb(423, 310), 0u);
    // The layer stays on screen, so what stops the marks now is the widget's answer.
    test->on = false;
    FillRect(0, 0, 800, 600, 0xFF000000u);
    DrawAt(s, 400, 300);
    EXPECT_EQ(Rgb(420, 310), 0u);
    // Both are shared with the other tests. The screen is emptied first, while the layer it shows
    // still exists in the GUI.
    Core::screen.Clear();
    Core::gui.Clear();
}

// The morph map hands every bone naming a morph the same object: each bone
// draws it at its own progress, whichever skeleton was updated last.
TEST_F(FaeriePixels, TwoSkeletonsSharingAMorphDrawItEachAtItsOwnProgress)
{
    auto m = std::make_shared<faerietest::RecordingMorpher>();
    // Makes the name 'm' stand for this one object and stays in scope for the whole test.
    faerietest::MorphLookup lookup({{"m", m}});
    const std::string text = "<Skeleton><Bone name='Head' scale='1' texture='fp_white'>"
                             "<morpher src_param='1' dst_param='2' name='m'/></Bone>"
                             "<DrawOrder><Bone name='Head'/></DrawOrder></Skeleton>";
    // Params 1 and 2 with their own draw lists, from skeleton files 1 and 2.
    const std::string param = "<S><Bone name='Head' scale='1' texture='fp_white'/><DrawOrder><Bone name='Head'/></DrawOrder></S>";
    FaerieSkeleton a, b;
    LoadSkeleton(a, text, {param, param});
    LoadSkeleton(b, text, {param, param});
    FaerieAnimation animation;
    animation.keys.resize(2);
    // The keys go from parameter 1 at the start to parameter 2 at time 1, so an update by 0.25
    // leaves the bone a quarter of the way through the morph.
    animation.keys[0].pose.bones = {{"Head", 0.0f, 1}};
    animation.keys[1].pose.bones = {{"Head", 0.0f, 2}};
    animation.keys[1].time = 1.0f;
    a.SetAnimation(animation);
    b.SetAnimation(animation);
    // Both updates come before either draw. If the progress were stored in the shared morpher, the
    // first draw would show the 0.75 left there by the second skeleton.
    a.Update(0.25f);
    b.Update(0.75f);
    ASSERT_EQ(a.root->activeMorpher, m);
    DrawAt(a, 200, 300);
    ASSERT_EQ(m->draws, 1);
    EXPECT_FLOAT_EQ(m->progress.back(), 0.25f);
    DrawAt(b, 600, 300);
    ASSERT_EQ(m->draws, 2);
    EXPECT_FLOAT_EQ(m->progress.back(), 0.75f);
}
