// The sample through its main menu, headless, in the field's play harness: the
// load screen's click hands over to the menu (or to the profiles screen for a
// run without a player), the menu's book flies into the camera and becomes the
// book widget, a level is won and the way out flies back to the menu; the
// options screen leads to the sample screens' page. Each step checks the top
// layer and the log. Slow: a whole game runs headless.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/MainWindow.h"
#include "field/harness/PlayHarness.h"
#include "game/app/MyApplication.h"
#include "game/book/BookIntro.h"
#include "game/book/BookWidget.h"
#include "game/field/GameField.h"
#include "game/frontend/MainMenu.h"
#include "game/quest/screen/QuestWidget.h"
#include "game/state/GameInfo.h"
#include "game/widgets/ChildrenListWidget.h"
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

// The player file of the book's runs with "CardToCard" at level 1, its intro
// seen, so the menu opens at rest.
std::string LevelOnePlayerFile()
{
    std::string file = ReadText(std::string(VANTOREL_TEST_DATA_DIR) + "/book_runs/GameInfo.xml");
    const std::string player = "<Player name=\"CardToCard\"";
    const std::size_t at = file.find(player);
    if (at == std::string::npos)
        return std::string();
    const std::string level = "<DataElem name=\"Level\" type=\"int\" value=\"3\" />";
    const std::size_t levelAt = file.find(level, at);
    if (levelAt == std::string::npos)
        return std::string();
    file.replace(levelAt, level.size(),
                 "<DataElem name=\"Level\" type=\"int\" value=\"1\" />"
                 "<DataElem name=\"IntroShown\" type=\"bool\" value=\"1\" />");
    return file;
}

// The sample's own player file with its "Guest" past the menu's first run.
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

class SampleMenuPlay : public ::testing::Test {
protected:
    // The sample's start script alone: the load screen first, as a player meets it.
    void StartAt(const std::string& playerFile)
    {
        ASSERT_TRUE(data_.Made());
        if (!playerFile.empty())
            std::ofstream(data_ / "GameInfo.xml", std::ios::binary) << playerFile;
        game.dataFolder = data_.Path();
        game.startScript = "-- the sample's own start, as the game runs it\n";
        game.firstLayer = "LoadScreen";
        ASSERT_TRUE(game.Start(7)) << game.LogText();
    }

    // Clicks the load screen until it hands over to the layer, and waits for the
    // cross-fade to leave it alone on top.
    bool ClickThroughTheLoadScreen(const std::string& layer)
    {
        for (int i = 0; i < 60 && Core::screen.isLayerOnScreen("LoadScreen"); ++i) {
            game.Click(IPoint(PlayHarness::kWidth / 2, PlayHarness::kHeight / 2));
            game.Frames(10);
        }
        return RunCoarse([&layer] { return Top() == layer && !Core::screen.isLayerOnScreen("LoadScreen"); }, 5);
    }

    // The top layer's name, or what the screen holds when it is another one.
    static std::string Top() { return Core::screen.getMainLayerName(); }

    bool LogHas(const std::string& line) const { return game.LogText().find(line) != std::string::npos; }

