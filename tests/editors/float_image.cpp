// The float image: its pixels read from and written back into textures, and
// bitmap-font glyphs and texture regions blended and resampled into it.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>

#include "foundation/LanguageSettings.h"
#include "gui/TText.h"
#include "gui/stock_support.h"
#include "render/FontDescription.h"
#include "render/PngWriter.h"
#include "tools/editors/EditorOffers.h"
#include "tools/editors/FloatImage.h"
#include "tools/editors/FloatImageWidget.h"

namespace {

constexpr uint32_t kOpaqueBlack = 0xFF000000u;

// A font "tiny" on a 16 x 8 picture: "A" a white opaque cell at x 0, "B" a red
// cell of alpha 128 at x 4, both 2 wide with one pixel before them; line
// height 2 and margin 1, so each cell is 4 rows high; a space is 3 wide.
void LoadTinyFont()
{
    constexpr int W = 16, H = 8;
    auto texture = std::make_shared<Render::Texture>();
    Render::Image& image = texture->image;
    image.width = W;
    image.height = H;
    image.bytesPerPixel = 4;
    image.pixelFormat = Render::PIXEL_8888;
    image.hasAlpha = true;
    texture->width = texture->allocatedWidth = W;
    texture->height = texture->allocatedHeight = H;
    std::memset(Render::decodeBuffer, 0, W * H * 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 2; ++x) {
            const uint8_t white[4] = {255, 255, 255, 255};
            const uint8_t red[4] = {0, 0, 255, 128};
            std::memcpy(Render::decodeBuffer + (y * W + x) * 4, white, 4);
            std::memcpy(Render::decodeBuffer + (y * W + x + 4) * 4, red, 4);
        }
    }
    texture->Upload();
    Render::FontDescription description("tiny");
    description.texture = texture;
    description.textureWidth = W;
    description.textureHeight = H;
    description.lineHeight = 2;
    description.margin = 1;
    description.spaceWidth = 3;
    description.glyphs.push_back({'A', 1, 2, 0, 0, 0});
    description.glyphs.push_back({'B', 1, 2, 0, 4, 0});
    Render::LoadFont(description);
}

class FloatImageTest : public stocktest::StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        LoadTinyFont();
        Core::LanguageSettings::SetSpacesDoNotBreak(false);
    }
    void TearDown() override
    {
        Core::LanguageSettings::SetSpacesDoNotBreak(false);
        StockTest::TearDown();
    }

    // The pixel's colour bytes (r, g, b, a) as a Color.
    static void ExpectPixel(const FloatImage& image, int x, int y, const Color& want, int tolerance = 1)
    {
        const Color c = image.At(x, y).ToColor();
        EXPECT_NEAR(c.r, want.r, tolerance) << x << "," << y;
        EXPECT_NEAR(c.g, want.g, tolerance) << x << "," << y;
        EXPECT_NEAR(c.b, want.b, tolerance) << x << "," << y;
        EXPECT_NEAR(c.a, want.a, tolerance) << x << "," << y;
    }
    // The columns of row y that are not black.
    static std::string Row(const FloatImage& image, int y)
    {
        std::string row;
        for (int x = 0; x < image.GetWidth(); ++x) {
            const Color c = image.At(x, y).ToColor();
            row += c.r > 200 && c.g > 200 ? 'W' : c.r > 100 ? 'r' : c.r > 0 ? '.' : '_';
        }
        return row;
    }
};

TEST_F(FloatImageTest, PixelsConvertFromPackedColoursAndToTruncatedBytes)
{
    const FloatPixel fresh;
    EXPECT_EQ(fresh.weight, 1.0f);
    EXPECT_EQ(fresh.a + fresh.r + fresh.g + fresh.b, 0.0f);
    const FloatPixel packed(0x80FF4020u);
    EXPECT_FLOAT_EQ(packed.a, 128 / 255.0f);
    EXPECT_FLOAT_EQ(packed.r, 0x20 / 255.0f);
    EXPECT_FLOAT_EQ(packed.g, 0x40 / 255.0f);
    EXPECT_FLOAT_EQ(packed.b, 1.0f);
    EXPECT_EQ(packed.weight, 0.0f);
    const Color half = FloatPixel(0.5f, 0.999f, 2.0f, -1.0f).ToColor();
    EXPECT_EQ(half.a, 127);
    EXPECT_EQ(half.r, 254);
    EXPECT_EQ(half.g, 255);
    EXPECT_EQ(half.b, 0);
    const FloatPixel sum = (FloatPixel(0.25f, 0.5f, 0.0f, 1.0f) + packed) * 0.5f;
    EXPECT_FLOAT_EQ(sum.r, (0.5f + 0x20 / 255.0f) / 2);
    EXPECT_EQ(sum.weight, 0.0f);

    FloatImage image;
    ASSERT_TRUE(image.MakeBlank(4, 3, 0x80FF4020u));
    EXPECT_EQ(image.GetWidth(), 4);
    EXPECT_EQ(image.GetHeight(), 3);
    ExpectPixel(image, 3, 2, Color(0x20, 0x40, 0xFF, 0x80), 0);
    EXPECT_FALSE(image.MakeBlank(0, 3, 0));
}

