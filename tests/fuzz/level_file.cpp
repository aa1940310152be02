// The field's level reader: whatever the file holds, a level is read or
// refused whole, every square lies on the board and in its table, every
// receiver, bomb and rings puzzle lies on the board, and a read level written
// again reads back with the same squares, receivers, bombs and rings puzzles.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <tinyxml.h>

#include "foundation/XmlAttributes.h"
#include "MM/Manager.h"
#include "fuzz/FieldFuzzing.h"
#include "fuzz/FuzzSupport.h"
#include "game/field/FieldServices.h"
#include "game/field/GameField.h"
#include "game/field/features/EnergySpeedFields.h"
#include "game/field/features/LuaFields.h"
#include "game/field/features/PreInstalledChips.h"
#include "game/field/features/SnapGadgets.h"
#include "game/field/features/TriggerFeatureInstall.h"
#include "game/field/features/Barriers.h"
#include "game/field/features/BarriersInstall.h"
#include "game/field/features/BombFields.h"
#include "game/field/features/ReceiverAndBombInstall.h"
#include "game/field/features/TubesInstall.h"
#include "game/field/features/RingsInstall.h"
#include "game/field/features/RingsPuzzles.h"
#include "game/field/features/BlocksInstall.h"
#include "game/field/features/BlocksPuzzles.h"
#include "game/field/features/TubesPuzzles.h"

