// The level map: its scale and chapter, the map window on the headless
// device, and the book frame of the last chapter.

#include "game_widgets/kit_support.h"

#include <cmath>

#include "game/field/LevelMap.h"
#include "render/RenderDeviceImpl.h"

namespace {

uint32_t Green(int, int) { return 0xFF00FF00u; }
uint32_t Blue(int, int) { return 0xFF0000FFu; }
uint32_t Red(int, int) { return 0xFFFF0000u; }
uint32_t White(int, int) { return 0xFFFFFFFFu; }

class Maps : public kittest::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        AddPicture("Map", 400, 300, Green);
        AddPicture("MapLarge", 800, 600, Blue);
        for (const char* id : {"MapEarth", "MapScope", "MapImages", "MapSymbols"})
            AddPicture(id, 8, 8, White);
        AddPicture("BookAirRamka", 8, 8, White);
        AddPicture("BookFireRamka", 8, 8, White);
        AddPicture("BookEarthRamka", 8, 8, White);
        AddPicture("BookWaterRamka", 20, 20, Red);
        Core::resourceManager.UploadGroup("stock");
        map_.LoadTextures();
        Render::device->EnableAlphaBlending(true);
    }

    static void Fill(uint32_t argb)
    {
        Render::device->EnableTexturing(false);
        FillRect(0, 0, 800, 600, argb);
        Render::device->EnableTexturing(true);
    }

    LevelMap map_;
};

TEST_F(Maps, ScaleAndChapter)
{
    EXPECT_FLOAT_EQ(LevelMap::MapScale(true, 800, 600, 10, 5), 1.53125f);
    EXPECT_FLOAT_EQ(LevelMap::MapScale(false, 400, 300, 10, 5), std::min(280.0f / 320.0f, 180.0f / 160.0f) * 0.8f);
    // An empty extent counts as one square.
    EXPECT_FLOAT_EQ(LevelMap::MapScale(true, 800, 600, 0, 0), std::min(490.0f / 32.0f, 300.0f / 32.0f));
    EXPECT_EQ(MapChapter(47, false), 2);
    EXPECT_EQ(MapChapter(64, false), 3);
    EXPECT_EQ(MapChapter(32, true), 3);
    EXPECT_EQ(MapChapter(-1, true), 0);
    EXPECT_FLOAT_EQ(LevelMap::OpeningCurve(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(LevelMap::OpeningCurve(1.0f), 1.0f);
}

TEST_F(Maps, TheWindowHalfOpenSlidesInOverADarkenedScreen)
{
    Fill(0xFFFFFFFFu);
    map_.shown = true;
    // The curve at one half.
    map_.progress = std::asin(1.0f / 3.0f) * 2.0f / 3.14159265f;
    ASSERT_NEAR(LevelMap::OpeningCurve(map_.progress), 0.5f, 1e-4f);
    MapFieldView view;
    map_.DrawMapWindow(false, view);
    // The screen dims by 150 / 255 x 0.5.
    ExpectColor(Pixel(10, 590), 180, 180, 180, 3);
    // The frame, centred at (400, 315) when open, is still 300 pixels low:
    // its upper edge lies at 165.
    ExpectColor(Pixel(400, 160), 0, 255, 0);
    ExpectColor(Pixel(400, 5), 0, 255, 0);
    ExpectColor(Pixel(400, 170), 180, 180, 180, 3);

    // Closed, nothing is drawn.
    Fill(0xFFFFFFFFu);
    map_.shown = false;
    map_.DrawMapWindow(false, view);
    ExpectColor(Pixel(10, 590), 255, 255, 255);
}

TEST_F(Maps, AChapterPastTheLastDrawsTheLastBookFrame)
{
    Fill(0xFF000000u);
    map_.shown = true;
    map_.forBook = true;
    MapFieldView view;
    view.chapter = MapChapter(32, true);
    map_.DrawMapWindow(true, view);
    EXPECT_EQ(map_.BookFrame(4), map_.BookFrame(3));
    ExpectColor(Pixel(10, 10), 255, 0, 0);
}

}  // namespace
