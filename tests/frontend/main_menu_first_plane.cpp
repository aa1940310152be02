// The main menu's foreground: the closed screen until the menu starts, the
// opening's hole, the collectors' items, the early "Draw" and the developer
// switch.

#include "menu_support.h"
#include "MainMenuFixture.h"

#include "foundation/files_fixture.h"
#include "foundation/Message.h"
#include "game/frontend/MainMenuFirstPlane.h"
#include "particles/ParticleEffect.h"

#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>

namespace {

using ::testing::ElementsAre;

// Draws the menu's foreground onto a grey screen and reads pixels back: black means the closed
// screen covers a point, grey means that nothing was drawn over it. The fixture writes the item
// lists and pictures, a test then builds a plane from them, sends it messages, moves its clock
// with Update and draws a frame. Probe items record their draws where the number of draws matters
// more than the pixels. The last test swaps in the main menu's own fixture, because the welcome
// line belongs to a living menu and not to the plane.
constexpr uint32_t kGrey = 0xFF808080u;

class FirstPlane : public menutest::MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        std::filesystem::create_directories("MainMenu");
        // The lists have to be on disk before MakePlane. A test that wants another list overwrites
        // the file first and builds its plane afterwards.
        WriteItems("FirstPlaneItems.xml", "<Texture z='1' id='PlaneDot'><Position x='10' y='10'/></Texture>");
        WriteItems("FirstPlaneItemsPremium.xml",
                   "<Texture z='1' id='MainMenuCollectors'/><Texture z='2' id='MainMenuCollectorsShadow'/>");
        AddPicture("PlaneDot", 4, 4);
        AddPicture("MainMenuCollectors", 4, 4);
        AddPicture("MainMenuCollectorsShadow", 4, 4);
        // Clear inside the inscribed circle, black outside it.
        AddPicture("CircleFader", 256, 256, [](int x, int y) {
            // Distances are taken from pixel centres. Pixel (0, 128) lies about 127.5 from the
            // middle and stays clear; the corner (0, 0) lies about 180 away and is opaque black.
            const double dx = x + 0.5 - 128, dy = y + 0.5 - 128;
            return std::sqrt(dx * dx + dy * dy) < 128 ? 0x00000000u : 0xFF000000u;
        });
        Core::resourceManager.UploadGroup("stock");
    }

    static void WriteItems(const std::string& name, const std::string& body)
    {
        std::ofstream("MainMenu/" + name, std::ios::binary) << "<Items>" << body << "</Items>";
    }

    std::unique_ptr<MainMenuFirstPlane> MakePlane() { return Make<MainMenuFirstPlane>("<MainMenuFirstPlane name='fp'/>"); }

    void Frame(MainMenuFirstPlane& plane)
    {
        // The grey is laid down anew for each frame, so black left by an earlier draw cannot pass
        // for the closed screen.
        Clear(kGrey);
        plane.Draw();
    }

    void ExpectBlack(int x, int y)
    {
        // The helper is called from loops, so the trace adds the point to a failure message.
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        ExpectColor(Pixel(x, y), 0, 0, 0);
    }
    void ExpectGrey(int x, int y)
    {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        ExpectColor(Pixel(x, y), 128, 128, 128);
    }

    // The planes are not handed this object, yet the flags set on it, "show_collector_logo" and
    // "DevMode", change how they behave.
    GameInfo info_;
};

TEST_F(FirstPlane, TheOpeningFollowsItsCurve)
{
    // The radius is clamped at both ends: -1000 gives the same 0 as 0.5, and 5 the same 1499 as 1.
    const struct {
        float t;
        int radius;
    } cases[] = {{-1000.0f, 0}, {0.0f, 0}, {0.5f, 0}, {0.65f, 163}, {0.75f, 439}, {0.99f, 1452}, {1.0f, 1499}, {5.0f, 1499}};
    for (const auto& c : cases) EXPECT_EQ(MainMenuFirstPlane::OpeningRadius(c.t), c.radius) << c.t;
}

