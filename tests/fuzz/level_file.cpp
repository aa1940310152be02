// The field's level reader: whatever the file holds, a level is read or
// refused whole, every square lies on the board and in its table, every
// receiver and bomb lies on the board, and a read level written again reads
// back with the same squares, receivers and bombs.

#include <filesystem>
#include <string>

#include <tinyxml.h>

#include "foundation/XmlAttributes.h"
#include "fuzz/FuzzSupport.h"
#include "game/field/FieldServices.h"
#include "game/field/GameField.h"
#include "game/field/features/BombFields.h"
#include "game/field/features/ReceiverAndBombInstall.h"

namespace {

GameField& Field()
{
    static GameField* field = [] {
        InstallReceiversAndBombs(FieldServices::Get());
        static GameField made("GameField");
        return &made;
    }();
    return *field;
}

const BombFields& Bombs(GameField& field) { return static_cast<const BombFields&>(*field.features[GameField::kBombFields]); }

// Receivers and bombs on the board; no tag on the shared empty square.
void CheckFeatures(GameField& field)
{
    for (const auto& receiver : field.receivers)
        FUZZ_CHECK(GameField::ReceiverOnBoard(*receiver));
    for (const auto& bomb : Bombs(field).bombs)
        FUZZ_CHECK(BombField::PositionOnBoard(bomb->position));
    FUZZ_CHECK(field.sentinel.bombField == -1);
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
    CheckFeatures(field);
    const std::size_t receivers = field.receivers.size(), bombs = Bombs(field).bombs.size();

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
    CheckFeatures(field);
    FUZZ_CHECK(field.receivers.size() == receivers);
    FUZZ_CHECK(Bombs(field).bombs.size() == bombs);
    return 0;
}
