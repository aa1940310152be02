// The field's state file: the running level written section by section when
// the field is left, and read back whole, or refused whole, when the book
// opens the level again.

#include <algorithm>
#include <array>
#include <iterator>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "foundation/Log.h"
#include "foundation/SafeWrite.h"
#include "game/field/FieldControllerSection.h"
#include "game/field/FieldServices.h"
#include "game/field/FieldState.h"
#include "game/field/GameField.h"
#include "game/state/GameInfo.h"
#include "game/state/ProfilePath.h"
#include "gui/ControllerManager.h"

namespace {

constexpr std::uint32_t kStateVersion = 2314;
// The largest field writes about 12.5 MB; anything far above is not ours.
constexpr std::uint64_t kMaxStateFileSize = 64ull * 1024 * 1024;
// One square for each cell of the board: 200 * 200 = 40000. It is the ceiling given for the count
// of section 1.
constexpr std::uint32_t kMaxSquares = 40000;
// Sub-cells of the board: 200 squares of 10 on each side.
constexpr int kSubCellsPerSide = GameField::kBoardSize * 10;
// Two leading counters, ten chain lengths from 3 to 12 and the total make 13. Section 10 stores
// this many bare ints with no count before them, so another number here would shift everything a
// reader finds after them.
constexpr int kStatisticsCount = 13;

// SaveState writes this text and LoadState compares against it, so both sides have to build it
// here. ControlPoint("7_1") gives "Control point 7_1".
std::string ControlPoint(const char* section) { return std::string("Control point ") + section; }

// "NumTrys", "NumRestart", "NumberOfChain3" .. "NumberOfChain12", "TotalSquares".
std::string StatisticName(int i)
{
    if (i == 0)
        return "NumTrys";
    if (i == 1)
        return "NumRestart";
    if (i == kStatisticsCount - 1)
        return "TotalSquares";
    // The chain names start at length 3, so index 2 gives "NumberOfChain3" and index 11 gives
    // "NumberOfChain12". The index is also the place of the value in section 10.
    return "NumberOfChain" + std::to_string(i + 1);
}

// Both ends count as inside, which is why callers pass a size less one.
bool InRange(int value, int low, int high) { return value >= low && value <= high; }

void LogSpawnCount(std::size_t count) { LogError("Count _futureEnergyParts " + std::to_string(count)); }

}  // namespace

// Gives an empty string when there is no GameInfo. SaveStateMessage then writes nothing, and
// LoadStateMessage treats it as a refusal.
std::string GameField::StateFilePath()
{
    GameInfo* info = Info();
    if (!info)
        return std::string();
    return ProfileFilePath(info->GetSaveFolder(), info->GetUniqueName(), "_state.bin");
}

