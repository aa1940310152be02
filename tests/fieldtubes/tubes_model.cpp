// The tubes puzzles' model: the level element and its refusals, the state
// record, the player's turns, the shuffle, the editor's erase and the
// substrate frame masks.

#include "tubes_support.h"

#include <cstdint>
#include <cstring>
#include <functional>

#include <SDL_keyboard.h>
#include <tinyxml.h>

#include "foundation/XmlAttributes.h"
#include "game/field/FieldState.h"

namespace {

using tubestest::TubesTest;

class TubesModel : public TubesTest {
protected:
    // Writing is not free of side effects: WriteLevel also makes each current rotation the start
    // rotation. The printer keeps its default indentation, so tests should search for single tags
    // rather than for neighbouring ones in a row.
    std::string Written()
    {
        TiXmlDocument document;
        TiXmlElement* root = Xml::AddChild(&document, "Level");
        tubes->WriteLevel(*root);
        TiXmlPrinter printer;
        document.Accept(&printer);
        return printer.Str();
    }
    std::vector<std::uint8_t> Saved() const
    {
        std::vector<std::uint8_t> bytes;
        FieldStateWriter out(bytes);
        tubes->SaveState(out);
        return bytes;
    }
    // Loads into the live collection, whose squares must already link to the pieces in the record.
    // A record that does not fit the board is refused with false.
    bool Load(const std::vector<std::uint8_t>& bytes)
    {
        FieldStateReader in(bytes);
        return tubes->LoadState(in);
    }
    // A level of three puzzles: a plain one of four kinds, an empty one, and
    // a glass one.
    void ThreePuzzles()
    {
        // The plain pieces lie on row 0, columns 0 to 3, and the glass piece on (0, 2). The empty
        // puzzle stands between the two filled ones, so a wrongly counted index would show in the
        // glass puzzle.
        Lay({"00000", "00000", "00000"});
        Read("<Tubes>"
             "<Puzzle><Tube x=\"0\" y=\"0\" type=\"1\" dir=\"1\" shuffle=\"1\"/>"
             "<Tube x=\"1\" y=\"0\" type=\"2\" dir=\"2\"/><Tube x=\"2\" y=\"0\" type=\"3\" dir=\"3\" end=\"1\"/>"
             "<Tube x=\"3\" y=\"0\" type=\"4\"/></Puzzle>"
             "<Puzzle glass=\"1\"/>"
             "<Puzzle glass=\"1\"><Tube x=\"0\" y=\"2\" type=\"2\" dir=\"1\" shuffle=\"1\" end=\"1\"/></Puzzle>"
             "</Tubes>");
    }
    // Overwrites four bytes in the machine's own byte order and never grows the vector, so at + 4
    // must not exceed its size.
    static void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::int32_t value)
    {
        std::memcpy(&bytes[at], &value, 4);
    }
};

TEST_F(TubesModel, ALevelReadsItsPiecesAndCoversTheirSquares)
{
    ThreePuzzles();
    ASSERT_EQ(tubes->Puzzles().size(), 2u) << "the empty puzzle takes no index";
    const TubesPuzzle& plain = tubes->Puzzles()[0];
    const TubesPuzzle& glass = tubes->Puzzles()[1];
    EXPECT_TRUE(plain.hasShuffle && !plain.glass && glass.glass);
    EXPECT_EQ(glass.index, 1);
    ASSERT_EQ(plain.pieces.size(), 4u);
    EXPECT_EQ(plain.pieces[2].type, 3);
    EXPECT_EQ(plain.pieces[2].rotation, 3);
    EXPECT_EQ(plain.pieces[2].startRotation, 3);
    EXPECT_TRUE(plain.pieces[2].end);
    EXPECT_EQ(plain.lastRotated, -1);
    const TubePiece& g = glass.pieces[0];
    EXPECT_TRUE(g.glass && g.shuffle && g.end);
    EXPECT_EQ(g.puzzleIndex, 1);
    EXPECT_EQ(g.reservedA, -1);
    // The square was laid plain. Reading the tube turned it to earth, barred chips from it and
    // stored the puzzle and piece indexes that lead back to the piece.
    const Square& square = *field->GetSquare(0, 2);
    EXPECT_EQ(square.tubePuzzle, 1);
    EXPECT_EQ(square.tubePiece, 0);
    EXPECT_EQ(square.earth, 1);
    EXPECT_TRUE(square.noChip);
    EXPECT_EQ(square.chip, kNoChip);
    // The field reads the pieces through the seam.
    const FieldTubePiece* seen = field->TubePieceOn(*field->GetSquare(0, 0));
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->type, 1);
    EXPECT_EQ(seen->rotation, 1);
    // The field's view reports the opposite of the shuffle flag: (0, 0) has shuffle="1" and is not
    // fixed, (1, 0) has none and is.
    EXPECT_FALSE(seen->fixed);
    EXPECT_TRUE(field->TubePieceOn(*field->GetSquare(1, 0))->fixed);
}

