// The river and the picture show: grid sizes, the wave, the reveal's bands in
// every direction drawn headless, the ground layer, the show's actions of
// each type, its wipes from their edges, and what a restore shows.

#include <gtest/gtest.h>

#include <cmath>

#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/water/MovingSprite.h"
#include "game/quest/water/QuestRiver.h"
#include "game/quest/water/QuestShowRiver.h"
#include "water_fixture.h"

namespace {

using Quest::QuestRiver;
using Quest::QuestShowRiver;
using Quest::ShowRiverAction;

int Green(uint32_t argb) { return static_cast<int>((argb >> 8) & 0xFF); }
// Takes bits 16 to 23, so 0xFFFF0000 gives 255.
int Red(uint32_t argb) { return static_cast<int>((argb >> 16) & 0xFF); }

class RiverTest : public watertest::WaterTest {
protected:
    QuestRiver& River(const std::string& picture, const std::string& attributes, const std::string& before = "")
    {
        // The river is centred on (200, 300); all pixel positions in these tests follow from that.
        // Items passed in "before" stand ahead of it in the list.
        Build(before + Picture("river", picture, 200, 300, "", "class='QuestRiver' " + attributes));
        return Get<QuestRiver>("river");
    }

    static void DrawAlone(QuestObject& object)
    {
        // Clearing first means that a pixel the object does not cover reads as 0.
        ClearScreen();
        Render::device->EnableTexturing(true);
        object.Draw();
    }
};

TEST_F(RiverTest, GridsHaveACellPerTenPixelsAndAtLeastOne)
{
    QuestRiver& river = River("q73river", "amplitude='10'");
    // The picture is 95 x 37, so whole tens give 9 columns and 3 rows. The cells are then
    // stretched to fill it, about 10.56 x 12.33 pixels each.
    EXPECT_EQ(river.GetRiverColumns(), 9);
    EXPECT_EQ(river.GetRiverRows(), 3);
    const auto& grid = river.RiverGrid();
    // Vertices bound the cells, so there is one more of them each way: 4 rows of 10.
    ASSERT_EQ(grid.size(), 4u);
    ASSERT_EQ(grid[0].size(), 10u);
    EXPECT_FLOAT_EQ(grid[2][3].x, 95.0f / 9.0f * 3.0f);
    EXPECT_FLOAT_EQ(grid[2][3].y, 37.0f / 3.0f * 2.0f);
    EXPECT_EQ(grid[3][9].amplitude, 10.0f);

    // The count is kept at one or more, since a grid of zero cells would have nothing to draw and
    // would divide the size by zero.
    EXPECT_EQ(River("q73narrow", "").GetRiverColumns(), 1);
    EXPECT_EQ(River("q66small", "").GetRiverRows(), 1);
}

TEST_F(RiverTest, TheWaveShiftsBothCoordinatesByTheVertexPhase)
{
    QuestRiver& river = River("q73river", "amplitude='10' frequency='0'");
    river.AcceptMessage("show");  // no "showTime": shown at once
    EXPECT_EQ(river.GetState(), QuestRiver::kShown);
    const auto& grid = river.RiverGrid();
    // k of (row 1, column 3) is 10; (0, 1) has k 0 like (0, 0).
    const FPoint v13 = river.GetRiverVertex(1, 3);
    // With the clock's part at zero the shift is sin(10), about -0.54 pixel, the same on both
    // axes: x goes from 31.67 to about 31.12.
    EXPECT_NEAR(v13.x, grid[1][3].x + std::sin(10.0f), 1e-4f);
    EXPECT_NEAR(v13.y, grid[1][3].y + std::sin(10.0f), 1e-4f);
    EXPECT_EQ(river.GetRiverVertex(0, 1), FPoint(grid[0][1].x, grid[0][1].y));
    // Frequency 0: the waves do not move though the clock runs.
    Run(river, 1.0f);
    // Shows that the clock did advance; otherwise an unchanged vertex would say nothing about the
    // frequency.
    EXPECT_GT(river.GetWaveClock(), 0.9f);
    EXPECT_NEAR(river.GetRiverVertex(1, 3).x, v13.x, 1e-5f);

    QuestRiver& moving = River("q73river", "amplitude='10' frequency='2' showDirection='TOP'");
    EXPECT_EQ(moving.GetShowDirection(), QuestRiver::kBottom);  // ignored without "showTime"
    // Any message starts the river, whatever its text.
    moving.AcceptMessage("anything");
    const FPoint before = moving.GetRiverVertex(1, 3);
    Run(moving, 0.5f);
    EXPECT_NE(moving.GetRiverVertex(1, 3).x, before.x);
}

TEST_F(RiverTest, TopRevealHalfWayDrawsItsBandWithAlphas160And64)
{
    // 40 x 100 green: ten rows over y 250..350.
    QuestRiver& river = River("q73ten", "showTime='2' showDirection='TOP'");
    river.AcceptMessage("show");
    EXPECT_EQ(river.GetState(), QuestRiver::kRevealing);
    river.Update(0.85f);
    // 0.425 of ten rows is 4.25: rows 0 to 3 are whole, row 4 (y 290..300) is a quarter through
    // its band and the rest are still hidden.
    EXPECT_FLOAT_EQ(river.GetProgress(), 0.425f);
    DrawAlone(river);
    EXPECT_EQ(Green(Pixel(200, 255)), 255);
    EXPECT_EQ(Green(Pixel(200, 285)), 255);
    // Alpha runs from 160 to 64 over ten pixels, so at the pixel centres it is about 155 and 69;
    // the tolerance of 8 covers that half pixel.
    EXPECT_NEAR(Green(Pixel(200, 290)), 160, 8);
    EXPECT_NEAR(Green(Pixel(200, 299)), 64, 8);
    EXPECT_EQ(Green(Pixel(200, 305)), 0);
    EXPECT_EQ(Green(Pixel(200, 345)), 0);
    // The time now passes 2 s and progress is held at exactly 1 instead of running over.
    river.Update(1.2f);
    EXPECT_EQ(river.GetState(), QuestRiver::kShown);
    EXPECT_EQ(river.GetProgress(), 1.0f);
}

TEST_F(RiverTest, EachDirectionRevealsFromItsStartingEdge)
{
    // "TOP" and "BOTTOM" name the edge the reveal starts from, while "RIGHT" and "LEFT" name the
    // way it travels: "RIGHT" begins at the left edge, x 180.
    struct Case {
        const char* direction;
        IPoint edge;   // first pixel of the first band, where the reveal comes from
        IPoint inner;  // the same band's last pixel
        IPoint far;    // the last band
    };
    // The picture spans x 180..220 and y 250..350; rows are 10 pixels, columns 10.
    for (const Case c : {Case{"TOP", {200, 250}, {200, 259}, {200, 345}},
                         Case{"BOTTOM", {200, 349}, {200, 340}, {200, 255}},
                         Case{"RIGHT", {180, 300}, {189, 300}, {215, 300}},
                         Case{"LEFT", {219, 300}, {210, 300}, {185, 300}}}) {
        QuestRiver& river = River("q73ten", std::string("showTime='2' showDirection='") + c.direction + "'");
        river.AcceptMessage("show");
        // Progress is 0.05; times ten rows that is 0.5 of a band, times four columns 0.2.
        river.Update(0.1f);  // half of a row's band, a fifth of a column's
        DrawAlone(river);
        const int edge = Green(Pixel(c.edge.x, c.edge.y));
        const int inner = Green(Pixel(c.inner.x, c.inner.y));
        EXPECT_GT(edge, 140) << c.direction;
        EXPECT_GT(inner, 20) << c.direction;
        // Within one band the starting edge must be clearly more opaque than the inner end, which
        // shows both the gradient and its direction.
        EXPECT_LT(inner, edge - 40) << c.direction;
        EXPECT_EQ(Green(Pixel(c.far.x, c.far.y)), 0) << c.direction;
    }
    // "BOTTOM"'s last band (row 0) ends only at progress 1.
    QuestRiver& river = River("q73ten", "showTime='2' showDirection='BOTTOM'");
    river.AcceptMessage("show");
    // Progress 0.995 times ten bands is 9.95, so row 0 is 95 percent done: nearly opaque where it
    // meets row 1 and still short of 255 at its outer edge.
    river.Update(1.99f);
    DrawAlone(river);
    EXPECT_EQ(Green(Pixel(200, 345)), 255);
    EXPECT_GT(Green(Pixel(200, 259)), 200);
    EXPECT_LT(Green(Pixel(200, 250)), 255);
}

TEST_F(RiverTest, ARestoreDuringTheRevealShowsTheRiverWithWaves)
{
    QuestRiver& river = River("q73ten", "showTime='2' showDirection='TOP' amplitude='10' frequency='1'");
    river.AcceptMessage("show");
    river.Update(0.2f);
    ASSERT_TRUE(Save(river));
    // The same attributes are given again because the scene is rebuilt from them, and the save is
    // then loaded into the new river.
    QuestRiver& restored = River("q73ten", "showTime='2' showDirection='TOP' amplitude='10' frequency='1'");
    ASSERT_TRUE(Load(restored));
    EXPECT_EQ(restored.GetState(), QuestRiver::kShown);
    restored.Update(0.5f);
    EXPECT_GT(restored.GetWaveClock(), 0.4f);
    DrawAlone(restored);
    // y 340 lies in the last row. Had the reveal gone on from 0.1, the 0.5 s would have brought it
    // only to 0.35 and this pixel would still be empty.
    EXPECT_EQ(Green(Pixel(200, 340)), 255);
    EXPECT_FALSE(LoadWithLastValue(restored, 3));
    EXPECT_EQ(restored.GetState(), QuestRiver::kShown);
}

TEST_F(RiverTest, TheGroundItemIsDrawnUnderTheRiverAndAMissingOneIsLogged)
{
    // A red ground under the 40 x 100 green river, wider than it.
    QuestRiver& river = River("q73ten", "groundTexture='bed'",
                              Picture("bed", "q66large", 200, 300, "visible='false'"));
    EXPECT_TRUE(river.HasGround());
    river.AcceptMessage("show");
    // The ground item is itself hidden, so what appears of it is drawn by the river.
    DrawAlone(river);
    EXPECT_EQ(Pixel(200, 300) & 0xFFFFFFu, 0x00FF00u);
    // The ground spans x 150..250 and the river only 180..220, so x 160 shows the ground alone.
    EXPECT_EQ(Pixel(160, 300) & 0xFFFFFFu, 0xFFFFFFu);

    QuestRiver& alone = River("q73ten", "groundTexture='nothing'");
    // A name that matches no item leaves the river without a ground and costs one log line; the
    // river is still built.
    EXPECT_FALSE(alone.HasGround());
    EXPECT_EQ(log_.Count("Quest object not found"), 1);
}

class ShowTest : public watertest::WaterTest {
protected:
    QuestShowRiver& Show(const std::string& actions, const std::string& before = "")
    {
        // The settings go to the file before the build, as the show's actions are there as soon as
        // it exists.
        WriteFile("QuestLevels/WaterQuest_Settings.xml",
                  "<WaterQuest><ShowRiver>" + actions + "</ShowRiver></WaterQuest>");
        Build(before + Picture("show", "q66small", 0, 0, "", "class='QuestShowRiver'"));
        return Get<QuestShowRiver>("show");
    }