// The sections carry no table of contents: LoadState reads them in exactly this order, which is
// not the order of their numbers (2 to 5 come after 9). A record added, dropped or moved here
// needs the same change there. Most failures only mark the writer and let the rest run; the result
// is taken from out.Ok() at the end.
bool GameField::SaveState(FieldStateWriter& out)
{
    GameInfo* info = Info();
    // Header.
    out.WriteU32(kStateVersion);
    // Stored inverted: the file says whether the energy is stopped, and LoadState turns it back.
    out.WriteBool(!energyLive);
    out.WriteBool(headNearReceiver);
    out.WriteBool(sourceAccentEnabled);
    out.WriteInt(info ? info->GetLevel() : levelNumber);
    out.SaveStringToFile(levelName);
    // LoadState reads the header in two parts. It loads the level named just above before it takes
    // this flag and the values after it.
    out.WriteBool(won);
    out.WriteBool(firstPressDone);
    out.WriteFloat(scroll.x);
    out.WriteFloat(scroll.y);
    out.WriteInt(energyHead.x);
    out.WriteInt(energyHead.y);
    out.WriteInt(stateSpareCell.x);
    out.WriteInt(stateSpareCell.y);
    out.WriteInt(lastCameraHead.x);
    out.WriteInt(lastCameraHead.y);
    out.WriteBool(cameraAdjusted);
    out.WriteFloat(cameraTarget.x);
    out.WriteFloat(cameraTarget.y);
    // Fills the third float of the camera target, as the second zero below does for the smoothed
    // one. The reader takes both into unusedZ and drops them, but their four bytes each must stay.
    out.WriteFloat(0);
    out.WriteFloat(smoothedTarget.x);
    out.WriteFloat(smoothedTarget.y);
    out.WriteFloat(0);
    out.WriteFloat(timeSinceChain);
    out.WriteInt(usedWidth);
    out.WriteInt(usedHeight);
    out.WriteInt(firstUsedColumn);
    out.WriteInt(usedColumnsEnd);
    // The end of the rows comes before their first row, unlike the columns. LoadState's bounds[2]
    // and bounds[3] rely on this order.
    out.WriteInt(usedRowsEnd);
    out.WriteInt(firstUsedRow);

    // Section 0: the bonus panel's indicators.
    out.SaveStringToFile(ControlPoint("0"));
    out.WriteU32(static_cast<std::uint32_t>(bonusIndicators.size()));
    for (const BonusIndicator& indicator : bonusIndicators) {
        out.WriteFloat(indicator.fill);
        out.WriteFloat(indicator.targetFill);
        out.WriteBool(indicator.ready);
    }

    // Section 1: the squares, numbered from 0.
    out.SaveStringToFile(ControlPoint("1"));
    out.WriteU32(static_cast<std::uint32_t>(squares.size()));
    std::uint32_t index = 0;
    for (const Square& square : squares) {
        // The reader takes this number and ignores it, since a square's place follows from its
        // order in the list. It still counts as 4 bytes of each record there.
        out.WriteU32(index++);
        square.Save(out);
    }

    // Section 6: the achievement counters.
    out.SaveStringToFile(ControlPoint("6"));
    out.WriteAchievements(achievements);

    // Sections 7, 7_1, 7_2, 7_3: Lua fields, energy-speed fields, bomb
    // fields and snap gadgets, each through its collection.
    const std::pair<const char*, Feature> firstFeatures[] = {
        {"7", kLuaFields}, {"7_1", kEnergySpeedFields}, {"7_2", kBombFields}, {"7_3", kSnapGadgets}};
    // A collection the field does not have leaves its control point with nothing behind it.
    // LoadState skips the records on the same test.
    for (const auto& [section, feature] : firstFeatures) {
        out.SaveStringToFile(ControlPoint(section));
        if (features[feature] && !features[feature]->SaveState(out))
            out.Fail();
    }

    // Section 7_4: the field's alpha and flow rate, then the last receiver.
    out.SaveStringToFile(ControlPoint("7_4"));
    out.WriteFloat(fieldAlpha);
    out.WriteFloat(energyFlowRate);
    // The format has no way to say "no receiver": LoadState always expects one after the two
    // floats. Such a field is therefore refused at once instead of being written with a gap.
    if (receivers.empty() || !receivers.back()) {
        LogError("The field's state is not saved: the level has no energy receiver");
        out.Fail();
        return false;
    }
    // One receiver is all the file holds, so after a restore the list has exactly one entry, the
    // one that was last here.
    receivers.back()->SaveState(out);

    // Section 8: the spawns waiting for a free part.
    out.SaveStringToFile(ControlPoint("8"));
    // Each spawn takes 16 bytes, three ints and a float, the record size LoadState passes to
    // ReadCount.
    out.WriteU32(static_cast<std::uint32_t>(energyParts.overflow.size()));
    LogSpawnCount(energyParts.overflow.size());
    for (const EnergyPool::PendingSpawn& spawn : energyParts.overflow) {
        out.WriteInt(spawn.subX);
        out.WriteInt(spawn.subY);
        out.WriteFloat(spawn.value);
        out.WriteInt(spawn.layer);
    }

    // Section 8_1: the pool's counters.
    out.SaveStringToFile(ControlPoint("8_1"));
    out.WriteU32(static_cast<std::uint32_t>(energyParts.liveCount));
    out.WriteU32(static_cast<std::uint32_t>(energyParts.takeIndex));
    out.WriteU32(static_cast<std::uint32_t>(energyParts.returnIndex));

    // Section 9: every slot of the pool with its ring entry.
    out.SaveStringToFile(ControlPoint("9"));
    // There is no count: the reader expects exactly kSize pairs of part and ring entry, dead parts
    // included. Another pool size makes older files unreadable.
    for (int i = 0; i < EnergyPool::kSize; ++i) {
        energyParts.parts[static_cast<std::size_t>(i)].Save(out);
        out.WriteInt(energyParts.freeRing[static_cast<std::size_t>(i)]);
    }

    // Sections 2, 3, 4, 5: barriers, rings, tubes and blocks puzzles.
    const std::pair<const char*, Feature> puzzleFeatures[] = {
        {"2", kBarriers}, {"3", kRingsPuzzles}, {"4", kTubesPuzzles}, {"5", kBlocksPuzzles}};
    for (const auto& [section, feature] : puzzleFeatures) {
        out.SaveStringToFile(ControlPoint(section));
        if (features[feature] && !features[feature]->SaveState(out))
            out.Fail();
    }

    // Section 10: the level statistics.
    out.SaveStringToFile(ControlPoint("10"));
    for (int i = 0; i < kStatisticsCount; ++i)
        out.WriteInt(statistics.GetInt(StatisticName(i), 0));

    // Section 10_1: the controllers, numbered after the squares.
    if (!SaveControllerSection(*this, out, static_cast<std::uint32_t>(squares.size())))
        out.Fail();

    // Sections 11 and 12 hold their control points only.
    out.SaveStringToFile(ControlPoint("11"));
    // LoadState insists on this last text too, so a file cut anywhere before it is refused
    // although the section holds no data.
    out.SaveStringToFile(ControlPoint("12"));
    if (!out.Ok())
        LogError("The field's state is not saved: a record of it cannot be read back");
    return out.Ok();
}

