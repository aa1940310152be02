// The map editor on a real field: adding from the list, picking, dragging,
// turning and scaling, fading and flipping the field's own decorations, F5's
// rewrite of "GameMaps.xml" (one level's "Map" only, disk over pack, safe
// writes, broken files left alone), closing its layer, and its outline.

#include "map_editor_support.h"

#include <cmath>
#include <filesystem>

#include "foundation/SafeWrite.h"
#include "render/RenderDeviceImpl.h"
#include "tools/editors/GameMapEditor.h"
#include "tools/editors/GameMapsWriter.h"

namespace {

using maptest::MapEditorTest;
using maptest::kMaps;
using Lines = std::vector<std::string>;

TEST_F(MapEditorTest, TheListStandsInNameOrderAndADoubleClickAddsUnselected)
{
    // Byte order: "a deco", "b rock" in the first column; "c tree" starts the
    // second, as the next line would stand at the list's bottom.
    ASSERT_EQ(editor->ListCells().size(), 3u);
    EXPECT_EQ(editor->ListCells()[0], std::make_pair(std::string("a deco"), IRect(600, 440, 90, 20)));
    EXPECT_EQ(editor->ListCells()[1].second, IRect(600, 420, 90, 20));
    EXPECT_EQ(editor->ListCells()[2].second, IRect(690, 440, 90, 20));

    Move(IPoint(610, 445));
    editor->MouseDoubleClick(IPoint(610, 445));
    ASSERT_EQ(Decorations().size(), 1u);
    const MapDecoration& added = Decorations()[0];
    EXPECT_EQ(added.textureId, "#Deco");
    EXPECT_NE(added.texture, nullptr);
    EXPECT_EQ(IPoint(added.x, added.y), IPoint(400, 300));
    EXPECT_FLOAT_EQ(added.angle, 0.0f);
    EXPECT_FLOAT_EQ(added.scale, 1.0f);
    EXPECT_FLOAT_EQ(added.alpha, 1.0f);
    EXPECT_FALSE(added.flipx || added.flipy);
    EXPECT_EQ(editor->Selected(), -1) << "not selected until the mouse moves over it";
    Move(IPoint(400, 300));
    EXPECT_EQ(editor->Selected(), 0);
    // Away from every name, a double click adds nothing.
    editor->MouseDoubleClick(IPoint(400, 300));
    EXPECT_EQ(Decorations().size(), 1u);
}

TEST_F(MapEditorTest, OverlapsSelectTheEarliestAndTheRightButtonErases)
{
    Add(100, 100, "#Rock");  // x 70 to 130
    Add(140, 100);           // x 120 to 160
    Move(IPoint(125, 100));
    EXPECT_EQ(editor->Selected(), 0) << "the earliest, though drawn below";
    Move(IPoint(150, 100));
    EXPECT_EQ(editor->Selected(), 1);
    // Picks are in field pixels: the mouse minus the play area's offset.
    SetLayerOffsetSource([] { return IPoint(50, 0); });
    Move(IPoint(200, 100));
    EXPECT_EQ(editor->Selected(), 1);
    SetLayerOffsetSource(nullptr);
    Move(IPoint(500, 500));
    EXPECT_EQ(editor->Selected(), -1);
    EXPECT_FALSE(editor->MouseDown(IPoint(500, 500))) << "left to the widgets below";

    Move(IPoint(100, 100));
    Core::Input::State().OnRightDown();
    EXPECT_TRUE(editor->MouseDown(IPoint(100, 100)));
    Core::Input::State().OnRightUp();
    ASSERT_EQ(Decorations().size(), 1u);
    EXPECT_EQ(Decorations()[0].textureId, "#Deco");
    EXPECT_EQ(editor->Selected(), -1);
}

TEST_F(MapEditorTest, ADragKeepsTheGrabbedPointUnderTheMouse)
{
    MapDecoration& deco = Add(200, 200);
    deco.angle = 90;
    Drag(IPoint(205, 195), IPoint(305, 250));
    EXPECT_EQ(IPoint(deco.x, deco.y), IPoint(300, 255));
    EXPECT_EQ(editor->Dragged(), -1);
    // The picture point first grabbed lies under the mouse.
    const FPoint grabbed = deco.TextureToPage(editor->GrabPoint());
    EXPECT_NEAR(grabbed.x, 305.0f, 1.0f);
    EXPECT_NEAR(grabbed.y, 250.0f, 1.0f);
}

TEST_F(MapEditorTest, ControlTurnsAndScalesFromTheGrabPointButNotFromTheCentre)
{
    MapDecoration& deco = Add(200, 200);
    SDL_SetModState(KMOD_LCTRL);
    // Grabbed at the top-right corner: g = (20, 10); the mouse at m = (10, 30).
    Drag(IPoint(220, 210), IPoint(210, 230));
    EXPECT_NEAR(deco.angle, 45.0f, 1e-3f);
    EXPECT_NEAR(deco.scale, std::sqrt(2.0f), 1e-4f);
    EXPECT_EQ(IPoint(deco.x, deco.y), IPoint(200, 200));
    // Through the centre's column the mouse gives nothing.
    deco.angle = 0;
    deco.scale = 1;
    Drag(IPoint(220, 210), IPoint(200, 230));
    EXPECT_FLOAT_EQ(deco.angle, 0.0f);
    // Grabbed at the centre: never turned nor scaled.
    Drag(IPoint(200, 200), IPoint(260, 250));
    EXPECT_FLOAT_EQ(deco.angle, 0.0f);
    EXPECT_FLOAT_EQ(deco.scale, 1.0f);
}

TEST_F(MapEditorTest, TheWheelFadesAndTheArrowsFlipTheSelection)
{
    MapDecoration& deco = Add(200, 200);
    deco.alpha = 0.5f;
    Move(IPoint(200, 200));
    SDL_SetModState(KMOD_LSHIFT);
    for (int i = 0; i < 12; ++i)
        editor->MouseWheel(1);
    EXPECT_LT(deco.alpha, 1.0f);
    editor->MouseWheel(1);
    EXPECT_FLOAT_EQ(deco.alpha, 1.0f) << "the thirteenth step reaches the top";
    SDL_SetModState(KMOD_NONE);
    editor->MouseWheel(-1);
    EXPECT_NEAR(deco.alpha, 254.0f / 255.0f, 1e-6f);
    for (const int key : {-38, -40, -40, -37})
        Key(*editor, key);
    EXPECT_TRUE(deco.flipy);
    EXPECT_TRUE(deco.flipx);
    // Without a selection neither does anything.
    Move(IPoint(500, 500));
    editor->MouseWheel(5);
    Key(*editor, -39);
    EXPECT_TRUE(deco.flipx);
    EXPECT_NEAR(deco.alpha, 254.0f / 255.0f, 1e-6f);
}

TEST_F(MapEditorTest, F5RewritesOnlyTheLoadedLevelsMapAndTheNextLoadShowsIt)
{
    WriteMaps(kMaps);
    Decorations().clear();
    MapDecoration& deco = Add(-3, 40);
    deco.angle = 33.69f;
    deco.flipy = true;
    Add(7, 8, "#Rock").alpha = 0.25f;
    F5();
    EXPECT_EQ(TakeMessages(), Lines({"StopGameMapEditor "}));
    F5();
    const std::string text = Maps();
    EXPECT_EQ(Count(text, "level=\"t01\""), 1) << text;
    EXPECT_NE(text.find("<Texture id=\"#Deco\" x=\"-3\" y=\"40\" angle=\"33.69\" scale=\"1\" alpha=\"1\" flipx=\"0\" "
                        "flipy=\"1\" />"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<Texture id=\"#Rock\" x=\"7\" y=\"8\" angle=\"0\" scale=\"1\" alpha=\"0.25\""), std::string::npos);
    EXPECT_EQ(text.find("#Old"), std::string::npos);
    EXPECT_NE(text.find("<Texture id=\"#Other\" x=\"5\" y=\"6\" angle=\"12.5\" scale=\"0.75\" alpha=\"0.5\" flipx=\"1\" "
                        "flipy=\"0\" />"),
              std::string::npos);
    EXPECT_NE(text.find("<!-- the maps -->"), std::string::npos);

    // A level without a "Map" gets one at the end.
    field->levelName = "t03";
    F5();
    EXPECT_GT(Maps().find("level=\"t03\""), Maps().find("level=\"t02\""));

    // The field's next load of the level reads the edit.
    field->levelName = "t01";
    field->ReadGameMaps();
    ASSERT_EQ(Decorations().size(), 2u);
    EXPECT_NEAR(Decorations()[0].angle, 33.69f, 1e-4f);
    EXPECT_TRUE(Decorations()[0].flipy);
}

TEST_F(MapEditorTest, AMissingBrokenOrUnwritableFileIsLeftAsItWas)
{
    Add(1, 1);
    F5();
    EXPECT_FALSE(std::filesystem::exists(dir_ / "GameMaps.xml"));
    const std::string broken = "<GameMaps><Map level=\"t02\">";
    WriteMaps(broken);
    F5();
    EXPECT_EQ(Maps(), broken);
    EXPECT_EQ(LogCount("the map of t01 is not written"), 2);
    EXPECT_EQ(Decorations().size(), 1u) << "the edits stay on the field";

    WriteMaps(kMaps);
    SetSafeWriteFaultHook([](const char* step) { return std::string(step) != "rename"; });
    F5();
    EXPECT_EQ(Maps(), kMaps);
    SetSafeWriteFaultHook(nullptr);
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path()))
        EXPECT_EQ(entry.path().filename().string().find("GameMaps.xml."), std::string::npos) << entry.path();
}

