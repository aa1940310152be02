// The rings puzzles on a bare field: the level element and its skip rules,
// the turning rings (follow, spin, snap, position wrap), the solved test and
// its channel, the hint, the state record and the editor's operations.

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>
#include <tinyxml.h>

#include "field/play_support.h"
#include "foundation/XmlAttributes.h"
#include "game/field/FieldState.h"
#include "game/field/FieldView.h"
#include "game/field/features/RingsPuzzles.h"

namespace {

using Ring = RingsPuzzle::Ring;

// Gives each test a laid 12 by 12 board with its own rings feature in the field's slot, and
// helpers that feed it level text or saved bytes, step it and read it back. Tests work on the
// feature directly; only the paths that need the field's own chain go through the field.
class RingsTest : public playtest::PlayTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the feature is built on the field it provides.
        PlayTest::SetUp();
        auto made = std::make_unique<RingsPuzzles>(field.get());
        // The field's slot takes ownership in the next line, so a plain pointer is kept here,
        // valid as long as the slot holds the feature. Placing it in the slot also lets
        // EraseSquareFeatures reach this very object.
        rings = made.get();
        field->features[GameField::kRingsPuzzles] = std::move(made);
        // View and scroll are fixed because visibility and the puzzles' screen centres depend on
        // them: squares are 44 px wide, so the whole board lies in this view.
        FieldViewRect = IRect(0, 0, 800, 600);
        field->scroll = FPoint(0, 0);
        field->levelName = "trial";
        Lay(std::vector<std::string>(12, std::string(12, '1')));
    }

    // Replaces the current puzzles with those of the element, so a second Read in one test starts
    // afresh and P(0) is then a new puzzle.
    void Read(const std::string& element)
    {
        // rapidxml parses in place: it writes into this buffer and its nodes point there. Buffer
        // and document are therefore members that outlive the call, and the text needs the closing
        // zero added next.
        text_.assign(element.begin(), element.end());
        text_.push_back('\0');
        document_.clear();
        document_.parse<0>(text_.data());
        rings->ReadLevel(document_);
    }

    // The Rings element is written under a "Level" root, so reading the text back must start from
    // that node, whereas Read hands over the document itself.
    std::string Written() const
    {
        TiXmlDocument document;
        TiXmlElement* root = Xml::AddChild(&document, "Level");
        rings->WriteLevel(*root);
        TiXmlPrinter printer;
        document.Accept(&printer);
        return printer.Str();
    }

    std::vector<std::uint8_t> Saved() const
    {
        std::vector<std::uint8_t> bytes;
        FieldStateWriter out(bytes);
        EXPECT_TRUE(rings->SaveState(out));
        return bytes;
    }

    // Returns the feature's own verdict, so that tests can check refusals as well as successful
    // loads.
    bool Load(const std::vector<std::uint8_t>& bytes)
    {
        FieldStateReader in(bytes);
        return rings->LoadState(in);
    }

    // Both accessors look the puzzle up at each call. A reference kept across Read or an erase
    // would point at a puzzle that is gone.
    RingsPuzzle& P(int i) { return *rings->Puzzles()[static_cast<std::size_t>(i)]; }
    Ring& R(int puzzle, int ring) { return P(puzzle).rings[static_cast<std::size_t>(ring)]; }

    void Frames(float seconds, float dt = 0.01f)
    {
        // The half step taken off the limit keeps the rounding of the summed time from adding a
        // frame: 0.3 s at 0.01 gives 30 updates.
        for (float t = 0; t < seconds - dt / 2; t += dt)
            rings->Update(dt);
    }

    // The level text of a puzzle at (x, y) with these entries' holes.
    static std::string Puzzle(int x, int y, const std::vector<std::string>& holes, const std::string& exits = "1111",
                              const std::vector<int>& dirs = {})
    {
        // Entry 0 is the centre, entry 1 the connector, and the turning rings follow from 2. An
        // entry without a given direction gets 0.
        std::string text = "<Puzzle x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" holes=\"" + exits + "\">";
        for (std::size_t i = 0; i < holes.size(); ++i)
            text += "<Ring dir=\"" + std::to_string(i < dirs.size() ? dirs[i] : 0) + "\" holes=\"" + holes[i] + "\"/>";
        return text + "</Puzzle>";
    }

    RingsPuzzles* rings = nullptr;

private:
    std::vector<char> text_;
    rapidxml::xml_document<char> document_;
};

// A ring made without a level, for tests of Ring or IsArranged alone. The step of 45 degrees is a
// full turn over 8 positions; only step, index and angle are set, the rest keeps its defaults.
Ring RestingRing(int index, float angle)
{
    Ring ring;
    ring.index = index;
    ring.step = 45;
    ring.angle = angle;
    return ring;
}

// --- the level element ---

