// Work on decoded pixels: 16-bit conversions, power-of-two padding and the
// one-bit hit masks.

#include "image_fixture.h"

using namespace imagetest;
using Render::Image;

namespace {

// An image of the picture's size whose pixels sit in decodeBuffer bottom-up.
Image Decoded(const Picture& p) {
    // The image only describes the pixels. They sit in the shared decode buffer, so the next call
    // overwrites them.
    Image image;
    image.width = uint32_t(p.width);
    image.height = uint32_t(p.height);
    image.bytesPerPixel = 4;
    image.pixelFormat = Render::PIXEL_8888;
    image.hasAlpha = true;
    // Picture rows run top down, so buffer row y takes picture row height - 1 - y. On a
    // little-endian machine the copied ARGB words become B, G, R, A bytes.
    for (int y = 0; y < p.height; ++y)
        std::memcpy(Render::decodeBuffer + std::size_t(y) * p.width * 4, &p.argb[std::size_t(p.height - 1 - y) * p.width],
                    std::size_t(p.width) * 4);
    return image;
}

// Reads converted pixel i, low byte first.
uint16_t Word(std::size_t i) { return uint16_t(Render::decodeBuffer[i * 2] | Render::decodeBuffer[i * 2 + 1] << 8); }

}  // namespace

TEST(PixelConversion, SixteenBitLayoutsKeepTheTopBitsOfEachChannel) {
    // B 0xF8, G 0x84, R 0x18, A 0x90 and a second pixel of all ones.
    const Picture p = [] {
        Picture q(2, 1);
        q.At(0, 0) = 0x901884F8u;
        q.At(1, 0) = 0xFFFFFFFFu;
        return q;
    }();
    const struct {
        int code;
        uint16_t first;
    } cases[] = {
        {Render::PIXEL_4444, 0xF819},  // B F, G 8, R 1, A 9
        {Render::PIXEL_5551, 0xFC07},  // B 11111, G 10000, R 00011, A 1
        {Render::PIXEL_565, 0xFC23},   // B 11111, G 100001, R 00011
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Decoded anew for each layout, because the conversion rewrites the buffer it reads.
        Image image = Decoded(p);
        image.ConvertPixelFormat(c.code);
        EXPECT_EQ(c.code, image.pixelFormat);
        EXPECT_EQ(2, image.bytesPerPixel);
        EXPECT_EQ(c.first, Word(0));
        // The second pixel shows that results are packed two bytes apart.
        EXPECT_EQ(0xFFFF, Word(1));
    }
}

TEST(PixelConversion, ThreeBytePixelsGetFullAlpha) {
    const unsigned char bgr[] = {0x00, 0x00, 0x00, 0x10, 0x20, 0x30};
    std::memcpy(Render::decodeBuffer, bgr, sizeof bgr);
    Image image;
    image.width = 2;
    image.height = 1;
    image.bytesPerPixel = 3;
    image.pixelFormat = Render::PIXEL_888;
    image.ConvertPixelFormat(Render::PIXEL_4444);
    EXPECT_EQ(0x000F, Word(0));
    // B 0x10, G 0x20 and R 0x30 keep their top four bits, 1, 2 and 3; the missing alpha becomes F.
    EXPECT_EQ(0x123F, Word(1));
}

TEST(PixelConversion, OtherCodesAndCompressedPicturesStayAsTheyAre) {
    // None of these codes selects a conversion, so both format and pixel size must stay.
    for (int code : {0, 1, 2, 6, 7, 9}) {
        Image image = Decoded(Picture(2, 2, 0x80402010u));
        image.ConvertPixelFormat(code);
        EXPECT_EQ(Render::PIXEL_8888, image.pixelFormat) << code;
        EXPECT_EQ(4, image.bytesPerPixel) << code;
    }
    // Compressed blocks hold no separate pixels to convert, so even a valid target code is
    // ignored.
    Image compressed;
    compressed.width = compressed.height = 4;
    compressed.pixelFormat = Render::PIXEL_COMPRESSED;
    compressed.compressedFormat = Render::kFourCCDxt1;
    compressed.ConvertPixelFormat(Render::PIXEL_565);
    EXPECT_EQ(Render::PIXEL_COMPRESSED, compressed.pixelFormat);
}

TEST(PowerOfTwoPadding, PictureKeepsTheBottomLeftCornerAndZerosElsewhere) {
    const Picture p = Distinct(300, 200);
    Image image = Decoded(p);
    // Stains everything behind the picture up to the padded size, so the zeros checked below must
    // have been written by the padding.
    std::memset(Render::decodeBuffer + 300 * 200 * 4, 0xA5, 512 * 256 * 4 - 300 * 200 * 4);
    image.PadToPowerOfTwo();
    ASSERT_EQ(512u, image.width);
    ASSERT_EQ(256u, image.height);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 512; ++x) {
            // Column x is unchanged and row y from the bottom is picture row 199 - y. Rows move
            // from 1200 to 2048 bytes apart within the same buffer.
            const uint32_t expected = x < 300 && y < 200 ? p.At(x, 199 - y) : 0u;
            ASSERT_EQ(expected, BufferPixel(x, y, 512)) << x << ", " << y;
        }
}

TEST(PowerOfTwoPadding, EmptyAndCompressedPictures) {
    Image empty;
    empty.bytesPerPixel = 4;
    empty.PadToPowerOfTwo();
    // A size of 0 is rounded up to 1, the smallest power of two.
    EXPECT_EQ(1u, empty.width);
    EXPECT_EQ(1u, empty.height);

    Image compressed;
    compressed.width = 6;
    compressed.height = 6;
    compressed.compressedFormat = Render::kFourCCDxt5;
    compressed.pixelFormat = Render::PIXEL_COMPRESSED;
    compressed.PadToPowerOfTwo();
    // 6 is no power of two, yet compressed pictures keep their size.
    EXPECT_EQ(6u, compressed.width);
}