TEST_F(MapEditorTest, DamagedFilesTinyXmlReadsKeepTheOtherLevelsMapAsRead)
{
    // TinyXML reads these in its own way (an open quote in the declaration, a
    // broken character before a quote); what the game read of the other
    // level must read the same after the rewrite, or the file stays.
    for (const std::string damaged :
         {"<?xml version=\"1.0 ?><GameMaps><Map level=\"t01\"/><Map level=\"t02\"/></GameMaps>",
          "<GameMaps><Map level=\"t02\"><Texture id=\"#B\xc3\" x=\"1\" y=\"2\" angle=\"0\" scale=\"1\"/></Map></GameMaps>",
          "<GameMaps><Map level=\"t02\"><Texture id=\"#B&amp;&#x41;\" x=\"1\" y=\"2\" angle=\"0\" scale=\"1\"/></Map></GameMaps>"}) {
        WriteMaps(damaged);
        field->levelName = "t02";
        field->ReadGameMaps();
        std::vector<std::string> before;
        for (const MapDecoration& decoration : Decorations())
            before.push_back(decoration.textureId);
        field->levelName = "t01";
        Decorations().clear();
        Add(1, 1);
        F5();
        field->levelName = "t02";
        field->ReadGameMaps();
        std::vector<std::string> after;
        for (const MapDecoration& decoration : Decorations())
            after.push_back(decoration.textureId);
        EXPECT_EQ(after, before) << damaged;
        field->levelName = "t01";
        field->ReadGameMaps();
        EXPECT_TRUE(Maps() == damaged || (Decorations().size() == 1 && Decorations()[0].textureId == "#Deco")) << damaged;
    }
}