TEST_F(RingsTest, HolesTextDecodesPerElementAndThePuzzleClaimsItsArea)
{
    // Short texts are filled up differently: exits "10" become 1, 0, 0, 0, but ring holes "10"
    // become 1, 0, 1, 1.
    Read("<Rings><Puzzle x=\"5\" y=\"5\" holes=\"10\"><Ring/><Ring holes=\"10\" dir=\"3\"/><Ring holes=\"0\"/></Puzzle>"
         "<Puzzle x=\"15\" y=\"15\"><Ring/></Puzzle></Rings>");
    ASSERT_EQ(rings->Puzzles().size(), 2u);
    const RingsPuzzle& p = P(0);
    EXPECT_EQ(std::vector<int>(p.exits, p.exits + 4), (std::vector<int>{1, 0, 0, 0})) << "a missing digit is closed";
    EXPECT_EQ(std::vector<int>(R(0, 1).holes, R(0, 1).holes + 4), (std::vector<int>{1, 0, 1, 1}))
        << "a missing character is open";
    EXPECT_EQ(std::vector<int>(R(0, 2).holes, R(0, 2).holes + 4), (std::vector<int>{0, 1, 1, 1}));
    EXPECT_EQ(R(0, 1).position, 3);
    // The angle runs against the position: position 3 at 45 degrees a step gives -135.
    EXPECT_FLOAT_EQ(R(0, 1).angle, -135.0f);
    EXPECT_EQ(R(0, 1).pieceKind, 1) << "holes 1011 make a line";
    EXPECT_EQ(p.radius, 1);
    for (int c = 4; c <= 6; ++c)
        for (int r = 4; r <= 6; ++r) {
            const Square& s = At(c, r);
            EXPECT_EQ(s.ring, 0);
            EXPECT_TRUE(s.noChip);
            EXPECT_EQ(s.chip, kNoChip);
            // True for the middle square of each side of the area: the centre has both parts true,
            // a corner neither. These four squares lose their earth even though only exit 0 is
            // open here.
            const bool exit = (c == 5) != (r == 5);
            EXPECT_EQ(s.earth, exit ? 0 : 1) << c << ", " << r;
        }
    EXPECT_EQ(At(3, 5).ring, -1);
    // A one-entry puzzle off the laid board gets its square made; it takes energy.
    ASSERT_TRUE(field->HasSquare(15, 15));
    EXPECT_EQ(At(15, 15).ring, 1);
    EXPECT_EQ(At(15, 15).earth, 0);
    // With no holes attribute at all every exit is open, unlike the missing digits of a short
    // text.
    EXPECT_EQ(std::vector<int>(P(1).exits, P(1).exits + 4), (std::vector<int>{1, 1, 1, 1}));
}

TEST_F(RingsTest, PuzzlesOffTheBoardOrWithSixEntriesAreSkippedWithALogLine)
{
    const std::vector<std::string> three = {"1111", "1010", "1010"};
    // The whole area has to fit into columns and rows 0 to 199. With three entries the radius is
    // 1, so a centre at 199 would need 200 and one at 0 would need -1, while 198 just fits. The
    // puzzle without entries is dropped too.
    Read("<Rings>" + Puzzle(199, 50, three) + Puzzle(50, 199, three) + Puzzle(0, 50, three) +
         Puzzle(60, 60, std::vector<std::string>(6, "1111")) + "<Puzzle x=\"70\" y=\"70\"/>" + Puzzle(198, 50, three) +
         Puzzle(2, 2, std::vector<std::string>(5, "1111")) + "</Rings>");
    ASSERT_EQ(rings->Puzzles().size(), 2u);
    EXPECT_EQ(P(0).x, 198);
    // Indices count the puzzles kept, not the elements read: the sixth element becomes 0 and the
    // seventh 1, and the squares link to these numbers.
    EXPECT_EQ(P(0).index, 0);
    EXPECT_EQ(At(199, 50).ring, 0);
    // Five entries make radius 2, so a centre at (2, 2) reaches exactly to square (0, 0).
    EXPECT_EQ(P(1).radius, 2);
    EXPECT_EQ(At(0, 0).ring, 1);
    EXPECT_FALSE(field->HasSquare(60, 60));
    const std::string log = LogText();
    EXPECT_NE(log.find("the puzzle at (199, 50) of the level \"trial\" lies off the board"), std::string::npos);
    EXPECT_NE(log.find("the puzzle at (0, 50) of the level \"trial\" lies off the board"), std::string::npos);
    EXPECT_NE(log.find("the puzzle at (60, 60) of the level \"trial\" has more than 5 rings"), std::string::npos);
}

