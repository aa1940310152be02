// The blocks puzzles' section of the state file: its size, a slide and a hold
// that resume, the settings it restores, and damaged sections refused whole.

#include "blocks_support.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>

#include "game/field/FieldState.h"

namespace {

using blockstest::BlocksTest;

// Saves the puzzles into a byte section and loads it into a new container over the same field, or
// damages the bytes first and expects a refusal. The squares are not replaced between saving and
// loading, and the section must agree with the marks they carry. Drag indices and settings sit in
// the shared BlocksDragState, so tests reset them by hand where a restored value has to be told
// from one left over. The offsets below hold for the TwoPuzzles layout.
class BlocksState : public BlocksTest {
protected:
    // A 3 x 2 puzzle with an L of three pieces and a single, and a 2 x 1
    // puzzle with one single.
    void TwoPuzzles()
    {
        LayAndRead(8, 3,
                   "<Blocks><Puzzle x=\"0\" y=\"0\" w=\"3\" h=\"2\"><Endings><Start x=\"0\" y=\"0\"/>"
                   "<End x=\"2\" y=\"1\"/></Endings>"
                   "<Block><Piece x=\"0\" y=\"1\"/><Piece x=\"1\" y=\"1\"/><Piece x=\"1\" y=\"0\"/></Block>"
                   "<Block><Piece x=\"2\" y=\"0\"/></Block></Puzzle>"
                   "<Puzzle x=\"4\" y=\"0\" w=\"2\" h=\"1\"><Block><Piece x=\"0\" y=\"0\"/></Block></Puzzle></Blocks>");
    }
    std::vector<std::uint8_t> Saved() const
    {
        std::vector<std::uint8_t> bytes;
        FieldStateWriter out(bytes);
        // EXPECT rather than ASSERT, because a fatal check returns without a value and cannot
        // stand in a function that returns one.
        EXPECT_TRUE(blocks->SaveState(out));
        return bytes;
    }
    bool Load(const std::vector<std::uint8_t>& bytes)
    {
        FieldStateReader in(bytes);
        return blocks->LoadState(in);
    }
    // A new container on the same field, as a restore after a restart finds it.
    void Fresh()
    {
        // Storing the new container destroys the old one, so references from Block or Puzzle taken
        // before this call are dead after it.
        auto made = std::make_unique<BlocksPuzzles>(field.get());
        blocks = made.get();
        field->features[GameField::kBlocksPuzzles] = std::move(made);
        // The drag indices are shared and outlive the container, so they are cleared here as a
        // restart would leave them.
        BlocksDragState::Get().draggedPuzzle = BlocksDragState::Get().draggedBlock = -1;
    }
    static void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
    {
        // The fields are packed without padding, at offsets such as 19 or 37, so they are copied
        // bytewise instead of through a cast pointer.
        std::memcpy(&bytes[at], &value, 4);
    }
    static float Get32f(const std::vector<std::uint8_t>& bytes, std::size_t at)
    {
        float value = 0;
        std::memcpy(&value, &bytes[at], 4);
        return value;
    }
};

// Offsets in the TwoPuzzles section: marker 0 (18), the hover flag, the count.
constexpr std::size_t kCount = 19;
// The flag at 18 takes one byte and the count at 19 takes four.
constexpr std::size_t kFirstPuzzle = 23;
constexpr std::size_t kColumns = kFirstPuzzle + 14;
constexpr std::size_t kFirstCells = kFirstPuzzle + 22;
// Eight bytes for every square of the area: 3 x 2 squares take 48, from 45 to 93.
constexpr std::size_t kFirstArea = kFirstCells + 8 * 6;
// The 22 bytes before the squares and these 28 after them make up the fixed 50 of a puzzle.
constexpr std::size_t kFirstBlock = kFirstArea + 28;
constexpr std::size_t kFirstBlockState = kFirstBlock + 13;
// The pieces begin 77 bytes into the block, at 198; the other 32 of a block's fixed 109 lie past
// this point.
constexpr std::size_t kFirstPiece = kFirstBlock + 77;

TEST_F(BlocksState, TheSectionIsItsFixedPartThePuzzlesBlocksAndPieces)
{
    TwoPuzzles();
    const std::vector<std::uint8_t> bytes = Saved();
    const std::size_t puzzles = (50 + 8 * 3 * 2) + (50 + 8 * 2 * 1);
    const std::size_t blocksBytes = (109 + 40 * 3) + (109 + 40 * 1) + (109 + 40 * 1);
    // The puzzles take 98 + 66 = 164 bytes and the blocks 229 + 149 + 149 = 527, so with the fixed
    // 133 the section is 824 bytes long.
    EXPECT_EQ(bytes.size(), 133 + puzzles + blocksBytes);
    // Markers, the count, and the first piece with its row before its column.
    EXPECT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 18), "Drag control 0");
    EXPECT_EQ(bytes[kCount], 2);
    EXPECT_EQ(bytes[kColumns], 3);
    // The first piece stands at column 0, row 1. The two differ, so swapped fields would show
    // here.
    EXPECT_EQ(bytes[kFirstPiece], 1) << "row";
    EXPECT_EQ(bytes[kFirstPiece + 4], 0) << "column";
    EXPECT_EQ(std::string(bytes.end() - 14, bytes.end()), "Drag control 3");

    // Read back into a new container on the same squares: the same bytes.
    Fresh();
    ASSERT_TRUE(Load(bytes));
    // Saving again and comparing bytes covers every stored field, including those the checks below
    // do not name.
    EXPECT_EQ(Saved(), bytes);
    EXPECT_EQ(Block(0).pieces.size(), 3u);
    EXPECT_EQ(Puzzle(1).area.x, 4);
    EXPECT_FALSE(Puzzle().hintArmed);
}