TEST_F(FloatImageTest, GlyphsBlendAtTheirBearingBelowTheMarginAndBlanksAdvance)
{
    FloatImage image;
    ASSERT_TRUE(image.MakeBlank(16, 10, kOpaqueBlack));
    ASSERT_TRUE(image.SetFont("tiny"));
    // "A" at 2 + 1, rows 6 - 2 .. 6 + 1; the space 3; "B" at 3 + 2 + 3 + 1.
    image.DrawString(2, 6, "A B");
    for (int y = 4; y < 8; ++y)
        EXPECT_EQ(Row(image, y), "___WW____rr_____") << y;
    EXPECT_EQ(Row(image, 3), "________________");
    EXPECT_EQ(Row(image, 8), "________________");
    // Red of alpha 128 over black: 128/255 of full red, the alpha made opaque.
    ExpectPixel(image, 9, 5, Color(128, 0, 0, 255));

    // Spaces that do not break take no room; a no-break space always does.
    FloatImage joined;
    ASSERT_TRUE(joined.MakeBlank(16, 10, kOpaqueBlack));
    ASSERT_TRUE(joined.SetFont("tiny"));
    Core::LanguageSettings::SetSpacesDoNotBreak(true);
    joined.DrawString(2, 6, "A B");
    joined.DrawString(2, 1, "A\xC2\xA0" "B");
    EXPECT_EQ(Row(joined, 5), "___WW_rr________");
    EXPECT_EQ(Row(joined, 0), "___WW____rr_____");
    // Characters the font lacks are skipped without advancing.
    joined.DrawString(2, 6, "zA");
    EXPECT_EQ(Row(joined, 5), "___WW_rr________");
}

// Glyphs that reach past any edge are clipped; nothing else moves.
TEST_F(FloatImageTest, GlyphsAreClippedAtBothEdgesOfBothAxes)
{
    FloatImage image;
    ASSERT_TRUE(image.MakeBlank(6, 4, kOpaqueBlack));
    ASSERT_TRUE(image.SetFont("tiny"));
    image.DrawString(-2, 1, "A");   // x -1 .. 0, rows -1 .. 2
    image.DrawString(4, 3, "A");    // x 5 .. 6, rows 1 .. 4
    EXPECT_EQ(Row(image, 0), "W_____");
    EXPECT_EQ(Row(image, 1), "W____W");
    EXPECT_EQ(Row(image, 2), "W____W");
    EXPECT_EQ(Row(image, 3), "_____W");
    image.DrawString(-100, -100, "AB");
    image.DrawString(100, 100, "AB");
    image.DrawString(-2, 1, "A", 0, false, 2.0f);  // x 0 .. 3 from the scaled bearing, rows -3 .. 4
    EXPECT_EQ(Row(image, 0), "WWWW__");
}