TEST_F(RingsTest, AWrittenLevelReadsBackEqual)
{
    Read("<Rings>" + Puzzle(5, 5, {"1111", "0110", "1011"}, "1101", {0, 2, 7}) + Puzzle(9, 2, {"0000"}, "0000") +
         "</Rings>");
    // Differs from the 7 that was read, which shows that the written dir is the ring's current
    // position.
    R(0, 2).position = 5;
    const std::string first = Written();
    EXPECT_NE(first.find("<Ring dir=\"5\" holes=\"1011\""), std::string::npos) << first;
    EXPECT_NE(first.find("holes=\"1101\""), std::string::npos);
    std::vector<char> text(first.begin(), first.end());
    text.push_back('\0');
    rapidxml::xml_document<char> document;
    document.parse<0>(text.data());
    // The second reading replaces the puzzles, so the text written next comes from what was read
    // back and not from the first ones.
    rings->ReadLevel(*document.first_node("Level"));
    EXPECT_EQ(Written(), first);
    EXPECT_EQ(R(0, 1).pieceKind, 2);
    EXPECT_EQ(R(0, 1).pieceRotation, 1) << "holes 0110 make a corner turned once";
}

// --- the rings ---

TEST_F(RingsTest, ASpinningRingDecaysThenStopsOrSnaps)
{
    // One update of 0.01 s each. The first case gives 5 * (1 - 0.04) = 4.8; the third gives 0.48
    // and lies 10 degrees from 90, near enough to snap, while 45 degrees lies midway between two
    // quarter turns.
    struct Case {
        float spin, angle;
        int mode;
        float spinAfter;
    } cases[] = {
        {5.0f, 45.0f, Ring::kSpin, 4.8f},    // decays by (1 - 4 dt)
        {0.005f, 45.0f, Ring::kRest, 0.0f},  // slower than dt: stops where it is
        {0.5f, 80.0f, Ring::kSnap, 0.48f},   // slow and near a quarter turn: snaps
        {0.5f, 45.0f, Ring::kSpin, 0.48f},   // slow but far from any: spins on
    };
    for (const Case& c : cases) {
        Ring ring = RestingRing(2, c.angle);
        ring.mode = Ring::kSpin;
        ring.spin = c.spin;
        ring.Update(0.01f);
        EXPECT_EQ(ring.mode, c.mode) << c.spin << " at " << c.angle;
        EXPECT_NEAR(ring.spin, c.spinAfter, 1e-4f) << c.spin << " at " << c.angle;
    }
    // Left alone, a fast ring comes to rest on a quarter turn.
    Ring ring = RestingRing(1, 30.0f);
    ring.mode = Ring::kSpin;
    ring.spin = 5;
    // The limit of 1000 updates, 10 s of play, ends the test with a failure instead of a hang if
    // the ring never rests.
    for (int i = 0; i < 1000 && ring.mode != Ring::kRest; ++i)
        ring.Update(0.01f);
    EXPECT_EQ(ring.mode, Ring::kRest);
    EXPECT_FLOAT_EQ(ring.angle, 90.0f);
    // Quarter turns count the way positions do, against the angle: 90 degrees is position 6 of 8,
    // hence quarter turn 3, not 1.
    EXPECT_EQ(ring.QuarterTurn(), 3);
}

TEST_F(RingsTest, TheSnapRangeShrinksWithTheRingIndex)
{
    // The offset is measured from 90 degrees, snap target 2. Entry 1 still snaps at 37 degrees off
    // but not at 38, entry 4 at 24.5 but not at 25.5. A negative offset comes from the other side:
    // -31 starts at 121 degrees.
    struct Case {
        int index;
        float offset;
        int mode;
    } cases[] = {
        {1, 37.0f, Ring::kSnap}, {1, 38.0f, Ring::kRest}, {1, 40.0f, Ring::kRest},
        {4, 24.5f, Ring::kSnap}, {4, 25.5f, Ring::kRest}, {2, -31.0f, Ring::kSnap},
    };
    for (const Case& c : cases) {
        Ring ring = RestingRing(c.index, 90.0f - c.offset);
        ring.ChooseSnap();
        EXPECT_EQ(ring.mode, c.mode) << "entry " << c.index << " " << c.offset << " degrees off";
        if (c.mode == Ring::kSnap) {
            EXPECT_EQ(ring.snapTarget, 2);
        }
    }
    // A tie goes to the earlier candidate; a ring still turning spins on.
    Ring tie = RestingRing(1, 45.0f);
    // 45 degrees is equally far from 0 and 90. Only the target is checked here, as 38 degrees off
    // is already too far for entry 1 to snap.
    tie.ChooseSnap();
    EXPECT_EQ(tie.snapTarget, 0);
    Ring moving = RestingRing(1, 40.0f);
    // Too far from a quarter turn, the spin decides: with none left the ring rests, as in the
    // cases above, and with some left it stays in kSpin.
    moving.spin = 0.5f;
    moving.ChooseSnap();
    EXPECT_EQ(moving.mode, Ring::kSpin);
}

