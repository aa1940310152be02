// The field's state file on a small level with the game's own features and
// controllers: a file is restored whole or refused with a reason; what was
// restored has its squares on the board, one each, its live parts in the grid
// where the grid names them, its receiver and bombs on the board, its tube
// links both ways and nothing on the shared empty square, and writes a file
// that is restored again.
// The level is the sample's "features" level; one seed is a save of it made
// in play (VANTOREL_STATE_SAVE_COPY of fieldfeatures_state_round_trip), the
// others the same save with three squares, cut before one section each: the
// energy pool alone is 189 KB, and the sections before it read fast.

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/FieldFuzzing.h"
#include "fuzz/FuzzSupport.h"
#include "game/field/FieldServices.h"
#include "game/field/FieldState.h"
#include "game/field/GameField.h"
#include "game/field/controllers/FieldControllerInstall.h"
#include "game/field/features/BarriersInstall.h"
#include "game/field/features/BombFields.h"
#include "game/field/features/EnergyReceiver.h"
#include "game/field/features/ReceiverAndBombInstall.h"
#include "game/field/features/TriggerFeatureInstall.h"
#include "game/field/features/TubesInstall.h"
#include "game/field/features/RingsInstall.h"
#include "game/field/features/RingsPuzzles.h"
#include "game/field/features/BlocksInstall.h"
#include "game/field/features/BlocksPuzzles.h"
#include "game/field/features/TubesPuzzles.h"
#include "gui/ControllerManager.h"
#include "MM/Manager.h"

namespace {

const char* const kLevel = R"(<Level name="features">
  <Chips><Chip n="1"/><Chip n="2"/><Chip n="3"/><Chip n="4"/></Chips>
  <PosLevel x="88" y="110"/>
  <Line>111111111111111111111</Line>
  <Line>1B11H11111111111C11V1</Line>
  <Line>111111111111111111111</Line>
  <Line>111111S11111111111S11</Line>
  <Line>1U11R11111111111L11D1</Line>
  <Line>000000000000000000000</Line>
  <Line>e00400400000000000000</Line>
  <Line>111141111111111111000</Line>
  <Line>111111111111111111111</Line>
  <RecArrowSquares/>
  <BonusInfo>
    <Bonus r="4"/><Bonus r="4"/><Bonus r="3"/><Bonus r="4"/>
    <Bonus r="5"/><Bonus r="5"/><Bonus r="5"/><Bonus r="5"/>
  </BonusInfo>
  <!-- The energy's triggers: a speed square (twice the level's start speed), a
       Lua field, two fixed chips and a snap gadget that holds the view from
       near the source to halfway. -->
  <Snap>
    <Gadget x="3894" y="4950" scrollSpeed="462">
      <Item x="89" y="113" type="0"/>
      <Item x="94" y="113" type="1"/>
    </Gadget>
  </Snap>
  <PreInstalledChips>
    <Chip x="88" y="110" color="1"/>
    <Chip x="89" y="110" color="2"/>
  </PreInstalledChips>
  <EnergySpeed>
    <Item x="91" y="113" speed="16"/>
  </EnergySpeed>
  <LuaFields>
    <Item x="93" y="113" onEnergyMessage="FeaturesHalfway"/>
  </LuaFields>
  <!-- A bomb below the energy's way, set off as the energy passes; the altar walled on top. -->
  <BombFields><Bomb x="93" y="110" radius="2" bangRadius="2"/></BombFields>
  <!-- A barrier across the energy's way: its two sensors fill first, then the gate breaks open. -->
  <Barriers>
    <Barrier><Stone x="95" y="112"/><Sensor x="94" y="112"/><Sensor x="94" y="111"/></Barrier>
  </Barriers>
  <!-- The tubes puzzles on the energy's way: a glass one, then a plain one to turn. -->
  <Tubes>
    <Puzzle glass="1">
      <Tube x="90" y="112" type="1" dir="1" shuffle="0" end="0"/>
      <Tube x="90" y="113" type="2" dir="2" shuffle="1" end="0"/>
    </Puzzle>
    <Puzzle glass="0">
      <Tube x="104" y="112" type="4" dir="0" shuffle="0" end="0"/>
      <Tube x="105" y="112" type="1" dir="0" shuffle="1" end="1"/>
      <Tube x="104" y="113" type="3" dir="0" shuffle="1" end="0"/>
      <Tube x="105" y="113" type="2" dir="0" shuffle="1" end="0"/>
    </Puzzle>
  </Tubes>
  <!-- A rings puzzle across the energy's way, past the gate: its outer ring
       lies a quarter turn off the connector's line and must be turned into
       place before the plain tubes get the energy. The channel it opens runs
       three squares from its centre, so the gate and the tubes stand clear. -->
  <Rings>
    <Puzzle x="100" y="112" holes="1111">
      <Ring dir="0" holes="1111"/>
      <Ring dir="0" holes="1010"/>
      <Ring dir="2" holes="1010"/>
    </Puzzle>
  </Rings>
  <!-- The blocks puzzle beside the source: once a free path joins its start
       (87, 112), next to the source, to its end (84, 112), the energy runs in.
       The block at the far corner slides away, then the one beside it. -->
  <Blocks>
    <Puzzle x="84" y="111" w="4" h="3">
      <Endings><End x="84" y="112"/><Start x="87" y="112"/></Endings>
      <Block free="0"><Piece x="2" y="1"/><Piece x="2" y="2"/><Piece x="1" y="2"/></Block>
      <Block free="0"><Piece x="1" y="0"/></Block>
      <Block free="0"><Piece x="0" y="0"/></Block>
    </Puzzle>
  </Blocks>
  <EnergyReceivers>
    <EnergyReceiver cameraSens="5">
      <Position x="106" y="111"/>
      <Timer initTime="400"/>
      <Map><Line>77711</Line><Line>FFF11</Line><Line>FFF11</Line></Map>
    </EnergyReceiver>
  </EnergyReceivers>
  <Ryushki/>
