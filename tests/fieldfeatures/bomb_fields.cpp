// Bomb fields on a real field: detection, the fuse, the explosion's area,
// the level element, the state section and the editor's bomb tool.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>

#include "features_support.h"
#include "game/field/Square.h"
#include "particles/effects/EffectObserver.h"

namespace {

using featuretest::ParsedXml;

// Follows a bomb through its states on a board of 14 x 14 iced squares: armed, burning once energy
// lies near it, exploded, then gone. A bomb sits on the corner shared by four squares, its
// position and the next column and row, and those squares carry its id for as long as it is there.
// The tests place bombs through the list, set energy or the fuse by hand and step the list, then
// count the squares whose ice is gone. Others take the bombs through the level element, the saved
// state and the editor's mouse and key calls.
class BombTest : public featuretest::FeatureTest {
protected:
    void SetUp() override
    {
        FeatureTest::SetUp();
        LayIce();
        SetChipSet({1, 2, 3});
        field->paused = false;
    }
    // 14 x 14 squares of ice without chips: what a blast clears shows as ice
    // 0, and no chip falls after it.
    void LayIce()
    {
        Lay(std::vector<std::string>(14, std::string(14, '0')));
        for (Square& s : field->squares) {
            s.chip = -1;
            s.ice = 1;
        }
    }
    // The list takes ownership, but moving the unique_ptr does not move the bomb, so the reference
    // holds until the bomb leaves the list. After Clear it must not be used.
    BombField& Place(int x, int y, int radius, int bangRadius)
    {
        auto bomb = std::make_unique<BombField>(field.get());
        bomb->position = IPoint(x, y);
        bomb->radius = radius;
        bomb->bangRadius = bangRadius;
        BombField& placed = *bomb;
        Bombs().Add(std::move(bomb));
        return placed;
    }
    int ClearedIce() const
    {
        int n = 0;
        for (const Square& s : field->squares)
            n += s.ice == 0;
        return n;
    }
};

// A bomb at x looks from x - (radius - 1) to x + radius, and likewise for y. At 5, radius 1 covers
// 5 to 6 and radius 3 covers 3 to 8, so 2 and 9 are just outside. Radius 0 covers nothing, and 4
// and 5 stay armed even with energy on the bomb's own square.
TEST_F(BombTest, TheDetectionSquareGrowsWithTheRadiusAndFourOrFiveNeverFire)
{
    struct Case {
        int radius;
        IPoint energy;
        bool fires;
    } cases[] = {
        {1, {5, 5}, true},  {1, {6, 6}, true},  {1, {4, 5}, false}, {1, {7, 6}, false}, {1, {5, 4}, false},
        {3, {3, 3}, true},  {3, {8, 8}, true},  {3, {2, 5}, false}, {3, {9, 5}, false}, {0, {5, 5}, false},
        {4, {5, 5}, false}, {5, {6, 6}, false},
    };
    for (const Case& c : cases) {
        // Bombs and energy of the case before would set off or hide this one.
        Bombs().Clear();
        for (Square& s : field->squares)
            s.energyCount[0] = 0;
        BombField& bomb = Place(5, 5, c.radius, 2);
        At(c.energy.x, c.energy.y).energyCount[0] = 1;
        Bombs().UpdateAll(0.01f);
        EXPECT_EQ(bomb.state, c.fires ? BombField::kBurning : BombField::kArmed)
            << "radius " << c.radius << " energy at " << c.energy.x << "," << c.energy.y;
    }
    // Either channel sets it off.
    Bombs().Clear();
    At(5, 5).energyCount[0] = 0;
    At(6, 5).energyCount[1] = 2;
    BombField& bomb = Place(5, 5, 1, 2);
    Bombs().UpdateAll(0.01f);
    EXPECT_EQ(bomb.state, BombField::kBurning);
}

TEST_F(BombTest, TheBlastClearsTheMaskOfItsBangRadius)
{
    struct Case {
        int bangRadius;
        // The box has 2 x (bangRadius + 1) squares a side. Radius 0 clears all 4 and radius 1 all
        // 16; radius 2 clears 24 of 36 and radius 3 clears 40 of 64, because the corners of the
        // larger boxes are cut off.
        int cleared;
        IPoint inside, outside;
    } cases[] = {{2, 24, {4, 6}, {4, 4}}, {1, 16, {5, 5}, {4, 5}}, {0, 4, {6, 6}, {5, 6}}, {3, 40, {3, 6}, {3, 3}}};
    for (const Case& c : cases) {
        LayIce();
        // Forgets the sounds of earlier cases, so that Played counts this blast alone.
        samples.clear();
        Bombs().Clear();
        BombField& bomb = Place(6, 6, 1, c.bangRadius);
        bomb.state = BombField::kBurning;
        // The fuse runs from 0 to 1, so 0.95 and one step of 0.1 seconds is enough to pass its
        // end.
        bomb.fuseTime = 0.95f;
        Bombs().UpdateAll(0.1f);
        EXPECT_EQ(bomb.state, BombField::kExploded);
        EXPECT_EQ(ClearedIce(), c.cleared) << "bang radius " << c.bangRadius;
        EXPECT_EQ(At(c.inside.x, c.inside.y).ice, 0) << c.bangRadius;
        EXPECT_EQ(At(c.outside.x, c.outside.y).ice, 1) << c.bangRadius;
        EXPECT_EQ(Played("BombStatic"), 1);
        // The corner's squares lose the bomb.
        for (const IPoint p : {IPoint(6, 6), IPoint(7, 6), IPoint(6, 7), IPoint(7, 7)}) {
            EXPECT_EQ(At(p.x, p.y).bombField, -1);
            EXPECT_FALSE(At(p.x, p.y).noChip);
        }
    }
}

TEST_F(BombTest, TheFuseBurnsNinetyHundredthsOfASecondThenTheBombIsGoneTwoSecondsLater)
{
    BombField& bomb = Place(6, 6, 1, 2);
    At(6, 6).energyCount[0] = 1;
    Bombs().UpdateAll(0.01f);
    ASSERT_EQ(bomb.state, BombField::kBurning);
    // 0.8 seconds are still short of the 0.9 a fuse takes; the step of 0.15 below makes it 0.95.
    for (int i = 0; i < 8; ++i)
        Bombs().UpdateAll(0.1f);
    EXPECT_EQ(bomb.state, BombField::kBurning);
    Bombs().UpdateAll(0.15f);
    EXPECT_EQ(bomb.state, BombField::kExploded);
    // The same on the second wait: 1.9 seconds leave the bomb exploded, and 2.05 pass the two
    // seconds.
    for (int i = 0; i < 19; ++i)
        Bombs().UpdateAll(0.1f);
    EXPECT_EQ(bomb.state, BombField::kExploded);
    Bombs().UpdateAll(0.15f);
    EXPECT_EQ(bomb.state, BombField::kGone);
}

TEST_F(BombTest, AnUnseenBombPausesItsFuseAndResumesWhereItStopped)
{
    BombField& bomb = Place(6, 6, 1, 2);
    bomb.state = BombField::kBurning;
    bomb.fuseTime = 0.3f;
    // 40 squares along both axes puts the whole board of 14 outside the view.
    field->scroll = FPoint(44 * 40, 44 * 40);
    field->Update(0.2f);
    EXPECT_FALSE(bomb.visible);
    EXPECT_FLOAT_EQ(bomb.fuseTime, 0.3f);
    // Seen again through one diagonal neighbour only: (5, 5) at the view's corner.
    field->scroll = FPoint(44 * 5 - 800 + 44, 44 * 5 - 600 + 44);
    field->Update(0.09f);
    EXPECT_TRUE(bomb.visible);
    // The fuse gains time / 0.9: 0.09 seconds add 0.1 to the 0.3 kept while the bomb was out of
    // view.
    EXPECT_NEAR(bomb.fuseTime, 0.4f, 1e-5f);
    // An armed bomb out of view does not fire.
    BombField& far = Place(2, 2, 3, 2);
    At(2, 2).energyCount[0] = 1;
    field->scroll = FPoint(44 * 40, 44 * 40);
    field->Update(0.01f);
    EXPECT_EQ(far.state, BombField::kArmed);
}

TEST_F(BombTest, TheLevelElementTagsRealSquaresAndRefusesBombsOffTheBoard)
{
    // A copy by value, taken before loading, to compare the shared square with afterwards.
    const Square sentinel = field->sentinel;
    ParsedXml xml("<Level><BombFields><Bomb x='199' y='0'/><Bomb x='3' y='4' radius='2' bangRadius='3'/>"
                  "<Bomb x='0' y='-1'/><Bomb/><Bomb x='198' y='198'/></BombFields></Level>");
    Bombs().LoadFromXml(xml.Root());
    // Three of five are kept. Column 199 is the last, so a bomb there would need column 200, and
    // row -1 does not exist. The element without attributes lands at (0, 0), and (198, 198) just
    // fits.
    ASSERT_EQ(Bombs().bombs.size(), 3u);
    const BombField& bomb = *Bombs().bombs[0];
    EXPECT_EQ(bomb.position, IPoint(3, 4));
    EXPECT_EQ(bomb.radius, 2);
    EXPECT_EQ(bomb.bangRadius, 3);
    EXPECT_EQ(Bombs().bombs[1]->radius, 0) << "absent attributes read 0";
    for (const IPoint p : {IPoint(3, 4), IPoint(4, 4), IPoint(3, 5), IPoint(4, 5)}) {
        EXPECT_EQ(At(p.x, p.y).bombField, bomb.id);
        EXPECT_TRUE(At(p.x, p.y).noChip);
        EXPECT_EQ(At(p.x, p.y).earth, 0);
    }
    EXPECT_GT(Bombs().bombs[2]->id, Bombs().bombs[1]->id);
    // (198, 198) has no squares here: the shared empty square stays untouched.
    EXPECT_EQ(field->sentinel.bombField, -1);
    EXPECT_EQ(field->sentinel.noChip, sentinel.noChip);
    EXPECT_EQ(field->sentinel.earth, sentinel.earth);
    EXPECT_EQ(LogCount("\"BombFields\": a \"Bomb\" at (199, 0) lies off the board"), 1);
    EXPECT_EQ(LogCount("\"BombFields\": a \"Bomb\" at (0, -1) lies off the board"), 1);

    // Written back in list order; reading again starts from an empty list.
    TiXmlElement root("Level");
    Bombs().SaveToXml(root);
    TiXmlPrinter printer;
    root.Accept(&printer);
    EXPECT_NE(printer.Str().find("<Bomb x=\"3\" y=\"4\" radius=\"2\" bangRadius=\"3\" />"), std::string::npos)
        << printer.Str();
    ParsedXml again(printer.Str());
    Bombs().LoadFromXml(again.Root());
    // Three again and not six: loading replaces the list instead of adding to it.
    EXPECT_EQ(Bombs().bombs.size(), 3u);
}

TEST_F(BombTest, TheRecordIsTwentyNineBytesAndABurningBombComesBackWithItsFuse)
{
    BombField& first = Place(6, 6, 3, 4);
    first.state = BombField::kBurning;
    first.fuseTime = 0.625f;
    first.visible = true;
    Place(2, 8, 1, 2).state = BombField::kExploded;
    std::vector<std::uint8_t> bytes;
    FieldStateWriter out(bytes);
    Bombs().SaveState(out);
    // Four bytes of count, then 29 for each bomb: seven values of four bytes and one byte for
    // visible. The first record therefore covers offsets 4 to 32. Changing the order or size of a
    // field makes states saved earlier unreadable.
    ASSERT_EQ(bytes.size(), 4u + 2 * 29u);
    std::int32_t i32 = 0;
    float f = 0;
    std::memcpy(&i32, &bytes[4], 4);
    EXPECT_EQ(i32, 4);  // bangRadius first
    std::memcpy(&f, &bytes[8], 4);
    EXPECT_FLOAT_EQ(f, 0.625f);
    std::memcpy(&i32, &bytes[16], 4);
    EXPECT_EQ(i32, 6);
    std::memcpy(&i32, &bytes[28], 4);
    EXPECT_EQ(i32, BombField::kBurning);
    EXPECT_EQ(bytes[32], 1);

    BombFields restored(field.get());
    for (int i = 0; i < 3; ++i)
        restored.bombs.push_back(std::make_unique<BombField>(field.get()));
    // Points at the bomb that loading is about to drop. The list has to clear it, or selected
    // would refer to a deleted object.
    restored.selected = restored.bombs[2].get();
    FieldStateReader in(bytes);
    ASSERT_TRUE(restored.LoadState(in));
    ASSERT_EQ(restored.bombs.size(), 2u) << "the third bomb is dropped";
    EXPECT_EQ(restored.bombs[0]->state, BombField::kBurning);
    EXPECT_FLOAT_EQ(restored.bombs[0]->fuseTime, 0.625f);
    EXPECT_EQ(restored.bombs[0]->radius, 3);
    EXPECT_EQ(restored.bombs[1]->state, BombField::kExploded);
    EXPECT_FALSE(restored.bombs[0]->editorSelected);
    EXPECT_EQ(restored.selected, nullptr);
    EXPECT_EQ(restored.held, nullptr);
}

TEST_F(BombTest, DamagedSectionsAreRefusedAndChangeNothing)
{
    Place(6, 6, 1, 2);
    // One valid section with a single bomb; each case damages one field of a copy, so a refusal
    // can come from that field only.
    std::vector<std::uint8_t> good;
    FieldStateWriter out(good);
    Bombs().SaveState(out);
    const float nan = std::nanf("");
    struct Case {
        const char* what;
        std::size_t offset;
        std::int32_t value;
        bool isFloat;
    } cases[] = {{"state 4", 28, 4, false},       {"state -1", 28, -1, false},  {"x 199", 16, 199, false},
                 {"y -1", 20, -1, false},         {"count past the bytes", 0, 2, false},
                 {"fuse NaN", 8, 0, true},        {"wait NaN", 12, 0, true}};
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = good;
        if (c.isFloat)
            std::memcpy(&bytes[c.offset], &nan, 4);
        else
            std::memcpy(&bytes[c.offset], &c.value, 4);
        BombFields target(field.get());
        // The bomb already in the list is the witness: it must survive, so a section has to be
        // checked in full before anything is replaced.
        target.bombs.push_back(std::make_unique<BombField>(field.get()));
        target.bombs[0]->position = IPoint(1, 1);
        FieldStateReader in(bytes);
        EXPECT_FALSE(target.LoadState(in)) << c.what;
        ASSERT_EQ(target.bombs.size(), 1u) << c.what;
        EXPECT_EQ(target.bombs[0]->position, IPoint(1, 1)) << c.what;
    }
}

