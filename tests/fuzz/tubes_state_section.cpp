// The tubes puzzles' section of the field's state file, on a level of two
// puzzles: a section is read whole or refused with the puzzles kept; what it
// read agrees with the squares' links, writes the same bytes again, and runs.

#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "fuzz/FieldFuzzing.h"
#include "fuzz/FuzzSupport.h"
#include "game/field/FieldServices.h"
#include "game/field/FieldState.h"
#include "game/field/GameField.h"
#include "game/field/TubeOpenings.h"
#include "game/field/features/TubesInstall.h"
#include "game/field/features/TubesPuzzles.h"

namespace {

// The level, parsed once: the parse works in its text.
rapidxml::xml_document<char>& Level()
{
    static std::string text =
        "<Level><Tubes><Puzzle><Tube x=\"1\" y=\"1\" type=\"1\" shuffle=\"1\"/><Tube x=\"2\" y=\"1\" type=\"4\"/>"
        "</Puzzle><Puzzle glass=\"1\"><Tube x=\"1\" y=\"3\" type=\"2\" end=\"1\"/></Puzzle></Tubes></Level>";
    static rapidxml::xml_document<char> document;
    static const bool parsed = (document.parse<0>(text.data()), true);
    (void)parsed;
    return document;
}

// Made once (fuzz::ReusedField).
fuzz::BareableField* MakeField()
{
    InstallTubesPuzzles(FieldServices::Get());
    return new fuzz::BareableField("GameField");
}

// How each input finds the field.
void LayField(GameField* made)
{
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r)
            made->squares.emplace_back(c, r);
    made->RebuildBoard();
    made->features[GameField::kTubesPuzzles]->ReadLevelElement(*Level().first_node("Level"));
}

GameField& Field() { return fuzz::CurrentField(); }

TubesPuzzles& Tubes() { return static_cast<TubesPuzzles&>(*Field().features[GameField::kTubesPuzzles]); }

std::vector<std::uint8_t> Saved()
{
    std::vector<std::uint8_t> bytes;
    FieldStateWriter out(bytes);
    Tubes().SaveState(out);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::ReusedField reused(MakeField, LayField);
    GameField& field = *reused;
    TubesPuzzles& tubes = Tubes();
    const std::vector<std::uint8_t> before = Saved();
    // A block of exactly the input, so a read past it is caught.
    const std::vector<std::uint8_t> bytes(data, data + size);
    FieldStateReader in(bytes.data(), bytes.data() + bytes.size());
    if (!tubes.LoadState(in)) {
        FUZZ_CHECK(Saved() == before);
        return 0;
    }
    for (const TubesPuzzle& puzzle : tubes.Puzzles())
        for (const TubePiece& piece : puzzle.pieces) {
            FUZZ_CHECK(piece.type >= 0 && piece.type < TubeOpenings::kTypes);
            FUZZ_CHECK(piece.rotation >= 0 && piece.rotation <= 3);
            FUZZ_CHECK(piece.state != TubePiece::kFilling && piece.state != TubePiece::kFull);
            const Square* square = field.GetSquare(piece.column, piece.row);
            FUZZ_CHECK(square->tubePuzzle == piece.puzzleIndex && square->tubePiece == piece.index);
        }
    const std::vector<std::uint8_t> written = Saved();
    FieldStateReader again(written);
    FUZZ_CHECK(tubes.LoadState(again));
    FUZZ_CHECK(Saved() == written);
    // What was read runs: turns, waves, the walk and the pictures' masks.
    for (int frame = 0; frame < 3; ++frame) {
        tubes.Update(0.2f);
        tubes.Check();
    }
    tubes.UpdateSubstrateBorders();
    return 0;
}