TEST_F(FloatImageTest, ScaledGlyphsAreResampledAndAligned)
{
    FloatImage image;
    ASSERT_TRUE(image.MakeBlank(20, 12, kOpaqueBlack));
    ASSERT_TRUE(image.SetFont("tiny"));
    // Twice the size: a 4 x 8 white cell from x 0 + 2, y 10 - 4.
    image.DrawString(0, 10, "A", 0, false, 2.0f);
    for (int y = 0; y < 12; ++y)
        EXPECT_EQ(Row(image, y), y >= 6 ? std::string("__WWWW______________").substr(0, 20)
                                        : std::string(20, '_')) << y;
    // Half the size, right-aligned on 20 (the string 1.5 wide): one column at
    // 18.5 + the half bearing, two rows from 4 - the margin.
    FloatImage small;
    ASSERT_TRUE(small.MakeBlank(20, 12, kOpaqueBlack));
    ASSERT_TRUE(small.SetFont("tiny"));
    small.DrawString(20, 4, "A", 1, false, 0.5f);
    EXPECT_EQ(Row(small, 3), "___________________W");
    EXPECT_EQ(Row(small, 4), "___________________W");
    EXPECT_EQ(Row(small, 5), std::string(20, '_'));
    // Centred on 10 and centred vertically: 3 to the left, half a line down.
    FloatImage centred;
    ASSERT_TRUE(centred.MakeBlank(20, 12, kOpaqueBlack));
    ASSERT_TRUE(centred.SetFont("tiny"));
    centred.DrawString(10, 10, "A", 2, true, 2.0f);
    EXPECT_EQ(Row(centred, 4), "_________WWWW_______");
    EXPECT_EQ(Row(centred, 11), "_________WWWW_______");
    EXPECT_EQ(Row(centred, 3), std::string(20, '_'));
    // One and a half: a 3 x 6 cell without holes between the spread pixels.
    FloatImage between;
    ASSERT_TRUE(between.MakeBlank(8, 8, kOpaqueBlack));
    ASSERT_TRUE(between.SetFont("tiny"));
    between.DrawString(0, 3, "A", 0, false, 1.5f);  // x 2 .., rows 0 ..
    for (int y = 0; y < 6; ++y)
        EXPECT_EQ(Row(between, y), "__WWW___") << y;
    EXPECT_EQ(Row(between, 6), "________");
    // A scale that is no size draws nothing.
    centred.DrawString(0, 0, "A", 0, false, 0.0f);
    centred.DrawString(0, 0, "A", 0, false, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Row(centred, 0), std::string(20, '_'));
}

TEST_F(FloatImageTest, WritingBackPutsThePixelsIntoTheDeviceTexture)
{
    FloatImage image;
    ASSERT_TRUE(image.MakeBlank(8, 4, kOpaqueBlack));
    ASSERT_TRUE(image.SetFont("tiny"));
    image.DrawString(0, 2, "B");
    image.At(7, 3).Set(0.5f, 0.0f, 1.0f, 0.25f);
    image.WriteBack();
    ASSERT_NE(image.GetTexture(), nullptr);
    const FloatImage::Bytes bytes = FloatImage::TextureBytes(*image.GetTexture());
    ASSERT_EQ(bytes.width, 8);
    ASSERT_EQ(bytes.bgra.size(), 8u * 4 * 4);
    const uint8_t* red = &bytes.bgra[(0 * 8 + 1) * 4];
    EXPECT_EQ(red[0], 0);
    EXPECT_NEAR(red[2], 128, 1);
    EXPECT_EQ(red[3], 255);
    const uint8_t* set = &bytes.bgra[(3 * 8 + 7) * 4];
    EXPECT_EQ(set[0], 63);
    EXPECT_EQ(set[1], 255);
    EXPECT_EQ(set[2], 0);
    EXPECT_EQ(set[3], 127);
    // The texture's pixels read again are what was written.
    image.ReadPixels();
    ExpectPixel(image, 7, 3, Color(0, 255, 63, 127), 0);
}