TEST_F(MapEditorTest, StopPopsOnlyTheEditorsOwnLayer)
{
    Core::screen.pushLayer("GameLayer");
    Core::screen.pushLayer("GameMapEditor");
    Core::screen.pushLayer("Dialog");
    editor->AcceptMessage(Message("StopGameMapEditor"));
    EXPECT_EQ(Core::screen.GetTopLayer()->GetName(), "Dialog");
    EXPECT_EQ(LogCount("nothing is popped"), 1);
    Core::screen.popLayer();
    editor->AcceptMessage(Message("StopGameMapEditor"));
    EXPECT_EQ(Core::screen.GetTopLayer()->GetName(), "GameLayer");
}

TEST_F(MapEditorTest, WithoutTheFieldNothingIsPickedDrawnOrWritten)
{
    WriteMaps(kMaps);
    Add(200, 200);
    Core::gui.Clear();
    LoadLayers({{"GameMapEditor", "<GameMapEditor name='GameMapEditor'/>"}});
    GameMapEditor& alone = Widget<GameMapEditor>("GameMapEditor", "GameMapEditor");
    SetMousePos(IPoint(200, 200));
    alone.MouseMove(IPoint(200, 200));
    EXPECT_EQ(alone.Selected(), -1);
    alone.Draw();
    alone.Update(0.1f);
    Key(alone, -116);
    EXPECT_EQ(Maps(), kMaps);
    EXPECT_EQ(LogCount("the map editor picks, draws and writes nothing"), 1);
    EXPECT_EQ(LogCount("is not written"), 1);
}