TEST_F(TubesModel, WritingStoresTheRotationsAndReadsBackRenumbered)
{
    ThreePuzzles();
    // The level gave this piece dir 1, so a 2 in the text and in startRotation can only come from
    // the current rotation.
    tubes->Puzzles()[0].pieces[0].rotation = 2;
    const std::string text = Written();
    EXPECT_EQ(tubes->Puzzles()[0].pieces[0].startRotation, 2);
    EXPECT_NE(text.find("<Tube x=\"0\" y=\"0\" type=\"1\" dir=\"2\" shuffle=\"1\" end=\"0\""), std::string::npos)
        << text;
    EXPECT_NE(text.find("<Puzzle glass=\"1\">"), std::string::npos) << text;
    // A copy, because reading the text back replaces the puzzles it is compared with.
    const std::vector<TubesPuzzle> before = tubes->Puzzles();

    Lay({"00000", "00000", "00000"});
    // Read takes the Tubes element without the Level around it. The second argument of substr is a
    // length, hence the difference of the two positions.
    Read(text.substr(text.find("<Tubes>"), text.find("</Level>") - text.find("<Tubes>")));
    ASSERT_EQ(tubes->Puzzles().size(), before.size());
    for (std::size_t p = 0; p < before.size(); ++p) {
        const TubesPuzzle& a = before[p];
        const TubesPuzzle& b = tubes->Puzzles()[p];
        EXPECT_EQ(b.index, static_cast<int>(p));
        EXPECT_EQ(a.glass, b.glass);
        ASSERT_EQ(a.pieces.size(), b.pieces.size());
        for (std::size_t k = 0; k < a.pieces.size(); ++k) {
            const TubePiece& x = a.pieces[k];
            const TubePiece& y = b.pieces[k];
            EXPECT_EQ(x.rotation, y.rotation);
            EXPECT_EQ(y.startRotation, y.rotation);
            EXPECT_EQ(x.type, y.type);
            EXPECT_EQ(x.shuffle, y.shuffle);
            EXPECT_EQ(x.end, y.end);
            EXPECT_EQ(x.glass, y.glass);
            EXPECT_EQ(y.puzzleIndex, static_cast<int>(p));
        }
    }
}

TEST_F(TubesModel, BadTubesAreSkippedWithALogLine)
{
    Lay({"000", "000"});
    // Seven tubes, two kept: types 5 and -1 are unknown, column 200 and row -1 are off the board,
    // and the second tube on (1, 0) finds the square taken. The rotations wrap by four: -3 becomes
    // 1 and 7 becomes 3.
    Read("<Tubes><Puzzle>"
         "<Tube x=\"0\" y=\"0\" type=\"5\"/>"
         "<Tube x=\"0\" y=\"0\" type=\"-1\"/>"
         "<Tube x=\"200\" y=\"0\" type=\"1\"/>"
         "<Tube x=\"0\" y=\"-1\" type=\"1\"/>"
         "<Tube x=\"1\" y=\"0\" type=\"1\" dir=\"-3\"/>"
         "<Tube x=\"1\" y=\"0\" type=\"2\"/>"
         "<Tube x=\"2\" y=\"5\" type=\"3\" dir=\"7\"/>"
         "</Puzzle></Tubes>");
    ASSERT_EQ(tubes->Puzzles().size(), 1u);
    const std::vector<TubePiece>& pieces = tubes->Puzzles()[0].pieces;
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].rotation, 1) << "-3 wraps into 0..3";
    EXPECT_EQ(pieces[0].type, 1) << "the second tube on (1, 0) is skipped";
    EXPECT_EQ(pieces[1].rotation, 3);
    EXPECT_TRUE(field->HasSquare(2, 5)) << "a tube where no square was gets one";
    // Skipped tubes use up no index, so the last of the seven is piece 1.
    EXPECT_EQ(field->GetSquare(2, 5)->tubePiece, 1);
    EXPECT_EQ(LogCount("unknown type"), 2);
    EXPECT_EQ(LogCount("off the board"), 2);
    EXPECT_EQ(LogCount("second tube"), 1);
}

