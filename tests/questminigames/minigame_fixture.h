#pragma once
// What the minigame tests share beside the quest objects' fixture: a mouse
// and right button of the test's own, the sounds played, and a game made
// from a descriptor and its document's text.
#include <string>
#include <vector>

#include "game/quest/minigames/MiniGameFrame.h"
#include "quest/quest_fixture.h"

namespace minitest {

class MiniGameTest : public questtest::QuestTest {
protected:
    void SetUp() override
    {
        QuestTest::SetUp();
        Quest::SetMiniGameMouseSource([this] { return mouse; }, [this] { return right; });
        Quest::SetMiniGameSoundSink([this](const std::string& name) { sounds.push_back(name); });
        OpenQuestLayer();
    }

    void TearDown() override
    {
        Quest::SetMiniGameMouseSource(nullptr, nullptr);
        Quest::SetMiniGameSoundSink(nullptr);
        QuestTest::TearDown();
    }

    // Presses at the point with the mouse moved there first.
    template <class Game>
    bool Press(Game& game, IPoint point, bool rightButton = false)
    {
        mouse = point;
        right = rightButton;
        const bool taken = game.MouseDown(point);
        right = false;
        return taken;
    }

    template <class Game>
    static void Run(Game& game, float seconds, float step = 0.02f)
    {
        for (float t = 0.0f; t < seconds - 1e-4f; t += step)
            game.Update(step);
    }

    IPoint mouse;
    bool right = false;
    std::vector<std::string> sounds;
};

}  // namespace minitest
