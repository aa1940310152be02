// The field's level reader: whatever the file holds, a level is read or
// refused whole, every square lies on the board and in its table, and a read
// level written again reads back with the same squares.

#include <filesystem>
#include <string>

#include <tinyxml.h>

#include "foundation/XmlAttributes.h"
#include "fuzz/FuzzSupport.h"
#include "game/field/GameField.h"

namespace {

GameField& Field()
{
    static GameField field("GameField");
    return field;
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
    return 0;
}
