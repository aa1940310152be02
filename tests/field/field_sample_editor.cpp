// The sample's level editor, headless: in developer mode 'c' turns "t01" into
// the editor with its pictures uploaded, the mouse paints squares, and 'r'
// runs the edited level again with the pictures released; the editor
// start's level end goes back to the first screen.

#include <gtest/gtest.h>

#include <algorithm>

#include "field/harness/PlayHarness.h"
#include "game/field/GameField.h"
#include "game/state/GameInfo.h"
#include "gui/ScreenImpl.h"
#include "render/ResourceManagerImpl.h"

namespace {

using fieldharness::PlayHarness;

std::vector<std::string> UploadedGroups()
{
    return Core::resourceManager.GetUploadedGroups();
}

bool Has(const std::vector<std::string>& groups, const std::string& name)
{
    return std::find(groups.begin(), groups.end(), name) != groups.end();
}

TEST(FieldSampleEditor, CEntersTheEditorOnT01AndRRunsTheEditedLevel)
{
    PlayHarness game;
    ASSERT_TRUE(game.Start(3)) << game.LogText();
    game.Click(game.WidgetCentre("SampleScreens", "Match3"));
    ASSERT_TRUE(game.RunUntil([] { return Core::screen.isLayerOnScreen("GameLayer") && GameField::Current(); }, 3));
    game.Frames(2);
    GameField* field = game.Field();
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(field->levelName, "t01");

    // Outside developer mode the key does nothing.
    Core::screen.KeyPress('c');
    EXPECT_FALSE(field->editMode);
    game.Info().SetGlobalBool("temp:DevMode", true);
    EXPECT_FALSE(Has(UploadedGroups(), "Editor"));
    Core::screen.KeyPress('c');
    ASSERT_TRUE(field->editMode);
    EXPECT_TRUE(Has(UploadedGroups(), "Editor"));
    game.Frames(2);

    // Tool 2 paints earth-2 squares along a drag above the board.
    field->editTool = 2;
    game.Press(game.SquarePoint(2, 8));
    game.MoveMouse(game.SquarePoint(3, 8));
    game.MoveMouse(game.SquarePoint(4, 8));
    game.Release(game.SquarePoint(4, 8));
    for (int col = 2; col <= 4; ++col) {
        ASSERT_TRUE(field->HasSquare(col, 8)) << col;
        EXPECT_EQ(field->GetSquare(col, 8)->earth, 2);
    }
    game.Frames(2);

    Core::screen.KeyPress('r');
    EXPECT_FALSE(field->editMode) << game.LogText();
    EXPECT_FALSE(Has(UploadedGroups(), "Editor"));
    ASSERT_TRUE(field->HasSquare(3, 8));
    EXPECT_GE(field->GetSquare(3, 8)->chip, 0) << "the run colours the new squares";
    EXPECT_EQ(field->startSquares.size(), field->squares.size());
    game.Frames(10);
    EXPECT_FALSE(field->won);
    EXPECT_FALSE(field->lost);
    // The run-only switch leaves the saved option alone.
    EXPECT_FALSE(game.Info().GetGlobalBoolOrDef("DevMode", false));

    // The editor start's level end is answered as the book's: the emblem
    // waits for the receiver's activation.
    field->receivers.back()->activated = true;
    field->receivers.back()->symbolPhase = 1;
    field->AcceptMessage(Message("CompleteLevelCrossToEditor"));
    EXPECT_TRUE(game.RunUntil(
        [] { return Core::screen.isLayerOnScreen("MainMenu") && !Core::screen.isLayerOnScreen("GameLayer"); }, 20))
        << game.LogText();
}

}  // namespace
