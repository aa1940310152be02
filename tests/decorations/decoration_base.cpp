// What every decoration shares: the factory and its refusals, the common
// attributes and their writer, ids and parent links, the editor's steps, the
// on-screen test, the field it belongs to and the guarded divisions.

#include "decorations/decoration_support.h"

#include <cmath>

#include "game/decorations/StaticImage.h"
#include "game/decorations/SwingDecorations.h"

namespace {

using decotest::DecorationTest;

// The position is the picture's centre. With the 40 x 20 texture it covers x 80 to 120 and y 40 to
// 60, which the rectangles and on-screen cases below build on.
const std::string kPicture = "<StaticImage><Texture name=\"dt_red\"/><Position x=\"100\" y=\"50\"/></StaticImage>";

// Puts extra attributes on the same picture, so a test varies one property while texture and
// position stay as in kPicture.
std::string Picture(const std::string& attributes)
{
    return "<StaticImage " + attributes + "><Texture name=\"dt_red\"/><Position x=\"100\" y=\"50\"/></StaticImage>";
}

class DecorationBase : public DecorationTest {};

TEST_F(DecorationBase, UnknownKindsAndIncompleteElementsAreRefusedWithOneLine)
{
    EXPECT_FALSE(Create("<Bogus/>"));
    EXPECT_EQ(LogCount("No such ryushka: Bogus"), 1);
    // Counts over the log so far, so it has to stand before the next refused element, which could
    // add a line of its own.
    EXPECT_EQ(LogCount("ERROR"), 1);
    EXPECT_FALSE(Create("<staticimage/>")) << "names are compared exactly";

    struct Case {
        const char* xml;
        const char* missing;
    };
    // No expected text is contained in another, so each count can be exactly 1 although the log is
    // shared by the whole loop.
    const Case cases[] = {
        {"<StaticImage><Texture/></StaticImage>", "StaticImage is not made: \"Texture\" has no \"name\""},
        {"<StaticImage/>", "StaticImage is not made: no \"Texture\""},
        {"<StaticImage><Texture name=\"dt_red\"/><Position y=\"1\"/></StaticImage>",
         "StaticImage is not made: \"Position\" has no \"x\""},
        {"<StaticImage><Texture name=\"#\"/></StaticImage>", "StaticImage is not made: an empty texture id"},
        {"<RyushkaCone><Texture name=\"dt_cone\"/><Cone xS=\"1\" yS=\"1\" timeShow=\"1\" sRotate=\"1\"/></RyushkaCone>",
         "RyushkaCone is not made: \"Cone\" has no \"g\""},
        {"<EffectRyushka width=\"100\"><Position x=\"1\" y=\"1\"/></EffectRyushka>",
         "EffectRyushka is not made: \"EffectRyushka\" has no \"height\""},
        {"<RyushkaFaerie name=\"earth\"><Position x=\"1\" y=\"1\"/></RyushkaFaerie>",
         "RyushkaFaerie is not made: \"RyushkaFaerie\" has no \"function\""},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Create(c.xml)) << c.xml;
        EXPECT_EQ(LogCount(c.missing), 1) << c.xml << "\n" << LogText();
    }
}