TEST_F(FirstPlane, TheScreenStaysBlackUntilShowOrStart)
{
    for (const char* start : {"Start", "Show"}) {
        SCOPED_TRACE(start);
        // Each message gets a plane of its own, since one that has been opened would no longer
        // show the closed screen.
        auto plane = MakePlane();
        plane->Update(500.0f);  // the clock runs from -1000: still closed
        Frame(*plane);
        for (const IPoint p : {IPoint(0, 0), IPoint(437, 115), IPoint(799, 599), IPoint(400, 300)}) ExpectBlack(p.x, p.y);

        plane->AcceptMessage(Message(start));
        plane->Update(0.4f);  // the first half stays closed
        Frame(*plane);
        ExpectBlack(437, 115);
        // Together with the 0.4 before it this takes the clock past 1, where the radius is 1499.
        // The corner farthest from (437, 115) is about 652 away, so no black is left on the
        // screen.
        plane->Update(0.7f);
        Frame(*plane);
        for (const IPoint p : {IPoint(0, 0), IPoint(437, 115), IPoint(799, 599)}) ExpectGrey(p.x, p.y);
    }
}

// Well into the opening the hole has the formula's radius around (437, 115)
// plus the play-area offset, whatever the matrix was before the draw.
TEST_F(FirstPlane, HalfWayOpenShowsTheHoleOfTheFormulasRadius)
{
    SetLayerOffsetSource([] { return IPoint(-40, 20); });
    auto plane = MakePlane();
    plane->AcceptMessage(Message("Start"));
    plane->Update(0.65f);
    const int r = MainMenuFirstPlane::OpeningRadius(0.65f);
    ASSERT_EQ(r, 163);
    const int cx = 437 - 40, cy = 115 + 20;
    Clear(kGrey);
    Render::device->PushMatrix();
    // The hole must ignore this shift. Were it kept, the centre would move from (397, 135) to
    // (497, 185), and the point (397, 308), expected black below, would fall inside the rim.
    Render::device->Translate(math::Vector3(100.0f, 50.0f, 0.0f));
    plane->Draw();
    Render::device->PopMatrix();
    ExpectGrey(cx, cy);
    // Along the rays up and to the right, inside and outside the rim.
    ExpectGrey(cx, cy + r - 10);
    ExpectBlack(cx, cy + r + 10);
    ExpectGrey(cx + r - 10, cy);
    ExpectBlack(cx + r + 10, cy);
    // With r = 163 this is 108, a point 153 from the centre on the diagonal. Adding 20 gives 128
    // on both axes: less than 163 each way, but about 181 from the centre.
    const int d = static_cast<int>((r - 10) / std::sqrt(2.0));
    ExpectGrey(cx + d, cy + d);
    ExpectBlack(cx + d + 20, cy + d + 20);  // inside the square, outside the circle
    // This corner lies beyond the square of the circle's picture, so the black around that square
    // is checked too.
    ExpectBlack(0, 599);
}

TEST_F(FirstPlane, CollectorsMessagesNeedTheCollectorLogo)
{
    {
        auto plane = MakePlane();
        ASSERT_NE(plane->Items().Find("PlaneDot"), nullptr);
        // "PlaneDot" comes from the ordinary list, so hiding the collectors must not reach it.
        plane->AcceptMessage(Message("CollectorsHide"));
        EXPECT_TRUE(plane->Items().Find("PlaneDot")->IsVisible());
    }
    info_.SetGlobalBool("show_collector_logo", true);
    auto plane = MakePlane();
    Menu::Item* logo = plane->Items().Find("MainMenuCollectors");
    Menu::Item* shadow = plane->Items().Find("MainMenuCollectorsShadow");
    ASSERT_TRUE(logo && shadow);
    plane->AcceptMessage(Message("CollectorsHide"));
    EXPECT_FALSE(logo->IsVisible());
    EXPECT_FALSE(shadow->IsVisible());
    plane->AcceptMessage(Message("CollectorsShow"));
    EXPECT_TRUE(logo->IsVisible());
    EXPECT_TRUE(shadow->IsVisible());
}

TEST_F(FirstPlane, MissingCollectorsAndCandleAreSkippedWithOneLineEach)
{
    files_test::LogCapture log;
    info_.SetGlobalBool("show_collector_logo", true);
    // The shadow is left out of the list, and no effect "CandleStart" is loaded here. The logo
    // must still react, and three rounds of messages may log each missing name just once.
    WriteItems("FirstPlaneItemsPremium.xml", "<Texture z='1' id='MainMenuCollectors'/>");
    auto plane = MakePlane();
    for (int i = 0; i < 3; ++i) {
        plane->AcceptMessage(Message("CollectorsHide"));
        plane->AcceptMessage(Message("Show"));
    }
    EXPECT_FALSE(plane->Items().Find("MainMenuCollectors")->IsVisible());
    EXPECT_FALSE(plane->HasCandle());
    EXPECT_EQ(log.Count("MainMenuCollectorsShadow"), 1);
    EXPECT_EQ(log.Count("CandleStart"), 1);
    EXPECT_NEAR(plane->OpeningTime(), 0.01f, 1e-6f);
}

