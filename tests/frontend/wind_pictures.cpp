// Wind-bent pictures: winds and pictures read from their lists, the time
// running and wrapping, displaced vertices with and without flutter, and the
// strips drawn headless as quads two vertices apart.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "foundation/files_fixture.h"
#include "frontend/menu_support.h"
#include "game/frontend/WindPictures.h"
#include "render/Texture.h"
#include "support/TestFont.h"

namespace {


// Builds sets of wind pictures from XML text and checks them in two ways: through the numbers in
// the set and through the pixels it draws. The one texture is white, so a covered pixel reads 255,
// 255, 255 and an empty one black.
class WindPicturesTest : public menutest::MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        AddPicture("WindCurtain", 128, 64);
        Core::resourceManager.UploadGroup("stock");
        testsupport::LoadTestFont("arial", 12);
    }

    // Pairs (bottom, top) across the strip, 50 apart, 40 high.
    static std::string Strip(int vertices, float weight = 1.0f)
    {
        // The x steps on after two vertices while the y alternates. Vertex 5 gets x 50 * (5 / 2) =
        // 100 and y 40, the second vertex of the third pair.
        std::string x;
        for (int i = 0; i < vertices; ++i)
            x += "<Vertex x='" + std::to_string(50 * (i / 2)) + "' y='" + std::to_string(i % 2 ? 40 : 0) + "' w='" +
                 std::to_string(weight) + "' i='" + std::to_string(i) + "'/>";
        return x;
    }

    const WindPictures::Picture& Only(const WindPictures& set)
    {
        // An EXPECT, because gtest allows ASSERT only in functions that return void. It does not
        // stop the test, so the set must hold a picture for front() to be valid.
        EXPECT_EQ(set.Pictures().size(), 1u);
        return set.Pictures().front();
    }
};

TEST_F(WindPicturesTest, WindsAndPicturesTakeEveryChildAfterTheFirstOfTheirName)
{
    // The first element of the expected name opens the list, and from there on the siblings count
    // whatever they are called. Other, Plant and Point stand before it and are skipped, while
    // Gust, Key, Banner and Dot stand after it and are read.
    WindPictures set(Element(
        "<Root><Winds><Other/><Wind name='a'><Force x='1' y='2'/><Force y='5'/><Key x='3'/></Wind>"
        "<Gust name='b'><Force/></Gust><Wind name='a'><Force x='9' y='9'/></Wind></Winds>"
        "<Pictures><Plant/><Picture x='10' y='20' wind='a' windscale='2' bendscale='0.5' texture='#WindCurtain'>"
        "<Point/><Vertex x='64' y='32' w='0.5' i='7'/><Dot x='128' y='64' w='1' i='8'/></Picture>"
        "<Banner texture='WindCurtain' wind='none'/></Pictures></Root>"));
    // The second wind called a is ignored: the checks below still find the forces of the first,
    // not its 9.
    ASSERT_EQ(set.Winds().size(), 2u);
    const WindPictures::Wind& a = set.Winds().at("a");
    // Three keys and the closing copy of the first; a missing value repeats the previous key's.
    ASSERT_EQ(a.forceX.keys().size(), 4u);
    // The second key gives only y, so x stays at the 1 of the key before. The third gives only x,
    // so y stays at 5.
    EXPECT_EQ(a.forceX.keys()[1].value, 1.0f);
    EXPECT_EQ(a.forceY.keys()[1].value, 5.0f);
    EXPECT_EQ(a.forceX.keys()[2].value, 3.0f);
    EXPECT_EQ(a.forceY.keys()[2].value, 5.0f);
    EXPECT_EQ(a.forceX.keys()[3].value, 1.0f);
    // With no key before it to repeat, a missing value is 0.
    EXPECT_EQ(set.Winds().at("b").forceX.keys()[0].value, 0.0f);

    ASSERT_EQ(set.Pictures().size(), 2u);
    const WindPictures::Picture& p = set.Pictures()[0];
    EXPECT_EQ(p.position.x, 10);
    EXPECT_EQ(p.position.y, 20);
    // The picture points at the wind inside the set rather than holding its own, so winds have to
    // be in place before pictures refer to them.
    EXPECT_EQ(p.wind, &a);
    EXPECT_EQ(p.windScale, 2.0f);
    EXPECT_EQ(p.bendScale, 0.5f);
    ASSERT_NE(p.texture, nullptr);
    ASSERT_EQ(p.vertices.size(), 2u);
    // Texture coordinates are fractions of the allocated texture, which can be larger than the
    // picture of 128 x 64.
    const float width = float(p.texture->allocatedWidth), height = float(p.texture->allocatedHeight);
    ASSERT_GT(width, 0.0f);
    EXPECT_FLOAT_EQ(p.vertices[0].u, 64.0f / width);
    EXPECT_FLOAT_EQ(p.vertices[0].v, 32.0f / height);
    EXPECT_EQ(p.vertices[0].weight, 0.5f);
    EXPECT_EQ(p.vertices[1].label, 8.0f);

    const WindPictures::Picture& banner = set.Pictures()[1];
    // The name with a leading # and the one without lead to the same texture.
    EXPECT_EQ(banner.texture, p.texture);
    // No wind is called none, so the pointer stays null and the other fields keep their defaults.
    EXPECT_EQ(banner.wind, nullptr);
    EXPECT_EQ(banner.windScale, 1.0f);
    EXPECT_EQ(banner.bendScale, 0.0f);

    // Loading again discards what was there.
    set.Load(Element("<Root/>"));
    EXPECT_TRUE(set.Winds().empty());
    EXPECT_TRUE(set.Pictures().empty());
}

