// The drawing slots of textures, partial textures and the video texture, read
// back from the headless device.
#include <functional>

#include "render/YuvTexture.h"
#include "texture_helpers.h"

namespace {

using namespace texturetest;
using Render::device;

struct SlotCase {
    const char* name;
    std::function<void(Render::Texture&)> draw;
    IRect area;  // where the upright picture lands
};

// Each slot binds the texture itself and draws it upright where it says.
TEST_F(DeviceTest, EveryDrawingSlotBindsAndDrawsUpright) {
    const FRect whole(0, 1, 0, 1);
    const std::vector<SlotCase> cases = {
        {"DrawAt", [](Render::Texture& t) { t.DrawAt(FPoint(10, 20), 0); }, IRect(10, 20, 8, 8)},
        {"DrawAtFloat", [](Render::Texture& t) { t.DrawAtFloat(FPoint(10, 20)); }, IRect(10, 20, 8, 8)},
        {"DrawRectUV", [&](Render::Texture& t) { t.DrawRectUV(10, 20, 16, 12, whole); }, IRect(10, 20, 16, 12)},
        {"DrawInRect", [&](Render::Texture& t) { t.DrawInRect(IRect(10, 20, 16, 12), whole); },
         IRect(10, 20, 16, 12)},
        {"DrawInRectUV", [](Render::Texture& t) { t.DrawInRectUV(IRect(10, 20, 16, 12), 0, 1, 0, 1); },
         IRect(10, 20, 16, 12)},
        {"DrawAtOriented", [](Render::Texture& t) { t.DrawAtOriented(IPoint(10, 20), 0); }, IRect(10, 20, 8, 8)},
        {"DrawInRectAt", [](Render::Texture& t) { t.DrawInRectAt(IPoint(4, -6), IRect(6, 26, 16, 12)); },
         IRect(10, 20, 16, 12)},
        {"Draw", [](Render::Texture& t) { t.Draw(IPoint(10, 20)); }, IRect(10, 20, 8, 8)},
        {"DrawTiled", [](Render::Texture& t) { t.DrawTiled(FPoint(10, 20), 1, 1); }, IRect(10, 20, 8, 8)},
        {"DrawTiledAt", [](Render::Texture& t) { t.DrawTiledAt(IPoint(10, 20), 1, 1); }, IRect(10, 20, 8, 8)},
    };
    auto texture = MakeQuadrantTexture(4);
    texture->Upload();
    for (const SlotCase& c : cases) {
        FillRect(0, 0, 100, 100, kBlack);
        device->EnableTexturing(false);  // nothing bound: the slot must bind
        c.draw(*texture);
        const Render::FrameImage frame = Render::ReadFrame(0, 0, 100, 100);
        EXPECT_EQ(c.area, DrawnArea(frame)) << c.name;
        EXPECT_EQ(kUpright, ReadQuadrants(frame, c.area.x, c.area.y, c.area.width, c.area.height)) << c.name;
        EXPECT_EQ(texture.get(), device->GetBoundTexture()) << c.name;
    }
    texture->Release();
}

// A 6 x 6 picture padded to 8 x 8: the logical-size slots show the picture
// alone (UV 0..0.75), the allocated-size slots the whole texture.
TEST_F(DeviceTest, PaddedPictureUsesItsUVScale) {
    auto texture = MakeTexture(8, 8, [](int x, int y) { return x < 6 && y < 6 ? QuadrantTexel(x, y, 3) : kBlack; });
    texture->filter = 0;
    texture->width = texture->height = 6;
    texture->uvScaleX = texture->uvScaleY = 0.75f;
    texture->hasUVScale = true;
    texture->Upload();

    texture->Draw(IPoint(10, 10));
    texture->DrawAtFloat(FPoint(30, 10));
    texture->DrawInRectAt(IPoint(50, 0), IRect(0, 10, 12, 12));  // stretched twofold
    Render::FrameImage frame = Render::ReadFrame(0, 0, 100, 40);
    EXPECT_EQ(kUpright, ReadQuadrants(frame, 10, 10, 6, 6));
    EXPECT_EQ(kUpright, ReadQuadrants(frame, 30, 10, 6, 6));
    EXPECT_EQ(kUpright, ReadQuadrants(frame, 50, 10, 12, 12));
    EXPECT_EQ(kBlack, frame.At(16, 10));
    EXPECT_EQ(kWhite, frame.At(61, 21));

    FillRect(0, 0, 100, 40, kBlack);
    texture->DrawAt(FPoint(10, 10), 0);  // all 8 x 8, the padding black
    frame = Render::ReadFrame(0, 0, 100, 40);
    EXPECT_EQ(IRect(10, 10, 6, 6), DrawnArea(frame));
    EXPECT_EQ(kWhite, frame.At(15, 15));
    texture->Release();
}

using TextureOrientations = OrientationTest;

TEST_P(TextureOrientations, TurnTheWholeTexture) {
    const int mode = GetParam();
    auto texture = MakeQuadrantTexture(4);
    texture->Upload();
    EXPECT_EQ(1, texture->DrawAt(FPoint(10, 10), mode));
    EXPECT_EQ(1, texture->DrawAtOriented(IPoint(30, 10), mode));
    const Render::FrameImage frame = Render::ReadFrame();
    EXPECT_EQ(kTurned[mode], ReadQuadrants(frame, 10, 10, 8, 8));
    EXPECT_EQ(kTurned[mode], ReadQuadrants(frame, 30, 10, 8, 8));
    texture->Release();
}

INSTANTIATE_TEST_SUITE_P(Modes, TextureOrientations, ::testing::Range(0, 4), OrientationName);

// A turned picture whose logical size is below the allocated one is moved so
// that its picture part stays at the point: mode 1 moves y by logical width -
// allocated width, 2 moves x by the same, 3 moves x by logical height -
// allocated height. Mode 4 draws nothing.
TEST_F(DeviceTest, TurnedPaddedPictureMovesByItsPadding) {
    auto texture = MakeTexture(8, 8, [](int, int) { return kWhite; });
    texture->width = 6;   // 2 short of the allocated width
    texture->height = 5;  // 3 short
    texture->Upload();
    const struct {
        int mode;
        IRect area;
    } cases[] = {{0, IRect(20, 20, 8, 8)}, {1, IRect(20, 18, 8, 8)}, {2, IRect(18, 20, 8, 8)}, {3, IRect(17, 20, 8, 8)}};
    for (const auto& c : cases) {
        for (bool integer : {false, true}) {
            FillRect(0, 0, 60, 60, kBlack);
            if (integer)
                texture->DrawAtOriented(IPoint(20, 20), c.mode);
            else
                texture->DrawAt(FPoint(20, 20), c.mode);
            EXPECT_EQ(c.area, DrawnArea(Render::ReadFrame(0, 0, 60, 60))) << "mode " << c.mode << " int " << integer;
        }
    }
    FillRect(0, 0, 60, 60, kBlack);
    EXPECT_EQ(0, texture->DrawAt(FPoint(20, 20), 4));
    EXPECT_EQ(0, texture->DrawAtOriented(IPoint(20, 20), 4));
    device->SetColorARGB(0x00FFFFFFu);
    EXPECT_EQ(0, texture->DrawAt(FPoint(20, 20), 0));
    texture->Draw(IPoint(20, 20));
    device->SetColorARGB(0xFFFFFFFFu);
    EXPECT_EQ(0, DrawnArea(Render::ReadFrame(0, 0, 60, 60)).width);
    texture->Release();
}

TEST_F(DeviceTest, TiledDrawsRepeatThePicture) {
    auto texture = MakeQuadrantTexture(4);
    texture->SetAddressMode(0);
    texture->Upload();
    texture->DrawTiled(FPoint(10, 10), 2, 3);
    texture->DrawTiledAt(IPoint(40, 10), 3, 1.5f);
    const Render::FrameImage frame = Render::ReadFrame(0, 0, 80, 40);
    for (int ty = 0; ty < 3; ++ty)
        for (int tx = 0; tx < 2; ++tx)
            EXPECT_EQ(kUpright, ReadQuadrants(frame, 10 + 8 * tx, 10 + 8 * ty, 8, 8)) << tx << ", " << ty;
    for (int tx = 0; tx < 3; ++tx) EXPECT_EQ(kUpright, ReadQuadrants(frame, 40 + 8 * tx, 10, 8, 8)) << tx;
    EXPECT_EQ(kRed, frame.At(40, 18));  // half a tile more on top
    EXPECT_EQ(kBlack, frame.At(40, 22));
    texture->Release();
}

// An atlas of unique texels with a 6 x 4 frame content at (4, 2) from its top
// left; the untrimmed frame is 10 x 8 with the content at (1, 2).
class PartialDrawing : public DeviceTest {
protected:
    static uint32_t AtlasTexel(int x, int y) { return 0xFF000000u | uint32_t(x * 16) << 16 | uint32_t(y * 16) << 8 | 0x40u; }

