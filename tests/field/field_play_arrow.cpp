// The sample's long level "t03" played headless: its receiver lies far out
// of view on the right, so the receiver arrow fades in at the view's right
// margin, and the panel's pictures are all there.

#include <gtest/gtest.h>

#include <cmath>

#include "field/harness/PlayHarness.h"
#include "game/field/FieldReceiver.h"
#include "game/field/GameField.h"
#include "game/state/GameInfo.h"
#include "gui/ScreenImpl.h"

namespace {

using fieldharness::PlayHarness;

TEST(FieldPlayArrow, T03ShowsTheWayToItsFarReceiver)
{
    PlayHarness game;
    ASSERT_TRUE(game.Start(7)) << game.LogText();
    game.Info().SetLevel(2);
    const IPoint play = game.WidgetCentre("SampleScreens", "Match3");
    ASSERT_NE(play, IPoint(-1, -1));
    game.Click(play);
    ASSERT_TRUE(game.RunUntil([] { return Core::screen.isLayerOnScreen("GameLayer") && GameField::Current(); }, 3))
        << game.LogText();
    GameField* field = game.Field();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->levelName, "t03");
    EXPECT_EQ(game.Info().GetLevel(), 2);
    ASSERT_EQ(field->receivers.size(), 1u);
    EXPECT_EQ(field->receivers.front()->x, 58);
    EXPECT_EQ(field->energySource, IPoint(1, 4));

    // Half a second on, the arrow has faded in on the view's right, pointing right.
    game.Frames(30);
    EXPECT_FLOAT_EQ(field->arrowFadeDir, 1.0f);
    EXPECT_GT(field->arrowFade, 0.5f);
    EXPECT_GT(field->arrowPosition.x, 600.0f);
    EXPECT_LT(field->arrowPosition.x, 800.0f);
    EXPECT_NEAR(std::cos(field->arrowAngle), 1.0f, 0.05f);

    // The panel's and the time bar's pictures are declared and drawn.
    const std::string log = game.LogText();
    for (const char* id : {"RamkaTop", "RamkaLeft", "RamkaRight", "PanelMatch3Bottom", "PanelMatch3LeftBottom",
                           "PanelMatch3LeftTop", "PanelMatch3RightBottom", "Probirka", "ProbFill", "ProbUp", "ProbUp2",
                           "ProbFillActive", "ProbRamka", "BonusStands", "MinichipShadows", "FieldTooltipArrow",
                           "FieldTooltipArrowAngle"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(log.find(std::string("Image not found ") + id + "*"), std::string::npos);
    }
}

}  // namespace
