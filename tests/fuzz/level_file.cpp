// The field's level reader: whatever the file holds, a level is read or
// refused whole, every square lies on the board and in its table, and a read
// level written again reads back with the same squares.

#include <filesystem>
#include <string>

#include <tinyxml.h>

#include "foundation/XmlAttributes.h"
#include "fuzz/FuzzSupport.h"
#include "game/field/FieldServices.h"
#include "game/field/GameField.h"
#include "game/field/features/TubesInstall.h"
#include "game/field/features/TubesPuzzles.h"

namespace {

GameField& Field()
{
    static GameField& field = [] () -> GameField& {
        // The tubes puzzles read their element with the level.
        InstallTubesPuzzles(FieldServices::Get());
        static GameField made("GameField");
        return made;
    }();
    return field;
}

// Every tube link names a piece on its square, and every piece lies on a
// square that links back to it.
void CheckTubes(GameField& field)
{
    auto* tubes = static_cast<TubesPuzzles*>(field.features[GameField::kTubesPuzzles].get());
    FUZZ_CHECK(tubes);
    for (const Square& square : field.squares)
        if (square.tubePuzzle != -1) {
            const TubePiece* piece = tubes->PieceOn(square);
            FUZZ_CHECK(piece && piece->column == square.col && piece->row == square.row);
        }
    for (const TubesPuzzle& puzzle : tubes->Puzzles())
        for (const TubePiece& piece : puzzle.pieces) {
            FUZZ_CHECK(piece.type >= 0 && piece.type <= 4 && piece.rotation >= 0 && piece.rotation <= 3);
            FUZZ_CHECK(tubes->PieceOn(*field.GetSquare(piece.column, piece.row)) == &piece);
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::WriteWorkFile("placeholder", "");
    std::filesystem::create_directories("Levels");
    fuzz::WriteWorkFile("Levels/fuzz.xml", fuzz::Bytes(data, size));
    GameField& field = Field();
    const std::size_t before = field.squares.size();
    if (!field.LoadLevel("fuzz", true)) {
        FUZZ_CHECK(field.squares.size() == before);
        return 0;
    }
    FUZZ_CHECK(field.usedWidth <= GameField::kBoardSize + 1 && field.usedHeight <= GameField::kBoardSize + 1);
    FUZZ_CHECK(field.chipSet.count >= 4 && field.chipSet.count <= GameField::kMaxChips);
    for (const Square& square : field.squares) {
        FUZZ_CHECK(square.col >= 0 && square.col < GameField::kBoardSize);
        FUZZ_CHECK(square.row >= 0 && square.row < GameField::kBoardSize);
        FUZZ_CHECK(square.earth >= 0 && square.earth <= 3);
    }
    FUZZ_CHECK(field.GetSquare(-1, -1) == &field.sentinel && field.GetSquare(200, 200) == &field.sentinel);
    CheckTubes(field);

    TiXmlDocument document;
    TiXmlElement* root = Xml::AddChild(&document, "Level");
    field.SaveLevel(*root, "again");
    TiXmlPrinter printer;
    document.Accept(&printer);
    fuzz::WriteWorkFile("Levels/again.xml", printer.Str());
    std::size_t count = 0;
    for (const Square& square : field.squares)
        count += field.GetSquare(square.col, square.row) == &square;  // the last of a cell counts
    if (!field.LoadLevel("again", true)) {
        std::fprintf(stderr, "the written level was refused:\n%s\n", printer.Str().c_str());
        FUZZ_CHECK(false);
    }
    FUZZ_CHECK(field.squares.size() == count);
    CheckTubes(field);
    return 0;
}
