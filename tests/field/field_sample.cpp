// The sample's field screen: built from the sample's layer, resource list and
// settings files; and the field's view on a wide window.

#include "game_widgets/kit_support.h"

#include "game/app/GameMain.h"
#include "game/field/FieldView.h"
#include "game/field/FieldWidgetOffers.h"
#include "foundation/Vector3.h"
#include "game/decorations/DecorationInstall.h"
#include "game/field/FieldDecoration.h"
#include "game/field/FieldServices.h"
#include "game/field/GameField.h"
#include "game/state/GameInfo.h"
#include "gui/ScreenImpl.h"
#include "render/RenderDeviceImpl.h"
#include "render/StreamingAnimation.h"
#include "support/TempFolder.h"

namespace {

// Opens the sample's files with the field's widget types registered, and afterwards clears the
// global screen and releases the resource groups, so that the next test does not inherit them.
class FieldSample : public kittest::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // Layer files name widgets by type, so the types must be registered before a layer is
        // loaded; a missing one is logged as an unknown widget type.
        for (const auto& offer : FieldWidgetOffers())
            Core::widgetFactory.Register(offer.first, offer.second);
        OpenSample();
        Bind::Module(Lua_MainState).global("Screen", &Core::screen);
    }

    void TearDown() override
    {
        Core::screen.Clear();
        Core::resourceManager.ReleaseGroup("Match3");
        Core::resourceManager.ReleaseGroup("Fish");
        KitTest::TearDown();
    }

    // Built with the fixture, before SetUp runs, so it can also count lines logged while the
    // sample opens.
    guitest::LogCapture log_;
};

