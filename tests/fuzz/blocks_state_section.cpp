// The blocks puzzles' section of the field's state file, on a level of two
// puzzles: a section is read whole or refused with the puzzles kept; what it
// read agrees with the squares' links, writes the same bytes again, and runs.

#include <cmath>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "MM/Manager.h"
#include "fuzz/FieldFuzzing.h"
#include "fuzz/FuzzSupport.h"
#include "game/field/FieldServices.h"
#include "game/field/FieldState.h"
#include "game/field/GameField.h"
#include "game/field/features/BlocksInstall.h"
#include "game/field/features/BlocksPuzzles.h"

namespace {

rapidxml::xml_document<char>& Level()
{
    static std::string text =
        "<Level><Blocks><Puzzle x=\"0\" y=\"0\" w=\"3\" h=\"2\"><Endings><Start x=\"0\" y=\"1\"/>"
        "<End x=\"2\" y=\"1\"/></Endings><Block><Piece x=\"1\" y=\"1\"/></Block><Block><Piece x=\"0\" y=\"0\"/>"
        "</Block><Block><Piece x=\"2\" y=\"0\"/></Block></Puzzle><Puzzle x=\"4\" y=\"0\" w=\"3\" h=\"2\"><Block>"
        "<Piece x=\"0\" y=\"0\"/><Piece x=\"1\" y=\"0\"/><Piece x=\"0\" y=\"1\"/></Block></Puzzle></Blocks></Level>";
    static rapidxml::xml_document<char> document;
    static bool parsed = false;
    if (!parsed) {
        document.parse<0>(text.data());
        parsed = true;
    }
    return document;
}

// Made once (fuzz::ReusedField).
fuzz::BareableField* MakeField()
{
    InstallBlocksPuzzles(FieldServices::Get());
    // No sound device: the sound library's own start-up is not clean
    // under the guard-page allocator.
    MM::Manager::Instance().Shutdown();
    return new fuzz::BareableField("GameField");
}

// How each input finds the field.
void LayField(GameField* made)
{
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 4; ++r)
            made->squares.emplace_back(c, r);
    made->RebuildBoard();
    made->features[GameField::kBlocksPuzzles]->ReadLevelElement(*Level().first_node("Level"));
}

GameField& Field() { return fuzz::CurrentField(); }

BlocksPuzzles& Blocks() { return static_cast<BlocksPuzzles&>(*Field().features[GameField::kBlocksPuzzles]); }

std::vector<std::uint8_t> Saved()
{
    std::vector<std::uint8_t> bytes;
    FieldStateWriter out(bytes);
    Blocks().SaveState(out);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::ReusedField reused(MakeField, LayField);
    GameField& field = *reused;
    BlocksPuzzles& blocks = Blocks();
    const std::vector<std::uint8_t> before = Saved();
    // A block of exactly the input, so a read past it is caught.
    const std::vector<std::uint8_t> bytes(data, data + size);
    FieldStateReader in(bytes.data(), bytes.data() + bytes.size());
    if (!blocks.LoadState(in)) {
        FUZZ_CHECK(Saved() == before);
        return 0;
    }
    for (const auto& puzzle : blocks.puzzles) {
        FUZZ_CHECK(puzzle->cells.size() == static_cast<std::size_t>(puzzle->area.width * puzzle->area.height));
        for (const auto& block : puzzle->blocks)
            for (const auto& piece : block->pieces) {
                FUZZ_CHECK(puzzle->area.Contains(piece->cell));
                FUZZ_CHECK(field.GetSquare(piece->cell.x, piece->cell.y)->blockPiece == block->index);
            }
    }
    const std::vector<std::uint8_t> written = Saved();
    FieldStateReader again(written);
    FUZZ_CHECK(blocks.LoadState(again));
    FUZZ_CHECK(Saved() == written);
    // What was read runs: slides, the solve test, the openings.
    for (int frame = 0; frame < 5; ++frame) {
        blocks.Update(0.1f);
        blocks.UpdateVisibility();
    }
    for (const auto& puzzle : blocks.puzzles)
        for (const auto& block : puzzle->blocks)
            for (const auto& piece : block->pieces)
                FUZZ_CHECK(field.GetSquare(piece->cell.x, piece->cell.y)->blockPiece == block->index);
    // The slides moved the squares' links: the level again, for the next input.
    BlocksDragState::Reset();
    blocks.editMarkerHover = false;
    blocks.editTarget = blocks.editSource = IPoint(-1, -1);
    blocks.editResizeHandle = -1;
    blocks.ReadLevelElement(*Level().first_node("Level"));
    FUZZ_CHECK(Saved() == before);
    return 0;
}