TEST_F(RingsTest, PositionsWrapBothWaysAndAnglesStayWithinAHalfTurn)
{
    Ring back = RestingRing(1, -45.0f);
    // stepTurn gathers the turn since the last position change. A full step of -45 raises the
    // position from 0 to 1, and +45 lowers it from 0 to 7, the last of 8.
    back.stepTurn = -45;
    back.Update(0.01f);
    EXPECT_EQ(back.position, 1);
    Ring forward = RestingRing(1, 45.0f);
    forward.stepTurn = 45;
    forward.Update(0.01f);
    EXPECT_EQ(forward.position, 7);
    Ring low = RestingRing(1, -200.0f);
    // Angles past a half turn are brought back by a full one: -200 + 360 = 160, and below 181 -
    // 360 = -179.
    low.Update(0.01f);
    EXPECT_FLOAT_EQ(low.angle, 160.0f);
    // A restored ring of very many positions wraps without overflow.
    Ring many = RestingRing(1, 0.0f);
    // With the count at the largest int, adding it to the position before taking a remainder would
    // overflow. One step forward must simply give the position before.
    many.positions = std::numeric_limits<int>::max();
    many.step = 360.0f / static_cast<float>(many.positions);
    many.position = many.positions - 1;
    many.stepTurn = many.step;
    many.Update(0.01f);
    EXPECT_EQ(many.position, many.positions - 2);
    Ring high = RestingRing(1, 181.0f);
    high.Update(0.01f);
    EXPECT_FLOAT_EQ(high.angle, -179.0f);
}

TEST_F(RingsTest, ADraggedRingFollowsTheMouseAndSnapsOnRelease)
{
    // The connector opens toward closed exits: never solved.
    Read("<Rings>" + Puzzle(5, 5, {"1111", "1111", "1010"}, "1010") + "</Rings>");
    rings->Update(0.01f);
    const FPoint centre = P(0).Centre();
    // 50 px from the centre lies on ring 2. The press point matters, because the ring then turns
    // by the angle between it and the mouse's later place.
    ASSERT_TRUE(rings->MouseDown(centre + FPoint(0, 50), false));
    EXPECT_EQ(rings->grabbedPuzzle, 0);
    EXPECT_EQ(rings->grabbedRing, 2);
    // A quarter turn toward column - 1 takes 0.2 s at 450 degrees a second.
    rings->MouseMove(centre + FPoint(-50, 0));
    EXPECT_EQ(R(0, 2).mode, Ring::kFollow);
    // 0.1 s at 450 degrees a second is 45 degrees, exactly one step, so the position goes from 0
    // down to 7.
    rings->Update(0.1f);
    EXPECT_NEAR(R(0, 2).angle, 45.0f, 0.01f);
    EXPECT_EQ(R(0, 2).position, 7);
    Frames(0.3f);
    EXPECT_NEAR(R(0, 2).angle, 90.0f, 1.0f);
    rings->MouseUp(centre);
    EXPECT_EQ(rings->grabbedRing, -1);
    // Released within a degree of 90, the ring has time to settle exactly on it. Two steps from
    // position 0 give 6.
    Frames(3.0f);
    EXPECT_EQ(R(0, 2).mode, Ring::kRest);
    EXPECT_FLOAT_EQ(R(0, 2).angle, 90.0f);
    EXPECT_EQ(R(0, 2).position, 6);
    EXPECT_FALSE(P(0).solved) << "its openings now point to closed exits";
    // Presses on the centre square or beyond the last ring grab nothing.
    EXPECT_FALSE(rings->MouseDown(centre + FPoint(5, 5), false));
    EXPECT_EQ(rings->grabbedRing, -1);
}

// --- solving ---