    void SetUp() override {
        DeviceTest::SetUp();
        atlas_ = MakeTexture(16, 16, AtlasTexel);
        atlas_->filter = 0;
        atlas_->Upload();
        frame_ = std::make_unique<Render::PartialTexture>(atlas_.get(), 4, 2, 6, 4, 1, 2, 10, 8);
    }
    void TearDown() override {
        frame_.reset();
        atlas_->Release();
        atlas_.reset();
        DeviceTest::TearDown();
    }

    // The content 1:1 at (x, y): atlas columns 4..9, rows 10..13 from the bottom.
    void ExpectContentAt(const Render::FrameImage& frame, int x, int y) {
        EXPECT_EQ(IRect(x, y, 6, 4), DrawnArea(frame));
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 6; ++i) ASSERT_EQ(AtlasTexel(4 + i, 10 + j), frame.At(x + i, y + j)) << i << ", " << j;
    }

    std::unique_ptr<Render::Texture> atlas_;
    std::unique_ptr<Render::PartialTexture> frame_;
};

// The margins are clipped off: the content lands at its place inside the frame
// (1 from the left, 2 from the bottom), one pixel per frame pixel.
TEST_F(PartialDrawing, DrawsOnlyItsContentAtItsPlaceInTheFrame) {
    const std::vector<std::pair<const char*, std::function<void()>>> draws = {
        {"Draw", [&] { frame_->Draw(IPoint(20, 20)); }},
        {"DrawAtFloat", [&] { frame_->DrawAtFloat(FPoint(20, 20)); }},
        {"DrawAt", [&] { frame_->DrawAt(FPoint(20, 20), 0); }},
        {"DrawAtOriented", [&] { frame_->DrawAtOriented(IPoint(20, 20), 0); }},
        {"DrawInRectAt", [&] { frame_->DrawInRectAt(IPoint(10, 10), IRect(10, 10, 10, 8)); }},
        {"DrawInRect", [&] { frame_->DrawInRect(IRect(20, 20, 10, 8), FRect(0, 1, 0, 1)); }},
        {"DrawInRectUV", [&] { frame_->DrawInRectUV(IRect(20, 20, 10, 8), 0, 1, 0, 1); }},
        {"DrawRectUV", [&] { frame_->DrawRectUV(20, 20, 10, 8, FRect(0, 1, 0, 1)); }},
        {"DrawTiled", [&] { frame_->DrawTiled(FPoint(20, 20), 1, 1); }},
    };
    for (const auto& d : draws) {
        SCOPED_TRACE(d.first);
        FillRect(0, 0, 60, 60, kBlack);
        device->EnableTexturing(false);
        d.second();
        ExpectContentAt(Render::ReadFrame(0, 0, 60, 60), 21, 22);
        EXPECT_EQ(atlas_->deviceTexture, frame_->deviceTexture);
    }
}

