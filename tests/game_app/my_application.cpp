// The game's application in process: layer offsets, the saves at exit, the
// splash stage's fallback and the start script's mode work.

#include "app/application_bindings.h"
#include "game/app/GameRegistration.h"
#include "game/app/LoFaerie.h"
#include "game/app/MyApplication.h"
#include "gui/LayerSet.h"
#include "game/state/GameInfo.h"
#include "gui/ScreenImpl.h"
#include "gui/widget_support.h"

#include <gtest/gtest.h>

namespace {

using guitest::Events;

// Runs the game's application inside the test process on layer files and scripts each test writes
// itself, with saves going to the test's folder. The application holds the GameInfo by reference,
// so TearDown ends the loop, pops the layers and drops the application before it. A test may reset
// app_ early to see what the application leaves behind, which is why TearDown checks the pointer
// first. Widgets and the recording faerie report into one shared event list; Take empties it, so a
// test calls it beforehand to discard what setting up has caused.
class GameApplication : public guitest::LayerFileTest {
protected:
    void SetUp() override
    {
        LayerFileTest::SetUp();
        guitest::EnsureLuaState();
        gameInfo_ = std::make_unique<GameInfo>();
        gameInfo_->SetSaveFolder(dir_.Path());
        app_ = std::make_unique<MyApplication>(*gameInfo_, false);
        app_->SetSaveTextureInfo(false);
    }
    void TearDown() override
    {
        if (app_) app_->EndLoop();
        Core::screen.PopAllLayers();
        app_.reset();
        gameInfo_.reset();
        LayerFileTest::TearDown();
    }