TEST(HitMask, AlphaLimitDecidesWhatIsOpaque) {
    Picture p(10, 3);
    for (int x = 0; x < 10; ++x) p.At(x, 0) = uint32_t(x * 20) << 24;  // top row: alpha 0, 20, ... 180
    Image image = Decoded(p);
    // Both masks come from one decoded image, so building a mask must leave the pixels as they
    // are.
    for (int limit : {1, 100}) {
        image.BuildMaskFromAlpha(limit, 10, 3, 1.0f, 1.0f);
        ASSERT_TRUE(image.maskValid);
        EXPECT_EQ(10u, image.maskWidth);
        EXPECT_EQ(3u, image.maskHeight);
        // Ten bits need two whole bytes per row, times three rows.
        EXPECT_EQ(2u * 3, image.mask.size());
        for (int x = 0; x < 10; ++x) {
            // Mask row 2 from the bottom is the picture's top row. An alpha equal to the limit is
            // opaque: with limit 100, x 4 (alpha 80) is transparent and x 5 (alpha 100) is not.
            EXPECT_EQ(x * 20 < limit, image.IsMaskTransparent(x, 2)) << "limit " << limit << " x " << x;
            EXPECT_TRUE(image.IsMaskTransparent(x, 0));
        }
    }
}

TEST(HitMask, PrescaleSamplesEverySecondPixel) {
    Picture p(300, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) p.At(x, y) = (x % 4 == 0 && y % 2 == 0) ? 0xFF000000u : 0;
    Image image = Decoded(p);
    // The scale applies to the given size: 300 x 200 at 0.5 gives a mask of 150 x 100.
    image.BuildMaskFromAlpha(1, 300, 200, 0.5f, 0.5f);
    EXPECT_EQ(150u, image.maskWidth);
    EXPECT_EQ(100u, image.maskHeight);
    for (int j = 0; j < 100; ++j)
        for (int i = 0; i < 150; ++i) {
            // Mask (i, j) is picture (2i, 2j) from the bottom; the picture's top row is y 0.
            const bool opaque = (2 * i) % 4 == 0 && (199 - 2 * j) % 2 == 0;
            ASSERT_EQ(!opaque, image.IsMaskTransparent(i, j)) << i << ", " << j;
        }
}

TEST(HitMask, ForcedSizeBeyondThePictureIsTransparentThere) {
    Image image = Decoded(Picture(4, 4, 0xFF000000u));
    image.BuildMaskFromAlpha(1, 20, 9, 1.0f, 1.0f);
    EXPECT_EQ(20u, image.maskWidth);
    // (3, 3) is the last pixel of the 4 x 4 picture. Mask points past it have no pixel behind them
    // and must read as transparent.
    EXPECT_FALSE(image.IsMaskTransparent(3, 3));
    EXPECT_TRUE(image.IsMaskTransparent(4, 3));
    EXPECT_TRUE(image.IsMaskTransparent(3, 4));
    EXPECT_TRUE(image.IsMaskTransparent(19, 8));
}

TEST(HitMask, TestsOutsideTheMaskAndWithoutOne) {
    Image image = Decoded(Picture(4, 4, 0xFF000000u));
    // Without a mask every tested point counts as opaque, while outside an existing mask it counts
    // as transparent.
    EXPECT_FALSE(image.IsMaskTransparent(1, 1));  // no mask yet
    image.BuildMaskFromAlpha(1, 4, 4, 1.0f, 1.0f);
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 4}}) EXPECT_TRUE(image.IsMaskTransparent(x, y));

    Image compressed;
    compressed.compressedFormat = Render::kFourCCDxt1;
    compressed.pixelFormat = Render::PIXEL_COMPRESSED;
    // Set beforehand so that the check shows the call clearing it, not merely leaving it false.
    compressed.maskValid = true;
    compressed.BuildMaskFromAlpha(1, 4, 4, 1.0f, 1.0f);
    EXPECT_FALSE(compressed.maskValid);
}

TEST_F(DecodeTest, AlphaMapFileFillsTheMaskOnlyWithoutPrescale) {
    Picture p(12, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 12; ++x) p.At(x, y) = (x + y) % 3 == 0 ? 0xFF000000u : 0;
    Bytes map = sampledata::EncodeAlphaMap(p);
    map.resize(map.size() + 4096, 0xFF);  // a longer file fills no more than the mask
    const std::string path = Put("p.alphamap", map);

    Image image;
    image.LoadMaskFile(path, 12, 5, 1.0f, 1.0f);
    ASSERT_TRUE(image.maskValid);
    EXPECT_EQ(2u * 5, image.mask.size());
    // The mask counts rows from the bottom, so y is picture row 4 - y.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 12; ++x) EXPECT_EQ((x + 4 - y) % 3 != 0, image.IsMaskTransparent(x, y)) << x << ", " << y;

    Image scaled;
    // One scale other than 1 is enough to leave the file's bits out: the mask is valid and 12 x
    // 0.5 = 6 wide, but transparent throughout.
    scaled.LoadMaskFile(path, 12, 5, 0.5f, 1.0f);
    EXPECT_TRUE(scaled.maskValid);
    EXPECT_EQ(6u, scaled.maskWidth);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_TRUE(scaled.IsMaskTransparent(x, y));
}
