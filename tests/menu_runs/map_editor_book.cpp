// The map editor of the editors' run, headless, reached by the mouse and the
// keyboard: "Level editor" on the editors' screen, then F5 in the field's
// editor. It draws the level's map inside the book, and over it the book's
// panels that the book handed to the field, in their places on the cards'
// page; F5 again closes it. Slow: a whole game
// runs headless.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <string>

#include "app/MainWindow.h"
#include "field/harness/PlayHarness.h"
#include "game/app/MyApplication.h"
#include "game/book/BookWidget.h"
#include "game/widgets/ChildrenListWidget.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "platform/GLWindow.h"
#include "render/FrameCapture.h"
#include "render/RenderDeviceImpl.h"

namespace {

using fieldharness::PlayHarness;

class MapEditorBook : public ::testing::Test {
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

    // A button of one of the book's panels, where the book places it on screen.
    static IRect PanelButton(const std::string& panelName, const std::string& button)
    {
        Layer* panels = bookWidget ? bookWidget->GetBookLayer() : nullptr;
        auto* panel = panels ? dynamic_cast<ChildrenListWidget*>(panels->getWidget(panelName)) : nullptr;
        if (!panel)
            return IRect(-1, -1, 0, 0);
        for (const auto& child : panel->GetListChildren())
            if (child->GetName() == button) {
                const IRect rect = child->GetRect();
                const IPoint at = bookWidget->GetPosition() + panel->GetPosition() + IPoint(rect.x, rect.y);
                return IRect(at.x, at.y, rect.width, rect.height);
            }
        return IRect(-1, -1, 0, 0);
    }

    // The button's face colour, as the buttons' picture draws it.
    static bool ButtonFace(std::uint32_t argb)
    {
        const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
        return r < 90 && g > 80 && g < 150 && b > 160;
    }

    // How many pixels of a button's rectangle show its face.
    static int FacePixels(const Render::FrameImage& image, const IRect& rect)
    {
        int face = 0;
        for (int y = rect.y; y < rect.y + rect.height; ++y)
            for (int x = rect.x; x < rect.x + rect.width; ++x)
                face += ButtonFace(image.At(x, y)) ? 1 : 0;
        return face;
    }

    PlayHarness game;
};

TEST_F(MapEditorBook, TheMapEditorDrawsTheMapInsideTheBookWithItsPanels)
{
    // The editors' screen as "--mode=editor" opens it, developer mode on for the run.
    game.startScript =
        "Screen:popLayer()\n"
        "gameInfo:SetGlobalBool('temp:DevMode', true)\n"
        "LoadResource('RyushkiResource.xml')\n"
        "morphMap:Load('Morphers.xml')\n"
        "dofile('Scripts/EditorsLayer.lua')\n"
        "OpenEditorsScreen()\n";
    game.firstLayer = "Editors";
    game.frameTime = 1.0f / 20.0f;
    ASSERT_TRUE(game.Start(17)) << game.LogText();

    game.Frames(20);
    game.Click(game.WidgetCentre("Editors", "LevelEditorButton"));
    ASSERT_TRUE(game.RunUntil([] { return Top() == "GameLayer"; }, 5)) << Top() << game.LogText();
    ASSERT_NE(bookWidget, nullptr) << "the level editor builds the book";
    game.Frames(10);

    const IRect start = PanelButton("BookBottomPanel", "Start");
    const IRect menu = PanelButton("BookTopPanel", "Menu");
    ASSERT_GT(start.width, 0);
    ASSERT_GT(menu.width, 0);
    const int area = start.width * start.height;
    Render::FrameImage image = Shown();
    EXPECT_LT(FacePixels(image, start), area / 10) << "the field's editor shows no book panel";

    // F5 in the field's editor: the map editor over the field.
    game.MoveMouse(IPoint(400, 300));
    Key(SDLK_F5);
    ASSERT_TRUE(game.RunUntil([] { return Core::screen.isLayerOnScreen("GameMapEditor"); }, 3))
        << Top() << game.LogText();
    game.Frames(5);
    image = Shown();
    EXPECT_GT(FacePixels(image, start), area / 2) << "the bottom panel's Start shows on the map's page";
    EXPECT_GT(FacePixels(image, menu), area / 2) << "the top panel's Menu shows on the map's page";
    // The book's back under the map, left of the page: not the field's black.
    const std::uint32_t back = image.At(30, 300);
    EXPECT_NE(back & 0xFFFFFFu, 0u) << std::hex << back;

    // F5 again closes it, back to the field's editor.
    Key(SDLK_F5);
    ASSERT_TRUE(game.RunUntil([] { return !Core::screen.isLayerOnScreen("GameMapEditor"); }, 3)) << Top();
    EXPECT_EQ(Top(), "GameLayer");
    const std::string log = game.LogText();
    for (const char* fault : {"LUA: ", "не найден", "Image not found", "GameMapEditor: "})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
}

}  // namespace