TEST_F(WindPicturesTest, TimeRunsByTheWindScaleAndWraps)
{
    // The time runs from the scale alone; neither picture has a wind.
    WindPictures set(Element("<R><Pictures><Picture windscale='0.5'/><Picture windscale='0'/></Pictures></R>"));
    // Exactly 1 stays; past it only the fraction is kept.
    const float expected[] = {0.5f, 1.0f, 0.5f, 0.0f, 0.625f};
    // At scale 0.5 the steps add 0.5, 0.5, 0.5, 2.5 and 0.625. The sums go 0.5, 1, 1.5 kept as
    // 0.5, 3 kept as 0, then 0.625. These are exact in binary, which is why the results can be
    // compared with EXPECT_EQ.
    const float steps[] = {1.0f, 1.0f, 1.0f, 5.0f, 1.25f};
    for (int i = 0; i < 5; ++i) {
        set.Update(steps[i]);
        EXPECT_EQ(set.Pictures()[0].time, expected[i]) << i;
        EXPECT_EQ(set.Pictures()[1].time, 0.0f);
    }
}

TEST_F(WindPicturesTest, VerticesMoveByTheForceTimesTheirWeightWithTheFlutter)
{
    const std::string wind = "<Winds><Wind name='w'><Force x='0' y='0'/><Force x='10' y='-4'/><Force x='2' y='6'/>"
                             "</Wind></Winds>";
    WindPictures set(Element("<R>" + wind +
                             "<Pictures><Picture wind='w' windscale='0.3'><Vertex x='3' y='4' w='0.5'/>"
                             "<Vertex x='3' y='4' w='0'/></Picture><Picture wind='w' windscale='0.3' bendscale='2'>"
                             "<Vertex x='3' y='4' w='0.5'/><Vertex x='3' y='4' w='0'/></Picture>"
                             "<Picture wind='none' windscale='0.3'><Vertex x='3' y='4' w='1'/></Picture></Pictures></R>"));
    const WindPictures::Wind& w = set.Winds().at("w");
    // A frame adds 0.7 * 0.3 = 0.21 to the time, so the fifth passes 1 and the formulas are also
    // checked after a wrap to about 0.05.
    for (int frame = 0; frame < 5; ++frame) {
        set.Update(0.7f);
        // All three pictures have the same scale and so the same time, and one t serves for them
        // all.
        const float t = set.Pictures()[0].time;
        const float fx = w.forceX.getGlobalFrame(t), fy = w.forceY.getGlobalFrame(t);
        SCOPED_TRACE(t);
        const WindPictures::Picture& plain = set.Pictures()[0];
        const FPoint moved = plain.Displaced(plain.vertices[0]);
        EXPECT_FLOAT_EQ(moved.x, 3.0f + fx * 0.5f);
        EXPECT_FLOAT_EQ(moved.y, 4.0f + fy * 0.5f);
        const WindPictures::Picture& flutter = set.Pictures()[1];
        const FPoint fluttered = flutter.Displaced(flutter.vertices[0]);
        // The flutter is added to the force before the weight is applied. The vertex's own x and y
        // shift the phase, so neighbouring vertices do not swing together. The factor has to be
        // 6.28 as here: with a closer value of 2 pi the angle would differ by up to 20 * 0.0032 =
        // 0.064, far more than EXPECT_FLOAT_EQ allows.
        EXPECT_FLOAT_EQ(fluttered.x, 3.0f + (std::sin(t * 20.0f * 6.28f + 3.0f) * 2.0f + fx) * 0.5f);
        EXPECT_FLOAT_EQ(fluttered.y, 4.0f + (std::cos(t * 10.0f * 6.28f + 4.0f) * 2.0f + fy) * 0.5f);
        // A weight of 0 pins the vertex; a missing wind gives no force.
        for (const WindPictures::Picture* p : {&plain, &flutter}) {
            const FPoint pinned = p->Displaced(p->vertices[1]);
            EXPECT_EQ(pinned.x, 3.0f);
            EXPECT_EQ(pinned.y, 4.0f);
        }
        // Even at weight 1 nothing moves, as there is neither a wind nor a bend scale.
        const WindPictures::Picture& calm = set.Pictures()[2];
        EXPECT_EQ(calm.Displaced(calm.vertices[0]).x, 3.0f);
        EXPECT_EQ(calm.Displaced(calm.vertices[0]).y, 4.0f);
    }
    // The wind loops: at time 0 and just before 1 it blows alike.
    EXPECT_NEAR(w.forceX.getGlobalFrame(0.0f), w.forceX.getGlobalFrame(0.9999f), 0.01f);
}

