// The field's tables: the board with its sentinel, the mask, the distance
// maps, the energy grid and pool; and the state stream.

#include <limits>
#include <vector>

#include "field_fixture.h"
#include "game/field/FieldState.h"

namespace {

using fieldtest::FieldTest;

class Board : public FieldTest {};

TEST_F(Board, LookupsOutsideTheTableGiveTheSentinelAndWritesThereDoNothing)
{
    GameField field("GameField");
    EXPECT_EQ(GameField::Current(), &field);
    EXPECT_TRUE(field.sentinel.noChip);
    EXPECT_EQ(field.sentinel.earth, 0);
    // The two extremes catch an index computed before the range check, since arithmetic on them
    // can overflow. The board holds no squares yet, so cells inside the table, such as column 100,
    // row 199, give the sentinel too.
    for (int c : {-2, -1, 0, 100, 199, 200, 201, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        for (int r : {-2, -1, 0, 199, 200, 201}) {
            EXPECT_EQ(field.GetSquare(c, r), &field.sentinel) << c << "," << r;
            EXPECT_EQ(field.WritableSquare(c, r), nullptr);
            // Each cell is visited once, so this read must still find the start value 0; an
            // earlier write that spilled into another row could show up here.
            EXPECT_EQ(field.MaskAt(c, r), 0);
            field.SetMask(c, r, 1);
            EXPECT_EQ(field.PathLengthAt(c, r), -1.0f);
            field.SetPathLength(c, r, 5.0f);
            field.SetReceiverDistance(c, r, 5.0f);
        }
    }
    // Only the cells inside -1 .. 200 took the mask; the maps take 0 .. 199.
    EXPECT_EQ(field.MaskAt(-1, -1), 1);
    EXPECT_EQ(field.MaskAt(200, 200), 1);
    EXPECT_EQ(field.MaskAt(-2, 0), 0);
    EXPECT_EQ(field.PathLengthAt(199, 0), 5.0f);
    EXPECT_EQ(field.ReceiverDistanceAt(0, 199), 5.0f);
    EXPECT_EQ(field.PathLengthAt(200, 0), -1.0f);
    EXPECT_EQ(field.usedWidth, 0);
    EXPECT_EQ(field.usedHeight, 0);
}

TEST_F(Board, TheRebuildEntersEverySquareAndTheUsedSize)
{
    GameField field("GameField");
    field.squares = {Square(0, 0), Square(199, 3), Square(5, 199)};
    field.RebuildBoard();
    // The used size is the highest index plus 2, one to turn the index into a count and one for a
    // margin cell: column 199 gives 201, so 200 is still inside the used area and 201 is not.
    EXPECT_EQ(field.usedWidth, 201) << "column 199 is used";
    EXPECT_EQ(field.usedHeight, 201);
    // The pointer leads into the squares vector itself, so squares added after a rebuild can move
    // the storage and leave such a pointer dangling.
    EXPECT_EQ(field.GetSquare(199, 3), &field.squares[1]);
    EXPECT_EQ(field.MaskAt(5, 199), 1);
    // The edge squares' neighbours are the sentinel.
    EXPECT_EQ(field.GetSquare(200, 3), &field.sentinel);
    EXPECT_EQ(field.GetSquare(5, 200), &field.sentinel);
    EXPECT_EQ(field.GetSquare(-1, 0), &field.sentinel);
    EXPECT_TRUE(field.IsInsideUsedArea(IPoint(200, 200)));
    EXPECT_FALSE(field.IsInsideUsedArea(IPoint(201, 0)));

    field.ClearBoard();
    EXPECT_TRUE(field.squares.empty());
    EXPECT_EQ(field.GetSquare(0, 0), &field.sentinel);
    EXPECT_EQ(field.MaskAt(5, 199), 0);
    // Squares are 44 pixels wide: the left edge of column 2 is 2 x 44 = 88 and its centre 88 + 22
    // = 110; row 3 gives 132 + 22 = 154.
    EXPECT_EQ(GameField::SquareCentre(2, 3).x, 110);
    EXPECT_EQ(GameField::SquareCentre(2, 3).y, 154);
    EXPECT_EQ(GameField::SquareRect(2, 3).x, 88);
}

TEST_F(Board, TheEnergyGridIsSixteenBitSlotsWithinSixteenMebibytes)
{
    // Sub-cells run from -1 to 2000, which is 2002 a side; with two layers of two bytes each, 2002
    // x 2002 x 2 x 2 = 16032016 bytes, under the 16777216 of the limit.
    EXPECT_EQ(EnergyGrid::kStorageBytes, 16032016u);
    EXPECT_LE(EnergyGrid::kStorageBytes, 16u * 1024u * 1024u);
    GameField field("GameField");
    EXPECT_EQ(field.energyGrid.StorageBytes(), 16032016u);

    EnergyGrid& grid = field.energyGrid;
    EXPECT_EQ(grid.Part(0, 0, 0), EnergyGrid::kWall);
    grid.SetPart(-1, 2000, 1, 3499);
    EXPECT_EQ(grid.Part(-1, 2000, 1), 3499);
    grid.SetPending(-1, 2000, 1, true);
    EXPECT_TRUE(grid.IsPending(-1, 2000, 1));
    EXPECT_EQ(grid.Part(-1, 2000, 1), 3499) << "the pending bit leaves the part alone";
    EXPECT_FALSE(grid.IsPending(-1, 2000, 0));
    // Outside: the wall, never pending, writes ignored.
    for (const IPoint& p : {IPoint(-2, 0), IPoint(0, -2), IPoint(2001, 0), IPoint(0, 2001)}) {
        grid.SetPart(p.x, p.y, 0, 5);
        grid.SetPending(p.x, p.y, 0, true);
        EXPECT_EQ(grid.Part(p.x, p.y, 0), EnergyGrid::kWall);
        EXPECT_FALSE(grid.IsPending(p.x, p.y, 0));
    }
    EXPECT_EQ(grid.Part(0, 0, 2), EnergyGrid::kWall);
    field.ClearAll();
    EXPECT_EQ(grid.Part(-1, 2000, 1), EnergyGrid::kWall);
    EXPECT_FALSE(grid.IsPending(-1, 2000, 1));
    // The two special slot values stay distinct: a wall yields a real part object held by the
    // field, an empty slot yields null.
    EXPECT_EQ(field.PartOfSlot(EnergyGrid::kWall), &field.wallPart);
    EXPECT_EQ(field.PartOfSlot(EnergyGrid::kNone), nullptr);

    // Walling clears what was written since the last walling, wherever it lies:
    // the grid's corners and edges, both layers, parts and pending bits alone.
    const struct {
        int subX, subY, layer;
        bool pending;
    } writes[] = {{-1, -1, 0, false}, {2000, 2000, 1, false}, {2000, -1, 0, true}, {-1, 2000, 1, true},
                  {7, 1333, 0, false}, {1999, 3, 1, true}};
    // Each batch is walled on its own, so a record of written places that is not started afresh,
    // or that misses writes of pending bits alone, fails here. The last batch writes subX 1999
    // before 7 and subY 3 before 1333, so a tracked range would have to grow down in one direction
    // and up in the other.
    for (const auto& batch : {std::vector<int>{0, 1}, std::vector<int>{2, 3}, std::vector<int>{4}, std::vector<int>{5, 4}}) {
        for (int i : batch) {
            if (writes[i].pending)
                grid.SetPending(writes[i].subX, writes[i].subY, writes[i].layer, true);
            else
                grid.SetPart(writes[i].subX, writes[i].subY, writes[i].layer, EnergyGrid::kNone);
        }
        grid.WallAll();
        for (const auto& w : writes) {
            EXPECT_EQ(grid.Part(w.subX, w.subY, w.layer), EnergyGrid::kWall) << w.subX << ", " << w.subY;
            EXPECT_FALSE(grid.IsPending(w.subX, w.subY, w.layer)) << w.subX << ", " << w.subY;
        }
    }
}

// A grid made after another was destroyed takes over its storage: what the
// first held, parts and pending bits at the corners and inside, is wall again.
TEST_F(Board, AGridMadeAfterAnotherStartsAllWall)
{
    const struct {
        int subX, subY, layer;
    } writes[] = {{-1, -1, 0}, {2000, 2000, 1}, {2000, -1, 0}, {-1, 2000, 1}, {7, 1333, 1}};
    {
        EnergyGrid grid;
        for (const auto& w : writes) {
            grid.SetPart(w.subX, w.subY, w.layer, 12);
            grid.SetPending(w.subX, w.subY, w.layer, true);
        }
    }
    EnergyGrid again;
    for (const auto& w : writes) {
        EXPECT_EQ(again.Part(w.subX, w.subY, w.layer), EnergyGrid::kWall) << w.subX << ", " << w.subY;
        EXPECT_FALSE(again.IsPending(w.subX, w.subY, w.layer)) << w.subX << ", " << w.subY;
    }
    // Two at once: the second has storage of its own.
    EnergyGrid other;
    other.SetPart(7, 1333, 1, 5);
    EXPECT_EQ(again.Part(7, 1333, 1), EnergyGrid::kWall);
}

// A field's tables start bare without being written at making, and a field
// made after another takes over the other's pool storage: nothing the first
// held reaches it. A clear brings every written entry back to its start.
TEST_F(Board, AFieldMadeAfterAnotherStartsBare)
{
    const IPoint cells[] = {{0, 0}, {199, 199}, {0, 199}, {120, 7}};
    {
        GameField first("GameField");
        for (const IPoint& c : cells) {
            first.squares.emplace_back(c.x, c.y);
            first.SetPathLength(c.x, c.y, 3.0f);
            first.SetReceiverDistance(c.x, c.y, 4.0f);
        }
        first.RebuildBoard();
        ASSERT_EQ(first.GetSquare(120, 7), &first.squares[3]);
        // Ten parts are live on layer 1, at sub-cells 5 to 14 of row 9, when the field is
        // destroyed, so its pool goes away with used parts in it.
        for (int i = 0; i < 10; ++i)
            ASSERT_NE(first.SpawnEnergyPart(1, 5 + i, 9, 2.0f), nullptr);
    }
    GameField again("GameField");
    for (const IPoint& c : cells) {
        EXPECT_EQ(again.GetSquare(c.x, c.y), &again.sentinel) << c.x << ", " << c.y;
        EXPECT_EQ(again.MaskAt(c.x, c.y), 0);
        EXPECT_EQ(again.PathLengthAt(c.x, c.y), -1.0f);
        EXPECT_EQ(again.ReceiverDistanceAt(c.x, c.y), -1.0f);
    }
    ASSERT_EQ(again.energyParts.parts.size(), static_cast<std::size_t>(EnergyPool::kSize));
    EXPECT_EQ(again.energyParts.liveCount, 0);
    for (int i = 0; i < EnergyPool::kSize; ++i) {
        const EnergyPart& part = again.energyParts.parts[static_cast<std::size_t>(i)];
        ASSERT_FALSE(part.alive) << i;
        EXPECT_EQ(part.poolIndex, i);
        // A bare pool lists its parts in index order, so the first spawn takes part 0, the second
        // part 1, and so on.
        EXPECT_EQ(again.energyParts.freeRing[static_cast<std::size_t>(i)], i);
        EXPECT_TRUE(part.subX == 0 && part.subY == 0 && part.layer == 0 && part.value == 0) << i;
        // Speed and wobble have no single start value, so only their ranges are checked; a part
        // that was merely zeroed would fail on the speed.
        EXPECT_TRUE(part.speed >= 0.5f && part.speed < 2.3f && part.wobble >= -1.0f && part.wobble < 1.0f) << i;
    }

    for (const IPoint& c : cells)
        again.squares.emplace_back(c.x, c.y);
    again.RebuildBoard();
    again.ClearBoard();
    for (const IPoint& c : cells)
        EXPECT_EQ(again.GetSquare(c.x, c.y), &again.sentinel) << c.x << ", " << c.y;
    // Two at once: the second builds its pool in storage of its own.
    GameField other("GameField");
    ASSERT_NE(other.SpawnEnergyPart(0, 3, 3, 1.0f), nullptr);
    EXPECT_FALSE(again.energyParts.parts[0].alive);
}

TEST_F(Board, ThePoolHandsOutAllItsPartsThenQueuesSpawns)
{
    GameField field("GameField");
    std::vector<EnergyPart*> parts;
    for (int i = 0; i < EnergyPool::kSize; ++i) {
        // Each part gets a sub-cell of its own, so that no spawn meets an earlier one: part 7 goes
        // to (7, 0), part 2001 to (1, 1).
        EnergyPart* part = field.SpawnEnergyPart(0, i % 2000, i / 2000, 1.0f);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->poolIndex, i);
        parts.push_back(part);
    }
    EXPECT_EQ(field.energyParts.liveCount, EnergyPool::kSize);
    EXPECT_EQ(field.energyGrid.Part(7, 0, 0), 7);
    // With no part left, a spawn returns null but is queued and its sub-cell marked pending. The
    // second call finds layer 0 already marked and adds nothing; the third queues one for layer 1,
    // which makes two.
    EXPECT_EQ(field.SpawnEnergyPart(0, 10, 10, 1.0f), nullptr);
    EXPECT_EQ(field.SpawnEnergyPart(0, 10, 10, 1.0f), nullptr);
    EXPECT_EQ(field.SpawnEnergyPart(1, 10, 10, 1.0f), nullptr);
    EXPECT_EQ(field.energyParts.overflow.size(), 2u) << "one pending spawn per sub-cell and layer";
    EXPECT_TRUE(field.energyGrid.IsPending(10, 10, 0));

    field.FreeEnergyPart(*parts[42]);
    // Without the check for a dead part, 42 would be entered as free twice, the live count would
    // fall by 2, and two later spawns could share one part.
    field.FreeEnergyPart(*parts[42]);  // a dead part is not freed twice
    EXPECT_EQ(field.energyParts.liveCount, EnergyPool::kSize - 1);
    EnergyPart* again = field.CreateEnergyPart();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->poolIndex, 42) << "the freed slot comes back";