// Repeats beyond the frame never move an edge past the content: the right
// margin is cut once, the content stretches over the rest.
TEST_F(PartialDrawing, TiledFrameStopsAtTheContent) {
    frame_->DrawTiled(FPoint(20, 20), 2, 1);
    EXPECT_EQ(IRect(21, 22, 16, 4), DrawnArea(Render::ReadFrame(0, 0, 80, 60)));
}

// The frame binds only while it is not bound: after another texture was bound
// a draw binds it again, and a second draw keeps that binding.
TEST_F(PartialDrawing, RebindsAfterAnotherTextureWasBound) {
    frame_->Draw(IPoint(20, 20));
    EXPECT_TRUE(frame_->bound);
    EXPECT_EQ(frame_.get(), device->GetBoundTexture());
    atlas_->Bind(0, 0);
    EXPECT_FALSE(frame_->bound);
    FillRect(0, 0, 60, 60, kBlack);
    frame_->Draw(IPoint(20, 20));
    EXPECT_EQ(frame_.get(), device->GetBoundTexture());
    frame_->Draw(IPoint(20, 20));
    ExpectContentAt(Render::ReadFrame(0, 0, 60, 60), 21, 22);
}

// Hit tests in frame pixels (y from the bottom): the margins are transparent,
// the content asks the atlas at the matching atlas pixel.
TEST_F(PartialDrawing, HitTestsFollowTheContentAndTheAtlasMask) {
    for (const IPoint p : {IPoint(0, 3), IPoint(7, 3), IPoint(3, 1), IPoint(3, 6), IPoint(-1, 3)})
        EXPECT_TRUE(frame_->IsTransparentAt(p.x, p.y)) << p.x << ", " << p.y;
    EXPECT_FALSE(frame_->IsTransparentAt(1, 2));
    EXPECT_FALSE(frame_->IsTransparentAt(6, 5));
    EXPECT_TRUE(frame_->HitTestPoint(IPoint(6, 5)));

    // A mask on the atlas opaque only at atlas pixel (5, 11): frame (2, 3).
    Render::Image& image = atlas_->image;
    image.maskWidth = image.maskHeight = 16;
    image.mask.assign(2 * 16, 0);
    image.mask[11 * 2 + 0] = 1 << 5;
    image.maskValid = true;
    atlas_->biteMask = true;
    EXPECT_TRUE(frame_->HitTest(2, 3));
    EXPECT_FALSE(frame_->HitTest(3, 3));
    EXPECT_FALSE(frame_->HitTest(2, 2));
}

