// The level editor on the field: painting, the right button's erasing, the
// source, bonus items and receivers, the board's edge, the feature tools'
// dispatch, the toolbar and the part mover.

#include <gtest/gtest.h>

#include <algorithm>

#include "editor_support.h"
#include "foundation/FileListing.h"

namespace {

using edittest::EditorTest;
using edittest::FakePalette;
using Lines = std::vector<std::string>;

// A drag paints each cell it passes through. Four cells on the stroke plus the square laid at (0,
// 0) give the five squares expected. The closing loop compares addresses, because adding to the
// vector can move its elements and leave a stale board index pointing at old storage.
TEST_F(EditorTest, PaintingWithToolTwoMakesEarthTwoSquaresAlongTheDrag)
{
    Lay({"1"});  // one square at (0, 0), away from the stroke
    field->editTool = 2;
    Drag({IPoint(2, 3), IPoint(3, 3), IPoint(4, 3), IPoint(4, 4)});
    for (const IPoint& cell : {IPoint(2, 3), IPoint(3, 3), IPoint(4, 3), IPoint(4, 4)}) {
        ASSERT_TRUE(field->HasSquare(cell.x, cell.y)) << cell.x << "," << cell.y;
        EXPECT_EQ(At(cell.x, cell.y).earth, 2);
    }
    EXPECT_EQ(field->squares.size(), 5u);
    EXPECT_TRUE(field->chain.empty()) << "the editor's presses start no chain";
    // The board index points at the squares of the vector after every stroke.
    for (const Square& square : field->squares)
        EXPECT_EQ(field->GetSquare(square.col, square.row), &square);
}

// Each right press takes off one layer, so six presses are needed: ice, debris, stone, earth 2 to
// 1, earth 1 to 0, then the square itself. After the last one the mask and the vector must be
// empty as well as the board lookup.
TEST_F(EditorTest, TheRightButtonTakesIceDebrisStoneThenEarthThenTheSquare)
{
    // Rows are listed from the highest down, so the first string here is row 1 and the last is row
    // 0. That is why the square marked 2 is found at (0, 1).
    Lay({"2..", "..."});
    Square& s = At(0, 1);
    s.ice = 1;
    s.musor = true;
    s.chip = kDebrisChip;
    s.stone = true;
    // The square lies at row 1: scroll down so that it is clear of the toolbar.
    field->scroll.y = -88;
    field->editTool = 1;
    const IPoint cell(0, 1);
    // Screen y is the board y minus the scroll: row 1 has its centre at 44 + 22 = 66, and a scroll
    // of -88 puts it at 154 on the screen.
    const IPoint at(22, 1 * 44 + 22 + 88);
    // The button is marked down in the input state before the field gets the press and marked up
    // before it gets the release, so the field sees a right press and not a left one.
    auto press = [&] {
        Core::Input::State().OnRightDown();
        field->MouseDown(at);
        Core::Input::State().OnRightUp();
        field->MouseUp(at);
    };
    press();
    EXPECT_EQ(At(0, 1).ice, 0);
    EXPECT_TRUE(At(0, 1).musor);
    press();
    EXPECT_FALSE(At(0, 1).musor);
    EXPECT_TRUE(At(0, 1).stone);
    press();
    EXPECT_FALSE(At(0, 1).stone);
    EXPECT_EQ(At(0, 1).earth, 2);
    press();
    EXPECT_EQ(At(0, 1).earth, 1);
    press();
    EXPECT_EQ(At(0, 1).earth, 0);
    press();
    EXPECT_FALSE(field->HasSquare(cell.x, cell.y));
    EXPECT_EQ(field->MaskAt(cell.x, cell.y), 0);
    EXPECT_TRUE(field->squares.empty());
}

// The first press on a bonus square clears the item, its noChip mark and the anchor that pointed
// at it, yet keeps the square. The empty values are -1 for the item and (-1, -1) for the anchor.
TEST_F(EditorTest, TheRightButtonTakesABonusItemBeforeTheSquare)
{
    Lay({"0", ".", "."});
    At(0, 2).bonusItem = 3;
    At(0, 2).noChip = true;
    field->bonusItemAnchor = IPoint(0, 2);
    field->editTool = 0;
    RightClick(IPoint(0, 2));
    EXPECT_EQ(At(0, 2).bonusItem, -1);
    EXPECT_FALSE(At(0, 2).noChip);
    EXPECT_EQ(field->bonusItemAnchor, IPoint(-1, -1));
    EXPECT_TRUE(field->HasSquare(0, 2));
}

// The source tool is a one-shot: after the click the editor is back at tool 0. The old source
// square drops from earth 3 to 0, and the empty target cell gets a square of its own, also with
// earth 0.
TEST_F(EditorTest, ToolFiveMovesTheSourceAndLeavesToolZero)
{
    Lay({"....", "....", "3...", "...."});
    field->energySource = IPoint(0, 1);
    field->editTool = GameField::kToolSource;
    Click(IPoint(3, 3));
    EXPECT_EQ(field->energySource, IPoint(3, 3));
    EXPECT_EQ(field->editTool, 0);
    EXPECT_EQ(At(0, 1).earth, 0) << "the old source square";
    ASSERT_TRUE(field->HasSquare(3, 3));
    EXPECT_EQ(At(3, 3).earth, 0);
}

TEST_F(EditorTest, AppliedToolsChangeTheSquareTheyHit)
{
    // One row of the table: the tool, a label for failure traces, the check to run after the
    // click, and the ice the square starts with. The checks are plain function pointers, so their
    // lambdas must not capture anything.
    struct Case {
        int tool;
        const char* what;
        void (*check)(const Square&);
        int ice = 0;
    };
    const Case cases[] = {
        {GameField::kToolIce, "ice", [](const Square& s) { EXPECT_EQ(s.ice, 1); }},
        {GameField::kToolStone, "stone",
         [](const Square& s) {
             EXPECT_TRUE(s.stone);
             EXPECT_EQ(s.earth, 1);
             // Several picture cells are accepted here and in the debris case, so the checks test
             // the allowed values and not one fixed cell.
             EXPECT_GE(s.stoneCell, 1);
             EXPECT_LE(s.stoneCell, 4);
         }},
        {GameField::kToolDebris, "debris",
         [](const Square& s) {
             EXPECT_TRUE(s.musor);
             EXPECT_EQ(s.chip, kDebrisChip);
             EXPECT_TRUE(s.debrisCell == 2 || s.debrisCell == 3);
         }},
        {GameField::kToolInvisible, "invisible",
         [](const Square& s) {
             EXPECT_TRUE(s.invisible);
             EXPECT_TRUE(s.noChip);
             EXPECT_EQ(s.earth, 0);
         }},
        {GameField::kToolFake, "fake",
         [](const Square& s) {
             EXPECT_FALSE(s.invisible);
             EXPECT_TRUE(s.noChip);
         }},
        {3, "earth 3 over ice",
         [](const Square& s) {
             EXPECT_EQ(s.earth, 3);
             EXPECT_EQ(s.ice, 0);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The board is laid afresh for each tool so that no case inherits marks from the one
        // before. Row 3 is used; the square starts with earth 2, so a result of 0, 1 or 3 shows
        // that the tool itself set it.
        Lay({"A", ".", ".", "."});
        At(0, 3).ice = c.ice;
        At(0, 3).earth = 2;
        field->editTool = c.tool;
        Click(IPoint(0, 3));
        ASSERT_TRUE(field->HasSquare(0, 3));
        c.check(At(0, 3));
    }
    // On an empty cell the stone, debris and no-chip tools make their square.
    for (const Case& c : cases) {
        // Ice is left out because it makes no square on an empty cell, as the clicks further down
        // show. Plain earth is left out too: painting on empty cells is covered by the stroke test
        // at the top.
        if (c.tool == GameField::kToolIce || c.tool == 3)
            continue;
        SCOPED_TRACE(std::string("new ") + c.what);
        Lay({".", ".", ".", "."});
        field->editTool = c.tool;
        Click(IPoint(0, 3));
        ASSERT_TRUE(field->HasSquare(0, 3));
        c.check(At(0, 3));
    }
    // Ice needs a square with a chip.
    Lay({"x", ".", ".", "."});
    // Two ways for ice to have no effect: (0, 3) has a square without a chip and keeps ice 0,
    // while (0, 2) has no square and must not gain one.
    field->editTool = GameField::kToolIce;
    Click(IPoint(0, 3));
    Click(IPoint(0, 2));
    EXPECT_EQ(At(0, 3).ice, 0);
    EXPECT_FALSE(field->HasSquare(0, 2));
    // The erasing tool takes the square out of the board and the vector.
    Lay({"A", ".", ".", "."});
    field->editTool = GameField::kToolErase;
    Click(IPoint(0, 3));
    EXPECT_FALSE(field->HasSquare(0, 3));
    EXPECT_TRUE(field->squares.empty());
}

// An arrow cell lives in the mask alone, with no square behind it. A rebuild that derived the mask
// from the squares only would lose it, so the test adds a square elsewhere and looks at the mask
// again before erasing the arrow.
TEST_F(EditorTest, ArrowCellsStayInTheMaskWhileTheBoardIsRepainted)
{
    Lay({"..", "..", ".."});
    field->editTool = GameField::kToolArrow;
    Click(IPoint(1, 2));
    EXPECT_EQ(field->MaskAt(1, 2), 1);
    EXPECT_FALSE(field->HasSquare(1, 2));
    field->editTool = 0;
    Click(IPoint(0, 2));  // a new square rebuilds the index
    EXPECT_EQ(field->MaskAt(1, 2), 1);
    field->editTool = GameField::kToolArrow;
    RightClick(IPoint(1, 2));
    EXPECT_EQ(field->MaskAt(1, 2), 0);
}

TEST_F(EditorTest, ADraggedBonusItemTakesTheLargerDistanceAsItsPower)
{
    Lay({"....", "....", "....", "...."});
    field->editTool = GameField::kToolAddBonus;
    // x 418, y 110: the palette's first column and row, kind 0.
    Click(IPoint(9, 2));
    ASSERT_EQ(field->bonusItemChoice, 0);
    EXPECT_EQ(field->bonusPowerChoice, 3);
    Click(IPoint(2, 3));
    ASSERT_TRUE(field->HasSquare(2, 3));
    EXPECT_EQ(At(2, 3).bonusItem, 0);
    EXPECT_EQ(At(2, 3).bonusPower, 2);
    EXPECT_TRUE(At(2, 3).noChip);
    // Placing the item switches from the adding tool to the editing tool and uses up the palette
    // choice. The next click on the cell therefore picks the item up and does not place a second
    // one.
    EXPECT_EQ(field->editTool, GameField::kToolEditBonus);
    EXPECT_EQ(field->bonusItemChoice, -1);

    // Picking it up and letting go on its own cell anchors it there.
    Click(IPoint(2, 3));
    EXPECT_EQ(field->bonusItemAnchor, IPoint(2, 3));
    EXPECT_EQ(At(2, 3).bonusItem, 0);
    // A drag elsewhere sets the anchored item's power: max(3, 2) = 3.
    Drag({IPoint(2, 5), IPoint(5, 5)});
    EXPECT_EQ(At(2, 3).bonusPower, 3);
    EXPECT_FALSE(field->HasSquare(5, 5));

    // A lifted item moves to the release cell with its power.
    Down(IPoint(2, 3));
    EXPECT_EQ(At(2, 3).bonusItem, -1);
    Move(IPoint(7, 4));
    Up(IPoint(7, 4));
    ASSERT_TRUE(field->HasSquare(7, 4));
    EXPECT_EQ(At(7, 4).bonusItem, 0);
    EXPECT_EQ(At(7, 4).bonusPower, 3);
}

TEST_F(EditorTest, NothingIsMadeBeyondTheBoardsLastColumnOrRow)
{
    Lay({"0"});
    // At the largest scroll the cell under the mouse is column 200.
    field->scroll.x = static_cast<float>(GameField::kEditorScrollLimit - 22);
    // Screen row 2 has its centre at 110; with 88 added that is 198, which is board row 4. The
    // mask is therefore checked at (200, 4).
    field->scroll.y = 88;
    const int tools[] = {0, 2, GameField::kToolStone, GameField::kToolDebris, GameField::kToolArrow, GameField::kToolSource};
    for (int tool : tools) {
        SCOPED_TRACE(tool);
        field->editTool = tool;
        // Press, move and release are all sent beyond the edge, since a tool may act on any of the
        // three. One square, an empty mask and an unset source show that none of them did.
        Down(IPoint(0, 2));
        Move(IPoint(1, 2));
        Up(IPoint(1, 2));
    }
    EXPECT_EQ(field->squares.size(), 1u);
    EXPECT_EQ(field->usedWidth, 2);
    EXPECT_EQ(field->MaskAt(200, 4), 0);
    EXPECT_EQ(field->energySource, IPoint(-1, -1));
}

// Fixture for the receiver tool. It has the field services hand out plain 3 by 3 receivers, and it
// sets a level time of 90 that a new receiver is expected to take as its initTime.
class EditorReceiverTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        FieldServices::Get().EnergyReceiver = [] {
            return std::unique_ptr<FieldReceiver>(new playtest::PlainReceiver(0, 0, 3, 3));
        };
        field->editTool = GameField::kToolReceiver;
        field->levelTime = 90;
    }
};

TEST_F(EditorReceiverTest, APressMakesAThreeByThreeReceiverAroundItAndEdgesToggleItsSides)
{
    Lay({"......", "......", "......", "......", "......", "......"});
    field->receiverKindChoice = 2;
    Click(IPoint(4, 4));
    ASSERT_EQ(field->receivers.size(), 1u);
    // This reference points into the receiver owned by the field, so it is good only until the
    // right click near the end deletes it. The checks after that go through the field again.
    const FieldReceiver& r = *field->receivers[0];
    EXPECT_EQ(IPoint(r.x, r.y), IPoint(3, 3));
    EXPECT_EQ(r.width, 3);
    EXPECT_EQ(r.element, 2);
    EXPECT_EQ(r.initTime, 90);
    // Cells are stored by column with a stride of 5, so the index is x * 5 + y relative to the
    // corner. Each inner cell holds four side bits: 15 has all sides open, 0 has all closed.
    EXPECT_EQ(r.cells[0], 15);
    EXPECT_EQ(r.cells[3 * 5], 0) << "outside the rectangle closed";
    EXPECT_EQ(field->selectedReceiver, 0);
    // The choice is consumed by the press that makes the receiver. With it back at -1, later
    // presses on the receiver toggle sides and make no new one.
    EXPECT_EQ(field->receiverKindChoice, -1);
    EXPECT_EQ(r.cameraSens, 0);

    // 3 px into the first column: the left side of (3, 3) closes.
    const IPoint leftEdge(3 * 44 + 3, 3 * 44 + 22);
    field->MouseDown(leftEdge);
    field->MouseUp(leftEdge);
    // The left side is bit 0, so closing it turns 15 into 14.
    EXPECT_EQ(r.cells[0], 14);
    EXPECT_EQ(r.cameraSens, 1) << "round(sqrt(2))";
    // Beyond 35 px into the last row on the top cell: bit 3.
    const IPoint top(4 * 44 + 22, 5 * 44 + 40);
    field->MouseDown(top);
    field->MouseUp(top);
    // The press was in board cell (4, 5), which is column 1, row 2 of a receiver whose corner is
    // (3, 3). Clearing bit 3 takes 8 from 15 and leaves 7.
    EXPECT_EQ(r.cells[1 * 5 + 2], 15 - 8);
    // The middle opens nothing.
    Click(IPoint(4, 4));
    EXPECT_EQ(r.cells[1 * 5 + 1], 15);

    // The right button with the receiver tool deletes it.
    RightClick(IPoint(4, 4));
    EXPECT_TRUE(field->receivers.empty());
    EXPECT_EQ(field->selectedReceiver, -1);
}

TEST_F(EditorReceiverTest, NoReceiverAtTheBoardsEdge)
{
    // Scrolled down by two rows: screen row 2 is board row 0.
    field->scroll.y = -88;
    // With the scroll these are board cells (0, 2), (5, 0) and (5, 2). A 3 by 3 receiver centred
    // on the first would need column -1 and on the second row -1; the third fits with its corner
    // at (4, 1).
    for (const IPoint& screenCell : {IPoint(0, 4), IPoint(5, 2), IPoint(5, 4)}) {
        field->receiverKindChoice = 1;
        Click(screenCell);
    }
    ASSERT_EQ(field->receivers.size(), 1u) << "column 0 and row 0 make none";
    EXPECT_EQ(IPoint(field->receivers[0]->x, field->receivers[0]->y), IPoint(4, 1));
    // Screen column 5 now shows board column 199. A receiver centred there would need column 200,
    // so it is refused, and the choice is reset to -1 even though nothing was made.
    field->scroll.x = static_cast<float>(199 * 44 - 5 * 44);
    field->receiverKindChoice = 1;
    Click(IPoint(5, 4));  // column 199
    EXPECT_EQ(field->receivers.size(), 1u);
    EXPECT_EQ(field->receiverKindChoice, -1);
}

// Each installed collection writes its calls to one shared journal under its own prefix, so the
// single comparison checks which collection was called, with what, and in what order across all
// five.
TEST_F(EditorTest, FeatureToolsGoToTheirCollections)
{
    Lay({".....", ".....", ".....", "....."});
    Install(GameField::kBombFields, "bombs ");
    Install(GameField::kBlocksPuzzles, "blocks ");
    Install(GameField::kPreInstalledChips, "chips ");
    Install(GameField::kSnapGadgets, "snap ");
    Install(GameField::kEnergySpeedFields, "speed ");

    field->editTool = GameField::kToolBombs;
    Drag({IPoint(2, 3), IPoint(3, 3)});
    // A right press reaches the collection as a press marked with "!" in the journal, and its
    // release looks like any other.
    RightClick(IPoint(2, 3));
    field->editTool = GameField::kToolBlocks;
    Click(IPoint(1, 2));
    field->editTool = GameField::kToolPreInstalled;
    // The wheel works at the mouse, which stays at (0, 0) here.
    field->MouseWheel(1);
    field->editTool = GameField::kToolSnap;
    field->MouseWheel(-1);
    field->editTool = GameField::kToolSpeed;
    Click(IPoint(0, 3));
    // The collections do not all get the same events: bombs and speed fields receive press and
    // release, while a click with the blocks tool passes on the press alone.
    EXPECT_EQ(journal, (Lines{"bombs down 30 (2,3)", "bombs move 30 (3,3)", "bombs up 30 (3,3)", "bombs down! 30 (2,3)",
                              "bombs up 30 (2,3)", "blocks down 24 (1,2)", "chips wheel 1 (0,0)", "snap wheel -1 (0,0)",
                              "speed down 27 (0,3)", "speed up 27 (0,3)"}));
}

// Each call removes the first link it finds, in the order tubes, barriers, rings, blocks, chips.
// Five links give five true results and the sixth call returns false. The receiver goes along with
// one of these calls and needs none of its own.
TEST_F(EditorTest, ErasingTakesTheReceiverAndTheFirstLinkInOrder)
{
    Lay({"...", "...", "0.."});
    field->receivers.push_back(std::make_unique<playtest::PlainReceiver>(0, 0, 3, 3));
    Install(GameField::kTubesPuzzles, "tubes ");
    Install(GameField::kBarriers, "barriers ");
    Install(GameField::kRingsPuzzles, "rings ");
    Install(GameField::kBlocksPuzzles, "blocks ");
    Install(GameField::kPreInstalledChips, "chips ");
    Square& s = At(0, 0);
    s.tubePuzzle = 0;
    s.barrier = 0;
    s.ring = 1;
    s.blockPuzzle = 2;
    s.preinstalled = true;
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(field->EraseSquareFeatures(s, true)) << i;
    EXPECT_FALSE(field->EraseSquareFeatures(s, true));
    EXPECT_TRUE(field->receivers.empty());
    // The chips are asked whenever no other link is there: their coloured
    // entries are kept apart from the square's mark.
    EXPECT_EQ(journal, (Lines{"tubes erase (0,0)", "barriers erase (0,0)", "rings erase (0,0)", "blocks erase (0,0)",
                              "chips erase (0,0)", "chips erase (0,0)"}));
}

TEST_F(EditorTest, TheToolbarPicksToolsAndSkipsPalettesThatAreNotLoaded)
{
    Lay({"."});
    Click(IPoint(2, 0));  // x 110, y 22: tool 2
    EXPECT_EQ(field->editTool, 2);
    // The top strip gives 40 px to each entry. Entry 18 is not a tool: it opens the right panel,
    // which must be shown before the presses below can pick from it.
    field->MouseDown(IPoint(18 * 40 + 5, 20));
    EXPECT_TRUE(field->rightPanelShown);
    // The right panel: x from 757 gives 19 + (y - 44) / 40.
    field->MouseDown(IPoint(770, 44 + 3 * 40 + 5));
    EXPECT_EQ(field->editTool, 22);
    // x 730 lies left of 757 and so in the panel's other column, where row 1 is tool 29.
    field->MouseDown(IPoint(730, 44 + 1 * 40 + 5));
    EXPECT_EQ(field->editTool, 29);
    field->MouseDown(IPoint(8 * 40 + 5, 20));
    EXPECT_EQ(field->editTool, GameField::kToolDecoration);

    field->MouseDown(IPoint(7 * 40 + 5, 20));  // the receiver palette is not loaded
    EXPECT_EQ(LogCount("\"RecSelecter\" of the layer \"RecSelecter\" is not loaded"), 1);
}

TEST_F(EditorTest, TheFileToolListsTheLevelsByName)
{
    // Two level files and one text file: the list must leave out notes.txt and show the others
    // without their extension.
    std::filesystem::create_directories(work_ / "Levels");
    for (const char* name : {"t01.xml", "il2.xml", "notes.txt"})
        testsupport::WriteFile(work_ / (std::string("Levels/") + name), "<Level/>");
    LoadPalettes({{"EditorFileList", {"EditorFileList"}}});
    field->levelName = "t01";
    field->MouseDown(IPoint(10 * 40 + 5, 20));
    Lines sent = FakePalette::Sent();
    // The slice below drops one entry at the front and three at the back, so a shorter list would
    // make its iterators invalid. The assertion stops the test before that.
    ASSERT_GE(sent.size(), 5u);
    EXPECT_EQ(sent.front(), "EditorFileList:Clear=");
    Lines items(sent.begin() + 1, sent.end() - 3);
    // Directory order is not specified, so the items in the middle are sorted before comparing.
    // The clearing call at the front and the three settings at the end are checked in their sent
    // order.
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (Lines{"EditorFileList:AddItem=il2", "EditorFileList:AddItem=t01"}));
    EXPECT_EQ(Lines(sent.end() - 3, sent.end()),
              (Lines{"EditorFileList:SetDestLayer=GameLayer", "EditorFileList:SetDestWidget=GameField",
                     "EditorFileList:SetLevelName=t01"}));
}