    // A typed character, as the keyboard's text input hands it on.
    void Type(char c)
    {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = game.Application().GetMainWindow()->GetWindow()->GetId();
        event.text.text[0] = c;
        SDL_PushEvent(&event);
        game.Frames(3);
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

    static bool IsIn(GUI::Widget* panel)
    {
        return panel && panel->QueryState(Message("IsIn")).getIntegerParam() == 1;
    }

    // The centre of a button inside a sliding panel, the panel's owner at `owner`.
    static IPoint ChildCentre(const IPoint& owner, GUI::Widget* panel, const std::string& name)
    {
        auto* list = dynamic_cast<ChildrenListWidget*>(panel);
        if (!list)
            return IPoint(-1, -1);
        for (const auto& child : list->GetListChildren())
            if (child->GetName() == name) {
                const IRect rect = child->GetRect();
                return owner + panel->GetPosition() + IPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
            }
        return IPoint(-1, -1);
    }

    static bool BookOnTop() { return Top() == "BookLayer" && bookWidget && bookWidget->GetPageTurnsInProgress() == 0; }

    testsupport::TempFolder data_{"vantorel-menu-runs-"};
    PlayHarness game;
};

// No player yet: the profiles screen first; the new profile's first run dims
// the menu until the sealed book is pressed, and the book flies in and opens
// on the Air quest's page. Its "Start" opens the quest with its panels, whose
// "Menu" leads back to a menu that works.
TEST_F(SampleMenuPlay, ANewPlayerMakesAProfileAndOpensTheSealedBook)
{
    StartAt("<?xml version=\"1.0\"?><root version=\"Vantorel 30.09.2008\"><GameInfo version=\"1\"/><Players/></root>");
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(ClickThroughTheLoadScreen("Profiles")) << Top() << game.LogText();
    EXPECT_EQ(Top(), "Profiles");
    EXPECT_TRUE(LogHas("Start: First run"));
    GameInfo& info = game.Info();
    ASSERT_TRUE(info.NoPlayers());

    // The name typed into the box, then "Create".
    Layer* profiles = Core::gui.getLayer("Profiles");
    ASSERT_NE(profiles, nullptr);
    GUI::Widget* name = profiles->getWidget("NewName");
    ASSERT_NE(name, nullptr);
    name->AcceptMessage(Message("Set", "Nova"));
    game.Click(game.WidgetCentre("Profiles", "Create"));
    ASSERT_TRUE(RunCoarse([] { return Top() == "MainMenu" && !Core::screen.isLayerOnScreen("Profiles"); }, 5))
        << Top() << game.LogText();
    EXPECT_TRUE(LogHas("Profiles: new player Nova"));
    EXPECT_EQ(info.getName(), "Nova");
    EXPECT_TRUE(info.IsIntroShown()) << "the menu's first run has begun";

    // Dimmed until the sealed book is pressed.
    MainMenu* menu = MainMenu::Instance;
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->IsIntroPending());
    EXPECT_NE(menu->GetDimState(), 10);
    ASSERT_TRUE(RunCoarse([menu] { return menu->GetDimState() == 2; }, 12)) << menu->GetDimState();
    GUI::Widget* closedBook = Core::gui.getLayer("MainMenu")->getWidget("ClosedBookButton");
    ASSERT_NE(closedBook, nullptr);
    EXPECT_TRUE(closedBook->isVisible());
    game.Click(game.WidgetCentre("MainMenu", "ClosedBookButton"));
    EXPECT_TRUE(LogHas("MainMenu: into the book")) << game.LogText();
    EXPECT_EQ(menu->GetDimState(), 3);

    // The flight, the book's picture over it, then the book's layer.
    ASSERT_TRUE(RunCoarse([] { return Top() == "BookLayer"; }, 20)) << Top() << game.LogText();
    EXPECT_TRUE(LogHas("MainMenu: the book is open"));
    EXPECT_FALSE(Core::screen.isLayerOnScreen("MainMenu"));
    ASSERT_TRUE(game.RunUntil([] { return bookWidget && bookWidget->GetState() == 1; }, 5)) << game.LogText();
    EXPECT_TRUE(info.IsQuest());
    // The book's first opening: the wizard's speech slides in over it.
    EXPECT_TRUE(LogHas("MainMenu: the book's intro"));
    ASSERT_TRUE(game.RunUntil([] { return bookWidget->GetIntro().GetState() == 3; }, 5))
        << bookWidget->GetIntro().GetState();
    EXPECT_FLOAT_EQ(bookWidget->GetIntro().GetAlpha(), 255.0f);

