// The kinds one by one: pictures, effects, flags, lamps, leaves, swings,
// cones, the deformation grid, trees and the faerie decoration; and every
// kind written and read back equal.

#include "decorations/decoration_support.h"

#include <cmath>

#include "app/LuaRuntime.h"
#include "game/decorations/EffectDecorations.h"
#include "game/decorations/ImageKinds.h"
#include "game/decorations/Mesh.h"
#include "game/decorations/RyushkaFaerie.h"
#include "game/decorations/RyushkaTrees.h"
#include "game/decorations/StaticImage.h"
#include "game/decorations/SwingDecorations.h"
#include "game/faerie/Faerie.h"
#include "particles/EffectLibrary.h"
#include "render/GridMesh.h"

namespace {

using decotest::DecorationTest;

// The swing's settings without its place, and with the place (0, 0).
const std::string kSwingPart = "w=\"40\" xS=\"0\" yS=\"0\" xE=\"0\" yE=\"-100\" ampl=\"2\" fr=\"1\" m=\"5\" c=\"0.5\"";
// XML allows an attribute once per element, so an element that sets its own x and y has to use the
// part above.
const std::string kSwing = "x=\"0\" y=\"0\" " + kSwingPart;

class DecorationKinds : public DecorationTest {};

// Leaves out the position, width and height in turn and checks what takes their place, and whether
// the default is written back.
TEST_F(DecorationKinds, PicturesAndEffectPlacesWithoutTheirOptionalParts)
{
    const auto centred = Make<StaticImage>("<StaticImage><Texture name=\"#dt_red\"/></StaticImage>");
    // The position is the picture's centre and defaults to (0, 0), so a 40 x 20 picture starts at
    // (-20, -10). The leading "#" is dropped for the resource id but kept for saving.
    EXPECT_EQ(centred->GetRect(), IRect(-20, -10, 40, 20));
    EXPECT_EQ(centred->GetResourceIds(), std::vector<std::string>{"dt_red"});
    EXPECT_NE(Saved(*centred).find("<Texture name=\"#dt_red\" /><Position x=\"0\" y=\"0\" />"), std::string::npos)
        << "the name as read, the centre written";

    const auto wide = Make<EffectRyushka>("<EffectRyushka><Position x=\"300\" y=\"200\"/></EffectRyushka>");
    // The default size is 550 x 550 around the centre: 300 - 275 = 25 and 200 - 275 = -75. The
    // rectangle for selecting is a smaller 250 x 250 about the same centre.
    EXPECT_EQ(wide->GetRect(), IRect(25, -75, 550, 550));
    EXPECT_EQ(wide->GetSelectionRect(), IRect(175, 75, 250, 250));
    EXPECT_EQ(Saved(*wide).find("width"), std::string::npos);
    EXPECT_EQ(Saved(*wide).find("height"), std::string::npos);
    // MoveTo takes the top-left corner, while the file stores the centre. Saving therefore adds
    // half the size back: 35 + 275 = 310 and -70 + 275 = 205.
    wide->MoveTo(IPoint(35, -70));
    EXPECT_EQ(wide->GetRect(), IRect(35, -70, 550, 550));
    EXPECT_NE(Saved(*wide).find("<Position x=\"310\" y=\"205\" />"), std::string::npos);
    // The width equals the default and is written all the same, along with the height that
    // differs.
    const auto narrow = Make<EffectRyushka>(
        "<EffectRyushka width=\"550\" height=\"100\"><Position x=\"300\" y=\"200\"/></EffectRyushka>");
    EXPECT_NE(Saved(*narrow).find("width=\"550\" height=\"100\""), std::string::npos);
}

TEST_F(DecorationKinds, EffectsFadeWithTheMouseDistanceFromTheBottomEdgeMiddle)
{
    // Rect (80, 40, 40, 20): the bottom-edge middle is (100, 60).
    const auto lit = Make<EffectsStaticImage>(
        "<EffectsStaticImage><Texture name=\"dt_red\"/><Position x=\"100\" y=\"50\"/>"
        "<Effect name=\"dt_none\" x=\"0\" y=\"0\" zOrder=\"0\" distance=\"100\"/>"
        "<Effect name=\"dt_none\" x=\"5\" y=\"6\" zOrder=\"1\"/></EffectsStaticImage>");
    ASSERT_EQ(lit->Effects().size(), 2u);
    struct Case {
        IPoint mouse;
        float alpha;
    };
    // Alpha is 1 - (d / distance)². (100, 110) and (130, 100) are both 50 away, giving 1 - 0.25 =
    // 0.75. At 200 the result is 1 - 4 = -3: FadeFor does not clamp it, so code that uses the
    // alpha has to expect negative values.
    for (const Case& c : {Case{IPoint(100, 110), 0.75f}, Case{IPoint(130, 100), 0.75f}, Case{IPoint(100, 60), 1.0f},
                          Case{IPoint(100, 260), -3.0f}}) {
        lit->FadeFor(c.mouse);
        EXPECT_FLOAT_EQ(lit->Effects()[0].alpha, c.alpha) << c.mouse.x << " " << c.mouse.y;
        EXPECT_EQ(lit->Effects()[1].alpha, 1.0f) << "distance 0 never fades";
    }
    EXPECT_NE(Saved(*lit).find("<Effect name=\"dt_none\" x=\"5\" y=\"6\" zOrder=\"1\" distance=\"0\" />"),
              std::string::npos);
}

TEST_F(DecorationKinds, FlagStripLampFlickerAndLeafPhases)
{
    const auto flag = Make<FlagImage>("<FlagImage steps=\"4\" freq=\"2\"><Texture name=\"dt_red\"/></FlagImage>");
    // Four steps have five columns of two vertices, which makes 10, and a strip of 10 vertices has
    // 10 - 2 = 8 triangles.
    EXPECT_EQ(flag->Strip().GetVertexCount(), 10);
    EXPECT_EQ(flag->Strip().GetPrimitiveCount(), 8);
    // The phase is set by hand so that the wave below can be computed exactly.
    flag->SetPhase(0.0f);
    flag->Update(0.25f);
    const auto& v = flag->Strip().GetVertices();
    // Vertices come in pairs per column, the bottom one first. For a 20 high picture about its
    // centre that is 10 and -10.
    EXPECT_FLOAT_EQ(v[0].y, 10.0f) << "the left edge never moves";
    EXPECT_FLOAT_EQ(v[1].y, -10.0f);
    // Defaults: ampl = 20 x 0.4, period = 40 / 3.14.
    const float s = std::sin(2.0f * 0.25f + 40.0f / 3.14f * 3.14f);
    // The last column. Both of its vertices get the same shift, so they stay 20 apart: the flag
    // waves without being stretched.
    EXPECT_NEAR(v[9].y, s * 8.0f - 10.0f, 1e-4f);
    EXPECT_NEAR(v[8].y, 20.0f + s * 8.0f - 10.0f, 1e-4f);

    const auto lamp =
        Make<LampImage>("<LampImage><Texture name=\"dt_red\"/><LightTexture name=\"dt_white\"/></LampImage>");
    lamp->SetPhase(0.0f);
    // Six seconds of updates leave a phase of 0.2, so it starts over instead of growing with time.
    for (int i = 0; i < 60; ++i)
        lamp->Update(0.1f);
    EXPECT_NEAR(lamp->GetPhase(), 0.2f, 1e-4f);
    for (const auto& key : lamp->Flicker().keys()) {
        EXPECT_GE(key.value, 0.6f);
        EXPECT_LT(key.value, 1.0f);
    }
    // The keys lie in 0.6 to 1, but the value between them is held to the wider range of 0 to 1.
    EXPECT_GE(lamp->FlickerAlpha(), 0.0f);
    EXPECT_LE(lamp->FlickerAlpha(), 1.0f);
}

// A mouse move is turned into a push on the velocity. The push is limited, and weakened when it
// goes the way the swing already moves.
TEST_F(DecorationKinds, SwingPushesAreMeasuredCutAndDamped)
{
    const std::string element = std::string("<Texture ") + kSwing + "/>";
    struct Case {
        const char* name;
        float m;
        float velocity;
        int x;
        float expected;
    };
    // Two pixels measure as 20 at a mass of 5 and as 8 at 12.5. The 20 is cut to 15. The 8 shrinks
    // to 5 along a velocity of 50, so 55, but counts in full against it: -50 + 8 = -42.
    const Case cases[] = {
        {"a slow swing cuts 20 to 15", 5.0f, 0.0f, 2, 15.0f},
        {"8 along a velocity of 50 is 5", 12.5f, 50.0f, 2, 55.0f},
        {"-8 along -50 is -5", 12.5f, -50.0f, -2, -55.0f},
        {"8 against the motion stays", 12.5f, -50.0f, 2, -42.0f},
    };
    for (const Case& c : cases) {
        Swing swing(Parse(element), nullptr, 0);
        swing.m = c.m;
        swing.value = 0.0f;
        // The first move is there to set the last mouse point, from which the second is measured.
        // Any velocity it causes is replaced by the case's own on the next line.
        swing.MouseMove(1.0f, IPoint(0, -50));
        swing.velocity = c.velocity;
        swing.MouseMove(1.0f, IPoint(c.x, -50));
        EXPECT_FLOAT_EQ(swing.velocity, c.expected) << c.name;
    }

    Swing jump(Parse(element), nullptr, 0);
    jump.MouseMove(1.0f, IPoint(0, -100));
    EXPECT_EQ(jump.velocity, 0.0f);
    EXPECT_EQ(jump.lastMouse, IPoint(0, -100)) << "a jump of 100 pixels only moves the last point";

    Swing still(Parse("<Texture x=\"0\" y=\"0\" w=\"40\" xS=\"0\" yS=\"0\" xE=\"0\" yE=\"-100\" ampl=\"0\" fr=\"1\" "
                      "m=\"5\" c=\"0.5\"/>"),
                nullptr, 0);
    // 2.5 seconds with an amplitude of 0: the swing must not start by itself, so that the later
    // movement can be put down to the mouse.
    for (int i = 0; i < 50; ++i)
        still.Update(0.05f);
    EXPECT_EQ(still.value, 0.0f);
    still.MouseMove(1.0f, IPoint(0, -50));
    still.MouseMove(1.0f, IPoint(2, -50));
    still.Update(0.05f);
    EXPECT_NE(still.value, 0.0f) << "the mouse starts a swing of no amplitude";

    Swing fading(Parse(element), nullptr, 0);
    // The offset fades in with the cube of the time over the first second: 0.5³ is 0.125. After
    // 1.1 seconds the factor has stopped at 1.
    fading.Update(0.5f);
    EXPECT_FLOAT_EQ(fading.GetOffset(), fading.value * 0.125f);
    fading.Update(0.6f);
    EXPECT_FLOAT_EQ(fading.GetOffset(), fading.value);
}

// Builds a cone of 20 x 20 about (100, 100), hung at (10, 0) from its top-left corner, with the
// fall strength left to the caller.
std::string Cone(float g, const char* extra = "")
{
    return "<RyushkaCone " + std::string(extra) + "><Texture name=\"dt_cone\"/><Position x=\"100\" y=\"100\"/>"
           "<Cone xS=\"10\" yS=\"0\" timeShow=\"2\" sRotate=\"90\" g=\"" + std::to_string(g) + "\"/></RyushkaCone>";
}

// State 0 is hanging, 1 falling and 2 growing back.
TEST_F(DecorationKinds, AConeFliesOnlyFromItsOpaquePixelsFallsAScreenAndGrowsBack)
{
    const auto cone = Make<RyushkaCone>(Cone(100.0f));
    cone->MouseDown(IPoint(105, 95));
    EXPECT_EQ(cone->GetState(), 0) << "the right half is transparent";
    cone->MouseDown(IPoint(95, 95));
    ASSERT_EQ(cone->GetState(), 1);

    // A positive "g" falls: -g t² / 2 passes -600 after sqrt(12) = 3.46 s.
    float t = 0.0f;
    // The bound of 10 seconds ends the loop even if the cone never leaves state 1. With steps of
    // 0.01 the first one past 3.464 is at 3.47.
    while (cone->GetState() == 1 && t < 10.0f) {
        cone->Update(0.01f);
        t += 0.01f;
        if (cone->GetState() == 1) {
            EXPECT_LE(cone->GetDisplacement().y, 0.0f);
        }
    }
    EXPECT_NEAR(t, 3.47f, 0.02f);
    EXPECT_EQ(cone->GetState(), 2);
    // The scale starts from 0, so for that moment the cone is a single point at its attachment:
    // (90 + 10, 90 + 0), which is (100, 90).
    EXPECT_EQ(cone->GetGrowScale(), 0.0f);
    // Growing back out of the attachment point (10, 0) from the top-left (90, 90).
    EXPECT_EQ(cone->DrawnCentre(), FPoint(100, 100) - FPoint(0, 10));
    // Five seconds, well over the 2 seconds of "timeShow", so the growing must have finished and
    // the centre be back in place.
    for (int i = 0; i < 100; ++i)
        cone->Update(0.05f);
    EXPECT_EQ(cone->GetState(), 0);
    EXPECT_EQ(cone->DrawnCentre(), FPoint(100, 100));

    const auto leaf = Make<RyushkaList>("<RyushkaList><Texture name=\"dt_cone\"/><Position x=\"100\" y=\"100\"/>"
                                        "<Cone xS=\"0\" yS=\"0\" timeShow=\"1\" sRotate=\"0\" g=\"10\"/></RyushkaList>");
    // The timer has to be read before saving, which makes the leaf fall without waiting. At 10
    // seconds or more, the timer could not explain a fall after the 0.01 step below.
    EXPECT_GE(leaf->GetFallTimer(), 10.0f);
    EXPECT_LT(leaf->GetFallTimer(), 30.0f);
    // "fr" and "ampl" were not given and are written with their defaults, 1 and 10.
    EXPECT_NE(Saved(*leaf).find("<Cone xS=\"0\" yS=\"0\" timeShow=\"1\" sRotate=\"0\" g=\"10\" fr=\"1\" ampl=\"10\" />"),
              std::string::npos);
    leaf->Update(0.01f);
    EXPECT_EQ(leaf->GetState(), 1) << "saving a leaf makes it fall";
    Field().editMode = true;
    const auto touched = Make<RyushkaList>(Saved(*leaf));
    touched->MouseMove(IPoint(95, 95));
    EXPECT_EQ(touched->GetState(), 0) << "the editor's mouse does not touch leaves";
    Field().editMode = false;
    // The same point as in edit mode, so the mode alone makes the difference. A leaf falls when
    // the mouse passes over it; the cone above was clicked.
    touched->MouseMove(IPoint(95, 95));
    EXPECT_EQ(touched->GetState(), 1);
}

// Mesh(1) is bent like a tree fixed at one end, Mesh(0) sags like a span held at both ends.
TEST_F(DecorationKinds, TheGridBendsATreeAboutItsRootAndSagsASpanBetweenItsAnchors)
{
    Mesh tree(1);
    tree.Build(0, 1, 0, 1, 120, 260);
    EXPECT_EQ(tree.Columns(), 3);
    EXPECT_EQ(tree.Rows(), 6);
    // The mesh counts cells and its grid counts vertices, one more each way. Cells here are 120 /
    // 3 = 40 wide and 260 / 6 = 43.33 high.
    EXPECT_EQ(tree.Grid()->GetColumns(), 4);
    EXPECT_EQ(tree.Grid()->GetRows(), 7);
    EXPECT_NEAR(tree.GetRestPoint(1, 1).x, 40.0f, 1e-4f);
    EXPECT_NEAR(tree.GetRestPoint(1, 1).y, 43.333f, 1e-3f);

    tree.SetupDeform(IPoint(60, 0), IPoint(60, 260));
    // Measures how far a vertex is from its rest point. Vertices are stored row by row, columns +
    // 1 to a row, and the row comes first in the arguments.
    auto moved = [](const Mesh& mesh, int row, int col) {
        const Render::Vertex& v = mesh.Grid()->GetVertices()[std::size_t(col + row * (mesh.Columns() + 1))];
        return FPoint(v.x, v.y).GetDistanceTo(mesh.GetRestPoint(row, col));
    };
    // A deflection of 0 must give back the rest shape.
    tree.Deform(0.0f);
    for (int i = 0; i <= 6; ++i)
        for (int j = 0; j <= 3; ++j)
            EXPECT_NEAR(moved(tree, i, j), 0.0f, 1e-4f);
    tree.Deform(20.0f);
    EXPECT_LT(moved(tree, 0, 1), 3.0f) << "near the root";
    EXPECT_GT(moved(tree, 6, 1), 40.0f) << "the top";
    // The shift has to grow from row to row, otherwise the trunk would fold back on itself.
    for (int i = 1; i <= 6; ++i)
        EXPECT_GT(moved(tree, i, 2), moved(tree, i - 1, 2)) << i;

    // A span of 150: the vertex at its middle moves by the whole deflection.
    Mesh span(0);
    span.Build(0, 1, 0, 1, 150, 40);
    span.SetupDeform(IPoint(0, 0), IPoint(150, 0));
    // The span sags at right angles to the line between its anchors, so a horizontal line gives
    // (0, 1).
    EXPECT_NEAR(span.Direction().x, 0.0f, 1e-6f);
    EXPECT_NEAR(span.Direction().y, 1.0f, 1e-6f);
    span.Deform(0.0f);
    EXPECT_NEAR(moved(span, 0, 2), 0.0f, 1e-4f);
    span.Deform(6.0f);
    // 150 wide in 4 columns of 37.5, so vertex 2 of the first row rests at (75, 0).
    const Render::Vertex& middle = span.Grid()->GetVertices()[2];
    EXPECT_NEAR(middle.x, 75.0f, 1e-4f);
    EXPECT_NEAR(middle.y, 6.0f, 1e-4f);
    // Vertices beside the anchors' pins stay.
    Mesh pinned(0);
    pinned.Build(0, 1, 0, 1, 150, 40);
    // The anchors lie a little outside the corners, (8, 8) from one and (13, 8) from the other.
    // That is near enough for a weight of 0, which holds those two vertices while the middle still
    // sags.
    pinned.SetupDeform(IPoint(-8, -8), IPoint(163, -8));
    pinned.Deform(6.0f);
    EXPECT_EQ(pinned.WeightAt(0, 0).weight, 0.0f);
    EXPECT_EQ(pinned.WeightAt(0, 4).weight, 0.0f);
    EXPECT_NEAR(moved(pinned, 0, 0), 0.0f, 1e-4f);
    EXPECT_NEAR(moved(pinned, 0, 4), 0.0f, 1e-4f);
    EXPECT_GT(moved(pinned, 0, 2), 1.0f);
}

TEST_F(DecorationKinds, TreesSpanTheirFarthestCornerAndMoveByAnOffset)
{
    const auto trees = Make<RyushkaTrees>(
        std::string("<RyushkaTrees><Position x=\"300\" y=\"100\"/><Texture name=\"dt_tree\" x=\"0\" y=\"0\" ") +
        kSwingPart + "/><Texture name=\"dt_green\" x=\"150\" y=\"20\" " + kSwingPart + "/></RyushkaTrees>");
    ASSERT_EQ(trees->Trees().size(), 2u);
    // The width comes from dt_green, 150 + 16 = 166. It ends at 20 + 16 = 36 in height, so the 260
    // comes from dt_tree.
    EXPECT_EQ(trees->GetRect(), IRect(300, 100, 166, 260));
    // Moving is kept as an offset and leaves the trees' own places alone. Saving writes the moved
    // position with the old x and y, so the offset is not counted twice on reading.
    trees->MoveTo(IPoint(310, 90));
    EXPECT_EQ(trees->Offset(), IPoint(10, -10));
    EXPECT_EQ(trees->GetBoundingRect(), IRect(310, 90, 166, 260));
    const std::string saved = Saved(*trees);
    EXPECT_NE(saved.find("<Position x=\"310\" y=\"90\" />"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<Texture name=\"dt_green\" x=\"150\" y=\"20\" w=\"40\""), std::string::npos) << saved;
}

// Adds a Lua function that records its calls, so a test can count how often a decoration called
// it.
class FaerieDecoration : public DecorationTest {
protected:
    void SetUp() override
    {
        DecorationTest::SetUp();
        // A Lua state that already exists is used again. The script below starts with an empty
        // "decoCalls", so calls from earlier tests do not carry over.
        if (!Lua_MainState)
            Lua_CreateState();
        Lua_DoString("decoCalls = {} function OnDecoFaerie(n) decoCalls[#decoCalls + 1] = n end "
                     "function DecoCallCount() return #decoCalls end");
    }
    static int Calls() { return CallLuaFunction<int>("DecoCallCount"); }
};

TEST_F(FaerieDecoration, ItsFunctionRunsOncePerComingOnScreen)
{
    // The faerie has to exist before the decoration looks for it by name. The lookup is
    // case-sensitive: "Water" finds nothing, and the decoration is made all the same, without a
    // faerie.
    const auto water = Faerie::Create("water");
    const auto deco = Make<RyushkaFaerie>("<RyushkaFaerie name=\"water\" function=\"OnDecoFaerie\" zLevel=\"4\">"
                                          "<Position x=\"100\" y=\"100\"/></RyushkaFaerie>");
    EXPECT_TRUE(deco->IsVisible()) << "starts visible";
    EXPECT_EQ(deco->GetFaerie(), water.get());
    EXPECT_FALSE(Make<RyushkaFaerie>("<RyushkaFaerie name=\"Water\" function=\"OnDecoFaerie\"><Position x=\"0\" "
                                     "y=\"0\"/></RyushkaFaerie>")
                     ->GetFaerie());

    // Under the field only visible decorations are updated: off screen and
    // back calls nothing more.
    auto fieldFrame = [&](float cameraX) {
        deco->UpdateVisibility(cameraX, 0.0f);
        if (deco->IsVisible())
            deco->Update(0.1f);
    };
    fieldFrame(0.0f);
    fieldFrame(0.0f);
    EXPECT_EQ(Calls(), 1);
    // The decoration is not updated while it is away, so its state still says it was on screen,
    // and coming back is no new arrival.
    fieldFrame(5000.0f);
    fieldFrame(0.0f);
    EXPECT_EQ(Calls(), 1);
    // A caller that updates it off screen sees it leave, and it calls again.
    deco->UpdateVisibility(5000.0f, 0.0f);
    // This update runs while it is invisible and puts the state back to 0. That is what arms the
    // next call.
    deco->Update(0.1f);
    EXPECT_EQ(deco->GetState(), 0);
    fieldFrame(0.0f);
    EXPECT_EQ(Calls(), 2);
    // The whole text is compared, so the order of the attributes, the six decimals and the
    // defaults for "id" and "tab" are all fixed here.
    EXPECT_EQ(Saved(*deco), "<RyushkaFaerie scale=\"1.000000\" angle=\"0.000000\" zLevel=\"4\" name=\"water\" "
                            "depth=\"0.000000\" xmirror=\"false\" id=\"0\" tab=\"1\" function=\"OnDecoFaerie\">"
                            "<Position x=\"100\" y=\"100\" /></RyushkaFaerie>");
}

TEST_F(DecorationKinds, EveryKindWritesAndReadsBackEqual)
{
    // The sample library supplies the "Glow" and "Burst" effects that some of the kinds name. It
    // is shared by the whole program, hence the Clear at the end.
    EffectLibrary::Instance().Load(std::string(VANTOREL_SAMPLE_DIR) + "/Effects.xml", "DecoTests");
    // No value here is a plain 0, 1 or false, so an attribute lost on saving or reading would show
    // up as a default.
    const std::string common = "scale=\"1.25\" angle=\"-15\" zLevel=\"3\" name=\"n\" depth=\"0.5\" xmirror=\"true\" "
                               "id=\"4\" id_con=\"2\"";
    const std::string picture = "<Texture name=\"dt_red\"/><Position x=\"100\" y=\"50\"/>";
    const std::string kinds[] = {
        "<StaticImage " + common + ">" + picture + "</StaticImage>",
        "<TestRyushka " + common + ">" + picture + "</TestRyushka>",
        "<EffectsStaticImage " + common + ">" + picture +
            "<Effect name=\"Glow\" x=\"1\" y=\"2\" zOrder=\"0\" distance=\"30\"/>"
            "<Effect name=\"Burst\" x=\"-1\" y=\"0\" zOrder=\"2\"/></EffectsStaticImage>",
        "<EffectRyushka " + common + " width=\"300\" height=\"200\"><Position x=\"10\" y=\"20\"/>"
            "<Effect name=\"Glow\" x=\"1\" y=\"2\" zOrder=\"0\"/></EffectRyushka>",
        "<TreeImage " + common + ">" + picture +
            "<Leaf texture=\"dt_green\" x=\"3\" y=\"4\" cx=\"1\" cy=\"2\" angle=\"20\"/></TreeImage>",
        "<FlyImage " + common + " speed=\"1.5\" amplitude=\"0.3\">" + picture + "</FlyImage>",
        "<LavaImage " + common + ">" + picture +
            "<Lava speed=\"0.5\" scale=\"2\"><LavaTexture name=\"dt_white\"/><Path><Key x=\"0\" y=\"0\" h=\"10\"/>"
            "<Key x=\"50\" y=\"5.5\" h=\"12\"/></Path></Lava></LavaImage>",
        "<FlagImage " + common + " steps=\"6\" freq=\"2\" ampl=\"5\" period=\"100\">" + picture + "</FlagImage>",
        "<LampImage " + common + "><Texture name=\"dt_red\"/><LightTexture name=\"dt_white\"/>"
            "<Position x=\"100\" y=\"50\"/></LampImage>",
        "<RyushkaTrees " + common + "><Position x=\"5\" y=\"6\"/><Texture name=\"dt_tree\" " + kSwing +
            "/></RyushkaTrees>",
        "<RyushkaCone " + common + ">" + picture +
            "<Cone xS=\"3\" yS=\"4\" timeShow=\"2\" sRotate=\"45\" g=\"-30\"/></RyushkaCone>",
        "<RyushkaLamp " + common + ">" + picture + "<Effect name=\"Glow\" " + kSwing + "/></RyushkaLamp>",
        "<RyushkaBridge " + common + "><Texture nameBridge=\"dt_blue\" nameBg=\"dt_green\" namePim=\"dt_white\" " +
            kSwing + "/><Position x=\"0\" y=\"300\"/></RyushkaBridge>",
        "<RyushkaList " + common + ">" + picture +
            "<Cone xS=\"3\" yS=\"4\" timeShow=\"2\" sRotate=\"45\" g=\"30\" ampl=\"7\" fr=\"0.25\"/></RyushkaList>",
        "<RyushkaFaerie " + common + " function=\"F\"><Position x=\"1\" y=\"2\"/></RyushkaFaerie>",
    };
    const std::vector<std::string> order = {"scale", "angle", "zLevel", "name", "depth", "xmirror", "id"};
    for (const std::string& xml : kinds) {
        // The first object turns the input into the saved form, and the second is made from that
        // form and must save to the same text. Defaults added by the first saving therefore do not
        // count as differences.
        const std::shared_ptr<Ryushka> first = Create(xml);
        ASSERT_TRUE(first) << xml << LogText();
        const std::string written = Saved(*first);
        const std::shared_ptr<Ryushka> second = Create(written);
        ASSERT_TRUE(second) << written;
        EXPECT_EQ(Saved(*second), written);
        std::vector<std::string> names = SavedAttributes(*second);
        // Keeps the first seven names, which all kinds share in this order, and cuts off what
        // follows. If fewer were written, the list is filled up with empty names and the
        // comparison fails.
        names.resize(order.size());
        EXPECT_EQ(names, order) << written;
        // Two equal texts could both have lost a value, so some of the common ones are also
        // checked on the object itself.
        EXPECT_EQ(second->GetAngle(), -15.0f);
        EXPECT_EQ(second->GetZLevel(), 3);
        EXPECT_TRUE(second->IsMirrored());
    }
    EXPECT_EQ(LogCount("is not made"), 0) << LogText();
    EffectLibrary::Instance().Clear();
}

}  // namespace
