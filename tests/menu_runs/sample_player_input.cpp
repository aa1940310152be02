// The sample played from the keyboard and the mouse only, headless: keys go in
// as SDL key and text events, clicks at the widgets' places on the screen. A
// name typed into the profiles' box keeps its letters (the key map's W, F and
// Q stay quiet), the sample screens' level leaves the player's own level in
// the player file, and a level left by "Back" after a restart is saved and
// comes back. Slow: a whole game runs headless.

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/MainWindow.h"
#include "field/harness/PlayHarness.h"
#include "game/app/MyApplication.h"
#include "game/field/GameField.h"
#include "game/state/GameInfo.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "gui/Widget.h"
#include "platform/GLWindow.h"
#include "support/TempFolder.h"

namespace {

using fieldharness::PlayHarness;

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The sample's own player file with its "Guest" (level 12) past the menu's first run.
std::string GuestPlayerFile()
{
    std::string file = ReadText(std::string(VANTOREL_SAMPLE_DIR) + "/GameInfo.xml");
    const std::string level = "<DataElem name=\"Level\" type=\"int\" value=\"12\" />";
    const std::size_t at = file.find(level);
    if (at == std::string::npos)
        return std::string();
    file.insert(at + level.size(), "<DataElem name=\"IntroShown\" type=\"bool\" value=\"1\" />");
    return file;
}

class SamplePlayerInput : public ::testing::Test {
protected:
    // `loadScreen`: the sample's start, its load screen first; else straight
    // to the sample screens' page.
    void StartAt(bool loadScreen)
    {
        ASSERT_TRUE(data_.Made());
        const std::string playerFile = GuestPlayerFile();
        ASSERT_FALSE(playerFile.empty());
        std::ofstream(data_ / "GameInfo.xml", std::ios::binary) << playerFile;
        game.dataFolder = data_.Path();
        if (loadScreen) {
            game.startScript = "-- the sample's own start, as the game runs it\n";
            game.firstLayer = "LoadScreen";
        }
        ASSERT_TRUE(game.Start(7)) << game.LogText();
    }

    static std::string Top() { return Core::screen.getMainLayerName(); }
    bool LogHas(const std::string& line) const { return game.LogText().find(line) != std::string::npos; }

    Uint32 WindowId() { return game.Application().GetMainWindow()->GetWindow()->GetId(); }

    // A key as the keyboard sends it: down, the character it types (if any), up.
    void Key(SDL_Keycode key, char typed = 0)
    {
        SDL_Event down{};
        down.type = SDL_KEYDOWN;
        down.key.windowID = WindowId();
        down.key.state = SDL_PRESSED;
        down.key.keysym.sym = key;
        SDL_PushEvent(&down);
        if (typed) {
            SDL_Event text{};
            text.type = SDL_TEXTINPUT;
            text.text.windowID = WindowId();
            text.text.text[0] = typed;
            SDL_PushEvent(&text);
        }
        SDL_Event up = down;
        up.type = SDL_KEYUP;
        up.key.state = SDL_RELEASED;
        SDL_PushEvent(&up);
        game.Frames(2);
    }

    void TypeText(const std::string& text)
    {
        for (char c : text) {
            const char lower = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            Key(static_cast<SDL_Keycode>(lower), c);
        }
    }

    // Waits in longer frames: the field's start sequence runs on seconds.
    bool RunCoarse(const std::function<bool()>& condition, float seconds)
    {
        const float frame = game.frameTime;
        game.frameTime = 1.0f / 20.0f;
        const bool met = game.RunUntil(condition, seconds);
        game.frameTime = frame;
        return met;
    }

    bool ClickWhenShown(const std::string& layer, const std::string& widget, float seconds = 5)
    {
        const bool shown = RunCoarse(
            [&] {
                Layer* l = Core::gui.IsLayerLoaded(layer) ? Core::gui.getLayer(layer) : nullptr;
                GUI::Widget* w = l ? l->getWidget(widget) : nullptr;
                return Top() == layer && w && w->isVisible();
            },
            seconds);
        if (!shown)
            return false;
        // A button takes presses once its layer's fade-in is over.
        game.Frames(60);
        game.Click(game.WidgetCentre(layer, widget));
        return true;
    }