TEST_F(EditorTest, TheDecorationToolSelectsUnderThePointerAndItsSlidersTurnTheSelection)
{
    auto below = std::make_shared<edittest::TestDecoration>(1, 1, IRect(100, 150, 40, 40));
    auto above = std::make_shared<edittest::TestDecoration>(2, 1, IRect(110, 160, 40, 40));
    field->decorations = {below, above};
    // The sliders the layer's field makes when it is built.
    for (const int y : {85, 70, 55})
        field->editorSliders.push_back(std::make_unique<SliderBar>(false, 330, y, 150, 6, 14));
    field->editTool = GameField::kToolDecoration;
    // The two rectangles overlap and (120, 170) is inside both, so the order in the vector decides
    // which one is selected.
    field->MouseDown(IPoint(120, 170));
    field->MouseUp(IPoint(120, 170));
    EXPECT_EQ(field->selectedDecoration, above) << "the last one under the pointer";
    // Selecting loads the sliders from the decoration: an angle of 90 out of 360 is 0.25. On a 150
    // px track that is 37.5 px, hence the tolerance of one pixel.
    EXPECT_NEAR(field->editorSliders[0]->GetValue(), 0.25f, 1.0f / 150) << "whole pixels of the track";
    EXPECT_NEAR(field->editorSliders[2]->GetValue(), 0.25f, 1.0f / 150);

    // The first slider runs from (330, 85) over 150 pixels: its end is 360 degrees.
    Core::Input::State().OnLeftDown();
    field->MouseDown(IPoint(330 + 75, 85));
    field->MouseMove(IPoint(330 + 150, 85));
    Core::Input::State().OnLeftUp();
    field->MouseUp(IPoint(330 + 150, 85));
    EXPECT_FLOAT_EQ(above->angle, 360.0f);
    EXPECT_EQ(field->editorSliders[0]->GetText(), "angle : 360");
    EXPECT_FALSE(field->editorSliders[0]->IsHeld());
    EXPECT_FLOAT_EQ(below->angle, 90.0f);

    RightClick(IPoint(9, 9));
    EXPECT_FALSE(field->selectedDecoration) << "the right button deselects";
}

