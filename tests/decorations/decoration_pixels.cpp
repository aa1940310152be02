// Decorations drawn by a real field on the headless device and read back: a
// plain picture, a scaled, mirrored and turned one, a child swayed by its
// parent, a flag's wave, a lamp's light, and a bridge and a tree bent by
// their swings.

#include "decorations/decoration_support.h"

#include <cmath>

#include "game/decorations/ImageKinds.h"
#include "game/decorations/RyushkaTrees.h"
#include "game/decorations/StaticImage.h"
#include "game/decorations/SwingDecorations.h"
#include "render/FrameCapture.h"

namespace {

// Quarters of a 40 x 20 picture, y from the bottom: red bottom left, green
// top left, blue bottom right, white top right.
uint32_t Quarters(int x, int y)
{
    if (x < 20)
        return y < 10 ? 0xFFFF0000u : 0xFF00FF00u;
    return y < 10 ? 0xFF0000FFu : 0xFFFFFFFFu;
}
uint32_t Clear(int, int) { return 0; }

// A parent whose sway is fixed by the test.
class SwayingParent : public StaticImage {
public:
    using StaticImage::StaticImage;
    FPoint GetSway() const override { return sway; }
    FPoint sway{0, 0};
};

class DecorationPixels : public decotest::DecorationTest {
protected:
    void SetUp() override
    {
        DecorationTest::SetUp();
        AddPicture("dt_quarters", 40, 20, Quarters);
        AddPicture("dt_clear", 4, 4, Clear);
        Core::resourceManager.UploadGroup("stock");
    }