// One field goes through the whole test, so the order counts: the field times near the end are
// exact sums that an earlier Update would spoil.
TEST_F(FieldSample, PlayBuildsTheFieldFromTheSampleFiles)
{
    // What Scripts/Match3Sample.lua does the first time.
    Core::resourceManager.LoadResourceFile("Match3Resources.xml");
    // The resource list comes first: the layer's widgets look up their pictures by id, and a
    // missing id is reported in the log lines counted below.
    Core::gui.LoadLayers("Layers/GameLayer.xml");
    Layer* layer = Core::gui.getLayer("GameLayer");
    ASSERT_NE(layer, nullptr);
    auto* field = dynamic_cast<GameField*>(layer->getWidget("GameField"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(GameField::Current(), field);
    ASSERT_NE(layer->getWidget("Back"), nullptr);

    EXPECT_EQ(log_.Count("Unknown widget type"), 0);
    // The Russian text means "repeating cases".
    EXPECT_EQ(log_.Count("Повторяющиеся случаи"), 0);
    EXPECT_EQ(log_.Count("field settings keep their defaults"), 0);
    EXPECT_EQ(log_.Count("has no streamed animation"), 0);
    for (const char* id : {"id=Map", "id=MapLarge", "id=MapEarth", "id=MapScope", "id=MapImages", "id=MapSymbols",
                           "id=Book", "id=FieldTooltip", "id=GameMap", "id=MapClose", "id=Fon", "id=LevelScope",
                           "id=clown", "id=lion", "id=treug", "id=nemo", "id=green", "caustic"})
        EXPECT_EQ(log_.Count(std::string("Resource not found. ") + id), 0) << id;

    // The settings the sample's files give.
    EXPECT_FLOAT_EQ(field->energyMinLevel, 10.0f);
    EXPECT_FLOAT_EQ(field->startSettings[0], 0.0375f);
    EXPECT_EQ(field->chipColors[0], Color(255, 60, 60, 255));
    EXPECT_EQ(field->styles.All().size(), 16u);
    EXPECT_EQ(field->bonusSlots[3].charge, 5);
    EXPECT_EQ(field->bonusSlots[0].position, IPoint(590, 560));
    // On a wide window the panel moves by twice the play area's offset.
    SetLayerOffsetSource([] { return IPoint(158, 0); });
    // A window 1116 wide leaves 158 pixels on either side of the 800 wide play area. The panel
    // takes the offset while it loads, so the slot moves from 590 to 906 here and keeps that place
    // after the source is removed.
    field->LoadGamePanel();
    SetLayerOffsetSource(nullptr);
    EXPECT_EQ(field->bonusSlots[0].position, IPoint(590 + 316, 560));
    EXPECT_FALSE(field->scopeSituations[64].elements.empty());
    ASSERT_EQ(field->fish.size(), 10u);
    for (const auto& fish : field->fish)
        EXPECT_FALSE(fish->IsInert());
    for (int e = 0; e < 4; ++e)
        for (int i = 0; i < 32; ++i) {
            ASSERT_NE(field->energyCaustics[e][i], nullptr);
            EXPECT_EQ(field->energyCaustics[e][i]->GetRect().width, 64) << e << " " << i;
        }

    // The water style brings its caustics and its fish; leaving it lets them go.
    field->ApplyStyle("WaterNeptune");
    for (const auto& slot : field->styleCaustics) {
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->GetRect().width, 128);
    }
    EXPECT_EQ(field->CurrentStyle().name, "WaterNeptune");
    field->ApplyStyle("Plain");
    for (const auto& slot : field->styleCaustics)
        EXPECT_EQ(slot, nullptr);
    // Null under Plain, set under AirSorceress: this texture belongs to the style.
    EXPECT_EQ(field->fon2Texture, nullptr);
    field->ApplyStyle("AirSorceress");
    EXPECT_NE(field->fon2Texture, nullptr);

    // The first level's map page with its decorations, drawn into its targets.
    field->levelName = "t01";
    field->ReadGameMaps();
    ASSERT_EQ(field->levelMap.Decorations().size(), 2u);
    EXPECT_NE(field->levelMap.Decorations()[1].texture, nullptr);
    EXPECT_TRUE(field->levelMap.Decorations()[1].flipx);
    field->RenderMapBackground(true);
    field->DrawMapForBook(true);
    EXPECT_TRUE(field->levelMap.BackgroundTarget()->HasContent());
    EXPECT_FALSE(field->levelMap.shown);
    EXPECT_FALSE(field->mapForBook);

    // In a water style the fish swim with the field's time.
    field->ApplyStyle("WaterNeptune");
    const float before = field->fish[0]->progress;
    field->Update(0.5f);
    EXPECT_NE(field->fish[0]->progress, before);
    EXPECT_FLOAT_EQ(field->fieldTime, 0.5f);
    field->paused = true;
    // The two clocks part here: a pause holds fieldTime at 0.5 while fieldClock goes on to 0.5 +
    // 0.5 = 1.
    field->Update(0.5f);
    EXPECT_FLOAT_EQ(field->fieldTime, 0.5f);
    EXPECT_FLOAT_EQ(field->fieldClock, 1.0f);
    field->paused = false;

    // The field's screen comes up; "Back" takes it down.
    Core::screen.pushLayer("GameLayer");
    EXPECT_TRUE(Core::screen.isLayerOnScreen("GameLayer"));
    layer->Update(0.05f);
    layer->Draw();
    // "Back" leaves the level through the field and its script.
    Lua_DoString("function FromMatch3ToMainMenu() Screen:popLayer() end");
    // The press goes from the layer to the field, which calls the Lua function just defined; that
    // reaches the C++ screen through the global bound in SetUp and pops the layer.
    layer->AcceptMessage(Message("Back", "press"));
    EXPECT_FALSE(Core::screen.isLayerOnScreen("GameLayer"));
    EXPECT_EQ(log_.Count("LUA"), 0);
}

TEST_F(FieldSample, TheDecorationsOfT03TakeTheDepthColourOfItsStyle)
{
    Core::resourceManager.LoadResourceFile("Match3Resources.xml");
    Core::resourceManager.LoadResourceFile("RyushkiResource.xml");
    Core::gui.LoadLayers("Layers/GameLayer.xml");
    auto* field = dynamic_cast<GameField*>(Core::gui.getLayer("GameLayer")->getWidget("GameField"));
    ASSERT_NE(field, nullptr);
    // Declared before info, so it is destroyed after it and the save folder outlives the object
    // that uses it.
    testsupport::TempFolder save{"vantorel-t03-"};
    GameInfo info;
    info.SetSaveFolder(save.Path());
    info.AddNewPlayer("Anna");
    info.setActivePlayer("Anna");
    info.LoadLevelMaps();
    info.SetLevel(2);
    // The decoration services have to be in place before LoadLevel, which makes the level's
    // decorations.
    InstallDecorations(FieldServices::Get());
    ASSERT_TRUE(field->LoadLevel("t03", true));
    EXPECT_EQ(field->styleName, "AirSorceress");
    EXPECT_EQ(field->decorationColour, Color(220, 235, 255));
    ASSERT_EQ(field->decorations.size(), 2u);
    Render::device->EnableAlphaBlending(true);
    for (const auto& decoration : field->decorations) {
        const IRect r = decoration->GetRect();
        const IPoint centre(100 + r.width / 2, 100 + r.height / 2);
        // Draws the decoration alone over black, its rectangle's corner moved to (100, 100), and
        // reads the pixel at its middle. Texturing is off for the plain fill and on again for the
        // picture.
        const auto drawn = [&] {
            Render::device->EnableTexturing(false);
            FillRect(0, 0, 800, 600, 0xFF000000u);
            Render::device->EnableTexturing(true);
            Render::device->PushMatrix();
            Render::device->Translate(math::Vector3(float(100 - r.x), float(100 - r.y), 0.0f));
            decoration->DrawTransformed();
            Render::device->PopMatrix();
            return Pixel(centre.x, centre.y);
        };
        const uint32_t tinted = drawn();
        // White multiplies by one, so the second drawing gives the picture's own colour, from
        // which the tinted one is computed.
        decoration->SetTintColor(Color(255, 255, 255));
        const uint32_t plain = drawn();
        const auto c = [](uint32_t argb, int shift) { return int(argb >> shift & 0xFF); };
        // A nearly black pixel would pass with or without the tint: 10 * 220 / 255 is 8, within
        // the tolerance of 3.
        ASSERT_GT(c(plain, 16) + c(plain, 8) + c(plain, 0), 60) << std::hex << plain;
        // With the style colour (220, 235, 255) a channel of 200 becomes 172 in red and 184 in
        // green, and stays 200 in blue.
        ExpectColor(tinted, c(plain, 16) * 220 / 255, c(plain, 8) * 235 / 255, c(plain, 0), 3);
    }
}

TEST_F(FieldSample, TheFieldViewSpansAWideWindow)
{
    SetFieldViewForWindow(1116, LayerOffsetForWidth(1116).x);
    EXPECT_EQ(FieldViewRect, IRect(0, 0, 1116, 600));
    // Also puts the global view back to 800 wide for the tests that follow.
    SetFieldViewForWindow(800, LayerOffsetForWidth(800).x);
    EXPECT_EQ(FieldViewRect, IRect(0, 0, 800, 600));
}

}  // namespace