    // The finished opening on the quest page hands over to the quest: its
    // screen with "Menu", "Hint" and the slot panel in, and no "Skip".
    ASSERT_TRUE(RunCoarse([] { return Top() == "QuestLayer" && !Core::screen.isLayerOnScreen("BookLayer"); }, 20))
        << Top() << game.LogText();
    QuestWidget* quest = questWidget;
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(quest->element, 0);
    Layer& panels = quest->interfaceLayer;
    ASSERT_TRUE(RunCoarse(
        [quest, &panels] { return quest->panelHide == 0.0f && IsIn(panels.getWidget("QuestPanelUp")); }, 10))
        << quest->panelHide;
    EXPECT_TRUE(IsIn(panels.getWidget("QuestPanelDown")));
    EXPECT_FALSE(IsIn(panels.getWidget("QuestPanelSkip")));
    // The speech ended when the book handed over to the quest.
    EXPECT_EQ(bookWidget->GetIntro().GetState(), 0);

    // Its "Menu" brings back the menu at rest, whose "Play" flies into the book again.
    game.Frames(30);
    game.Click(ChildCentre(IPoint(), panels.getWidget("QuestPanelUp"), "Menu"));
    ASSERT_TRUE(RunCoarse([] { return Top() == "MainMenu" && !Core::screen.isLayerOnScreen("QuestLayer"); }, 10))
        << Top() << game.LogText();
    GUI::Widget* play = Core::gui.getLayer("MainMenu")->getWidget("StartGame");
    ASSERT_TRUE(RunCoarse([play] { return play->isVisible(); }, 5));
    game.Frames(30);
    game.Click(game.WidgetCentre("MainMenu", "StartGame"));
    ASSERT_TRUE(RunCoarse([] { return Top() == "BookLayer"; }, 20)) << Top() << game.LogText();
    EXPECT_FALSE(LogHas("не найден")) << game.LogText();
}

// A player at level 1: "StartGame" flies into the book, whose level is won
// with the developer's key; the way out flies back to the menu, and the
// wizard's hook hears of the return.
TEST_F(SampleMenuPlay, StartGamePlaysALevelFromTheBookAndTheWayOutReturnsToTheMenu)
{
    const std::string playerFile = LevelOnePlayerFile();
    ASSERT_FALSE(playerFile.empty());
    StartAt(playerFile);
    if (HasFatalFailure())
        return;
    GameInfo& info = game.Info();
    ASSERT_EQ(info.getName(), "CardToCard");
    ASSERT_EQ(info.GetLevel(), 1);
    ASSERT_TRUE(ClickThroughTheLoadScreen("MainMenu")) << Top() << game.LogText();
    EXPECT_FALSE(LogHas("Start: First run"));
    MainMenu* menu = MainMenu::Instance;
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->IsIntroPending());
    EXPECT_EQ(menu->GetDimState(), 10);

    // The buttons come once the interface is in.
    ASSERT_TRUE(game.RunUntil(
        [] { return Core::gui.getLayer("MainMenu")->getWidget("StartGame")->isVisible(); }, 5));
    game.Click(game.WidgetCentre("MainMenu", "StartGame"));
    ASSERT_TRUE(game.RunUntil([this] { return LogHas("MainMenu: into the book"); }, 2)) << game.LogText();
    ASSERT_TRUE(RunCoarse([] { return BookOnTop() && bookWidget->GetState() == 2; }, 20))
        << Top() << game.LogText();
    EXPECT_TRUE(LogHas("MainMenu: the book is open"));
    EXPECT_FALSE(LogHas("MainMenu: the book's intro")) << "the book was opened before";

    // "t02" from the book, won with the developer's key, back to the book.
    bookWidget->AcceptMessage(Message("Start", "press"));
    ASSERT_TRUE(game.RunUntil(
        [] { return Top() == "GameLayer" && GameField::Current() && !Core::screen.isLayerOnScreen("BookLayer"); }, 20))
        << Top() << game.LogText();
    EXPECT_EQ(info.GetLevel(), 1);
    GameField* field = GameField::Current();
    ASSERT_TRUE(RunCoarse([field] { return !field->startSequenceRunning && !field->PausedOrHeld(); }, 30))
        << game.LogText();
    info.SetGlobalBool("temp:DevMode", true);
    Type(' ');
    info.SetGlobalBool("temp:DevMode", false);
    EXPECT_TRUE(field->won);
    ASSERT_TRUE(game.RunUntil([] { return BookOnTop() && bookWidget->GetState() == 2; }, 30))
        << Top() << game.LogText();
    EXPECT_EQ(info.GetLevel(), 2);

    // The way out: the book hides its icons, then the 3D book flies back.
    bookWidget->AcceptMessage(Message("Menu", "press"));
    ASSERT_TRUE(game.RunUntil([] { return Top() == "MainMenu"; }, 5)) << Top() << game.LogText();
    EXPECT_TRUE(LogHas("MainMenu: back from the book"));
    EXPECT_FALSE(Core::screen.isLayerOnScreen("BookLayer"));
    ASSERT_TRUE(RunCoarse([this] { return LogHas("WizardEvent: OnEntryFromBook"); }, 20)) << game.LogText();
    EXPECT_FALSE(LogHas("WizardEvent: OnFinishProgress"));
    EXPECT_EQ(Top(), "MainMenu");
    EXPECT_TRUE(game.RunUntil([menu] { return menu->IsIdle(); }, 5));
}