TEST_F(FirstPlane, ShowLightsTheCandleAtItsPlaceUntilItEnds)
{
    std::ofstream("candle.xml", std::ios::binary)
        << "<Effects version=\"2\">" << menutest::EffectXml("CandleStart", false, 0.2f) << "</Effects>";
    ASSERT_TRUE(EffectLibrary::Instance().Load("candle.xml", "Common"));
    auto plane = MakePlane();
    // The clock stands near -997 when "Show" comes, so the 0.01 below proves that the message sets
    // the time and does not add to it.
    plane->Update(3.0f);
    plane->AcceptMessage(Message("Show"));
    EXPECT_NEAR(plane->OpeningTime(), 0.01f, 1e-6f);
    ASSERT_TRUE(plane->HasCandle());
    // The bound of 100 steps, 5 seconds, turns a candle that never ends into a failed check
    // instead of an endless loop.
    for (int i = 0; i < 100 && plane->HasCandle(); ++i)
        plane->Update(0.05f);
    EXPECT_FALSE(plane->HasCandle());
    // The library's prototype is left as it was.
    ASSERT_NE(EffectLibrary::Instance().Find("CandleStart"), nullptr);
    EXPECT_FALSE(EffectLibrary::Instance().Find("CandleStart")->finished);
}

TEST_F(FirstPlane, AnEarlyDrawTakesTheLayersDrawOfTheSameFrame)
{
    // Declared before the plane because the probe item writes into it, so it is destroyed after
    // the plane.
    std::vector<std::string> calls;
    auto plane = MakePlane();
    plane->Items().Insert(std::make_unique<menutest::ProbeItem>(calls, 5), "probe");
    plane->AcceptMessage(Message("Draw"));
    // The message has already drawn this frame, so this call adds nothing; the next Draw belongs
    // to a new frame and draws again.
    plane->Draw();
    EXPECT_THAT(calls, ElementsAre("probe draw"));
    plane->Draw();
    EXPECT_THAT(calls, ElementsAre("probe draw", "probe draw"));
}

TEST_F(FirstPlane, DeveloperKeyBHidesEverything)
{
    std::vector<std::string> calls;
    auto plane = MakePlane();
    plane->Items().Insert(std::make_unique<menutest::ProbeItem>(calls, 5), "probe");
    // 98 is 'b' and 66 is 'B'; both switch the drawing.
    plane->AcceptMessage(Message("KeyPress", "98"));  // outside developer mode
    EXPECT_TRUE(plane->IsDrawingOn());

    info_.SetGlobalBool("DevMode", true);
    plane->AcceptMessage(Message("KeyPress", "98"));
    EXPECT_FALSE(plane->IsDrawingOn());
    // Closed, yet nothing of it is drawn, early or by the layer.
    Clear(kGrey);
    plane->AcceptMessage(Message("Draw"));
    plane->Draw();
    ExpectGrey(437, 115);
    ExpectGrey(0, 0);
    EXPECT_TRUE(calls.empty());

    plane->AcceptMessage(Message("KeyPress", "66"));
    Frame(*plane);
    ExpectBlack(437, 115);
    EXPECT_THAT(calls, ElementsAre("probe draw"));
}

// The welcome line comes from the current menu, and from no menu once it is gone.
class FirstPlaneWithMenu : public mainmenutest::MainMenuTest {};

TEST_F(FirstPlaneWithMenu, TheWelcomeLineIsTheCurrentMenusOrNone)
{
    AddPlayer();
    MainMenu& menu = LoadMenu();
    menu.FindLayerWidgets();
    auto plane = Make<MainMenuFirstPlane>("<MainMenuFirstPlane name='fp'/>");
    // Drops what the loading recorded, so that the list below holds just this draw.
    TakeCalls("");
    plane->Draw();
    EXPECT_THAT(TakeCalls("ProfileButton draw"), ElementsAre("ProfileButton draw"));

    // This destroys the menu while the plane, held by the test, lives on and must notice that
    // Instance is null.
    Core::gui.Clear();
    ASSERT_EQ(MainMenu::Instance, nullptr);
    plane->Draw();
    EXPECT_TRUE(TakeCalls("ProfileButton").empty());
}

}  // namespace