    field.ResetEnergyPool();
    EXPECT_EQ(field.energyParts.liveCount, 0);
    EXPECT_TRUE(field.energyParts.overflow.empty());
    EXPECT_EQ(field.energyParts.parts[3499].poolIndex, 3499);
}

TEST_F(Board, TheCurrentFieldIsTheLiveOne)
{
    {
        auto first = std::make_unique<GameField>("GameField");
        EXPECT_EQ(GameField::Current(), first.get());
    }
    EXPECT_EQ(GameField::Current(), nullptr);
}

TEST(FieldState, ValuesAreLittleEndianAndTheFirstFailureSticks)
{
    std::vector<std::uint8_t> bytes;
    FieldStateWriter out(bytes);
    out.WriteInt(-2);
    out.WriteFloat(1.0f);
    out.WriteBool(true);
    out.SaveStringToFile("abc");
    // -2 is 0xFFFFFFFE and 1.0f is 0x3F800000, each written lowest byte first. The bool takes one
    // byte, and the string a four-byte length of 3 followed by its characters, with no terminator.
    const std::vector<std::uint8_t> expected = {0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F, 0x01,
                                                0x03, 0x00, 0x00, 0x00, 'a',  'b',  'c'};
    EXPECT_EQ(bytes, expected);

    FieldStateReader in(bytes);
    std::int32_t i = 0;
    float f = 0;
    bool b = false;
    std::string s;
    EXPECT_TRUE(in.ReadInt(i) && in.ReadFloat(f) && in.ReadBool(b) && in.LoadStringFromFile(s));
    EXPECT_EQ(i, -2);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(s, "abc");
    std::uint8_t byte = 9;
    EXPECT_FALSE(in.ReadU8(byte));
    EXPECT_EQ(byte, 9);

    // A short read fails, and every read after it even where bytes remain.
    const std::vector<std::uint8_t> three = {1, 2, 3, 4, 5};
    // The reader gets only the first three of the five bytes; an integer needs four, so the end it
    // was given has to stop it, not the end of the vector.
    FieldStateReader cut(three.data(), three.data() + 3);
    EXPECT_FALSE(cut.ReadInt(i));
    EXPECT_FALSE(cut.ReadU8(byte));
    EXPECT_FALSE(cut.Ok());
}

