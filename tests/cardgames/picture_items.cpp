// Picture files and their objects: reading, states, names, the hit tests, the
// texel places and the crumble into dots.

#include "cardgames_fixture.h"

#include <cmath>

#include "game/cardgames/HoItem.h"
#include "game/cardgames/HoPictureFile.h"
#include "render/Texture.h"

namespace cardtest {
namespace {

class PictureItems : public CardGameTest {
protected:
    // The picture file is a local and is gone when the items are returned, so they must work
    // without it.
    std::vector<std::unique_ptr<Ho::Item>> Read(const std::vector<Pic>& pictures,
                                                 const std::vector<std::pair<std::string, std::string>>& textures)
    {
        Ho::PictureFile file(PictureFileOf("items.xml", textures, pictures));
        return Ho::ReadPictureItems(file);
    }
};

TEST_F(PictureItems, StatesNamesAndGroupsFollowTheAttributes)
{
    const std::string red = Opaque("red.png", 8, 8);
    Pic hiddenPic = At("t", 10, 10);
    hiddenPic.objectId = "cup";
    Pic unnamed = hiddenPic;
    unnamed.objectId = "plate";
    // The name is set after "unnamed" was copied, so that one keeps an empty name. The copies made
    // below start with "A cup".
    hiddenPic.name = "A cup";
    Pic grouped = hiddenPic;
    grouped.objectId = "key1";
    grouped.name = "Key";
    grouped.group = "keys";
    Pic decor = hiddenPic;
    decor.objectId = "wall";
    // A disabled picture becomes Decor, whatever its objectId and name.
    decor.enabled = false;
    Pic invisible = hiddenPic;
    invisible.objectId = "ghost";
    invisible.visible = false;

    auto items = Read({hiddenPic, unnamed, grouped, decor, invisible}, {{"t", red}});
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0]->GetState(), Ho::ItemState::Hidden);
    EXPECT_EQ(items[0]->GetName(), "A cup");
    EXPECT_EQ(items[1]->GetName(), "plate");  // empty name: the objectId
    EXPECT_EQ(items[2]->GetName(), "keys");   // the group wins
    EXPECT_EQ(items[3]->GetState(), Ho::ItemState::Decor);
    EXPECT_EQ(items[4]->GetState(), Ho::ItemState::Gone);
    // An invisible picture still gets an item, which keeps the list in step with the file, but it
    // holds no texture.
    EXPECT_EQ(items[4]->GetTexture(), nullptr);
    // Half of the 8 by 8 texture.
    EXPECT_EQ(items[0]->GetHotspot(), IPoint(4, 4));

    // Decor is drawn but never hit; the invisible one neither.
    EXPECT_TRUE(items[0]->HitTest(FPoint(10, 10)));
    // All the pictures share one texture and one place, so a different answer at the same point
    // comes from the state alone.
    EXPECT_FALSE(items[3]->HitTest(FPoint(10, 10)));
    EXPECT_FALSE(items[3]->HitTestNear(FPoint(10, 10)));
    EXPECT_FALSE(items[4]->HitTest(FPoint(10, 10)));
    EXPECT_FALSE(items[4]->HitTestNear(FPoint(10, 10)));
    EXPECT_EQ(log_.Count("PictureFile:"), 0);
}

TEST_F(PictureItems, MissingAttributesAndWildAlphaAreToldOncePerFile)
{
    const std::string red = Opaque("red.png", 4, 4);
    Pic low = At("t", 5, 5);
    low.alpha = -3;
    Pic high = low;
    high.alpha = 300;
    const std::string path = PictureFileOf("alpha.xml", {{"t", red}}, {low, high});
    std::string xml;
    {
        // The inner block closes the stream before the same file is written again below.
        std::ifstream in(path);
        xml.assign(std::istreambuf_iterator<char>(in), {});
    }
    // A third picture without "angle" and "name".
    xml.replace(xml.find(" </objects>"), 0, "  <picture textureId=\"t\" x=\"1\" y=\"1\"/>\n");
    // Replaces the file under the same name, so this has to happen before PictureFile opens it.
    Text("alpha.xml", xml);
    Ho::PictureFile file(path);
    auto items = Ho::ReadPictureItems(file);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->GetColor().a, 0);
    EXPECT_EQ(items[1]->GetColor().a, 255);
    EXPECT_EQ(items[2]->GetAngle(), 0.0f);
    EXPECT_EQ(items[2]->GetState(), Ho::ItemState::Gone);  // "visible" reads false
    // Three pictures with several faults among them give a single line. The two wild alphas, -3
    // taken to 0 and 300 taken to 255, appear in it as a count of 2.
    EXPECT_EQ(log_.Count("PictureFile:"), 1);
    EXPECT_EQ(log_.Count("lacks \"angle\""), 1);
    EXPECT_EQ(log_.Count("2 \"alpha\" outside 0 .. 255 clamped"), 1);
}

