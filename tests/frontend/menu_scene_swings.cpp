// The wall clock on a fixed clock, and the feather and tassels that the
// mouse brushes.

#include "menu_support.h"

#include "foundation/files_fixture.h"
#include "game/frontend/MenuSwingItems.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace {

using Menu::ClocksItem;
using Menu::FeatherItem;
using Menu::Swing;
using Menu::TasselsItem;

LocalTime At(int hour, int minute, int second, int milliseconds)
{
    LocalTime t;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    t.milliseconds = milliseconds;
    return t;
}

class SwingItems : public menutest::MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        ClocksItem::SetClockSource([this] { return now_; });
    }
    void TearDown() override
    {
        ClocksItem::SetClockSource(nullptr);
        MenuTest::TearDown();
    }

    LocalTime now_ = At(3, 30, 0, 0);
};

TEST_F(SwingItems, TheHandsFollowTheLocalTime)
{
    struct Case {
        LocalTime time;
        float hour;
        float minute;
    };
    const Case cases[] = {
        {At(3, 30, 0, 0), 105.0f, 180.0f},
        {At(3, 30, 45, 0), 105.0f, 184.5f},
        {At(0, 0, 0, 0), 0.0f, 0.0f},
        {At(23, 59, 59, 999), 719.5f, 359.9f},
    };
    for (const Case& c : cases) {
        now_ = c.time;
        ClocksItem clock;
        EXPECT_NEAR(clock.hourAngle, c.hour, 1e-4f);
        EXPECT_NEAR(clock.minuteAngle, c.minute, 1e-4f);
    }
}

TEST_F(SwingItems, ThePendulumReversesOnEverySecondWithoutAJump)
{
    now_ = At(3, 30, 0, 0);
    ClocksItem clock;
    EXPECT_NEAR(clock.pendulumAngle, -6.0f, 1e-4f);
    struct Step {
        int second;
        int milliseconds;
        float angle;
    };
    const Step steps[] = {{0, 500, 0.0f}, {0, 999, 6.0f}, {1, 0, 6.0f},   {1, 500, 0.0f},
                          {1, 999, -6.0f}, {2, 0, -6.0f}, {2, 250, -4.2426f}, {3, 250, 4.2426f}};
    for (const Step& s : steps) {
        now_ = At(3, 30, s.second, s.milliseconds);
        clock.Update(0.0f);
        EXPECT_NEAR(clock.pendulumAngle, s.angle, 2e-3f) << s.second << "." << s.milliseconds;
    }
}

TEST_F(SwingItems, TheClockShowsHalfPastThreeOnADial)
{
    // Hands as bars opaque on one side of their centre: the hour hand red,
    // 40 long, the minute hand green, 50 long; both point up at 0 degrees.
    AddPicture("MainMenuClocksHours", 6, 80, [](int, int y) { return y >= 40 ? 0xFFFF0000u : 0u; });
    AddPicture("MainMenuClocksMinutes", 6, 100, [](int, int y) { return y >= 50 ? 0xFF00FF00u : 0u; });
    now_ = At(3, 30, 0, 0);
    LoadList(list_, "<Clocks z='1'><Position x='400' y='300'/></Clocks>");
    Render::device->EnableCulling(true);
    Clear();
    list_.Draw();
    // The minute hand points down, the hour hand a little below three
    // o'clock; the dial is tilted away, so x is foreshortened.
    ExpectColor(Pixel(400, 270), 0, 255, 0);
    ExpectColor(Pixel(422, 292), 255, 0, 0, 6);
    ExpectColor(Pixel(400, 330), 0, 0, 0);
    ExpectColor(Pixel(370, 300), 0, 0, 0);
    // The minute hand's shadow shows 2 pixels right of the hand.
    const uint32_t shadow = Pixel(403, 265);
    EXPECT_GT(int(shadow >> 8 & 0xFF), 20);
    EXPECT_LT(int(shadow >> 8 & 0xFF), 91);
}

