// The mosaic: its picture target, the settings and their bounds, the scatter,
// clicks, turns, the tutorial steps, hints, the solve and the finish.

#include "cardgames_fixture.h"

#include <tinyxml.h>

#include "foundation/XmlDocument.h"
#include "game/cardgames/MosaicGrid.h"
#include "game/cardgames/MosaicTexture.h"
#include "render/FrameCapture.h"

namespace cardtest {
namespace {

// A picture that only counts what the grid draws of it.
class CountingPicture : public MosaicTextureInterface {
public:
    // The same 295 by 406 rectangle that MosaicTexture reports, so cell sizes worked out from
    // either one agree.
    IRect GetRect() override { return IRect(0, 0, 295, 406); }
    void DrawPart(int, int, int, int) override { ++parts; }
    void DrawPartAt(int, int, const IRect& source) override
    {
        ++partsAt;
        lastSource = source;
    }
    int parts = 0;
    int partsAt = 0;
    IRect lastSource;
};

// The arguments are raw attribute text. Passing just left="0" therefore leaves the other three
// paddings out of the XML, and the tests expect those to read as 0.
std::string Settings(const std::string& grid, const std::string& paddings = "left=\"10\" right=\"5\" top=\"6\" bottom=\"4\"",
                     const std::string& rotate = "true")
{
    // The odd values are deliberate input for the settings test: colorReady has no "g", there is
    // no light setting, and the second sway number ends in a letter.
    return "<MosaicSettings><position x=\"0\" y=\"0\"/><paddings " + paddings + "/><grid " + grid +
           "/><canRotate value=\"" + rotate +
           "\"/><colorReady r=\"10\"/><swaying><active value=\"0.25\"/><other value=\"1.5e-1x\"/></swaying>"
           "</MosaicSettings>";
}

class Mosaic : public CardGameTest {
protected:
    void SetUp() override
    {
        CardGameTest::SetUp();
        // Collects the publisher of a booked message in the global table that Events() reads back.
        // The table is made anew for a test, so events do not leak into the next one.
        Lua_DoString("events = {}\nfunction BookEvent(m) table.insert(events, m:getPublisher()) end");
    }

    // The document is a local and dies on return, so the grid must take all it needs from the
    // element in its constructor. The panel is a fixture member and outlives the grids that the
    // tests hold as locals.
    std::unique_ptr<MosaicGrid> Make(const std::string& xml)
    {
        TiXmlDocument doc;
        Xml::ParsePaddedText(doc, xml);
        auto grid = std::make_unique<MosaicGrid>(doc.RootElement());
        grid->SetProgressReceiver(&panel_);
        return grid;
    }

    // Steps in frames of 1/60 s instead of one large update, so states that follow one another get
    // their own frames. Rounding in the float sum can add a frame.
    void Run(MosaicGrid& grid, float seconds)
    {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f)
            grid.Update(1.0f / 60.0f);
    }
    // Started and scattered, with the scatter over.
    void Scatter(MosaicGrid& grid, bool tutorial = false)
    {
        grid.StartGame(&picture_, tutorial);
        // Both the scatter and its delay have to run out. The limit of 1200 frames, 20 seconds,
        // turns a scatter that does not end into a failure instead of a hang.
        for (int i = 0; i < 1200 && (grid.IsScattering() || grid.GetScatterDelay() > 0.0f); ++i)
            grid.Update(1.0f / 60.0f);
        // An ASSERT in a helper leaves just the helper; the calling test records the failure and
        // goes on.
        ASSERT_FALSE(grid.IsScattering());
    }
    // A point inside the cell, in the grid's frame.
    static IPoint In(const MosaicGrid& grid, int row, int col)
    {
        // The corner is relative to the grid, so the grid's position is added before stepping half
        // a cell inwards. With 3 columns, 5 rows and no paddings a cell is 98 by 81, and the step
        // is (49, 40).
        const FPoint c = grid.CellCorner(row, col) + FPoint(grid.GetPosition());
        return IPoint(static_cast<int>(c.x) + grid.GetCellWidth() / 2, static_cast<int>(c.y) + grid.GetCellHeight() / 2);
    }
    std::vector<std::string> Events()
    {
        std::vector<std::string> out;
        lua_State* L = Lua_MainState;
        lua_getglobal(L, "events");
        // Lua lists start at 1, and the first nil marks the end.
        for (int i = 1;; ++i) {
            lua_rawgeti(L, -1, i);
            if (lua_isnil(L, -1)) {
                lua_pop(L, 1);
                break;
            }
            // The string is copied before the pop, because Lua may free its own once it has left
            // the stack.
            out.push_back(lua_tostring(L, -1));
            lua_pop(L, 1);
        }
        // Takes the table itself off, so the stack is as high as before the call.
        lua_pop(L, 1);
        return out;
    }