TEST_F(TubesModel, TheStateRecordIsEightySevenBytesAPieceAfterThePuzzleFields)
{
    ThreePuzzles();
    TubePiece& piece = Piece(0, 1);
    piece.pending = -2;
    piece.turnTimer = 0.125f;
    piece.glowA = 0.5f;
    piece.row = 0;
    const std::vector<std::uint8_t> bytes = Saved();
    // Four bytes of puzzle count, then for each puzzle 14 bytes of fields and 87 for each piece: 4
    // + 362 + 101 = 467.
    ASSERT_EQ(bytes.size(), 4u + (14u + 4 * 87u) + (14u + 87u));
    std::uint32_t count = 0, pieces = 0;
    std::memcpy(&count, &bytes[0], 4);
    EXPECT_EQ(count, 2u);
    // The first puzzle's fields start at byte 4: glass at 4, its index at 5, hasShuffle at 9, the
    // network count at 10 and the piece count at 14. Its first piece follows at 18.
    EXPECT_EQ(bytes[4], 0) << "glass";
    EXPECT_EQ(bytes[9], 1) << "hasShuffle";
    std::memcpy(&pieces, &bytes[14], 4);
    EXPECT_EQ(pieces, 4u);
    // The second piece's pending, 4 bytes after its filled flag.
    std::int32_t pending = 0;
    // The second piece starts at 18 + 87 = 105 and keeps pending 5 bytes in, at 110.
    std::memcpy(&pending, &bytes[18 + 87 + 5], 4);
    EXPECT_EQ(pending, -2);
    // Its last field is the row, its column before it.
    std::int32_t column = 0;
    // Column and row are the last eight bytes of a piece. The second piece ends at 192, so its
    // column is at 184.
    std::memcpy(&column, &bytes[18 + 2 * 87 - 8], 4);
    EXPECT_EQ(column, 1);

    // Read back equal.
    const std::vector<TubesPuzzle> before = tubes->Puzzles();
    // Changed after saving, so the 0.5 below has to come from the record. Comparing the bytes of a
    // second save then covers the other stored fields as well.
    tubes->Puzzles()[0].pieces[1].glowA = 0;
    ASSERT_TRUE(Load(bytes));
    EXPECT_EQ(tubes->Puzzles()[0].pieces[1].glowA, 0.5f);
    EXPECT_EQ(tubes->Puzzles()[0].pieces[1].pending, -2);
    EXPECT_EQ(Saved(), bytes);
}

TEST_F(TubesModel, FillingPiecesAreRestoredAsReachedAndFillAgain)
{
    Lay({"000", "000", "000"});
    Read("<Tubes><Puzzle><Tube x=\"1\" y=\"1\" type=\"1\"/></Puzzle></Tubes>");
    Energy(1, 0, 0, 25);
    Walk();
    ASSERT_EQ(Piece(0, 0).state, TubePiece::kFilling);
    const std::vector<std::uint8_t> bytes = Saved();
    // Moves the live piece out of the filling state, so that what is checked next comes from the
    // record. The filled flag survives the load, and the next walk takes the piece from kReached
    // to kFilling.
    Piece(0, 0).state = TubePiece::kIdle;
    ASSERT_TRUE(Load(bytes));
    EXPECT_EQ(Piece(0, 0).state, TubePiece::kReached);
    EXPECT_TRUE(Piece(0, 0).filled);
    Walk();
    EXPECT_EQ(Piece(0, 0).state, TubePiece::kFilling);
}