TEST_F(DecorationBase, CommonAttributesReadWithTheirDefaultsAndRoundAngles)
{
    const auto plain = Make<StaticImage>(kPicture);
    EXPECT_EQ(plain->GetZLevel(), 1);
    EXPECT_EQ(plain->GetScale(), 1.0f);
    EXPECT_EQ(plain->GetParentId(), 1);
    EXPECT_EQ(plain->GetRadius(), 1);
    EXPECT_FALSE(plain->IsMirrored());

    struct Case {
        const char* angle;
        float expected;
    };
    // Angles become whole degrees, with halves going away from zero: 12.5 gives 13 and -12.5 gives
    // -13. Text that is no number gives 0.
    for (const Case& c : {Case{"12.5", 13.0f}, Case{"-12.5", -13.0f}, Case{"12.4", 12.0f}, Case{"x", 0.0f}})
        EXPECT_EQ(Make<StaticImage>(Picture(std::string("angle=\"") + c.angle + "\""))->GetAngle(), c.expected)
            << c.angle;
    EXPECT_TRUE(Make<StaticImage>(Picture("xmirror=\"true\""))->IsMirrored());
    // Only the exact spelling "true" switches mirroring on; another case counts as false.
    EXPECT_FALSE(Make<StaticImage>(Picture("xmirror=\"True\""))->IsMirrored());
    // "%d" reads "012" as 12 and text that does not scan as 0.
    EXPECT_EQ(Make<StaticImage>(Picture("zLevel=\"012\" id=\"abc\""))->GetZLevel(), 12);
    EXPECT_EQ(Make<StaticImage>(Picture("id=\"abc\""))->GetId(), 0);
}

TEST_F(DecorationBase, TheWriterKeepsTheOrderAndWritesTheParentOnlyWhileItLives)
{
    // "id_con" and "radius" are read here but do not appear in the text below: the radius is not
    // written at all, and the parent id needs a living parent. Floats come out with six decimals,
    // integers plain.
    const auto child = Make<StaticImage>(Picture("scale=\"0.5\" angle=\"30\" zLevel=\"-2\" name=\"bush\" depth=\"0.25\" "
                                                 "xmirror=\"true\" id=\"7\" id_con=\"3\" radius=\"4\""));
    EXPECT_EQ(Saved(*child), "<StaticImage scale=\"0.500000\" angle=\"30.000000\" zLevel=\"-2\" name=\"bush\" "
                             "depth=\"0.250000\" xmirror=\"true\" id=\"7\"><Texture name=\"dt_red\" />"
                             "<Position x=\"100\" y=\"50\" /></StaticImage>");
    {
        // This block holds the parent's owning pointer. SetParent does not keep the parent alive,
        // so the link is dead once the block ends.
        const auto parent = Make<StaticImage>(Picture("id=\"3\""));
        child->SetParent(parent);
        EXPECT_EQ(SavedAttributes(*child),
                  (std::vector<std::string>{"scale", "angle", "zLevel", "name", "depth", "xmirror", "id", "id_con"}));
    }
    EXPECT_FALSE(child->GetParent()) << "a destroyed parent is no parent";
    // The same list as above without "id_con": the writer asks for the parent at the moment of
    // saving, not for the number that was read.
    EXPECT_EQ(SavedAttributes(*child).size(), 7u);
}

TEST_F(DecorationBase, IdsComeFromOneCounterAndTheDefaultLinkIsToDecorationOne)
{
    const auto numbered = Make<StaticImage>(Picture("id=\"5\""));
    // The counter is static and shared by the decorations. Reading id 5 lifts it to 5, so the next
    // id handed out is 6 and cannot collide with a loaded one.
    EXPECT_EQ(Ryushka::s_maxId, 5);
    const auto fresh = Make<StaticImage>(kPicture);
    fresh->EnsureId();
    EXPECT_EQ(fresh->GetId(), 6);
    EXPECT_EQ(Ryushka::s_maxId, 6);
    // A decoration that already has an id keeps it, so calling EnsureId again is harmless to links
    // made by number.
    numbered->EnsureId();
    EXPECT_EQ(numbered->GetId(), 5);

    // On the field: decoration 1 would be its own parent (refused with the
    // field's line), 2 links to 1 by default, 3 to 2 by "id_con", 4 to none.
    Ryushka::s_maxId = 0;
    const auto& root = Parse("<Level><Ryushki>" + Picture("id=\"1\"") + Picture("id=\"2\"") +
                             Picture("id=\"3\" id_con=\"2\"") + Picture("id=\"4\" id_con=\"9\"") +
                             "</Ryushki></Level>");
    Field().LoadDecorations(root);
    ASSERT_EQ(Field().decorations.size(), 4u);
    // The field stores its decorations under another pointer type, so each is cast back; the cast
    // gives null for an object that is not a Ryushka.
    auto at = [&](int i) { return std::dynamic_pointer_cast<Ryushka>(Field().decorations[std::size_t(i)]); };
    EXPECT_FALSE(at(0)->GetParent());
    EXPECT_EQ(LogCount("decoration 1 is not linked to its parent 1"), 1);
    EXPECT_EQ(at(1)->GetParent(), at(0));
    EXPECT_EQ(at(2)->GetParent(), at(1));
    // The id 9 belongs to no decoration, which leaves this one without a parent instead of falling
    // back to decoration 1.
    EXPECT_FALSE(at(3)->GetParent());
}

