#pragma once
// What the minigames' play tests share: the harness, the way from the first
// screen's "Minigames" layer into a game, and the log check. A process runs
// one game, so each game's test has its own file.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "field/harness/PlayHarness.h"
#include "support/SampleLog.h"
#include "game/quest/QuestItemSet.h"
#include "game/quest/minigames/QuestMirrorMiniGame.h"
#include "game/quest/minigames/QuestZamkiMinigame.h"
#include "game/quest/minigames/QuestBookMiniGame.h"
#include "game/quest/minigames/QuestBooksMiniGame.h"
#include "game/quest/screen/QuestWidget.h"
#include "game/quest/screen/QuestWidgetPlay.h"
#include "game/state/GameInfo.h"
#include "gui/ScreenImpl.h"
#include "render/Texture.h"

namespace minigameplay {

using fieldharness::PlayHarness;

inline void ExpectCleanLog(const std::string& text)
{
    const std::string log = testsupport::WithoutAwaitedMenuPieces(text);
    for (const char* bad : {"LUA: ", "ERROR", "not found", "QSaveError", "refused", "ActivateLuaRegion error"})
        EXPECT_EQ(log.find(bad), std::string::npos) << bad << "\n" << log;
}

class MinigamesPlay : public ::testing::Test {
protected:
    template <class Game>
    Game* Find(const char* id)
    {
        if (!questWidget || !questWidget->items)
            return nullptr;
        return dynamic_cast<Game*>(FindQuestObject(*questWidget->items, id));
    }

    // From the first screen to the minigames screen, then the game's button,
    // which opens the quest of the element.
    void Open(const char* button, int element = 2)
    {
        if (!Core::screen.isLayerOnScreen("Minigames")) {
            const IPoint minigames = game.WidgetCentre("SampleScreens", "Minigames");
            ASSERT_NE(minigames, IPoint(-1, -1));
            game.Click(minigames);
            ASSERT_TRUE(game.RunUntil([] { return Core::screen.isLayerOnScreen("Minigames"); }, 3.0f))
                << game.LogText();
            game.Frames(10);
        }
        const IPoint at = game.WidgetCentre("Minigames", button);
        ASSERT_NE(at, IPoint(-1, -1));
        game.Click(at);
        ASSERT_TRUE(game.RunUntil(
            [element] { return questWidget && questWidget->loaded && questWidget->element == element; }, 6.0f))
            << game.LogText();
    }

    // A point on the opaque half of the shard's picture, on screen: on its
    // middle row, towards the side its triangle stands on.
    static IPoint OnShard(const Quest::QuestMirrorPart& shard, int index)
    {
        const FPoint local((index & 1) ? 22.0f : -22.0f, 0.0f);
        const FPoint p = FPoint(shard.GetGround()) + local.Rotated(shard.GetAngle() * 3.14159265f / 180.0f);
        return IPoint(int(std::lround(p.x)), int(std::lround(p.y)));
    }

    PlayHarness game;
};

}  // namespace minigameplay
