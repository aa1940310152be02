// The sample's "features" level in the headless game: its decorations come
// with the level, sorted into the field's three passes and on screen; the
// earth faerie's script runs when hers comes on screen, and a click on the
// cone sends it falling.

#include <gtest/gtest.h>

#include "field/harness/PlayHarness.h"
#include "game/decorations/Ryushka.h"
#include "game/decorations/RyushkaGroup.h"
#include "game/decorations/SwingDecorations.h"
#include "game/field/GameField.h"
#include "game/state/GameInfo.h"
#include "gui/ScreenImpl.h"

namespace {

// Plays the level from start to finish in one run: the counts and checks on the loaded decorations
// come first, then the cone's fall, then the group's switch, each step building on the field state
// the last one left.
TEST(DecorationPlay, TheFeaturesLevelShowsItsDecorationsAndItsConeFallsWhenClicked)
{
    fieldharness::PlayHarness game;
    ASSERT_TRUE(game.Start(5)) << game.LogText();
    for (const char* hint : {"ShowBonus0", "M3FirstMatch", "M3SecondMatch"})
        game.Info().showHint(hint);
    game.Click(game.WidgetCentre("SampleScreens", "Features"));
    // Both conditions matter: the layer must be up, and a current field must exist, because the
    // field pointer taken next is used without a null check.
    ASSERT_TRUE(game.RunUntil([] { return Core::screen.isLayerOnScreen("GameLayer") && GameField::Current(); }, 3))
        << game.LogText();
    GameField* field = game.Field();
    ASSERT_TRUE(game.RunUntil([&] { return !field->startSequenceRunning; }, 10));
    game.Frames(2);

    ASSERT_EQ(field->decorations.size(), 18u);
    int passes[3] = {0, 0, 0};
    int lastLevel = -1000;
    std::shared_ptr<RyushkaCone> cone;
    for (const auto& d : field->decorations) {
        ASSERT_TRUE(std::dynamic_pointer_cast<Ryushka>(d));
        EXPECT_GE(d->GetZLevel(), lastLevel) << "sorted by zLevel";
        lastLevel = d->GetZLevel();
        // Negative levels count in the first slot, 0 to 3 in the second and 4 upwards in the
        // third, so -1, 3 and 4 land in three different slots.
        ++passes[d->GetZLevel() < 0 ? 0 : (d->GetZLevel() <= 3 ? 1 : 2)];
        EXPECT_TRUE(d->IsVisible()) << d->GetZLevel();
        // A decoration that casts to RyushkaCone may also be a RyushkaList, so the second cast
        // leaves those out.
        if (auto c = std::dynamic_pointer_cast<RyushkaCone>(d); c && !std::dynamic_pointer_cast<RyushkaList>(d))
            cone = c;
    }
    EXPECT_EQ(passes[0], 2);
    EXPECT_EQ(passes[1], 12);
    EXPECT_EQ(passes[2], 4);
    EXPECT_NE(game.LogText().find("The earth faerie's decoration is on screen"), std::string::npos);

    ASSERT_TRUE(cone);
    const FPoint scroll = field->scroll;
    // Field coordinates become screen ones by taking off the scroll: with a scroll of (3472, 4738)
    // the click lands at (188, 352).
    game.Click(IPoint(3660 - static_cast<int>(scroll.x), 5090 - static_cast<int>(scroll.y)));
    ASSERT_TRUE(game.RunUntil([&] { return cone->GetState() == 1; }, 1)) << "scroll " << scroll.x << " " << scroll.y;
    ASSERT_TRUE(game.RunUntil([&] { return cone->GetDisplacement().y < -40.0f; }, 2));

    // Energy on the row below the pond group switches its items a second later.
    std::shared_ptr<RyushkaGroup> pond;
    for (const auto& d : field->decorations)
        if (auto g = std::dynamic_pointer_cast<RyushkaGroup>(d); g && g->GetName() == "groupsPond")
            pond = g;
    ASSERT_TRUE(pond);
    ASSERT_EQ(pond->Items().size(), 12u);
    EXPECT_FALSE(pond->IsActivated());
    const IRect r = pond->GetRect();
    // Cells are 44 units wide and high, and integer division drops the rest: a centre y of 5000
    // gives row 113.
    const int cx = (r.x + r.width / 2) / 44, cy = (r.y + r.height / 2) / 44;
    ASSERT_LE(std::abs(cy - 113), 2) << "row 113 lies within the radius";
    Square* square = field->WritableSquare(cx, 113);
    ASSERT_NE(square, nullptr);
    square->energyCount[0] = 1;
    ASSERT_TRUE(game.RunUntil([&] { return pond->IsActivated(); }, 1));
    // These two checks must come straight after activation, before more frames let the delayed
    // switch happen.
    EXPECT_TRUE(pond->Items()[0]->IsEnabled()) << "the \"hide\" bush, still there";
    EXPECT_FALSE(pond->Items()[1]->IsEnabled()) << "the \"shaw\" stone, not yet";
    ASSERT_TRUE(game.RunUntil([&] { return pond->Items()[1]->IsEnabled(); }, 2));
    EXPECT_FALSE(pond->Items()[0]->IsEnabled());

    // Read last, so the log covers everything played above.
    const std::string log = game.LogText();
    EXPECT_EQ(log.find("No such ryushka"), std::string::npos) << log;
    EXPECT_EQ(log.find("is not made"), std::string::npos) << log;
    EXPECT_EQ(log.find("LUA: "), std::string::npos) << log;
}

}  // namespace