TEST_F(TubesModel, DamagedSectionsAreRefusedWholeWithTheStateKept)
{
    ThreePuzzles();
    const std::vector<std::uint8_t> good = Saved();
    // Four bytes of puzzle count and 14 of puzzle fields come before it.
    const std::size_t piece0 = 18;  // the first piece's record
    // Past the first puzzle's four pieces and the second puzzle's fields: 18 + 348 + 14 = 380.
    const std::size_t glassPiece = 18 + 4 * 87 + 14;
    // Each case spoils one thing in a good record. Several values lie just outside their range,
    // such as type 5 or rotation 4, and 0x7FC00000 is the bit pattern of a NaN. The last two cases
    // are well formed but disagree with the board: a piece claims row 1 while its square is on row
    // 0, and a record cut down to one puzzle leaves (0, 2) linked to a piece that is no longer
    // there.
    const struct {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
    } cases[] = {
        {"cut short", [](std::vector<std::uint8_t>& b) { b.resize(b.size() - 1); }},
        {"puzzle count beyond the bytes", [](std::vector<std::uint8_t>& b) { Put32(b, 0, 1000); }},
        {"piece count beyond the bytes", [](std::vector<std::uint8_t>& b) { Put32(b, 14, 1000); }},
        {"type", [&](std::vector<std::uint8_t>& b) { Put32(b, piece0 + 74, 5); }},
        {"rotation", [&](std::vector<std::uint8_t>& b) { Put32(b, piece0 + 21, 4); }},
        {"start rotation", [&](std::vector<std::uint8_t>& b) { Put32(b, piece0 + 25, -1); }},
        {"state", [&](std::vector<std::uint8_t>& b) { Put32(b, piece0 + 70, 5); }},
        {"pending", [&](std::vector<std::uint8_t>& b) { Put32(b, piece0 + 5, 65); }},
        {"column off the board", [&](std::vector<std::uint8_t>& b) { Put32(b, piece0 + 79, 200); }},
        {"float not finite", [&](std::vector<std::uint8_t>& b) { Put32(b, piece0 + 9, 0x7FC00000); }},
        {"puzzle index", [](std::vector<std::uint8_t>& b) { Put32(b, 5, 1); }},
        {"negative network count", [](std::vector<std::uint8_t>& b) { Put32(b, 10, INT32_MIN); }},
        {"piece index", [&](std::vector<std::uint8_t>& b) { Put32(b, piece0 + 31, 1); }},
        {"piece's puzzle index", [&](std::vector<std::uint8_t>& b) { Put32(b, glassPiece + 64, 0); }},
        {"a piece on another square", [&](std::vector<std::uint8_t>& b) { Put32(b, piece0 + 83, 1); }},
        {"a square linking no piece", [](std::vector<std::uint8_t>& b) { Put32(b, 0, 1); b.resize(4 + 14 + 4 * 87); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes = good;
        c.damage(bytes);
        // Set after the good record was saved, so a load that wrote this piece before refusing
        // would bring the saved value back and show.
        Piece(0, 0).glowA = 0.75f;
        EXPECT_FALSE(Load(bytes));
        EXPECT_EQ(tubes->Puzzles().size(), 2u);
        EXPECT_EQ(Piece(0, 0).glowA, 0.75f) << "nothing half-applied";
    }
    // The undamaged record still loads, so the refusals above come from the damage and not from
    // the board.
    EXPECT_TRUE(Load(good));
}

TEST_F(TubesModel, TurnsTakeAThirdOfASecondAQuarterAndReverse)
{
    Lay({"000"});
    Read("<Tubes><Puzzle><Tube x=\"0\" y=\"0\" type=\"1\" shuffle=\"1\"/><Tube x=\"1\" y=\"0\" type=\"1\"/>"
         "<Tube x=\"2\" y=\"0\" type=\"0\" shuffle=\"1\"/></Puzzle></Tubes>");
    TubePiece& piece = Piece(0, 0);
    // Steps of 0.01 s. Adding 0.5 rounds the step count, so that a product such as 34.99999 still
    // gives 35 steps.
    auto run = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 100 + 0.5f); ++i)
            tubes->Update(0.01f);
    };
    // Two quick clicks: two quarters in 0.6 s.
    EXPECT_TRUE(tubes->Rotate(0, 0, 1));
    EXPECT_TRUE(tubes->Rotate(0, 0, 1));
    EXPECT_EQ(piece.pending, 2);
    EXPECT_EQ(tubes->Puzzles()[0].lastRotated, 0);
    // A quarter takes 0.3 s, so 0.35 s is past the first and 0.65 s in total is past the second.
    run(0.35f);
    EXPECT_EQ(piece.rotation, 1);
    EXPECT_EQ(piece.state, TubePiece::kTurning);
    run(0.3f);
    EXPECT_EQ(piece.rotation, 2);
    EXPECT_EQ(piece.state, TubePiece::kIdle);

    // A right click during a forward quarter: finished at once, then back.
    ASSERT_TRUE(tubes->Rotate(0, 0, 1));
    run(0.1f);
    ASSERT_TRUE(tubes->Rotate(0, 0, -1));
    EXPECT_EQ(piece.rotation, 3);
    EXPECT_EQ(piece.pending, -1);
    // The timer counts up to 0.3. The forward quarter was 0.1 s in, so the backward one starts
    // with 0.3 - 0.1 = 0.2 already done, which keeps the piece at the angle it had. The remaining
    // 0.1 s ends within the next run.
    EXPECT_NEAR(piece.turnTimer, 0.2f, 1e-4f);
    run(0.25f);
    EXPECT_EQ(piece.rotation, 2);
    EXPECT_EQ(piece.state, TubePiece::kIdle);

    // Pending 3 ends three quarters on, 0.9 s later.
    piece.state = TubePiece::kTurning;
    piece.pending = 3;
    piece.turnTimer = 0;
    run(0.85f);
    EXPECT_EQ(piece.state, TubePiece::kTurning);
    run(0.1f);
    EXPECT_EQ(piece.rotation, 1);
    EXPECT_EQ(piece.state, TubePiece::kIdle);

    // Refused: a fixed piece in play, a type-0 piece, a filling one, no piece.
    EXPECT_FALSE(tubes->Rotate(1, 0, 1));
    // This piece carries the shuffle flag, so its type alone is the reason for the refusal.
    EXPECT_FALSE(tubes->Rotate(2, 0, 1));
    // The same piece turned freely while idle, so here the state alone refuses it.
    piece.state = TubePiece::kFilling;
    EXPECT_FALSE(tubes->Rotate(0, 0, 1));
    EXPECT_FALSE(tubes->Rotate(5, 5, 1));
    // In the editor any piece of type 1..4 turns.
    field->editMode = true;
    EXPECT_TRUE(tubes->Rotate(1, 0, 1));
}

