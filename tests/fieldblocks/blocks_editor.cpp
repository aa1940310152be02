// The editor's blocks tool: making puzzles and blocks, growing blocks by
// their handles, resizing, the markers, erasing and the two resets.

#include "blocks_support.h"

namespace {

using blockstest::BlocksTest;

// Drives the blocks tool by presses at field pixels and reads the outcome from two places that
// must agree: the puzzle objects and the squares that name their puzzle and block by index. The
// fixture lays a board of seven columns and four rows and switches the field to edit mode with
// this tool. Some tests call Resize, ToggleMarker or the resets directly, to reach a state without
// depending on where a handle lies.
class BlocksEditor : public BlocksTest {
protected:
    void SetUp() override
    {
        BlocksTest::SetUp();
        field->editMode = true;
        field->editTool = BlocksPuzzles::kTool;
        Lay({"1111111", "1111111", "1111111", "1111111"});
    }
    // A press of the tool at a field pixel.
    void Click(int x, int y, bool right = false)
    {
        // The tool gets the square and the exact pixel, since the pixel tells a handle from the
        // middle of the same square. Pixel (81, 66) gives square (1, 1) by whole division, 15
        // pixels right of its centre at 66.
        blocks->EditorMouseDown(IPoint(x / 44, y / 44), FPoint(static_cast<float>(x), static_cast<float>(y)),
                                BlocksPuzzles::kTool, right);
    }
    void ClickSquare(int c, int r) { Click(c * 44 + 22, r * 44 + 22); }
    // SDL keeps the modifier state until it is set again, so one call covers all the presses that
    // follow it.
    static void Ctrl(bool down) { SDL_SetModState(down ? KMOD_LCTRL : KMOD_NONE); }
};

TEST_F(BlocksEditor, ClicksMakeAPuzzleAndBlocksAndHandlesGrowThem)
{
    ClickSquare(1, 1);
    ASSERT_EQ(blocks->puzzles.size(), 1u);
    EXPECT_EQ(Puzzle().area.width, 1);
    ASSERT_EQ(Puzzle().blocks.size(), 1u);
    EXPECT_EQ(At(1, 1).blockPiece, 0);
    EXPECT_EQ(Block(0).pieces[0]->cornerMask, 0xF0) << "a lone square shows its four outer corners";
    // The right side's handle grows the puzzle, then the block grows into it.
    Click(1 * 44 + 22 + 15, 1 * 44 + 22);
    // Square (2, 1) was outside the puzzle, so the first press widens the area and leaves the
    // block as it is. The second press, at the same pixel, finds the square inside the puzzle and
    // extends the block.
    ASSERT_EQ(Puzzle().area.width, 2);
    EXPECT_EQ(At(2, 1).blockPuzzle, 0);
    EXPECT_EQ(blocks->editResizeHandle, -1);
    blocks->EditorHover(IPoint(1, 1), FPoint(1 * 44 + 22 + 15, 1 * 44 + 22));
    EXPECT_EQ(blocks->editTarget, IPoint(2, 1));
    EXPECT_EQ(blocks->editSource, IPoint(1, 1));
    // The grown-into square's piece, once the block slid in play, re-anchors the texture.
    Block(0).pieces[0]->textureCell = IPoint(5, 5);
    Click(1 * 44 + 22 + 15, 1 * 44 + 22);
    ASSERT_EQ(Block(0).pieces.size(), 2u);
    // blockPiece holds the block's index within its puzzle, not the piece's: the second piece's
    // square says 0 as well.
    EXPECT_EQ(At(2, 1).blockPiece, 0);
    // No square of this board is (5, 5), so equality here proves that growing rewrote the old
    // piece's texture cell too.
    for (const auto& piece : Block(0).pieces)
        EXPECT_EQ(piece->textureCell, piece->cell);
    EXPECT_EQ(Block(0).bounds.width, 2);
    // A set bit is an open side, and bit 2 is the right one.
    EXPECT_EQ(Block(0).pieces[0]->sideMask & 2, 0) << "joined on the right";
}

TEST_F(BlocksEditor, ShrinkingAOneWidePuzzleErasesIt)
{
    ClickSquare(2, 1);
    ClickSquare(5, 1);
    ASSERT_EQ(blocks->puzzles.size(), 2u);
    Ctrl(true);
    // The left side's handle of the first puzzle, with Ctrl: shrink.
    Click(2 * 44 + 22 - 15, 1 * 44 + 22);
    ASSERT_EQ(blocks->puzzles.size(), 1u);
    // A width of 1 less 1 leaves no area, so the puzzle goes and its square gives up the puzzle,
    // the block and the chip ban.
    EXPECT_EQ(At(2, 1).blockPuzzle, -1);
    EXPECT_EQ(At(2, 1).blockPiece, -1);
    EXPECT_FALSE(At(2, 1).noChip);
    // Squares refer to puzzles by position in the list, so the puzzle's own index and its squares'
    // marks must shift together when an earlier puzzle goes.
    EXPECT_EQ(Puzzle().index, 0);
    EXPECT_EQ(At(5, 1).blockPuzzle, 0) << "the rest renumbered";
}

TEST_F(BlocksEditor, GrowingClearsTheStripOfAnotherBlocksPuzzle)
{
    ClickSquare(1, 1);
    ClickSquare(2, 1);  // a second puzzle: the square had none
    ClickSquare(4, 1);
    ASSERT_EQ(blocks->puzzles.size(), 3u);
    // The erase chain of the field reaches the other puzzle.
    ASSERT_TRUE(blocks->Resize(Puzzle(0), 1, 1));
    // Growing right from column 1 takes column 2, the whole of the second puzzle. The one at
    // column 4 moves from index 2 to 1, and its area, squares and blocks must all follow.
    ASSERT_EQ(blocks->puzzles.size(), 2u);
    EXPECT_EQ(Puzzle(0).area.width, 2);
    EXPECT_EQ(At(2, 1).blockPuzzle, 0);
    // The puzzle gained the square but its block did not: Resize changes the area alone.
    EXPECT_EQ(At(2, 1).blockPiece, -1);
    EXPECT_EQ(Puzzle(1).index, 1);
    EXPECT_EQ(Puzzle(1).area.x, 4);
    EXPECT_EQ(At(4, 1).blockPuzzle, 1);
    EXPECT_EQ(Block(0, 1).puzzleIndex, 1);
}

TEST_F(BlocksEditor, ResizingStopsAtTheBoardsEdge)
{
    for (const IPoint& corner : {IPoint(199, 3), IPoint(3, 199)}) {
        blocks->Clear();
        ClickSquare(corner.x, corner.y);
        BlocksPuzzle& puzzle = *blocks->puzzles.back();
        // The second argument is the side: 0 is down, 1 right, 2 up, 3 left. Columns and rows end
        // at 199, so growing right from column 199 or down from row 199 is refused and the area
        // stays 1 x 1.
        EXPECT_FALSE(blocks->Resize(puzzle, corner.x == 199 ? 1 : 0, 1));
        EXPECT_EQ(puzzle.area.width * puzzle.area.height, 1);
        EXPECT_TRUE(blocks->Resize(puzzle, corner.x == 199 ? 3 : 2, 1)) << "the other way it grows";
    }
}

TEST_F(BlocksEditor, ThreeMarkerTogglesReturnABorderSquareToUnmarked)
{
    ClickSquare(0, 0);
    ASSERT_TRUE(blocks->Resize(Puzzle(), 1, 1));
    ASSERT_TRUE(blocks->Resize(Puzzle(), 1, 1));
    ASSERT_TRUE(blocks->Resize(Puzzle(), 0, 1));
    ASSERT_TRUE(blocks->Resize(Puzzle(), 0, 1));
    ASSERT_EQ(Puzzle().area.width, 3);
    ASSERT_EQ(Puzzle().area.height, 3);
    Click(2 * 44 + 22, 1 * 44 + 22);  // without Ctrl the press makes a block
    ASSERT_EQ(Puzzle().blocks.size(), 2u);
    Ctrl(true);
    const IPoint square(0, 1);
    // Pixel (22, 66) is the middle of square (0, 1), on the left border. With Ctrl held, presses
    // there cycle from start to end to no marker.
    Click(22, 66);
    EXPECT_EQ(Puzzle().starts, std::vector<IPoint>{square});
    Click(22, 66);
    EXPECT_TRUE(Puzzle().starts.empty());
    EXPECT_EQ(Puzzle().ends, std::vector<IPoint>{square});
    Click(22, 66);
    EXPECT_TRUE(Puzzle().starts.empty() && Puzzle().ends.empty());
    EXPECT_FALSE(blocks->ToggleMarker(IPoint(1, 1))) << "inside squares take no marker";
    // Growing leaves the right border's marker inside: it goes; the left one stays.
    blocks->ToggleMarker(IPoint(0, 1));
    // At width 3, column 2 is the right border; at width 4 the border is column 3, and (2, 1) in
    // the middle row becomes an inside square.
    blocks->ToggleMarker(IPoint(2, 1));
    Ctrl(false);
    ASSERT_TRUE(blocks->Resize(Puzzle(), 1, 1));
    EXPECT_EQ(Puzzle().starts, std::vector<IPoint>{square});
}

TEST_F(BlocksEditor, ShrinkingDropsThePiecesOfTheLostStrip)
{
    ClickSquare(0, 0);
    ASSERT_TRUE(blocks->Resize(Puzzle(), 1, 1));
    ASSERT_TRUE(blocks->Resize(Puzzle(), 1, 1));
    ClickSquare(2, 0);  // a second block
    Click(37, 22);      // the first block's handle toward column 1
    ASSERT_EQ(Puzzle().blocks.size(), 2u);
    ASSERT_EQ(Block(0).pieces.size(), 2u);
    // Width 3 becomes 2 and column 2 is lost, with the second block's single piece. The first
    // block stands on columns 0 and 1 and keeps both.
    ASSERT_TRUE(blocks->Resize(Puzzle(), 1, -1));
    ASSERT_EQ(Puzzle().blocks.size(), 1u) << "the block left without pieces is deleted";
    EXPECT_EQ(At(2, 0).blockPuzzle, -1);
    EXPECT_EQ(Block(0).pieces.size(), 2u);
    ASSERT_TRUE(blocks->Resize(Puzzle(), 1, -1));
    // Bounds and masks must be worked out again for what is left, here a lone square with its four
    // outer corners.
    EXPECT_EQ(Block(0).pieces.size(), 1u);
    EXPECT_EQ(Block(0).bounds.width, 1);
    EXPECT_EQ(Block(0).pieces[0]->cornerMask, 0xF0);
}

TEST_F(BlocksEditor, TheRightButtonErasesOnePieceAndTheFieldsFullEraseThePuzzle)
{
    ClickSquare(1, 1);
    Click(1 * 44 + 22 + 15, 1 * 44 + 22);
    Click(1 * 44 + 22 + 15, 1 * 44 + 22);
    ASSERT_EQ(Block(0).pieces.size(), 2u);
    field->EraseSquareFeatures(At(2, 1), false);
    ASSERT_EQ(Block(0).pieces.size(), 1u);
    EXPECT_EQ(At(2, 1).blockPiece, -1);
    EXPECT_EQ(At(2, 1).blockPuzzle, 0) << "the square stays in the puzzle";
    Click(66, 66, true);
    EXPECT_TRUE(Puzzle().blocks.empty());
    ClickSquare(1, 1);
    ASSERT_EQ(Puzzle().blocks.size(), 1u);
    // Square (2, 1) holds no piece by now, yet a full erase there takes the whole puzzle,
    // including the block on (1, 1).
    field->EraseSquareFeatures(At(2, 1), true);
    EXPECT_TRUE(blocks->puzzles.empty());
    EXPECT_EQ(At(1, 1).blockPuzzle, -1);
    EXPECT_EQ(At(1, 1).blockPiece, -1);
}

TEST_F(BlocksEditor, TheResetsReturnOrKeepThePiecesAndMovingShiftsWholePuzzles)
{
    ClickSquare(0, 0);
    ASSERT_TRUE(blocks->Resize(Puzzle(), 1, 1));
    // Just the piece's cell is changed, so the squares still name the old place. The reset has to
    // rebuild their marks as well as move the piece home.
    Block(0).pieces[0]->cell = IPoint(1, 0);  // as a slide leaves it
    Puzzle().solved = true;
    Block(0).state = PuzzleBlock::kSliding;
    Block(0).offset = FPoint(5, 0);
    blocks->ResetToStart();
    EXPECT_EQ(CellOf(0), IPoint(0, 0));
    EXPECT_EQ(At(0, 0).blockPiece, 0);
    EXPECT_EQ(At(1, 0).blockPiece, -1);
    EXPECT_FALSE(Puzzle().solved);
    EXPECT_EQ(Block(0).offset, FPoint(0, 0));
    EXPECT_EQ(Block(0).state, PuzzleBlock::kIdle);

    // The same displacement, settled the other way: the current cell becomes the new home.
    Block(0).pieces[0]->cell = IPoint(1, 0);
    blocks->CommitStart();
    EXPECT_EQ(CellOf(0), IPoint(1, 0));
    EXPECT_EQ(Block(0).pieces[0]->home, IPoint(1, 0));
    EXPECT_EQ(At(1, 0).blockPiece, 0);
    EXPECT_EQ(At(0, 0).blockPiece, -1);

    // The puzzle lies wholly inside the rectangle, so area, cells and homes all shift by (2, 1):
    // the piece goes from (1, 0) to (3, 1).
    blocks->MoveCells(IRect(0, 0, 3, 1), IPoint(2, 1));
    EXPECT_EQ(Puzzle().area.x, 2);
    EXPECT_EQ(Puzzle().area.y, 1);
    EXPECT_EQ(CellOf(0), IPoint(3, 1));
    EXPECT_EQ(Block(0).pieces[0]->home, IPoint(3, 1));
    blocks->MoveCells(IRect(0, 0, 3, 1), IPoint(2, 1));
    EXPECT_EQ(Puzzle().area.x, 2) << "a puzzle only partly inside stays";
}

}  // namespace