TEST_F(BombTest, TheEditorPlacesDragsRetunesAndDeletesBombs)
{
    field->editMode = true;
    BombFields& bombs = Bombs();
    EXPECT_FALSE(bombs.EditorMouseDown(IPoint(3, 3), FPoint(150, 150), 7, false)) << "another tool";
    // A press on no bomb makes one at the square, selected.
    ASSERT_TRUE(bombs.EditorMouseDown(IPoint(3, 3), FPoint(150, 150), 30, false));
    ASSERT_EQ(bombs.bombs.size(), 1u);
    BombField* bomb = bombs.bombs[0].get();
    EXPECT_EQ(bomb->position, IPoint(3, 3));
    EXPECT_TRUE(bomb->editorSelected);
    EXPECT_EQ(bombs.selected, bomb);
    bombs.EditorMouseUp(IPoint(3, 3), FPoint(150, 150), 30);
    // A press within 44 pixels of its corner (176, 176) grabs it.
    bombs.EditorMouseDown(IPoint(4, 4), FPoint(176 + 44, 176 - 44), 30, false);
    EXPECT_EQ(bombs.held, bomb);
    EXPECT_EQ(bombs.bombs.size(), 1u);
    bombs.EditorMouseMove(IPoint(8, 9), FPoint(), 30);
    bombs.EditorMouseMove(IPoint(199, 9), FPoint(), 30);  // off the board: stays
    bombs.EditorMouseUp(IPoint(8, 9), FPoint(), 30);
    EXPECT_EQ(bomb->position, IPoint(8, 9));
    EXPECT_EQ(bombs.held, nullptr);
    // The drag moves the marks along with the bomb: the four squares at (3, 3) are released, and
    // the squares from (8, 9) to (9, 10) are taken.
    EXPECT_EQ(At(3, 3).bombField, -1);
    EXPECT_FALSE(At(4, 4).noChip);
    EXPECT_EQ(At(9, 10).bombField, bomb->id);
    EXPECT_TRUE(At(8, 9).noChip);
    // The "e" key cycles the radius; with Ctrl the bang radius.
    EXPECT_TRUE(bombs.EditorKeyDown(0x45, 30));
    // The bomb made by the press had radius 1, and one key press took it to 2. The same key under
    // another tool is not handled.
    EXPECT_EQ(bomb->radius, 2);
    EXPECT_FALSE(bombs.EditorKeyDown(0x45, 7));
    // A right press deletes it.
    bombs.EditorMouseDown(IPoint(9, 10), FPoint(9 * 44 + 20, 10 * 44 - 20), 30, true);
    EXPECT_TRUE(bombs.bombs.empty());
    EXPECT_EQ(bombs.selected, nullptr);
    EXPECT_EQ(At(9, 10).bombField, -1);
    EXPECT_FALSE(At(8, 9).noChip);
    // Never a bomb whose corner leaves the board.
    bombs.EditorMouseDown(IPoint(199, 0), FPoint(199 * 44 + 5, 5), 30, false);
    EXPECT_TRUE(bombs.bombs.empty());
    // Erasing a square of its corner removes the bomb.
    Place(1, 1, 1, 2);
    // The bomb at (1, 1) also stands on (2, 2), so erasing the square furthest from its position
    // must find it too.
    bombs.EraseSquareLink(2, 2);
    EXPECT_TRUE(bombs.bombs.empty());
    EXPECT_EQ(At(2, 2).bombField, -1);
}