// Adds nothing to the editor fixture; it gives the part mover's tests a suite name of their own.
class PartMoveTest : public EditorTest {};

// Rectangles are x, y, width, height. A part may contain a rings puzzle or receiver whole or not
// at all. The receiver covers 3 to 5 both ways, so a part over 2 to 3 cuts it and one over 2 to 5
// holds it.
TEST_F(PartMoveTest, AMoveThatWouldCutARingsPuzzleOrAReceiverIsRefused)
{
    Lay({"000000", "000000", "000000", "000000", "000000", "000000"});
    At(0, 0).ring = 0;
    At(1, 0).ring = 0;
    field->receivers.push_back(std::make_unique<playtest::PlainReceiver>(3, 3, 3, 3));
    EXPECT_FALSE(field->CanPlacePart(IRect(0, 0, 1, 1))) << "half the rings puzzle";
    EXPECT_TRUE(field->CanPlacePart(IRect(0, 0, 2, 1)));
    EXPECT_FALSE(field->CanPlacePart(IRect(2, 2, 2, 2))) << "a corner of the receiver";
    EXPECT_TRUE(field->CanPlacePart(IRect(2, 2, 4, 4)));
    EXPECT_FALSE(field->CanPlacePart(IRect(199, 0, 2, 1))) << "off the board";

    const std::vector<Square> before = field->squares;
    // A refused move returns 1 and leaves the board as it was; a successful one, as in the next
    // test, returns 0.
    EXPECT_EQ(field->MoveFieldPart(IRect(0, 0, 1, 1), IPoint(0, 8)), 1);
    EXPECT_EQ(field->squares.size(), before.size());
    EXPECT_EQ(At(0, 0).ring, 0);
    EXPECT_FALSE(field->HasSquare(0, 8));
}