TEST_F(DecorationBase, NumbersBeyondAMillionAreHeldAtAMillion)
{
    // The two coordinates go through different paths: x has too many digits and is held at the
    // limit, while y is read as an integer that stops at the "e", leaving -7.
    const auto far = Make<StaticImage>("<StaticImage angle=\"2111111111111111111111111.1\" scale=\"1e-30\">"
                                       "<Texture name=\"dt_red\"/><Position x=\"99999999999\" y=\"-7e9\"/>"
                                       "</StaticImage>");
    EXPECT_EQ(far->GetAngle(), 1000000.0f);
    // The rectangle starts half the picture size, 20 and 10, before the centre.
    EXPECT_EQ(far->GetRect(), IRect(1000000 - 20, -7 - 10, 40, 20)) << "\"%d\" stops at the e";
    EXPECT_EQ(far->GetScale(), 1e-30f) << "small numbers stay";
    // Points far from the picture at a tiny scale stay integers.
    const IPoint local = far->ToLocal(IPoint(0, 0));
    // Dividing a distance of a million by 1e-30 gives about 1e36, far outside int, and converting
    // that would be undefined. The result has to be limited first; the extra 20 is half the
    // picture's width.
    EXPECT_LE(std::abs(local.x), 1000000000 + 20);
    far->UpdateVisibility(0.0f, 0.0f);
    const auto huge = Make<StaticImage>(Picture("scale=\"1e30\""));
    // The limit works on large values alone: 1e30 drops to a million, while 1e-30 above was kept.
    EXPECT_EQ(huge->GetScale(), 1000000.0f);
    huge->UpdateVisibility(0.0f, 0.0f);
    EXPECT_TRUE(huge->IsVisible());
}

TEST_F(DecorationBase, EditorStepsForSliderScaleRadiusAndLayer)
{
    const auto d = Make<StaticImage>(kPicture);
    struct Slider {
        float t;
        float scale;
    };
    // The results fit six equal slots with scales from 0.25 to 1.5 in steps of 0.25. For t = 0.2,
    // 0.2 * 6 = 1.2 falls in the second slot, 0.5; t = 1 has to stay in the sixth instead of
    // opening a seventh.
    for (const Slider& s : {Slider{1.0f, 1.5f}, Slider{0.5f, 1.0f}, Slider{0.0f, 0.25f}, Slider{0.2f, 0.5f}}) {
        d->SetScaleFromSlider(s.t);
        EXPECT_EQ(d->GetScale(), s.scale) << s.t;
    }
    d->SetScaleFromSlider(0.5f);
    // The way back gives the middle of the slot, not the position that was set: scale 1.0 is the
    // fourth slot, so 3.5 / 6, about 0.583.
    EXPECT_NEAR(d->GetScaleSliderPos(), 3.5f / 6.0f, 1e-6f);
    // A scale that is none of the steps puts the slider at 0.
    EXPECT_EQ(Make<StaticImage>(Picture("scale=\"0.3\""))->GetScaleSliderPos(), 0.0f);

    const auto r = Make<StaticImage>(Picture("radius=\"4\""));
    // The radius runs from 0 to 5 and then starts over, so 4 goes to 5, 0 and 1.
    for (int expected : {5, 0, 1}) {
        r->CycleRadius();
        EXPECT_EQ(r->GetRadius(), expected);
    }
    // Keys 1 to 4 select the negative levels and 5 to 8 the positive ones; no key gives level 0.
    const int levels[] = {-4, -3, -2, -1, 1, 2, 3, 4};
    for (char key = '1'; key <= '8'; ++key) {
        d->SetZLevelFromKey(key);
        EXPECT_EQ(d->GetZLevel(), levels[key - '1']);
    }
    d->SetZLevelFromKey('9');
    d->SetZLevelFromKey('0');
    // Keys outside 1 to 8 change nothing, so the level from the last valid key stays.
    EXPECT_EQ(d->GetZLevel(), 4);
}

