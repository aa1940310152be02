// Rectangles and oriented rectangles in the current colour, drawn with the
// bound texture and read back.
#include <functional>

#include "render/Draw2D.h"
#include "texture_helpers.h"

namespace {

using namespace texturetest;
using Render::device;

using Form = std::pair<const char*, std::function<void()>>;

// Draws each form alone on a black corner of 100 x 100 with the texture bound
// and hands what it drew to the check.
class Rectangles : public DeviceTest {
protected:
    void DrawEach(Render::Texture& texture, const std::vector<Form>& forms,
                  const std::function<void(const Render::FrameImage&)>& check) {
        for (const Form& form : forms) {
            SCOPED_TRACE(form.first);
            FillRect(0, 0, 100, 100, kBlack);
            texture.Bind(0, 0);
            form.second();
            check(Render::ReadFrame(0, 0, 100, 100));
        }
    }
};

// Every rectangle form puts the texture upright on (20, 30, 40, 20), (uStart,
// vStart) at the corner (x, y).
TEST_F(Rectangles, EveryFormDrawsTheSameQuad) {
    const FRect whole(0, 1, 0, 1);
    const std::vector<Form> forms = {
        {"DrawRect", [] { Render::DrawRect(IRect(20, 30, 40, 20)); }},
        {"DrawFRect", [] { Render::DrawFRect(20, 30, 40, 20); }},
        {"DrawRectUVxywh", [] { Render::DrawRectUVxywh(20, 30, 40, 20, 0, 1, 0, 1); }},
        {"DrawRectUV", [&] { Render::DrawRectUV(IRect(20, 30, 40, 20), whole); }},
        {"DrawRectUVRef", [&] { Render::DrawRectUVRef(IRect(20, 30, 40, 20), whole); }},
        {"DrawFRectUV", [&] { Render::DrawFRectUV(FRect(20, 60, 30, 50), whole); }},
        {"DrawFRectUVxywh", [&] { Render::DrawFRectUVxywh(20, 30, 40, 20, whole); }},
        {"DrawFRectOriented", [] { Render::DrawFRectOriented(20, 30, 40, 20, 0); }},
        {"DrawRectOriented", [] { Render::DrawRectOriented(IRect(20, 30, 40, 20), 0); }},
        {"DrawRectUVOriented", [] { Render::DrawRectUVOriented(IRect(20, 30, 40, 20), 0, 1, 0, 1, 0); }},
        {"DrawRectUVOrientedRef", [&] { Render::DrawRectUVOrientedRef(IRect(20, 30, 40, 20), whole, 0); }},
    };
    auto texture = MakeQuadrantTexture(1);
    texture->Upload();
    DrawEach(*texture, forms, [](const Render::FrameImage& frame) {
        EXPECT_EQ(IRect(20, 30, 40, 20), DrawnArea(frame));
        EXPECT_EQ(kUpright, ReadQuadrants(frame, 20, 30, 40, 20));
    });
    texture->Release();
}

// The UV rectangle reaches the device unchanged: reversed u mirrors, and the
// inset form samples only the inner texels.
TEST_F(DeviceTest, RectangleUVsAreUsedAsGiven) {
    auto texture = MakeQuadrantTexture(1);
    texture->Upload();
    texture->Bind(0, 0);
    Render::DrawRectUV(IRect(10, 10, 40, 40), FRect(1, 0, 0, 1));
    EXPECT_EQ((Quadrants{kGreen, kRed, kWhite, kBlue}), ReadQuadrants(Render::ReadFrame(), 10, 10, 40, 40));
    texture->Release();

    // Columns 0..3 of a 4 x 1 texture; UV 0.25..0.75 shows columns 1 and 2.
    const uint32_t columns[4] = {kRed, kGreen, kBlue, kWhite};
    auto strip = MakeTexture(4, 1, [&](int x, int) { return columns[x]; });
    strip->filter = 0;
    strip->Upload();
    strip->Bind(0, 0);
    Render::DrawFRectInsetUV(100, 10, 40, 10, 0.25f);
    const Render::FrameImage frame = Render::ReadFrame();
    EXPECT_EQ(kGreen, frame.At(101, 15));
    EXPECT_EQ(kGreen, frame.At(119, 15));
    EXPECT_EQ(kBlue, frame.At(120, 15));
    EXPECT_EQ(kBlue, frame.At(139, 15));
    strip->Release();
}

// Tiled forms cover w x rx by h x ry and repeat a wrapping texture.
TEST_F(Rectangles, TiledFormsRepeatTheTexture) {
    const std::vector<Form> forms = {
        {"DrawRectTiled", [] { Render::DrawRectTiled(10, 20, 16, 10, 2, 3); }},
        {"DrawRectTiledXYWH", [] { Render::DrawRectTiledXYWH(10, 20, 16, 10, 2, 3); }},
        {"DrawIRectTiled", [] { Render::DrawIRectTiled(IRect(10, 20, 16, 10), 2, 3); }},
    };
    auto texture = MakeQuadrantTexture(1);
    texture->SetAddressMode(0);
    texture->Upload();
    DrawEach(*texture, forms, [](const Render::FrameImage& frame) {
        EXPECT_EQ(IRect(10, 20, 32, 30), DrawnArea(frame));
        for (int ty = 0; ty < 3; ++ty)
            for (int tx = 0; tx < 2; ++tx)
                EXPECT_EQ(kUpright, ReadQuadrants(frame, 10 + 16 * tx, 20 + 10 * ty, 16, 10))
                    << "tile " << tx << ", " << ty;
    });
    texture->Release();
}

using OrientedRectangles = OrientationTest;

TEST_P(OrientedRectangles, TurnTheTexture) {
    const int mode = GetParam();
    auto texture = MakeQuadrantTexture(1);
    texture->Upload();
    texture->Bind(0, 0);
    Render::DrawRectOriented(IRect(10, 10, 40, 40), mode);
    Render::DrawFRectOriented(60, 10, 40, 40, mode);
    Render::DrawRectUVOriented(IRect(110, 10, 40, 40), 0, 1, 0, 1, mode);
    const Render::FrameImage frame = Render::ReadFrame();
    for (int x : {10, 60, 110}) EXPECT_EQ(kTurned[mode], ReadQuadrants(frame, x, 10, 40, 40)) << "at " << x;
    texture->Release();
}

INSTANTIATE_TEST_SUITE_P(Modes, OrientedRectangles, ::testing::Range(0, 4), OrientationName);

// Modes outside 0..3 draw nothing, and nothing at all is drawn while the
// current alpha is 0, even where blending would show it.
TEST_F(DeviceTest, UnknownModesAndZeroAlphaDrawNothing) {
    device->SetBlendMode(Render::BLEND_REPLACE);
    for (int mode : {4, -1}) {
        Render::DrawRectOriented(IRect(10, 10, 40, 40), mode);
        Render::DrawFRectOriented(10, 10, 40, 40, mode);
    }
    EXPECT_EQ(0, DrawnArea(Render::ReadFrame(0, 0, 200, 100)).width);

    // Without the alpha test a quad of alpha 0 the device gets does show.
    device->SetAlphaTest(0);
    FillRect(150, 10, 10, 10, 0x00FFFFFFu);
    ASSERT_EQ(IRect(150, 10, 10, 10), DrawnArea(Render::ReadFrame(0, 0, 200, 100)));
    device->SetColorARGB(0x00FFFFFFu);
    Render::DrawRect(IRect(10, 10, 40, 40));
    Render::DrawFRectUV(FRect(10, 50, 10, 50), FRect(0, 1, 0, 1));
    Render::DrawRectTiled(10, 10, 4, 4, 2, 2);
    Render::DrawRectOriented(IRect(10, 10, 40, 40), 1);
    EXPECT_EQ(IRect(150, 10, 10, 10), DrawnArea(Render::ReadFrame(0, 0, 200, 100)));

    device->SetColorARGB(0x01FFFFFFu);  // the smallest visible alpha draws
    Render::DrawRect(IRect(10, 10, 40, 40));
    EXPECT_EQ(IRect(10, 10, 40, 40), DrawnArea(Render::ReadFrame(0, 0, 100, 100)));
    device->SetBlendMode(Render::BLEND_ALPHA);
    device->SetAlphaTest(1);
}

}  // namespace
