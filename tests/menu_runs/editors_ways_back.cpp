// The editors' screen of the editors' run, headless, driven by the mouse and
// the keyboard: the faerie editor's "Back" and Escape, and the level editor's
// "Back", each lead back to the editors' screen; on the way the level editor
// shows its toolbar's tools apart and its file list's buttons with their
// captions. Slow: a whole game runs headless.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <set>
#include <string>

#include "app/MainWindow.h"
#include "field/harness/PlayHarness.h"
#include "game/app/MyApplication.h"
#include "gui/ScreenImpl.h"
#include "platform/GLWindow.h"
#include "render/FrameCapture.h"
#include "render/RenderDeviceImpl.h"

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

    // Draws what the screen shows and reads it back, rows from the bottom.
    static Render::FrameImage Shown()
    {
        Render::RenderDeviceImpl& device = *Render::device;
        device.ResetViewport();
        device.BeginScene();
        device.ResetViewportToTarget();
        device.Begin2D();
        device.EnableTexturing(true);
        device.SetColorARGB(0xFFFFFFFFu);
        Core::screen.Draw();
        device.End2D();
        Render::FrameImage image = Render::ReadFrame();
        device.EndScene();
        return image;
    }

    static bool Light(std::uint32_t argb)
    {
        return ((argb >> 16) & 0xFF) > 200 && ((argb >> 8) & 0xFF) > 200 && (argb & 0xFF) > 200;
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

    // The toolbar along the bottom: 19 tools of 40 pixels, each told apart by its look.
    Render::FrameImage image = Shown();
    ASSERT_GE(image.width, 800);
    std::set<std::uint32_t> faces;
    for (int tool = 0; tool <= 18; ++tool)
        faces.insert(image.At(40 * tool + 22, 22));
    EXPECT_EQ(faces.size(), 19u) << "the toolbar's tools look alike";

    // Its file tool brings the file list, whose buttons say what they do.
    game.Click(IPoint(40 * 10 + 22, 22));
    ASSERT_TRUE(game.RunUntil([] { return Core::screen.isLayerOnScreen("EditorFileList"); }, 3))
        << Top() << game.LogText();
    game.Frames(5);
    image = Shown();
    for (const char* button : {"FileLoad", "FileSave", "FileDelete", "FileCancel"}) {
        const IPoint centre = game.WidgetCentre("EditorFileList", button);
        int caption = 0;
        for (int y = centre.y - 10; y <= centre.y + 10; ++y)
            for (int x = centre.x - 30; x <= centre.x + 30; ++x)
                caption += Light(image.At(x, y)) ? 1 : 0;
        EXPECT_GT(caption, 20) << button << " shows no caption";
    }
    game.Click(game.WidgetCentre("EditorFileList", "FileCancel"));
    ASSERT_TRUE(game.RunUntil([] { return !Core::screen.isLayerOnScreen("EditorFileList"); }, 3)) << Top();

    game.Frames(20);
    game.Click(game.WidgetCentre("GameLayer", "Back"));
    ASSERT_TRUE(game.RunUntil([] { return Top() == "Editors" && !Core::screen.isLayerOnScreen("GameLayer"); }, 10))
        << Top() << game.LogText();
    const std::string log = game.LogText();
    EXPECT_EQ(log.find("не найден"), std::string::npos) << log;
    EXPECT_EQ(log.find("LUA: "), std::string::npos) << log;
}

}  // namespace
