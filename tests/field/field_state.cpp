// The field's state file: a running "t01" saved with fake features and
// controllers and read back whole through the book's preparation; damaged
// files each refused whole with the level started fresh; the save's
// conditions and a failing write.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <tuple>

#include "field/harness/FieldDoubles.h"
#include "foundation/SafeWrite.h"
#include "game/field/FieldState.h"
#include "game/field/features/EnergyReceiver.h"
#include "play_support.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A feature collection whose state is its number, a value and a text.
class FakeFeature : public FieldFeatureCollection {
public:
    // The id equals the collection's slot in the field and is written into its record, so a record
    // read by the wrong collection is noticed.
    explicit FakeFeature(int id) : id(id) {}
    // A refusal comes before the first byte is written. The field has to treat it as a failure of
    // the whole save, not as an empty section.
    bool SaveState(FieldStateWriter& out) const override
    {
        if (refuseSave)
            return false;
        out.WriteInt(id);
        out.WriteInt(value);
        out.SaveStringToFile(text);
        return true;
    }
    // Reads into locals and takes them over only when the stream is still good and the id matches,
    // so a refused record leaves the feature as it was.
    bool LoadState(FieldStateReader& in) override
    {
        int readId = 0, readValue = 0;
        std::string readText;
        in.ReadInt(readId, 0);
        in.ReadInt(readValue, 0);
        in.LoadStringFromFile(readText);
        if (!in.Ok() || readId != id)
            return false;
        value = readValue;
        text = readText;
        return true;
    }
    // Resets only the level's data. The id and refuseSave belong to the test setup and have to
    // outlast a level change.
    void Clear() override
    {
        value = 0;
        text.clear();
    }
    int id;
    int value = 0;
    std::string text;
    bool refuseSave = false;
};

// Raised by the constructor and lowered by the destructor below, so a controller that is created
// during a refused restore and never destroyed shows up as a count above zero.
int liveFakeControllers = 0;

class FakeController : public GameFieldController {
public:
    // The payload defaults to 0, which is what the restorers use. A restored controller with 11 or
    // 22 must therefore have read it from the file.
    FakeController(const std::string& name, GameField* field, int payload = 0)
        : GameFieldController(name, 1, field), payload(payload)
    {
        ++liveFakeControllers;
    }
    ~FakeController() override { --liveFakeControllers; }
    void Update(float) override {}
    // Never finished, so the controller doesn't end by itself between the start of play and the
    // save.
    bool IsFinished() override { return false; }
    // LoadState must read in this same order, payload and then time, as the record carries no
    // field names.
    void SaveState(FieldStateWriter& out) override
    {
        out.WriteInt(payload);
        out.WriteFloat(time);
    }
    bool LoadState(FieldStateReader& in) override
    {
        in.ReadInt(payload, 0);
        in.ReadFloat(time);
        return in.Ok();
    }
    int payload;
};

// Uses the square's own Save, so comparing two results covers everything that is saved, without a
// list of fields to keep up to date here.
Bytes SquareRecord(const Square& square)
{
    Bytes bytes;
    FieldStateWriter out(bytes);
    square.Save(out);
    return bytes;
}

// Covers dead slots and the free ring too: a restored pool has to hand out its slots in the same
// order as before, not just hold the same live parts.
Bytes PoolRecords(const EnergyPool& pool)
{
    Bytes bytes;
    FieldStateWriter out(bytes);
    for (int i = 0; i < EnergyPool::kSize; ++i) {
        pool.parts[static_cast<std::size_t>(i)].Save(out);
        out.WriteInt(pool.freeRing[static_cast<std::size_t>(i)]);
    }
    return bytes;
}

// When the text is missing the test is marked as failed but goes on, and the result is then the
// size of the file.
std::size_t Find(const Bytes& bytes, const std::string& text)
{
    const auto at = std::search(bytes.begin(), bytes.end(), text.begin(), text.end());
    EXPECT_NE(at, bytes.end()) << text;
    return static_cast<std::size_t>(at - bytes.begin());
}