TEST_F(BlocksState, ASlideSavedHalfwayGoesOnAfterTheRestore)
{
    TwoPuzzles();
    // Pixel 198 is the middle of column 4. The drag goes 52 pixels right, into column 5, and the
    // release leaves the block between the two.
    Press(5 * 44 - 22, 22);  // the second puzzle's block
    MoveTo(5 * 44 + 30, 22);
    Run(8);
    Release();
    Run(2);
    ASSERT_EQ(Block(0, 1).state, PuzzleBlock::kSliding);
    // Copies, not references: the block they come from is gone after Fresh.
    const FPoint offset = Block(0, 1).offset, direction = Block(0, 1).direction;
    const float speed = Block(0, 1).speed, limit = Block(0, 1).limit;
    const std::vector<std::uint8_t> bytes = Saved();
    Fresh();
    ASSERT_TRUE(Load(bytes));
    PuzzleBlock& block = Block(0, 1);
    EXPECT_EQ(block.state, PuzzleBlock::kSliding);
    EXPECT_EQ(block.offset, offset);
    EXPECT_EQ(block.direction, direction);
    EXPECT_EQ(block.speed, speed);
    EXPECT_EQ(block.limit, limit);
    // The limit of 200 frames, a little over 3 s, turns a slide that never ends into a failed
    // check instead of a hang.
    for (int i = 0; i < 200 && block.state != PuzzleBlock::kIdle; ++i)
        Run(1);
    EXPECT_EQ(CellOf(0, 0, 1), IPoint(5, 0)) << "the slide ends on the next square";
    EXPECT_EQ(At(5, 0).blockPiece, 0);
}

TEST_F(BlocksState, AHoldSavedIsRestoredWithTheDragIndicesAndEndsAtTheRelease)
{
    TwoPuzzles();
    Press(2 * 44 + 22, 22);
    ASSERT_TRUE(Block(1).held);
    const std::vector<std::uint8_t> bytes = Saved();
    // Saved during the hold, then let go, so the hold and the indices 0 and 1 seen after the load
    // can come from the bytes alone.
    Release();
    Fresh();
    ASSERT_TRUE(Load(bytes));
    EXPECT_TRUE(Block(1).held);
    EXPECT_EQ(BlocksDragState::Get().draggedPuzzle, 0);
    EXPECT_EQ(BlocksDragState::Get().draggedBlock, 1);
    blocks->Release();
    EXPECT_FALSE(Block(1).held);
    EXPECT_EQ(BlocksDragState::Get().draggedPuzzle, -1);
}

TEST_F(BlocksState, TheSettingsInForceWhenSavedComeBackWithTheState)
{
    TwoPuzzles();
    DragSettings& s = BlocksDragState::Get().settings;
    s.time_activate = 7;
    s.scatter = 9;
    const std::vector<std::uint8_t> bytes = Saved();
    // Puts the defaults back, so that 7 and 9 must come from the section.
    s = DragSettings();
    Fresh();
    ASSERT_TRUE(Load(bytes));
    EXPECT_EQ(BlocksDragState::Get().settings.time_activate, 7.0f) << "from the last puzzle record";
    EXPECT_EQ(BlocksDragState::Get().settings.scatter, 9.0f);
}