// From the menu, the options screen: a volume set there is kept in the player
// file, and "Sample screens" opens the page whose "Gallery" opens the kit gallery.
TEST_F(SampleMenuPlay, OptionsLeadToTheSampleScreensAndKeepTheVolume)
{
    float set = -1.0f;
    {
        PlayHarness& run = game;
        const std::string playerFile = GuestPlayerFile();
        ASSERT_FALSE(playerFile.empty());
        StartAt(playerFile);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(ClickThroughTheLoadScreen("MainMenu")) << Top() << run.LogText();
        ASSERT_TRUE(run.RunUntil(
            [] { return Core::gui.getLayer("MainMenu")->getWidget("Options")->isVisible(); }, 5));
        run.Click(run.WidgetCentre("MainMenu", "Options"));
        ASSERT_TRUE(run.RunUntil([] { return Top() == "Options"; }, 2)) << Top() << run.LogText();
        EXPECT_TRUE(Core::screen.isLayerOnScreen("MainMenu"));

        // A press on the music slider's track moves its knob there; the volume follows.
        const float before = run.Info().getMusicVolume();
        run.Click(run.WidgetCentre("Options", "MusicVolume") + IPoint(80, 0));
        ASSERT_TRUE(run.RunUntil([this] { return LogHas("Options: music volume "); }, 1)) << run.LogText();
        set = run.Info().getMusicVolume();
        EXPECT_NE(set, before);
        EXPECT_GT(set, 0.0f);
        EXPECT_LT(set, 1.0f);

        run.Click(run.WidgetCentre("Options", "SampleScreens"));
        ASSERT_TRUE(run.RunUntil([] { return Top() == "SampleScreens"; }, 2)) << Top() << run.LogText();
        run.Click(run.WidgetCentre("SampleScreens", "Gallery"));
        ASSERT_TRUE(run.RunUntil([] { return Top() == "KitGallery"; }, 2)) << Top() << run.LogText();
        // Back on the gallery comes back to the page, over the options and the menu.
        run.Click(run.WidgetCentre("KitGallery", "Back"));
        ASSERT_TRUE(run.RunUntil([] { return Top() == "SampleScreens"; }, 2)) << Top();
        EXPECT_TRUE(Core::screen.isLayerOnScreen("MainMenu"));
        EXPECT_EQ(run.LogText().find("LUA: "), std::string::npos) << run.LogText();
        run.Info().Save();
    }
    char value[64];
    std::snprintf(value, sizeof value, "name=\"MusicVolume\" type=\"float\" value=\"%.6f\"", double(set));
    const std::string saved = ReadText(data_ / "GameInfo.xml");
    EXPECT_NE(saved.find(value), std::string::npos) << value << "\n" << saved;
}