TEST_F(FloatImageTest, PicturesAndTexturesAreReadAndRegionsCopiedWithTheirAlpha)
{
    // A 4 x 2 picture: the bottom row opaque green, the top row blue of alpha 64.
    std::vector<uint8_t> bytes(4 * 2 * 4);
    for (int x = 0; x < 4; ++x) {
        const uint8_t green[4] = {0, 255, 0, 255};
        const uint8_t blue[4] = {255, 0, 0, 64};
        std::memcpy(&bytes[x * 4], green, 4);
        std::memcpy(&bytes[(4 + x) * 4], blue, 4);
    }
    ASSERT_TRUE(Render::WritePngBgraBottomUp(dir_ / "pic.png", 4, 2, bytes.data()));
    FloatImage file;
    ASSERT_TRUE(file.MakeFromFile("pic.png"));
    EXPECT_EQ(file.GetWidth(), 4);
    ExpectPixel(file, 1, 0, Color(0, 255, 0, 255), 0);
    ExpectPixel(file, 1, 1, Color(0, 0, 255, 64), 0);
    EXPECT_FALSE(file.MakeFromFile("absent.png"));

    AddPicture("floatSource", 4, 2, stocktest::Green);
    Core::resourceManager.UploadGroup("stock");
    FloatImage texture;
    ASSERT_TRUE(texture.MakeFromTexture("#floatSource"));
    EXPECT_EQ(texture.GetWidth(), 4);
    EXPECT_GT(texture.At(0, 0).ToColor().g, 200);
    EXPECT_FALSE(texture.MakeFromTexture("#noSuchPicture"));

    // Copied over white: blue of alpha 64 leaves 191/255 of the white; the
    // premultiplied form adds the colour as it is; the region is clipped at
    // the left and the bottom.
    FloatImage::Bytes source;
    source.width = 4;
    source.height = 2;
    source.bgra = bytes;
    FloatImage plain;
    ASSERT_TRUE(plain.MakeBlank(3, 3, 0x00FFFFFFu));
    plain.CopyTexture(source, -1, -1, false, false);
    ExpectPixel(plain, 0, 0, Color(191, 191, 255, 64));
    ExpectPixel(plain, 2, 0, Color(191, 191, 255, 64));
    ExpectPixel(plain, 0, 1, Color(255, 255, 255, 0), 0);
    FloatImage premultiplied;
    ASSERT_TRUE(premultiplied.MakeBlank(3, 3, kOpaqueBlack));
    premultiplied.CopyTexture(source, 2, 1, true);
    ExpectPixel(premultiplied, 2, 1, Color(0, 255, 0, 255));
    ExpectPixel(premultiplied, 2, 2, Color(0, 0, 255, 255));
    ExpectPixel(premultiplied, 1, 1, Color(0, 0, 0, 255), 0);
    FloatImage straight;
    ASSERT_TRUE(straight.MakeBlank(3, 3, kOpaqueBlack));
    straight.CopyTexture(source, 2, 1, false);
    ExpectPixel(straight, 2, 2, Color(0, 0, 64, 255));
    // Scaled twice: the opaque green bottom row covers two rows.
    FloatImage scaled;
    ASSERT_TRUE(scaled.MakeBlank(10, 6, kOpaqueBlack));
    scaled.CopyTextureScaled(source, 1, 0, 2.0f, false);
    ExpectPixel(scaled, 4, 0, Color(0, 255, 0, 255));
    ExpectPixel(scaled, 4, 1, Color(0, 255, 0, 255));
    ExpectPixel(scaled, 0, 0, Color(0, 0, 0, 255), 0);
    ExpectPixel(scaled, 9, 0, Color(0, 0, 0, 255), 0);
}

TEST_F(FloatImageTest, LaidOutTextGoesLineByLineInEachWordsFont)
{
    FloatImage image;
    ASSERT_TRUE(image.MakeBlank(16, 12, kOpaqueBlack));
    ASSERT_TRUE(image.SetFont("default"));
    TText text("A\nB", "font=tiny");
    ASSERT_EQ(text.GetLines().size(), 2u);
    image.DrawText(0, 12, text);
    EXPECT_EQ(image.GetFontName(), "default");
    const int first = 12 - text.GetLine(0).GetSize().y - 2;
    const int second = first - text.GetLine(1).GetSize().y;
    // Each cell is 4 rows, a line 2: the second line's cell covers the
    // first's lower half.
    EXPECT_EQ(Row(image, first + 3), "_WW_____________");
    EXPECT_EQ(Row(image, first + 1), "_rr_____________");
    EXPECT_EQ(Row(image, second), "_rr_____________");
    EXPECT_EQ(Row(image, second - 1), "________________");
}

}  // namespace

namespace {

// The developer screen's widget: its picture comes once its font is there and
// shows at its position, the background colour outside the letters.
TEST_F(FloatImageTest, TheDeveloperWidgetShowsItsPictureAtItsPlace)
{
    for (const auto& offer : EditorWidgetOffers())
        Core::widgetFactory.Register(offer.first, offer.second);
    Layer& layer = LoadControls("<FloatImageWidget name='f' font='tiny'><position x='10' y='20'/></FloatImageWidget>"
                                "<FloatImageWidget name='later' font='notYet'/>");
    auto* widget = dynamic_cast<FloatImageWidget*>(layer.getWidget("f"));
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->IsMade());
    auto* later = dynamic_cast<FloatImageWidget*>(layer.getWidget("later"));
    ASSERT_NE(later, nullptr);
    EXPECT_FALSE(later->IsMade());
    later->Update(0.1f);
    EXPECT_FALSE(later->IsMade());
    EXPECT_EQ(later->GetImage().GetTexture(), nullptr);
    later->Draw();

    Render::device->BeginScene();
    Render::device->Begin2D();
    widget->Draw();
    ExpectColor(Pixel(10 + 2, 20 + 2), 0x10, 0x20, 0x40);
    ExpectColor(Pixel(10 + FloatImageWidget::kWidth - 2, 20 + FloatImageWidget::kHeight - 2), 0x10, 0x20, 0x40);
    EXPECT_EQ(Pixel(10 + FloatImageWidget::kWidth + 2, 20 + 2), 0xFF000000u);
}

}  // namespace
