// The magic dust patch and the moving sprite: where thrown grains start and
// land, one flower per cell, the flower pictures found before the patch,
// random planting, flower sizes by height, blocking, and the sprite's
// journey and its saved state.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/water/MovingSprite.h"
#include "game/quest/water/QuestDust.h"
#include "water_fixture.h"

namespace {

using Quest::QuestDust;
using Quest::QuestFlower;

class DustTest : public watertest::WaterTest {
protected:
    // Eight flowers before a patch of the picture at the point.
    QuestDust& Patch(const std::string& picture, int x, int y)
    {
        // The flowers must come ahead of the patch in the list: it takes pictures only from flower
        // items listed before it, so appending them after "dust" would leave it with nothing to
        // plant.
        std::string elements;
        for (int i = 1; i <= 8; ++i)
            elements += Picture("flower" + std::to_string(i), "q73flower", 0, 0, "visible='false'");
        Build(elements + Picture("dust", picture, x, y, "", "class='QuestDust'"));
        return Get<QuestDust>("dust");
    }
};

TEST_F(DustTest, ClicksThrowFiveToNineGrainsAboveTheClickOntoThePicture)
{
    struct Case {
        IPoint click;
        int firstLine;
    };
    // The patch covers x 270..470 and y -50..250: the first line tried lies on it.
    for (const Case c : {Case{{400, 200}, 150}, Case{{400, 500}, 225}}) {
        // The patch is built again for each case, so each starts blocked and without grains from
        // the case before.
        QuestDust& dust = Patch("q66large", 370, 100);
        dust.GetDescriptor()->SetZoom(2.0f, 3.0f);
        // A blocked patch neither takes the click nor throws; "activ" lifts the block and "block"
        // sets it again.
        EXPECT_FALSE(dust.MouseDown(c.click)) << "blocked after construction";
        EXPECT_TRUE(dust.Particles().empty());
        dust.AcceptMessage("activ");
        EXPECT_TRUE(dust.MouseDown(c.click));
        const auto& grains = dust.Particles();
        ASSERT_GE(grains.size(), 5u);
        ASSERT_LE(grains.size(), 9u);
        for (const auto& grain : grains) {
            // Grains start around the picture's centre x, 370, and not at the clicked x of 400;
            // only the height of the start follows the click.
            EXPECT_NEAR(grain->GetFrom().x, 370.0f, 5.0f);
            EXPECT_NEAR(grain->GetFrom().y, static_cast<float>(c.click.y), 10.0f);
            EXPECT_NEAR(grain->GetTo().y, static_cast<float>(c.firstLine), 9.0f);
            // The sideways spread grows with the distance risen: a click at y 200 landing at 150
            // may stray 0.2 * 50 + 1 = 11 pixels, one at 500 landing at 225 may stray 56.
            EXPECT_NEAR(grain->GetTo().x, 370.0f, 0.2f * static_cast<float>(c.click.y - c.firstLine) + 1.0f);
            // The landing point is cut to whole pixels and must still lie on the zoomed picture,
            // so a grain may not come down beside it.
            EXPECT_TRUE(QuestItem::IsNearPoint(IPoint(static_cast<int>(grain->GetTo().x),
                                                      static_cast<int>(grain->GetTo().y)),
                                               dust, 0, false, false));
            EXPECT_GT(grain->GetFlightTime(), 0.0f);
        }
        dust.AcceptMessage("block");
        EXPECT_FALSE(dust.MouseDown(c.click));
    }
}

TEST_F(DustTest, GrainsOverNothingLandAtTheTopOfTheScreenAndShrink)
{
    // No point of this picture counts as hit, so the search for a landing line runs up to the top
    // edge and the targets end between y -9 and 0.
    QuestDust& dust = Patch("q73none", 400, 300);
    dust.AcceptMessage("activ");
    dust.ThrowDust(400, 200);
    // Without this check an empty list would let the loop below pass with nothing tested.
    ASSERT_FALSE(dust.Particles().empty());
    for (const auto& grain : dust.Particles()) {
        EXPECT_LE(grain->GetTo().y, 0.0f);
        EXPECT_GE(grain->GetTo().y, -9.0f);
        // The final line is near 0: the scale keeps its full value 0.15..0.25.
        EXPECT_GE(grain->GetScale(), 0.149f);
        // The lower bound above sits a little under 0.15 to leave room for float rounding.
        EXPECT_LE(grain->GetScale(), 0.25f);
    }
}

TEST_F(DustTest, ThrownGrainsRiseFlyFadeAndLeaveFlowersWhereTheyLanded)
{
    QuestDust& dust = Patch("q66large", 370, 100);
    dust.AcceptMessage("activ");
    dust.ThrowDust(370, 200);
    // The count and the targets are copied before the run, because landed grains leave the list
    // and their targets go with them.
    const std::size_t grains = dust.Particles().size();
    std::vector<FPoint> targets;
    for (const auto& grain : dust.Particles())
        targets.push_back(grain->GetTo());
    Run(dust, 5.0f);
    EXPECT_TRUE(dust.Particles().empty());
    ASSERT_GE(dust.Flowers().size(), 1u);
    // Two grains that land in one cell leave one flower, so there can be fewer flowers than grains
    // but not more.
    EXPECT_LE(dust.Flowers().size(), grains);
    for (const auto& [cell, flower] : dust.Flowers()) {
        // Planted near a landing point, grown and done.
        bool nearTarget = false;
        // The flower keeps whole coordinates while the target is a float, hence the tolerance of
        // one pixel on each axis.
        for (const FPoint& t : targets)
            nearTarget |= std::abs(t.x - flower->GetX()) <= 1.0f && std::abs(t.y - flower->GetY()) <= 1.0f;
        EXPECT_TRUE(nearTarget) << flower->GetX() << "," << flower->GetY();
        EXPECT_TRUE(flower->IsDone());
        // The key is row * columns + column for cells of 5 pixels: a flower at (370, 150) is in
        // row 30, column 74, so its key is 30 * 164 + 74 = 4994.
        EXPECT_EQ(cell, (flower->GetY() / 5) * QuestDust::kColumns + flower->GetX() / 5);
    }
}

TEST_F(DustTest, OneFlowerPerCellWalkedRowByRow)
{
    QuestDust& dust = Patch("q66large", 400, 300);
    // 101 / 5 and 103.4 / 5 both give column 20, and 101 / 5 and 104 / 5 both give row 20. The
    // first flower keeps the cell, so its x stays 101 and the later one is dropped.
    dust.PlantFlower(FPoint(101.0f, 101.0f));
    dust.PlantFlower(FPoint(103.4f, 104.0f));  // the same 5 x 5 cell
    EXPECT_EQ(dust.Flowers().size(), 1u);
    ASSERT_NE(dust.FlowerAt(20, 20), nullptr);
    EXPECT_EQ(dust.FlowerAt(20, 20)->GetX(), 101);
    dust.PlantFlower(FPoint(50.0f, 300.0f));
    // 900 / 5 would be column 180, past the last one, 163, and y -40 lies above row 0; both are
    // clamped, which gives key 163.
    dust.PlantFlower(FPoint(900.0f, -40.0f));  // clamped into the last column of row 0
    // A coordinate that is not a number has no cell, so nothing is planted and the count stays at
    // three.
    dust.PlantFlower(FPoint(std::nanf(""), 10.0f));
    ASSERT_EQ(dust.Flowers().size(), 3u);
    std::vector<int> order;
    for (const auto& [cell, flower] : dust.Flowers())
        order.push_back(cell);
    // The walk follows the keys 163, 3300 and 9850, not the order of planting, in which 163 came
    // last.
    EXPECT_EQ(order, (std::vector<int>{163, 20 * 164 + 20, 60 * 164 + 10}));
}

TEST_F(DustTest, OnlyFlowerItemsListedBeforeThePatchGivePictures)
{
    Build(Picture("flower1", "q73flower", 0, 0) + Picture("flower2", "q66small", 0, 0) +
          Picture("dust", "q66large", 400, 300, "", "class='QuestDust'") + Picture("flower3", "q73flower", 0, 0));
    QuestDust& dust = Get<QuestDust>("dust");
    EXPECT_EQ(dust.FlowerTextures(), (std::vector<Render::Texture*>{Texture("q73flower"), Texture("q66small")}));
    // Eight names are looked up and two are found. "flower3" counts among the six misses although
    // it exists, because it stands after the patch.
    EXPECT_EQ(log_.Count("Quest object not found"), 6);

    // Without any picture nothing is planted.
    Build(Picture("dust", "q66large", 400, 300, "", "class='QuestDust'"));
    QuestDust& bare = Get<QuestDust>("dust");
    // Both ways of planting must cope with an empty picture list, the single flower as well as the
    // random fill.
    bare.PlantFlower(FPoint(400.0f, 300.0f));
    bare.AcceptMessage("start_random");
    EXPECT_TRUE(bare.Flowers().empty());
}

TEST_F(DustTest, StartRandomPlantsOnlyOnThePicture)
{
    QuestDust& empty = Patch("q73none", 400, 300);
    empty.AcceptMessage("start_random");
    EXPECT_TRUE(empty.Flowers().empty());

    QuestDust& dust = Patch("q66large", 400, 300);
    dust.AcceptMessage("start_random");
    // The number planted is random, so only a floor well above zero is checked; it also keeps the
    // loop below from running over nothing.
    EXPECT_GT(dust.Flowers().size(), 10u);
    for (const auto& [cell, flower] : dust.Flowers()) {
        EXPECT_GE(flower->GetX(), 350);
        EXPECT_LT(flower->GetX(), 450);
        EXPECT_GE(flower->GetY(), 250);
        EXPECT_LT(flower->GetY(), 350);
    }
    // "start_random" plants whatever the block.
    EXPECT_TRUE(dust.IsBlocked());
}

TEST_F(DustTest, FlowersGrowToTheirHeightsSizeWithinOneSecond)
{
    // The size falls as y grows, faster near the top: the first 150 pixels take off 0.5, the next
    // 300 another 0.5.
    for (const auto& [y, size] : {std::pair{150, 1.0f}, std::pair{450, 0.5f}, std::pair{0, 1.5f}}) {
        QuestFlower flower(100, y, Texture("q73flower"));
        EXPECT_EQ(flower.GetGrowth(), 0.0f);
        Run(flower, 0.99f);
        EXPECT_FALSE(flower.IsDone());
        // Just before the end the growth is slightly under full, so the drawn size may miss its
        // final value by 3 percent.
        EXPECT_NEAR(flower.GetSizeFactor() * flower.GetGrowth(), size, 0.03f * size) << y;
        Run(flower, 0.05f);
        EXPECT_TRUE(flower.IsDone());
    }
}

class SpriteTest : public watertest::WaterTest {};

TEST_F(SpriteTest, MovesToItsTargetInItsTimeAndStopsWithItsLastTremble)
{
    Build(Picture("boat", "q66small", 100, 100, "", "class='MovingSprite' time='2' jitter='3' toX='300' toY='50'"));
    auto& sprite = Get<Quest::MovingSprite>("boat");
    const auto position = [&] { return sprite.GetDescriptor()->GetPosition(); };
    sprite.AcceptMessage("show");
    // "show" alone must not start the journey; only "move" does.
    Run(sprite, 1.0f);
    EXPECT_FALSE(sprite.IsMoving());
    EXPECT_EQ(position(), FPoint(100.0f, 100.0f));

    sprite.AcceptMessage("move");
    Run(sprite, 1.0f);
    EXPECT_TRUE(sprite.IsMoving());
    // Half of the 2 s puts it midway, at (200, 75); the extra 3.5 pixels leave room for the jitter
    // of 3.
    EXPECT_NEAR(position().x, 200.0f, 3.5f);
    EXPECT_NEAR(position().y, 75.0f, 3.5f);
    // The run goes a little over the 2 s so that rounding in the summed steps cannot leave it
    // short of the end.
    Run(sprite, 1.02f);
    EXPECT_FALSE(sprite.IsMoving());
    const FPoint end = position();
    EXPECT_NEAR(end.x, 300.0f, 4.0f);
    EXPECT_NEAR(end.y, 50.0f, 4.0f);
    Run(sprite, 1.0f);
    // The sprite rests where its last tremble left it, so it is compared with its own stopping
    // place and not with the exact target.
    EXPECT_EQ(position(), end);

    // A second "move" starts again from the start.
    sprite.AcceptMessage("move");
    sprite.Update(0.01f);
    // One step of 0.01 s out of 2 covers 0.5 percent of 200 pixels, so x is 101 before jitter;
    // going on from the old end would give about 300.
    EXPECT_NEAR(position().x, 101.0f, 3.5f);
}

TEST_F(SpriteTest, ATimeOfZeroEndsAtOnceAndTheJourneyIsSaved)
{
    Build(Picture("zero", "q66small", 100, 100, "", "class='MovingSprite' time='0' toX='300' toY='50'") +
          Picture("boat", "q66small", 100, 100, "", "class='MovingSprite' time='2' toX='300' toY='50'"));
    auto& zero = Get<Quest::MovingSprite>("zero");
    zero.AcceptMessage("move");
    zero.Update(0.01f);
    EXPECT_FALSE(zero.IsMoving());
    // Progress is time over duration, so a duration of zero must not turn the position into
    // infinity or NaN.
    EXPECT_TRUE(std::isfinite(zero.GetDescriptor()->GetPosition().x));

    auto& boat = Get<Quest::MovingSprite>("boat");
    boat.AcceptMessage("move");
    Run(boat, 0.5f);
    ASSERT_TRUE(Save(boat));
    // The boat is run to its end first, so the moving state and the progress of 0.5 / 2 = 0.25
    // seen after the load can only come from the save.
    Run(boat, 2.0f);
    EXPECT_FALSE(boat.IsMoving());
    ASSERT_TRUE(Load(boat));
    EXPECT_TRUE(boat.IsMoving());
    EXPECT_NEAR(boat.GetProgress(), 0.25f, 1e-4f);
    // A quarter is done, so 1.5 s remain and 1.6 s are enough.
    Run(boat, 1.6f);
    EXPECT_FALSE(boat.IsMoving());
    // A progress outside 0..1 is refused.
    float five = 5.0f;
    std::int32_t bits = 0;
    // The helper replaces the last saved value through an integer, so the float's bits are copied
    // unchanged; converting 5.0f to an int would store a different pattern.
    std::memcpy(&bits, &five, 4);
    EXPECT_FALSE(LoadWithLastValue(boat, bits));
    EXPECT_FALSE(boat.IsMoving());
}

}  // namespace