TEST_F(MapEditorTest, TheOutlineOfATurnedDecorationFollowsItsAngle)
{
    MapDecoration& deco = Add(400, 300);
    deco.angle = 33.69f;
    Move(IPoint(400, 300));
    ASSERT_EQ(editor->Selected(), 0);
    Render::device->EnableTexturing(false);
    FillRect(0, 0, 800, 600, kittest::kBlack);
    Render::device->EnableTexturing(true);
    editor->Draw();
    // The bottom edge's middle, (20, 0) of the picture, turned about the centre.
    const float a = 33.69f * 3.1415927f / 180.0f;
    const auto at = [&](float px, float py) {
        const float dx = px - 20, dy = py - 10;
        return IPoint(static_cast<int>(std::lround(400 + dx * std::cos(a) - dy * std::sin(a))),
                      static_cast<int>(std::lround(300 + dx * std::sin(a) + dy * std::cos(a))));
    };
    auto lit = [](uint32_t pixel) { return (pixel & 0xFF) > 100; };
    auto litNear = [&](const IPoint& p) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (lit(Pixel(p.x + dx, p.y + dy)))
                    return true;
        return false;
    };
    EXPECT_TRUE(litNear(at(20, 0)));
    EXPECT_TRUE(litNear(at(40, 10)));
    EXPECT_TRUE(litNear(at(0, 10)));
    EXPECT_FALSE(lit(Pixel(400, 300))) << "only the outline";
    EXPECT_FALSE(litNear(IPoint(419, 291))) << "the unturned corner";
}

TEST_F(MapEditorTest, TheFieldDrawsItsMapForTheEditorAtScaleOneWhileItsWindowStaysClosed)
{
    LevelMap& map = field->levelMap;
    map.shown = false;
    map.alpha = 0.25f;
    map.scale = 0.5f;
    map.translation = math::Vector3(30.0f, 40.0f, 0.0f);
    field->mapForBook = false;
    field->AcceptMessage(Message("DrawMapForGameMapEditor"));
    // The window stays closed and the book's map off; the editor's look stays set.
    EXPECT_FALSE(map.shown);
    EXPECT_FALSE(field->mapForBook);
    EXPECT_FLOAT_EQ(map.alpha, 1.0f);
    EXPECT_FLOAT_EQ(map.scale, 1.0f);
    EXPECT_FLOAT_EQ(map.translation.x, 0.0f);
    EXPECT_FLOAT_EQ(map.translation.y, 0.0f);
    // An open window stays open.
    map.shown = true;
    field->AcceptMessage(Message("DrawMapForGameMapEditor"));
    EXPECT_TRUE(map.shown);
}

}  // namespace