// The offset just past a section's control point.
std::size_t After(const Bytes& bytes, const std::string& section)
{
    // The first match is the section's own: "Control point 1" comes before "10".
    const std::string text = "Control point " + section;
    return Find(bytes, text) + text.size();
}

// Writes the lowest byte first, the order in which the state file holds its integers. It
// overwrites in place, so all four bytes must already exist.
void PutU32(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t GetU32(const Bytes& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(bytes[at + static_cast<std::size_t>(i)]) << (8 * i);
    return value;
}

// Saves a running level and brings it back through the same messages the game uses. StartInPlay
// fills the field with recognisable values, Saved or the SaveState message produces the bytes,
// WriteState puts a changed copy in their place, and OpenFromBook restores it. Features and
// controllers are fakes, so each section has known contents and the tests can tell a restored
// value from a fresh one.
class StateFileTest : public playtest::PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        info = MakeInfo(0);
        std::filesystem::create_directories(work_ / "Levels");
        std::filesystem::copy_file(std::string(VANTOREL_SAMPLE_DIR) + "/Levels/t01.xml", work_ / "Levels/t01.xml");
        FieldServices& services = FieldServices::Get();
        services.EnergyReceiver = [] { return std::unique_ptr<FieldReceiver>(new EnergyReceiver); };
        // Only these two controller kinds can be rebuilt from a file. A record with another name
        // finds no restorer, which the tests with a changed name rely on.
        for (const char* kind : {"ChipRemover", "ShowLongChainText"})
            services.restorers.Install(kind, [kind](GameField* f) {
                return std::unique_ptr<GameFieldController>(new FakeController(kind, f));
            });
        // Every slot gets a fake, including the one without a section of its own, so the cast in
        // Feature holds for any index.
        for (int k = 0; k < GameField::kFeatureCount; ++k)
            field->features[k] = std::make_unique<FakeFeature>(k);
        liveFakeControllers = 0;
    }
    void TearDown() override
    {
        // Removed first, so a test that stopped early with the hook set can't make later writes
        // fail. The info is released only after the base class has taken its field down.
        SetSafeWriteFaultHook(nullptr);
        PlayTest::TearDown();
        info.reset();
    }

    // The collections with a section of their own (not the pre-installed chips).
    static constexpr int kSaved[] = {GameField::kBarriers,    GameField::kRingsPuzzles, GameField::kBlocksPuzzles,
                                     GameField::kSnapGadgets, GameField::kTubesPuzzles, GameField::kEnergySpeedFields,
                                     GameField::kLuaFields,   GameField::kBombFields};

    FakeFeature& Feature(int k) { return static_cast<FakeFeature&>(*field->features[k]); }

    // "t01" started and in play, with energy on the board, spawns waiting,
    // feature states, statistics and two controllers.
    void StartInPlay()
    {
        field->AcceptMessage(Message("StartLevel"));
        ASSERT_EQ(field->levelName, "t01");
        ASSERT_EQ(field->receivers.size(), 1u);
        // A save needs the energy to be running and the level to be in play, so both flags are set
        // by hand instead of playing up to that point.
        field->energyStarted = true;
        field->firstPressDone = true;
        // Chip 7 at (3, 3) is the mark the tests look for: 7 after a restore, something else after
        // a fresh start.
        field->WritableSquare(3, 3)->chip = 7;
        field->WritableSquare(2, 5)->ice = 1;
        for (int i = 0; i < 6; ++i)
            ASSERT_NE(field->SpawnEnergyPart(i % 2, 20 + i, 35, 40.0f + static_cast<float>(i)), nullptr);
        // A waiting spawn lives in two places, the overflow list and the pending mark of its
        // sub-cell and layer. Both are set here because the restore is later checked for both.
        field->energyParts.overflow.push_back({25, 36, 12.5f, 0});
        field->energyGrid.SetPending(25, 36, 0, true);
        field->energyParts.overflow.push_back({26, 36, 3.0f, 1});
        field->energyGrid.SetPending(26, 36, 1, true);
        for (int k : kSaved) {
            // Each feature gets its own value and text, so two sections read in the wrong order
            // could not pass unnoticed.
            Feature(k).value = 100 + k;
            Feature(k).text = "feature " + std::to_string(k);
        }
        field->statistics.SetInt("NumTrys", 3);
        field->statistics.SetInt("NumberOfChain7", 2);
        field->statistics.SetInt("TotalSquares", 41);
        field->AddController(std::make_unique<FakeController>("ChipRemover", field.get(), 11));
        field->AddController(std::make_unique<FakeController>("ShowLongChainText", field.get(), 22));
        // This helper runs no kernel update, so the added controllers are attached by hand before
        // a test saves.
        Core::kernel.AttachPending();
    }

    // Saves into memory only, without touching the file or GameSaved. The tests use it as a good
    // copy to damage.
    Bytes Saved()
    {
        Bytes bytes;
        FieldStateWriter out(bytes);
        EXPECT_TRUE(field->SaveState(out)) << LogText();
        return bytes;
    }

    std::string StatePath() const { return work_ / ("save/" + info->GetUniqueName() + "_state.bin"); }

    void WriteState(const Bytes& bytes)
    {
        std::ofstream file(StatePath(), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    Bytes ReadState() const
    {
        std::ifstream file(StatePath(), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    // The book opening the level with a save of it, then its start.
    void OpenFromBook()
    {
        info->SetLocalBool("GameSaved", true);
        info->SetLocalString("SaveLevel", "t01");
        field->AcceptMessage(Message("PrepareLevelForBook"));
        field->AcceptMessage(Message("StartLevel"));
    }

    std::unique_ptr<GameInfo> info;
};

TEST_F(StateFileTest, ARunningLevelComesBackWhole)
{
    StartInPlay();
    // The squares, pool and spawns are copied before the save, since ClearLevel throws the
    // originals away.
    std::vector<Bytes> squares;
    for (const Square& square : field->squares)
        squares.push_back(SquareRecord(square));
    const Bytes pool = PoolRecords(field->energyParts);
    const auto spawns = field->energyParts.overflow;
    const int live = field->energyParts.liveCount;
    field->AcceptMessage(Message("SaveState"));
    ASSERT_TRUE(info->GetLocalBoolOrDef("GameSaved", false)) << LogText();
    EXPECT_EQ(info->GetLocalString("SaveLevel"), "t01");
    EXPECT_NE(LogText().find("Count _futureEnergyParts 2"), std::string::npos);

    // The squares are numbered 0 .. n - 1, the controllers n, n + 1.
    const Bytes file = ReadState();
    const std::size_t first = After(file, "1");
    ASSERT_EQ(GetU32(file, first), squares.size());
    // Section 1 holds a 4-byte count and then, for each square, a 4-byte number followed by
    // kRecordSize bytes. Square i therefore has its number at first + 4 + i * (4 + kRecordSize).
    for (std::uint32_t i = 0; i < squares.size(); ++i)
        EXPECT_EQ(GetU32(file, first + 4 + i * (4 + Square::kRecordSize)), i);
    const std::size_t remover = Find(file, "ChipRemover");
    const std::size_t text = Find(file, "ShowLongChainText");
    // A controller's name is preceded by its length and, before that, its number, 4 bytes each;
    // hence the 8 bytes back.
    EXPECT_EQ(GetU32(file, remover - 8), squares.size());
    EXPECT_EQ(GetU32(file, text - 8), squares.size() + 1);

    // Play goes on elsewhere; the book then brings the save back.
    field->AcceptMessage(Message("ClearLevel"));
    // The cleared controllers are destroyed by the time this update ends. If they were still
    // alive, they could be mistaken for restored ones below.
    Core::kernel.Update(0);
    EXPECT_EQ(liveFakeControllers, 0);
    OpenFromBook();
    EXPECT_TRUE(field->restored) << LogText();
    EXPECT_FALSE(info->GetLocalBoolOrDef("GameSaved", true)) << "the save is taken";
    EXPECT_NE(LogText().find("Restoing game!"), std::string::npos);
    EXPECT_EQ(LogText().find("is refused"), std::string::npos) << LogText();
    EXPECT_FALSE(field->firstPressDone) << "\"in play\" is 0 after loading";
    EXPECT_TRUE(field->energyStarted);
    ASSERT_EQ(field->squares.size(), squares.size());
    for (std::size_t i = 0; i < squares.size(); ++i)
        EXPECT_EQ(SquareRecord(field->squares[i]), squares[i]) << i;
    EXPECT_EQ(field->GetSquare(3, 3)->chip, 7);
    EXPECT_EQ(PoolRecords(field->energyParts), pool);
    EXPECT_EQ(field->energyParts.liveCount, live);
    ASSERT_EQ(field->energyParts.overflow.size(), spawns.size());
    for (std::size_t i = 0; i < spawns.size(); ++i) {
        const auto& a = field->energyParts.overflow[i];
        EXPECT_EQ(std::tie(a.subX, a.subY, a.value, a.layer),
                  std::tie(spawns[i].subX, spawns[i].subY, spawns[i].value, spawns[i].layer));
        EXPECT_TRUE(field->energyGrid.IsPending(a.subX, a.subY, a.layer));
    }
    for (int k : kSaved) {
        EXPECT_EQ(Feature(k).value, 100 + k);
        EXPECT_EQ(Feature(k).text, "feature " + std::to_string(k));
    }
    EXPECT_EQ(field->statistics.GetInt("NumTrys", -1), 3);
    EXPECT_EQ(field->statistics.GetInt("NumberOfChain7", -1), 2);
    EXPECT_EQ(field->statistics.GetInt("TotalSquares", -1), 41);
    ASSERT_EQ(field->receivers.size(), 1u);
    EXPECT_EQ(field->receivers[0]->x, 8);
    std::vector<std::pair<std::string, int>> controllers;
    // The cast skips controllers that the level brings itself. The fakes must come back in the
    // order in which they were saved.
    for (GameFieldController* c : field->controllers)
        if (auto* fake = dynamic_cast<FakeController*>(c))
            controllers.emplace_back(fake->name, fake->payload);
    const std::vector<std::pair<std::string, int>> expected = {{"ChipRemover", 11}, {"ShowLongChainText", 22}};
    EXPECT_EQ(controllers, expected);
    // The source's square is in the mask again.
    EXPECT_EQ(field->MaskAt(1, 4), 1);

    // The grid holds the restored parts: a spread grows them, none is doubled.
    for (const EnergyPart& part : field->energyParts.parts) {
        if (part.alive) {
            EXPECT_EQ(field->energyGrid.Part(part.subX, part.subY, part.layer), part.poolIndex);
        }
    }
    field->paused = false;
    // One second of flow at 30 frames. Had the grid lost a restored part, the spread could put a
    // second one on its sub-cell and layer, and the set insertion below would fail.
    for (int frame = 0; frame < 30; ++frame)
        field->UpdateEnergyFlow(1.0f / 30);
    std::set<std::tuple<int, int, int>> cells;
    for (const EnergyPart& part : field->energyParts.parts) {
        if (part.alive) {
            EXPECT_TRUE(cells.insert({part.subX, part.subY, part.layer}).second)
                << "two parts on " << part.subX << ", " << part.subY;
        }
    }

    // A restored level is saved again without a new press; no spawn waiting
    // still logs its count.
    field->energyParts.overflow.clear();
    // firstPressDone is still false at this point, so a restored level has to be accepted for
    // saving without it.
    field->AcceptMessage(Message("SaveState"));
    EXPECT_TRUE(info->GetLocalBoolOrDef("GameSaved", false));
    EXPECT_NE(LogText().find("Count _futureEnergyParts 0"), std::string::npos);
}

TEST_F(StateFileTest, ADamagedFileIsRefusedWholeAndTheLevelStartsFresh)
{
    StartInPlay();
    const Bytes good = Saved();
    field->AcceptMessage(Message("ClearLevel"));
    // The level is started anew without a save to get the reference for what a refused file must
    // leave behind.
    field->AcceptMessage(Message("StartLevel"));
    std::vector<Bytes> fresh;
    for (const Square& square : field->squares)
        fresh.push_back(SquareRecord(square));

    // 4 bytes of version, 3 flags, 4 of level and 4 of string length make 15, where the text "t01"
    // begins.
    const std::size_t name = 15;  // after the version, three flags, the level and the length
    const std::size_t afterName = name + 3;
    const std::size_t squares = After(good, "1");
    // Skips the square count and the first square's number, 4 bytes each, to reach the first
    // record itself.
    const std::size_t record = squares + 4 + 4;
    const std::size_t pool = After(good, "9");
    int liveSlot = -1;
    // A pool slot takes 54 bytes in the file and its alive flag is byte 45. A live slot is needed
    // because the patches below change a part that is in use.
    for (int i = 0; i < EnergyPool::kSize && liveSlot < 0; ++i)
        if (good[pool + static_cast<std::size_t>(i) * 54 + 45])
            liveSlot = i;
    ASSERT_GE(liveSlot, 0);
    const std::size_t part = pool + static_cast<std::size_t>(liveSlot) * 54;
    const auto patched = [&](const std::function<void(Bytes&)>& change) {
        Bytes bytes = good;
        change(bytes);
        return bytes;
    };
    // The new name may have another length, so it can't be patched in place. The first 11 bytes
    // stay, the string is written again with its own length, and the rest of the good file
    // follows.
    const auto renamed = [&](const std::string& level) {
        Bytes bytes(good.begin(), good.begin() + 11);
        FieldStateWriter out(bytes);
        out.SaveStringToFile(level);
        bytes.insert(bytes.end(), good.begin() + static_cast<std::ptrdiff_t>(afterName), good.end());
        return bytes;
    };
    std::vector<std::pair<std::string, Bytes>> cases = {
        {"a huge square count", patched([&](Bytes& b) { PutU32(b, squares, 0xFFFFFFFFu); })},
        {"a 256-byte string", patched([&](Bytes& b) { PutU32(b, name - 4, 256); })},
        {"a square at column 500", patched([&](Bytes& b) { PutU32(b, record + 5, 500); })},
        {"two squares on one cell", patched([&](Bytes& b) {
             // Column and row are 8 bytes in a row, 5 bytes into a record. The second record
             // starts kRecordSize + 4 bytes after the first, the 4 being its square number.
             std::memcpy(&b[record + Square::kRecordSize + 4 + 5], &b[record + 5], 8);
         })},
        {"a subX outside the grid", patched([&](Bytes& b) { PutU32(b, part + 8, 2500); })},
        {"a part whose pool index is not its slot", patched([&](Bytes& b) { PutU32(b, part + 41, static_cast<std::uint32_t>(liveSlot + 1)); })},
        {"a live count that differs", patched([&](Bytes& b) {
             const std::size_t at = After(b, "8_1");
             PutU32(b, at, GetU32(b, at) + 1);
         })},
        {"two spawns waiting on one sub-cell and layer", patched([&](Bytes& b) {
             const std::size_t at = After(b, "8");
             // The count goes up by two to match the two records inserted below. The section stays
             // well formed, and the doubled sub-cell is the only reason left to refuse it.
             PutU32(b, at, GetU32(b, at) + 2);
             Bytes spawn(16, 0);
             PutU32(spawn, 0, 10);
             PutU32(spawn, 4, 10);
             PutU32(spawn, 8, 0x3F800000u);
             PutU32(spawn, 12, 1);
             b.insert(b.begin() + static_cast<std::ptrdiff_t>(at + 4), spawn.begin(), spawn.end());
             b.insert(b.begin() + static_cast<std::ptrdiff_t>(at + 4), spawn.begin(), spawn.end());
         })},
        {"an energy head at column 250", patched([&](Bytes& b) { PutU32(b, afterName + 10, 250); })},
        {"a changed control point", patched([&](Bytes& b) { b[After(b, "7_2") - 1] = '9'; })},
        {"an unknown controller name", patched([&](Bytes& b) { b[Find(b, "ShowLongChainText")] = 'X'; })},
        {"the level name ../x", renamed("../x")},
        {"a level that no longer loads", renamed("t09")},
    };
    for (const char* section : {"0", "1", "6", "7", "7_1", "7_2", "7_3", "7_4", "8", "8_1", "9", "2", "3", "4", "5",
                                "10", "10_1", "11", "12"}) {
        const std::string text = std::string("Control point ") + section;
        // Four bytes back is the length in front of the control point's text, so the file ends
        // exactly where the section before it does.
        const std::size_t at = Find(good, text) - 4;
        cases.emplace_back(std::string("cut before ") + text, Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(at)));
    }
    cases.emplace_back("cut inside the last control point", Bytes(good.begin(), good.end() - 1));

    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        // The log is opened anew for each case; otherwise the "is refused" of an earlier file
        // would satisfy the check below.
        Log::Instance().Open(work_ / "logs/log.htm", true);
        WriteState(bytes);
        OpenFromBook();
        EXPECT_FALSE(field->restored);
        EXPECT_FALSE(info->GetLocalBoolOrDef("GameSaved", true));
        EXPECT_NE(LogText().find("is refused"), std::string::npos);
        if (what.rfind("two spawns", 0) == 0)
            EXPECT_NE(LogText().find("two spawns on one sub-cell"), std::string::npos);
        // The level and its number stay those of the game, also for the cases in which the file
        // names another level.
        EXPECT_EQ(field->levelName, "t01");
        EXPECT_EQ(info->GetLevel(), 0);
        ASSERT_EQ(field->squares.size(), fresh.size());
        EXPECT_NE(field->GetSquare(3, 3)->chip, 7);
        EXPECT_EQ(field->energyParts.overflow.size(), 0u);
        EXPECT_EQ(liveFakeControllers, 0) << "no restored controller stays";
        for (int k : kSaved)
            EXPECT_EQ(Feature(k).value, 0) << k;
        EXPECT_FALSE(field->energyStarted);
    }
    // The good file still restores.
    WriteState(good);
    OpenFromBook();
    EXPECT_TRUE(field->restored);
    EXPECT_EQ(field->GetSquare(3, 3)->chip, 7);
}

// A file written while the game had no barriers, rings or blocks puzzles
// holds their control points with nothing between: it restores, and those
// puzzles stay as the level made them.
TEST_F(StateFileTest, EmptyPuzzleSectionsOfAnOlderFileRestoreTheRest)
{
    StartInPlay();
    Bytes older = Saved();
    // Each pair names a section and the one that follows it in the file. The offsets are looked up
    // again on every pass because the erase before has moved everything behind it.
    for (const auto& [section, next] : {std::pair{"5", "10"}, {"3", "4"}, {"2", "3"}}) {
        const std::size_t from = After(older, section), to = Find(older, std::string("Control point ") + next) - 4;
        older.erase(older.begin() + static_cast<std::ptrdiff_t>(from), older.begin() + static_cast<std::ptrdiff_t>(to));
    }
    field->AcceptMessage(Message("ClearLevel"));
    WriteState(older);
    OpenFromBook();
    EXPECT_TRUE(field->restored) << LogText();
    EXPECT_EQ(field->GetSquare(3, 3)->chip, 7);
    for (int k : {GameField::kBarriers, GameField::kRingsPuzzles, GameField::kBlocksPuzzles})
        EXPECT_EQ(Feature(k).value, 0) << k;
    EXPECT_EQ(Feature(GameField::kTubesPuzzles).value, 100 + GameField::kTubesPuzzles);
}

TEST_F(StateFileTest, ARefusalInTheControllerSectionLeavesNoControllerAlive)
{
    StartInPlay();
    Bytes bytes = Saved();
    // The first controller reads, the second names no kind.
    bytes[Find(bytes, "ShowLongChainText")] = 'X';
    WriteState(bytes);
    OpenFromBook();
    EXPECT_FALSE(field->restored);
    EXPECT_NE(LogText().find("section 10_1"), std::string::npos) << LogText();
    EXPECT_EQ(liveFakeControllers, 0);
    for (GameFieldController* c : field->controllers)
        EXPECT_EQ(dynamic_cast<FakeController*>(c), nullptr);
}

TEST_F(StateFileTest, WhatIsNotSavedKeepsTheOldFileAndClearsGameSaved)
{
    StartInPlay();
    field->AcceptMessage(Message("SaveState"));
    ASSERT_TRUE(info->GetLocalBoolOrDef("GameSaved", false));
    const Bytes old = ReadState();
    // The board now differs from the saved one, so finding chip 7 at the end proves that the
    // restored data is that of the first save.
    field->WritableSquare(3, 3)->chip = 2;

    // A write that fails at the rename.
    SetSafeWriteFaultHook([](const char* step) { return std::strcmp(step, "rename") != 0; });
    field->AcceptMessage(Message("SaveState"));
    SetSafeWriteFaultHook(nullptr);
    EXPECT_FALSE(info->GetLocalBoolOrDef("GameSaved", true));
    EXPECT_EQ(ReadState(), old);

    // A string the reader could not read back, and a field without a receiver.
    const std::string levelName = field->levelName;
    // Set to true before each attempt, so that false afterwards comes from this attempt and not
    // from the one before.
    info->SetLocalBool("GameSaved", true);
    field->levelName = std::string(256, 'x');
    field->AcceptMessage(Message("SaveState"));
    EXPECT_FALSE(info->GetLocalBoolOrDef("GameSaved", true));
    field->levelName = levelName;
    auto receiver = std::move(field->receivers);
    // A vector that has been moved from is valid but its contents are unspecified, so it is
    // emptied explicitly to give a field without receivers.
    field->receivers.clear();
    info->SetLocalBool("GameSaved", true);
    field->AcceptMessage(Message("SaveState"));
    EXPECT_FALSE(info->GetLocalBoolOrDef("GameSaved", true));
    field->receivers = std::move(receiver);
    // A feature that cannot write its record whole.
    Feature(GameField::kLuaFields).refuseSave = true;
    info->SetLocalBool("GameSaved", true);
    field->AcceptMessage(Message("SaveState"));
    EXPECT_FALSE(info->GetLocalBoolOrDef("GameSaved", true));
    Feature(GameField::kLuaFields).refuseSave = false;
    EXPECT_EQ(ReadState(), old);

    // The old file still restores.
    OpenFromBook();
    EXPECT_TRUE(field->restored);
    EXPECT_EQ(field->GetSquare(3, 3)->chip, 7);
}

TEST_F(StateFileTest, NothingIsWrittenBeforeTheSourceOpensOrForAHostileName)
{
    field->AcceptMessage(Message("StartLevel"));
    // Of the conditions for a save only the running energy is missing here, so that alone must
    // stop the write.
    field->firstPressDone = true;
    info->SetLocalBool("GameSaved", true);
    field->AcceptMessage(Message("SaveState"));
    EXPECT_FALSE(info->GetLocalBoolOrDef("GameSaved", true));
    EXPECT_FALSE(std::filesystem::exists(StatePath()));

    // Now the energy condition is met as well, and the unique name is the only thing left that can
    // prevent the file.
    field->energyStarted = true;
    info->SetLocalString("UniqueName", "../../escape");
    field->AcceptMessage(Message("SaveState"));
    EXPECT_FALSE(info->GetLocalBoolOrDef("GameSaved", true));
    // From the save directory the name "../../escape" would lead to a file next to the work
    // directory. The scan looks for a state file anywhere inside it, and the check after the loop
    // looks at that outside place.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(work_.Path()))
        EXPECT_EQ(entry.path().filename().string().find("_state.bin"), std::string::npos) << entry.path().string();
    EXPECT_FALSE(std::filesystem::exists(work_.Path() + "/../escape_state.bin"));
    EXPECT_EQ(GameField::StateFilePath(), "");
}

}  // namespace