TEST_F(RingsTest, TheSolvedTestNeedsEveryOpeningOnAnExitAndInTheConnector)
{
    // IsArranged needs only exits and rings, so the puzzles are built here without a field. A
    // quarter turn moves openings 0 and 2 onto exits 1 and 3; a half turn swaps them, so the same
    // holes fit again.
    struct Case {
        const char* what;
        std::string exits;
        std::vector<std::string> holes;
        std::vector<float> angles;
        bool solved;
    } cases[] = {
        {"ring 2 opens where ring 1 does not", "1111", {"1111", "1010", "1110"}, {0, 0, 0}, false},
        {"both open alike", "1111", {"1111", "1010", "1010"}, {0, 0, 0}, true},
        {"openings on closed exits", "1010", {"1111", "1010", "1010"}, {0, 0, -90}, false},
        {"turned half round onto open exits", "1010", {"1111", "1010", "1010"}, {0, 0, 180}, true},
        {"a ring two degrees off", "1111", {"1111", "1010", "1010"}, {0, 0, 2}, false},
        {"no openings at all, entry 0 off", "1111", {"0000", "0000", "0000"}, {33, 0, 0}, true},
        {"a single entry", "0000", {"1111"}, {17}, true},
    };
    for (const Case& c : cases) {
        RingsPuzzle puzzle;
        // Hole and exit digits are turned into the 0 and 1 that the puzzle stores.
        for (int d = 0; d < 4; ++d)
            puzzle.exits[d] = c.exits[static_cast<std::size_t>(d)] - '0';
        for (std::size_t i = 0; i < c.holes.size(); ++i) {
            Ring ring = RestingRing(static_cast<int>(i), c.angles[i]);
            for (int k = 0; k < 4; ++k)
                ring.holes[k] = c.holes[i][static_cast<std::size_t>(k)] - '0';
            puzzle.rings.push_back(ring);
        }
        // Entry 0 does not count: with 33 or 17 degrees of turn, and even with open holes over
        // closed exits, the puzzle is still arranged.
        EXPECT_EQ(puzzle.IsArranged(), c.solved) << c.what;
    }
    RingsPuzzle snapping;
    snapping.rings = {RestingRing(0, 0), RestingRing(1, 0)};
    // The angle is exactly 0, so the mode alone must hold the puzzle back until the snap has
    // ended.
    snapping.rings[1].mode = Ring::kSnap;
    EXPECT_FALSE(snapping.IsArranged()) << "a ring that is not at rest";
}

TEST_F(RingsTest, SolvingARadiusTwoPuzzleOpensItsChannelAndLocksTheRings)
{
    field->levelName = "trial";
    // Earth 2 outside tells untouched squares from those of the puzzle's area, which reading sets
    // to 1, and from dug ones at 0.
    Lay(std::vector<std::string>(12, std::string(12, '2')));
    At(5, 8).stone = true;
    Read("<Rings>" + Puzzle(5, 5, {"1111", "1010", "1010", "1010", "1010"}) + "</Rings>");
    At(5, 6).energyCount[0] = 3;
    rings->Update(0.01f);
    ASSERT_TRUE(P(0).solved);
    // The channel runs one square past the radius of 2, that is three from the centre: down to row
    // 2, and to row 8 the other way, where the stone stands.
    for (int r : {2, 3, 4, 5, 6, 7})
        EXPECT_EQ(At(5, r).earth, 0) << "row " << r;
    EXPECT_EQ(At(5, 8).earth, 2) << "a stone square is left";
    EXPECT_EQ(At(5, 9).earth, 2) << "four squares out";
    EXPECT_EQ(At(5, 1).earth, 2);
    EXPECT_EQ(At(6, 5).earth, 1) << "a closed direction";
    EXPECT_EQ(At(8, 5).earth, 2);
    // Starts at 1 since entry 0 is the centre, which is never grabbed.
    for (std::size_t j = 1; j < 5; ++j)
        EXPECT_TRUE(P(0).rings[j].locked);
    EXPECT_FALSE(rings->MouseDown(P(0).Centre() + FPoint(0, 50), false)) << "a locked ring is not grabbed";
    EXPECT_TRUE(rings->IsPuzzleSolved(0));
    // An index with no puzzle behind it answers false.
    EXPECT_FALSE(rings->IsPuzzleSolved(1));
    Frames(0.5f);
    EXPECT_NEAR(P(0).fade, 0.0f, 1e-5f);
}

TEST_F(RingsTest, OtherPuzzlesSquaresAreNeitherClaimedNorDugThrough)
{
    Lay(std::vector<std::string>(12, std::string(12, '2')));
    // A barrier's gate square and a blocks puzzle's square in the way.
    At(5, 8).barrier = 0;
    At(5, 8).barrierGate = 0;
    At(7, 2).blockPuzzle = 0;
    Read("<Rings>" + Puzzle(5, 5, {"1111", "1010", "1010", "1010", "1010"}) + Puzzle(7, 2, {"1111", "1010"}) +
         "</Rings>");
    ASSERT_EQ(rings->Puzzles().size(), 1u);
    EXPECT_NE(LogText().find("the puzzle at (7, 2) of the level \"trial\" lies over another puzzle's squares"),
              std::string::npos);
    At(5, 6).energyCount[0] = 3;
    rings->Update(0.01f);
    ASSERT_TRUE(P(0).solved);
    // Row 7 is the area's last square and is dug; the gate at row 8 stops the channel there
    // without stopping the opposite arm.
    EXPECT_EQ(At(5, 7).earth, 0);
    EXPECT_EQ(At(5, 8).earth, 2) << "the channel ends at the gate";
    EXPECT_EQ(At(5, 2).earth, 0) << "the open way down still runs its length";
}