    std::unique_ptr<GameInfo> gameInfo_;
    std::unique_ptr<MyApplication> app_;
};

TEST_F(GameApplication, OffsetLayersLeavesTheGameAndLoadScreensWhereTheyAre)
{
    WriteFile("layers.xml", "<Layers><Layer name='Menu'/><Layer name='GameLayer'/><Layer name='LoadScreen'/>"
                            "<Layer name='Hud'><position x='5' y='7'/></Layer></Layers>");
    Core::gui.LoadLayers("layers.xml");
    app_->OffsetLayers(IPoint(133, 0));
    // The offset is added to the position in the file: Hud goes from 5 to 138 and keeps its 7. The
    // game and load screens stay at zero.
    const struct {
        const char* name;
        float x, y;
    } expected[] = {{"Menu", 133, 0}, {"GameLayer", 0, 0}, {"LoadScreen", 0, 0}, {"Hud", 138, 7}};
    for (const auto& e : expected) {
        Layer* layer = Core::gui.getLayer(e.name);
        ASSERT_TRUE(layer) << e.name;
        EXPECT_EQ(layer->position.x, e.x) << e.name;
        EXPECT_EQ(layer->position.y, e.y) << e.name;
    }
}

// The screens' layer files load after the start-up has shifted the first
// ones: they line up all the same, reloaded ones too.
TEST_F(GameApplication, LayersLoadedAfterTheOffsetLineUpWithTheFirstOnes)
{
    WriteFile("first.xml", "<Layers><Layer name='Menu'/></Layers>");
    WriteFile("later.xml", "<Layers><Layer name='Screen'><position x='5' y='7'/></Layer><Layer name='GameLayer'/>"
                           "<Layer name='Screen' alternative='true'/></Layers>");
    // Menu is loaded a second time with a position of its own, so its old, already shifted place
    // must not be built upon.
    WriteFile("again.xml", "<Layers><Layer name='Menu'><position x='1' y='0'/></Layer></Layers>");
    Core::gui.LoadLayers("first.xml");
    app_->OffsetLayers(IPoint(80, 0));
    Core::gui.LoadLayers("later.xml");
    Core::gui.ReloadLayers("again.xml");
    // Menu comes to 1 + 80 = 81, not 161, so the offset counts once for a reloaded layer. Screen
    // gives 5 + 80 = 85, its alternative without a position 80, and GameLayer is left out of the
    // shift here too.
    const struct {
        const char* name;
        bool alternative;
        float x, y;
    } expected[] = {{"Menu", false, 81, 0}, {"Screen", false, 85, 7}, {"Screen", true, 80, 0}, {"GameLayer", false, 0, 0}};
    for (const auto& e : expected) {
        Layer* layer = Core::gui.GetLayer(e.name, e.alternative);
        ASSERT_TRUE(layer) << e.name;
        EXPECT_EQ(layer->position.x, e.x) << e.name << (e.alternative ? " (alternative)" : "");
        EXPECT_EQ(layer->position.y, e.y) << e.name;
    }
    // Once the application is gone, layers load where their files put them.
    app_.reset();
    // Clears the shifted layers, so the Menu looked up next can only come from the new load.
    Core::gui.Clear();
    Core::gui.LoadLayers("first.xml");
    ASSERT_TRUE(Core::gui.getLayer("Menu"));
    EXPECT_EQ(Core::gui.getLayer("Menu")->position.x, 0.0f);
}

TEST_F(GameApplication, TheSavesAtExitReachTheirWidgetsOnlyWithoutAMode)
{
    WriteFile("layers.xml", "<Layers>"
                            "<Layer name='GameLayer'><Controls><Probe name='GameField'/></Controls></Layer>"
                            "<Layer name='QuestLayer'><Controls><Probe name='QuestWidgetName'/></Controls></Layer>"
                            "</Layers>");
    Core::gui.LoadLayers("layers.xml");
    Core::screen.pushLayer("GameLayer");
    Core::screen.pushLayer("QuestLayer");
    // Discards what loading and pushing the layers made the probes report.
    Events().Take();

    // With a mode set, neither scene is asked to save, although both layers are on the screen.
    gameInfo_->SetMode("book");
    app_->SaveRunningScenes();
    EXPECT_THAT(Events().Take(), ::testing::IsEmpty());

    gameInfo_->SetMode("");
    app_->SaveRunningScenes();
    // Each message goes to one widget by name, the field before the quest.
    EXPECT_THAT(Events().Take(), ::testing::ElementsAre("GameField got SaveState ", "QuestWidgetName got SaveQuest "));

    // A layer that is loaded but not on the screen gets nothing.
    Core::screen.popLayer();
    app_->SaveRunningScenes();
    EXPECT_THAT(Events().Take(), ::testing::ElementsAre("GameField got SaveState "));
}

TEST_F(GameApplication, WithoutASplashWidgetTheStageEndsByItselfAndTheStartScriptRuns)
{
    // The layer is there but has no widget in it that could report the end of the splashes.
    WriteFile("Splashes.xml", "<Layers><Layer name='Splashes'/></Layers>");
    // The script notes which layer is the main one at the moment it runs, so the order of popping
    // and starting can be checked afterwards.
    WriteFile("start.lua", "startRan = Screen:getMainLayerName()\n");
    app_->StartWithGameTime(false);
    ASSERT_TRUE(app_->IsRunning());
    EXPECT_FALSE(app_->IsInSplash());
    EXPECT_FALSE(app_->IsLoading());
    EXPECT_TRUE(app_->IsPreloadDone());
    EXPECT_EQ(LogCount("the splash stage is skipped"), 1);
    // The splash layer it pushed is gone again before the start script.
    EXPECT_EQ(CallLuaFunction<std::string>("tostring", Bind::globals(Lua_MainState)["startRan"]), "");
    EXPECT_FALSE(Core::screen.isLayerOnScreen("Splashes"));
}

// No Splashes.xml is written at all. The stage must log the same line once and still go on to the
// start script.
TEST_F(GameApplication, WithoutTheSplashFileTheStageEndsToo)
{
    WriteFile("start.lua", "startRan = true\n");
    app_->StartWithGameTime(false);
    EXPECT_FALSE(app_->IsInSplash());
    EXPECT_EQ(LogCount("the splash stage is skipped"), 1);
    EXPECT_TRUE(Bind::cast<bool>(Bind::globals(Lua_MainState)["startRan"]));
}

TEST_F(GameApplication, TheModesWorkAroundTheirStartScripts)
{
    // test_sound does not last: running its start script leaves the mode at editor.
    gameInfo_->SetMode("test_sound");
    app_->RunStartScript();
    EXPECT_EQ(gameInfo_->GetMode(), "editor");

    // Set to true first, so that its being cleared can be seen. Unlike test_sound, the part mode
    // itself stays.
    gameInfo_->SetGlobalBool("load_atlas", true);
    gameInfo_->SetMode("part");
    app_->RunStartScript();
    EXPECT_FALSE(gameInfo_->GetGlobalBool("load_atlas"));
    EXPECT_EQ(gameInfo_->GetMode(), "part");
}

TEST_F(GameApplication, GameTimeCountsButNotOnTheLoadScreenAndIsSavedAtExit)
{
    WriteFile("layers.xml", "<Layers><Layer name='LoadScreen'/></Layers>");
    Core::gui.LoadLayers("layers.xml");
    // Set before the start, because counting goes on from the stored value.
    gameInfo_->SetGlobalFloat("GameTime", 10.0f);
    app_->StartWithGameTime(false);
    app_->Update(0.5f);
    Core::screen.pushLayer("LoadScreen");
    app_->Update(2.0f);
    // 10 stored and 0.5 from the first update make 10.5; the 2 seconds under the load screen are
    // left out.
    EXPECT_FLOAT_EQ(app_->GetTotalGameTime(), 10.5f);
    app_->EndLoop();
    // The stored time is read after the application is gone; the GameInfo outlives it, so the
    // value must have been handed over by then.
    app_.reset();
    EXPECT_FLOAT_EQ(gameInfo_->GetGlobalFloat("GameTime"), 10.5f);
}

TEST_F(GameApplication, TheApplicationsScriptFunctionsReachIt)
{
    RegisterApplicationScriptFunctions(Lua_MainState);
    ASSERT_EQ(app_->GetMaxFps(), 100);
    // Zero and negative limits are refused and leave the 100 in place; 30 is accepted.
    Lua_DoString("SetMaxFps(0)");
    EXPECT_EQ(app_->GetMaxFps(), 100);
    Lua_DoString("SetMaxFps(-5)");
    EXPECT_EQ(app_->GetMaxFps(), 100);
    Lua_DoString("SetMaxFps(30)");
    EXPECT_EQ(app_->GetMaxFps(), 30);
    Lua_DoString("SetCustomCursor(true)");
    EXPECT_TRUE(app_->IsCustomCursorEnabled());
    Lua_DoString("ResetSplash() SetWindowedMode() CloseApplication()");
    // The three calls above change nothing the test can read here, so it is the log that has to
    // show whether a script line failed.
    EXPECT_EQ(LogCount("LUA: "), 0);
}

}  // namespace