TEST_F(PartMoveTest, APartMovesWithItsReceiverAndSourceAndClearsItsTarget)
{
    Lay({"......", "......", "12....", "e3..0.", "......"});
    Install(GameField::kTubesPuzzles, "tubes ");
    field->receivers.push_back(std::make_unique<playtest::PlainReceiver>(0, 1, 2, 3));
    At(4, 1).tubePuzzle = 0;  // in the target: its link goes
    // The point is an offset, not the new corner: the source goes from (0, 1) to (4, 1), and the
    // square with earth 2 from (1, 2) to (5, 2).
    ASSERT_EQ(field->MoveFieldPart(IRect(0, 1, 2, 3), IPoint(4, 0)), 0);
    EXPECT_EQ(field->energySource, IPoint(4, 1));
    EXPECT_EQ(IPoint(field->receivers[0]->x, field->receivers[0]->y), IPoint(4, 1));
    EXPECT_EQ(At(5, 2).earth, 2);
    EXPECT_EQ(At(5, 1).earth, 3);
    EXPECT_EQ(At(5, 2).position.x, 5 * 44.0f);
    EXPECT_FALSE(field->HasSquare(0, 1));
    EXPECT_EQ(At(4, 1).tubePuzzle, -1);
    // The target's old link is erased before the collection is told about the moving cells. In the
    // other order the erase at (4, 1) could hit something that had just arrived there.
    EXPECT_EQ(journal, (Lines{"tubes erase (4,1)", "tubes move cells 0,1 by 4,0"}));
}

