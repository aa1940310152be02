/*
 * Holds the field's core state: a bordered table of square pointers, maps of path lengths and
 * distances, a fixed pool of energy parts and a list of controllers. RebuildBoard derives the
 * table and the mask from the squares and has to run again after they change. The pool hands out
 * part indices through a ring, and spawns that find it full wait in an overflow list. The
 * destructor first cuts the links by which controllers and the task queue could still reach the
 * field.
 */
#include "game/field/GameField.h"

#include <algorithm>
#include <mutex>

#include <tinyxml.h>

#include "game/state/GameInfo.h"
#include "game/state/IGameInfo.h"
#include "gui/ControllerManager.h"

// The field made last, or null once that one is destroyed.
std::atomic<GameField*> GameField::current_{nullptr};

const char* GameField::FeatureElementName(Feature feature)
{
    // Indexed by Feature, so the order must follow that enum. An index out of range gives an empty
    // string, not null.
    static const char* const names[kFeatureCount] = {"Barriers",          "Rings",       "Blocks",
                                                      "Snap",              "Tubes",       "PreInstalledChips",
                                                      "EnergySpeed",       "LuaFields",   "BombFields"};
    return feature >= 0 && feature < kFeatureCount ? names[feature] : "";
}

namespace {
// The energy parts' storage of the last field destroyed, for the next one
// made: its 3500 parts are then built in memory already in use. Kept to the
// end of the process.
std::mutex& SparePartsMutex()
{
    // An object that is not deleted has no destructor run at exit, so even a field destroyed that
    // late can still lock it.
    static std::mutex* const mutex = new std::mutex;
    return *mutex;
}
std::vector<EnergyPart>& SpareParts()
{
    static std::vector<EnergyPart>* const parts = new std::vector<EnergyPart>;
    return *parts;
}
}  // namespace

GameField::GameField(const std::string& name) : GUI::Widget(name) { InitBareField(); }

void GameField::InitBareField()
{
    // GetSquare hands out this one square for every position outside the table, so callers there
    // find a square marked noChip instead of null.
    sentinel.noChip = true;
    sentinel.earth = 0;
    board.Reset();
    std::fill(boardMask.begin(), boardMask.end(), std::uint8_t{0});  // a byte value: one memset
    ResetEnergyPool();  // the grid is walled when it is made

    // The collections, built empty, in holding order.
    const FieldFeatureCreators& make = FieldServices::Get().features;
    // The same index is used for creators and features, so this order must match Feature. A
    // creator that is not set leaves its feature null.
    const FieldFeatureCreators::Creator* creators[kFeatureCount] = {
        &make.Barriers,          &make.RingsPuzzles,      &make.BlocksPuzzles, &make.SnapGadgets, &make.TubesPuzzles,
        &make.PreInstalledChips, &make.EnergySpeedFields, &make.LuaFields,     &make.BombFields};
    for (int i = 0; i < kFeatureCount; ++i)
        features[i] = *creators[i] ? (*creators[i])(this) : nullptr;

    // Stored last, so another thread that finds the field through current_ sees its board, pool
    // and features already built.
    current_.store(this);
}

GameField::~GameField()
{
    // The manager may outlive the field: what it still runs must not reach it.
    for (GameFieldController* controller : controllers) {
        controller->finished = true;
        controller->field = nullptr;
    }
    controllers.clear();
    if (taskQueue)
        taskQueue->ForgetGameField(this);
    DeleteReceivers();
    ReleasePostEffects();
    {
        const std::lock_guard<std::mutex> lock(SparePartsMutex());
        // Only a larger storage replaces the spare one. The swap leaves the old spare in this
        // field, to be freed with it.
        if (SpareParts().capacity() < energyParts.parts.capacity())
            SpareParts().swap(energyParts.parts);
    }
    // Clears current_ only if it still names this field; a newer field made in the meantime keeps
    // its place. The exchange overwrites its first argument when it fails, hence the copy of this.
    GameField* self = this;
    current_.compare_exchange_strong(self, nullptr);
}

// The cast gives null when the instance is null or of another type.
GameInfo* GameField::Info() { return dynamic_cast<GameInfo*>(IGameInfo::Instance()); }

// --- slots: their behaviour comes with the field's input, drawing, update
// and messages ---

void GameField::MouseWheel(int delta)
{
    GUI::Widget::MouseWheel(delta);
    if (editMode)
        EditorMouseWheel(delta);
}

Message GameField::QueryState(const Message& message)
{
    // The editor asks which decoration is selected.
    if (message.is("GetSelectRyushkaName"))
        return selectedDecoration ? Message("", SelectedDecorationName()) : Message();
    return GUI::Widget::QueryState(message);
}

// --- the board ---