TEST_F(BlocksState, ASolvedPuzzleThatHadOpenedOpensItsPathAgainAtOnce)
{
    LayAndRead(4, 2,
               "<Blocks><Puzzle x=\"0\" y=\"0\" w=\"3\" h=\"1\"><Endings><Start x=\"0\" y=\"0\"/><End x=\"1\" y=\"0\"/>"
               "</Endings><Block><Piece x=\"2\" y=\"0\"/></Block></Puzzle></Blocks>");
    ASSERT_TRUE(Puzzle().solved);
    // Three seconds of frames, enough for the pause and the opening after it.
    Run(64 * 3);
    ASSERT_GE(Puzzle().activateTimer, 1001.0f);
    const std::vector<std::uint8_t> bytes = Saved();
    Fresh();
    ASSERT_TRUE(Load(bytes));
    EXPECT_TRUE(Puzzle().solved);
    // No frame runs after the load, so the timer must already stand past the opening.
    EXPECT_GE(Puzzle().activateTimer, 1001.0f);
}

TEST_F(BlocksState, DamagedSectionsAreRefusedWithThePuzzlesAsTheyWere)
{
    TwoPuzzles();
    const std::vector<std::uint8_t> good = Saved();
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    // Put32 writes whole numbers, so the floats are turned into their bit patterns first.
    std::uint32_t nanBits = 0, farBits = 0, halfBits = 0;
    std::memcpy(&nanBits, &nan, 4);
    // 3.5e22 is a finite number, so a test for finite values would let it through; it takes a
    // range test to refuse it.
    const float far = 3.5e22f, half = 0.5f;
    std::memcpy(&farBits, &far, 4);
    std::memcpy(&halfBits, &half, 4);
    // A case damages the bytes or the board's squares and leaves the other function null. The
    // board cases load a good section that no longer matches the squares.
    const struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        std::function<void()> board;
    } cases[] = {
        {"a huge puzzle count", [](auto& b) { Put32(b, kCount, 100000); }, nullptr},
        {"columns that are not the area's", [](auto& b) { Put32(b, kColumns, 2); }, nullptr},
        {"an area off the board", [](auto& b) { Put32(b, kFirstArea, 0xFFFFFFFFu); }, nullptr},
        {"a block state of 3", [](auto& b) { Put32(b, kFirstBlockState, 3); }, nullptr},
        {"a piece outside its puzzle", [](auto& b) { Put32(b, kFirstPiece, 7); }, nullptr},
        {"a speed that is not a number", [&](auto& b) { Put32(b, kFirstBlock + 4, nanBits); }, nullptr},
        {"an offset beyond the board", [&](auto& b) { Put32(b, kFirstBlock + 17, farBits); }, nullptr},
        {"a direction off the axes", [&](auto& b) { Put32(b, kFirstBlock + 25, halfBits); }, nullptr},
        {"a held block that does not exist", [](auto& b) { Put32(b, b.size() - 18 - 38 - 8 - 4, 5); }, nullptr},
        {"a square that names another block", nullptr, [this] { At(0, 0).blockPiece = 1; }},
        {"a square that names no puzzle", nullptr, [this] { At(7, 2).blockPuzzle = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes = good;
        if (c.damage)
            c.damage(bytes);
        // Laid again for every case, so that a square changed by one case does not decide the
        // next.
        TwoPuzzles();
        if (c.board)
            c.board();
        // A mark the load would overwrite: if it is still there, the refusal came before anything
        // was applied.
        Puzzle().blocks[0]->pieces[0]->cornerMask = 12345;
        // Log lines add up over the cases, so the check is for one more line than before.
        const std::size_t logged = LogCount("the saved state is refused");
        EXPECT_FALSE(Load(bytes));
        EXPECT_EQ(LogCount("the saved state is refused"), logged + 1);
        EXPECT_EQ(Puzzle().blocks[0]->pieces[0]->cornerMask, 12345) << "nothing half-applied";
    }
    // Cut anywhere, the section is refused.
    TwoPuzzles();
    // Tries all lengths from 0 to one byte short of the whole. ASSERT stops at the first length
    // accepted, whose size is then printed.
    for (std::size_t size = 0; size < good.size(); ++size) {
        const std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
        ASSERT_FALSE(Load(cut)) << size;
    }
    // The block's record begins with its slide limit.
    EXPECT_EQ(Get32f(good, kFirstBlock), Block(0).limit);
    // The uncut section still loads after all the refusals, so it was the cut that caused them.
    ASSERT_TRUE(Load(good));
}

}  // namespace