    RecordingPanel panel_;
    CountingPicture picture_;
};

TEST_F(Mosaic, TargetPartsSampleTheQuartersDrawnIntoIt)
{
    MosaicTexture texture;
    EXPECT_FALSE(texture.HasTarget());  // nothing made when built
    EXPECT_EQ(texture.GetRect(), IRect(0, 0, 295, 406));
    texture.BeginRender(Color(0, 0, 0, 255));
    // The picture is 295 wide, an odd number, so the left quarters get 147 columns and the right
    // ones 148. Both rows are 203 high, with y counted from the bottom.
    FillRect(0, 0, 147, 203, 0xFFFF0000u);      // lower left red
    FillRect(147, 0, 148, 203, 0xFF00FF00u);    // lower right green
    FillRect(0, 203, 147, 203, 0xFF0000FFu);    // upper left blue
    FillRect(147, 203, 148, 203, 0xFFFFFF00u);  // upper right yellow
    texture.EndRender();
    Render::device->Begin2D();
    EXPECT_TRUE(texture.HasContent());

    // Black everywhere first, so a pixel that no part covers reads as 0.
    FillRect(0, 0, 800, 600, 0xFF000000u);
    // White leaves the texels untinted whatever colour was set before.
    Render::device->SetColorARGB(0xFFFFFFFFu);
    texture.DrawPart(0, 0, 147, 203);  // the red quarter at its own place
    texture.DrawPartAt(400, 300, IRect(147, 203, 148, 203));  // yellow moved
    texture.DrawPartAt(600, 50, IRect(0, 203, 147, 203));     // blue moved
    EXPECT_EQ(Pixel(70, 100) & 0xFFFFFFu, 0xFF0000u);
    // This point lies in the green quarter's own place, so it would be lit if DrawPart drew more
    // than the part asked for.
    EXPECT_EQ(Pixel(200, 100) & 0xFFFFFFu, 0u);  // not drawn
    EXPECT_EQ(Pixel(470, 400) & 0xFFFFFFu, 0xFFFF00u);
    // The yellow part covers x 400 to 547 and y 300 to 502. This point and the next sit two pixels
    // inside opposite corners, where a shifted or stretched source would bring in a neighbouring
    // quarter's colour.
    EXPECT_EQ(Pixel(402, 302) & 0xFFFFFFu, 0xFFFF00u);
    EXPECT_EQ(Pixel(545, 500) & 0xFFFFFFu, 0xFFFF00u);
    EXPECT_EQ(Pixel(670, 150) & 0xFFFFFFu, 0x0000FFu);
}

TEST_F(Mosaic, SettingsAreReadAndBoundedByThePicture)
{
    auto grid = Make(Settings("cols=\"3\" rows=\"5\""));
    // Integer division drops the rest: 280 / 3 gives 93 and, for the height, 396 / 5 gives 79.
    EXPECT_EQ(grid->GetCellWidth(), (295 - 15) / 3);
    EXPECT_EQ(grid->GetCellHeight(), (406 - 10) / 5);
    EXPECT_TRUE(grid->CanRotate());
    EXPECT_EQ(grid->GetSwayActive(), 0.25f);
    EXPECT_FLOAT_EQ(grid->GetSwayOther(), 0.15f);  // "%f" reads the number it begins with
    EXPECT_EQ(grid->GetColorReady().r, 10);
    // The settings give just "r", so this is the value of a missing colour channel.
    EXPECT_EQ(grid->GetColorReady().g, 255);
    EXPECT_FLOAT_EQ(grid->GetLight(), 0.1f);
    EXPECT_EQ(log_.Count("MosaicGrid:"), 0);

    struct Case {
        std::string grid, paddings;
        int cols, rows, left, right, top, bottom;
        // Log lines expected for this case, one for a corrected setting or a rejected pair of
        // paddings.
        int lines;
    };
    // Counts are held between 1 and one cell per pixel. A padding pair must leave a pixel per
    // column: 145 + 145 leaves 5 for 5 columns and stands, while 145 + 150 leaves none and both
    // become 0. In the last case the two paddings add up to more than an int holds, so a plain int
    // sum would not reveal them as too large.
    const Case cases[] = {
        {"cols=\"0\" rows=\"5\"", "left=\"0\"", 1, 5, 0, 0, 0, 0, 1},
        {"cols=\"100000\" rows=\"100000\"", "left=\"0\"", 295, 406, 0, 0, 0, 0, 2},
        {"cols=\"2\" rows=\"2\"", "left=\"-4\" right=\"300\" top=\"200\" bottom=\"206\"", 2, 2, 0, 0, 0, 0, 3},
        {"cols=\"5\" rows=\"1\"", "left=\"145\" right=\"145\" top=\"0\" bottom=\"0\"", 5, 1, 145, 145, 0, 0, 0},
        {"cols=\"5\" rows=\"1\"", "left=\"145\" right=\"150\" top=\"0\" bottom=\"0\"", 5, 1, 0, 0, 0, 0, 1},
        {"cols=\"-3\" rows=\"1\"", "left=\"2147483647\" right=\"2147483647\"", 1, 1, 0, 0, 0, 0, 2},
    };
    // The log count runs on through the whole test, so a case is judged by the difference from the
    // count before it.
    int before = log_.Count("MosaicGrid:");
    for (const Case& c : cases) {
        auto g = Make(Settings(c.grid, c.paddings));
        EXPECT_EQ(g->GetCols(), c.cols) << c.grid << " " << c.paddings;
        EXPECT_EQ(g->GetRows(), c.rows) << c.grid << " " << c.paddings;
        EXPECT_EQ(g->GetLeft(), c.left);
        EXPECT_EQ(g->GetRight(), c.right);
        EXPECT_EQ(g->GetTop(), c.top);
        EXPECT_EQ(g->GetBottom(), c.bottom);
        EXPECT_GE(g->GetCellWidth(), 1);
        EXPECT_GE(g->GetCellHeight(), 1);
        const int now = log_.Count("MosaicGrid:");
        EXPECT_EQ(now - before, c.lines) << c.grid << " " << c.paddings;
        before = now;
    }
    // The comparison minds the case: "True" does not switch turning on.
    EXPECT_FALSE(Make(Settings("cols=\"3\" rows=\"5\"", "left=\"0\"", "True"))->CanRotate());
}

TEST_F(Mosaic, OddAndTinyGridsScatterAndEnd)
{
    // Includes grids with no cells (0, 1) and (0, 2) for the tutorial pair, a single cell that has
    // nothing to change places with, and counts that are cut down to one pixel per cell.
    for (const std::string grid : {"cols=\"3\" rows=\"5\"", "cols=\"1\" rows=\"1\"", "cols=\"2\" rows=\"1\"",
                                   "cols=\"0\" rows=\"3\"", "cols=\"100000\" rows=\"2\"",
                                   "cols=\"100000\" rows=\"100000\""}) {
        for (bool tutorial : {false, true}) {
            auto g = Make(Settings(grid));
            Scatter(*g, tutorial);
            g->Solve();
            // Solve leaves the turns as they are, and a turned piece is not in place, so they are
            // cleared by hand to let the game end.
            for (auto& cell : g->GetCells())
                cell->quarterTurns = 0;
            Run(*g, 2.0f);
            EXPECT_EQ(g->GetState(), MosaicGrid::Finished) << grid << " tutorial " << tutorial;
            g->DrawBackground();
            g->DrawForeground();
        }
    }
}

TEST_F(Mosaic, PairsClickedBackIntoPlaceFinishTheGame)
{
    // Without turning, a piece is in place as soon as it is in its home cell.
    auto grid = Make(Settings("cols=\"3\" rows=\"5\"", "left=\"0\"", "false"));
    Scatter(*grid);
    for (auto& cell : grid->GetCells())
        EXPECT_EQ(cell->quarterTurns, 0);
    // Counted from 0 once the scatter is over.
    grid->Update(1.0f / 60.0f);
    EXPECT_EQ(grid->GetCounter(), grid->PlacedCount());
    ASSERT_LT(grid->PlacedCount(), 15);

    // A round brings at least the chosen piece home and moves no placed one, since its home cell
    // holds another loose piece. So 15 pieces need fewer than 20 rounds.
    for (int round = 0; round < 20 && grid->PlacedCount() < 15; ++round) {
        MosaicCell* piece = nullptr;
        for (auto& cell : grid->GetCells())
            if (!cell->IsInPlace()) {
                piece = cell.get();
                break;
            }
        ASSERT_NE(piece, nullptr);
        grid->Click(In(*grid, piece->row, piece->col));
        ASSERT_EQ(grid->GetState(), MosaicGrid::Selected);
        grid->Click(In(*grid, piece->homeRow, piece->homeCol));
        ASSERT_EQ(grid->GetState(), MosaicGrid::Exchanging);
        // Waits for the flight to end, for at most 200 frames, so that a stuck exchange cannot
        // hang the test.
        for (int i = 0; i < 200 && grid->GetState() == MosaicGrid::Exchanging; ++i)
            grid->Update(1.0f / 60.0f);
        grid->Update(1.0f / 60.0f);
    }
    EXPECT_EQ(grid->GetState(), MosaicGrid::Finishing);
    const auto progress = panel_.With("SetProgress");
    ASSERT_GE(progress.size(), 2u);
    EXPECT_EQ(progress.front(), "0.0");
    EXPECT_EQ(progress.back(), "1");
    // One reset to "0.0" and then one message per piece. Pieces the scatter left at home are
    // counted too, so the total does not depend on the shuffle. The first step is 1 / 15, sent as
    // 0.0666667.
    EXPECT_EQ(progress.size(), 1u + 15u);
    EXPECT_EQ(progress[1], "0.0666667");
    // The finish takes time: not over after about 0.65 s, but over 0.1 s later.
    Run(*grid, 0.65f);
    EXPECT_NE(grid->GetState(), MosaicGrid::Finished);
    Run(*grid, 0.1f);
    EXPECT_EQ(grid->GetState(), MosaicGrid::Finished);
    EXPECT_GT(CountSounds("MosaicSwap"), 0);
}

TEST_F(Mosaic, PlacedPiecesIgnoreClicksAndASecondClickDropsTheSelection)
{
    auto grid = Make(Settings("cols=\"3\" rows=\"5\"", "left=\"0\"", "false"));
    Scatter(*grid);
    grid->Update(1.0f / 60.0f);
    // The scatter may leave no piece at home, so "placed" can stay null and its checks are
    // skipped. A loose piece has to exist.
    MosaicCell* placed = nullptr;
    MosaicCell* loose = nullptr;
    for (auto& cell : grid->GetCells())
        (cell->IsInPlace() ? placed : loose) = cell.get();
    ASSERT_NE(loose, nullptr);
    if (placed) {
        grid->Click(In(*grid, placed->row, placed->col));
        EXPECT_EQ(grid->GetState(), MosaicGrid::Idle);
        EXPECT_EQ(grid->GetSelected(), nullptr);
    }
    // Drops the sounds made so far, so the counts below belong to the two clicks on the loose
    // piece.
    sounds_.clear();
    const int row = loose->row, col = loose->col;
    grid->Click(In(*grid, row, col));
    EXPECT_EQ(grid->GetSelected(), loose);
    EXPECT_EQ(loose->liftState, 1);
    grid->Click(In(*grid, row, col));
    EXPECT_EQ(grid->GetState(), MosaicGrid::Idle);
    EXPECT_EQ(loose->liftState, 2);
    EXPECT_FALSE(loose->flying);
    EXPECT_EQ(CountSounds("ButtonClick"), 2);
    EXPECT_EQ(CountSounds("MosaicSwap"), 0);
    // Long enough for an exchange started by mistake to end and show up as a changed cell.
    Run(*grid, 1.0f);
    EXPECT_EQ(loose->row, row);
    EXPECT_EQ(loose->col, col);
}

TEST_F(Mosaic, TutorialAcceptsOnlyThePrescribedPieces)
{
    auto grid = Make(Settings("cols=\"3\" rows=\"5\"", "left=\"0\"", "false"));
    Scatter(*grid, true);
    // The tutorial pair was exchanged first.
    EXPECT_EQ(grid->PieceAt(0, 2)->homeCol, 1);
    // The two pieces lie in each other's cells, so a single exchange brings both home.
    EXPECT_EQ(grid->PieceAt(0, 1)->homeCol, 2);
    grid->Click(In(*grid, 0, 2));
    EXPECT_EQ(grid->GetState(), MosaicGrid::Idle);  // mode 1 ignores input

    Message step("SetMosaicStateTutorial2");
    grid->AcceptMessage(step);
    EXPECT_EQ(grid->GetMode(), MosaicGrid::TutorialFirst);
    // This cell belongs to the pair but comes second, so the order is enforced as well.
    grid->Click(In(*grid, 0, 1));
    EXPECT_EQ(grid->GetState(), MosaicGrid::Idle);
    grid->Click(In(*grid, 0, 2));
    EXPECT_EQ(grid->GetState(), MosaicGrid::Selected);
    EXPECT_EQ(grid->GetMode(), MosaicGrid::TutorialSecond);
    EXPECT_EQ(Events(), std::vector<std::string>{"OnMosaicClickFirst"});

    // Step two: not the selected piece, not another, only (0, 1).
    grid->Click(In(*grid, 0, 2));
    // An ignored click must also keep the selection, or the second step could not be completed.
    grid->Click(In(*grid, 2, 2));
    EXPECT_EQ(grid->GetState(), MosaicGrid::Selected);
    grid->Click(In(*grid, 0, 1));
    EXPECT_EQ(grid->GetState(), MosaicGrid::Exchanging);
    // The tutorial mode ends with the click itself, while the pieces are still in flight.
    EXPECT_EQ(grid->GetMode(), MosaicGrid::Normal);
    EXPECT_EQ(Events(), (std::vector<std::string>{"OnMosaicClickFirst", "OnMosaicClickSecond"}));
    Run(*grid, 1.5f);
    EXPECT_TRUE(grid->PieceAt(0, 1)->IsInPlace());
    EXPECT_TRUE(grid->PieceAt(0, 2)->IsInPlace());

    // Enters the tutorial step again to show that the reset message leaves it without any click.
    grid->AcceptMessage(Message("SetMosaicStateTutorial2"));
    grid->AcceptMessage(Message("ResetTutorialMosaic"));
    EXPECT_EQ(grid->GetMode(), MosaicGrid::Normal);
}

TEST_F(Mosaic, TurnsOnlyWhenAllowedAndSolveLeavesTurnsAlone)
{
    auto fixed = Make(Settings("cols=\"3\" rows=\"5\"", "left=\"0\"", "false"));
    Scatter(*fixed);
    for (auto& cell : fixed->GetCells()) {
        // Pieces in place are left out, so that a refusal below can be put down to the canRotate
        // setting.
        if (cell->IsInPlace())
            continue;
        // Turn() takes no argument and works on the hovered piece, so the mouse has to move there
        // first.
        fixed->MouseMove(In(*fixed, cell->row, cell->col));
        fixed->Turn();
        EXPECT_FALSE(cell->turning);
    }

    auto grid = Make(Settings("cols=\"3\" rows=\"5\""));
    // A fixed seed makes the scatter repeatable; the checks below need some turned pieces.
    math::SeedRand(7);
    Scatter(*grid);
    int turned = 0;
    for (auto& cell : grid->GetCells())
        turned += cell->quarterTurns != 0;
    EXPECT_GT(turned, 0);
    MosaicCell* piece = grid->GetCells()[4].get();
    // One more quarter turn makes four, which must wrap to 0 and not stay at 4.
    piece->quarterTurns = 3;
    grid->MouseMove(In(*grid, piece->row, piece->col));
    ASSERT_EQ(grid->GetHovered(), piece);
    grid->Turn();
    EXPECT_TRUE(piece->turning);
    Run(*grid, 0.25f);
    EXPECT_EQ(piece->quarterTurns, 0);

    // Solve: everything at home; a piece turned at home stays turned.
    MosaicCell* atHome = nullptr;
    for (auto& cell : grid->GetCells())
        if (cell.get() != piece && cell->quarterTurns != 0)
            atHome = cell.get();
    ASSERT_NE(atHome, nullptr);
    const int turns = atHome->quarterTurns;
    grid->Solve();
    for (auto& cell : grid->GetCells()) {
        EXPECT_EQ(cell->row, cell->homeRow);
        EXPECT_EQ(cell->col, cell->homeCol);
    }
    // The turned piece is home but not in place, which is why the state below is Idle and not
    // Finishing.
    EXPECT_EQ(atHome->quarterTurns, turns);
    EXPECT_EQ(grid->GetState(), MosaicGrid::Idle);
}

TEST_F(Mosaic, HintShakesALoosePieceWhenItsFlightArrives)
{
    auto grid = Make(Settings("cols=\"3\" rows=\"5\"", "left=\"0\"", "false"));
    Scatter(*grid);
    grid->ShowHint();
    EXPECT_EQ(panel_.With("ResetFillable").size(), 1u);
    ASSERT_EQ(grid->GetHintFlightCount(), 2u);
    // The point (565, 21) taken relative to (82, 132) is (483, -111), so the flight begins below
    // the origin of that frame.
    EXPECT_EQ(grid->GetHintStart(), FPoint(565 - 82, 21 - 132));
    sounds_.clear();
    MosaicCell* shaking = nullptr;
    // Stops at the first frame in which a piece shakes, so the sound count below sees the first
    // arrival alone. The second flight lands within the following second.
    for (int i = 0; i < 120 && !shaking; ++i) {
        grid->Update(1.0f / 60.0f);
        for (auto& cell : grid->GetCells())
            if (cell->hinting)
                shaking = cell.get();
    }
    ASSERT_NE(shaking, nullptr);
    EXPECT_FALSE(shaking->IsInPlace());
    EXPECT_EQ(CountSounds("HintEnd"), 1);
    Run(*grid, 1.0f);
    EXPECT_EQ(CountSounds("HintEnd"), 2);

    // Nothing out of place: no hint.
    grid->Solve();
    // Forgets the messages of the first hint, so any entry left after the next call would come
    // from that call.
    panel_.messages.clear();
    grid->ShowHint();
    EXPECT_TRUE(panel_.messages.empty());
}

TEST_F(Mosaic, GridWithoutReceiverPlaysOn)
{
    auto grid = Make(Settings("cols=\"2\" rows=\"2\""));
    // Make() has already set the panel, so it is taken away again before the game starts.
    grid->SetProgressReceiver(nullptr);
    Scatter(*grid);
    grid->ShowHint();
    grid->Solve();
    for (auto& cell : grid->GetCells())
        cell->quarterTurns = 0;
    Run(*grid, 1.0f);
    EXPECT_TRUE(grid->IsFinished());
}

}  // namespace
}  // namespace cardtest
