// The mixed items' static, random and click entries and the masked kinds'
// pixel hit test.

#include "menu_support.h"

#include "foundation/files_fixture.h"
#include "game/frontend/MenuMixedItems.h"

namespace {

using Menu::MixedItem;

class MixedItems : public menutest::MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        AddPicture("MainMenuChestMask", 32, 32, menutest::LeftHalf);
        AddPicture("ChestStill", 32, 32);
        AddPicture("MainMenuPyramidShadow", 20, 10, [](int, int) { return 0xFF00FF00u; });
    }
    // The entry that runs, by name; "" when none.
    static std::string Running(const MixedItem& item)
    {
        return item.current == MixedItem::kNone ? "" : item.entries[std::size_t(item.current)].name;
    }
    // Updates until the running entry changes; the new one's name ("" after `limit` frames).
    static std::string NextEntry(MixedItem& item, float dt = 0.05f, int limit = 400)
    {
        const int before = item.current;
        for (int i = 0; i < limit; ++i) {
            item.Update(dt);
            if (item.current != before)
                return Running(item);
        }
        return "";
    }
};

const char* const kChest =
    "<Chest z='1' id='chest'><Position x='100' y='200'/>"
    "<Item effect='Burst' type='static' x='3' y='4'/><Item effect='Flash' type='click'/>"
    "<Item texture='ChestStill' type='random'/><Item texture='ChestStill' type='other'/>"
    "<Mask name='ChestMask' x='10' y='20' visible='1yes'/></Chest>";

TEST_F(MixedItems, LoadingReadsEntriesRolesAndMask)
{
    files_test::LogCapture log;
    auto& chest = LoadOne<Menu::ChestItem>(
        "<Chest id='c'><Item texture='a' morpher='b' effect='c' type='static'/><Item morpher='m' effect='e' "
        "type='random'/><Item type='click'/><Item texture='t'/><Item texture='later' type='static' x='5' y='-6'/>"
        "<Item effect='x' type='clack'/><Mask name='ChestMask' x='1' y='2' visible='0'/></Chest>");
    ASSERT_EQ(chest.entries.size(), 4u);
    EXPECT_EQ(chest.entries[0].animationKind, MixedItem::kPicture);
    EXPECT_EQ(chest.entries[1].animationKind, MixedItem::kMorpher);
    EXPECT_EQ(chest.entries[1].name, "m");
    // The later static entry takes the role; another word takes none.
    EXPECT_EQ(chest.staticEntry, 2);
    EXPECT_EQ(chest.entries[2].position, IPoint(5, -6));
    EXPECT_EQ(chest.randomEntry, 1);
    EXPECT_EQ(chest.clickEntry, MixedItem::kNone);
    EXPECT_EQ(chest.entries[3].animationKind, MixedItem::kEffect);
    EXPECT_EQ(chest.current, MixedItem::kNone);
    EXPECT_EQ(chest.maskPosition, IPoint(1, 2));
    EXPECT_FALSE(chest.maskVisible);
    EXPECT_EQ(chest.GetKind(), 4);
    EXPECT_EQ(log.Count("is skipped"), 2);

    // The missing morpher ends at once; the static picture follows.
    chest.Update(0.1f);
    EXPECT_EQ(Running(chest), "later");
}