TEST(BombRadii, TheCyclesOfBothRadii)
{
    // No field is given: cycling changes the bomb's own numbers only.
    BombField bomb(nullptr);
    const int radii[] = {2, 3, 4, 5, 1, 2};
    for (int want : radii) {
        bomb.CycleRadius();
        EXPECT_EQ(bomb.radius, want);
    }
    bomb.radius = 0;
    bomb.CycleRadius();
    EXPECT_EQ(bomb.radius, 1);
    // The bang radius goes round 2, 3, 4 and skips 1, while the radius above goes from 5 back to
    // 1. From 0 both step to 1.
    const int bangs[] = {3, 4, 2, 3};
    for (int want : bangs) {
        bomb.CycleBangRadius();
        EXPECT_EQ(bomb.bangRadius, want);
    }
    bomb.bangRadius = 0;
    bomb.CycleBangRadius();
    EXPECT_EQ(bomb.bangRadius, 1);
}

TEST_F(BombTest, AnIdleEffectTheObserverRetiredIsNeverTouchedAgain)
{
    featuretest::WriteEffectFile("bombs.xml", {featuretest::EffectXml("BombField", false, 0.1f),
                                               featuretest::EffectXml("StartBombField", false, 0.1f)});
    ASSERT_TRUE(EffectLibrary::Instance().Load("bombs.xml", "Common"));
    BombField& bomb = Place(6, 6, 1, 2);
    Bombs().UpdateAll(0.01f);
    ASSERT_NE(bomb.idleEffect, nullptr);
    // The observer owns the running effect and may delete it, so idleEffect alone does not tell
    // whether it still exists. LiveIdleEffect gives null once the effect is gone.
    ASSERT_NE(bomb.LiveIdleEffect(), nullptr);
    // Never drawn, it ends by itself: the observer deletes it.
    for (int i = 0; i < 40; ++i)
        Core::effectObserver.Update(0.1f);
    EXPECT_EQ(bomb.LiveIdleEffect(), nullptr);
    // The next look starts a new one; the explosion finishes only that one.
    At(6, 6).energyCount[0] = 1;
    Bombs().UpdateAll(0.01f);
    EXPECT_EQ(bomb.state, BombField::kBurning);
    ASSERT_NE(bomb.LiveIdleEffect(), nullptr);
    for (int i = 0; i < 40; ++i)
        Core::effectObserver.Update(0.1f);
    // The second effect has been retired by now as well, so the explosion must clear the pointer
    // without using what it pointed to.
    bomb.fuseTime = 0.99f;
    Bombs().UpdateAll(0.1f);
    EXPECT_EQ(bomb.state, BombField::kExploded);
    EXPECT_EQ(bomb.idleEffect, nullptr);
    Bombs().Clear();
    // Further observer steps after the bombs are gone show that nothing left in it still needs
    // them.
    for (int i = 0; i < 5; ++i)
        Core::effectObserver.Update(0.1f);
}