// The lowest column is 5 and the lowest row 3, so everything shifts by -4 columns and -2 rows,
// that is -176 and -88 px. Scroll and decorations shift by the same amount, which keeps the
// picture still on the screen.
TEST_F(PartMoveTest, NormalisingMovesTheBoardToOneOneAndKeepsTheViewStill)
{
    field->squares.clear();
    for (const IPoint& cell : {IPoint(5, 3), IPoint(6, 3), IPoint(5, 4), IPoint(8, 6)})
        field->squares.emplace_back(cell.x, cell.y);
    field->energySource = IPoint(6, 3);
    // The squares were put into the vector by hand, so the board index must be rebuilt, and only
    // after the last one, since adding more could move them in memory.
    field->RebuildBoard();
    auto decoration = std::make_shared<edittest::TestDecoration>(1, 1, IRect(300, 200, 40, 40));
    field->decorations.push_back(decoration);
    field->scroll = FPoint(220, 132);
    const IPoint screen(100, 50);
    const IPoint before = field->ScreenToCell(screen);

    field->editTool = GameField::kToolMovePart;
    Key(-115);  // F4
    EXPECT_TRUE(field->HasSquare(1, 1));
    EXPECT_TRUE(field->HasSquare(2, 1));
    EXPECT_TRUE(field->HasSquare(1, 2));
    EXPECT_TRUE(field->HasSquare(4, 4));
    EXPECT_FALSE(field->HasSquare(5, 3));
    EXPECT_EQ(field->energySource, IPoint(2, 1));
    EXPECT_EQ(field->scroll.x, 220 - 4 * 44.0f);
    EXPECT_EQ(field->scroll.y, 132 - 2 * 44.0f);
    EXPECT_EQ(field->ScreenToCell(screen), IPoint(before.x - 4, before.y - 2));
    EXPECT_EQ(decoration->rect, IRect(300 - 176, 200 - 88, 40, 40));
}