TEST_F(TubesModel, ShuffleTurnsOnlyFlaggedPiecesAndKeepsStartRotations)
{
    Lay({"0000000000"});
    std::string element = "<Tubes><Puzzle>";
    // Odd columns get the shuffle flag, even ones do not, which gives five pieces of each sort.
    for (int c = 0; c < 10; ++c)
        element += "<Tube x=\"" + std::to_string(c) + "\" y=\"0\" type=\"1\" dir=\"1\" shuffle=\"" +
                   std::to_string(c % 2) + "\"/>";
    Read(element + "</Puzzle></Tubes>");
    bool anyTurned = false;
    // A random shuffle may hand a piece its old rotation back, so a turn is looked for over four
    // rounds of five flagged pieces, 20 chances in all.
    for (int round = 0; round < 4; ++round) {
        tubes->Shuffle();
        for (const TubePiece& piece : tubes->Puzzles()[0].pieces) {
            EXPECT_EQ(piece.startRotation, 1);
            EXPECT_GE(piece.rotation, 0);
            EXPECT_LE(piece.rotation, 3);
            if (!piece.shuffle) {
                EXPECT_EQ(piece.rotation, 1);
            }
            anyTurned = anyTurned || piece.rotation != 1;
        }
    }
    EXPECT_TRUE(anyTurned);
}

TEST_F(TubesModel, ErasingRenumbersTheLaterPuzzlesAndTheirSquares)
{
    Lay({"0000"});
    Read("<Tubes><Puzzle><Tube x=\"0\" y=\"0\" type=\"1\"/><Tube x=\"1\" y=\"0\" type=\"1\"/></Puzzle>"
         "<Puzzle><Tube x=\"2\" y=\"0\" type=\"2\"/></Puzzle>"
         "<Puzzle><Tube x=\"3\" y=\"0\" type=\"3\"/></Puzzle></Tubes>");
    // The first piece of a puzzle: the rest renumbered.
    tubes->EraseAtSquare(0, 0);
    // The former piece 1 has moved up to index 0. Its square has to follow, or it would point past
    // the end of a list that now holds one piece.
    EXPECT_EQ(Piece(0, 0).index, 0);
    EXPECT_EQ(field->GetSquare(1, 0)->tubePiece, 0);
    const Square& freed = *field->GetSquare(0, 0);
    EXPECT_EQ(freed.tubePuzzle, -1);
    EXPECT_EQ(freed.tubePiece, -1);
    EXPECT_FALSE(freed.noChip);
    // Erasing lifts the link and the bar on chips but leaves the earth on the square.
    EXPECT_EQ(freed.earth, 1);
    // The only piece of the middle puzzle: the puzzle goes.
    tubes->EraseAtSquare(2, 0);
    ASSERT_EQ(tubes->Puzzles().size(), 2u);
    // The last puzzle moves from index 2 to 1. That number is kept in three places, in the puzzle,
    // in its pieces and on their squares, and all three must agree.
    EXPECT_EQ(tubes->Puzzles()[1].index, 1);
    EXPECT_EQ(Piece(1, 0).puzzleIndex, 1);
    EXPECT_EQ(Piece(1, 0).type, 3);
    EXPECT_EQ(field->GetSquare(3, 0)->tubePuzzle, 1);
    // The field's readers see the renumbered piece; a square without one does nothing.
    EXPECT_EQ(field->TubePieceOn(*field->GetSquare(3, 0))->type, 3);
    tubes->EraseAtSquare(2, 0);
    EXPECT_EQ(tubes->Puzzles().size(), 2u);
}

