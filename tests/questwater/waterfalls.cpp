// The two waterfalls and the outline walk: the reveal's states and wipe, the
// second waterfall's settings, meshes, fade-in, touches, splash queue and
// sweeps, the right button's second mesh, restores, and outlines of an L, a
// ring and a single pixel.

#include <gtest/gtest.h>

#include <set>

#include "app/Input.h"
#include "render/ColorStack.h"
#include "game/quest/water/QuestWaterfall.h"
#include "game/quest/water/TraceOutline.h"
#include "water_fixture.h"

namespace {

using Quest::QuestWaterfall;
using Quest::QuestWaterFall2;

int Red(uint32_t argb) { return static_cast<int>((argb >> 16) & 0xFF); }
int Green(uint32_t argb) { return static_cast<int>((argb >> 8) & 0xFF); }

class WaterfallTest : public watertest::WaterTest {
protected:
    void SetUp() override
    {
        WaterTest::SetUp();
        LoadWaterEffects();
    }

    void TearDown() override
    {
        Core::Input::State().OnRightUp();
        WaterTest::TearDown();
    }

    QuestWaterfall& Fall(const std::string& time, const std::string& delay)
    {
        Build(Picture("fall", "q73red", 0, 0, "",
                      "class='QuestWaterfall' time='" + time + "' step='4' EffDelay='" + delay +
                          "' DownX='100' DownY='100' EffStartX='10' EffStartY='20' EffEndX='110' EffEndY='220'"));
        return Get<QuestWaterfall>("fall");
    }

    // The sheet spans (110..150, 105..155) on screen, the mesh (400..440, 100..200).
    QuestWaterFall2& Fall2(const std::string& grid = "distX='5' distY='4'", const std::string& splash = "q73Splash",
                           const std::string& sheet = "x='100' y='100'")
    {
        WriteFile("QuestLevels/WaterQuest_settings.xml",
                  "<WaterQuest><Other/><Waterfall>"
                  "<effect name='auto_Air_q73red' x='600' y='300'/>"
                  "<effect name='auto_Air_q73sheet' " + sheet + "/>"
                  "<effect name='auto_Air_q73ten' x='400' y='100' " + grid + "/>"
                  "<effect x='130' y='90'/>"
                  "<effect name='WaterfallStream1' x='120' y='150'/><effect name='WaterfallStream2' x='140' y='150'/>"
                  "<effect name='q73Edge'/>"
                  "<effect name='" + splash + "' x='130' y='110'/>"
                  "<effect name='auto_Air_q73red' x='0' y='0' RainbowCellSizeX='10' RainbowCellSizeY='10' "
                  "RainbowDisappearanceDuration='2'/>"
                  "</Waterfall></WaterQuest>");
        // The upper-case twin holds other settings; the exact name is read.
        WriteFile("QuestLevels/WaterQuest_Settings.xml", "<WaterQuest/>");
        Build(Picture("fall2", "q66small", 0, 0, "", "class='QuestWaterFall2' time='2' EffDelay='0.5'"));
        return Get<QuestWaterFall2>("fall2");
    }

