// The editors' screen of the editors' run, headless, driven by the mouse and
// the keyboard: the faerie editor's "Back" and Escape, and the level editor's
// "Back", each lead back to the editors' screen. Slow: a whole game runs
// headless.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "app/MainWindow.h"
#include "field/harness/PlayHarness.h"
#include "game/app/MyApplication.h"
#include "gui/ScreenImpl.h"
#include "platform/GLWindow.h"

namespace {

using fieldharness::PlayHarness;

class EditorsWaysBack : public ::testing::Test {
protected:
    static std::string Top() { return Core::screen.getMainLayerName(); }

    void Key(SDL_Keycode key)
    {
        const Uint32 window = game.Application().GetMainWindow()->GetWindow()->GetId();
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = type;
            event.key.windowID = window;
            event.key.keysym.sym = key;
            event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            SDL_PushEvent(&event);
        }
        game.Frames(3);
    }

    // Presses an editor's button on the editors' screen, a second after the last press.
    void Open(const char* button)
    {
        ASSERT_TRUE(game.RunUntil([] { return Top() == "Editors"; }, 5)) << Top() << game.LogText();
        game.Frames(20);
        game.Click(game.WidgetCentre("Editors", button));
    }

    PlayHarness game;
};

TEST_F(EditorsWaysBack, EveryEditorsWayBackLeadsToTheEditorsScreen)
{
    // The editors' screen as "--mode=editor" opens it, developer mode on for the run.
    game.startScript =
        "Screen:popLayer()\n"
        "gameInfo:SetGlobalBool('temp:DevMode', true)\n"
        "morphMap:Load('Morphers.xml')\n"
        "dofile('Scripts/EditorsLayer.lua')\n"
        "OpenEditorsScreen()\n";
    game.firstLayer = "Editors";
    game.frameTime = 1.0f / 20.0f;
    ASSERT_TRUE(game.Start(13)) << game.LogText();

    // The faerie editor's "Back", under its two small layers.
    Open("FaerieEditorButton");
    ASSERT_TRUE(game.RunUntil([] { return Core::screen.isLayerOnScreen("FaerieEditor"); }, 5)) << game.LogText();
    game.Frames(20);
    game.Click(game.WidgetCentre("FaerieEditor", "FaerieEditorBack"));
    ASSERT_TRUE(game.RunUntil([] { return Top() == "Editors"; }, 3)) << Top();
    EXPECT_FALSE(Core::screen.isLayerOnScreen("FaerieEditor"));

    // Its Escape.
    Open("FaerieEditorButton");
    ASSERT_TRUE(game.RunUntil([] { return Core::screen.isLayerOnScreen("FaerieEditor"); }, 5));
    game.Frames(5);
    Key(SDLK_ESCAPE);
    ASSERT_TRUE(game.RunUntil([] { return Top() == "Editors"; }, 3)) << Top();

    // The level editor's "Back": the field's way out crosses to the editors' screen.
    Open("LevelEditorButton");
    ASSERT_TRUE(game.RunUntil([] { return Top() == "GameLayer"; }, 5)) << Top() << game.LogText();
    game.Frames(20);
    game.Click(game.WidgetCentre("GameLayer", "Back"));
    ASSERT_TRUE(game.RunUntil([] { return Top() == "Editors" && !Core::screen.isLayerOnScreen("GameLayer"); }, 10))
        << Top() << game.LogText();
    const std::string log = game.LogText();
    EXPECT_EQ(log.find("не найден"), std::string::npos) << log;
    EXPECT_EQ(log.find("LUA: "), std::string::npos) << log;
}

}  // namespace