TEST_F(PictureItems, GroupTitlesAndTextIdsComeFromTheFile)
{
    const std::string red = Opaque("red.png", 4, 4);
    LoadTexts({{"CardTestCupName", "Golden cup"}});
    Pic cup = At("t", 5, 5);
    cup.objectId = "cup";
    cup.name = "CardTestCupName";
    // The group "keys" is given twice. The first entry stands, as the two lines below show; the
    // second has just one.
    Ho::PictureFile file(PictureFileOf("groups.xml", {{"t", red}}, {cup},
                                       {{"keys", {"2 keys", "CardTestCupName"}}, {"keys", {"again"}}}));
    ASSERT_EQ(file.GetGroupTitles().size(), 1u);
    const auto& lines = file.GetGroupTitles().at("keys")->GetLines();
    ASSERT_EQ(lines.size(), 2u);
    // A line that is a known text id is replaced by its text, and the same holds for an item's
    // name below.
    EXPECT_EQ(lines[1], "Golden cup");
    auto items = Ho::ReadPictureItems(file);
    EXPECT_EQ(items[0]->GetName(), "Golden cup");
}

TEST_F(PictureItems, HitTestReadsTheTexelUnderThePointAndNearReachesFivePixels)
{
    // One opaque texel at (column 3, row 1) of a 10 x 6 picture, rows bottom-up.
    const std::string dot = Picture("dot.png", 10, 6, [](int x, int y) { return x == 3 && y == 1 ? 0xFF00FF00u : 0u; });
    // The hotspot (5, 3) lies on (100, 50), so the opaque texel is found at (98, 48).
    Pic p = At("t", 100, 50);
    auto items = Read({p}, {{"t", dot}});
    Ho::Item& item = *items[0];
    ASSERT_EQ(item.GetHotspot(), IPoint(5, 3));
    // Texel (3, 1) covers the pixel at position - hotspot + (3, 1).
    const FPoint texel(100 - 5 + 3, 50 - 3 + 1);
    EXPECT_TRUE(item.HitTest(texel));
    // The direct test allows no slack: one pixel to any side already reads a clear texel.
    for (const FPoint& d : {FPoint(1, 0), FPoint(-1, 0), FPoint(0, 1), FPoint(0, -1)})
        EXPECT_FALSE(item.HitTest(texel + d)) << d.x << "," << d.y;
    // The reach is a square, not a circle. This corner is about 7 pixels away but no more than 5
    // along either axis.
    EXPECT_TRUE(item.HitTestNear(texel + FPoint(5, -5)));
    EXPECT_TRUE(item.HitTestNear(texel + FPoint(-5, 5)));
    EXPECT_FALSE(item.HitTestNear(texel + FPoint(6, 0)));
    EXPECT_FALSE(item.HitTestNear(texel + FPoint(0, -6)));
}

TEST_F(PictureItems, ZeroZoomIsNeverHit)
{
    const std::string red = Opaque("red.png", 8, 8);
    Pic flat = At("t", 20, 20);
    // Zooming one axis to zero leaves the picture no area, and a point cannot be divided back into
    // texels.
    flat.xZoom = 0.0f;
    Pic tiny = At("t", 20, 20);
    // At this zoom one pixel spans 10000 texels, far more than the 8 in the picture, so the range
    // of texels read must be cut to the texture.
    tiny.xZoom = tiny.yZoom = 0.0001f;
    auto items = Read({flat, tiny}, {{"t", red}});
    EXPECT_FALSE(items[0]->HitTest(FPoint(20, 20)));
    EXPECT_FALSE(items[0]->HitTestNear(FPoint(20, 20)));
    // A huge texel box is kept to the picture.
    EXPECT_TRUE(items[1]->HitTest(FPoint(20, 20)));
}