TEST_F(WindPicturesTest, AStripDrawsItsCompleteQuadsTwoVerticesApart)
{
    struct Case {
        int vertices;
        int quads;
    };
    // Quad k uses the vertices 2k to 2k + 3 and shares a pair with the next one. Four vertices
    // make the first quad and two more make another; an odd one at the end is ignored.
    for (const Case c : {Case{3, 0}, Case{4, 1}, Case{5, 1}, Case{6, 2}, Case{7, 2}}) {
        SCOPED_TRACE(c.vertices);
        WindPictures set(Element("<R><Pictures><Picture x='100' y='100' texture='WindCurtain'>" + Strip(c.vertices) +
                                 "</Picture></Pictures></R>"));
        EXPECT_EQ(Only(set).QuadCount(), c.quads);
        Clear();
        set.Draw();
        // Quad k covers x from 100 + 50 k to 150 + 50 k.
        for (int k = 0; k < 3; ++k) {
            // The probe is the middle of where quad k would be, also past the last one, so a quad
            // too many is noticed too.
            const uint32_t pixel = Pixel(125 + 50 * k, 120);
            if (k < c.quads)
                ExpectColor(pixel, 255, 255, 255);
            else
                ExpectColor(pixel, 0, 0, 0);
        }
        // The strip is 40 high from y 100, so y 145 lies below it.
        ExpectColor(Pixel(125, 145), 0, 0, 0);
    }
}