    static std::string Action(const std::string& type, float start, float time, int x, int y,
                              const std::string& more = "", const std::string& children = "")
    {
        // Every action shows the same red 40 x 40 picture. "more" adds attributes and "children"
        // adds elements such as a startPos, which only some types need.
        return "<action type='" + type + "' texture='auto_Air_q73red' start='" + std::to_string(start) +
               "' time='" + std::to_string(time) + "' " + more + "><endPos x='" + std::to_string(x) + "' y='" +
               std::to_string(y) + "'/>" + children + "</action>";
    }
};

TEST_F(ShowTest, ActionsOfEachTypeStepAndTheShowEndsWhenAllAreDone)
{
    QuestShowRiver& show = Show(
        Action("SHOW_FROM_ALPHA", 0, 2, 0, 0) + Action("HIDE_TO_ALPHA", 0, 2, 0, 0, "hideAfterAction='1'") +
            Action("MOVE", 0, 2, 200, 100, "", "<startPos x='0' y='50'/>") + Action("NO_SUCH_TYPE", 0, 2, 0, 0) +
            Action("SHOW_FROM_LEFT_TO_RIGHT", 0.5f, 0, 0, 0) +
            "<action type='MESSAGE' objectId='boat' message='move' start='0.5'/>",
        Picture("boat", "q66small", 100, 100, "", "class='MovingSprite' time='2' toX='300' toY='50'"));
    ASSERT_EQ(show.Actions().size(), 5u);  // the unknown type is left out
    const auto& alpha = *show.Actions()[0];
    const auto& hide = *show.Actions()[1];
    const auto& move = *show.Actions()[2];
    // Dropping the unknown type moves the later actions up by one, so the fifth element of the
    // text is found at index 3.
    const auto& instant = *show.Actions()[3];
    const auto& message = *show.Actions()[4];
    auto& boat = Get<Quest::MovingSprite>("boat");
    show.Update(1.0f);
    EXPECT_EQ(alpha.GetState(), ShowRiverAction::kWaiting) << "idle until its message";
    show.AcceptMessage("show");
    // The step that starts an action adds nothing to its own time: it only puts the picture in its
    // first place, here startPos.
    show.Update(0.01f);
    EXPECT_EQ(move.GetState(), ShowRiverAction::kRunning);
    EXPECT_EQ(move.GetPosition(), FPoint(0.0f, 50.0f));
    // The show's clock is at 0.41 s, still before the start of 0.5 for the message and the instant
    // wipe; the next update takes it to 0.61.
    show.Update(0.4f);
    EXPECT_FALSE(boat.IsMoving());
    EXPECT_EQ(message.GetState(), ShowRiverAction::kWaiting);
    show.Update(0.2f);
    EXPECT_TRUE(boat.IsMoving());
    // A message has no duration, so it is sent and done in the step that reaches its start.
    EXPECT_EQ(message.GetState(), ShowRiverAction::kDone);
    EXPECT_EQ(instant.GetState(), ShowRiverAction::kRunning);
    show.Update(0.4f);
    // The steps after the starting one add up to 0.4 + 0.2 + 0.4 = 1 s of 2, so the fades and the
    // move are exactly halfway.
    EXPECT_NEAR(alpha.GetAlpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(hide.GetAlpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(move.GetPosition().x, 100.0f, 0.01f);
    EXPECT_NEAR(move.GetPosition().y, 75.0f, 0.01f);
    EXPECT_EQ(instant.GetState(), ShowRiverAction::kDone) << "time 0 ends at its second step";
    Run(show, 1.1f);
    EXPECT_EQ(move.GetState(), ShowRiverAction::kDone);
    EXPECT_EQ(move.GetPosition(), FPoint(200.0f, 100.0f));
    // Finished at the first update that finds every action done.
    EXPECT_EQ(show.GetState(), QuestShowRiver::kFinished);

    // Done pictures stay drawn unless they hide; the moved one at its end.
    ClearScreen();
    show.Draw();
    // A position is the picture's upper left corner, so the moved one covers x 200..240 and y
    // 100..140, and (220, 120) is its middle.
    EXPECT_EQ(Red(Pixel(220, 120)), 255);
    EXPECT_EQ(Red(Pixel(20, 20)), 255);
}

TEST_F(ShowTest, WipesGrowFromTheirNamedEdges)
{
    struct Case {
        const char* type;
        IPoint shown;
        IPoint hidden;
    };
    // A 40 x 40 red picture at (100, 100), half shown.
    for (const Case c : {Case{"SHOW_FROM_LEFT_TO_RIGHT", {105, 120}, {135, 120}},
                         Case{"SHOW_FROM_RIGHT_TO_LEFT", {135, 120}, {105, 120}},
                         Case{"SHOW_FROM_BOTTOM_TO_TOP", {120, 105}, {120, 135}},
                         Case{"SHOW_FROM_TOP_TO_BOTTOM", {120, 135}, {120, 105}}}) {
        QuestShowRiver& show = Show(Action(c.type, 0, 2, 100, 100));
        show.AcceptMessage("show");
        // This short step only starts the wipe; the next one then counts in full and gives 1 of 2
        // s, a cut through the middle at 120.
        show.Update(0.01f);
        show.Update(1.0f);
        ClearScreen();
        Render::device->EnableTexturing(true);
        show.Draw();
        EXPECT_EQ(Red(Pixel(c.shown.x, c.shown.y)), 255) << c.type;
        EXPECT_EQ(Red(Pixel(c.hidden.x, c.hidden.y)), 0) << c.type;
        // The soft edge just past the cut is partly shown.
        const IPoint edge((c.shown.x + c.hidden.x) / 2 + (c.hidden.x - c.shown.x) / 6,
                          (c.shown.y + c.hidden.y) / 2 + (c.hidden.y - c.shown.y) / 6);
        const int soft = Red(Pixel(edge.x, edge.y));
        EXPECT_GT(soft, 0) << c.type;
        EXPECT_LT(soft, 255) << c.type;
    }
}

TEST_F(ShowTest, ARestoredShowIsFinishedWithItsPicturesAsLeft)
{
    QuestShowRiver& show = Show(Action("SHOW_FROM_LEFT_TO_RIGHT", 0, 2, 100, 100) +
                                Action("HIDE_TO_ALPHA", 0, 2, 300, 300) +
                                Action("MOVE", 5, 2, 500, 100, "", "<startPos x='0' y='50'/>"));
    show.AcceptMessage("show");
    // Only the first two actions have begun here; the move waits for 5 s, so the save covers both
    // running and waiting actions.
    show.Update(0.5f);
    ASSERT_TRUE(Save(show));
    QuestShowRiver& restored = Show(Action("SHOW_FROM_LEFT_TO_RIGHT", 0, 2, 100, 100) +
                                    Action("HIDE_TO_ALPHA", 0, 2, 300, 300) +
                                    Action("MOVE", 5, 2, 500, 100, "", "<startPos x='0' y='50'/>"));
    ASSERT_TRUE(Load(restored));
    EXPECT_EQ(restored.GetState(), QuestShowRiver::kFinished);
    // Loading marks even the action that never started as done, so nothing plays after a restore.
    for (const auto& action : restored.Actions())
        EXPECT_EQ(action->GetState(), ShowRiverAction::kDone);
    ClearScreen();
    Render::device->EnableTexturing(true);
    restored.Draw();
    EXPECT_EQ(Red(Pixel(135, 120)), 255);  // the wipe whole
    // Kept as they were before running: alpha 1 and the place (0, 0).
    EXPECT_EQ(Red(Pixel(320, 320)), 255);
    // The picture covers y 0..40 only if it stands at (0, 0); at its startPos it would begin at y
    // 50, and at its endPos it would be far to the right.
    EXPECT_EQ(Red(Pixel(20, 20)), 255);
    EXPECT_FALSE(LoadWithLastValue(restored, -1));
}

}  // namespace
