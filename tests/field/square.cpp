// The square record: its defaults, its 299-byte state record, its frame
// update, and the atlas and colour look-ups that go with chips.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/Random.h"
#include "game/field/ChipAtlas.h"
#include "game/field/EnergyGrid.h"
#include "game/field/FieldState.h"
#include "game/field/Square.h"

namespace {

// Checks a square's defaults, byte record and frame steps, the energy part's record, and the chip
// look-ups. The layout tests save into a byte vector and read it through these small helpers at
// fixed offsets, so that a mistake shared by the writer and the reader still shows; other tests
// then load the bytes back. The helpers take the low byte first and do not check bounds, so a test
// asserts the record's size before using them. The frame tests depend on a vanish flag and a knock
// gate that outlive a square, and their fixture resets both.
std::uint32_t U32At(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}
int IntAt(const std::vector<std::uint8_t>& bytes, std::size_t at) { return static_cast<int>(U32At(bytes, at)); }
float FloatAt(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    // The four bytes are the float's bit pattern, not a number to convert. The pattern 0x3FC00000
    // has to come back as 1.5, which a cast from the integer would not give; memcpy copies the
    // bits without breaking aliasing rules.
    const std::uint32_t bits = U32At(bytes, at);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TEST(Square, AFreshSquareHasTheDefaultsOfTheTable)
{
    // Two of the defaults are random. The fixed seed makes the run repeatable, and fifty squares
    // give the range checks below more than one draw.
    math::SeedRand(7);
    for (int i = 0; i < 50; ++i) {
        Square s(3, 5);
        EXPECT_EQ(s.chip, -1);
        EXPECT_EQ(s.bonusItem, -1);
        // These hold indexes or path data for which 0 is a real value, so "none" has to be -1.
        for (int link : {s.barrier, s.barrierSensor, s.barrierGate, s.ring, s.blockPuzzle, s.blockPiece, s.tubePiece,
                         s.tubePuzzle, s.bombField, s.pathStep, s.pathPrevCol, s.pathPrevRow})
            EXPECT_EQ(link, -1);
        EXPECT_EQ(s.stoneCell, 41);
        EXPECT_EQ(s.bonusPower, 3);
        EXPECT_EQ(s.fallSpeed, 44.0f);
        EXPECT_EQ(s.vanish, 1.0f);
        for (bool open : s.openSide)
            EXPECT_TRUE(open);
        // The timer is drawn from [5, 9) and the phase from [0, 1), the upper ends excluded.
        EXPECT_GE(s.accentTimer, 5.0f);
        EXPECT_LT(s.accentTimer, 9.0f);
        EXPECT_GE(s.phase, 0.0f);
        EXPECT_LT(s.phase, 1.0f);
        // A square is 44 pixels wide and high: column 3 gives 3 * 44 = 132 and row 5 gives 5 * 44
        // = 220.
        EXPECT_EQ(s.position.x, 132.0f);
        EXPECT_EQ(s.position.y, 220.0f);
        EXPECT_EQ(s.debrisCell, -1);
        EXPECT_EQ(s.earthBreakSpeed, 2.0f);
        EXPECT_EQ(s.alpha, 1.0f);
    }
}

TEST(Square, ResetKeepsThePlaceAndThePathSearchLinks)
{
    // Every field set here differs from its default, so the checks can tell a field that was kept
    // from one that was reset.
    Square s(4, 9);
    s.pathPrevCol = 3;
    s.pathPrevRow = 8;
    s.chip = 7;
    s.earth = 2;
    s.offset = math::Vector3(1, 2, 3);
    s.Reset();
    EXPECT_EQ(s.col, 4);
    EXPECT_EQ(s.row, 9);
    EXPECT_EQ(s.pathPrevCol, 3);
    EXPECT_EQ(s.pathPrevRow, 8);
    EXPECT_EQ(s.chip, -1);
    EXPECT_EQ(s.earth, 0);
    EXPECT_EQ(s.offset.y, 0.0f);
}

TEST(Square, TargetableQueries)
{
    Square s(0, 0);
    s.chip = 3;
    // The first argument admits squares under stone, the second admits debris chips. An ordinary
    // chip needs neither.
    EXPECT_TRUE(s.IsTargetable(false, false));
    s.chip = kDebrisChip;
    EXPECT_FALSE(s.IsTargetable(false, false));
    EXPECT_TRUE(s.IsTargetable(false, true));
    s.chip = 3;
    s.stone = true;
    // Stone refuses the square even though debris is allowed: the two permissions do not stand in
    // for each other.
    EXPECT_FALSE(s.IsTargetable(false, true));
    EXPECT_TRUE(s.IsTargetable(true, true));
    // The stone is taken off again so that the bonus item is the sole reason for the next refusal.
    // Neither permission overrides a bonus item or a square that takes no chip.
    s.stone = false;
    s.bonusItem = 2;
    EXPECT_FALSE(s.IsTargetable(true, true));
    s.bonusItem = -1;
    s.noChip = true;
    EXPECT_FALSE(s.IsTargetable(true, true));
}

// Every field set to its own value, so that a field written at the wrong
// offset shows.
Square Distinct()
{
    // The path search fields are left out on purpose, because the record does not carry them.
    // Whoever adds a stored field should set it here to something other than its default, or the
    // offset checks cannot notice it.
    Square s(11, 12);
    s.fallAccel = 1.5f;
    s.highlight = true;
    s.barrier = 13;
    s.barrierSensor = 1;
    s.barrierGate = 0;
    s.glint = true;
    s.glintTime = 0.25f;
    s.bombField = 14;
    s.bonusItem = 5;
    s.accentTimer = 6.5f;
    s.bonusPower = 7;
    s.glowPhase = 2.5f;
    s.glow = 0.7f;
    s.pulse = true;
    s.alpha = 0.5f;
    s.fadeTarget = 0.0f;
    s.offset = math::Vector3(1, 2, 3);
    s.chip = 17;
    s.earthPiecesSent = true;
    s.earthBreaking = true;
    s.earthBreakTime = 0.125f;
    s.earthBreakSpeed = 3.0f;
    s.blockPiece = 15;
    s.blockPuzzle = 16;
    s.shiftX = -1.0f;
    s.shiftY = -2.0f;
    s.layerFill[0] = 0.1f;
    s.layerFill[1] = 0.2f;
    s.noChip = true;
    s.falling = true;
    s.fallDelay = 0.3f;
    s.fade = 0.4f;
    s.glintLoop = true;
    s.moving = true;
    s.layerFull[0] = true;
    s.inChain = true;
    s.ice = 1;
    s.icePiecesSent = true;
    s.iceBreaking = true;
    s.iceBreakTime = 0.6f;
    s.iceBreakSpeed = 4.0f;
    s.reachable = true;
    s.invisible = true;
    s.preinstalled = true;
    s.musor = true;
    s.debrisCell = 18;
    s.debrisMirrored = true;
    s.energyCount[0] = 19;
    s.energyCount[1] = 20;
    for (int q = 0; q < 4; ++q)
        for (int l = 0; l < 2; ++l) {
            // The count spells out its place: quadrant 2, layer 1 gives 100 + 20 + 1 = 121. The
            // array is indexed by layer first, while the record goes by quadrant first, so swapped
            // loops would show.
            s.quadrantCount[l][q] = 100 + q * 10 + l;
            // Steps of one half are exact in binary, so the fills can be compared without a
            // tolerance.
            s.quadrantFill[l][q] = static_cast<float>(q) + 0.5f * static_cast<float>(l);
            s.quadrantFull[l][q] = (q + l) % 2 == 0;
        }
    // One closed side among open ones shows whether the side flags are stored in order.
    s.openSide[1] = false;
    s.position = math::Vector3(4, 5, 6);
    s.flashing = true;
    s.flashTime = 0.75f;
    s.featureFlags = 0x321;
    s.phase = 0.875f;
    s.ring = 21;
    s.vanish = 0.625f;
    s.reshuffling = 1.0f;
    s.stone = true;
    s.stoneCell = 22;
    s.logValue = 9.5f;
    s.tubePiece = 23;
    s.tubePuzzle = 24;
    s.fallSpeed = 88.0f;
    s.earth = 3;
    s.visitFlag = true;
    return s;
}

TEST(Square, TheStateRecordLaysEveryFieldAtItsOffset)
{
    std::vector<std::uint8_t> bytes;
    FieldStateWriter out(bytes);
    Distinct().Save(out);
    // The test must stop here on a wrong size, since the reads below would run past the end of the
    // vector.
    ASSERT_EQ(bytes.size(), 299u);

    // The record is packed without padding: a one-byte flag at 4 is followed directly by the
    // column at 5 and the row at 9. Inserting a field shifts everything after it.
    const struct {
        std::size_t at;
        int value;
    } ints[] = {{5, 11},  {9, 12},   {13, 13},  {17, 1},   {21, 0},   {30, 14},  {34, 5},   {42, 7},
                {75, 17}, {90, 15},  {94, 16},  {129, 1},  {147, 18}, {152, 19}, {156, 20}, {253, 0x321},
                {261, 21}, {274, 22}, {282, 23}, {286, 24}, {294, 3}};
    for (const auto& c : ints)
        EXPECT_EQ(IntAt(bytes, c.at), c.value) << "offset " << c.at;
    const struct {
        std::size_t at;
        float value;
    } floats[] = {{0, 1.5f},    {26, 0.25f},  {38, 6.5f},   {46, 2.5f},   {50, 0.7f},   {55, 0.5f},
                  {59, 0.0f},   {63, 1},      {67, 2},      {71, 3},      {82, 0.125f}, {86, 3.0f},
                  {98, -1.0f},  {102, -2.0f}, {106, 0.1f},  {110, 0.2f},  {116, 0.3f},  {120, 0.4f},
                  {135, 0.6f},  {139, 4.0f},  {236, 4},     {240, 5},     {244, 6},     {249, 0.75f},
                  {257, 0.875f}, {265, 0.625f}, {269, 1.0f}, {278, 9.5f}, {290, 88.0f}};
    // Exact comparison is right here, because the bits are copied and nothing is computed.
    for (const auto& c : floats)
        EXPECT_EQ(FloatAt(bytes, c.at), c.value) << "offset " << c.at;
    const struct {
        std::size_t at;
        int value;
    } flags[] = {{4, 1},   {25, 1},  {54, 1},  {79, 0},  {80, 1},  {81, 1},  {114, 1}, {115, 1}, {124, 1},
                 {125, 1}, {126, 1}, {127, 0}, {128, 1}, {133, 1}, {134, 1}, {143, 1}, {144, 1}, {145, 1},
                 {146, 1}, {151, 1}, {248, 1}, {273, 1}, {298, 1}};
    for (const auto& c : flags)
        EXPECT_EQ(bytes[c.at], c.value) << "offset " << c.at;
    // The quadrant block: per quadrant both layers (count, fill, full), then its side.
    for (int q = 0; q < 4; ++q) {
        // A layer takes 4 + 4 + 1 = 9 bytes, and two layers with the side flag take 19. Four
        // quadrants make 76 bytes, so the block runs from 160 up to 236, where the position
        // begins.
        const std::size_t base = 160 + static_cast<std::size_t>(q) * 19;
        for (int l = 0; l < 2; ++l) {
            const std::size_t at = base + static_cast<std::size_t>(l) * 9;
            EXPECT_EQ(IntAt(bytes, at), 100 + q * 10 + l);
            EXPECT_EQ(FloatAt(bytes, at + 4), static_cast<float>(q) + 0.5f * static_cast<float>(l));
            EXPECT_EQ(bytes[at + 8], (q + l) % 2 == 0 ? 1 : 0);
        }
        EXPECT_EQ(bytes[base + 18], q == 1 ? 0 : 1);
    }
}

TEST(Square, ARecordReadsBackWholeAndKeepsThePathSearchOfTheTarget)
{
    std::vector<std::uint8_t> bytes;
    FieldStateWriter out(bytes);
    const Square written = Distinct();
    written.Save(out);

    Square read(0, 0);
    // These three differ from the defaults and are not in the record, so loading has to leave them
    // as they are.
    read.pathStep = 5;
    read.pathPrevCol = 6;
    read.pathPrevRow = 7;
    FieldStateReader in(bytes);
    ASSERT_TRUE(read.Load(in));
    EXPECT_EQ(in.Remaining(), 0u);
    std::vector<std::uint8_t> again;
    FieldStateWriter out2(again);
    // Saving the loaded square again and comparing the bytes covers every stored field at once,
    // without listing them.
    read.Save(out2);
    EXPECT_EQ(again, bytes);
    EXPECT_EQ(read.pathStep, 5);
    EXPECT_EQ(read.pathPrevCol, 6);
    EXPECT_EQ(read.pathPrevRow, 7);
}

TEST(Square, ACutRecordFailsTheReaderAndLeavesColumnAndRowMinusOne)
{
    std::vector<std::uint8_t> bytes;
    FieldStateWriter out(bytes);
    Distinct().Save(out);
    // The cut at 200 falls inside an integer: quadrant 2 starts at 160 + 2 * 19 = 198, so just two
    // bytes of its first count remain.
    bytes.resize(200);
    Square read(2, 3);
    read.chip = 4;
    FieldStateReader in(bytes);
    EXPECT_FALSE(read.Load(in));
    EXPECT_FALSE(in.Ok());
    // A failed load marks the square with column and row -1, so a caller can recognise it even if
    // it missed the return value.
    EXPECT_EQ(read.col, -1);
    EXPECT_EQ(read.row, -1);
    // The chip is at offset 75, well before the cut, so its stored value 17 was there to be read.
    // It must not be applied unless the whole record is.
    EXPECT_EQ(read.chip, 4) << "nothing else is half applied";
}

TEST(EnergyPart, TheRecordIsFiftyBytesAndADeadPartStoresCellZero)
{
    EnergyPart part;
    // The sub-cell position holds ten steps per square. Dividing by 10 and dropping the rest gives
    // column 57 / 10 = 5 and row 123 / 10 = 12, which the record stores in its first eight bytes.
    part.subX = 57;
    part.subY = 123;
    part.value = 0.5f;
    part.speed = 1.25f;
    part.wobble = -0.5f;
    part.counted = true;
    part.drawX = 250.8f;
    part.drawY = 541.2f;
    part.poolIndex = 3499;
    part.layer = 1;
    part.alive = true;
    std::vector<std::uint8_t> bytes;
    FieldStateWriter out(bytes);
    part.Save(out);
    ASSERT_EQ(bytes.size(), 50u);
    EXPECT_EQ(IntAt(bytes, 0), 5);
    EXPECT_EQ(IntAt(bytes, 4), 12);
    EXPECT_EQ(IntAt(bytes, 8), 57);
    EXPECT_EQ(IntAt(bytes, 12), 123);
    EXPECT_EQ(FloatAt(bytes, 16), 0.5f);
    EXPECT_EQ(FloatAt(bytes, 20), 1.25f);
    EXPECT_EQ(FloatAt(bytes, 24), -0.5f);
    EXPECT_EQ(bytes[28], 1);
    EXPECT_EQ(FloatAt(bytes, 29), 250.8f);
    EXPECT_EQ(FloatAt(bytes, 33), 541.2f);
    EXPECT_EQ(FloatAt(bytes, 37), 0.0f);
    EXPECT_EQ(IntAt(bytes, 41), 3499);
    EXPECT_EQ(bytes[45], 1);
    EXPECT_EQ(IntAt(bytes, 46), 1);

    EnergyPart back;
    FieldStateReader in(bytes);
    ASSERT_TRUE(back.Load(in));
    EXPECT_EQ(back.SquareCol(), 5);
    EXPECT_EQ(back.SquareRow(), 12);
    EXPECT_EQ(back.poolIndex, 3499);

    part.alive = false;
    // The writer keeps adding to this vector, so it has to be emptied for the second record to
    // start at offset 0 again.
    bytes.clear();
    part.Save(out);
    // A dead part stores 0 for its square, although its sub-cell position has not changed.
    EXPECT_EQ(IntAt(bytes, 0), 0);
    EXPECT_EQ(IntAt(bytes, 4), 0);
    // One byte short is enough to refuse the record, and the part keeps the value it had.
    bytes.resize(49);
    FieldStateReader cut(bytes);
    EnergyPart untouched;
    untouched.value = 9;
    EXPECT_FALSE(untouched.Load(cut));
    EXPECT_EQ(untouched.value, 9.0f);
}

// The vanish flag and the knock gate are shared by all squares and would carry over from one test
// to the next. Set-up therefore closes the first and opens the second, and tear-down clears the
// flag again for tests outside this fixture.
class SquareFrames : public ::testing::Test {
protected:
    void SetUp() override
    {
        chipsVanish = false;
        ChipKnockGate() = 1.0f;
    }
    void TearDown() override { chipsVanish = false; }

    // Gives a chip that hangs the given height above its place, fully transparent and due to fade
    // in, with its fall already begun without a delay.
    static Square Falling(float height)
    {
        Square s(0, 0);
        s.chip = 2;
        s.offset.y = height;
        s.alpha = 0;
        s.fade = 0;
        s.fadeTarget = 1;
        s.StartFall(0);
        return s;
    }
};

TEST_F(SquareFrames, TenChipsLandingInOneFrameKnockOnceAndNeverOutOfView)
{
    std::vector<Square> squares(10, Falling(1.0f));
    // The counter runs on for the whole process, so the checks use the difference from this value.
    const int before = ChipKnocksPlayed();
    // Even at the starting speed of 44 a step of 0.1 covers 4.4 pixels, more than the height of 1.
    // All ten land in this frame, and their offset stops at 0 instead of going past it.
    for (Square& s : squares)
        s.Update(0.1f, true);
    for (const Square& s : squares) {
        EXPECT_FALSE(s.falling);
        EXPECT_EQ(s.offset.y, 0.0f);
    }
    // The first landing plays the knock and drops the gate to 0, which silences the other nine.
    EXPECT_EQ(ChipKnocksPlayed() - before, 1);
    EXPECT_EQ(ChipKnockGate(), 0.0f);

    // Out of view: the gate open, still no knock.
    ChipKnockGate() = 1.0f;
    std::vector<Square> hidden(10, Falling(1.0f));
    for (Square& s : hidden)
        s.Update(0.1f, false);
    EXPECT_EQ(ChipKnocksPlayed() - before, 1);
    // A landing out of view does not use up the gate, so a visible chip could still knock in the
    // same frame.
    EXPECT_EQ(ChipKnockGate(), 1.0f);

    // A gate at 0.1 or below holds the knock.
    ChipKnockGate() = 0.1f;
    Square late = Falling(1.0f);
    late.Update(0.1f, true);
    EXPECT_EQ(ChipKnocksPlayed() - before, 1);
}

TEST_F(SquareFrames, AFallDelayHoldsBothTheFallAndTheFade)
{
    Square s = Falling(100.0f);
    // The helper has already begun a fall, and StartFall ignores a falling square. Without this
    // line the delay of 0.5 would not be taken.
    s.falling = false;
    s.StartFall(0.5f);
    s.Update(0.3f, true);
    EXPECT_EQ(s.offset.y, 100.0f);
    EXPECT_EQ(s.alpha, 0.0f);
    EXPECT_NEAR(s.fallDelay, 0.2f, 1e-6f);
    s.Update(0.3f, true);  // the delay runs out this frame: still no move
    EXPECT_EQ(s.offset.y, 100.0f);
    EXPECT_EQ(s.alpha, 0.0f);
    // The delay is now below zero and the chip moves. The fade gains 2 per second, so 0.25 gives
    // alpha 0.5, and the speed grows by 800 per second from 44 to 244.
    s.Update(0.25f, true);
    EXPECT_LT(s.offset.y, 100.0f);
    EXPECT_FLOAT_EQ(s.alpha, 0.5f);
    EXPECT_FLOAT_EQ(s.fallSpeed, 44.0f + 0.25f * 800.0f);

    // A square already falling keeps its fall.
    s.StartFall(3.0f);
    // The delay is still the negative rest of 0.2 - 0.3. Had the second call been taken, it would
    // be 3.
    EXPECT_LE(s.fallDelay, 0.0f);
}

TEST_F(SquareFrames, AMovingChipDoesNotFall)
{
    Square s = Falling(10.0f);
    s.moving = true;
    // A whole second would be more than enough to fall 10 pixels, so the unchanged offset comes
    // from the moving flag.
    s.Update(1.0f, true);
    EXPECT_EQ(s.offset.y, 10.0f);
}

TEST_F(SquareFrames, GlintsRequestsAndVanish)
{
    Square once(0, 0);
    once.glint = true;
    // A glint runs at 1.2 sweeps per second. After 0.6 it stands at 0.72 and goes on; another 0.5
    // brings it to 1.32, past the end, so a single glint switches off and returns to 0.
    once.Update(0.6f, true);
    EXPECT_TRUE(once.glint);
    once.Update(0.5f, true);
    EXPECT_FALSE(once.glint);
    EXPECT_EQ(once.glintTime, 0.0f);

    Square loop(0, 0);
    loop.glintLoop = true;
    loop.Update(1.0f, true);  // 1.2 of a sweep
    // A looping glint keeps what is left over after the full sweep, so its rhythm does not depend
    // on the frame length.
    EXPECT_NEAR(loop.glintTime, 0.2f, 1e-5f);

    Square requests(0, 0);
    // These two last for one update. Whoever wants them to stay has to set them again in every
    // frame.
    requests.pulse = requests.highlight = true;
    requests.Update(0.01f, true);
    EXPECT_FALSE(requests.pulse);
    EXPECT_FALSE(requests.highlight);

    Square v(0, 0);
    v.phase = 1.0f;  // shrinks at 2 per second
    StartChipsVanish();
    v.Update(0.25f, true);
    // From 1 the size loses 2 * 0.25 = 0.5. The following full second would take it to -1.5, but
    // it stops at 0.
    EXPECT_FLOAT_EQ(v.vanish, 0.5f);
    v.Update(1.0f, true);
    EXPECT_EQ(v.vanish, 0.0f);
    // Called on one square, this also clears the flag that all squares share.
    v.StopVanish();
    EXPECT_FALSE(chipsVanish);
    EXPECT_EQ(v.vanish, 1.0f);
}

TEST(ChipAtlas, CellsOfTheChipAtlasAndOfAnyTexture)
{
    // The 256-pixel texture holds five columns of 44, so cell 21 is column 1 of row 4. The
    // vertical coordinate is measured from the other end: 256 - 5 * 44 = 36 is the start and 80
    // the end.
    const FRect chip21 = ChipCellUV(21);
    EXPECT_FLOAT_EQ(chip21.xStart, 44.0f / 256.0f);
    EXPECT_FLOAT_EQ(chip21.xEnd, 88.0f / 256.0f);
    EXPECT_FLOAT_EQ(chip21.yStart, 36.0f / 256.0f);
    EXPECT_FLOAT_EQ(chip21.yEnd, 80.0f / 256.0f);
    EXPECT_FLOAT_EQ(ChipCellUV(21).yStart, chip21.yStart) << "cached";

    // A 300 x 100 picture in a 512 x 128 texture: 6 columns, cell 7 is (1, 1).
    const FRect cell = AtlasCellUV(300, 100, 512, 128, 7);
    EXPECT_FLOAT_EQ(cell.xStart, 44.0f / 512.0f);
    EXPECT_FLOAT_EQ(cell.xEnd, 88.0f / 512.0f);
    EXPECT_FLOAT_EQ(cell.yStart, 12.0f / 128.0f);
    EXPECT_FLOAT_EQ(cell.yEnd, 56.0f / 128.0f);
    // With no texture there is nothing to divide by, and the result is an empty rectangle.
    const FRect none = AtlasCellUV(nullptr, 3);
    EXPECT_EQ(none.xEnd, 0.0f);
}

TEST(ChipAtlas, BonusAndEffectColours)
{
    // The pattern repeats every five ids: the first of each group has no bonus colour, the other
    // four give 0 to 3. Ids outside 0..19 give -1 as well and must not wrap round into the
    // pattern.
    const int bonus[20] = {-1, 0, 1, 2, 3, -1, 0, 1, 2, 3, -1, 0, 1, 2, 3, -1, 0, 1, 2, 3};
    for (int id = 0; id < 20; ++id)
        EXPECT_EQ(ChipBonusColour(id), bonus[id]) << id;
    for (int id : {-1, 20, 21, 32})
        EXPECT_EQ(ChipBonusColour(id), -1) << id;

    // Some ids share a colour. The last two rows lie outside the chips' range and must fall back
    // to opaque white.
    const struct {
        int id;
        Color colour;
    } colours[] = {{0, {0, 6, 255}},     {18, {0, 6, 255}},   {12, {0, 18, 255}},  {15, {0, 18, 255}},
                   {3, {255, 0, 0}},     {14, {255, 0, 0}},   {7, {255, 228, 0}},  {16, {255, 228, 0}},
                   {10, {0, 210, 255}},  {17, {167, 127, 225}}, {20, {255, 255, 255}}, {-3, {255, 255, 255}}};
    for (const auto& c : colours) {
        const Color got = ChipEffectColour(c.id);
        EXPECT_EQ(got.r, c.colour.r) << c.id;
        EXPECT_EQ(got.g, c.colour.g) << c.id;
        EXPECT_EQ(got.b, c.colour.b) << c.id;
        EXPECT_EQ(got.a, 255) << c.id;
    }
}

TEST(DeveloperUtilities, FormatHex4TakesTheLowSixteenBits)
{
    EXPECT_EQ(FormatHex4(0), "0000");
    EXPECT_EQ(FormatHex4(0xBEEF), "BEEF");
    // The fifth digit is dropped, not rounded or widened: 0x12345 gives "2345". A negative number
    // shows its low bits, so -1 gives "FFFF".
    EXPECT_EQ(FormatHex4(0x12345), "2345");
    EXPECT_EQ(FormatHex4(-1), "FFFF");
    HeapCheckReport("not echoed\n");  // writes nothing while the log does not echo
}

}  // namespace
