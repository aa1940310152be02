// The sample's level "features" played headless with the game's own trigger
// collections: the energy speeds up on the speed square, the snap gadget
// takes and releases the view, the Lua field's message reaches the screen's
// script handler, the fixed chips hold their colours, and the editor's round
// trip through the click-message editor changes the Lua field's text.

#include <gtest/gtest.h>

#include "field/harness/PlayHarness.h"
#include "game/field/GameField.h"
#include "game/field/features/ClickMessageEdit.h"
#include "game/field/features/EnergySpeedFields.h"
#include "game/field/features/LuaFields.h"
#include "game/field/features/PreInstalledChips.h"
#include "game/field/features/SnapGadgets.h"
#include "game/state/GameInfo.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/MessageManagerImpl.h"
#include "gui/ScreenImpl.h"

namespace {

// Counts occurrences that don't overlap, since each search resumes after the whole match: "aa" is
// found twice in "aaaa". The part needs at least one character, because its length is what moves
// the search on.
int Count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

// Opens the level by the route a player takes, through the sample's button, and keeps typed
// pointers to the four features under test. Each test calls Open first and checks its result,
// since the pointers stay null until then.
class FeaturesLevel : public ::testing::Test {
protected:
    GameField* Open()
    {
        // Failures return null instead of asserting, because a fatal assertion can't be used in a
        // function that returns a value; the test then prints the log.
        if (!game.Start(7))
            return nullptr;
        // Seen already: the level's presentation and tutorials end at once.
        for (const char* hint : {"ShowBonus0", "M3FirstMatch", "M3SecondMatch"})
            game.Info().showHint(hint);
        const IPoint button = game.WidgetCentre("SampleScreens", "Features");
        if (button == IPoint(-1, -1))
            return nullptr;
        game.Click(button);
        // The layer and the current field are both awaited, as the code below needs the field to
        // exist.
        if (!game.RunUntil([] { return Core::screen.isLayerOnScreen("GameLayer") && GameField::Current(); }, 3))
            return nullptr;
        GameField* field = game.Field();
        if (!field || field->levelName != "features")
            return nullptr;
        // The field owns the features, so these pointers are valid only as long as it lives. A
        // slot holding another type gives null, which the tests check before use.
        lua = dynamic_cast<LuaFields*>(field->features[GameField::kLuaFields].get());
        speeds = dynamic_cast<EnergySpeedFields*>(field->features[GameField::kEnergySpeedFields].get());
        chips = dynamic_cast<PreInstalledChips*>(field->features[GameField::kPreInstalledChips].get());
        snaps = dynamic_cast<SnapGadgets*>(field->features[GameField::kSnapGadgets].get());
        return field;
    }

    // The script's and the field's lines of the log, for a failure's message.
    std::string Lines() const
    {
        std::string out;
        const std::string text = game.LogText();
        // The excerpts are grouped by search word, not by time, and a stretch that holds two of
        // the words appears more than once. Each is cut at 160 characters, so it can run on into
        // later lines.
        for (const char* part : {"LUA", "GameLayer", "Save", "ClickMessage", "ERROR"})
            for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
                out += text.substr(at, 160) + "\n";
        return out;
    }

    fieldharness::PlayHarness game;
    LuaFields* lua = nullptr;
    EnergySpeedFields* speeds = nullptr;
    PreInstalledChips* chips = nullptr;
    SnapGadgets* snaps = nullptr;
};

TEST_F(FeaturesLevel, TheEnergySetsOffEachTriggerOnItsWay)
{
    GameField* field = Open();
    ASSERT_NE(field, nullptr) << game.LogText();
    ASSERT_TRUE(lua && speeds && chips && snaps);
    ASSERT_EQ(lua->Items().size(), 1u);
    ASSERT_EQ(speeds->Items().size(), 1u);
    ASSERT_EQ(chips->Entries().size(), 2u);
    ASSERT_EQ(snaps->Gadgets().size(), 1u);
    EXPECT_EQ(field->GetSquare(88, 110)->chip, field->chipSet.ids[1]);
    EXPECT_EQ(field->GetSquare(89, 110)->chip, field->chipSet.ids[2]);
    // Read before any frame of the run, so that the later comparison proves the square raised the
    // rate.
    const float startRate = field->energyFlowRate;

    bool held = false;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            // The gadget lets go again before the test ends, so the flag remembers any step on
            // which it was active.
            held = held || snaps->Active() != nullptr;
            return Count(game.LogText(), "GameLayer: LuaField FeaturesHalfway") > 0;
        },
        60))
        << game.LogText();
    EXPECT_TRUE(held);
    EXPECT_TRUE(speeds->Items()[0]->applied);
    EXPECT_EQ(field->energyFlowRate, 16.0f);
    EXPECT_GT(field->energyFlowRate, startRate);
    EXPECT_TRUE(game.RunUntil([&] { return snaps->Gadgets()[0]->state == SnapGadget::kDone; }, 30)) << game.LogText();
    EXPECT_EQ(snaps->Active(), nullptr);
    // Further frames give a repeated message the chance to show up before the count is checked.
    game.Frames(30);
    EXPECT_EQ(Count(game.LogText(), "GameLayer: LuaField FeaturesHalfway"), 1);
    EXPECT_EQ(game.LogText().find("LUA: "), std::string::npos) << game.LogText();
}

