// The sample's "features" level played headless for a few seconds, saved
// through "SaveState" and opened again from the book: the game's own speed
// squares, Lua fields, bombs, tubes, fixed chips and receiver come back as
// they were saved.
// VANTOREL_STATE_SAVE_COPY=FILE copies the save to FILE (the state file
// fuzz target's seed).

#include <cstdlib>
#include <filesystem>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "field/harness/PlayHarness.h"
#include "fieldrings/turn_rings.h"
#include "game/field/GameField.h"
#include "game/field/features/BombFields.h"
#include "game/field/features/EnergyReceiver.h"
#include "game/field/features/EnergySpeedFields.h"
#include "game/field/features/LuaFields.h"
#include "game/field/features/PreInstalledChips.h"
#include "game/field/features/TubesPuzzles.h"
#include "game/state/GameInfo.h"
#include "gui/ScreenImpl.h"

namespace {

struct FeatureState {
    std::vector<bool> speedsApplied, luaTriggered;
    std::vector<std::tuple<int, int, int>> bombs;  // state, x, y
    std::vector<std::tuple<int, int, int, int>> tubes;  // column, row, rotation, state
    std::vector<int> chips;  // the fixed chips' squares' chips
    float timer = 0, flowRate = 0;
    bool timerRunning = false;
    int liveParts = 0;
};

FeatureState Snapshot(GameField& field)
{
    FeatureState s;
    for (const auto& item : static_cast<EnergySpeedFields&>(*field.features[GameField::kEnergySpeedFields]).Items())
        s.speedsApplied.push_back(item->applied);
    for (const auto& item : static_cast<LuaFields&>(*field.features[GameField::kLuaFields]).Items())
        s.luaTriggered.push_back(item->triggered);
    for (const auto& bomb : static_cast<BombFields&>(*field.features[GameField::kBombFields]).bombs)
        s.bombs.emplace_back(bomb->state, bomb->position.x, bomb->position.y);
    for (const TubesPuzzle& puzzle : static_cast<TubesPuzzles&>(*field.features[GameField::kTubesPuzzles]).Puzzles())
        for (const TubePiece& piece : puzzle.pieces)
            s.tubes.emplace_back(piece.column, piece.row, piece.rotation, piece.state);
    for (const auto& entry : static_cast<PreInstalledChips&>(*field.features[GameField::kPreInstalledChips]).Entries())
        s.chips.push_back(field.GetSquare(entry.x, entry.y)->chip);
    if (!field.receivers.empty()) {
        s.timer = field.receivers.back()->timer;
        s.timerRunning = field.receivers.back()->timerRunning;
    }
    s.flowRate = field.energyFlowRate;
    s.liveParts = field.energyParts.liveCount;
    return s;
}

TEST(StateRoundTrip, TheFeaturesLevelComesBackWithItsFeaturesAsSaved)
{
    fieldharness::PlayHarness game;
    ASSERT_TRUE(game.Start(7)) << game.LogText();
    // Seen already: the level's presentation and tutorials end at once.
    for (const char* hint : {"ShowBonus0", "M3FirstMatch", "M3SecondMatch"})
        game.Info().showHint(hint);
    const IPoint button = game.WidgetCentre("SampleScreens", "Features");
    ASSERT_NE(button, IPoint(-1, -1));
    game.Click(button);
    ASSERT_TRUE(game.RunUntil([] { return Core::screen.isLayerOnScreen("GameLayer") && GameField::Current(); }, 3))
        << game.LogText();
    GameField* field = game.Field();
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(field->levelName, "features");
    auto& speeds = static_cast<EnergySpeedFields&>(*field->features[GameField::kEnergySpeedFields]);
    auto& lua = static_cast<LuaFields&>(*field->features[GameField::kLuaFields]);
    auto& bombs = static_cast<BombFields&>(*field->features[GameField::kBombFields]);
    ASSERT_TRUE(dynamic_cast<EnergyReceiver*>(field->receivers.back().get()));

    // The rings puzzle turned into place, so that the save holds it solved.
    ASSERT_TRUE(ringstest::TurnRingsIntoPlace(game)) << game.LogText();
    // Until the speed square, the Lua field and the bomb have been reached,
    // and the receiver's clock runs.
    ASSERT_TRUE(game.RunUntil(
        [&] {
            return speeds.Items()[0]->applied && lua.Items()[0]->triggered &&
                   bombs.bombs.front()->state != BombField::kArmed;
        },
        60))
        << game.LogText();
    game.Frames(10);
    // A tube turned by hand, so its rotation differs from the level's.
    auto& tubes = static_cast<TubesPuzzles&>(*field->features[GameField::kTubesPuzzles]);
    TubePiece& turned = tubes.Puzzles().back().pieces.front();
    turned.rotation = (turned.rotation + 2) % 4;
    field->receivers.back()->timer = 123.5f;
    field->receivers.back()->timerRunning = true;
    FeatureState saved = Snapshot(*field);
    ASSERT_GT(saved.liveParts, 0);

    field->firstPressDone = true;  // as after the player's first move
    field->AcceptMessage(Message("SaveState"));
    GameInfo& info = game.Info();
    ASSERT_TRUE(info.GetLocalBoolOrDef("GameSaved", false)) << game.LogText();
    const std::string path = GameField::StateFilePath();
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    if (const char* copy = std::getenv("VANTOREL_STATE_SAVE_COPY"))
        std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing);

    // Elsewhere, then back from the book.
    field->AcceptMessage(Message("ClearLevel"));
    game.Frame();
    info.SetLocalBool("GameSaved", true);
    info.SetLocalString("SaveLevel", "features");
    field->AcceptMessage(Message("PrepareLevelForBook"));
    field->AcceptMessage(Message("StartLevel"));
    ASSERT_TRUE(field->restored) << game.LogText();
    EXPECT_EQ(game.LogText().find("is refused"), std::string::npos) << game.LogText();
    // A piece still filling, or full, comes back reached, and fills again.
    for (auto& tube : saved.tubes)
        if (std::get<3>(tube) == 3 || std::get<3>(tube) == 4)
            std::get<3>(tube) = 1;
    const FeatureState back = Snapshot(*field);
    EXPECT_EQ(back.speedsApplied, saved.speedsApplied);
    EXPECT_EQ(back.luaTriggered, saved.luaTriggered);
    EXPECT_EQ(back.bombs, saved.bombs);
    EXPECT_EQ(back.tubes, saved.tubes);
    EXPECT_EQ(back.chips, saved.chips);
    EXPECT_EQ(back.timer, saved.timer);
    EXPECT_EQ(back.timerRunning, saved.timerRunning);
    EXPECT_EQ(back.flowRate, saved.flowRate);
    EXPECT_EQ(back.liveParts, saved.liveParts);
    const RingsPuzzle& rings = *ringstest::Rings(*field)->Puzzles().front();
    EXPECT_TRUE(rings.solved);
    EXPECT_TRUE(rings.rings[2].locked);
    // A Lua field already triggered sends its message no second time.
    const std::size_t before = game.LogText().size();
    game.Frames(60);
    EXPECT_EQ(game.LogText().find("GameLayer: LuaField FeaturesHalfway", before), std::string::npos);
}

}  // namespace