// Reads in the order SaveState writes and changes the field as it goes. A false return therefore
// leaves the field partly restored, with the reason in failure; LoadStateMessage then gives back
// what it kept and loads the level anew.
bool GameField::LoadState(FieldStateReader& in, std::string& failure)
{
    const auto fail = [&](const std::string& what) {
        failure = what;
        return false;
    };
    // Takes the string out of the stream whether or not it matches, so a section's control point
    // can be tested only once.
    const auto controlPoint = [&](const char* section) {
        std::string text;
        return in.LoadStringFromFile(text) && text == ControlPoint(section);
    };
    // Tells two refusals apart: if the reader is still in order, the bytes were there but a value
    // was rejected; otherwise the reading itself failed.
    const auto sectionCut = [&](const char* section) {
        return fail(std::string("section ") + section + (in.Ok() ? " holds a value out of range" : " is cut short or damaged"));
    };
    GameInfo* info = Info();
    FieldServices& services = FieldServices::Get();

    // 1. The start text's controller is not the field's own.
    KillController("StartText");
    StopFieldControllers();
    if (taskQueue)
        taskQueue->AcceptMessage(Message("Stop"));
    ResetStatistics();

    // 2.
    std::uint32_t version = 0;
    bool energyStopped = false, nearReceiver = false, accent = false;
    std::int32_t level = 0;
    std::string name;
    in.ReadU32(version);
    in.ReadBool(energyStopped);
    in.ReadBool(nearReceiver);
    in.ReadBool(accent);
    in.ReadInt(level);
    in.LoadStringFromFile(name);
    // One test covers the reads above it, as none of their results is looked at singly. It has to
    // come before the values are used.
    if (!in.Ok())
        return fail("the header is cut short or damaged");
    // The name comes from the file and is about to choose the level to load, so it is checked
    // before the book's level or levelName changes.
    if (!IsPlainLevelName(name))
        return fail("the level name \"" + name + "\" is not a plain name");
    if (info)
        info->SetLevel(level);
    levelName = name;

    // 3.
    if (!LoadLevel(name, false))
        return fail("the level \"" + name + "\" does not load");
    // The three flags read earlier wait in locals until LoadLevel and Reset are done, and are
    // applied on top of them.
    Reset();
    energyLive = !energyStopped;
    headNearReceiver = nearReceiver;
    sourceAccentEnabled = accent;
    // The level file's receiver-arrow cells: the mask is rebuilt with them.
    // Read off the tables directly: this runs on every restore over the
    // whole board, whose mask is mostly empty, so eight cells at a time.
    static_assert(kBoardSize % 8 == 0, "a column's mask is whole words");
    std::vector<IPoint> arrowCells;
    for (int col = 0; col < kBoardSize; ++col) {
        // The tables have a border before the first column and the first row. Board cell (0, 0)
        // lies at kTableSide + 1, and each further column starts kTableSide entries later.
        const std::size_t column = static_cast<std::size_t>(col + 1) * kTableSide + 1;
        const std::uint8_t* mask = boardMask.data() + column;
        for (int word = 0; word < kBoardSize; word += 8) {
            std::uint64_t cells = 0;
            // Copying the bytes avoids reading them through a pointer of another type or at an
            // unaligned address. Byte order does not matter, as the word is only compared with
            // zero: one set cell among the eight makes it nonzero.
            std::memcpy(&cells, mask + word, sizeof cells);
            if (cells == 0)
                continue;
            // A cell that is set in the mask but has only the sentinel on the board carries no
            // square, and that marks it as an arrow cell. This must be gathered while the freshly
            // loaded level is still on the board.
            for (int row = word; row < word + 8; ++row)
                if (mask[row] && board[column + static_cast<std::size_t>(row)] == &sentinel)
                    arrowCells.emplace_back(col, row);
        }
    }

    // 4.
    bool header[2] = {};
    FPoint readScroll, target, average;
    IPoint head, spare, previousHead;
    float unusedZ = 0, sinceChain = 0;
    int used[2] = {}, bounds[4] = {};
    // The rest of the header goes into locals first and reaches the field only after the range
    // checks below, so a bad value here does not leave half a header applied.
    in.ReadBool(header[0]);  // won
    in.ReadBool(header[1]);  // in play
    in.ReadFloat(readScroll.x);
    in.ReadFloat(readScroll.y);
    in.ReadInt(head.x, 0);
    in.ReadInt(head.y, 0);
    in.ReadInt(spare.x, 0);
    in.ReadInt(spare.y, 0);
    in.ReadInt(previousHead.x, 0);
    in.ReadInt(previousHead.y, 0);
    bool follow = false;
    in.ReadBool(follow);
    in.ReadFloat(target.x);
    in.ReadFloat(target.y);
    in.ReadFloat(unusedZ);
    in.ReadFloat(average.x);
    in.ReadFloat(average.y);
    in.ReadFloat(unusedZ);
    in.ReadFloat(sinceChain);
    for (int& value : used)
        in.ReadInt(value, 0);
    for (int& value : bounds)
        in.ReadInt(value, 0);
    if (!in.Ok())
        return fail("the header is cut short or damaged");
    const auto onBoard = [](const IPoint& p) { return InRange(p.x, 0, kBoardSize - 1) && InRange(p.y, 0, kBoardSize - 1); };
    if (!onBoard(head) || !onBoard(previousHead))
        return fail("the header's energy head lies off the board");
    // Used sizes and bounds are measured against the bordered table, kTableSide, and not against
    // the board as the energy head is.
    for (int value : used)
        if (!InRange(value, 0, kTableSide - 1))
            return fail("the header's used size lies off the board");
    for (int value : bounds)
        if (!InRange(value, 0, kTableSide - 1))
            return fail("the header's used area lies off the board");
    won = header[0];
    firstPressDone = header[1];
    scroll = readScroll;
    energyHead = head;
    stateSpareCell = spare;
    lastCameraHead = previousHead;
    cameraAdjusted = follow;
    cameraTarget = target;
    smoothedTarget = average;
    timeSinceChain = sinceChain;
    usedWidth = used[0];
    usedHeight = used[1];
    firstUsedColumn = bounds[0];
    usedColumnsEnd = bounds[1];
    usedRowsEnd = bounds[2];
    firstUsedRow = bounds[3];

    // 5.
    if (!controlPoint("0"))
        return fail("control point 0 is missing");
    firstPressDone = false;
    // The squares placed by LoadLevel go away here, before those of the file come in. The arrow
    // cells were put aside earlier for this reason.
    ClearBoard();
    ResetEnergyPool();
    WallEnergyGrid();
    LoadGamePanel();

    // 6.
    std::uint32_t count = 0;
    // A record is two floats and a bool, 4 + 4 + 1 = 9 bytes. The panel's own number of indicators
    // is the ceiling, since the loop indexes them directly; a file with fewer leaves the remaining
    // ones as they are.
    if (!in.ReadCount(count, 9, static_cast<std::uint32_t>(bonusIndicators.size())))
        return sectionCut("0");
    for (std::uint32_t i = 0; i < count; ++i) {
        BonusIndicator& indicator = bonusIndicators[i];
        float fill = 0, fillTarget = 0;
        bool charged = false;
        in.ReadFloat(fill);
        in.ReadFloat(fillTarget);
        in.ReadBool(charged);
        // Tested before the indicator is touched, so each one takes a whole record or nothing.
        if (!in.Ok())
            return sectionCut("0");
        indicator.fill = fill;
        indicator.targetFill = fillTarget;
        indicator.ready = charged;
    }

    // 7.
    if (!controlPoint("1"))
        return fail("control point 1 is missing");
    // Four bytes for the square's number, then the record itself.
    if (!in.ReadCount(count, 4 + Square::kRecordSize, kMaxSquares))
        return sectionCut("1");
    {
        std::vector<bool> taken(static_cast<std::size_t>(kBoardSize) * kBoardSize, false);
        std::vector<Square> read;
        read.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint32_t unusedIndex = 0;
            in.ReadU32(unusedIndex);
            Square square;
            square.Reset();
            if (!square.Load(in))
                return sectionCut("1");
            if (!InRange(square.col, 0, kBoardSize - 1) || !InRange(square.row, 0, kBoardSize - 1))
                return fail("section 1 holds a square off the board at (" + std::to_string(square.col) + ", " +
                            std::to_string(square.row) + ")");
            // Column by column: with 200 cells to a column, the square at (3, 5) gets flag 3 * 200
            // + 5 = 605. The range check above has to come first, or the index could fall outside
            // the table.
            const std::size_t cell = static_cast<std::size_t>(square.col) * kBoardSize + static_cast<std::size_t>(square.row);
            if (taken[cell])
                return fail("section 1 holds two squares on (" + std::to_string(square.col) + ", " +
                            std::to_string(square.row) + ")");
            taken[cell] = true;
            read.push_back(square);
        }
        // The list is replaced only after every square has passed, and RebuildBoard must follow,
        // since the board still reflects the cleared list.
        squares = std::move(read);
    }
    RebuildBoard();
    // Done after RebuildBoard, which would otherwise rebuild the mask without these cells.
    for (const IPoint& cell : arrowCells)
        SetMask(cell.x, cell.y, 1);
    // From here on the start list is the restored squares, not the ones the level file placed.
    startSquares = squares;

    // 8.
    if (!controlPoint("6"))
        return fail("control point 6 is missing");
    if (!in.ReadAchievements(achievements))
        return sectionCut("6");
    const std::pair<const char*, Feature> firstFeatures[] = {
        {"7", kLuaFields}, {"7_1", kEnergySpeedFields}, {"7_2", kBombFields}, {"7_3", kSnapGadgets}};
    for (const auto& [section, feature] : firstFeatures) {
        if (!controlPoint(section))
            return fail(std::string("control point ") + section + " is missing");
        // Without the collection nothing is read, so records the file may hold for it make the
        // next control point fail to match.
        if (features[feature] && (!features[feature]->LoadState(in) || !in.Ok()))
            return sectionCut(section);
    }

    // 9.
    if (!controlPoint("7_4"))
        return fail("control point 7_4 is missing");
    float alpha = 1, flowRate = 0;
    in.ReadFloat(alpha);
    in.ReadFloat(flowRate);
    if (!in.Ok())
        return sectionCut("7_4");
    if (!services.EnergyReceiver)
        return fail("section 7_4 holds a receiver, and no receiver kind is installed");
    // The new receiver is built and read on its own; the field keeps its present ones until the
    // record has proved complete.
    std::unique_ptr<FieldReceiver> receiver = services.EnergyReceiver();
    if (!receiver || !receiver->LoadState(in) || !in.Ok())
        return sectionCut("7_4");
    // Checked before anything from section 7_4 is applied: finding this text right behind the
    // receiver shows that the receiver read exactly its own bytes.
    if (!controlPoint("8"))
        return fail("control point 8 is missing");
    fieldAlpha = alpha;
    energyFlowRate = flowRate;
    receiver->SetupGeometry();
    receiver->LoadAltarSprites();
    // The old receivers go before the new one is added, as the other order would delete it with
    // them.
    DeleteReceivers();
    receivers.push_back(std::move(receiver));
    ResetEnergy(true);

    // 10.
    if (!in.ReadCount(count, 16, std::numeric_limits<std::uint32_t>::max()))
        return sectionCut("8");
    LogSpawnCount(count);
    std::vector<EnergyPool::PendingSpawn> spawns(count);
    {
        // One pending spawn per sub-cell and layer. A set of the few taken
        // ones: a table of the whole grid would clear 4 MB on every load.
        std::unordered_set<std::uint32_t> pending;
        for (EnergyPool::PendingSpawn& spawn : spawns) {
            in.ReadInt(spawn.subX, 0);
            in.ReadInt(spawn.subY, 0);
            in.ReadFloat(spawn.value);
            in.ReadInt(spawn.layer, 0);
            if (!in.Ok())
                return sectionCut("8");
            if (!InRange(spawn.subX, 0, kSubCellsPerSide - 1) || !InRange(spawn.subY, 0, kSubCellsPerSide - 1) ||
                !InRange(spawn.layer, 0, 1))
                return fail("section 8 holds a spawn outside the grid");
            // Gives each sub-cell and layer its own number. With 2000 sub-cells a side, subX 1,
            // subY 2 and layer 1 give (1 * 2000 + 2) * 2 + 1 = 4005. The largest is 7999999, well
            // within 32 bits.
            const std::uint32_t cell =
                (static_cast<std::uint32_t>(spawn.subX) * kSubCellsPerSide + static_cast<std::uint32_t>(spawn.subY)) * 2 +
                static_cast<std::uint32_t>(spawn.layer);
            if (!pending.insert(cell).second)
                return fail("section 8 holds two spawns on one sub-cell");
        }
    }
    energyParts.overflow = std::move(spawns);

    // 11.
    if (!controlPoint("8_1"))
        return fail("control point 8_1 is missing");
    BuildMapGeometry();
    std::uint32_t live = 0, take = 0, give = 0;
    in.ReadU32(live);
    in.ReadU32(take);
    in.ReadU32(give);
    if (!in.Ok())
        return sectionCut("8_1");
    // The live count may equal kSize, when every part is in use, but the two indices name a slot
    // and must stay below it.
    if (live > static_cast<std::uint32_t>(EnergyPool::kSize) || take >= static_cast<std::uint32_t>(EnergyPool::kSize) ||
        give >= static_cast<std::uint32_t>(EnergyPool::kSize))
        return fail("section 8_1 holds a pool index out of range");

    // 12.
    if (!controlPoint("9"))
        return fail("control point 9 is missing");
    // Tests the size of the whole section before the first slot is overwritten: every slot needs
    // its part and 4 bytes for the ring entry.
    if (in.Remaining() < static_cast<std::size_t>(EnergyPool::kSize) * (EnergyPart::kRecordSize + 4))
        return sectionCut("9");
    std::uint32_t alive = 0;
    for (int i = 0; i < EnergyPool::kSize; ++i) {
        // Parts are read straight into the pool, unlike the squares, so a refusal from here on
        // leaves it a mix of old and new slots.
        EnergyPart& part = energyParts.parts[static_cast<std::size_t>(i)];
        int ring = 0;
        if (!part.Load(in) || !in.ReadInt(ring, 0))
            return sectionCut("9");
        // Each part carries its own slot number, which has to agree with its place in the file;
        // this catches a shifted or reordered pool.
        if (part.poolIndex != i)
            return fail("section 9: the part of slot " + std::to_string(i) + " names slot " +
                        std::to_string(part.poolIndex));
        if (!InRange(ring, 0, EnergyPool::kSize - 1))
            return fail("section 9 holds a ring entry out of range");
        // Only live parts need a valid position, because only they are entered in the grid below.
        if (part.alive) {
            if (!InRange(part.subX, 0, kSubCellsPerSide - 1) || !InRange(part.subY, 0, kSubCellsPerSide - 1) ||
                !InRange(part.layer, 0, 1))
                return fail("section 9 holds a part outside the grid");
            ++alive;
        }
        energyParts.freeRing[static_cast<std::size_t>(i)] = ring;
    }
    // The count in section 8_1 and the flags in section 9 describe the same thing, so a file in
    // which they disagree is refused.
    if (alive != live)
        return fail("section 9 holds " + std::to_string(alive) + " live parts, section 8_1 counts " +
                    std::to_string(live));
    energyParts.liveCount = static_cast<int>(live);
    energyParts.takeIndex = static_cast<int>(take);
    energyParts.returnIndex = static_cast<int>(give);
    // The grid takes the restored parts back, or a spreading front would grow
    // a second part on every live cell; the later of two on one cell wins.
    for (int i = 0; i < EnergyPool::kSize; ++i) {
        const EnergyPart& part = energyParts.parts[static_cast<std::size_t>(i)];
        // The slot number is handed over in 16 bits, so kSize must not grow past 65536.
        if (part.alive)
            energyGrid.SetPart(part.subX, part.subY, part.layer, static_cast<std::uint16_t>(i));
    }
    for (const EnergyPool::PendingSpawn& spawn : energyParts.overflow)
        energyGrid.SetPending(spawn.subX, spawn.subY, spawn.layer, true);

    // 13.
    const std::pair<const char*, Feature> puzzleFeatures[] = {
        {"2", kBarriers}, {"3", kRingsPuzzles}, {"4", kTubesPuzzles}, {"5", kBlocksPuzzles}};
    // Runs parallel to puzzleFeatures: entry k names the control point written right after section
    // k, so "2" is followed by "3" and "5" by "10". A new puzzle section needs an entry in both.
    const char* const followingPoint[] = {"3", "4", "5", "10"};
    for (std::size_t k = 0; k < std::size(puzzleFeatures); ++k) {
        const auto& [section, feature] = puzzleFeatures[k];
        if (!controlPoint(section))
            return fail(std::string("control point ") + section + " is missing");
        // A file written while the game had no such puzzles holds the next
        // control point at once: no records, and the level's puzzles stay.
        std::vector<std::uint8_t> next;
        // Encodes the next control point just as the writer does and compares the bytes without
        // consuming them. The text must stay in the stream, because the next round, or step 14
        // after the last one, reads it again.
        FieldStateWriter(next).SaveStringToFile(ControlPoint(followingPoint[k]));
        if (in.StartsWith(next))
            continue;
        if (features[feature] && (!features[feature]->LoadState(in) || !in.Ok()))
            return sectionCut(section);
    }

    // 14.
    if (!controlPoint("10"))
        return fail("control point 10 is missing");
    // All values are read before the first is stored, so a cut section leaves the statistics
    // unchanged.
    int values[kStatisticsCount] = {};
    for (int& value : values)
        in.ReadInt(value, 0);
    if (!in.Ok())
        return sectionCut("10");
    for (int i = 0; i < kStatisticsCount; ++i)
        statistics.SetInt(StatisticName(i), values[i]);

    // 15. Held here until the whole file has read: a refusal deletes them,
    // and they leave the field's list as they go.
    RestoredControllers restoredControllers;
    if (!LoadControllerSection(*this, in, restoredControllers))
        return fail("section 10_1 is damaged or names a controller that cannot be restored");

    // 16.
    if (!controlPoint("11"))
        return fail("control point 11 is missing");
    editTool = -1;
    if (!controlPoint("12"))
        return fail("control point 12 is missing");

    // 17.
    FindPossibleChains();
    arrowFade = 1;
    arrowFade2 = 1;
    arrowShown = true;
    // Comes after the last possible refusal: once the controllers are handed over, nothing below
    // can return false.
    AttachRestoredControllers(*this, restoredControllers);
    return true;
}

