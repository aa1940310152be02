// The quest screen's helpers: the flash timer, the centred draw, the walks
// over the draw list, the element of the current level, the found sets and
// the cursor mode hook.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/quest/CandleFlash.h"
#include "game/quest/QuestCursor.h"
#include "game/quest/QuestObject.h"
#include "game/quest/QuestSupport.h"
#include "game/questeffects/FindEffectSounds.h"
#include "game/state/GameInfo.h"
#include "quest_fixture.h"
#include "render/Texture.h"
#include "support/TempFolder.h"

namespace {

TEST(CandleFlash, WaitsTheDelayPlusAMillisecondThenRampsAndDrops)
{
    std::vector<std::string> sounds;
    // The listener is global and holds a reference to the local vector, so it must be taken off
    // before the test returns.
    FindEffectSounds::SetListener([&](const std::string& name) { sounds.push_back(name); });
    CandleFlash flash;
    // 0.5 is the length of the ramp: 0.25 s into it the value is 0.5.
    flash.Reset(0.5f);
    EXPECT_EQ(flash.state, 0);
    flash.Start(0.0f, true);
    EXPECT_FLOAT_EQ(flash.delay, 0.001f);
    flash.Update(0.0005f);
    EXPECT_EQ(flash.state, 1);
    EXPECT_EQ(flash.GetValue(), 0.0f);  // waiting
    EXPECT_TRUE(sounds.empty());
    // 0.0005 + 0.0006 passes the delay of 0.001, so the ramp begins and the sound plays now, not
    // at Start.
    flash.Update(0.0006f);
    EXPECT_EQ(flash.state, 2);
    EXPECT_EQ(sounds, std::vector<std::string>{"QuestFlashCandle"});
    // The value is exactly 0.25 / 0.5, so the 0.0001 s left over from the wait is not carried into
    // the ramp.
    flash.Update(0.25f);
    EXPECT_FLOAT_EQ(flash.GetValue(), 0.5f);
    flash.Update(0.3f);
    EXPECT_EQ(flash.state, 0);
    EXPECT_EQ(flash.GetValue(), 0.0f);

    flash.Start(1.0f, false);  // quiet
    // Two seconds exceed the delay and the ramp together, yet one update only moves from waiting
    // to ramping. The sound count stays at 1 because the flash was started quiet.
    flash.Update(2.0f);
    EXPECT_EQ(flash.state, 2);
    EXPECT_EQ(sounds.size(), 1u);
    FindEffectSounds::SetListener(nullptr);
}

// Records where it is drawn.
class PlacedTexture : public Render::Texture {
public:
    // Replaces the real drawing, so the position can be checked without any pixels.
    void DrawAtFloat(const FPoint& position) override { drawnAt.push_back(position); }
    std::vector<FPoint> drawnAt;
};

TEST(DrawTextureCentered, WholeOrExactHalves)
{
    PlacedTexture texture;
    // Odd sizes make the two modes differ. Whole halves of 7 and 5 are 3 and 2, giving (97, 98);
    // exact halves are 3.5 and 2.5, giving (96.5, 97.5).
    texture.width = 7;
    texture.height = 5;
    DrawTextureCentered(texture, true, FPoint(100, 100));
    DrawTextureCentered(texture, false, FPoint(100, 100));
    EXPECT_EQ(texture.drawnAt, (std::vector<FPoint>{FPoint(97, 98), FPoint(96.5f, 97.5f)}));
}

// Records every call as "id:what".
class Recorder : public QuestObject {
public:
    // Recorders share one list by reference, so the calls stand in the order they were made across
    // objects. The list must outlive them.
    Recorder(std::string id, std::vector<std::string>& calls) : id_(std::move(id)), calls_(calls) {}
    void Draw() override { calls_.push_back(id_ + ":draw"); }
    const std::string& GetObjectId() const override { return id_; }
    void MouseMove(const IPoint&) override { calls_.push_back(id_ + ":move"); }
    // Answers true so that the test can show the walk neither stops at this answer nor passes it
    // on.
    bool MouseDown(const IPoint&) override
    {
        calls_.push_back(id_ + ":down");
        return true;
    }
    void MouseUp(const IPoint&) override { calls_.push_back(id_ + ":up"); }

private:
    std::string id_;
    std::vector<std::string>& calls_;
};

// Only Draw is replaced; the draw_up and mini_game flags still come from the descriptor.
class DrawnItem : public QuestItem {
public:
    DrawnItem(QuestItemDescriptor* d, std::vector<std::string>& calls) : QuestItem(d), calls_(calls) {}
    void Draw() override { calls_.push_back(GetObjectId() + ":draw"); }

private:
    std::vector<std::string>& calls_;
};

using Lines = std::vector<std::string>;

class DrawListTest : public questtest::QuestTest {};

TEST_F(DrawListTest, MouseGoesTopmostFirstAndPassesGoByTheFlags)
{
    Lines calls;
    // These are plain objects, not items, so they have no flags and belong to the first pass.
    Recorder region("region", calls), top("top", calls);
    DrawnItem plain(&Parse(Picture("plain", "q66small", 0, 0)), calls);
    DrawnItem up(&Parse(Picture("up", "q66small", 0, 0, "", "draw_up='true'")), calls);
    // Carries both flags and is drawn only in the mini game pass, so mini_game outweighs draw_up.
    DrawnItem game(&Parse(Picture("game", "q66small", 0, 0, "", "mini_game='true' draw_up='true'")), calls);
    QuestDrawList list{&region, &plain, &up, &game, &top};

    // The mouse walks run from the back of the list, the drawing from the front. The three items
    // record only draws, so they leave no trace here.
    MouseMoveAll(list, IPoint(1, 1));
    EXPECT_FALSE(MouseDownAll(list, IPoint(1, 1)));  // whatever the objects answer
    MouseUpAll(list, IPoint(1, 1));
    EXPECT_EQ(calls, (Lines{"top:move", "region:move", "top:down", "region:down", "top:up", "region:up"}));

    calls.clear();
    DrawPlainObjects(list);
    DrawUpObjects(list);
    DrawMiniGameObjects(list);
    EXPECT_EQ(calls, (Lines{"region:draw", "plain:draw", "top:draw", "up:draw", "game:draw"}));

    // The objects are locals of the test, so clearing must empty the list without deleting them.
    ClearDrawList(list);
    EXPECT_TRUE(list.empty());
}

TEST(GameState, TheElementOfTheLevelAndTheFoundSets)
{
    // Asked before any GameInfo exists: the helpers must answer 0 and an empty set.
    EXPECT_EQ(GetCurrentElement(), 0);  // no game state
    EXPECT_TRUE(PlayerFoundItems().empty());
    testsupport::TempFolder saves("quest-element-");
    GameInfo info;
    // The save folder is set before the player is added, and it is declared ahead of the game info
    // so that it outlives it.
    info.SetSaveFolder(saves.Path());
    info.AddNewPlayer("Anna");
    info.setActivePlayer("Anna");
    struct Case {
        int level, element;
    };
    // 64 gives the same element as 63, so the element stops at 3 there.
    for (const Case c : {Case{0, 0}, Case{17, 1}, Case{63, 3}, Case{64, 3}}) {
        info.SetLevel(c.level);
        EXPECT_EQ(GetCurrentElement(), c.element) << c.level;
    }
    // The items go in out of order and come back sorted, and the region stays out of the item set.
    info.AddFoundItem("key1");
    info.AddFoundItem("cup");
    info.AddFoundRegion("door");
    EXPECT_EQ(PlayerFoundItems(), (std::set<std::string>{"cup", "key1"}));
    EXPECT_EQ(PlayerFoundRegions(), (std::set<std::string>{"door"}));
}

TEST(CursorMode, ReachesTheHookOnceItIsSet)
{
    Quest::SetCursorModeHook(nullptr);
    // A mode set without a hook is dropped, not kept for later: only 3 and 0 arrive below.
    Quest::SetCursorMode(2);  // nothing to reach
    std::vector<int> modes;
    Quest::SetCursorModeHook([&](int mode) { modes.push_back(mode); });
    Quest::SetCursorMode(3);
    Quest::SetCursorMode(0);
    // The hook refers to the local vector, so it is removed before that goes away.
    Quest::SetCursorModeHook(nullptr);
    EXPECT_EQ(modes, (std::vector<int>{3, 0}));
}

}  // namespace