class LoggedFieldState : public FieldTest {};

TEST_F(LoggedFieldState, AStringOf256BytesOrMoreIsRefusedWithItsLine)
{
    std::vector<std::uint8_t> bytes;
    FieldStateWriter out(bytes);
    out.SaveStringToFile(std::string(255, 'x'));
    EXPECT_TRUE(out.Ok());
    out.SaveStringToFile(std::string(256, 'y'));
    EXPECT_FALSE(out.Ok()) << "the writer marks what the reader would refuse";
    out.WriteInt(5);
    FieldStateReader in(bytes);
    std::string s;
    EXPECT_TRUE(in.LoadStringFromFile(s));
    EXPECT_EQ(s.size(), 255u);
    EXPECT_FALSE(in.LoadStringFromFile(s));
    // s still held the 255 characters of the first read, so the refusal has to empty it. ReadU8
    // differs: on failure it leaves its output as it was.
    EXPECT_TRUE(s.empty()) << "the refused string reads as empty";
    std::int32_t after = 0;
    EXPECT_FALSE(in.ReadInt(after)) << "the stream is not read out of step";
    EXPECT_EQ(LogCount("Error on LoadStringFromFile!"), 1);
    EXPECT_NE(LogText().find("256"), std::string::npos);
}

TEST(FieldState, AchievementRecordsAndCounts)
{
    FieldAchievements record;
    record.longChainsOnly = false;
    record.chainTimes = {1.0f, 2.5f};
    record.clock = 3.0f;
    std::vector<std::uint8_t> bytes;
    FieldStateWriter out(bytes);
    out.WriteAchievements(record);
    FieldAchievements back;
    FieldStateReader in(bytes);
    EXPECT_TRUE(in.ReadAchievements(back));
    EXPECT_EQ(back, record);

    // One byte short, the read must fail as a whole: the clock of 9 shows that the record is not
    // filled in half way.
    bytes.resize(bytes.size() - 1);
    FieldAchievements kept;
    kept.clock = 9.0f;
    FieldStateReader cut(bytes);
    EXPECT_FALSE(cut.ReadAchievements(kept));
    EXPECT_EQ(kept.clock, 9.0f);
    EXPECT_FALSE(cut.Ok());

    std::vector<std::uint8_t> counted;
    FieldStateWriter c(counted);
    c.WriteU32(3);
    c.WriteInt(1);
    c.WriteInt(2);
    std::uint32_t n = 0;
    FieldStateReader tooMany(counted);
    // The count is held against the bytes left and against a limit before a caller can size
    // anything by it: 3 x 4 = 12 is more than the 8 left. The second reader passes a record size
    // of 0, so only the limit of 2 can refuse the 3.
    EXPECT_FALSE(tooMany.ReadCount(n, 4, 100)) << "three records of four bytes do not fit in eight";
    FieldStateReader overLimit(counted);
    EXPECT_FALSE(overLimit.ReadCount(n, 0, 2));
}

}  // namespace
