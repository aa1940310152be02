// The Air objects drawn headless and read back: the gradient's rectangle, a
// bolt's thickness and taper, the altar's strip, the propeller and the
// butterfly turned in depth, the windmill's clipped shadow, the movie's
// black overlay and the grass bent at a known phase.

#include <gtest/gtest.h>

#include <cmath>

#include "game/quest/air/QuestAirAltarTop.h"
#include "game/quest/air/QuestAirMechanisms.h"
#include "game/quest/air/QuestAirMovie.h"
#include "game/quest/air/QuestAirSky.h"
#include "game/quest/air/QuestButterfly.h"
#include "air_fixture.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"

namespace {

using airtest::AirTest;

constexpr std::uint32_t kGrey = 0xFF808080u;

int Red(std::uint32_t argb) { return static_cast<int>((argb >> 16) & 0xFF); }
int Green(std::uint32_t argb) { return static_cast<int>((argb >> 8) & 0xFF); }
int Blue(std::uint32_t argb) { return static_cast<int>(argb & 0xFF); }
bool Dark(std::uint32_t argb) { return Red(argb) < 8 && Green(argb) < 8 && Blue(argb) < 8; }

class AirPixels : public AirTest {
protected:
    static void Fill(std::uint32_t argb)
    {
        Render::device->EnableTexturing(false);
        FillRect(0, 0, Width, Height, argb);
        Render::device->EnableTexturing(true);
    }
};

TEST_F(AirPixels, TheGradientFillsItsRectangleBottomColourFirst)
{
    MakeItems({Picture("sky", "q66small", 0, 0, "",
                       "class='Gradient' colorBottom='#FF0000' colorTop='#0000FF' x='10' y='20' width='100' height='50'")});
    ClearScreen();
    items_->Find("sky")->Draw();
    EXPECT_GT(Red(Pixel(60, 20)), 240);
    EXPECT_LT(Blue(Pixel(60, 20)), 15);
    EXPECT_GT(Blue(Pixel(60, 69)), 240);
    EXPECT_LT(Red(Pixel(60, 69)), 15);
    for (const IPoint& lit : {IPoint(10, 20), IPoint(109, 20), IPoint(10, 69), IPoint(109, 69)})
        EXPECT_FALSE(Dark(Pixel(lit.x, lit.y))) << lit.x << "," << lit.y;
    for (const IPoint& off : {IPoint(9, 40), IPoint(110, 40), IPoint(60, 19), IPoint(60, 70)})
        EXPECT_TRUE(Dark(Pixel(off.x, off.y))) << off.x << "," << off.y;
}

TEST_F(AirPixels, ABoltIsThirtyTwoPixelsThickAndTapersToSixteen)
{
    Quest::AltarLightning bolt;
    bolt.texture = Core::resourceManager.GetTexture("auto_Air_q66large");
    bolt.state = 3;
    bolt.SetStart(math::Vector3(100.0f, 300.0f, 0.0f));
    bolt.tip = math::Vector3(484.0f, 300.0f, 0.0f);  // three tiles of 128
    ClearScreen();
    bolt.Draw();
    EXPECT_EQ(Render::device->GetBlendMode(), Render::BLEND_ALPHA);
    // Middle of the middle tile: 32 thick.
    EXPECT_FALSE(Dark(Pixel(292, 300 + 15)));
    EXPECT_FALSE(Dark(Pixel(292, 300 - 15)));
    EXPECT_TRUE(Dark(Pixel(292, 300 + 17)));
    EXPECT_TRUE(Dark(Pixel(292, 300 - 17)));
    // Near both ends: 16 thick.
    for (int x : {102, 482}) {
        EXPECT_FALSE(Dark(Pixel(x, 300 + 6))) << x;
        EXPECT_TRUE(Dark(Pixel(x, 300 + 10))) << x;
        EXPECT_TRUE(Dark(Pixel(x, 300 - 10))) << x;
    }
    // Its colour at life 0: red 191, green 181, blue 137 at alpha 0.8, added.
    const std::uint32_t c = Pixel(292, 300);
    EXPECT_NEAR(Red(c), 153, 4);
    EXPECT_NEAR(Green(c), 145, 4);
    EXPECT_NEAR(Blue(c), 110, 4);
    // A bolt of no length draws nothing.
    bolt.tip = bolt.start;
    ClearScreen();
    bolt.Draw();
    EXPECT_TRUE(Dark(Pixel(100, 300)));
}

TEST_F(AirPixels, TheAltarStripShowsAtFullAlphaOverTheStone)
{
    WriteSettings("<AirQuest><Strips><altar1 texScale='1' texSpeed='0' stripLength='0.3' deltaX='0' deltaY='0'>"
                  "<pos x='-40' y='0' size='12'/><pos x='0' y='0' size='12'/><pos x='40' y='0' size='12'/>"
                  "</altar1></Strips></AirQuest>");
    MakeItems({Picture("altar", "q66square", 400, 300, "",
                       "class='QuestAirAltarTop' name='altar1' timefly='10' rad='0' amp='0' timer='0'")});
    auto& altar = Item<Quest::QuestAirAltarTop>("altar");
    altar.AcceptMessage("lightning");
    for (int i = 0; i < 1000 && altar.GetState() != 4; ++i)
        altar.Update(0.01f);
    ASSERT_EQ(altar.GetState(), 4);
    ClearScreen();
    altar.Draw();
    EXPECT_EQ(Render::device->GetBlendMode(), Render::BLEND_ALPHA);
    for (int x : {365, 436}) {
        const std::uint32_t c = Pixel(x, 300);
        EXPECT_GT(Red(c), 240) << x;
        EXPECT_GT(Blue(c), 240) << x;
        EXPECT_TRUE(Dark(Pixel(x, 316))) << x;
    }
    // Idle again, the stone alone.
    for (int i = 0; i < 100; ++i)
        altar.Update(0.01f);
    ASSERT_EQ(altar.GetState(), 0);
    ClearScreen();
    altar.Draw();
    EXPECT_TRUE(Dark(Pixel(436, 300)));
    EXPECT_FALSE(Dark(Pixel(400, 300)));
}

TEST_F(AirPixels, ThePropellerTurnsInDepthWithoutBeingCulled)
{
    MakeItems({Picture("air_dirijabl_prop", "q66large", 400, 300),
               Picture("ship", "q66small", 100, 100, "", "class='Quest_Air_Dirijabl'")});
    auto& ship = Item<Quest::QuestAirDirijabl>("ship");
    ClearScreen();
    ship.Draw();
    EXPECT_FALSE(Dark(Pixel(400, 345)));
    // 0.3 s: 120 degrees about x, the back face showing, half the height.
    ship.Update(0.3f);
    ClearScreen();
    ship.Draw();
    const FPoint bob = ship.GetOffset();
    const int cx = 400 + static_cast<int>(std::lround(bob.x)), cy = 300 + static_cast<int>(std::lround(bob.y));
    EXPECT_FALSE(Dark(Pixel(cx, cy + 22)));
    EXPECT_FALSE(Dark(Pixel(cx, cy - 22)));
    EXPECT_TRUE(Dark(Pixel(cx, cy + 28)));
    EXPECT_TRUE(Dark(Pixel(cx, cy - 28)));
    EXPECT_FALSE(Dark(Pixel(cx + 45, cy)));
}

TEST_F(AirPixels, AButterflyDrawsBothWingsMirroredAndItsShadow)
{
    std::vector<Quest::ButterflyPoint> points(1);
    points[0].x = 400.0f;
    points[0].y = 300.0f;
    points[0].zoom = 10.0f;  // a wing 210 pixels long
    QuestItemDescriptor& d = Parse(Picture("fly", "q66large", 0, 0, "", "class='QuestButterfly'"));
    Quest::Butterfly fly(&d, points);
    fly.Init();
    fly.Place(400.0f, 300.0f, 1.0f, 90.0f);  // body along y, no turn
    fly.SetVisible(true);
    Fill(kGrey);
    fly.Draw();
    // Both wings, the second mirrored onto the left; tilted back, 148 high.
    for (int x : {220, 300, 500, 580}) {
        EXPECT_GT(Red(Pixel(x, 300)), 240) << x;
        EXPECT_GT(Red(Pixel(x, 360)), 240) << x;
        EXPECT_EQ(Pixel(x, 390), kGrey) << x;
    }
    // The shadow: a dark copy 3 pixels right and down, scaled a little more.
    const std::uint32_t shadow = Pixel(614, 300);
    EXPECT_LT(Red(shadow), 0x80 - 20);
    EXPECT_GT(Red(shadow), 0x80 - 60);
    EXPECT_EQ(Pixel(630, 300), kGrey);
    EXPECT_EQ(Pixel(400, 300 - 85), kGrey);
}

TEST_F(AirPixels, TheWindmillShadowShowsOnlyInsideItsClipEdges)
{
    // A picture so small that its shadow, 5 pixels down and left, stands apart.
    constexpr float kPi = 3.1415927f;
    const auto side = [&](float px, float py, float cx, float cy, float degrees) {
        const float a = -degrees / 180.0f * kPi;
        return std::sin(a) * (px - cx) + std::cos(a) * (py - cy);  // y in the turned frame
    };
    int shown = 0, hidden = 0;
    for (int sx = 556; sx <= 590; sx += 6) {
        for (int sy = 200; sy <= 500; sy += 25) {
            const float s3 = side(float(sx), float(sy), 564.0f, 407.0f, 65.0f);
            const float s4 = side(float(sx), float(sy), 573.0f, 426.0f, -80.0f);
            if (std::fabs(float(sx) - 563.0f) < 3.0f || std::fabs(float(sx) - 579.0f) < 3.0f ||
                std::fabs(s3) < 4.0f || std::fabs(s4) < 4.0f)
                continue;
            const bool expected = sx >= 563 && sx <= 579 && s3 < 0.0f && s4 < 0.0f;
            items_.reset();
            descriptors_.clear();
            MakeItems({Picture("mill", "q66small", sx + 5, sy + 5, "", "class='QuestAirMelnica'")});
            Fill(kGrey);
            items_->Find("mill")->Draw();
            const bool dark = Red(Pixel(sx, sy)) < 0x80 - 20;
            EXPECT_EQ(dark, expected) << sx << "," << sy;
            (expected ? shown : hidden)++;
        }
    }
    EXPECT_GT(shown, 3);
    EXPECT_GT(hidden, 10);
    // The clip planes are all popped: a later picture is whole.
    Fill(kGrey);
    Render::device->EnableTexturing(false);
    FillRect(100, 100, 10, 10, 0xFFFFFFFFu);
    Render::device->EnableTexturing(true);
    EXPECT_EQ(Pixel(105, 105), 0xFFFFFFFFu);
}

TEST_F(AirPixels, TheMovieOverlayIsBlackAtItsPeak)
{
    OpenQuestLayer();
    MakeItems({Picture("movie", "q66large", 0, 0, "", "class='QuestAirMovie'")});
    auto& movie = Item<Quest::QuestAirMovie>("movie");
    movie.AcceptMessage("show");
    movie.Update(1.7f);
    movie.Update(1.0f / 6.0f - 0.001f);
    ASSERT_EQ(movie.GetState(), 1);
    ASSERT_NEAR(movie.GetDarkness(), 1.0f, 0.01f);
    Fill(0xFFFFFFFFu);
    movie.Draw();
    EXPECT_TRUE(Dark(Pixel(400, 300)));
    EXPECT_TRUE(Dark(Pixel(2, 2)));
    EXPECT_TRUE(Dark(Pixel(797, 597)));
    EXPECT_EQ(Pixel(1, 300), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(798, 300), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(400, 598), 0xFFFFFFFFu);
}

TEST_F(AirPixels, GrassBendsByRowAtAKnownPhase)
{
    MakeItems({Picture("grass", "q66large", 400, 300, "", "class='QuestAirTrava' amp='50' start='0'")});
    auto& grass = Item<Quest::QuestAirTrava>("grass");
    grass.Update(0.0f);  // phase 0: rows shifted by 10, 15 and 30
    ClearScreen();
    grass.Draw();
    // Near the first row (y 250) the picture spans 360..460, near the last
    // (y 350) 380..480.
    EXPECT_FALSE(Dark(Pixel(363, 252)));
    EXPECT_TRUE(Dark(Pixel(357, 252)));
    EXPECT_TRUE(Dark(Pixel(463, 252)));
    EXPECT_FALSE(Dark(Pixel(477, 348)));
    EXPECT_TRUE(Dark(Pixel(376, 348)));
    EXPECT_TRUE(Dark(Pixel(483, 348)));
}

}  // namespace
