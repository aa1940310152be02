// Dragging the blocks: impacts and their smoke, the release rules, the axis a
// diagonal drag takes, one moving block per puzzle, the sliding volume, the
// arrival distance and a solution found while the block is held.

#include "blocks_support.h"

namespace {

using blockstest::BlocksTest;

class BlocksDrag : public BlocksTest {
protected:
    // A one-row puzzle of `width` squares with single-square blocks at the columns.
    void Row(int width, std::initializer_list<int> columns)
    {
        std::string element = "<Blocks><Puzzle x=\"0\" y=\"0\" w=\"" + std::to_string(width) + "\" h=\"1\">";
        for (int c : columns)
            element += "<Block><Piece x=\"" + std::to_string(c) + "\" y=\"0\"/></Block>";
        LayAndRead(width + 1, 2, element + "</Puzzle></Blocks>");
    }
    // Runs until the block rests or the frames run out.
    void RunUntilIdle(PuzzleBlock& block, int frames = 640)
    {
        for (int i = 0; i < frames && block.state != PuzzleBlock::kIdle; ++i)
            Run(1);
    }
    bool HasSmoke(const PuzzleBlock& block) const { return block.effects.HasEffects(); }
};

TEST_F(BlocksDrag, AOnePixelPushIntoATakenSquareSnapsBack)
{
    Row(4, {1, 2});
    Press(66, 22);
    ASSERT_EQ(Block(0).state, PuzzleBlock::kGrabbed);
    EXPECT_EQ(BlocksDragState::Get().draggedBlock, 0);
    MoveTo(96, 22);
    Run(1);
    EXPECT_EQ(Block(0).state, PuzzleBlock::kGrabbed) << "the impact leaves it grabbed while held";
    EXPECT_EQ(Block(0).offset, FPoint(0, 0));
    EXPECT_EQ(CellOf(0), IPoint(1, 0));
    EXPECT_EQ(Played("DragStop"), 0);
    // The edge of the puzzle is as hard as a block.
    MoveTo(66, 100);
    Run(1);
    EXPECT_EQ(Block(0).offset, FPoint(0, 0));
    EXPECT_EQ(CellOf(0), IPoint(1, 0));
}

TEST_F(BlocksDrag, ImpactsSmokeAndSoundOnlyFromTheirSpeedOn)
{
    for (float acceleration : {1000.0f, 100.0f}) {
        SCOPED_TRACE(acceleration);
        samples.clear();
        BlocksDragState::Get().settings.acceleration = acceleration;
        Row(4, {0, 3});
        Press(22, 22);
        MoveTo(22 + 150, 22);
        float fastest = 0;
        for (int i = 0; i < 200 && CellOf(0) == IPoint(0, 0); ++i) {
            Run(1);
            fastest = std::max(fastest, Block(0).speed);
        }
        // Two squares on it hits the other block: back to the last whole square.
        ASSERT_EQ(CellOf(0), IPoint(2, 0));
        EXPECT_EQ(Block(0).offset, FPoint(0, 0));
        const bool loud = fastest >= 300;
        EXPECT_EQ(loud, acceleration == 1000.0f) << fastest;
        EXPECT_EQ(Played("DragStop"), loud ? 1 : 0);
        EXPECT_EQ(HasSmoke(Block(0)), loud) << "smoke on the blocked leading face";
        Release();
        RunUntilIdle(Block(0));
    }
}

TEST_F(BlocksDrag, AReleasedBlockGoesOnToTheNextFreeSquareOrStopsBeforeATakenOne)
{
    Row(4, {0});
    Press(22, 22);
    MoveTo(22 + 20, 22);
    Run(8);
    ASSERT_EQ(Block(0).state, PuzzleBlock::kSliding);
    ASSERT_LT(Block(0).offset.x, 20.0f);
    Release();
    RunUntilIdle(Block(0));
    EXPECT_EQ(Block(0).state, PuzzleBlock::kIdle);
    EXPECT_EQ(CellOf(0), IPoint(1, 0)) << "on to the next square's boundary";
    EXPECT_EQ(Block(0).offset, FPoint(0, 0));
    EXPECT_EQ(At(1, 0).blockPiece, 0);
    EXPECT_EQ(At(0, 0).blockPiece, -1);

    Row(4, {0, 2});
    Press(22, 22);
    MoveTo(22 + 150, 22);
    for (int i = 0; i < 200 && Block(0).offset.x < 30; ++i)
        Run(1);
    Release();
    RunUntilIdle(Block(0));
    EXPECT_EQ(CellOf(0), IPoint(1, 0)) << "short of the taken square";
    EXPECT_EQ(BlocksDragState::Get().draggedPuzzle, -1);
}

TEST_F(BlocksDrag, ADiagonalDragTakesTheLargerAxisWhenItIsFree)
{
    const struct Case {
        int dx, dy;
        int blocker;  // column offset of the blocking block from the dragged one, 0 none
        bool blockAbove;
        FPoint direction;
    } cases[] = {
        {30, 20, 0, false, FPoint(1, 0)},
        {30, 20, 1, false, FPoint(0, 1)},
        {20, 30, 0, false, FPoint(0, 1)},
        {20, 30, 0, true, FPoint(1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy << " blocker " << c.blocker << c.blockAbove);
        std::string element = "<Blocks><Puzzle x=\"0\" y=\"0\" w=\"3\" h=\"3\"><Block><Piece x=\"1\" y=\"1\"/></Block>";
        if (c.blocker)
            element += "<Block><Piece x=\"2\" y=\"1\"/></Block>";
        if (c.blockAbove)
            element += "<Block><Piece x=\"1\" y=\"2\"/></Block>";
        LayAndRead(4, 4, element + "</Puzzle></Blocks>");
        Press(66, 66);
        MoveTo(66 + c.dx, 66 + c.dy);
        Run(1);
        // The axis; on its first frame the block may still sway about its square.
        EXPECT_EQ(FPoint(std::fabs(Block(0).direction.x), std::fabs(Block(0).direction.y)), c.direction);
        Release();
        RunUntilIdle(Block(0));
    }
}

TEST_F(BlocksDrag, OneBlockOfAPuzzleMovesAtATime)
{
    LayAndRead(8, 2,
               "<Blocks><Puzzle x=\"0\" y=\"0\" w=\"4\" h=\"1\"><Block><Piece x=\"0\" y=\"0\"/></Block>"
               "<Block><Piece x=\"3\" y=\"0\"/></Block></Puzzle>"
               "<Puzzle x=\"5\" y=\"0\" w=\"2\" h=\"1\"><Block><Piece x=\"0\" y=\"0\"/></Block></Puzzle></Blocks>");
    Press(22, 22);
    MoveTo(60, 22);
    Run(2);
    Release();
    ASSERT_NE(Block(0).state, PuzzleBlock::kIdle);
    Press(3 * 44 + 22, 22);
    EXPECT_EQ(Block(1).state, PuzzleBlock::kIdle);
    EXPECT_EQ(BlocksDragState::Get().draggedPuzzle, -1);
    Press(5 * 44 + 22, 22);
    EXPECT_EQ(Block(0, 1).state, PuzzleBlock::kGrabbed) << "another puzzle's block can be taken";
    EXPECT_EQ(BlocksDragState::Get().draggedPuzzle, 1);
}

TEST_F(BlocksDrag, TheSlidingVolumeFollowsTheSpeed)
{
    for (float top : {500.0f, 0.0f}) {
        SCOPED_TRACE(top);
        BlocksDragState::Get().settings.max_speed = top;
        Row(5, {0});
        Press(22, 22);
        MoveTo(22 + 150, 22);
        Run(6);
        ASSERT_EQ(Block(0).state, PuzzleBlock::kSliding);
        if (top > 0) {
            EXPECT_GT(Block(0).volume, 0.0f);
            EXPECT_FLOAT_EQ(Block(0).volume, Block(0).speed / top);
        } else {
            EXPECT_EQ(Block(0).volume, 0.0f) << "no top speed, no volume";
            EXPECT_LE(Block(0).speed, BlocksDragState::Get().settings.min_speed) << "and no gain";
        }
        Release();
        RunUntilIdle(Block(0), 64 * 60);
    }
}

TEST_F(BlocksDrag, WithoutScatterABlockArrivesOnlyWhenItOvershoots)
{
    for (float scatter : {5.0f, 0.0f}) {
        SCOPED_TRACE(scatter);
        BlocksDragState::Get().settings.scatter = scatter;
        BlocksDragState::Get().settings.acceleration = 100;  // under 2 pixels a frame near the end
        Row(4, {0});
        Press(22, 22);
        MoveTo(22 + 10, 22);
        Run(2);
        Release();
        float farthest = 0;
        for (int i = 0; i < 640 && Block(0).state != PuzzleBlock::kIdle; ++i) {
            Run(1);
            if (Block(0).state != PuzzleBlock::kIdle)
                farthest = std::max(farthest, Block(0).offset.x);
        }
        EXPECT_EQ(CellOf(0), IPoint(1, 0));
        // Still sliding within `scatter` of the square only without scatter.
        if (scatter > 0) {
            EXPECT_LE(farthest, 44.0f - scatter);
        } else {
            EXPECT_GT(farthest, 44.0f - 5.0f);
        }
    }
}

TEST_F(BlocksDrag, APathOpenedByAHeldBlockSolvesThePuzzleAndLetsGo)
{
    // The path runs along row 1; the block on it can step down into the gap.
    LayAndRead(4, 3,
               "<Blocks><Puzzle x=\"0\" y=\"0\" w=\"3\" h=\"2\"><Endings><Start x=\"0\" y=\"1\"/><End x=\"2\" y=\"1\"/>"
               "</Endings><Block><Piece x=\"1\" y=\"1\"/></Block><Block><Piece x=\"0\" y=\"0\"/></Block>"
               "<Block><Piece x=\"2\" y=\"0\"/></Block></Puzzle></Blocks>");
    ASSERT_FALSE(Puzzle().solved);
    Press(66, 66);
    MoveTo(66, 66 - 80);
    for (int i = 0; i < 200 && !Puzzle().solved; ++i) {
        Run(1);
        if (!Puzzle().solved) {
            EXPECT_GT(Block(0).offset.y, -22.5f) << "solved once the block is nearer the next square";
            EXPECT_TRUE(Block(0).held);
        }
    }
    ASSERT_TRUE(Puzzle().solved);
    EXPECT_EQ(Played("ClearEarth"), 1);
    EXPECT_FALSE(Block(0).held);
    EXPECT_EQ(Block(0).state, PuzzleBlock::kIdle);
    EXPECT_EQ(CellOf(0), IPoint(1, 0)) << "snapped to the nearest square";
    EXPECT_EQ(Block(0).offset, FPoint(0, 0));
    EXPECT_EQ(BlocksDragState::Get().draggedPuzzle, -1);
    EXPECT_EQ(At(1, 0).blockPiece, 0);
    EXPECT_EQ(At(1, 1).blockPiece, -1);
    // A solved puzzle's blocks are not taken again.
    Press(66, 22);
    EXPECT_EQ(Block(0).state, PuzzleBlock::kIdle);
}

TEST_F(BlocksDrag, ThePlayMouseTruncatesTheViewOffset)
{
    Row(4, {1});
    field->scroll = FPoint(0.75f, 0);
    // Pixel 43 of the screen is field pixel 43, the last of square 0.
    EXPECT_EQ(blocks->PlayPoint(IPoint(43, 5)), FPoint(43, 5));
    EXPECT_EQ(blocks->EditorPoint(IPoint(43, 5)), FPoint(44, 5));
    blocks->MouseMoveAt(IPoint(43, 5));
    EXPECT_FALSE(Block(0).hover);
    blocks->MouseMoveAt(IPoint(44, 5));
    EXPECT_TRUE(Block(0).hover);
    blocks->MouseMoveAt(IPoint(88, 44));
    EXPECT_TRUE(Block(0).hover) << "the right and top edges count";
}

}  // namespace