TEST_F(RingsTest, APuzzleWithoutOpeningsIsSolvedAndOpensNothing)
{
    Read("<Rings>" + Puzzle(5, 5, {"0000", "0000", "0000"}) + "</Rings>");
    rings->Update(0.01f);
    // With no opening there is nothing that could miss an exit, so the test passes at once; the
    // centre and the square beyond the area keep their earth.
    EXPECT_TRUE(P(0).solved);
    EXPECT_EQ(At(5, 5).earth, 1);
    EXPECT_EQ(At(5, 7).earth, 1);
    // The editor never solves.
    Read("<Rings>" + Puzzle(5, 5, {"0000", "0000", "0000"}) + "</Rings>");
    field->editMode = true;
    rings->Update(0.01f);
    EXPECT_FALSE(P(0).solved);
}

TEST_F(RingsTest, TheHintShowsTenSecondsAfterTheEnergyAndAfterTheLastGrab)
{
    // Ring 2 opens where the connector does not: never solved.
    Read("<Rings>" + Puzzle(5, 5, {"1111", "1010", "1110"}) + "</Rings>");
    field->timeSinceLastPart = 2;
    rings->Update(0.01f);
    // A recent part elsewhere on the field is not enough: energy has to be on one of the puzzle's
    // own squares, such as (5, 4) next.
    EXPECT_FALSE(P(0).energyReached);
    At(5, 4).energyCount[1] = 1;
    rings->Update(0.01f);
    ASSERT_TRUE(P(0).energyReached);
    // Stops just short of the ten seconds. The 0.4 s after it pass the mark by about 0.3 s, enough
    // for the hint to fade in.
    Frames(9.9f);
    EXPECT_EQ(P(0).hintAlpha, 0.0f);
    Frames(0.4f);
    EXPECT_GT(P(0).hintAlpha, 0.9f);
    // Once at 1 the next frame falls: the alpha stays just below 1.
    for (int i = 0; i < 10; ++i) {
        rings->Update(0.01f);
        EXPECT_GT(P(0).hintAlpha, 0.9f);
        EXPECT_LE(P(0).hintAlpha, 1.0f);
    }
    // A grab alone restarts the wait, even with no turn made. The 0.3 s below fade the hint out,
    // and 10.2 s more bring the time since the grab to 10.5 s.
    ASSERT_TRUE(rings->MouseDown(P(0).Centre() + FPoint(0, 50), false));
    rings->MouseUp(P(0).Centre());
    Frames(0.3f);
    EXPECT_EQ(P(0).hintAlpha, 0.0f);
    Frames(10.2f);
    EXPECT_GT(P(0).hintAlpha, 0.5f);
    P(0).solved = true;
    rings->Update(0.01f);
    EXPECT_EQ(P(0).hintAlpha, 0.0f) << "a solved puzzle has no hint";
}

TEST_F(RingsTest, AHiddenPuzzleNeitherTurnsNorCountsTimeNorFindsEnergy)
{
    Read("<Rings>" + Puzzle(5, 5, {"1111", "1010", "1110"}) + "</Rings>");
    // Scrolls the view 100 squares away from the puzzle at (5, 5).
    field->scroll = FPoint(44 * 100, 44 * 100);
    // Spin and timer get values that a single working frame would change, so finding both as set
    // shows the updates passed the puzzle by.
    R(0, 2).mode = Ring::kSpin;
    R(0, 2).spin = 5;
    P(0).energyReached = true;
    P(0).hintTimer = 3;
    At(5, 5).energyCount[0] = 4;
    Frames(1.0f);
    EXPECT_FALSE(P(0).visible);
    EXPECT_FLOAT_EQ(R(0, 2).angle, 0.0f);
    EXPECT_FLOAT_EQ(P(0).hintTimer, 3.0f);
}

// --- the state record ---

TEST_F(RingsTest, StateRecordsTake21BytesAnd45PerEntryAndRoundTrip)
{
    Read("<Rings>" + Puzzle(5, 5, {"1111", "1010", "1110"}, "1111", {0, 1, 2}) +
         Puzzle(8, 8, {"1111", "0110", "1110", "1010", "0001"}) + "</Rings>");
    // Values a freshly read level would not have, so that a field skipped by saving or loading
    // shows up below.
    R(0, 2).angle = 12.5f;
    R(0, 2).mode = Ring::kSpin;
    R(0, 2).grabVector = FPoint(0.6f, 0.8f);
    R(1, 1).holes[0] = 1;
    P(1).solved = true;
    R(1, 3).locked = true;
    const std::vector<std::uint8_t> bytes = Saved();
    // 4 bytes hold the puzzle count, then come 156 for three entries and 246 for five: 406 in all.
    // A change of the record's layout has to change this sum and the offsets in the damage test.
    EXPECT_EQ(bytes.size(), 4u + (21 + 45 * 3) + (21 + 45 * 5));
    // The same puzzles in number, place and entries, as loading demands, but with other directions
    // and holes. "1" reads as 1111, so what is found after loading comes from the record.
    Read("<Rings>" + Puzzle(5, 5, {"1111", "1010", "1110"}) + Puzzle(8, 8, {"1", "1", "1", "1", "1"}) + "</Rings>");
    ASSERT_TRUE(Load(bytes));
    EXPECT_FLOAT_EQ(R(0, 2).angle, 12.5f);
    EXPECT_EQ(R(0, 2).position, 2);
    EXPECT_EQ(R(0, 2).savedPosition, 2);
    EXPECT_EQ(R(0, 2).mode, Ring::kSpin);
    EXPECT_FLOAT_EQ(R(0, 2).grabVector.y, 0.8f);
    EXPECT_FLOAT_EQ(R(0, 2).step, 45.0f);
    EXPECT_TRUE(P(1).solved);
    EXPECT_TRUE(R(1, 3).locked);
    EXPECT_EQ(R(1, 1).holes[0], 1);
    EXPECT_EQ(R(1, 1).pieceKind, 1) << "the connector's piece follows the restored holes 1110";
    // Saving again must give the same bytes, which also covers the values not compared one by one.
    EXPECT_EQ(Saved(), bytes);
}