// Follows one part from selection to the final move. The source rectangle is what will be moved
// and the target is where it goes; the modifier key decides whether an arrow shifts the target or
// resizes both.
TEST_F(PartMoveTest, TheKeysSelectMoveAndResizeAPart)
{
    Lay({"......", ".2....", "......", "......", "0....."});
    field->editTool = GameField::kToolMovePart;
    Click(IPoint(0, 0 + 2));  // (0, 2)
    ASSERT_TRUE(field->partSelecting);
    EXPECT_EQ(field->partSource, IRect(0, 2, 1, 1));
    // Shift + arrows move the target only.
    SDL_SetModState(KMOD_LSHIFT);
    Key(-39);
    Key(-38);
    EXPECT_EQ(field->partTarget, IRect(1, 3, 1, 1));
    EXPECT_EQ(field->partSource, IRect(0, 2, 1, 1));
    Key(-37);
    Key(-37);
    EXPECT_EQ(field->partTarget, IRect(0, 3, 1, 1)) << "not past column 0";
    // The left Control key grows, the right one shrinks.
    SDL_SetModState(KMOD_LCTRL);
    Key(-39);
    Key(-38);
    EXPECT_EQ(field->partSource, IRect(0, 2, 2, 2));
    EXPECT_EQ(field->partTarget, IRect(0, 3, 2, 2));
    SDL_SetModState(KMOD_RCTRL);
    Key(-39);
    // Shrinking takes the column or row at the low end: the corner steps from (0, 2) to (1, 2)
    // while the width drops from 2 to 1, so the far side stays where it was.
    EXPECT_EQ(field->partSource, IRect(1, 2, 1, 2));
    Key(-38);
    EXPECT_EQ(field->partSource, IRect(1, 3, 1, 1));
    Key(-38);
    EXPECT_EQ(field->partSource, IRect(1, 3, 1, 1)) << "never below one square";
    // The modifier state is global to SDL, so it is cleared here for the Enter key below and for
    // the tests that run later.
    SDL_SetModState(KMOD_NONE);

    // Enter carries out the move. The part is down to the square at (1, 3) with earth 2, and its
    // target is one row higher, so the earth ends up at (1, 4) and the selection follows it.
    Key(13);
    EXPECT_EQ(field->partSource, field->partTarget);
    EXPECT_EQ(At(1, 4).earth, 2);
}

}  // namespace