</Level>)";

// Made for each input (fuzz::FreshField).
GameField* MakeField()
{
    FieldServices& services = FieldServices::Get();
    InstallFieldControllers(services);
    InstallTriggerFeatures(services);
    InstallReceiversAndBombs(services);
    InstallTubesPuzzles(services);
    InstallBarriers(services);
    InstallRingsPuzzles(services);
    InstallBlocksPuzzles(services);
    // No sound device: the sound library's own start-up is not clean
    // under the guard-page allocator.
    MM::Manager::Instance().Shutdown();
    fuzz::WriteWorkFile("placeholder", "");
    std::filesystem::create_directories("Levels");
    fuzz::WriteWorkFile("Levels/features.xml", kLevel);
    auto* made = new GameField("GameField");
    made->bonusIndicators.resize(4);
    return made;
}

void CheckFeatures(GameField& field)
{
    for (const auto& receiver : field.receivers)
        FUZZ_CHECK(GameField::ReceiverOnBoard(*receiver));
    for (const auto& bomb : static_cast<const BombFields&>(*field.features[GameField::kBombFields]).bombs)
        FUZZ_CHECK(BombField::PositionOnBoard(bomb->position));
    FUZZ_CHECK(field.sentinel.bombField == -1 && field.sentinel.tubePuzzle == -1);
    FUZZ_CHECK(field.sentinel.chip == kNoChip && !field.sentinel.preinstalled);
    auto* tubes = static_cast<TubesPuzzles*>(field.features[GameField::kTubesPuzzles].get());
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
    // Every blocks piece lies in its puzzle on a square that names it.
    FUZZ_CHECK(field.sentinel.blockPuzzle == -1 && field.sentinel.blockPiece == -1);
    for (const auto& puzzle : static_cast<BlocksPuzzles&>(*field.features[GameField::kBlocksPuzzles]).puzzles)
        for (const auto& block : puzzle->blocks)
            for (const auto& piece : block->pieces) {
                FUZZ_CHECK(puzzle->area.Contains(piece->cell));
                FUZZ_CHECK(field.GetSquare(piece->cell.x, piece->cell.y)->blockPiece == block->index);
            }
}

void CheckRestored(GameField& field)
{
    std::set<std::pair<int, int>> cells;
    for (const Square& square : field.squares) {
        FUZZ_CHECK(square.col >= 0 && square.col < GameField::kBoardSize);
        FUZZ_CHECK(square.row >= 0 && square.row < GameField::kBoardSize);
        FUZZ_CHECK(cells.insert({square.col, square.row}).second);
        FUZZ_CHECK(field.GetSquare(square.col, square.row) == &square);
    }
    int alive = 0;
    for (int i = 0; i < EnergyPool::kSize; ++i) {
        const EnergyPart& part = field.energyParts.parts[static_cast<std::size_t>(i)];
        FUZZ_CHECK(part.poolIndex == i);
        if (!part.alive)
            continue;
        ++alive;
        FUZZ_CHECK(part.layer == 0 || part.layer == 1);
        FUZZ_CHECK(field.energyGrid.Inside(part.subX, part.subY));
    }
    FUZZ_CHECK(alive == field.energyParts.liveCount);
    FUZZ_CHECK(field.receivers.size() == 1);
    CheckFeatures(field);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::FreshField fresh(MakeField);
    GameField& field = *fresh;
    // libFuzzer and the seed runner hand over a block of exactly the input,
    // so a read past it is caught.
    FieldStateReader in(data, data + size);
    std::string failure;
    if (!field.LoadState(in, failure)) {
        FUZZ_CHECK(!failure.empty());
        Core::kernel.Clear();
        return 0;
    }
    CheckRestored(field);
    // A few frames of the restored energy and controllers.
    field.paused = false;
    for (int frame = 0; frame < 3; ++frame) {
        field.UpdateEnergyFlow(0.05f);
        Core::kernel.Update(0.05f);
    }
    // Its capacity is kept: a save is 190 KB, a fresh block each time.
    static std::vector<std::uint8_t> written;
    written.clear();
    FieldStateWriter out(written);
    FUZZ_CHECK(field.SaveState(out));
    FieldStateReader again(written);
    FUZZ_CHECK(field.LoadState(again, failure));
    CheckRestored(field);
    Core::kernel.Clear();
    return 0;
}