TEST_F(RingsTest, DamagedSectionsAreRefusedAndSurplusRecordsDropped)
{
    Read("<Rings>" + Puzzle(5, 5, {"1111", "1010", "1110"}) + "</Rings>");
    const std::vector<std::uint8_t> good = Saved();
    auto withInt = [&](std::size_t at, std::int32_t value) {
        std::vector<std::uint8_t> bytes = good;
        // Copied bytewise because the records are packed: offsets such as 17 or 33 are not aligned
        // for an int.
        std::memcpy(&bytes[at], &value, 4);
        return bytes;
    };
    auto withFloat = [&](std::size_t at, float value) {
        std::vector<std::uint8_t> bytes = good;
        std::memcpy(&bytes[at], &value, 4);
        return bytes;
    };
    // Skips the puzzle count, the puzzle's 21 bytes and entry 0, so entry 1's record starts at
    // byte 70.
    constexpr std::size_t kRing1 = 4 + 21 + 45;  // entry 1's record
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"no ring records", withInt(4, 0)},
        {"six ring records", withInt(4, 6)},
        {"radius elsewhere", withInt(12, 2)},
        {"x elsewhere", withInt(17, 6)},
        {"y elsewhere", withInt(21, 4)},
        {"positions 0", withInt(kRing1 + 8, 0)},
        {"position 8 of 8", withInt(kRing1 + 4, 8)},
        {"position -1", withInt(kRing1 + 4, -1)},
        {"a hole of 2", withInt(kRing1 + 16, 2)},
        {"ring index of another slot", withInt(kRing1 + 28, 2)},
        {"mode 4", withInt(kRing1 + 33, 4)},
        {"angle not a number", withFloat(kRing1, std::numeric_limits<float>::quiet_NaN())},
        {"grab vector infinite", withFloat(kRing1 + 41, std::numeric_limits<float>::infinity())},
        {"cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 1)},
        {"a count beyond the bytes", withInt(0, 1000)},
    };
    // The good record holds position 0, so a 3 that survives shows the section was refused before
    // anything of it was applied.
    R(0, 1).position = 3;
    for (const Case& c : cases) {
        EXPECT_FALSE(Load(c.bytes)) << c.what;
        EXPECT_EQ(R(0, 1).position, 3) << c.what << ": nothing applied";
    }
    // A record beyond the level's puzzles is read and dropped.
    std::vector<std::uint8_t> surplus = withInt(0, 2);
    // Appends the first puzzle's record once more to match the raised count of 2. The loader must
    // still read through it, though the level has only one puzzle to take it.
    surplus.insert(surplus.end(), good.begin() + 4, good.end());
    EXPECT_TRUE(Load(surplus));
    EXPECT_EQ(rings->Puzzles().size(), 1u);
    EXPECT_EQ(R(0, 1).position, 0);
}

// --- the editor ---