Square* GameField::GetSquare(int col, int row) const
{
    // The table has a border one cell wide, so -1 and kBoardSize are still valid here. The cast
    // drops const from the shared sentinel; code that means to change a square goes through
    // WritableSquare.
    if (col < -1 || col > kBoardSize || row < -1 || row > kBoardSize)
        return const_cast<Square*>(&sentinel);
    // Stored column by column, with both coordinates shifted by one for the border: (0, 0) lies at
    // kTableSide + 1.
    return board[static_cast<std::size_t>(col + 1) * kTableSide + static_cast<std::size_t>(row + 1)];
}

Square* GameField::WritableSquare(int col, int row)
{
    Square* square = GetSquare(col, row);
    // A change to the sentinel would show at every position outside the table, so writers get null
    // instead.
    return square == &sentinel ? nullptr : square;
}

std::uint8_t GameField::MaskAt(int col, int row) const
{
    if (col < -1 || col > kBoardSize || row < -1 || row > kBoardSize)
        return 0;
    return boardMask[static_cast<std::size_t>(col + 1) * kTableSide + static_cast<std::size_t>(row + 1)];
}

void GameField::SetMask(int col, int row, std::uint8_t value)
{
    if (col < -1 || col > kBoardSize || row < -1 || row > kBoardSize)
        return;
    boardMask[static_cast<std::size_t>(col + 1) * kTableSide + static_cast<std::size_t>(row + 1)] = value;
}

namespace {
// Narrower than the test in GetSquare: the length and distance maps have no border cells, so -1
// and kBoardSize are outside.
bool OnBoard(int col, int row) { return col >= 0 && col < GameField::kBoardSize && row >= 0 && row < GameField::kBoardSize; }
std::size_t MapIndex(int col, int row) { return static_cast<std::size_t>(col) * GameField::kBoardSize + static_cast<std::size_t>(row); }
}  // namespace

// Off the board the answer is -1, and the setters below ignore such positions.
float GameField::PathLengthAt(int col, int row) const { return OnBoard(col, row) ? pathLength[MapIndex(col, row)] : -1.0f; }
float GameField::ReceiverDistanceAt(int col, int row) const
{
    return OnBoard(col, row) ? receiverDistance[MapIndex(col, row)] : -1.0f;
}
void GameField::SetPathLength(int col, int row, float value)
{
    if (OnBoard(col, row))
        pathLength.Set(MapIndex(col, row), value);
}
void GameField::SetReceiverDistance(int col, int row, float value)
{
    if (OnBoard(col, row))
        receiverDistance.Set(MapIndex(col, row), value);
}

void GameField::ClearBoard()
{
    // The board points at the squares, so it must be emptied along with them.
    board.Reset();
    std::fill(boardMask.begin(), boardMask.end(), std::uint8_t{0});
    squares.clear();
}

void GameField::ClearAll()
{
    ClearBoard();
    ResetEnergyPool();
    // Grid slots name parts by pool index. After the pool starts again, an old slot would name a
    // part that is free or has a new use.
    WallEnergyGrid();
}

void GameField::RebuildBoard()
{
    board.Reset();
    std::fill(boardMask.begin(), boardMask.end(), std::uint8_t{0});
    usedWidth = 0;
    usedHeight = 0;
    for (Square& square : squares) {
        if (!OnBoard(square.col, square.row))
            continue;  // the reader and the editor keep squares on the board
        // The board keeps the address of the square in the list, so the squares must not move
        // afterwards without another rebuild.
        board.Set(static_cast<std::size_t>(square.col + 1) * kTableSide + static_cast<std::size_t>(square.row + 1), &square);
        SetMask(square.col, square.row, 1);
        // A square in column 9 makes the width at least 11: ten columns and one more. With no
        // squares both sizes stay 0.
        usedWidth = std::max(usedWidth, square.col + 2);
        usedHeight = std::max(usedHeight, square.row + 2);
    }
}

// --- energy pool ---

void GameField::ResetEnergyPool()
{
    // A field that already has its storage skips this. The spare taken may be empty or still hold
    // old parts; the clear and resize below deal with both.
    if (energyParts.parts.capacity() < static_cast<std::size_t>(EnergyPool::kSize)) {
        const std::lock_guard<std::mutex> lock(SparePartsMutex());
        energyParts.parts.swap(SpareParts());
    }
    // Made again in place, first to last: the storage, and so every part's
    // address, stays.
    energyParts.parts.clear();
    energyParts.parts.resize(EnergyPool::kSize);
    for (int i = 0; i < EnergyPool::kSize; ++i) {
        // Each part carries its own index so that FreeEnergyPart can return it to the ring, which
        // starts out handing them over in order 0, 1, 2.
        energyParts.parts[i].poolIndex = i;
        energyParts.freeRing[i] = i;
    }
    energyParts.takeIndex = 0;
    energyParts.returnIndex = 0;
    energyParts.liveCount = 0;
    energyParts.overflow.clear();
}

void GameField::WallEnergyGrid() { energyGrid.WallAll(); }