TEST_F(DecorationBase, TheOnScreenTestCountsAMirroredWidthTwiceAndAddsTurnAndScaleMargins)
{
    // The picture spans x 80 .. 120, y 40 .. 60; the screen is 800 x 600.
    struct Case {
        const char* attributes;
        float cameraX;
        float cameraY;
        bool visible;
    };
    // Both comparisons are strict, so a picture that merely touches the screen's edge is not
    // visible. The last two rows do the same for y: 40 + 20 > 60 fails, while 40 < -559 + 600 = 41
    // holds.
    const Case cases[] = {
        {"", -700.0f, 0.0f, true},    // 80 < -700 + 800
        {"", -720.0f, 0.0f, false},   // 80 >= 80
        {"", 120.0f, 0.0f, false},    // 80 + 40 > 120 fails
        {"xmirror=\"true\"", 150.0f, 0.0f, true},   // 80 + 80 > 150
        {"xmirror=\"true\"", 160.0f, 0.0f, false},
        {"scale=\"1.5\"", 135.0f, 0.0f, true},      // margin 20: 80 + 20 + 40 > 135
        {"scale=\"1.5\"", 140.0f, 0.0f, false},
        {"angle=\"90\"", 139.0f, 0.0f, true},       // margin |20 - 40| = 20
        {"", 0.0f, 60.0f, false},
        {"", 0.0f, -559.0f, true},
    };
    for (const Case& c : cases) {
        const auto d = Make<StaticImage>(Picture(c.attributes));
        d->UpdateVisibility(c.cameraX, c.cameraY);
        EXPECT_EQ(d->IsVisible(), c.visible) << c.attributes << " " << c.cameraX << " " << c.cameraY;
    }
}

TEST_F(DecorationBase, LocalPointsUndoScaleMirrorAndTurn)
{
    // Rect (80, 40, 40, 20), centre (100, 50).
    struct Case {
        const char* attributes;
        IPoint field;
        IPoint local;
    };
    // The offset from the centre is undone step by step, then half the size is added. At scale 2
    // the offset 10 becomes 5, and 5 + 20 = 25. Mirrored, it becomes -10, and -10 + 20 = 10.
    // Turned by 90 degrees, (0, 10) goes back to (10, 0), giving (30, 10). Scale 0 has no inverse
    // and gives the centre.
    const Case cases[] = {
        {"", IPoint(85, 45), IPoint(5, 5)},
        {"scale=\"2\"", IPoint(110, 50), IPoint(25, 10)},
        {"xmirror=\"true\"", IPoint(110, 50), IPoint(10, 10)},
        {"angle=\"90\"", IPoint(100, 60), IPoint(30, 10)},
        {"scale=\"0\"", IPoint(500, 500), IPoint(20, 10)},
    };
    for (const Case& c : cases) {
        const auto d = Make<StaticImage>(Picture(c.attributes));
        EXPECT_EQ(d->ToLocal(c.field), c.local) << c.attributes;
    }
    const auto turned = Make<StaticImage>(Picture("angle=\"90\" scale=\"2\" xmirror=\"true\""));
    // The opposite direction to ToLocal, for a vector, so no centre is added: (1, 0) turned by 90
    // degrees is (0, 1), and scale 2 makes it (0, 2).
    const FPoint v = turned->ToFieldVector(FPoint(1, 0));
    EXPECT_NEAR(v.x, 0.0f, 1e-5f);
    EXPECT_NEAR(v.y, 2.0f, 1e-5f);
}