TEST_F(SwingItems, TheSwingTakesTheNewAngleAndStopsAtRest)
{
    Swing swing(4.5f);
    swing.angularVelocity = 1.0f;
    swing.Step(0.1f);
    EXPECT_NEAR(swing.angle, 1.0f, 1e-6f);
    EXPECT_NEAR(swing.angularVelocity, 1.0f - 0.45f - 0.2f, 1e-6f);

    Swing still(3.5f);
    still.Step(0.5f);
    EXPECT_EQ(still.angle, 0.0f);
    EXPECT_EQ(still.angularVelocity, 0.0f);

    swing.angularVelocity = 7.0f;
    for (int i = 0; i < 2000; ++i)
        swing.Step(0.01f);
    EXPECT_LT(std::fabs(swing.angle), 1.0f);
    EXPECT_LT(std::fabs(swing.angularVelocity), 0.2f);
}

TEST_F(SwingItems, TheFeatherTakesTheSenseOfTheBrush)
{
    AddPicture("MainMenuFeather", 64, 16);
    FeatherItem& feather =
        LoadOne<FeatherItem>("<Feather><Position x='200' y='200'/><Center x='0' y='-8'/><Front x='5' y='5'/></Feather>");
    EXPECT_EQ(feather.swing.friction, 4.5f);
    // Straight at the pivot: no sense of rotation, no push.
    feather.MouseMove(IPoint(260, 200));
    feather.MouseMove(IPoint(230, 200));
    EXPECT_EQ(feather.swing.angularVelocity, 0.0f);
    // Down across the feather, then back up: the push follows the sense.
    feather.MouseMove(IPoint(240, 205));
    feather.swing.angularVelocity = 0.0f;
    feather.MouseMove(IPoint(240, 195));
    EXPECT_NEAR(feather.swing.angularVelocity, -0.9f, 1e-6f);
    feather.MouseMove(IPoint(240, 205));
    EXPECT_NEAR(feather.swing.angularVelocity, 0.0f, 1e-6f);
    // Sweeping one way again and again, coming back off the feather: at most 7.
    for (int i = 0; i < 10; ++i) {
        feather.MouseMove(IPoint(240, 205));
        feather.MouseMove(IPoint(240, 195));
        feather.MouseMove(IPoint(160, 240));
    }
    EXPECT_EQ(feather.swing.angularVelocity, -7.0f);

    // Turned by 90 degrees the feather stands up: the point goes back by the
    // angle before the pixel test, so a brush above the pivot hits it.
    feather.swing.angularVelocity = 0.0f;
    feather.swing.angle = 90.0f;
    feather.swing.lastPoint = FPoint(40.0f, 5.0f);
    feather.MouseMove(IPoint(205, 240));
    EXPECT_NEAR(feather.swing.angularVelocity, -0.9f, 1e-5f);
    feather.swing.angle = 0.0f;
    feather.swing.angularVelocity = 0.0f;
    feather.swing.lastPoint = FPoint(-5.0f, 40.0f);
    feather.MouseMove(IPoint(205, 240));
    EXPECT_EQ(feather.swing.angularVelocity, 0.0f);
    // Far-off positions neither overflow nor push.
    feather.MouseMove(IPoint(INT_MIN, INT_MAX));
    EXPECT_EQ(feather.swing.angularVelocity, 0.0f);
}