EnergyPart* GameField::CreateEnergyPart()
{
    // The count is what tells a full pool from an unused one: takeIndex equals returnIndex in
    // both.
    if (energyParts.liveCount >= EnergyPool::kSize)
        return nullptr;
    // Freed parts go to the back of the queue. After 0, 1 and 2 are taken and 1 is freed, the next
    // part is 3, and 1 returns only after all the others.
    const int index = energyParts.freeRing[energyParts.takeIndex];
    energyParts.takeIndex = (energyParts.takeIndex + 1) % EnergyPool::kSize;
    ++energyParts.liveCount;
    if (index < 0 || index >= EnergyPool::kSize)
        return nullptr;
    EnergyPart& part = energyParts.parts[index];
    part.alive = true;
    return &part;
}

EnergyPart* GameField::SpawnEnergyPart(int layer, int subX, int subY, float value)
{
    // Set back by every request, even one that is refused or has to wait.
    timeSinceLastPart = 0;
    if (layer < 0 || layer >= EnergyGrid::kLayers)
        return nullptr;
    if (energyParts.liveCount >= EnergyPool::kSize) {
        // A full pool puts the spawn off. The pending mark allows one waiting spawn for each cell
        // and layer, so a second request for the same place is dropped with its value. Null is
        // returned either way, so it does not mean that the spawn is lost.
        if (!energyGrid.IsPending(subX, subY, layer) && EnergyGrid::Inside(subX, subY)) {
            energyGrid.SetPending(subX, subY, layer, true);
            energyParts.overflow.push_back(EnergyPool::PendingSpawn{subX, subY, value, layer});
        }
        return nullptr;
    }
    EnergyPart* part = CreateEnergyPart(layer, subX, subY);
    if (part)
        part->value = value;
    return part;
}

void GameField::FreeEnergyPart(EnergyPart& part)
{
    // Freeing a part twice would put its index into the ring twice and hand one part to two users.
    // The wall part does not belong to the pool.
    if (!part.alive || &part == &wallPart)
        return;
    part.alive = false;
    energyParts.freeRing[energyParts.returnIndex] = part.poolIndex;
    energyParts.returnIndex = (energyParts.returnIndex + 1) % EnergyPool::kSize;
    --energyParts.liveCount;
}

EnergyPart* GameField::PartOfSlot(std::uint16_t slot)
{
    // The slot's other bits are masked off first. The wall value leads to the shared wall part,
    // and any other index beyond the pool gives null.
    const std::uint16_t part = slot & EnergyGrid::kPartMask;
    if (part == EnergyGrid::kWall)
        return &wallPart;
    if (part >= EnergyPool::kSize)
        return nullptr;
    return &energyParts.parts[part];
}

void GameField::DeleteReceivers()
{
    receivers.clear();
    // An old index would point into the emptied list; -1 stands for no selection.
    selectedReceiver = -1;
}

bool GameField::IsPausedByTask() const
{
    return taskQueue && !taskQueue->GetActiveTaskName().empty() && taskQueue->IsActiveTaskPausingField();
}

// --- controllers ---

GameFieldController* GameField::AddController(std::unique_ptr<GameFieldController> controller)
{
    // Taken before the move, after which the unique_ptr may be empty.
    GameFieldController* added = controller.get();
    if (added)
        Core::kernel.addController(std::move(controller));
    return added;
}

void GameField::PauseController(const std::string& name)
{
    Core::kernel.PauseController(name);
    // The kernel goes by name, and the field's own list is marked as well; there may be several
    // controllers with the same name.
    for (GameFieldController* controller : controllers)
        if (controller->name == name)
            controller->paused = true;
}

void GameField::ResumeController(const std::string& name)
{
    Core::kernel.ResumeController(name);
    for (GameFieldController* controller : controllers)
        if (controller->name == name)
            controller->paused = false;
}

void GameField::KillController(const std::string& name)
{
    Core::kernel.KillController(name);
    // The loop only marks controllers and takes none off the list.
    for (GameFieldController* controller : controllers)
        if (controller->name == name)
            controller->finished = true;
}

void GameField::PauseControllers(bool paused)
{
    // Sets the flags directly, without the kernel. Passing false also clears the flag of
    // controllers that were paused by name.
    for (GameFieldController* controller : controllers)
        controller->paused = paused;
}

void GameField::DrawControllers(int pass)
{
    // One sweep for each priority draws 1 before 2 before 3 and keeps the list's order within
    // each. A controller with any other priority is not drawn, and a pass other than 1 to 3 draws
    // nothing.
    for (int priority = 1; priority <= 3; ++priority) {
        // A pass may end controllers but never destroys them: the list stays whole.
        for (GameFieldController* controller : controllers) {
            if (controller->priority != priority)
                continue;
            if (pass == 1)
                controller->DrawPass1();
            else if (pass == 2)
                controller->DrawPass2();
            else if (pass == 3)
                controller->DrawPass3();
        }
    }
}

void GameField::SendFieldEvent(const Message& message) { FieldAchievements_OnEvent(achievements, message); }