namespace {

// Made for each input (fuzz::FreshField).
GameField* MakeField()
{
    // The features' elements are read and written by the game's own collections.
    InstallTriggerFeatures(FieldServices::Get());
    InstallReceiversAndBombs(FieldServices::Get());
    InstallTubesPuzzles(FieldServices::Get());
    InstallBarriers(FieldServices::Get());
    InstallRingsPuzzles(FieldServices::Get());
    InstallBlocksPuzzles(FieldServices::Get());
    // No sound device: the field's samples play nowhere, so no input leaves
    // one playing for the next.
    MM::Manager::Instance().Shutdown();
    return new GameField("GameField");
}

template <class T>
const T& Collection(GameField& field, GameField::Feature slot)
{
    const T* collection = dynamic_cast<const T*>(field.features[slot].get());
    FUZZ_CHECK(collection != nullptr);
    return *collection;
}

struct TriggerCounts {
    std::size_t speeds, luaFields, chips, completeGadgets;
    bool operator==(const TriggerCounts& o) const
    {
        return speeds == o.speeds && luaFields == o.luaFields && chips == o.chips && completeGadgets == o.completeGadgets;
    }
};

TriggerCounts CountTriggers(GameField& field)
{
    TriggerCounts counts{};
    counts.speeds = Collection<EnergySpeedFields>(field, GameField::kEnergySpeedFields).Items().size();
    counts.luaFields = Collection<LuaFields>(field, GameField::kLuaFields).Items().size();
    counts.chips = Collection<PreInstalledChips>(field, GameField::kPreInstalledChips).Entries().size();
    for (const auto& gadget : Collection<SnapGadgets>(field, GameField::kSnapGadgets).Gadgets())
        counts.completeGadgets += gadget->IsComplete();
    return counts;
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

// Every tube link names a piece on its square, and every piece lies on a
// square that links back to it.
// Every blocks puzzle lies on the board, alone on its squares, and each piece
// in its puzzle on a square that names it; the count of pieces.
std::size_t CheckBlocks(GameField& field)
{
    auto* blocks = static_cast<BlocksPuzzles*>(field.features[GameField::kBlocksPuzzles].get());
    FUZZ_CHECK(field.sentinel.blockPuzzle == -1 && field.sentinel.blockPiece == -1);
    std::size_t pieces = 0;
    for (const auto& puzzle : blocks->puzzles) {
        const IRect& a = puzzle->area;
        FUZZ_CHECK(a.width >= 1 && a.height >= 1 && a.x >= 0 && a.y >= 0 && a.x + a.width <= GameField::kBoardSize &&
                   a.y + a.height <= GameField::kBoardSize);
        for (const auto& block : puzzle->blocks)
            for (const auto& piece : block->pieces) {
                FUZZ_CHECK(a.Contains(piece->cell));
                const Square* square = field.GetSquare(piece->cell.x, piece->cell.y);
                FUZZ_CHECK(square->blockPuzzle == puzzle->index && square->blockPiece == block->index);
                ++pieces;
            }
    }
    return pieces;
}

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

// Every barrier link names an element on its square and every element lies
// on a square that links back to it; the count of complete barriers.
std::size_t CheckBarriers(GameField& field)
{
    auto* barriers = static_cast<Barriers*>(field.features[GameField::kBarriers].get());
    FUZZ_CHECK(barriers);
    FUZZ_CHECK(field.sentinel.barrier == -1);
    std::size_t complete = 0;
    for (const auto& barrier : barriers->Items()) {
        complete += barrier->IsComplete();
        if (barrier->stone)
            for (int i = 0; i < 4; ++i) {
                const Square* square = field.GetSquare(barrier->stone->column + i % 2, barrier->stone->row + i / 2);
                FUZZ_CHECK(square != &field.sentinel && square->barrier == barrier->index && square->barrierGate == 0);
            }
        for (int k = 0; k < 2; ++k)
            if (barrier->sensors[k]) {
                const Square* square = field.GetSquare(barrier->sensors[k]->column, barrier->sensors[k]->row);
                FUZZ_CHECK(square != &field.sentinel && square->barrier == barrier->index && square->barrierSensor == k);
            }
    }
    for (const Square& square : field.squares)
        if (field.GetSquare(square.col, square.row) == &square && square.barrier != -1)
            FUZZ_CHECK(barriers->GetBarrier(square.barrier) != nullptr);
    return complete;
}

// Every rings link names a puzzle whose area holds the square; every puzzle
// has one to five entries and its whole area on the board.
std::size_t CheckRings(GameField& field)
{
    const RingsPuzzles& rings = Collection<RingsPuzzles>(field, GameField::kRingsPuzzles);
    FUZZ_CHECK(field.sentinel.ring == -1);
    for (const Square& square : field.squares)
        if (square.ring != -1) {
            FUZZ_CHECK(square.ring >= 0 && square.ring < static_cast<int>(rings.Puzzles().size()));
            const RingsPuzzle& puzzle = *rings.Puzzles()[static_cast<std::size_t>(square.ring)];
            FUZZ_CHECK(std::abs(square.col - puzzle.x) <= puzzle.radius && std::abs(square.row - puzzle.y) <= puzzle.radius);
        }
    for (const auto& puzzle : rings.Puzzles()) {
        FUZZ_CHECK(!puzzle->rings.empty() && puzzle->rings.size() <= 5);
        FUZZ_CHECK(puzzle->radius == static_cast<int>(puzzle->rings.size()) / 2);
        FUZZ_CHECK(puzzle->x - puzzle->radius >= 0 && puzzle->x + puzzle->radius < GameField::kBoardSize);
        FUZZ_CHECK(puzzle->y - puzzle->radius >= 0 && puzzle->y + puzzle->radius < GameField::kBoardSize);
    }
    return rings.Puzzles().size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::WriteWorkFile("placeholder", "");
    std::filesystem::create_directories("Levels");
    fuzz::WriteWorkFile("Levels/fuzz.xml", fuzz::Bytes(data, size));
    const fuzz::FreshField fresh(MakeField);
    GameField& field = *fresh;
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
    // Nothing is written to the sentinel, whatever a feature's position.
    FUZZ_CHECK(field.sentinel.chip == kNoChip && !field.sentinel.preinstalled);
    const TriggerCounts triggers = CountTriggers(field);
    CheckFeatures(field);
    const std::size_t receivers = field.receivers.size(), bombs = Bombs(field).bombs.size();
    CheckTubes(field);
    const std::size_t gates = CheckBarriers(field);
    const std::size_t rings = CheckRings(field);
    const std::size_t blockPieces = CheckBlocks(field);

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
    // Every trigger square and entry is written back, and every complete gadget.
    const TriggerCounts again = CountTriggers(field);
    FUZZ_CHECK(again == triggers);
    CheckFeatures(field);
    FUZZ_CHECK(field.receivers.size() == receivers);
    FUZZ_CHECK(Bombs(field).bombs.size() == bombs);
    CheckTubes(field);
    // Only complete barriers are written, and each reads back.
    FUZZ_CHECK(CheckBarriers(field) == gates);
    FUZZ_CHECK(CheckRings(field) == rings);
    FUZZ_CHECK(CheckBlocks(field) == blockPieces);
    return 0;
}