TEST_F(DecorationBase, ADecorationSeesItsFieldOnlyWhileTheFieldLives)
{
    // The order matters: this decoration is made and checked before the test touches Field(), and
    // just the one made afterwards reports a field.
    const auto loose = Make<StaticImage>(kPicture);
    EXPECT_EQ(loose->Field(), nullptr);

    Field().scroll = FPoint(30, 40);
    Field().editMode = true;
    const auto placed = Make<StaticImage>(kPicture);
    EXPECT_EQ(placed->Field(), &Field());
    EXPECT_EQ(placed->CameraOffset(), FPoint(30, 40));
    EXPECT_TRUE(placed->FieldInEditor());
    // Destroys the field while the decoration lives on. The link does not own the field, so each
    // query has to cope with its absence: null, a zero offset and "not in the editor".
    field_.reset();
    EXPECT_EQ(placed->Field(), nullptr);
    EXPECT_EQ(placed->CameraOffset(), FPoint(0, 0));
    EXPECT_FALSE(placed->FieldInEditor());
}

// A parent with a fixed sway and a child that notes the matrix depth it is drawn at.
class SwayingParent : public StaticImage {
public:
    using StaticImage::StaticImage;
    FPoint GetSway() const override { return sway; }
    FPoint sway{0, 0};
};

class DepthNotingImage : public StaticImage {
public:
    using StaticImage::StaticImage;
    // Records the depth instead of drawing, so the number shows what DrawTransformed pushed before
    // calling Draw.
    void Draw() override { depthSeen = Render::device->GetMatrixStackDepth(Render::MATRIX_WORLD); }
    // Stays at -1 if Draw is not called, which matches no real stack depth.
    int depthSeen = -1;
};

TEST_F(DecorationBase, APlainDecorationDrawsWithoutTouchingTheMatrixStack)
{
    const int before = Render::device->GetMatrixStackDepth(Render::MATRIX_WORLD);
    struct Case {
        const char* attributes;
        FPoint sway;
        bool pushed;
    };
    // One reason is enough for a push: the parent's sway, scale, angle or mirroring. Without any
    // of them the depth must stay as it was.
    const Case cases[] = {
        {"", FPoint(0, 0), false},
        {"", FPoint(3, 0), true},
        {"scale=\"1.25\"", FPoint(0, 0), true},
        {"angle=\"10\"", FPoint(0, 0), true},
        {"xmirror=\"true\"", FPoint(0, 0), true},
    };
    for (const Case& c : cases) {
        // Built directly from the element, because the name in the XML stands for a plain
        // StaticImage and not for these test classes. The local pointer also keeps the parent
        // alive until the child is drawn.
        auto parent = std::make_shared<SwayingParent>(Parse(kPicture));
        parent->sway = c.sway;
        auto child = std::make_shared<DepthNotingImage>(Parse(Picture(c.attributes)));
        child->SetParent(parent);
        child->DrawTransformed();
        EXPECT_EQ(child->depthSeen, before + (c.pushed ? 1 : 0)) << c.attributes << " " << c.sway.x;
        // Every push needs its pop; a matrix left behind would shift whatever is drawn next.
        EXPECT_EQ(Render::device->GetMatrixStackDepth(Render::MATRIX_WORLD), before);
    }
}

