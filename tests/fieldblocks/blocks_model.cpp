// The blocks puzzles' model: the level element and its refusals, the written
// element, the drag settings, the solve test and the opening after a solution.

#include "blocks_support.h"

#include <tinyxml.h>

#include "foundation/XmlAttributes.h"

namespace {

using blockstest::BlocksTest;

// Feeds level text to the puzzles and checks the model that comes out: what is refused, how the
// rest is numbered, and how the element is written back. Reading a level also runs the solve test,
// so a puzzle whose path is free is solved before the first frame. The later tests step frames to
// check the timers that follow a solution or lead to the hint. Drag settings live in the shared
// BlocksDragState, outside any one puzzle.
class BlocksModel : public BlocksTest {
protected:
    // Returns the printed text of a whole document, with the Blocks element inside a Level root,
    // so a caller that wants to read it back must cut the element out.
    std::string Written()
    {
        TiXmlDocument document;
        TiXmlElement* root = Xml::AddChild(&document, "Level");
        blocks->WriteLevel(*root);
        TiXmlPrinter printer;
        document.Accept(&printer);
        return printer.Str();
    }
};

// A 3 x 2 puzzle at the corner whose two-piece block stands between the
// start and the end, and a lone square block above the end.
const char* const kBarred =
    "<Blocks><Puzzle x=\"0\" y=\"0\" w=\"3\" h=\"2\"><Endings><End x=\"2\" y=\"0\"/><Start x=\"0\" y=\"0\"/></Endings>"
    "<Block free=\"1\"><Piece x=\"1\" y=\"0\"/><Piece x=\"1\" y=\"1\"/></Block>"
    "<Block><Piece x=\"2\" y=\"1\"/></Block></Puzzle></Blocks>";

TEST_F(BlocksModel, ALevelReadsItsPuzzlesAndSkipsOverlapsDoublesAndStrays)
{
    LayAndRead(10, 3,
               "<Blocks>"
               "<Puzzle x=\"0\" y=\"0\" w=\"3\" h=\"2\"><Endings><Start x=\"0\" y=\"0\"/><End x=\"2\" y=\"0\"/></Endings>"
               "<Block free=\"1\"><Piece x=\"1\" y=\"0\"/><Piece x=\"1\" y=\"1\"/></Block>"
               "<Block><Piece x=\"1\" y=\"0\"/><Piece x=\"5\" y=\"0\"/></Block>"
               "<Block><Piece x=\"2\" y=\"1\"/></Block></Puzzle>"
               "<Puzzle x=\"2\" y=\"1\" w=\"2\" h=\"2\"><Block><Piece x=\"1\" y=\"1\"/></Block></Puzzle>"
               "<Puzzle x=\"199\" y=\"0\" w=\"2\" h=\"1\"><Block><Piece x=\"0\" y=\"0\"/></Block></Puzzle>"
               "<Puzzle x=\"4\" y=\"0\" w=\"0\" h=\"1\"><Block><Piece x=\"0\" y=\"0\"/></Block></Puzzle>"
               "<Puzzle x=\"5\" y=\"0\" w=\"1\" h=\"1\"/>"
               "<Puzzle x=\"6\" y=\"0\" w=\"2\" h=\"1\"><Block><Piece x=\"1\" y=\"0\"/></Block></Puzzle>"
               "</Blocks>");
    // Six puzzles go in and the first and last stay. The second claims (2, 1), which the first's 3
    // x 2 area already holds, and the third would need column 200 on a board that ends at 199.
    ASSERT_EQ(blocks->puzzles.size(), 2u);
    EXPECT_EQ(LogCount("overlaps an earlier one"), 1);
    EXPECT_EQ(LogCount("is empty or leaves the board"), 2);
    EXPECT_EQ(LogCount("a second piece on (1, 0)"), 1);
    EXPECT_EQ(LogCount("lies outside its puzzle"), 1);

    BlocksPuzzle& first = Puzzle(0);
    ASSERT_EQ(first.blocks.size(), 2u) << "the block left without pieces is dropped";
    EXPECT_TRUE(Block(0).free);
    // The dropped block leaves no gap in the numbering: the third block of the text becomes index
    // 1, and its square (2, 1) says 1 too.
    EXPECT_EQ(Block(1).index, 1);
    EXPECT_EQ(Block(1).bounds.x, 2);
    EXPECT_EQ(Block(0).bounds.height, 2);
    EXPECT_FALSE(first.solved);
    EXPECT_EQ(Puzzle(1).index, 1);
    EXPECT_EQ(Puzzle(1).blocks[0]->puzzleIndex, 1);
    // The text counts pieces from the puzzle's corner, while cells are board squares: x 6 plus 1
    // gives column 7.
    EXPECT_EQ(CellOf(0, 0, 1), IPoint(7, 0));
    EXPECT_EQ(BlocksDragState::Get().draggedPuzzle, -1);

    // Every square of an area names its puzzle, a block square its block too,
    // and the puzzle's squares hold no chip and no earth.
    EXPECT_EQ(At(1, 1).blockPuzzle, 0);
    EXPECT_EQ(At(1, 1).blockPiece, 0);
    EXPECT_EQ(At(2, 1).blockPiece, 1);
    EXPECT_EQ(At(0, 1).blockPiece, -1);
    EXPECT_TRUE(At(0, 1).noChip);
    EXPECT_EQ(At(0, 1).earth, 0);
    // The skipped puzzle would have covered columns 2 to 3 and rows 1 to 2, and (3, 2) is a square
    // that it alone asked for.
    EXPECT_EQ(At(3, 2).blockPuzzle, -1) << "the skipped puzzle claims nothing";
    EXPECT_EQ(At(6, 0).blockPuzzle, 1);
    EXPECT_TRUE(field->HasSquare(7, 0));
}

TEST_F(BlocksModel, TheWrittenElementReadsBackTheSame)
{
    LayAndRead(4, 3, kBarred);
    Block(1).pieces[0]->cell = IPoint(2, 1);
    const std::string once = Written();
    EXPECT_NE(once.find("<Block free=\"1\">"), std::string::npos);
    EXPECT_LT(once.find("<End"), once.find("<Start")) << "ends come first";
    const std::size_t from = once.find("<Blocks");
    // Keeps the text from the Blocks tag up to the closing Level tag, leaving the root out.
    Read(once.substr(from, once.find("</Level>") - from));
    // Comparing two written texts covers attributes, order and numbers at once, without listing
    // the fields here.
    EXPECT_EQ(Written(), once);

    blocks->Clear();
    // TinyXML prints an element without children with a space before the slash.
    EXPECT_NE(Written().find("<Blocks />"), std::string::npos) << "written even when empty";
}

TEST_F(BlocksModel, SettingsReadEveryAttributeAndAMissingOneAsZero)
{
    const DragSettings defaults;
    // The text below leaves scatter out. Its default of 5 differs from 0, so the check can tell a
    // value set to zero from one left alone.
    EXPECT_EQ(BlocksDragState::Get().settings.scatter, 5.0f);
    std::string text =
        "<DragPuzzlesSettings acceleration=\"800\" max_speed=\"400\" min_speed=\"6\" speed_for_effect=\"250\" "
        "local_time_scale=\"2\" time_activate=\"4\" pause_destroy=\"1.5\"/>";
    // RapidXML parses in place and needs writable text ending in a zero; its nodes point into that
    // text, which must outlive them.
    text.push_back('\0');
    rapidxml::xml_document<char> document;
    document.parse<0>(text.data());
    // The field hands its settings element through the reader the puzzles set.
    ASSERT_TRUE(field->settings.dragPuzzlesReader);
    field->settings.dragPuzzlesReader(document.first_node());
    // A reference into the shared state, so the checks after the second read see the new values
    // without fetching them again.
    const DragSettings& s = BlocksDragState::Get().settings;
    EXPECT_EQ(s.acceleration, 800.0f);
    EXPECT_EQ(s.max_speed, 400.0f);
    EXPECT_EQ(s.min_speed, 6.0f);
    EXPECT_EQ(s.speed_for_effect, 250.0f);
    EXPECT_EQ(s.scatter, 0.0f) << "absent: 0, not " << defaults.scatter;
    EXPECT_EQ(s.local_time_scale, 2.0f);
    EXPECT_EQ(s.time_activate, 4.0f);
    EXPECT_EQ(s.pause_destroy, 1.5f);
    // No element at all reads like one without attributes: everything becomes 0.
    field->settings.dragPuzzlesReader(nullptr);
    EXPECT_EQ(s.acceleration, 0.0f);
    EXPECT_EQ(s.pause_destroy, 0.0f);
}

TEST_F(BlocksModel, ALevelThatStartsSolvedBreaksThePathsEarthWhileItIsRead)
{
    LayAndRead(4, 3,
               "<Blocks><Puzzle x=\"0\" y=\"0\" w=\"3\" h=\"2\"><Endings><Start x=\"0\" y=\"0\"/><End x=\"2\" y=\"0\"/>"
               "</Endings><Block><Piece x=\"1\" y=\"1\"/></Block></Puzzle></Blocks>");
    EXPECT_TRUE(Puzzle().solved);
    // Three squares break on the path, but the sound plays once.
    EXPECT_EQ(Played("ClearEarth"), 1);
    EXPECT_EQ(Puzzle().glow.state, CustomAnimator::kRunning);
    // The block stands on (1, 1), so the top row is free from the start at column 0 to the end at
    // column 2.
    for (int c = 0; c < 3; ++c) {
        EXPECT_TRUE(At(c, 0).earthBreaking) << c;
        EXPECT_TRUE(Puzzle().CellAt(IPoint(c, 0))->reached);
    }
    EXPECT_TRUE(Puzzle().CellAt(IPoint(0, 1))->reached) << "the fill spreads over every free square";
    EXPECT_FALSE(Puzzle().CellAt(IPoint(1, 1))->reached);
    EXPECT_FALSE(At(1, 1).earthBreaking);
    EXPECT_TRUE(blocks->IsPuzzleSolved(0));
    // An index with no puzzle behind it counts as not solved.
    EXPECT_FALSE(blocks->IsPuzzleSolved(1));
}

TEST_F(BlocksModel, PuzzlesThatNeverSolve)
{
    const struct Case {
        const char* name;
        const char* endings;
        const char* block;
        bool editor;
        bool startEntered;
    } cases[] = {
        {"starts without ends", "<Start x=\"0\" y=\"0\"/>", "<Piece x=\"1\" y=\"1\"/>", false, true},
        {"ends without starts", "<End x=\"2\" y=\"0\"/>", "<Piece x=\"1\" y=\"1\"/>", false, false},
        {"a start under a block", "<Start x=\"0\" y=\"0\"/><End x=\"2\" y=\"0\"/>", "<Piece x=\"0\" y=\"0\"/>", false,
         false},
        {"an end outside the area", "<Start x=\"0\" y=\"0\"/><End x=\"3\" y=\"0\"/>", "<Piece x=\"1\" y=\"1\"/>", false,
         true},
        {"in the editor", "<Start x=\"0\" y=\"0\"/><End x=\"2\" y=\"0\"/>", "<Piece x=\"1\" y=\"1\"/>", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        samples.clear();
        // Must be set before the level is read, because the solve test runs during the read.
        field->editMode = c.editor;
        LayAndRead(5, 3,
                   std::string("<Blocks><Puzzle x=\"0\" y=\"0\" w=\"3\" h=\"2\"><Endings>") + c.endings +
                       "</Endings><Block>" + c.block + "</Block></Puzzle></Blocks>");
        ASSERT_EQ(blocks->puzzles.size(), 1u);
        EXPECT_FALSE(Puzzle().solved);
        // Asking again after the read must not solve it either.
        EXPECT_FALSE(Puzzle().CheckSolved());
        EXPECT_EQ(Played("ClearEarth"), 0);
        // The fill begins only on open squares.
        EXPECT_EQ(Puzzle().CellAt(IPoint(0, 0))->reached, c.startEntered);
    }
}

TEST_F(BlocksModel, TheSquaresOpenTwoPointOneEightSevenFiveSecondsAfterTheSolution)
{
    for (float scale : {4.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        // Settings outlive the level, so each pass starts from the defaults before it sets its own
        // time scale.
        BlocksDragState::Reset();
        BlocksDragState::Get().settings.local_time_scale = scale;
        LayAndRead(4, 3,
                   "<Blocks><Puzzle x=\"0\" y=\"0\" w=\"3\" h=\"1\"><Endings><Start x=\"0\" y=\"0\"/>"
                   "<End x=\"2\" y=\"0\"/></Endings><Block><Piece x=\"1\" y=\"0\"/></Block></Puzzle></Blocks>");
        ASSERT_FALSE(Puzzle().solved);
        Run(3);
        // The timer starts at minus the pause and counts up once the puzzle is solved.
        EXPECT_EQ(Puzzle().activateTimer, -2.0f) << "held at the pause while unsolved";
        // Taken away by hand: the path is free.
        At(1, 0).blockPiece = -1;
        // The square's mark and the block list are cleared together, so that neither still speaks
        // of the block.
        Puzzle().blocks.clear();
        ASSERT_TRUE(Puzzle().CheckSolved());
        // 2 s of pause, then past 3 / 4 at four times the speed (0.75 exactly
        // at 2.1875 s, past it the frame after); with no time scale the
        // squares open as the pause ends.
        const int due = scale > 0 ? 141 : 128;
        // Frames last 1/64 s. The pause takes 128 of them, and 0.75 at four times the speed takes
        // 12 more, which lands exactly on the limit at 140, so frame 141 is the first past it.
        Run(due - 1);
        EXPECT_LT(Puzzle().activateTimer, 1000.0f);
        EXPECT_GT(Puzzle().CellAt(IPoint(1, 0))->fade, 0.99f) << "the path's substrate faded at 5 per second";
        Run(1);
        // Values from 1001 up mark a puzzle that has opened, far above anything the countdown
        // reaches by itself.
        EXPECT_GE(Puzzle().activateTimer, 1001.0f);
    }
}

TEST_F(BlocksModel, EnergyNearAVisiblePuzzleArmsTheHint)
{
    LayAndRead(8, 6, kBarred);
    blocks->UpdateVisibility();
    EXPECT_TRUE(Puzzle().visible);
    field->timeSinceLastPart = 2;
    At(4, 1).energyCount[0] = 1;  // beyond the scan of w - 1 columns
    blocks->UpdateVisibility();
    EXPECT_FALSE(Puzzle().hintArmed);
    At(2, 1).energyCount[1] = 3;
    blocks->UpdateVisibility();
    EXPECT_TRUE(Puzzle().hintArmed);
    // One frame short of 20 s, 1279 frames, where the hint must still be fully hidden.
    Run(64 * 20 - 1);
    EXPECT_EQ(Puzzle().hintAlpha, 0.0f);
    Run(16);
    EXPECT_GT(Puzzle().hintAlpha, 0.5f) << "the hint fades in after 20 s";
    // Pixel (66, 22) is the middle of (1, 0), a square of the first block.
    Press(66, 22);
    EXPECT_EQ(Puzzle().hintTimer, -20.0f) << "a press restarts the countdown";
}

}  // namespace