TEST_F(TubesModel, PlacingJoinsAPuzzleOfItsKindTurnsOrRetypes)
{
    Lay({"0000"});
    tubes->PlaceAt(0, 0, 1, 0, false);
    tubes->PlaceAt(1, 0, 2, 0, true);
    tubes->PlaceAt(2, 0, 3, 0, false);
    // The third piece is not glass, so it joins the first one's puzzle although a glass puzzle was
    // made in between.
    ASSERT_EQ(tubes->Puzzles().size(), 2u);
    EXPECT_EQ(tubes->Puzzles()[0].pieces.size(), 2u);
    EXPECT_TRUE(tubes->Puzzles()[1].glass);
    // The same type again turns it; another type replaces it; the other
    // kind of puzzle takes the square over.
    field->editMode = true;
    tubes->PlaceAt(0, 0, 1, 0, false);
    EXPECT_EQ(Piece(0, 0).state, TubePiece::kTurning);
    tubes->PlaceAt(2, 0, 4, 0, false);
    EXPECT_EQ(Piece(0, 1).type, 4);
    tubes->PlaceAt(1, 0, 2, 0, false);
    ASSERT_EQ(tubes->Puzzles().size(), 1u) << "the glass puzzle lost its only piece";
    // The pieces on (0, 0) and (2, 0), and now the one on (1, 0) that was glass before.
    EXPECT_EQ(tubes->Puzzles()[0].pieces.size(), 3u);
    // Off the board a square is made.
    tubes->PlaceAt(9, 9, 1, 0, false);
    EXPECT_EQ(field->GetSquare(9, 9)->tubePiece, 3);
}

TEST_F(TubesModel, TheEditorsToolsFlagTurnPlaceAndErase)
{
    Lay({"0000"});
    Read("<Tubes><Puzzle><Tube x=\"0\" y=\"0\" type=\"2\"/></Puzzle></Tubes>");
    field->editMode = true;
    const IPoint cell(0, 0);
    // The middle of a square 44 wide. The later click at x 110 is the middle of column 2: 2 * 44 +
    // 22.
    const FPoint at(22, 22);
    // The modifier keys are SDL's global state, not an argument of the click, so they are set
    // before each click and cleared again before the plain one.
    SDL_SetModState(KMOD_LALT);
    EXPECT_TRUE(tubes->EditorMouseDown(cell, at, TubesPuzzles::kEditTool, false));
    EXPECT_TRUE(Piece(0, 0).shuffle);
    // The puzzle's own flag has to follow its pieces' flags.
    EXPECT_TRUE(tubes->Puzzles()[0].hasShuffle);
    SDL_SetModState(KMOD_LSHIFT);
    EXPECT_TRUE(tubes->EditorMouseDown(cell, at, TubesPuzzles::kEditTool, false));
    EXPECT_TRUE(Piece(0, 0).end);
    SDL_SetModState(KMOD_NONE);
    EXPECT_EQ(Piece(0, 0).state, TubePiece::kIdle);
    EXPECT_TRUE(tubes->EditorMouseDown(cell, at, TubesPuzzles::kEditTool, false));
    EXPECT_EQ(Piece(0, 0).state, TubePiece::kTurning);
    // Without a palette the tool places its own choice: item 7 is a glass corner.
    tubes->editorItem = 7;
    EXPECT_TRUE(tubes->EditorMouseDown(IPoint(2, 0), FPoint(110, 22), TubesPuzzles::kPlaceTool, false));
    ASSERT_EQ(tubes->Puzzles().size(), 2u);
    EXPECT_TRUE(tubes->Puzzles()[1].glass);
    EXPECT_EQ(Piece(1, 0).type, 2);
    // The right button erases; other tools leave the square alone.
    EXPECT_FALSE(tubes->EditorMouseDown(cell, at, 22, true));
    EXPECT_TRUE(tubes->EditorMouseDown(cell, at, TubesPuzzles::kPlaceTool, true));
    EXPECT_EQ(field->GetSquare(0, 0)->tubePuzzle, -1);
    tubes->EraseSquareLink(2, 0);
    // Erasing (0, 0) emptied the plain puzzle, so the glass one moved up to index 0. The link on
    // (2, 0) must have been renumbered for this last erase to find its piece.
    EXPECT_TRUE(tubes->Puzzles().empty());
}