TEST_F(PictureItems, OpaqueTexelsLieWhereTheTurnedZoomedPictureIsHitAndDrawn)
{
    // An L of opaque texels, so a wrong turn or mirror shows.
    const std::string shape = Picture("l.png", 12, 16, [](int x, int y) { return (x < 3 || y < 3) ? 0xFFFFFFFFu : 0u; });
    Pic p = At("t", 300, 250);
    // The two zooms differ and the angle is no multiple of 90, so swapped axes or a turn the wrong
    // way would give other texels.
    p.angle = 30.0f;
    p.xZoom = 2.0f;
    p.yZoom = 1.5f;
    auto items = Read({p}, {{"t", shape}});
    Ho::Item& item = *items[0];
    int opaque = 0;
    // Goes through the whole texture and checks that the way from texel to scene and the hit
    // test's way back agree, for clear texels too.
    for (int row = 0; row < item.TexelRows(); ++row)
        for (int col = 0; col < item.TexelColumns(); ++col) {
            // The texel's place, as the crumble and the sparks take it.
            if (item.IsOpaqueTexel(row, col)) {
                ++opaque;
                EXPECT_TRUE(item.HitTest(item.TexelToScene(row, col, 1.0f))) << row << "," << col;
            } else {
                EXPECT_FALSE(item.HitTest(item.TexelToScene(row, col, 1.0f))) << row << "," << col;
            }
        }
    // The stem has 3 * 16 texels and the foot 3 * 12. The 3 by 3 corner belongs to both and is
    // taken off once, which leaves 75.
    EXPECT_EQ(opaque, 3 * 16 + 3 * 12 - 9);

    // Drawn on black at that place: the middle of opaque texel (row 10,
    // column 1) is lit, the middle of clear texel (10, 8) is not.
    item.DrawStatic();
    // The mean of a texel's corner and the opposite corner is its middle under any turn and zoom.
    // It stays clear of the edges, where rounding to a pixel could pick a neighbour.
    const auto middleOf = [&](int row, int col) {
        return ((item.TexelToScene(row, col, 1.0f) + item.TexelToScene(row + 1, col + 1, 1.0f)) * 0.5f).ToIPoint();
    };
    const IPoint lit = middleOf(10, 1);
    const IPoint clear = middleOf(10, 8);
    EXPECT_EQ(Pixel(lit.x, lit.y) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(Pixel(clear.x, clear.y) & 0xFFFFFFu, 0u);
    EXPECT_TRUE(item.HitTest(FPoint(lit)));
    EXPECT_FALSE(item.HitTest(FPoint(clear)));
}

TEST_F(PictureItems, ClearPictureSpawnsNoDotsAndStillStrikesItsTitle)
{
    const std::string clear = Picture("clear.png", 16, 16, [](int, int) { return 0u; });
    Pic p = At("t", 50, 50);
    auto items = Read({p}, {{"t", clear}});
    items[0]->StartFoundPulse(nullptr);
    // Dots are made from opaque texels, and this picture has none.
    EXPECT_FALSE(items[0]->HasDots());
    items[0]->Update(0.01f);
    // With no dots to wait for, the title must still be struck, here within one short update.
    EXPECT_TRUE(items[0]->IsTitleStruck());
}

TEST_F(PictureItems, LargeOpaquePictureCrumblesIntoAFifthWithAboutFiveHundredShown)
{
    const std::string big = Opaque("big.png", 256, 256);
    Pic p = At("t", 150, 200);
    auto items = Read({p}, {{"t", big}});
    Ho::Item& item = *items[0];
    item.StartFoundPulse(nullptr);
    const double n = 256.0 * 256.0;
    const double dots = static_cast<double>(item.GetDots().size());
    // 65536 texels give about 13107 dots. The choice is random, so 5 percent either way, some 655
    // dots, is accepted.
    EXPECT_NEAR(dots, 0.2 * n, 0.2 * n * 0.05);
    EXPECT_NEAR(item.GetVisibleDotCount(), 500, 80);

    // Appear times grow with the distance from the lower right corner.
    const auto& owns = item.GetDotOwnPositions();
    // The two lists run in parallel, with index k meaning the same dot in both, and the loop below
    // depends on that.
    ASSERT_EQ(owns.size(), item.GetDots().size());
    // The corner is taken from the dots themselves, since the corner texel may not have become
    // one. The lowest y is the bottom edge because rows count upwards.
    int maxX = owns[0].x, minY = owns[0].y;
    for (const IPoint& o : owns) {
        maxX = std::max(maxX, o.x);
        minY = std::min(minY, o.y);
    }
    double nearSum = 0, farSum = 0;
    int nearCount = 0, farCount = 0;
    for (std::size_t k = 0; k < owns.size(); ++k) {
        // Distance is the sum of the steps along both axes, so it reaches 510 at the opposite
        // corner.
        const int d = std::abs(owns[k].x - maxX) + std::abs(owns[k].y - minY);
        // The first dots are due around 0.9 s, with 0.15 s more per 100 steps: a distance of 200
        // gives 1.2 s.
        const float expected = static_cast<float>(d) / 100.0f * 0.15f + 0.9f;
        // A dot may stray 0.3 s from that time; the small rest is for float rounding.
        EXPECT_NEAR(item.GetDots()[k].GetAppearTime(), expected, 0.3001f);
        if (d < 40) {
            nearSum += item.GetDots()[k].GetAppearTime();
            ++nearCount;
        } else if (d > 500) {
            farSum += item.GetDots()[k].GetAppearTime();
            ++farCount;
        }
    }
    // Both groups must hold dots before their sums are divided. The far one is small: distances of
    // 501 to 510 cover at most 55 texels, so about 11 dots.
    ASSERT_GT(nearCount, 0);
    ASSERT_GT(farCount, 0);
    // Without the stray, near dots come before 0.96 s and far ones after 1.65 s. The means should
    // thus lie about 0.7 s apart, and asking for 0.5 leaves room for chance.
    EXPECT_LT(nearSum / nearCount + 0.5, farSum / farCount);
}

}  // namespace
}  // namespace cardtest