TEST_F(BombTest, AMissingIdleEffectIsLoggedOnceAndTheBombGoesOn)
{
    BombField& bomb = Place(6, 6, 1, 2);
    At(6, 6).energyCount[0] = 1;
    // Five looks for the effect but one log line. The 0.5 seconds are less than the 0.9 of a fuse,
    // so the bomb is still burning.
    for (int i = 0; i < 5; ++i)
        Bombs().UpdateAll(0.1f);
    EXPECT_EQ(bomb.idleEffect, nullptr);
    EXPECT_EQ(bomb.state, BombField::kBurning);
    EXPECT_EQ(LogCount("Effect \"BombField\" not found!"), 1);
}

TEST_F(BombTest, RadiiFromAFileOfAnySizeStayOnTheBoard)
{
    struct Case {
        int radius, bangRadius, cleared;
    } cases[] = {{-5, 1 << 30, 14 * 14}, {INT_MIN, INT_MIN, 0}, {INT_MAX, -1342177234, 0}};
    for (const Case& c : cases) {
        LayIce();
        Bombs().Clear();
        BombField& bomb = Place(6, 6, c.radius, c.bangRadius);
        At(6, 6).energyCount[0] = 1;
        Bombs().UpdateAll(0.01f);
        EXPECT_EQ(bomb.state, BombField::kArmed) << c.radius;
        // None of these radii detects the energy, so the blast is started by hand.
        bomb.state = BombField::kBurning;
        bomb.fuseTime = 0.99f;
        Bombs().UpdateAll(0.1f);
        EXPECT_EQ(bomb.state, BombField::kExploded);
        EXPECT_EQ(ClearedIce(), c.cleared) << c.bangRadius;
    }
}

}  // namespace
