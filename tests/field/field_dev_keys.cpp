// The sample's field keys, played headless: F11 switches developer mode and
// the play statistics on for the run, a won level then writes the player's
// statistics and level log into the data folder, F12 writes the summary, and
// F11 again switches both off; the player file never holds the switch.

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>

#include "app/MainWindow.h"
#include "field/harness/PlayHarness.h"
#include "game/app/MyApplication.h"
#include "game/field/GameField.h"
#include "game/state/GameInfo.h"
#include "game/state/PlayerFile.h"
#include "gui/ScreenImpl.h"
#include "platform/DataFolder.h"
#include "platform/GLWindow.h"
#include "support/FileText.h"

namespace {

using fieldharness::PlayHarness;

class FieldDevKeys : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(game.Start(7)) << game.LogText(); }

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

    // The player file's line of the saved option, "" when it has none.
    static std::string DevModeEntry(const std::string& playerFile)
    {
        const std::size_t at = playerFile.find("\"DevMode\"");
        if (at == std::string::npos)
            return "";
        const std::size_t start = playerFile.rfind('\n', at);
        return playerFile.substr(start + 1, playerFile.find('\n', at) - start - 1);
    }

    PlayHarness game;
};

TEST_F(FieldDevKeys, F11SwitchesDeveloperModeAndStatisticsForTheRunAndF12WritesTheSummary)
{
    GameInfo& info = game.Info();
    const std::string data = info.GetSaveFolder();
    ASSERT_TRUE(Platform::CreateDataFolders(data));
    const IPoint play = game.WidgetCentre("SampleScreens", "Match3");
    ASSERT_NE(play, IPoint(-1, -1));
    game.Click(play);
    ASSERT_TRUE(game.RunUntil([] { return Core::screen.isLayerOnScreen("GameLayer") && GameField::Current(); }, 3))
        << game.LogText();
    game.Frames(2);
    ASSERT_FALSE(info.IsDeveloperMode());
    ASSERT_TRUE(info.Save());
    const std::string savedBefore = DevModeEntry(testsupport::ReadFile(data + "/" + PlayerFile::kFileName));

    Key(SDLK_F11);
    EXPECT_TRUE(info.IsDeveloperMode()) << game.LogText();
    EXPECT_TRUE(info.IsStatisticsEnabled());

    GameField* field = game.Field();
    ASSERT_NE(field, nullptr);
    const std::string rows = field->StatisticsFilePath();
    const std::string log = field->LevelLogPath();
    ASSERT_EQ(rows.rfind(data, 0), 0u) << rows;
    ASSERT_EQ(log.rfind(data, 0), 0u) << log;
    field->LevelWon();
    ASSERT_TRUE(std::filesystem::exists(rows)) << game.LogText();
    EXPECT_NE(testsupport::ReadFile(rows).find("\n0;t01;+;"), std::string::npos);
    EXPECT_NE(testsupport::ReadFile(log).find("<Level name=\"t01\">"), std::string::npos);

    Key(SDLK_F12);
    const std::string result = data + "/Log/CommonLog/Result.csv";
    ASSERT_TRUE(std::filesystem::exists(result)) << game.LogText();
    EXPECT_NE(testsupport::ReadFile(result).find("\n0;1;"), std::string::npos);

    Key(SDLK_F11);
    EXPECT_FALSE(info.IsDeveloperMode());
    EXPECT_FALSE(info.IsStatisticsEnabled());
    ASSERT_TRUE(info.Save());
    // Developer mode was the run's switch only: the saved option is as it was.
    EXPECT_EQ(DevModeEntry(testsupport::ReadFile(data + "/" + PlayerFile::kFileName)), savedBefore);
    EXPECT_EQ(testsupport::ReadFile(data + "/" + PlayerFile::kFileName).find("temp:"), std::string::npos);
}

}  // namespace