namespace {

// Stands in for a real faerie and writes down the order in which a scene object calls it.
class RecordingFaerie : public SceneFaerie {
public:
    void SwitchWandOff() override { Events().Add("wand off"); }
    void Draw() override { Events().Add("faerie drawn"); }
};

TEST_F(GameApplication, LayeredAnimationObjectsComeFromTheGameThenTheEngine)
{
    // Has to come before the load, or the game's own element type Faerie would be unknown to the
    // layer.
    FillGameScriptRegistrars();
    TiXmlDocument document;
    document.Parse("<Layer><Faerie name='f' x='3' y='-4'/><Faerie x='1'/><Texture name='t' width='2' height='6'/>"
                   "<Symbol startFrame='2'/><Other name='o'/></Layer>");
    AnimLayer layer;
    layer.Load(*document.RootElement());
    // Two of the five elements become objects, f and t. The Faerie and the Symbol without a name
    // leave none, and neither does the unknown Other.
    ASSERT_EQ(layer.objects.size(), 2u);
    auto* faerie = dynamic_cast<LoFaerie*>(layer.getObject("f"));
    ASSERT_NE(faerie, nullptr);
    EXPECT_EQ(std::make_pair(faerie->x, faerie->y), std::make_pair(3.0f, -4.0f));
    EXPECT_NE(dynamic_cast<LoTexture*>(layer.getObject("t")), nullptr);

    Events().Take();
    faerie->Draw();  // no faerie yet: nothing
    RecordingFaerie current;
    SetSceneFaerie(&current);
    faerie->Draw();
    // The pointer leads to a local object, so it is taken back before that object goes out of
    // scope.
    SetSceneFaerie(nullptr);
    // The wand is switched off before she is drawn, and the first Draw, with no faerie set, has
    // added nothing.
    EXPECT_EQ(Events().Take(), (std::vector<std::string>{"wand off", "faerie drawn"}));
}

}  // namespace
