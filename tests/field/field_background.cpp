// The field's backgrounds: plain, clouds and water, read back from the
// headless device; their texture coordinates and the water's drawing order.

#include "game_widgets/kit_support.h"

#include "game/field/FieldBackground.h"
#include "render/FrameCapture.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

namespace {

// Picture generators that ignore the pixel position; the colour is packed as alpha, red, green,
// blue, here fully opaque.
uint32_t Red(int, int) { return 0xFFFF0000u; }
uint32_t Blue(int, int) { return 0xFF0000FFu; }
uint32_t White(int, int) { return 0xFFFFFFFFu; }
uint32_t Black(int, int) { return 0xFF000000u; }

// Gives the tests four solid pictures and an 800 by 600 scene, so an expected pixel can be worked
// out from the layer colours alone.
class Backgrounds : public kittest::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        AddPicture("bgRed", 64, 64, Red);
        AddPicture("bgBlue", 64, 64, Blue);
        AddPicture("bgWhite", 64, 64, White);
        AddPicture("bgBlack", 64, 64, Black);
        Core::resourceManager.UploadGroup("stock");
        scene_.view = IRect(0, 0, 800, 600);
        Render::device->EnableAlphaBlending(true);
    }

    Render::Texture* Picture(const std::string& id)
    {
        Render::Texture* texture = Core::resourceManager.GetTexture(id);
        texture->SetAddressMode(2);
        return texture;
    }

    static void Wipe()
    {
        // The fill must be a flat colour, so texturing is off for it and on again for the
        // backgrounds. Without the wipe, a Draw that does nothing would leave the previous picture
        // to be read.
        Render::device->EnableTexturing(false);
        FillRect(0, 0, 800, 600, 0xFF000000u);
        Render::device->EnableTexturing(true);
    }

    BackgroundScene scene_;
};

TEST_F(Backgrounds, PlainStyleFillsTheViewWithItsPicture)
{
    scene_.styleName = "Plain";
    scene_.picture = Picture("bgRed");
    FieldBackground::Draw(scene_);
    ExpectColor(Pixel(10, 10), 255, 0, 0);
    ExpectColor(Pixel(790, 590), 255, 0, 0);

    // In the editor only with the show switch.
    Wipe();
    scene_.editMode = true;
    FieldBackground::Draw(scene_);
    // Still the wiped colour: in edit mode without the switch nothing was drawn.
    EXPECT_EQ(Pixel(400, 300), kittest::kBlack);
    scene_.showInEditor = true;
    FieldBackground::Draw(scene_);
    ExpectColor(Pixel(400, 300), 255, 0, 0);
}

TEST_F(Backgrounds, CloudsLieHalfOverTheFirstLayer)
{
    scene_.styleName = "AirSorceress";
    // Both gradient ends are green, so any gradient showing through the black picture would tint
    // the expected grey.
    scene_.color1 = Color(0, 255, 0);
    scene_.color0 = Color(0, 255, 0);
    scene_.picture = Picture("bgBlack");
    scene_.clouds = Picture("bgWhite");
    FieldBackground::Draw(scene_);
    // White clouds at half strength over black: 255 / 2 is about 128 in each channel.
    ExpectColor(Pixel(400, 300), 128, 128, 128, 4);

    // The gradient alone shows where the pictures are missing.
    Wipe();
    scene_.picture = nullptr;
    scene_.clouds = nullptr;
    scene_.color1 = Color(0, 0, 255);
    scene_.color0 = Color(255, 0, 0);
    FieldBackground::Draw(scene_);
    // color0 is the top end of the gradient and color1 the bottom one; the tolerance covers the
    // small blend one row in from the edge.
    ExpectColor(Pixel(400, 1), 255, 0, 0, 6);
    ExpectColor(Pixel(400, 598), 0, 0, 255, 6);
}

// An opaque first picture over the whole window hides the gradient, which is
// then left out; over a smaller view the gradient shows beside it.
TEST_F(Backgrounds, CloudsOverAnOpaquePictureShowTheSameWithoutTheGradient)
{
    scene_.styleName = "AirSorceress";
    scene_.color1 = Color(0, 255, 0);
    scene_.color0 = Color(255, 0, 0);
    Render::Texture* picture = Picture("bgBlue");
    scene_.picture = picture;
    scene_.clouds = Picture("bgWhite");
    int draws = 0;
    // Draws one frame with the picture flagged opaque or not. The counter is read after the wipe,
    // so its fill is not counted, and after a flush, so no draw is still pending.
    auto frame = [&](bool opaque) {
        picture->image.hasAlpha = !opaque;
        Wipe();
        const int before = Render::device->GetDrawCallCount();
        FieldBackground::Draw(scene_);
        Render::device->FlushBatch();
        draws = Render::device->GetDrawCallCount() - before;
        return Render::ReadFrame().pixels;
    };
    // With batching on, neighbouring draws could merge into one call and the count would not show
    // the layer that was left out.
    Render::device->SetBatching(false);
    const auto withGradient = frame(false);
    const int all = draws;
    // The picture's pixels are opaque under either flag, so the frames must match exactly while
    // the gradient's single draw disappears.
    EXPECT_EQ(frame(true), withGradient);
    EXPECT_EQ(draws, all - 1);
    Render::device->SetBatching(true);
    scene_.view = IRect(0, 0, 400, 600);
    frame(true);
    ExpectColor(Pixel(200, 300), 128, 128, 255, 4);
    // This pixel lies right of the 400-wide view and is still red, so the gradient was drawn
    // although the picture is opaque.
    ExpectColor(Pixel(600, 1), 255, 0, 0, 6);
    picture->image.hasAlpha = true;
}