    // The decorations on the field, drawn by its passes over black.
    void Show(const std::vector<std::shared_ptr<Ryushka>>& shown)
    {
        GameField& field = Field();
        field.decorations.assign(shown.begin(), shown.end());
        for (const auto& d : field.decorations)
            d->UpdateVisibility(field.scroll.x, field.scroll.y);
        Blank();
        Render::device->PushMatrix();
        field.ApplyFieldTransform();
        field.DrawDecorations(-1000000, -1);
        field.DrawDecorations(1, 3);
        field.DrawDecorations(4, 1000000);
        Render::device->PopMatrix();
    }
    static uint32_t At(int x, int y) { return Render::ReadFrame(x, y, 1, 1).At(0, 0); }
    static bool Dark(uint32_t p) { return (p & 0xFFFFFFu) == 0; }
};

TEST_F(DecorationPixels, APlainPictureAndATurnedMirroredScaledOne)
{
    Show({Create("<StaticImage><Texture name=\"dt_quarters\"/><Position x=\"100\" y=\"50\"/></StaticImage>")});
    ExpectColor(At(85, 45), 255, 0, 0);
    ExpectColor(At(85, 55), 0, 255, 0);
    ExpectColor(At(115, 45), 0, 0, 255);
    ExpectColor(At(115, 55), 255, 255, 255);
    EXPECT_TRUE(Dark(At(78, 45)));
    EXPECT_TRUE(Dark(At(100, 62)));

    // Turned a quarter, mirrored and doubled about (100, 50): local (x, y)
    // lands at (2y, 2x), so the picture stands 40 wide and 80 high.
    Show({Create("<StaticImage angle=\"90\" xmirror=\"true\" scale=\"2\"><Texture name=\"dt_quarters\"/>"
                 "<Position x=\"100\" y=\"50\"/></StaticImage>")});
    ExpectColor(At(90, 30), 255, 0, 0);
    ExpectColor(At(110, 30), 0, 255, 0);
    ExpectColor(At(90, 70), 0, 0, 255);
    ExpectColor(At(110, 70), 255, 255, 255);
    ExpectColor(At(90, 13), 255, 0, 0);
    EXPECT_TRUE(Dark(At(90, 7)));
    EXPECT_TRUE(Dark(At(77, 30)));
    EXPECT_TRUE(Dark(At(123, 70)));
}

TEST_F(DecorationPixels, AChildMovesAndTurnsWithItsParentsSway)
{
    auto parent = std::make_shared<SwayingParent>(
        Parse("<StaticImage zLevel=\"1\"><Texture name=\"dt_clear\"/><Position x=\"200\" y=\"300\"/></StaticImage>"));
    parent->sway = FPoint(60, 0);
    auto child = Create("<StaticImage zLevel=\"2\"><Texture name=\"dt_red\"/><Position x=\"300\" y=\"300\"/>"
                        "</StaticImage>");
    child->SetParent(parent);
    // Turned by 60 x 10 x pi / 180 = 10.47 degrees about (200, 300), then moved
    // 60 to the right: the centre lands at (358.3, 318.2).
    Show({parent, child});
    ExpectColor(At(358, 318), 255, 0, 0);
    EXPECT_TRUE(Dark(At(300, 300))) << "gone from its own place";
    ExpectColor(At(345, 307), 255, 0, 0);
    EXPECT_TRUE(Dark(At(371, 307)));
    ExpectColor(At(371, 328), 255, 0, 0);
    EXPECT_TRUE(Dark(At(345, 328)));
}

TEST_F(DecorationPixels, AFlagWavesFromItsFixedLeftEdge)
{
    // sin(0.5 x t x 3.14) lifts the right edge by about the whole ampl of 20.
    const auto flag = Make<FlagImage>("<FlagImage steps=\"8\" freq=\"0\" ampl=\"20\" period=\"0.5\">"
                                      "<Texture name=\"dt_red\"/><Position x=\"400\" y=\"300\"/></FlagImage>");
    flag->Update(0.0f);
    Show({flag});
    ExpectColor(At(382, 300), 255, 0, 0);
    EXPECT_TRUE(Dark(At(382, 318)));
    ExpectColor(At(418, 325), 255, 0, 0);
    EXPECT_TRUE(Dark(At(418, 303)));
}

TEST_F(DecorationPixels, ALampsLightShowsAtItsFlickerAlpha)
{
    const auto lamp = Make<LampImage>("<LampImage><Texture name=\"dt_red\"/><LightTexture name=\"dt_white\"/>"
                                      "<Position x=\"300\" y=\"200\"/></LampImage>");
    for (float phase : {0.1f, 0.55f}) {
        lamp->SetPhase(phase);
        const float a = lamp->FlickerAlpha();
        ASSERT_GE(a, 0.6f - 0.05f);
        Show({lamp});
        const int light = static_cast<int>(std::lround(255.0f * a));
        ExpectColor(At(300, 200), 255, light, light, 4);
    }
}

TEST_F(DecorationPixels, ABridgeAndATreeBendWithTheirSwings)
{
    const std::string still = "ampl=\"0\" fr=\"0\" m=\"10\" c=\"0\"";
    const auto bridge = Make<RyushkaBridge>(
        "<RyushkaBridge><Texture nameBridge=\"dt_blue\" nameBg=\"dt_clear\" namePim=\"dt_clear\" x=\"0\" y=\"0\" "
        "w=\"20\" xS=\"0\" yS=\"20\" xE=\"200\" yE=\"20\" " + still + "/><Position x=\"300\" y=\"200\"/></RyushkaBridge>");
    const auto trees = Make<RyushkaTrees>(
        "<RyushkaTrees><Position x=\"500\" y=\"100\"/><Texture name=\"dt_tree\" x=\"0\" y=\"0\" w=\"20\" xS=\"60\" "
        "yS=\"0\" xE=\"60\" yE=\"260\" " + still + "/></RyushkaTrees>");
    Show({bridge, trees});
    ExpectColor(At(400, 205), 0, 0, 255);
    ExpectColor(At(460, 325), 0, 0, 0);
    ExpectColor(At(600, 350), 0, 255, 0);

    // Both swings held at a deflection of 20, fully faded in.
    for (Swing* swing : {bridge->GetSwing(), trees->Trees()[0]->GetSwing()}) {
        swing->value = 20.0f;
        swing->fadeIn = 1.0f;
    }
    bridge->Update(0.0f);
    trees->Update(0.0f);
    Show({bridge, trees});
    // The span's middle sags by about 18 along the turned segment, the ends barely.
    EXPECT_TRUE(Dark(At(400, 205)));
    ExpectColor(At(400, 250), 0, 0, 255);
    ExpectColor(At(302, 205), 0, 0, 255);
    EXPECT_TRUE(Dark(At(302, 245)));
    // The tree's top turns left about its root by some 17 degrees.
    ExpectColor(At(460, 325), 0, 255, 0);
    EXPECT_TRUE(Dark(At(600, 350)));
    ExpectColor(At(560, 110), 0, 255, 0);  // the root stays
}

}  // namespace