// The player's button under the welcome line opens the profiles screen over the
// menu: a new player is made there, the earlier one chosen again, and the new
// one deleted; each choice sets the menu up anew for the active player.
TEST_F(SampleMenuPlay, TheProfilesScreenMakesChoosesAndDeletesPlayers)
{
    const std::string playerFile = GuestPlayerFile();
    ASSERT_FALSE(playerFile.empty());
    StartAt(playerFile);
    if (HasFatalFailure())
        return;
    GameInfo& info = game.Info();
    ASSERT_EQ(info.getName(), "Guest");
    ASSERT_TRUE(ClickThroughTheLoadScreen("MainMenu")) << Top() << game.LogText();
    ASSERT_TRUE(RunCoarse(
        [] { return Core::gui.getLayer("MainMenu")->getWidget("ProfileButton")->GetColor().a == 255; }, 5));
    game.Click(game.WidgetCentre("MainMenu", "ProfileButton"));
    ASSERT_TRUE(game.RunUntil([] { return Top() == "Profiles"; }, 2)) << Top() << game.LogText();
    EXPECT_TRUE(Core::screen.isLayerOnScreen("MainMenu"));

    Layer* profiles = Core::gui.getLayer("Profiles");
    GUI::Widget* list = profiles->getWidget("ProfileList");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->QueryState(Message("CurrentItem")).getData(), "Guest");

    // A taken or empty name makes no player.
    for (const char* name : {"Guest", ""}) {
        profiles->getWidget("NewName")->AcceptMessage(Message("Set", name));
        game.Click(game.WidgetCentre("Profiles", "Create"));
        // A button takes its next press a second after the last one.
        game.Frames(70);
        EXPECT_EQ(Top(), "Profiles") << name;
    }
    EXPECT_TRUE(LogHas("Profiles: no new player of the name 'Guest'"));
    EXPECT_TRUE(LogHas("Profiles: no new player of the name ''"));
    EXPECT_EQ(info.getNumberOfPlayers(), 1);

    profiles->getWidget("NewName")->AcceptMessage(Message("Set", "Nova"));
    game.Click(game.WidgetCentre("Profiles", "Create"));
    ASSERT_TRUE(game.RunUntil([] { return Top() == "MainMenu"; }, 2)) << Top() << game.LogText();
    EXPECT_EQ(info.getName(), "Nova");
    ASSERT_NE(MainMenu::Instance, nullptr);
    EXPECT_TRUE(MainMenu::Instance->IsIntroPending()) << "a new player's first run";

    // Guest chosen again: the menu at rest for a player who has seen it.
    Core::screen.pushLayer("Profiles");
    game.Frames(30);
    list->AcceptMessage(Message("Set", "Guest"));
    game.Click(game.WidgetCentre("Profiles", "Select"));
    ASSERT_TRUE(game.RunUntil([] { return Top() == "MainMenu"; }, 2)) << Top() << game.LogText();
    EXPECT_EQ(info.getName(), "Guest");

    // Nova deleted from the list; Guest stays the active player.
    Core::screen.pushLayer("Profiles");
    game.Frames(30);
    list->AcceptMessage(Message("Set", "Nova"));
    game.Click(game.WidgetCentre("Profiles", "Delete"));
    game.Frames(30);
    EXPECT_FALSE(info.isPlayerExist("Nova"));
    EXPECT_EQ(info.getName(), "Guest");
    EXPECT_EQ(list->QueryState(Message("CurrentItem")).getData(), "Guest");
    EXPECT_TRUE(LogHas("Profiles: deleted Nova"));
    EXPECT_FALSE(LogHas("LUA: ")) << game.LogText();
}

}  // namespace