// Without a mask every pixel of the picture is opaque; outside it none is,
// including the column and row at the logical size.
TEST(TextureHitTest, OpaqueInsideTransparentOutside) {
    Render::Texture texture;
    texture.width = 30;
    texture.height = 20;
    for (const IPoint p : {IPoint(0, 0), IPoint(29, 19), IPoint(15, 7)}) {
        EXPECT_FALSE(texture.IsTransparentAt(p.x, p.y));
        EXPECT_TRUE(texture.HitTest(p.x, p.y));
        EXPECT_TRUE(texture.HitTestPoint(p));
    }
    for (const IPoint p : {IPoint(-1, 0), IPoint(0, -1), IPoint(30, 0), IPoint(0, 20)}) {
        EXPECT_TRUE(texture.IsTransparentAt(p.x, p.y)) << p.x << ", " << p.y;
        EXPECT_FALSE(texture.HitTestPoint(p));
    }
}

// --- video frames

// A 320 x 240 frame allocates 512 x 256 whatever the device needs, and starts
// black.
TEST_F(DeviceTest, VideoTextureAllocatesPowersOfTwo) {
    device->ForcePow2Textures(false);
    Render::YuvTexture video(0, 0, 320, 240);
    EXPECT_EQ(512, video.allocatedWidth);
    EXPECT_EQ(256, video.allocatedHeight);
    EXPECT_EQ(320, video.width);
    EXPECT_EQ(240, video.height);
    EXPECT_FLOAT_EQ(320.0f / 512, video.uvScaleX);
    EXPECT_FLOAT_EQ(240.0f / 256, video.uvScaleY);
    EXPECT_TRUE(video.hasUVScale);
    EXPECT_TRUE(video.dynamic);
    EXPECT_NE(0u, video.deviceTexture);
    FillRect(0, 0, 400, 300, 0xFF808080u);
    video.DrawFrame(10, 10, 320, 240);
    EXPECT_EQ(kBlack, Pixel(100, 100));
    video.Release();
}

