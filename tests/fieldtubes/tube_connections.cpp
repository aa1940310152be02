// The per-frame walk over the tube networks: entries, exits, filling, the
// crossing's two channels and the "AddHat" count.

#include "tubes_support.h"

#include <algorithm>
#include <functional>

#include "game/field/EnergyGrid.h"

namespace {

using tubestest::TubesTest;

class TubeConnections : public TubesTest {
protected:
    // A straight piece at (1, 1) between (1, 0) below and (1, 2) above.
    void Straight(int rotation, bool shuffle = false)
    {
        Lay({"000", "000", "000"});
        Read("<Tubes><Puzzle><Tube x=\"1\" y=\"1\" type=\"1\" dir=\"" + std::to_string(rotation) +
             "\" shuffle=\"" + (shuffle ? "1" : "0") + "\"/></Puzzle></Tubes>");
    }
};

TEST_F(TubeConnections, AStraightPieceFillsOnlyWithMoreThanTwelvePartsBelowIt)
{
    for (int parts : {12, 13}) {
        SCOPED_TRACE(parts);
        Straight(0);
        Energy(1, 0, 0, parts);
        Walk();
        TubePiece& piece = Piece(0, 0);
        const bool fills = parts > 12;
        EXPECT_EQ(piece.filled, fills);
        EXPECT_EQ(piece.state, fills ? TubePiece::kFilling : TubePiece::kIdle);
        if (!fills)
            continue;
        // The tube's cells opened, the rest still walled; parts seeded on
        // the edge next to the energy only.
        EXPECT_FALSE(field->IsEnergyWall(13, 15, 0));
        EXPECT_TRUE(field->IsEnergyWall(10, 15, 0));
        EXPECT_TRUE(field->IsEnergyWall(19, 15, 0));
        for (int i = 3; i <= 6; ++i)
            EXPECT_TRUE(LivePart(10 + i, 10, 0)) << i;
        EXPECT_FALSE(LivePart(13, 19, 0));
        const Square& square = *field->GetSquare(1, 1);
        EXPECT_TRUE(square.openSide[0] && square.openSide[2]);
        EXPECT_FALSE(square.openSide[1] || square.openSide[3]);

        // Full once the square's channel-0 energy is.
        tubes->Update(0.01f);
        EXPECT_EQ(piece.state, TubePiece::kFilling);
        At(1, 1).layerFull[0] = true;
        tubes->Update(0.01f);
        EXPECT_EQ(piece.state, TubePiece::kFull);
    }
}

TEST_F(TubeConnections, TurnedAcrossTheFlowItHasNeitherEntryNorExit)
{
    Straight(1);
    Energy(1, 0, 0, 25);
    Walk();
    EXPECT_FALSE(Piece(0, 0).filled);
    EXPECT_EQ(Piece(0, 0).state, TubePiece::kIdle);
    EXPECT_EQ(Piece(0, 0).visits, 0);
}

TEST_F(TubeConnections, AFarEndWithoutAFreeSquareIsNoExit)
{
    const struct {
        const char* name;
        std::function<void()> block;
    } cases[] = {
        {"stone", [this] { At(1, 2).stone = true; }},
        {"rings", [this] { At(1, 2).ring = 0; }},
        {"earth", [this] { At(1, 2).earth = 1; }},
        {"barrier stone", [this] { At(1, 2).barrierGate = 0; }},
        {"missing", [this] {
             auto& squares = field->squares;
             squares.erase(std::remove_if(squares.begin(), squares.end(),
                                          [](const Square& s) { return s.col == 1 && s.row == 2; }),
                           squares.end());
             field->RebuildBoard();
         }},
        {"another puzzle's tube", [this] {
             Read("<Tubes><Puzzle><Tube x=\"1\" y=\"1\" type=\"1\"/></Puzzle>"
                    "<Puzzle><Tube x=\"1\" y=\"2\" type=\"1\"/></Puzzle></Tubes>");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Straight(0);
        c.block();
        Energy(1, 0, 0, 25);
        for (int frame = 0; frame < 3; ++frame)
            Walk();
        EXPECT_FALSE(Piece(0, 0).filled);
        EXPECT_EQ(Piece(0, 0).state, TubePiece::kReached) << "entered, but not filled";
        EXPECT_TRUE(field->IsEnergyWall(13, 15, 0));
    }
}

TEST_F(TubeConnections, PiecesOfDifferentPuzzlesNeverJoin)
{
    Lay({"000", "000", "000", "000"});
    Read("<Tubes><Puzzle><Tube x=\"1\" y=\"1\" type=\"1\"/></Puzzle>"
         "<Puzzle><Tube x=\"1\" y=\"2\" type=\"1\"/></Puzzle></Tubes>");
    Energy(1, 0, 0, 25);
    Walk();
    EXPECT_EQ(Piece(0, 0).state, TubePiece::kReached);
    EXPECT_EQ(Piece(1, 0).state, TubePiece::kIdle);
    EXPECT_FALSE(Piece(0, 0).filled || Piece(1, 0).filled);

    // The same two pieces in one puzzle conduct.
    Lay({"000", "000", "000", "000"});
    Read("<Tubes><Puzzle><Tube x=\"1\" y=\"1\" type=\"1\"/><Tube x=\"1\" y=\"2\" type=\"1\"/></Puzzle></Tubes>");
    Energy(1, 0, 0, 25);
    Walk();
    EXPECT_TRUE(Piece(0, 0).filled && Piece(0, 1).filled);
}

TEST_F(TubeConnections, ACrossingPassesEachFlowStraightOnInItsOwnChannel)
{
    // The crossing at (2, 2); (2, 3) above holds energy, (2, 1) below and
    // (3, 2) right are free; a straight of the same puzzle at (1, 2) leads
    // from (0, 2) into its other tube.
    Lay({"00000", "00000", "00000", "00000"});
    Read("<Tubes><Puzzle>"
         "<Tube x=\"2\" y=\"2\" type=\"4\"/>"
         "<Tube x=\"1\" y=\"2\" type=\"1\" dir=\"1\"/>"
         "</Puzzle></Tubes>");
    Energy(2, 3, 2, 25);
    Walk();
    TubePiece& crossing = Piece(0, 0);
    EXPECT_TRUE(crossing.filled);
    EXPECT_EQ(crossing.crossReached, 1) << "entered from 0, only the tube to 2";
    EXPECT_EQ(Piece(0, 1).state, TubePiece::kIdle) << "the other tube is not walked";
    // The tube between 0 and 2 carries channel 1 only, the one between 1 and
    // 3 channel 0 only, the middle both.
    EXPECT_TRUE(field->IsEnergyWall(2 * 10 + 4, 2 * 10 + 8, 0));
    EXPECT_FALSE(field->IsEnergyWall(2 * 10 + 4, 2 * 10 + 8, 1));
    EXPECT_FALSE(field->IsEnergyWall(2 * 10 + 1, 2 * 10 + 4, 0));
    EXPECT_TRUE(field->IsEnergyWall(2 * 10 + 1, 2 * 10 + 4, 1));
    EXPECT_FALSE(field->IsEnergyWall(2 * 10 + 4, 2 * 10 + 4, 0));
    EXPECT_FALSE(field->IsEnergyWall(2 * 10 + 4, 2 * 10 + 4, 1));
    // Seeded on the top edge, on channel 1.
    EXPECT_TRUE(LivePart(2 * 10 + 4, 2 * 10 + 9, 1));
    EXPECT_FALSE(LivePart(2 * 10 + 4, 2 * 10 + 9, 0));

    // Fed from the left as well, through the straight: both tubes reached.
    Energy(0, 2, 1, 25);
    Walk();
    EXPECT_EQ(crossing.crossReached, 3);
    EXPECT_EQ(crossing.crossLast, 3);
    EXPECT_TRUE(Piece(0, 1).filled);
}

TEST_F(TubeConnections, ACrossingEnteredFromTheSideLeadsOnlyToTheOtherSide)
{
    // Entered from 1 (right): the exit is only toward 3; the free square
    // below is not one.
    Lay({"000", "000", "000"});
    Read("<Tubes><Puzzle><Tube x=\"1\" y=\"1\" type=\"4\"/></Puzzle></Tubes>");
    At(0, 1).earth = 1;
    At(1, 2).earth = 1;
    Energy(2, 1, 3, 25);
    Walk();
    EXPECT_FALSE(Piece(0, 0).filled) << "left is earth, below does not count";
    EXPECT_EQ(Piece(0, 0).crossReached, 2);
    At(0, 1).earth = 0;
    Walk();
    EXPECT_TRUE(Piece(0, 0).filled);
    EXPECT_TRUE(LivePart(19, 14, 0));
}

TEST_F(TubeConnections, OnlyShuffledPuzzlesRaiseAddHatByTheRiseOfConductingWalks)
{
    std::unique_ptr<GameInfo> info = MakeInfo(0);
    auto hats = [&] { return info->GetLocalIntOrDef("CountForHat", 0); };
    // Two entry pieces at (1, 1) and (3, 1), each between energy and a free square.
    Lay({"00000", "00000", "00000"});
    Read("<Tubes><Puzzle>"
         "<Tube x=\"1\" y=\"1\" type=\"1\" shuffle=\"1\"/><Tube x=\"3\" y=\"1\" type=\"1\"/>"
         "</Puzzle></Tubes>");
    Energy(1, 0, 0, 25);
    Walk();
    EXPECT_EQ(hats(), 1);
    Walk();
    EXPECT_EQ(hats(), 1) << "a network that keeps conducting raises nothing more";
    Energy(3, 0, 0, 25);
    Walk();
    EXPECT_EQ(hats(), 2) << "the difference to the stored count";
    EXPECT_EQ(tubes->Puzzles()[0].hats, 2);
    // Stopping and conducting again raises nothing.
    Energy(1, 0, 0, 0);
    Energy(3, 0, 0, 0);
    Walk();
    EXPECT_EQ(tubes->Puzzles()[0].hats, 2) << "never drops";
    Energy(1, 0, 0, 25);
    Walk();
    EXPECT_EQ(hats(), 2);

    // Without a shuffled piece, never.
    Lay({"000", "000", "000"});
    Read("<Tubes><Puzzle><Tube x=\"1\" y=\"1\" type=\"1\"/></Puzzle></Tubes>");
    Energy(1, 0, 0, 25);
    Walk();
    EXPECT_TRUE(Piece(0, 0).filled);
    EXPECT_EQ(hats(), 2);
}

TEST_F(TubeConnections, TurningAndInvisiblePiecesAreNeitherWalkedNorFilled)
{
    // A two-piece line whose second piece turns: cut there.
    Lay({"000", "000", "000", "000"});
    Read("<Tubes><Puzzle><Tube x=\"1\" y=\"1\" type=\"1\"/><Tube x=\"1\" y=\"2\" type=\"1\" shuffle=\"1\"/>"
         "</Puzzle></Tubes>");
    Energy(1, 0, 0, 25);
    ASSERT_TRUE(tubes->Rotate(1, 2, 1));
    ASSERT_TRUE(tubes->Rotate(1, 2, 1));  // two quarters: back to open
    Walk();
    EXPECT_FALSE(Piece(0, 0).filled);
    EXPECT_EQ(Piece(0, 1).state, TubePiece::kTurning);
    for (int i = 0; i < 40; ++i)
        tubes->Update(1.0f / 60);
    ASSERT_EQ(Piece(0, 1).state, TubePiece::kIdle);
    EXPECT_EQ(Piece(0, 1).rotation, 2);
    Walk();
    EXPECT_TRUE(Piece(0, 0).filled && Piece(0, 1).filled);

    // Out of view, an entry piece starts no walk.
    Straight(0);
    Energy(1, 0, 0, 25);
    field->scroll = FPoint(44 * 50, 0);
    Walk();
    EXPECT_FALSE(Piece(0, 0).visible);
    EXPECT_FALSE(Piece(0, 0).filled);
}

TEST_F(TubeConnections, SeedingWaitsForEnergyOnEachOpenEdge)
{
    // A corner opening up and right: entered from above, exit right; the
    // right edge gets parts only once its neighbour holds energy.
    Lay({"000", "000", "000"});
    Read("<Tubes><Puzzle><Tube x=\"1\" y=\"1\" type=\"2\"/></Puzzle></Tubes>");
    Energy(1, 2, 2, 25);
    Walk();
    ASSERT_TRUE(Piece(0, 0).filled);
    EXPECT_TRUE(LivePart(14, 19, 0));
    EXPECT_FALSE(LivePart(19, 15, 0)) << "the right neighbour holds no energy";
    const Square& square = *field->GetSquare(1, 1);
    EXPECT_FALSE(square.openSide[2] || square.openSide[3]);
}

TEST_F(TubeConnections, TheFieldsFlowCarriesTheEnergyThroughAFilledPieceOnly)
{
    // (1, 1) a straight between (1, 0) and (1, 2); (0, 1) and (2, 1) beside it
    // free, with no other way in.
    Lay({".0.", "000", ".0."});
    Read("<Tubes><Puzzle><Tube x=\"1\" y=\"1\" type=\"1\"/></Puzzle></Tubes>");
    field->ResetEnergy(true);
    field->energyClosed = false;
    Energy(1, 0, 0, 25);
    Walk();
    ASSERT_TRUE(Piece(0, 0).filled);
    auto liveIn = [this](int col, int row, int iFrom, int iTo) {
        int n = 0;
        for (int i = iFrom; i <= iTo; ++i)
            for (int j = 0; j < 10; ++j)
                n += LivePart(col * 10 + i, row * 10 + j, 0);
        return n;
    };
    for (int frame = 0; frame < 600 && liveIn(1, 2, 0, 9) == 0; ++frame)
        field->UpdateEnergyFlow(1.0f / 60);
    EXPECT_GT(liveIn(1, 2, 0, 9), 0) << "out of the open end above";
    EXPECT_EQ(liveIn(1, 1, 0, 2) + liveIn(1, 1, 7, 9), 0) << "the walls of the tube";
    EXPECT_EQ(liveIn(0, 1, 0, 9) + liveIn(2, 1, 0, 9), 0) << "nothing through the closed sides";
}

TEST_F(TubeConnections, AFlowThroughACrossingKeepsToItsOwnTube)
{
    // Fed from above, the crossing leads channel 1 down to (1, 0) and lets
    // nothing out sideways.
    Lay({".0.", "000", ".0."});
    Read("<Tubes><Puzzle><Tube x=\"1\" y=\"1\" type=\"4\"/></Puzzle></Tubes>");
    field->ResetEnergy(true);
    field->energyClosed = false;
    Energy(1, 2, 2, 25);
    Walk();
    ASSERT_TRUE(Piece(0, 0).filled);
    auto liveIn = [this](int col, int row) {
        int n = 0;
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 10; ++j)
                n += LivePart(col * 10 + i, row * 10 + j, 0) + LivePart(col * 10 + i, row * 10 + j, 1);
        return n;
    };
    for (int frame = 0; frame < 600 && liveIn(1, 0) == 0; ++frame)
        field->UpdateEnergyFlow(1.0f / 60);
    EXPECT_GT(liveIn(1, 0), 0);
    EXPECT_EQ(liveIn(0, 1) + liveIn(2, 1), 0);
    for (int i : {0, 1, 2, 7, 8, 9})
        EXPECT_FALSE(LivePart(10 + i, 14, 0) || LivePart(10 + i, 14, 1)) << "the other tube, cell " << i;
}

}  // namespace
