// The editor's drawings of the trigger squares on the headless device: the
// speed square with its slider and caption, the Lua field with its text, and
// a snap gadget in both modes.

#include "game_widgets/kit_support.h"

#include "game/field/FieldServices.h"
#include "game/field/FieldView.h"
#include "game/field/GameField.h"
#include "game/field/features/EnergySpeedFields.h"
#include "game/field/features/LuaFields.h"
#include "game/field/features/SnapGadgets.h"
#include "gui/ControllerManager.h"
#include "render/RenderDeviceImpl.h"
#include "support/TestFont.h"

#include <rapidxml/rapidxml.hpp>

namespace {

class TriggerPixels : public kittest::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        Core::resourceManager.UploadGroup("stock");
        // Letters are solid white blocks 10 wide and 20 high.
        testsupport::LoadTestFont("arial", 20);
        Render::device->EnableAlphaBlending(true);
        FieldServices::Get() = FieldServices();
        field_ = std::make_unique<GameField>("GameField");
        FieldViewRect = IRect(0, 0, 800, 600);
    }
    void TearDown() override
    {
        field_.reset();
        Core::kernel.Clear();
        KitTest::TearDown();
    }
    void Clear()
    {
        Render::device->EnableTexturing(false);
        FillRect(0, 0, 800, 600, 0xFF000000u);
        Render::device->EnableTexturing(true);
    }
    // White pixels in a band of rows, one pixel in two across.
    int WhiteIn(int x0, int x1, int y0, int y1)
    {
        int n = 0;
        for (int y = y0; y <= y1; y += 2)
            for (int x = x0; x <= x1; x += 2)
                n += (Pixel(x, y) & 0xFFFFFFu) == 0xFFFFFFu;
        return n;
    }
    void Read(FieldFeatureCollection& collection, std::string text)
    {
        text.push_back('\0');
        rapidxml::xml_document<char> document;
        document.parse<0>(text.data());
        collection.ReadLevelElement(*document.first_node());
    }

    std::unique_ptr<GameField> field_;
};

TEST_F(TriggerPixels, ASpeedSquareShowsItsSliderAndCaptionWhenSelected)
{
    EnergySpeedFields speeds(field_.get());
    Read(speeds, R"(<Level><EnergySpeed><Item x="2" y="3" speed="2.5"/></EnergySpeed></Level>)");
    speeds.UpdateAll();
    // Unselected: the dark green box and its three texts, no slider.
    Clear();
    speeds.Draw(FeatureDrawPass::Editor);
    ExpectColor(Pixel(89, 150), 10, 40, 10, 4);  // left of the texts
    EXPECT_GT(WhiteIn(90, 128, 130, 176), 20);
    EXPECT_EQ(WhiteIn(88, 238, 110, 114), 0);

    speeds.EditorMouseDown(IPoint(2, 3), FPoint(100, 140), EnergySpeedFields::kTool, false);
    ASSERT_TRUE(speeds.Items()[0]->editorSelected);
    Clear();
    speeds.Draw(FeatureDrawPass::Editor);
    ExpectColor(Pixel(89, 150), 25, 128, 25, 4);
    // The track one pixel high from (88, 112), the handle at 5 of 150 around x 93.
    ExpectColor(Pixel(200, 112), 255, 255, 255);
    ExpectColor(Pixel(200, 115), 0, 0, 0);
    ExpectColor(Pixel(93, 110), 255, 255, 255);
    ExpectColor(Pixel(110, 110), 0, 0, 0);
    // The caption "speed : 2.666667" after the track.
    EXPECT_GT(WhiteIn(248, 400, 100, 125), 30);
}

TEST_F(TriggerPixels, ALuaFieldShowsItsTextOnlyWhenSelected)
{
    LuaFields lua(field_.get());
    Read(lua, R"(<Level><LuaFields><Item x="3" y="5" onEnergyMessage="Hi"/><Item x="8" y="5" onEnergyMessage="Other"/></LuaFields></Level>)");
    // The last one read is selected; press on nothing to select none.
    lua.ResetState();
    Clear();
    lua.Draw(FeatureDrawPass::Editor);
    ExpectColor(Pixel(132 + 40, 220 + 40), 12, 12, 30, 4);
    EXPECT_GT(WhiteIn(142, 170, 232, 248), 10);  // "LUA"
    EXPECT_EQ(WhiteIn(132, 300, 190, 216), 0);

    lua.EditorMouseDown(IPoint(3, 5), FPoint(140, 230), LuaFields::kTool, false);
    Clear();
    lua.Draw(FeatureDrawPass::Editor);
    ExpectColor(Pixel(132 + 40, 220 + 40), 25, 25, 128, 4);
    // "onEnergy: Hi" from x 132 below the square: 12 characters.
    EXPECT_GT(WhiteIn(132, 250, 185, 216), 40);
    EXPECT_EQ(WhiteIn(360, 480, 185, 216), 0);  // the other is not selected
}

TEST_F(TriggerPixels, ASnapGadgetIsFaintInModeOneAndStrongInModeTwo)
{
    SnapGadgets snaps(field_.get());
    Read(snaps, R"(<Level><Snap><Gadget x="400" y="300" scrollSpeed="308">
                     <Item x="2" y="1" type="0"/><Item x="6" y="1" type="1"/></Gadget></Snap></Level>)");
    snaps.Reset();  // nothing selected: no pulsing copy
    struct Mode {
        FeatureDrawPass pass;
        int item, box;
    };
    for (const Mode& m : {Mode{FeatureDrawPass::SnapMode1, 63, 127}, Mode{FeatureDrawPass::SnapMode2, 127, 191}}) {
        SCOPED_TRACE(m.item);
        Clear();
        snaps.Draw(m.pass);
        ExpectColor(Pixel(130, 50), 0, m.item, 0, 4);    // the grab square
        ExpectColor(Pixel(300, 80), m.item, 0, 0, 4);    // the drop square
        ExpectColor(Pixel(415, 318), m.box, m.box / 2, 0, 4);  // the anchor box
        ExpectColor(Pixel(600, 500), 0, 0, 0);
    }
    // Other passes draw nothing.
    Clear();
    snaps.Draw(FeatureDrawPass::Editor);
    ExpectColor(Pixel(130, 50), 0, 0, 0);
}

}  // namespace