    // "Match3" pressed on the sample screens' page; true once the field's screen is up.
    bool PressMatch3()
    {
        return ClickWhenShown("SampleScreens", "Match3") &&
               game.RunUntil([] { return Top() == "GameLayer" && GameField::Current(); }, 5);
    }

    // Then true once a new level is at play.
    bool PlayMatch3()
    {
        if (!PressMatch3())
            return false;
        GameField* field = GameField::Current();
        return RunCoarse([field] { return !field->startSequenceRunning && field->energyStarted && !field->paused; }, 30);
    }

    static bool MenuAlone() { return Top() == "MainMenu" && !Core::screen.isLayerOnScreen("GameLayer"); }

    std::string SavedLevel() const
    {
        const std::string file = ReadText(data_ / "GameInfo.xml");
        const std::string key = "<DataElem name=\"Level\" type=\"int\" value=\"";
        const std::size_t at = file.find(key);
        return at == std::string::npos ? "" : file.substr(at + key.size(), file.find('"', at + key.size()) - at - key.size());
    }

    testsupport::TempFolder data_{"vantorel-player-input-"};
    PlayHarness game;
};

// The profiles' name box has the keyboard: a name with F, Q and W in it is
// typed whole, the game neither quits nor goes full screen, and "Create" makes
// that player. Off the box, the key map's keys work again.
TEST_F(SamplePlayerInput, ANameTypedWithTheKeyMapsLettersMakesThatPlayer)
{
    StartAt(true);
    if (HasFatalFailure())
        return;
    for (int i = 0; i < 60 && Core::screen.isLayerOnScreen("LoadScreen"); ++i) {
        game.Click(IPoint(PlayHarness::kWidth / 2, PlayHarness::kHeight / 2));
        game.Frames(10);
    }
    ASSERT_TRUE(RunCoarse([] { return MenuAlone() && !Core::screen.isLayerOnScreen("LoadScreen"); }, 5))
        << Top() << game.LogText();
    ASSERT_TRUE(RunCoarse(
        [] { return Core::gui.getLayer("MainMenu")->getWidget("ProfileButton")->GetColor().a == 255; }, 5));
    game.Click(game.WidgetCentre("MainMenu", "ProfileButton"));
    ASSERT_TRUE(game.RunUntil([] { return Top() == "Profiles"; }, 2)) << Top() << game.LogText();
    game.Frames(60);

    Core::Application& app = game.Application();
    const bool running = app.IsRunning();
    game.Click(game.WidgetCentre("Profiles", "NewName"));
    TypeText("Fred Quaw");
    EXPECT_EQ(Core::gui.getLayer("Profiles")->getWidget("NewName")->QueryState(Message("Text")).getData(), "Fred Quaw");
    EXPECT_EQ(app.IsRunning(), running) << "Q quit the game";
    EXPECT_FALSE(app.IsFullScreen());
    EXPECT_TRUE(app.GetMainWindow()->IsWindowed());
    EXPECT_EQ(Top(), "Profiles");

    game.Click(game.WidgetCentre("Profiles", "Create"));
    ASSERT_TRUE(game.RunUntil([] { return MenuAlone() && !Core::screen.isLayerOnScreen("Profiles"); }, 3))
        << Top() << game.LogText();
    EXPECT_EQ(game.Info().getName(), "Fred Quaw");
    game.Info().Save();
    EXPECT_NE(ReadText(data_ / "GameInfo.xml").find("name=\"Fred Quaw\""), std::string::npos);

    // With no text field on screen, T runs its key script.
    EXPECT_FALSE(LogHas("Seconds since the start screen"));
    Key(SDLK_t, 't');
    EXPECT_TRUE(LogHas("Seconds since the start screen")) << game.LogText();
    EXPECT_EQ(app.IsRunning(), running);
    EXPECT_FALSE(LogHas("LUA: ")) << game.LogText();
}

// Guest stands on level 12, which the sample has no file for: "Match3" plays
// "t01", and winning it (the developer's space, F11 first) leaves Guest on
// level 12, in the game and in the player file.
TEST_F(SamplePlayerInput, TheSampleScreensLevelKeepsThePlayersLevel)
{
    StartAt(false);
    if (HasFatalFailure())
        return;
    GameInfo& info = game.Info();
    ASSERT_EQ(info.GetLevel(), 12);
    ASSERT_TRUE(PlayMatch3()) << Top() << game.LogText();
    GameField* field = GameField::Current();
    EXPECT_EQ(field->levelName, "t01");

    Key(SDLK_F11);
    ASSERT_TRUE(LogHas("GameLayer: developer mode and statistics on")) << game.LogText();
    Key(SDLK_SPACE, ' ');
    EXPECT_TRUE(field->won);
    ASSERT_TRUE(RunCoarse(MenuAlone, 30)) << Top() << game.LogText();
    EXPECT_EQ(info.GetLevel(), 12);
    EXPECT_FALSE(info.IsProgressHeld());
    EXPECT_EQ(SavedLevel(), "12");
    EXPECT_FALSE(LogHas("LUA: ")) << game.LogText();
}

// A level lost at once (the developer's 'f') starts again; a chain, then
// "Back": the level's state file is written, and "Match3" on the sample
// screens' page (through the menu's options) continues it. The 'f' is the
// level's: the window stays windowed.
TEST_F(SamplePlayerInput, BackAfterARestartSavesTheLevelAndMatch3RestoresIt)
{
    StartAt(false);
    if (HasFatalFailure())
        return;
    GameInfo& info = game.Info();
    ASSERT_TRUE(PlayMatch3()) << Top() << game.LogText();
    GameField* field = GameField::Current();
    ASSERT_EQ(field->levelName, "t01");

    Key(SDLK_F11);
    Key(SDLK_f, 'f');
    EXPECT_TRUE(field->lost) << game.LogText();
    EXPECT_FALSE(game.Application().IsFullScreen());
    ASSERT_TRUE(RunCoarse([this] { return LogHas("GameLayer: a life is lost, the level starts again"); }, 20))
        << game.LogText();
    ASSERT_TRUE(RunCoarse([field] { return !field->lost && !field->startSequenceRunning && field->energyStarted; }, 30))
        << game.LogText();
    Key(SDLK_F11);

    // A chain of one colour up column 3, drawn with the mouse.
    const int colour = field->GetSquare(3, 1)->chip;
    for (int row = 1; row <= 3; ++row)
        field->WritableSquare(3, row)->chip = colour;
    game.Press(game.SquarePoint(3, 1));
    game.MoveMouse(game.SquarePoint(3, 2));
    game.MoveMouse(game.SquarePoint(3, 3));
    game.Release(game.SquarePoint(3, 3));
    ASSERT_TRUE(field->firstPressDone);
    game.Frames(30);

    const std::filesystem::path state = std::filesystem::path(info.GetSaveFolder()) / (info.GetUniqueName() + "_state.bin");
    std::filesystem::remove(state);
    game.Click(game.WidgetCentre("GameLayer", "Back"));
    ASSERT_TRUE(RunCoarse(MenuAlone, 5)) << Top() << game.LogText();
    EXPECT_TRUE(std::filesystem::exists(state)) << state;
    EXPECT_TRUE(info.GetLocalBoolOrDef("GameSaved", false));
    EXPECT_EQ(info.GetLocalString("SaveLevel"), "t01");
    EXPECT_NE(ReadText(data_ / "GameInfo.xml").find("name=\"GameSaved\" type=\"bool\" value=\"1\""), std::string::npos);

    ASSERT_TRUE(ClickWhenShown("MainMenu", "Options", 10)) << Top();
    ASSERT_TRUE(ClickWhenShown("Options", "SampleScreens")) << Top();
    ASSERT_TRUE(game.RunUntil([] { return Top() == "SampleScreens"; }, 2)) << Top();
    ASSERT_TRUE(PressMatch3()) << Top() << game.LogText();
    field = GameField::Current();
    game.Frames(10);
    EXPECT_TRUE(LogHas("Restoing game!")) << game.LogText();
    EXPECT_TRUE(field->restored);
    EXPECT_EQ(field->levelName, "t01");
    EXPECT_EQ(info.GetLevel(), 0);
    EXPECT_FALSE(LogHas("LUA: ")) << game.LogText();
}

}  // namespace