TEST_F(MixedItems, OnlyOpaqueMaskPixelsTakeThePressAndQueueTheClickOnce)
{
    // A masked item below that covers the same spot everywhere.
    LoadList(list_, std::string(kChest) +
                        "<Kraken z='0' id='below'><Position x='110' y='220'/><Mask name='ChestMask'/></Kraken>");
    auto& chest = dynamic_cast<Menu::ChestItem&>(*list_.Find("chest"));
    EXPECT_TRUE(chest.maskVisible);
    chest.Update(0.05f);
    ASSERT_EQ(Running(chest), "Burst");
    EXPECT_EQ(chest.effect.effect->position, FPoint(3, 4));

    // Mask at (110, 220): clear right half; the item below takes that press
    // only where its own mask (same place) is opaque, so nobody does.
    EXPECT_FALSE(chest.MouseDown(IPoint(110 + 20, 220 + 5)));
    EXPECT_FALSE(list_.MouseDown(IPoint(110 + 20, 220 + 5)));
    EXPECT_EQ(chest.pending, MixedItem::kNone);

    // Two hits in one static cycle: the click plays once, the cycle runs at 3.
    EXPECT_TRUE(list_.MouseDown(IPoint(110 + 5, 220 + 5)));
    EXPECT_EQ(list_.Captured(), &chest);
    EXPECT_TRUE(chest.MouseDown(IPoint(110 + 6, 220 + 6)));
    EXPECT_EQ(chest.pending, chest.clickEntry);
    EXPECT_EQ(chest.speed, 3.0f);
    EXPECT_EQ(NextEntry(chest), "Flash");
    EXPECT_EQ(chest.speed, 1.0f);
    EXPECT_EQ(chest.pending, MixedItem::kNone);

    // A hit while the click plays is taken but queues nothing.
    EXPECT_TRUE(chest.MouseDown(IPoint(115, 225)));
    EXPECT_EQ(chest.pending, MixedItem::kNone);
    EXPECT_EQ(NextEntry(chest), "Burst");
    // The static effect loops until more than 10 s have passed, then the random picture.
    EXPECT_EQ(NextEntry(chest), "ChestStill");
    EXPECT_GT(chest.staticTime, 10.0f);
}

TEST_F(MixedItems, TheRandomEntryFollowsTenSecondsOfAStaticPicture)
{
    auto& fish = LoadOne<Menu::FishItem>(
        "<Fish id='f'><Item texture='ChestStill' type='static'/><Item effect='Flash' type='random'/></Fish>");
    int frames = 0;
    while (Running(fish) != "Flash" && frames < 1000) {
        fish.Update(0.1f);
        ++frames;
    }
    // staticTime passes 10 in frame 102 (the first frame only starts the
    // picture); the random entry starts in the next.
    EXPECT_GE(frames, 101);
    EXPECT_LE(frames, 103);
    fish.Update(0.1f);
    EXPECT_EQ(fish.staticTime, 0.0f);
    EXPECT_EQ(NextEntry(fish, 0.1f), "ChestStill");
    fish.Update(0.1f);
    EXPECT_NEAR(fish.staticTime, 0.1f, 1e-6f);
}

TEST_F(MixedItems, WithoutAStaticEntryNothingShowsBetweenAnimations)
{
    auto& stump = LoadOne<Menu::StumpItem>(
        "<Stump id='s'><Item effect='Flash' type='random'/><Item effect='Burst' type='click'/>"
        "<Mask name='ChestMask'/></Stump>");
    stump.Update(5.0f);
    EXPECT_EQ(Running(stump), "");
    // A hit while nothing runs queues the click once.
    EXPECT_TRUE(stump.MouseDown(IPoint(1, 1)));
    EXPECT_EQ(NextEntry(stump), "Burst");
    EXPECT_EQ(NextEntry(stump), "");
    EXPECT_EQ(stump.pending, MixedItem::kNone);
    // More than 10 s of nothing: the random entry.
    for (int i = 0; i < 10; ++i)
        stump.Update(1.0f);
    EXPECT_EQ(Running(stump), "");
    stump.Update(0.5f);
    EXPECT_EQ(Running(stump), "Flash");
}

TEST_F(MixedItems, ThePyramidDrawsItsShadowUnderTheStaticPicture)
{
    auto& pyramid = LoadOne<Menu::PyramidItem>(
        "<Pyramid id='p'><Position x='200' y='100'/><Item texture='ChestStill' type='static' x='0' y='0'/>"
        "<Shadow x='-10' y='-5'/><Mask name='ChestMask'/></Pyramid>");
    EXPECT_EQ(pyramid.shadowPosition, IPoint(-10, -5));
    list_.Update(0.05f);
    Clear();
    list_.Draw();
    ExpectColor(Pixel(195, 97), 0, 255, 0);
    ExpectColor(Pixel(205, 102), 255, 255, 255);
    ExpectColor(Pixel(205, 120), 255, 255, 255);
    ExpectColor(Pixel(185, 97), 0, 0, 0);

    auto& telescope = LoadOne<Menu::TelescopeItem>(
        "<Telescope id='t'><Position x='50' y='50'/><Mask name='ChestMask' visible='1'/></Telescope>");
    EXPECT_TRUE(telescope.maskVisible);
    EXPECT_TRUE(list_.MouseDown(IPoint(51, 51)));
    EXPECT_FALSE(list_.MouseDown(IPoint(70, 51)));
}

}  // namespace