// A frame of four colour bands (top to bottom: white, red, grey, blue) shows
// upright, the picture offset taken back, each colour within the rounding of
// the fixed-point tables (grey is exact: U = V = 128 adds nothing).
TEST_F(DeviceTest, VideoFrameShowsItsColoursUpright) {
    const int w = 64, h = 48, cw = 32, ch = 24;
    const int stride = 80, chromaStride = 40;  // rows with padding at their ends
    // Y, U, V of the four bands (full-range BT.601).
    const int bands[4][3] = {{255, 128, 128}, {76, 85, 255}, {100, 128, 128}, {29, 255, 107}};
    std::vector<uint8_t> y(std::size_t(stride) * h, 7), u(std::size_t(chromaStride) * ch, 7),
        v(std::size_t(chromaStride) * ch, 7);
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x) y[std::size_t(row) * stride + x] = uint8_t(bands[row / 12][0]);
    for (int row = 0; row < ch; ++row)
        for (int x = 0; x < cw; ++x) {
            u[std::size_t(row) * chromaStride + x] = uint8_t(bands[row / 6][1]);
            v[std::size_t(row) * chromaStride + x] = uint8_t(bands[row / 6][2]);
        }
    Render::YuvTexture video(5, 7, w, h);
    video.filter = 0;
    video.UploadFrame(w, h, stride, cw, ch, chromaStride, y.data(), u.data(), v.data());
    video.DrawFrame(105, 107, w, h);
    const Render::FrameImage frame = Render::ReadFrame();
    EXPECT_EQ(IRect(100, 100, w, h), DrawnArea(Render::ReadFrame(0, 0, 300, 300)));
    const uint32_t expected[4] = {0xFFFFFFFFu, 0xFFFF0000u, 0xFF646464u, 0xFF0000FFu};
    const int tolerance[4] = {0, 8, 0, 8};
    for (int band = 0; band < 4; ++band) {
        const uint32_t p = frame.At(100 + w / 2, 100 + h - 1 - band * 12 - 6);  // top band first
        for (int shift : {0, 8, 16})
            EXPECT_NEAR(int(expected[band] >> shift & 0xFF), int(p >> shift & 0xFF), tolerance[band])
                << "band " << band << " channel " << shift;
    }
    video.Release();
}

// Frames larger than the texture or with chroma planes one sample short are
// read only inside their planes and written only inside the texture
// (AddressSanitizer watches the planes, sized exactly).
TEST_F(DeviceTest, VideoFrameStaysInsideItsPlanesAndTheTexture) {
    Render::YuvTexture video(0, 0, 8, 4);
    const int w = 21, h = 11, cw = 10, ch = 5;  // chroma one short of w / 2 rounded up
    std::vector<uint8_t> y(std::size_t(w) * h, 200), u(std::size_t(cw) * ch, 128), v(std::size_t(cw) * ch, 128);
    video.UploadFrame(w, h, w, cw, ch, cw, y.data(), u.data(), v.data());
    video.UploadFrame(3, 3, 3, 2, 2, 2, y.data(), u.data(), v.data());
    video.UploadFrame(w, h, w, 0, 0, 0, y.data(), u.data(), v.data());  // no chroma: nothing
    video.DrawFrame(10, 10, 8, 4);
    EXPECT_EQ(0xFFC8C8C8u, Pixel(12, 12));
    video.Release();
}

}  // namespace