TEST_F(SwingItems, TasselCellsCountRowsFromTheSheetsAllocatedBottom)
{
    struct Case {
        int id;
        int width;
        int height;
        IPoint cell;
        FRect uv;
    };
    const Case cases[] = {
        {7, 96, 48, IPoint(16, 0), FRect(16.0f / 96, 32.0f / 96, 0.0f, 0.5f)},
        {0, 96, 48, IPoint(0, 24), FRect(0.0f, 16.0f / 96, 0.5f, 1.0f)},
        {5, 128, 64, IPoint(80, 40), FRect(80.0f / 128, 96.0f / 128, 40.0f / 64, 1.0f)},
        {7, 0, 0, IPoint(16, -48), FRect(0.0f, 0.0f, 0.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        TasselsItem::Tassel tassel;
        TasselsItem::PlaceCell(tassel, c.id, c.width, c.height);
        EXPECT_EQ(tassel.cell, c.cell) << c.id << " " << c.width;
        EXPECT_FLOAT_EQ(tassel.uv.xStart, c.uv.xStart);
        EXPECT_FLOAT_EQ(tassel.uv.xEnd, c.uv.xEnd);
        EXPECT_FLOAT_EQ(tassel.uv.yStart, c.uv.yStart);
        EXPECT_FLOAT_EQ(tassel.uv.yEnd, c.uv.yEnd);
    }
    TasselsItem::Tassel far;
    TasselsItem::PlaceCell(far, INT_MIN, 96, 48);
    TasselsItem::PlaceCell(far, INT_MAX, 96, 48);
}

TEST_F(SwingItems, OnlyTheTasselDownToItsPivotLineReacts)
{
    // The sheet: two rows of six cells, opaque everywhere.
    AddPicture("MainMenuTassels", 96, 48);
    TasselsItem& tassels = LoadOne<TasselsItem>(
        "<Tassels><Position x='300' y='300'/><Front x='0' y='0'/><Tassel id='7' x='0' y='0'/>"
        "<Tassel id='1' x='40' y='0'/></Tassels>");
    ASSERT_EQ(tassels.tassels.size(), 2u);
    TasselsItem::Tassel& first = *tassels.tassels[0];
    EXPECT_EQ(first.swing.friction, 3.5f);
    EXPECT_EQ(first.cell, IPoint(16, 0));
    // Across the part above the pivot line: nothing.
    first.swing.lastPoint = FPoint(-5.0f, 3.0f);
    tassels.MouseMove(IPoint(305, 303));
    EXPECT_EQ(first.swing.angularVelocity, 0.0f);
    // Across the hanging part: a push of 3 by the sense of rotation, back
    // and forth reversing it.
    first.swing.lastPoint = FPoint(-5.0f, -10.0f);
    tassels.MouseMove(IPoint(305, 290));
    EXPECT_EQ(first.swing.angularVelocity, 3.0f);
    tassels.MouseMove(IPoint(295, 290));
    EXPECT_EQ(first.swing.angularVelocity, 0.0f);
    EXPECT_EQ(tassels.tassels[1]->swing.angularVelocity, 0.0f);
    // Straight at the pivot: no push.
    first.swing.lastPoint = FPoint(0.0f, -15.0f);
    tassels.MouseMove(IPoint(300, 290));
    tassels.MouseMove(IPoint(300, 295));
    EXPECT_EQ(first.swing.angularVelocity, 0.0f);
    for (int i = 0; i < 10; ++i) {
        first.swing.lastPoint = FPoint(-5.0f, -10.0f);
        tassels.MouseMove(IPoint(305, 290));
    }
    EXPECT_EQ(first.swing.angularVelocity, 10.0f);
}

TEST_F(SwingItems, TasselsOfASheetWithoutSizeDrawNothing)
{
    // A sheet that did not load: its allocated size is 0.
    AddPicture("MainMenuTassels", 96, 48);
    Render::Texture* sheet = Core::resourceManager.GetTexture("#MainMenuTassels");
    ASSERT_NE(sheet, nullptr);
    Core::resourceManager.UploadGroup("stock");
    const int width = sheet->allocatedWidth;
    sheet->allocatedWidth = 0;
    files_test::LogCapture log;
    std::ofstream("tassels.xml", std::ios::binary) << "<Items><Tassels id='row'><Tassel id='3' x='0' y='0'/></Tassels></Items>";
    list_.LoadFromFile("tassels.xml");
    sheet->allocatedWidth = width;
    ASSERT_EQ(list_.Items().size(), 1u);
    TasselsItem& tassels = static_cast<TasselsItem&>(*list_.Items()[0]);
    ASSERT_EQ(tassels.tassels.size(), 1u);
    EXPECT_EQ(tassels.tassels[0]->uv.xEnd, 0.0f);
    EXPECT_EQ(tassels.tassels[0]->uv.yEnd, 0.0f);
    EXPECT_EQ(log.Count("no tassel is drawn"), 1);
}

}  // namespace