TEST_F(Backgrounds, WaterCrossFadesItsFrames)
{
    scene_.styleName = "WaterNeptune";
    scene_.color1 = Color(255, 255, 255, 0);
    scene_.color0 = Color(255, 255, 255, 0);
    for (auto& frame : scene_.water)
        frame = Picture("bgBlue");
    // Frame 0 is the only red one, so any share of another frame shows up as blue.
    scene_.water[0] = Picture("bgRed");
    // time x k integral: frame 0 alone.
    scene_.time = 1.0f / 0.35f;
    FieldBackground::Draw(scene_);
    ExpectColor(Pixel(400, 300), 255, 0, 0, 6);
    // Half-way to frame 1.
    scene_.time = 1.0f / 0.35f + 0.5f / 32.0f / 0.35f;
    FieldBackground::Draw(scene_);
    // The extra time is half of one of 32 steps, so red and blue are mixed evenly.
    ExpectColor(Pixel(400, 300), 128, 0, 127, 8);
}

TEST_F(Backgrounds, WaterFramesAndTheFishOrder)
{
    int first = -1, second = -1;
    float alpha = -1.0f;
    // 4.0 x 0.25 = 1, a whole cycle, which starts again at frame 0 with nothing of frame 1 mixed
    // in. The -1 values prove that the outputs are written.
    FieldBackground::WaterFrames(4.0f, 0.25f, first, second, alpha);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(alpha, 0.0f);
    // The phase 0.99 x 32 = 31.68 falls in the last frame, whose successor wraps to 0.
    FieldBackground::WaterFrames(0.99f / 0.1f, 0.1f, first, second, alpha);
    EXPECT_EQ(first, 31);
    EXPECT_EQ(second, 0);

    // Deepest first; the effects after the sixth of ten fish.
    const std::vector<float> depths = {0.1f, 0.9f, 0.5f, 0.3f, 0.7f, 0.2f, 0.8f, 0.4f, 0.6f, 0.05f};
    // The result holds indices into depths, with -1 standing for the effects: 1 is depth 0.9, 6 is
    // 0.8, and so on down to 9 at 0.05.
    EXPECT_EQ(FieldBackground::WaterDrawOrder(depths), (std::vector<int>{1, 6, 4, 8, 2, 7, -1, 3, 5, 0, 9}));
    // The effects keep their place even when there are no fish.
    EXPECT_EQ(FieldBackground::WaterDrawOrder({}), (std::vector<int>{-1}));
}

TEST_F(Backgrounds, TextureCoordinatesFollowScrollZoomAndPreview)
{
    scene_.scroll = FPoint(128.0f, 64.0f);
    scene_.moverOffset = FPoint(0.0f, 0.0f);
    BackgroundUV uv = FieldBackground::GetBackgroundUV(scene_, 1.0f, 1.0f, 256.0f);
    EXPECT_FLOAT_EQ(uv.uStart, 0.5f);
    // 928 / 256 = 3.625: the end is not brought back into 0..1, so the picture repeats across the
    // view.
    EXPECT_FLOAT_EQ(uv.uEnd, (128.0f + 800.0f) / 256.0f);
    EXPECT_FLOAT_EQ(uv.vStart, 0.25f);
    scene_.zoom = 2.0f;
    scene_.moverOffset = FPoint(20.0f, 0.0f);
    uv = FieldBackground::GetBackgroundUV(scene_, 0.5f, 2.0f, 256.0f);
    // The scroll 128 x 0.5 gives 64, the mover's 20 counts as 10, the view of 800 shrinks to 400
    // at zoom 2, and the picture size grows to 256 x 2 = 512.
    EXPECT_FLOAT_EQ(uv.uStart, (64.0f - 10.0f) / 512.0f);
    EXPECT_FLOAT_EQ(uv.uEnd, (64.0f + 400.0f - 10.0f) / 512.0f);

    // The preview at 0.5 widens by a quarter of the view on each side and
    // shifts negative starts into 0..1.
    scene_ = BackgroundScene();
    // The fresh scene has dropped the scroll, zoom and mover offset from above, so the view must
    // be set again.
    scene_.view = IRect(0, 0, 800, 600);
    scene_.zoomPreview = true;
    scene_.zoomPreviewFactor = 0.5f;
    uv = FieldBackground::PlainUV(scene_);
    const float mx = 200.0f / 256.0f, my = 150.0f / 256.0f;
    // mx is 0.78125, so the start of -0.78125 becomes 0.21875. The end moves by the same 1, which
    // keeps the width of the range.
    EXPECT_FLOAT_EQ(uv.uStart, 1.0f - mx);
    EXPECT_FLOAT_EQ(uv.uEnd, 1.0f + 800.0f / 256.0f + mx);
    EXPECT_FLOAT_EQ(uv.vStart, 1.0f - my);
    EXPECT_FLOAT_EQ(uv.vEnd, 1.0f + 600.0f / 256.0f + my);
}

}  // namespace