TEST_F(RingsTest, TheEditorAddsResizesAndErasesPuzzles)
{
    field->editMode = true;
    field->editTool = RingsPuzzles::kTool;
    rings->AddAt(5, 5);
    ASSERT_EQ(rings->Puzzles().size(), 1u);
    // A new puzzle starts with four entries, hence radius 2 and squares 3 to 7 each way. Going to
    // five entries keeps that radius.
    EXPECT_EQ(P(0).rings.size(), 4u);
    EXPECT_EQ(P(0).radius, 2);
    EXPECT_EQ(At(3, 3).ring, 0);
    EXPECT_EQ(At(7, 7).ring, 0);
    RingsPuzzle& p = P(0);
    EXPECT_TRUE(p.SetRingCount(5));
    EXPECT_EQ(p.rings.size(), 5u);
    EXPECT_EQ(p.rings[4].index, 4);
    EXPECT_FLOAT_EQ(p.rings[4].step, 45.0f);
    // Refused are the count it already has, one above the limit of 5, and none.
    for (int n : {5, 6, 0})
        EXPECT_FALSE(p.SetRingCount(n)) << n;
    // The whole area stays on the board.
    rings->AddAt(1, 1);
    // With radius 2 the centre must lie within 2 to 197: 1 would reach -1 and 198 would reach 200.
    // 197 just fits and is accepted below.
    rings->AddAt(198, 40);
    rings->AddAt(40, 198);
    EXPECT_EQ(rings->Puzzles().size(), 1u);
    rings->AddAt(197, 40);
    ASSERT_EQ(rings->Puzzles().size(), 2u);
    // A new puzzle over another's squares erases that one through the field's chain.
    rings->AddAt(9, 5);
    ASSERT_EQ(rings->Puzzles().size(), 2u);
    EXPECT_EQ(P(0).x, 197);
    EXPECT_EQ(P(1).x, 9);
    EXPECT_EQ(At(197, 40).ring, 0) << "relinked";
    EXPECT_EQ(At(9, 5).ring, 1);
    EXPECT_EQ(At(4, 5).ring, -1);
    EXPECT_FALSE(At(4, 5).noChip);
    // Erasing renumbers the rest.
    rings->EraseAtSquare(197, 40);
    ASSERT_EQ(rings->Puzzles().size(), 1u);
    EXPECT_EQ(P(0).index, 0);
    EXPECT_EQ(At(9, 5).ring, 0);
    EXPECT_EQ(At(197, 40).ring, -1);
    // Through the seam, as the field's erase chain calls it.
    field->EraseSquareFeatures(At(10, 6), true);
    EXPECT_TRUE(rings->Puzzles().empty());
    EXPECT_EQ(At(9, 5).ring, -1);
}

TEST_F(RingsTest, TheEditorTogglesHolesAndCyclesTheRingCount)
{
    field->editMode = true;
    field->editTool = RingsPuzzles::kTool;
    EXPECT_TRUE(rings->EditorMouseDown(IPoint(5, 5), FPoint(), RingsPuzzles::kTool, false));
    ASSERT_EQ(rings->Puzzles().size(), 1u);
    const FPoint centre = P(0).Centre();
    // The hole box 1 of ring 2 lies 55 px toward column + 1.
    ASSERT_TRUE(rings->MouseDown(centre + FPoint(55, 0), false));
    // A new puzzle's holes start open, so the first press closes this one. Hole 0 faces row + 1
    // and hole 1 column + 1.
    EXPECT_EQ(R(0, 2).holes[1], 0);
    EXPECT_EQ(rings->grabbedRing, -1) << "a toggle grabs nothing";
    rings->MouseDown(centre + FPoint(55, 0), false);
    EXPECT_EQ(R(0, 2).holes[1], 1);
    // The connector's piece follows its holes.
    rings->MouseDown(centre + FPoint(0, 33), false);
    EXPECT_EQ(R(0, 1).pieceKind, 1);
    EXPECT_EQ(R(0, 1).pieceRotation, 1) << "holes 0111";
    // The centre box cycles 4, 5, 4.
    for (std::size_t expected : {5u, 4u, 5u}) {
        rings->EditorMouseMove(IPoint(5, 5), centre + FPoint(2, 2), RingsPuzzles::kTool);
        EXPECT_TRUE(rings->centreHovered);
        rings->EditorMouseDown(IPoint(5, 5), centre, RingsPuzzles::kTool, false);
        EXPECT_EQ(P(0).rings.size(), expected);
    }
    // 15 px out is still within the centre square but beyond its middle box, on the box of the
    // exit toward row + 1.
    rings->EditorMouseMove(IPoint(5, 5), centre + FPoint(0, 15), RingsPuzzles::kTool);
    EXPECT_EQ(rings->hoveredExit, 0);
    EXPECT_FALSE(rings->centreHovered);
}

TEST_F(RingsTest, AShiftMovesOnlyPuzzlesWhollyInsideTheRectangle)
{
    Read("<Rings>" + Puzzle(3, 3, {"1", "1", "1"}) + Puzzle(8, 8, {"1", "1", "1"}) + "</Rings>");
    // The rectangle is given as corner and size. This one covers 2 to 4 each way, exactly the area
    // of the puzzle at (3, 3), which moves by (1, 2) to (4, 5).
    rings->MoveCells(IRect(2, 2, 3, 3), IPoint(1, 2));
    EXPECT_EQ(P(0).x, 4);
    EXPECT_EQ(P(0).y, 5);
    // Covers columns 7 and 8 only, while the puzzle at (8, 8) also needs column 9, so it stays
    // whole where it is.
    rings->MoveCells(IRect(7, 7, 2, 3), IPoint(1, 0));
    EXPECT_EQ(P(1).x, 8) << "cut by the rectangle";
}

}  // namespace