TEST_F(TubesModel, SubstrateMasksFrameTheEdgesOfTheTubeArea)
{
    Lay({"00000", "00000", "00000", "00000", "00000"});
    std::string element = "<Tubes><Puzzle>";
    // Nine tubes fill columns and rows 1 to 3, so the square in the middle has tubes on all sides.
    // Rows count upward, which makes row 3 the top edge.
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 3; ++r)
            element += "<Tube x=\"" + std::to_string(c) + "\" y=\"" + std::to_string(r) + "\" type=\"1\"/>";
    element += "</Puzzle><Puzzle><Tube x=\"4\" y=\"0\" type=\"1\"/></Puzzle></Tubes>";
    Read(element);
    // The nearest tube, on (3, 1), touches this square only at a corner and belongs to another
    // puzzle, and the full frame stays.
    EXPECT_EQ(field->GetSquare(4, 0)->featureFlags, 0xF0) << "isolated";
    EXPECT_EQ(field->GetSquare(2, 2)->featureFlags, 0) << "surrounded";
    EXPECT_EQ(field->GetSquare(1, 3)->featureFlags, 0x10) << "the outer corner toward the top left";
    EXPECT_EQ(field->GetSquare(2, 3)->featureFlags, 0x1) << "the top edge";
    // An opened square counts as outside: an inner corner at its diagonal.
    At(2, 2).earth = 0;
    // Changing earth by hand does not refresh the masks, so they are worked out again here.
    tubes->UpdateSubstrateBorders();
    EXPECT_EQ(field->GetSquare(2, 2)->featureFlags, 0) << "no frame on an opened square";
    // Only one bit is tested, because (1, 1) is also a corner of the block and may carry other
    // frame bits. The opened square is its diagonal neighbour.
    EXPECT_EQ(field->GetSquare(1, 1)->featureFlags & 0x200, 0x200) << std::hex << field->GetSquare(1, 1)->featureFlags;
}

}  // namespace

namespace {

// The editor's part mover moves the squares of its part and nothing beside
// it: a piece in the next column stays, and every square still links to the
// piece that lies on it.
TEST_F(TubesModel, ThePartMoverMovesOnlyThePiecesOfItsPart)
{
    Lay({"0000", "0000", "0000"});
    Read("<Tubes><Puzzle><Tube x=\"0\" y=\"0\" type=\"1\"/><Tube x=\"1\" y=\"0\" type=\"2\"/></Puzzle></Tubes>");
    // The part is the square (0, 0) alone. Column 1 starts at the rectangle's right edge and is
    // outside it, so the piece there must stay.
    ASSERT_EQ(field->MoveFieldPart(IRect(0, 0, 1, 1), IPoint(0, 2)), 0);
    EXPECT_EQ(Piece(0, 0).column, 0);
    EXPECT_EQ(Piece(0, 0).row, 2);
    EXPECT_EQ(Piece(0, 1).column, 1);
    EXPECT_EQ(Piece(0, 1).row, 0);
    // Compares addresses: the link on the square must lead to the very piece whose column and row
    // name that square, and the square left behind must link to none.
    EXPECT_EQ(PieceAt(0, 2), &Piece(0, 0));
    EXPECT_EQ(PieceAt(1, 0), &Piece(0, 1));
    EXPECT_EQ(PieceAt(0, 0), nullptr);
}

}  // namespace