TEST_F(WindPicturesTest, ThePullOfTheWindShowsInTheDrawing)
{
    // With a single force the wind is constant, so the drawing is known at time 0 without an
    // Update.
    WindPictures set(Element("<R><Winds><Wind name='w'><Force x='30' y='0'/></Wind></Winds><Pictures>"
                             "<Picture x='100' y='100' wind='w' texture='WindCurtain'>"
                             "<Vertex x='0' y='0' w='0' i='0'/><Vertex x='0' y='40' w='1' i='1'/>"
                             "<Vertex x='50' y='0' w='0' i='2'/><Vertex x='50' y='40' w='1' i='3'/></Picture>"
                             "</Pictures></R>"));
    Clear();
    set.Draw();
    // The top edge runs from x 130 to 180, the bottom one from 100 to 150.
    ExpectColor(Pixel(105, 102), 255, 255, 255);
    // The shift grows with the weight along y: at y 137 it is 30 * 37 / 40, about 28. That row
    // covers x 128 to 178, so 105 is empty and 175 filled, the reverse of the row at y 102.
    ExpectColor(Pixel(105, 137), 0, 0, 0);
    ExpectColor(Pixel(175, 137), 255, 255, 255);
    ExpectColor(Pixel(175, 102), 0, 0, 0);
}

TEST_F(WindPicturesTest, APictureWithoutTextureAdvancesButOnlyTheDebugViewShowsIt)
{
    WindPictures set(Element("<R><Pictures><Picture x='200' y='200'>" + Strip(4) +
                             "</Picture></Pictures></R>"));
    EXPECT_EQ(Only(set).texture, nullptr);
    set.Update(0.25f);
    EXPECT_FLOAT_EQ(Only(set).time, 0.25f);
    Clear();
    set.Draw();
    // This is the middle of the quad, which would be covered if the picture were drawn without its
    // texture.
    ExpectColor(Pixel(225, 220), 0, 0, 0);
    set.DrawDebug();
    // A red mark of 3 x 3 on each corner.
    for (const IPoint corner : {IPoint(200, 200), IPoint(250, 200), IPoint(200, 240), IPoint(250, 240)}) {
        SCOPED_TRACE(std::to_string(corner.x) + "," + std::to_string(corner.y));
        bool red = false;
        // One red pixel around the corner is enough, so the test does not depend on how the mark
        // is centred.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                red = red || Pixel(corner.x + dx, corner.y + dy) == 0xFFFF0000u;
        EXPECT_TRUE(red);
    }
    // The debug view marks the corners but does not fill the quad.
    ExpectColor(Pixel(225, 220), 0, 0, 0);
}

TEST_F(WindPicturesTest, AFileThatDoesNotLoadLeavesTheSetEmpty)
{
    std::ofstream("MenuAnimation.xml", std::ios::binary)
        << "<Menu><Pictures><Picture texture='WindCurtain'>" + Strip(6) + "</Picture></Pictures></Menu>";
    WindPictures set("MenuAnimation.xml");
    EXPECT_EQ(Only(set).vertices.size(), 6u);
    // A failed load must not keep the old picture: the set is emptied although there is nothing to
    // put in its place.
    EXPECT_FALSE(set.LoadFromFile("Missing.xml"));
    EXPECT_TRUE(set.Pictures().empty());
    std::ofstream("Broken.xml", std::ios::binary) << "<Menu><Pictures>";
    EXPECT_FALSE(set.LoadFromFile("Broken.xml"));
    // The set is empty by now, and all three calls have to accept that.
    set.Update(0.1f);
    set.Draw();
    set.DrawDebug();

    // A vertex short of an attribute is logged once for its picture; the rest read 0.
    files_test::LogCapture log;
    set.Load(Element("<R><Pictures><Picture/><Picture><Vertex x='1'/><Vertex/></Picture></Pictures></R>"));
    // Pictures are counted from 1 in the message. The first has no vertices and causes none; the
    // second has two incomplete vertices but is reported once.
    EXPECT_EQ(log.Count("Wind-bent picture 2: a vertex lacks"), 1) << log.Text();
    EXPECT_EQ(set.Pictures()[1].vertices[0].x, 1.0f);
    EXPECT_EQ(set.Pictures()[1].vertices[0].weight, 0.0f);
}

}  // namespace