TEST_F(FeaturesLevel, TheMessageIsQueuedInTheUpdateAndHandledInTheScreensDelivery)
{
    GameField* field = Open();
    ASSERT_NE(field, nullptr) << game.LogText();
    ASSERT_TRUE(lua && lua->Items().size() == 1);
    LuaField& luaField = *lua->Items()[0];
    // A text of its own keeps this message apart from the level's "FeaturesHalfway" in the log.
    luaField.onEnergyMessage = "Direct";
    field->WritableSquare(luaField.position.x, luaField.position.y)->energyCount[0] = 1;
    // Only the growth by one is checked, as other messages may already be waiting in the queue.
    const std::size_t queued = Core::messageManager.GetMainCount();
    lua->UpdateAll();
    EXPECT_EQ(Core::messageManager.GetMainCount(), queued + 1);
    EXPECT_EQ(Count(game.LogText(), "GameLayer: LuaField Direct"), 0);
    // Nothing is logged until a frame delivers the queue, so a handler never runs in the middle of
    // the feature's update.
    game.Frame();
    EXPECT_EQ(Count(game.LogText(), "GameLayer: LuaField Direct"), 1) << game.LogText();
}

TEST_F(FeaturesLevel, TheEditorsRoundTripChangesTheSelectedLuaFieldsText)
{
    GameField* field = Open();
    ASSERT_NE(field, nullptr) << game.LogText();
    ASSERT_TRUE(lua && lua->Selected());
    ASSERT_TRUE(Core::gui.IsLayerLoaded("ClickMessageEdit"));
    // The cast checks that the layout file's widget really is the editor class and not a plain
    // widget of the same name.
    auto* edit = dynamic_cast<ClickMessageEdit*>(Core::gui.getLayer("ClickMessageEdit")->getWidget("ClickMessageEdit"));
    ASSERT_NE(edit, nullptr);

    lua->EditSelectedMessage();
    // The text is already in the editor before the layer is awaited, so this check needs no frame
    // in between.
    EXPECT_EQ(edit->Text(), "FeaturesHalfway");
    EXPECT_EQ(edit->From(), "LuaField");
    ASSERT_TRUE(game.RunUntil([] { return Core::screen.isLayerOnScreen("ClickMessageEdit"); }, 1)) << Lines();

    // Keys reach the widget through its layer; "Save" goes through the field.
    Layer* layer = Core::gui.getLayer("ClickMessageEdit");
    // "FeaturesHalfway" has 15 characters; seven Backspaces from the end remove "Halfway" and
    // leave "Features".
    for (int i = 0; i < 7; ++i)
        layer->KeyPress(8);
    layer->KeyPress('!');
    EXPECT_EQ(edit->Text(), "Features!");
    EXPECT_TRUE(game.Info().IsDeveloperMode());
    EXPECT_FALSE(game.Info().GetGlobalBoolOrDef("DevMode", false));
    const IPoint save = game.WidgetCentre("ClickMessageEdit", "Save");
    ASSERT_NE(save, IPoint(-1, -1));
    game.MoveMouse(save);
    game.Frame();
    game.Click(save);
    // The stored text is read only once the layer has gone, when the save has had its frames to
    // travel back to the field.
    ASSERT_TRUE(game.RunUntil([] { return !Core::screen.isLayerOnScreen("ClickMessageEdit"); }, 1)) << Lines();
    EXPECT_EQ(lua->Items()[0]->onEnergyMessage, "Features!");
}

}  // namespace