void GameField::SaveStateMessage()
{
    GameInfo* info = Info();
    bool saved = false;
    // A finished level, an edited one or one that was never started is not saved. LoadState leaves
    // firstPressDone false, so restored is what lets a resumed level be saved again before the
    // player's next press.
    if (!lost && !won && (firstPressDone || restored) && !editMode && energyStarted) {
        const std::string path = StateFilePath();
        if (!path.empty()) {
            std::vector<std::uint8_t> bytes;
            FieldStateWriter out(bytes);
            // A file the reader would refuse is never written: the old one stays.
            if (SaveState(out))
                saved = WriteFileSafely(path, bytes.data(), bytes.size());
        }
    }
    if (!info)
        return;
    // Also set to false when nothing was written. An older state file may still be on disk then,
    // so this flag, not the presence of the file, tells whether the last leave was saved.
    info->SetLocalBool("GameSaved", saved);
    if (saved)
        info->SetLocalString("SaveLevel", levelName);
}

// Returns true only when the file was restored whole. Every other way ends with the reason logged
// and the book's level loaded from its level file.
bool GameField::LoadStateMessage()
{
    GameInfo* info = Info();
    const std::string path = StateFilePath();
    std::string failure;
    std::vector<std::uint8_t> bytes;
    if (path.empty()) {
        failure = "the player's unique name gives no file";
    } else {
        // Opened at its end, so that tellg gives the size; the seek back to 0 below is needed
        // before reading.
        std::ifstream file(path, std::ios::binary | std::ios::ate);
        if (!file) {
            failure = "it cannot be opened";
        } else {
            const std::streamoff size = file.tellg();
            // tellg gives -1 on failure, so the sign is tested before the cast to unsigned. The
            // limit is checked before the buffer is sized.
            if (size < 0 || static_cast<std::uint64_t>(size) > kMaxStateFileSize) {
                failure = "it is larger than 64 MiB";
            } else {
                bytes.resize(static_cast<std::size_t>(size));
                file.seekg(0);
                // An empty file skips the read and goes on to LoadState, which refuses it at the
                // header.
                if (!bytes.empty() && !file.read(reinterpret_cast<char*>(bytes.data()), size))
                    failure = "it cannot be read";
            }
        }
    }
    if (failure.empty()) {
        // What the refusal gives back: the book's level and the panel's fills.
        const int level = info ? info->GetLevel() : levelNumber;
        // Copies are needed because LoadState writes to the indicators long before it knows
        // whether the rest of the file is good.
        std::vector<std::array<float, 2>> fills;
        std::vector<bool> charged;
        for (const BonusIndicator& indicator : bonusIndicators) {
            fills.push_back({indicator.fill, indicator.targetFill});
            charged.push_back(indicator.ready);
        }
        const float alpha = fieldAlpha;
        FieldStateReader in(bytes);
        if (LoadState(in, failure))
            return true;
        if (info)
            info->SetLevel(level);
        // Both sizes are tested because LoadState runs LoadGamePanel, after which the number of
        // indicators may differ from the number kept.
        for (std::size_t i = 0; i < bonusIndicators.size() && i < fills.size(); ++i) {
            bonusIndicators[i].fill = fills[i][0];
            bonusIndicators[i].targetFill = fills[i][1];
            bonusIndicators[i].ready = charged[i];
        }
        fieldAlpha = alpha;
    }
    LogError("The field's state file " + path + " is refused: " + failure);
    // The other branch of the book's preparation: the level as the book opens it.
    restored = false;
    if (info)
        info->SetLocalBool("GameSaved", false);
    AcceptMessage(Message("ClearLevel"));
    // Read after the book's level was given back above; earlier it could still be the level from
    // the refused file.
    levelNumber = info ? info->GetLevel() : levelNumber;
    // The name comes from the level's record and not from levelName, which LoadState may already
    // have replaced with the file's.
    levelLoadedForBook = LoadLevel(LevelRecord(levelNumber).levelName, false);
    if (levelLoadedForBook)
        FindUsedArea();
    return false;
}

// Reads the level file a second time and takes the decorations alone from it. If the file is
// missing or does not parse, it returns quietly and loads none.
void GameField::ReloadLevelDecorations()
{
    std::unique_ptr<char[]> text;
    if (!ReadLevelFile(levelName, text))
        return;
    rapidxml::xml_document<char> document;
    try {
        // The parser works inside this buffer and its nodes point into it, so text must outlive
        // document. Declaring it first ensures that, as locals are destroyed in reverse order.
        document.parse<0>(text.get());
    } catch (const rapidxml::parse_error&) {
        return;
    }
    if (const rapidxml::xml_node<char>* root = document.first_node())
        LoadDecorations(*root);
}