    static void DrawAlone(QuestObject& object)
    {
        ClearScreen();
        Render::device->EnableTexturing(true);
        object.Draw();
    }
};

TEST_F(WaterfallTest, TheFirstWaterfallWipesFromItsUpperEdgeAfterItsDelay)
{
    QuestWaterfall& fall = Fall("2", "0.5");
    fall.Update(1.0f);
    EXPECT_EQ(fall.GetState(), Quest::kWaterfallWaiting);
    fall.AcceptMessage("show");
    EXPECT_EQ(fall.GetState(), Quest::kWaterfallStarted);
    fall.Update(0.1f);
    EXPECT_FLOAT_EQ(fall.GetProgress(), 0.05f);
    EXPECT_EQ(fall.GetState(), Quest::kWaterfallRunning);
    ASSERT_NE(fall.GetMovingEffect(), nullptr);
    fall.Update(0.9f);  // progress 0.5: the effect half-way
    EXPECT_NEAR(fall.GetMovingEffect()->position.x, 60.0f, 0.01f);
    EXPECT_NEAR(fall.GetMovingEffect()->position.y, 120.0f, 0.01f);
    fall.Update(1.0f);  // progress 1: half of the picture, from its upper edge
    DrawAlone(fall);
    EXPECT_EQ(Red(Pixel(120, 135)), 255);
    EXPECT_EQ(Red(Pixel(120, 105)), 0);
    const FPoint last = fall.GetMovingEffect()->position;
    fall.Update(0.99f);
    EXPECT_EQ(fall.GetState(), Quest::kWaterfallRunning);
    EXPECT_EQ(fall.GetMovingEffect()->position, last);
    fall.Update(0.02f);  // progress past 1.5, 3 s after "show"
    EXPECT_EQ(fall.GetState(), Quest::kWaterfallFinished);
    DrawAlone(fall);
    EXPECT_EQ(Red(Pixel(120, 102)), 255);
}

TEST_F(WaterfallTest, WithoutDelayNothingShowsUntilTheWholePictureDoes)
{
    QuestWaterfall& fall = Fall("2", "0");
    fall.AcceptMessage("show");
    fall.Update(0.1f);
    EXPECT_EQ(fall.GetState(), Quest::kWaterfallStarted);
    Run(fall, 1.8f);
    DrawAlone(fall);
    EXPECT_EQ(Red(Pixel(120, 135)), 0);
    Run(fall, 0.2f);
    EXPECT_EQ(fall.GetState(), Quest::kWaterfallFinished);
    DrawAlone(fall);
    EXPECT_EQ(Red(Pixel(120, 105)), 255);

    // No duration: finished at the first update.
    QuestWaterfall& instant = Fall("0", "0.5");
    instant.AcceptMessage("show");
    instant.Update(0.01f);
    EXPECT_EQ(instant.GetState(), Quest::kWaterfallFinished);
    EXPECT_TRUE(std::isfinite(instant.GetProgress()));
}

TEST_F(WaterfallTest, RestoredWaterfallsAreShownFinished)
{
    QuestWaterfall& fall = Fall("2", "0.5");
    fall.AcceptMessage("show");
    fall.Update(0.5f);
    ASSERT_TRUE(Save(fall));
    QuestWaterfall& restored = Fall("2", "0.5");
    ASSERT_TRUE(Load(restored));
    EXPECT_EQ(restored.GetState(), Quest::kWaterfallFinished);
    EXPECT_FLOAT_EQ(restored.GetProgress(), 1.5f);
    EXPECT_EQ(restored.GetMovingEffect(), nullptr);
    EXPECT_FALSE(LoadWithLastValue(restored, 4));

    QuestWaterFall2& second = Fall2();
    second.AcceptMessage("show");
    Run(second, 1.0f);
    ASSERT_TRUE(Save(second));
    QuestWaterFall2& again = Fall2();
    ASSERT_TRUE(Load(again));
    EXPECT_EQ(again.GetState(), Quest::kWaterfallFinished);
    EXPECT_EQ(again.GetClock(), 0.0f);
    again.Update(0.1f);
    EXPECT_EQ(again.GetState(), Quest::kWaterfallFinished);
}

TEST_F(WaterfallTest, TheSecondWaterfallReadsItsLowerCaseSettings)
{
    QuestWaterFall2& fall = Fall2();
    EXPECT_TRUE(fall.IsLoaded());
    EXPECT_TRUE(fall.HasMeshes());
    EXPECT_EQ(fall.CellWaves().size(), 20u);
    for (const auto& w : fall.CellWaves()) {
        EXPECT_GE(w.a, 7.0f);
        EXPECT_LT(w.a, 10.0f);
        EXPECT_GE(w.c, 15.0f);
        EXPECT_LT(w.c, 20.0f);
    }
    EXPECT_EQ(fall.StreamCount(), 2u);
    // The 40 x 50 sheet's outline is about 180 points long: indices 125..175.
    EXPECT_GE(fall.EdgeEffectCount(), 8u);
    EXPECT_LT(fall.EdgeEffectCount(), 32u);

    for (const char* grid : {"distX='1' distY='4'", "distX='5' distY='257'"}) {
        QuestWaterFall2& capped = Fall2(grid);
        EXPECT_TRUE(capped.IsLoaded());
        EXPECT_FALSE(capped.HasMeshes()) << grid;
        capped.AcceptMessage("show");
        Run(capped, 1.0f);
        DrawAlone(capped);
    }
    EXPECT_EQ(log_.Count("must each lie in 2..256"), 2);

    // A place no pixel can hold is taken as the corner, with a line each.
    for (const char* sheet : {"x='1e39' y='5'", "x='5' y='-200000'", "x='nan' y='5'"}) {
        QuestWaterFall2& far = Fall2("distX='5' distY='4'", "q73Splash", sheet);
        EXPECT_TRUE(far.IsLoaded()) << sheet;
        far.AcceptMessage("show");
        Run(far, 1.0f);
        DrawAlone(far);
    }
    EXPECT_EQ(log_.Count("lies farther than 100000 from the screen: taken as (0, 0)"), 3);
}

TEST_F(WaterfallTest, TheSceneFadesInAndTheRightButtonAddsTheSecondMesh)
{
    EffectLibrary::Instance().Clear();  // the pictures alone
    QuestWaterFall2& fall = Fall2();
    fall.AcceptMessage("show");
    fall.Update(0.01f);
    DrawAlone(fall);
    EXPECT_LT(Red(Pixel(130, 130)), 8);
    fall.Update(0.99f);  // progress 0.5, whatever the delay
    DrawAlone(fall);
    EXPECT_NEAR(Red(Pixel(130, 130)), 128, 6);
    EXPECT_NEAR(Red(Pixel(620, 320)), 128, 6);  // the front picture
    Run(fall, 1.5f);
    DrawAlone(fall);
    EXPECT_EQ(Red(Pixel(130, 130)), 255);
    // The meshes sample one colour of the green picture; they wobble by a few pixels.
    EXPECT_EQ(Green(Pixel(420, 150)), 255);
    Core::Input::State().OnRightDown();
    DrawAlone(fall);
    EXPECT_NEAR(Green(Pixel(420, 150)), 191, 8);
    Core::Input::State().OnRightUp();
}

TEST_F(WaterfallTest, TouchesQueueSplashesAfterFourSecondsOnly)
{
    QuestWaterFall2& fall = Fall2();
    fall.AcceptMessage("show");
    Run(fall, 1.0f);
    EXPECT_TRUE(fall.MouseDown(IPoint(130, 130)));
    EXPECT_EQ(fall.GetPendingSplashes(), 0);
    Run(fall, 3.1f);
    EXPECT_TRUE(fall.MouseDown(IPoint(10, 10)));  // off the sheet: taken, nothing raised
    EXPECT_EQ(fall.GetPendingSplashes(), 0);
    EXPECT_TRUE(fall.MouseDown(IPoint(130, 130)));
    EXPECT_EQ(fall.GetPendingSplashes(), 2);
    // One per update, at least 0.05 s apart.
    fall.Update(0.01f);
    EXPECT_EQ(fall.SplashCount(), 1u);
    fall.Update(0.03f);
    EXPECT_EQ(fall.SplashCount(), 1u);
    fall.Update(0.03f);
    EXPECT_EQ(fall.SplashCount(), 2u);
    EXPECT_EQ(fall.GetPendingSplashes(), 0);
    EXPECT_GT(fall.GetRainbowAlpha(), 0.1f);

    // Two clicks 0.5 s apart queue four; a raise more than 1 s after the
    // last click empties what is left.
    EXPECT_TRUE(fall.MouseDown(IPoint(130, 130)));
    fall.Update(0.5f);
    EXPECT_TRUE(fall.MouseDown(IPoint(130, 130)));
    EXPECT_EQ(fall.GetPendingSplashes(), 3);
    fall.Update(1.1f);
    EXPECT_EQ(fall.GetPendingSplashes(), 0);
    EXPECT_EQ(fall.SplashCount(), 4u);
}

TEST_F(WaterfallTest, SweepsRaiseASplashPerNewCellUpToEleven)
{
    // Cells of 10 x 10 relative to the sheet; the last point starts at (0, 0).
    QuestWaterFall2& fall = Fall2();
    fall.MouseMove(IPoint(112, 107));
    EXPECT_EQ(fall.SplashCount(), 1u);
    fall.MouseMove(IPoint(125, 107));
    EXPECT_EQ(fall.SplashCount(), 2u);
    fall.MouseMove(IPoint(127, 108));  // the same cell
    EXPECT_EQ(fall.SplashCount(), 2u);
    fall.MouseMove(IPoint(20, 20));  // off the sheet
    EXPECT_EQ(fall.SplashCount(), 2u);
    for (int x = 131; x < 150; x += 10)
        fall.MouseMove(IPoint(x, 107));
    for (int y = 117; y < 155; y += 10)
        fall.MouseMove(IPoint(145, y));
    EXPECT_EQ(fall.SplashCount(), 8u);
    for (int x = 135; x > 110; x -= 10)
        fall.MouseMove(IPoint(x, 150));
    EXPECT_EQ(fall.SplashCount(), 11u);
    fall.MouseMove(IPoint(112, 112));
    EXPECT_EQ(fall.SplashCount(), 11u);

    // Finite splashes are removed once they end.
    QuestWaterFall2& bursts = Fall2("distX='5' distY='4'", "q73Burst");
    bursts.AcceptMessage("show");
    bursts.MouseMove(IPoint(135, 135));
    EXPECT_EQ(bursts.SplashCount(), 1u);
    Run(bursts, 2.0f);
    EXPECT_EQ(bursts.SplashCount(), 0u);
}

// ---- The outline walk ----

struct Shape {
    const char* name;
    int width;
    int height;
    Quest::OpacityTest opaque;
};

TEST(TraceOutline, ClosesAroundShapesWithinItsBound)
{
    const auto inside = [](int w, int h, auto f) {
        return [w, h, f](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && f(x, y); };
    };
    const std::vector<Shape> shapes = {
        {"pixel", 1, 1, inside(1, 1, [](int, int) { return true; })},
        {"L", 6, 8, inside(6, 8, [](int x, int y) { return x < 2 || y < 2; })},
        {"ring", 9, 9, inside(9, 9, [](int x, int y) { return !(x >= 3 && x <= 5 && y >= 3 && y <= 5); })},
        {"square", 4, 4, inside(4, 4, [](int, int) { return true; })},
    };
    for (const Shape& s : shapes) {
        bool closed = false;
        const auto outline = Quest::TraceOutline(s.opaque, s.width, s.height, &closed);
        ASSERT_FALSE(outline.empty()) << s.name;
        EXPECT_TRUE(closed) << s.name;
        // Every point lies within two pixels of an opaque one: the walk hugs
        // the shape (its outer corners take two steps).
        for (const IPoint& p : outline) {
            bool near = false;
            for (int dx = -2; dx <= 2; ++dx)
                for (int dy = -2; dy <= 2; ++dy)
                    near |= s.opaque(p.x + dx, p.y + dy);
            EXPECT_TRUE(near) << s.name << " " << p.x << "," << p.y;
            if (!near)
                break;
        }
        // The ring's hole is not walked into.
        if (std::string(s.name) == "ring")
            for (const IPoint& p : outline)
                EXPECT_FALSE(p.x == 4 && p.y == 4);
    }
    EXPECT_TRUE(Quest::TraceOutline([](int, int) { return false; }, 5, 5).empty());
    EXPECT_TRUE(Quest::TraceOutline([](int, int) { return true; }, 0, 5).empty());
}

}  // namespace