TEST_F(DecorationBase, UnguardedDivisionsGiveDefinedResults)
{
    // scale 0: the local point stays at the centre; the cone's displacement is unscaled.
    const auto flat = Make<RyushkaCone>("<RyushkaCone scale=\"0\"><Texture name=\"dt_cone\"/><Position x=\"100\" "
                                        "y=\"100\"/><Cone xS=\"0\" yS=\"0\" timeShow=\"0\" sRotate=\"10\" g=\"100\"/>"
                                        "</RyushkaCone>");
    EXPECT_EQ(flat->ToLocal(IPoint(0, 0)), IPoint(10, 10));
    // At scale 0 the point maps to the picture's centre wherever the click lands, so this far
    // click still hits the cone.
    flat->MouseDown(IPoint(0, 0));
    EXPECT_EQ(flat->GetState(), 1) << "the centre column is opaque";
    flat->Update(0.1f);
    // A division by the zero scale would show up here as infinity or NaN.
    EXPECT_TRUE(std::isfinite(flat->DrawnCentre().x) && std::isfinite(flat->DrawnCentre().y));
    // timeShow 0 grows back at once.
    for (int i = 0; i < 200 && flat->GetState() == 1; ++i)
        flat->Update(0.1f);
    // The loop above stops after 200 steps of 0.1 second, so a cone stuck in state 1 fails here
    // instead of hanging the test.
    EXPECT_EQ(flat->GetState(), 2);
    flat->Update(0.1f);
    EXPECT_EQ(flat->GetState(), 0);
    // With a growing time of 0 a single step must end at full size, not at the result of a
    // division by zero.
    EXPECT_EQ(flat->GetGrowScale(), 1.0f);

    // A swing without mass takes no push, and still swings by itself.
    const auto bridge = Make<RyushkaBridge>(
        "<RyushkaBridge><Texture nameBridge=\"dt_blue\" nameBg=\"dt_green\" namePim=\"dt_green\" x=\"0\" y=\"0\" "
        "w=\"40\" xS=\"100\" yS=\"20\" xE=\"100\" yE=\"20\" ampl=\"3\" fr=\"2\" m=\"0\" c=\"0.1\"/>"
        "<Position x=\"0\" y=\"0\"/></RyushkaBridge>");
    ASSERT_TRUE(bridge);
    // A reference into the bridge, which has to outlive it.
    Swing& swing = *bridge->GetSwing();
    swing.MouseMove(1.0f, IPoint(100, 20));
    // The first call gives the mouse a starting point and this one moves it 20 to the right. With
    // mass 0 the push must be dropped, so the velocity stays exactly 0.
    swing.MouseMove(1.0f, IPoint(120, 20));
    EXPECT_EQ(swing.velocity, 0.0f);
    for (int i = 0; i < 30; ++i)
        bridge->Update(0.05f);
    // After 1.5 seconds of updates the bridge's own drive has moved the swing, so zero mass blocks
    // the mouse but not the motion.
    EXPECT_NE(swing.velocity, 0.0f);
    // Anchors that coincide: no direction, weight 0.
    const Mesh& mesh = *bridge->GetMesh();
    // Both anchors are (100, 20), so the line between them has length 0 and cannot be normalised.
    EXPECT_EQ(mesh.Direction(), FPoint(0, 0));
    // The bounds are inclusive because the weights belong to grid points, one more than there are
    // cells in each direction.
    for (int i = 0; i <= mesh.Rows(); ++i)
        for (int j = 0; j <= mesh.Columns(); ++j)
            EXPECT_EQ(mesh.WeightAt(i, j).weight, 0.0f);

    // "steps" 0 is 1, with one line.
    const auto flag = Create("<FlagImage steps=\"0\" freq=\"1\"><Texture name=\"dt_red\"/></FlagImage>");
    // The value is corrected instead of refused, so the flag is still made, unlike the incomplete
    // elements in the first test.
    ASSERT_TRUE(flag);
    EXPECT_EQ(LogCount("\"steps\" 0 is below 1"), 1);
    // No result is compared; the step has to run through with the corrected count.
    flag->Update(0.5f);
}

}  // namespace
