/*
 * Checks the particle module's text helpers and shared error text, then how a picture's alpha
 * becomes weighted emission points. MaskPicture builds pictures in memory from an alpha function,
 * so the mask tests need neither files nor a device. BuildFromTexture groups pixels into buckets
 * by alpha level, and RandomPoint draws from those buckets. The drawing tests therefore depend on
 * the grouping and centring that the build tests pin down.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>

#include "foundation/Random.h"
#include "particles/EmitterMask.h"
#include "particles/ParticleModule.h"
#include "render/Texture.h"

namespace {

// A texture whose own pixel copy is w x h pixels of the given alpha per pixel
// (x, y from the bottom-left), logical size w x h.
template <class Alpha>
std::unique_ptr<Render::Texture> MaskPicture(int w, int h, Alpha alpha)
{
    auto texture = std::make_unique<Render::Texture>();
    Render::Image& image = texture->image;
    image.width = uint32_t(w);
    image.height = uint32_t(h);
    image.bytesPerPixel = 4;
    image.pixelFormat = Render::PIXEL_8888;
    image.pixels.reset(new unsigned char[std::size_t(w) * h * 4]);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &image.pixels[(std::size_t(y) * w + x) * 4];
            // Colour is the same in every pixel, so only alpha can tell one pixel from another.
            p[0] = p[1] = p[2] = 200;
            p[3] = std::uint8_t(alpha(x, y));
        }
    texture->width = texture->allocatedWidth = w;
    texture->height = texture->allocatedHeight = h;
    return texture;
}

} // namespace

TEST(ParticleTextureName, Normalises)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // The folder prefix is dropped whatever its case or slash style, but only when a separator
    // follows it. Runs of either slash become one '/', with or without the prefix.
    const Case cases[] = {
        {"Textures/Particles/spark.png", "spark.png"},
        {"TEXTURES\\Particles//spark.png", "spark.png"},
        {"textures//particles\\sub\\dot.png", "sub/dot.png"},
        {"Textures/Particles/", ""},
        {"textures/particles", "textures/particles"},
        {"Other\\\\pics/spark.png", "Other/pics/spark.png"},
        {"spark.png", "spark.png"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormaliseParticleTextureName(c.in), c.out) << c.in;
}

TEST(ParticleModule, LastErrorIsSharedAcrossThreads)
{
    // The text is set on one thread and read on another after the join; a thread-local store would
    // still read as empty here.
    std::thread loader([] { SetParticleLastError("Unsupported effect version: fx.xml"); });
    loader.join();
    EXPECT_EQ(GetParticleLastError(), "Unsupported effect version: fx.xml");
    // The text outlives the test, so it is emptied for whichever test runs next.
    SetParticleLastError("");
    EXPECT_EQ(GetParticleLastError(), "");
}

TEST(ParticleModule, FloatsInTheStreamForm)
{
    // The form keeps six significant digits and turns to an exponent for large values, so 1234567
    // loses its last digit.
    EXPECT_EQ(ParticleFloatText(0.5f), "0.5");
    EXPECT_EQ(ParticleFloatText(300.0f), "300");
    EXPECT_EQ(ParticleFloatText(1.0f / 3.0f), "0.333333");
    EXPECT_EQ(ParticleFloatText(1234567.0f), "1.23457e+06");
    EXPECT_EQ(ParticleFloatText(-12.7f), "-12.7");
}

TEST(EmitterMaskBuild, OpaqueSquareIsOneBucketAroundTheCentre)
{
    EmitterMask mask;
    mask.BuildFromTexture(*MaskPicture(3, 3, [](int, int) { return 255; }));
    ASSERT_EQ(mask.Buckets().size(), 1u);
    const EmitterMask::Bucket& bucket = mask.Buckets()[0];
    // A bucket weighs its level times its pixel count, here 255 * 9 = 2295. Points count from the
    // centre, so a 3 x 3 picture spans -1..1 from bottom-left to top-right.
    EXPECT_EQ(bucket.weight, 2295.0f);
    EXPECT_EQ(mask.Total(), 2295.0f);
    ASSERT_EQ(bucket.points.size(), 9u);
    EXPECT_EQ(bucket.points.front().x, -1);
    EXPECT_EQ(bucket.points.front().y, -1);
    EXPECT_EQ(bucket.points.back().x, 1);
    EXPECT_EQ(bucket.points.back().y, 1);
}

TEST(EmitterMaskBuild, LevelsWindowAndOrder)
{
    // Row 0: transparent, alpha 26, alpha 255; row 1: alpha 25, 51, 52.
    const int alphas[2][3] = {{0, 26, 255}, {25, 51, 52}};
    EmitterMask mask;
    mask.BuildFromTexture(*MaskPicture(3, 2, [&](int x, int y) { return alphas[y][x]; }));
    ASSERT_EQ(mask.Buckets().size(), 4u);
    // Alphas are rounded up to a level: 26 goes to 51 and 52 goes to 76, while 25 and 51 stay.
    // Alpha 0 makes no bucket, and buckets run from faint to bright.
    const float levels[] = {25, 51, 76, 255};
    const std::size_t counts[] = {1, 2, 1, 1};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(mask.Buckets()[i].weight, levels[i] * float(counts[i])) << i;
        EXPECT_EQ(mask.Buckets()[i].points.size(), counts[i]) << i;
    }
    // Alpha 26 shares level 51 with alpha 51.
    EXPECT_EQ(mask.Buckets()[1].points[0].x, 0);
    EXPECT_EQ(mask.Buckets()[1].points[0].y, -1);

    EmitterMask window;
    // The window tests the pixel's own alpha, not its level. Alpha 26 is left out although its
    // level 51 lies inside 30..60, and 52 is kept although its level 76 lies outside.
    window.alphaMin = 30;
    window.alphaMax = 60;
    window.BuildFromTexture(*MaskPicture(3, 2, [&](int x, int y) { return alphas[y][x]; }));
    ASSERT_EQ(window.Buckets().size(), 2u); // 51 and 52 only
    EXPECT_EQ(window.Total(), 51.0f + 76.0f);

    EmitterMask none;
    none.BuildFromTexture(*MaskPicture(2, 2, [](int, int) { return 0; }));
    EXPECT_TRUE(none.Buckets().empty());
    math::SeedRand(5);
    // A mask without buckets yields the origin instead of indexing into nothing.
    EXPECT_EQ(none.RandomPoint(1.0f).x, 0.0f);
    EXPECT_EQ(none.RandomPoint(1.0f).y, 0.0f);
}

TEST(EmitterMaskBuild, OnlyTheLogicalPartOfAPaddedPicture)
{
    auto picture = MaskPicture(4, 4, [](int, int) { return 255; });
    picture->width = 3; // drawn at 3 x 2 of the 4 x 4 allocation
    picture->height = 2;
    EmitterMask mask;
    mask.BuildFromTexture(*picture);
    ASSERT_EQ(mask.Buckets().size(), 1u);
    EXPECT_EQ(mask.Buckets()[0].points.size(), 6u);

    auto noPixels = MaskPicture(2, 2, [](int, int) { return 255; });
    // The mask still holds the six points from above, so this also shows that a build without
    // pixels drops the earlier result.
    noPixels->image.pixels.reset();
    mask.BuildFromTexture(*noPixels);
    EXPECT_TRUE(mask.Buckets().empty());
}

TEST(EmitterMaskPoint, DrawsInsideAPixelAndScales)
{
    EmitterMask mask;
    mask.BuildFromTexture(*MaskPicture(3, 3, [](int x, int y) { return x == 2 && y == 0 ? 255 : 0; }));
    mask.SetScaleY(2.0f);
    for (int i = 0; i < 20; ++i) {
        // The only opaque pixel is point (1, -1), covering 1..2 by -1..0. With the 1.5 argument
        // and the Y scale of 2, draws fall in 1.5..3 across and -3..0 down.
        const FPoint p = mask.RandomPoint(1.5f);
        EXPECT_GE(p.x, 1.0f * 1.5f);
        EXPECT_LT(p.x, 2.0f * 1.5f);
        EXPECT_GE(p.y, -1.0f * 2.0f * 1.5f);
        EXPECT_LT(p.y, 0.0f);
    }
    // A negative scale is clamped to zero, which collapses every draw onto x = 0 rather than
    // mirroring it.
    mask.SetScaleX(-2.0f);
    EXPECT_EQ(mask.GetScaleX(), 0.0f);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(mask.RandomPoint(1.0f).x, 0.0f);
}

TEST(EmitterMaskPoint, WeightsFollowTheLevels)
{
    // One pixel at level 25, one at 255: the bright one is drawn about ten times as often.
    EmitterMask mask;
    mask.BuildFromTexture(*MaskPicture(2, 1, [](int x, int) { return x == 0 ? 20 : 255; }));
    math::SeedRand(11);
    int bright = 0;
    const int draws = 2800;
    // In a picture two pixels wide the faint pixel covers x -1..0 and the bright one 0..1, so the
    // sign of x tells which was drawn. The expected share is 255 / 280, about 0.91.
    for (int i = 0; i < draws; ++i)
        bright += mask.RandomPoint(1.0f).x >= 0.0f ? 1 : 0;
    EXPECT_NEAR(double(bright) / draws, 255.0 / 280.0, 0.03);
}
