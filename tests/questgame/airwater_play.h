#pragma once
// The Air and Water minigames' play tests: the way in from the "Minigames"
// layer to a game of either element.

#include "minigames_play.h"

#include "game/quest/minigames/QuestKristalMinigame.h"
#include "game/quest/minigames/QuestMiniGameCog.h"
#include "game/quest/minigames/QuestRichagMinigame.h"

namespace minigameplay {

class AirWaterPlay : public MinigamesPlay {
protected:
    void OpenIn(const char* button, int element)
    {
        const IPoint minigames = game.WidgetCentre("SampleScreens", "Minigames");
        ASSERT_NE(minigames, IPoint(-1, -1));
        game.Click(minigames);
        ASSERT_TRUE(game.RunUntil([] { return Core::screen.isLayerOnScreen("Minigames"); }, 3.0f))
            << game.LogText();
        game.Frames(10);
        const IPoint at = game.WidgetCentre("Minigames", button);
        ASSERT_NE(at, IPoint(-1, -1));
        game.Click(at);
        ASSERT_TRUE(game.RunUntil(
            [element] { return questWidget && questWidget->loaded && questWidget->element == element; }, 6.0f))
            << game.LogText();
    }
};

}  // namespace minigameplay
