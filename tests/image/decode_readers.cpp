// The picture readers: every kind ends as B, G, R, A bytes bottom-up in the
// decode buffer, and damaged or refused files leave nothing stale behind.

#include <png.h>

#include <cstdlib>
#include <thread>

#include "foundation/MessageBoxSink.h"
#include "foundation/PackedTextures.h"
#include "image_fixture.h"
#include "render/RenderDeviceImpl.h"

using namespace imagetest;
using Render::Image;

namespace {

// Packs the channels as 0xAARRGGBB, the form that Picture holds and BufferPixel is compared with.
uint32_t Argb(unsigned a, unsigned r, unsigned g, unsigned b) { return a << 24 | r << 16 | g << 8 | b; }

// Channels within a JPEG's rounding of each other.
::testing::AssertionResult Near(uint32_t expected, uint32_t actual, int tolerance = 4) {
    // Compares the four channels one by one, alpha included. They are widened to int first so that
    // the difference can be negative.
    for (int shift = 0; shift < 32; shift += 8) {
        const int e = int(expected >> shift & 0xFF), a = int(actual >> shift & 0xFF);
        if (std::abs(e - a) > tolerance)
            return ::testing::AssertionFailure() << std::hex << "expected " << expected << " got " << actual;
    }
    return ::testing::AssertionSuccess();
}

// Flips the rows while comparing, since pictures are top down and the buffer bottom up. alphaOr
// adds the alpha a reader must supply for files that carry none. A failed ASSERT leaves only this
// helper, not the calling test.
void ExpectEqualsPicture(const Picture& p, uint32_t alphaOr = 0) {
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            ASSERT_EQ(p.At(x, p.height - 1 - y) | alphaOr, BufferPixel(x, y, p.width)) << "x " << x << " y " << y;
}

void ExpectTransparent(std::size_t pixels) {
    for (std::size_t i = 0; i < pixels; ++i) ASSERT_EQ(0u, BufferPixel(i)) << "pixel " << i;
}

// A JPEG's SOF0 size fields changed; JPEG has no checksum to break.
std::string WithJpegSize(Bytes jpeg, int width, int height) {
    std::string s(jpeg.begin(), jpeg.end());
    // FF C0 opens the frame header. Two length bytes and one precision byte follow it, so the
    // height is at +5 and the width at +7, high byte first: 4096 is written as 0x10, 0x00.
    const std::size_t sof = s.find("\xFF\xC0");
    EXPECT_NE(std::string::npos, sof);
    s[sof + 5] = char(height >> 8);
    s[sof + 6] = char(height);
    s[sof + 7] = char(width >> 8);
    s[sof + 8] = char(width);
    return s;
}

}  // namespace

// --- PNG

struct PngCase {
    const char* name;
    sampledata::RawPng raw;
    std::vector<uint32_t> expected;  // top row first
};

TEST_F(DecodeTest, EveryPngColourTypeBecomesBgra) {
    using sampledata::RawPng;
    // The 2-bit row 00 01 10 picks palette entries 0, 1 and 2, and the 1-bit row 0 1 gives black
    // and white. A transparency list shorter than the palette leaves the remaining entries opaque,
    // 16-bit channels keep their high byte, and the gamma chunk must not change the colours.
    const PngCase cases[] = {
        {"palette with transparency",
         RawPng{2, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1}, {10, 20, 30, 40, 50, 60}, {0x80}, 0},
         {Argb(0x80, 10, 20, 30), Argb(255, 40, 50, 60)}},
        {"palette of 2 bits", RawPng{3, 1, PNG_COLOR_TYPE_PALETTE, 2, {0b00011000}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {}, 0},
         {Argb(255, 1, 2, 3), Argb(255, 4, 5, 6), Argb(255, 7, 8, 9)}},
        {"grey", RawPng{2, 1, PNG_COLOR_TYPE_GRAY, 8, {0x40, 0xC0}, {}, {}, 0},
         {Argb(255, 0x40, 0x40, 0x40), Argb(255, 0xC0, 0xC0, 0xC0)}},
        {"grey of 1 bit", RawPng{2, 1, PNG_COLOR_TYPE_GRAY, 1, {0b01000000}, {}, {}, 0},
         {Argb(255, 0, 0, 0), Argb(255, 255, 255, 255)}},
        {"grey with alpha", RawPng{1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {0x30, 0x70}, {}, {}, 0},
         {Argb(0x70, 0x30, 0x30, 0x30)}},
        {"16-bit colour", RawPng{1, 1, PNG_COLOR_TYPE_RGB, 16, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}, {}, {}, 0},
         {Argb(255, 0x12, 0x56, 0x9A)}},
        {"colour with the usual gamma chunk", RawPng{1, 2, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 200, 100, 50}, {}, {}, 0.45455},
         {Argb(255, 1, 2, 3), Argb(255, 200, 100, 50)}},
    };
    for (const PngCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Put(std::string("p") + std::to_string(&c - cases) + ".png", sampledata::EncodePng(c.raw));
        // Fills the start of the buffer with a pattern, so that pixels left from the previous case
        // cannot pass for decoded ones.
        Stain(64);
        Image image;
        Render::ReadPng(&image, path);
        ASSERT_EQ(uint32_t(c.raw.width), image.width);
        ASSERT_EQ(uint32_t(c.raw.height), image.height);
        EXPECT_EQ(4, image.bytesPerPixel);
        EXPECT_EQ(Render::PIXEL_8888, image.pixelFormat);
        // Set for every PNG, including the types without alpha, whose pixels get 255.
        EXPECT_TRUE(image.hasAlpha);
        Picture expected(c.raw.width, c.raw.height);
        expected.argb = c.expected;
        ExpectEqualsPicture(expected);
    }
}

TEST_F(DecodeTest, PngRowsComeOutBottomUp) {
    const Picture p = Distinct(7, 5);
    Image image(Put("rows.png", sampledata::EncodePng(p)));
    ASSERT_EQ(7u, image.width);
    ExpectEqualsPicture(p);
}

TEST_F(DecodeTest, PngWithBadSignatureIsRefusedWithItsText) {
    // The name says PNG but the bytes begin like a GIF. The signature check must stop the load
    // before any size is taken, and the log must name the file.
    const std::string path = Put("fake.png", std::string("GIF89a, not a picture at all"));
    Image image;
    image.Load(path);
    EXPECT_EQ(0u, image.width);
    EXPECT_EQ(1, log.Count("Can't load texture " + path + ". Error while checking signature.")) << log.Text();
}

// --- JPEG

TEST_F(DecodeTest, JpegAloneIsOpaqueBgra) {
    Picture p(16, 8, Argb(255, 0x40, 0x80, 0xC0));
    for (int x = 8; x < 16; ++x)
        for (int y = 0; y < 8; ++y) p.At(x, y) = Argb(255, 0xE0, 0x20, 0x10);
    Image image(Put("solid.jpg", sampledata::EncodeJpeg(p, 100)));
    ASSERT_EQ(16u, image.width);
    ASSERT_EQ(8u, image.height);
    EXPECT_EQ(Render::PIXEL_8888, image.pixelFormat);
    EXPECT_EQ(4, image.bytesPerPixel);
    // The pixels carry alpha 255, yet a JPEG on its own is flagged as having no alpha.
    EXPECT_FALSE(image.hasAlpha);
    // Buffer row 5 is picture row 7 - 5 = 2. Columns 2 and 12 keep away from the colour edge at 8,
    // where JPEG may blend the halves.
    EXPECT_TRUE(Near(p.At(2, 2), BufferPixel(2, 5, 16)));
    EXPECT_TRUE(Near(p.At(12, 2), BufferPixel(12, 5, 16)));
}

TEST_F(DecodeTest, GreyJpegAloneBecomesGreyBgra) {
    const Picture p(8, 8, Argb(0x90, 0, 0, 0));  // the grey value is taken from alpha
    Image image(Put("grey.jpg", sampledata::EncodeJpeg(p, 100, true)));
    EXPECT_EQ(Render::PIXEL_8888, image.pixelFormat);
    EXPECT_EQ(4, image.bytesPerPixel);
    // The single grey value is spread over the three colour channels with alpha 255.
    EXPECT_TRUE(Near(Argb(255, 0x90, 0x90, 0x90), BufferPixel(3, 3, 8), 1));
}

TEST_F(DecodeTest, JpegPairTakesAlphaFromTheGreyPicture) {
    Picture p(16, 16, Argb(0, 0x20, 0x60, 0xA0));
    for (int y = 0; y < 16; ++y)
        for (int x = 8; x < 16; ++x) p.At(x, y) |= 0xFF000000u;
    // Both files come from the same picture: the first keeps its colours, the second its alpha as
    // grey.
    Put("pair_pb.jpg", sampledata::EncodeJpeg(p, 100));
    Put("pair_pa.jpg", sampledata::EncodeJpeg(p, 100, true));
    // The bare name is enough to find the "_pb" colour file and the "_pa" alpha file.
    Image image(Path("pair"));
    ASSERT_EQ(16u, image.width);
    EXPECT_TRUE(image.hasAlpha);
    EXPECT_EQ(Render::PIXEL_8888, image.pixelFormat);
    // The left half was given alpha 0 and the right half 255; the colours must survive in both,
    // even where nothing would show.
    EXPECT_TRUE(Near(Argb(0, 0x20, 0x60, 0xA0), BufferPixel(2, 3, 16)));
    EXPECT_TRUE(Near(Argb(255, 0x20, 0x60, 0xA0), BufferPixel(13, 12, 16)));
}

// A bad alpha file does not fail the load. The colour picture stays at its size and keeps its
// colours, with alpha 0 everywhere, and the log names the alpha file.
TEST_F(DecodeTest, AlphaJpegOfAnotherSizeOrMissingLeavesAlphaZero) {
    const Picture colour(16, 16, Argb(255, 0x20, 0x60, 0xA0));
    const std::string colourPath = Put("odd_pb.jpg", sampledata::EncodeJpeg(colour, 100));
    const std::string alphaPath = Put("odd_pa.jpg", sampledata::EncodeJpeg(Picture(8, 16, 0xFF000000u), 100, true));
    for (const std::string& alpha : {alphaPath, Path("missing_pa.jpg")}) {
        SCOPED_TRACE(alpha);
        Image image;
        Render::ReadJpegWithAlpha(&image, colourPath, alpha);
        EXPECT_EQ(16u, image.width);
        EXPECT_TRUE(image.hasAlpha);
        EXPECT_TRUE(Near(Argb(0, 0x20, 0x60, 0xA0), BufferPixel(5, 5, 16)));
        EXPECT_EQ(1, log.Count(alpha)) << log.Text();
    }
    // The log gathers over both passes, so 2 means one error for each alpha file.
    EXPECT_EQ(2, log.Count("File loading error"));
}

// A file cut after its header keeps the header's size and shows transparent,
// never the pixels of the picture decoded before it.
TEST_F(DecodeTest, PictureCutAfterItsHeaderShowsTransparentAtItsSize) {
    const Bytes png = sampledata::EncodePng(Distinct(40, 30));
    const Bytes jpeg = sampledata::EncodeJpeg(Distinct(64, 48), 90);
    const std::string jpegText(jpeg.begin(), jpeg.end());
    // FF DA starts the scan data. Cutting behind it leaves the size readable and breaks only the
    // pixels.
    const std::size_t scan = jpegText.find("\xFF\xDA");
    ASSERT_NE(std::string::npos, scan);
    const struct {
        const char* name;
        std::string bytes;
        uint32_t width, height;
        const char* logged;
    } cases[] = {
        {"cut.png", std::string(png.begin(), png.begin() + long(png.size() / 2)), 40, 30,
         ". Error while reading or decoding file."},
        // Halfway into the scan data, after every header segment.
        {"cut.jpg", jpegText.substr(0, scan + (jpegText.size() - scan) / 2), 64, 48, "File loading error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Put(c.name, c.bytes);
        // Covers the whole picture, so a reader that left even one pixel unwritten would be
        // caught.
        Stain(std::size_t(c.width) * c.height * 4);
        Image image(path);
        EXPECT_EQ(c.width, image.width);
        EXPECT_EQ(c.height, image.height);
        // True for the JPEG as well, unlike an intact one, because its pixels are now transparent.
        EXPECT_TRUE(image.hasAlpha);
        ExpectTransparent(std::size_t(c.width) * c.height);
        EXPECT_EQ(1, log.Count(c.logged)) << log.Text();
    }
}

// --- TGA

TEST_F(DecodeTest, TgaOfEachAcceptedLayoutDecodes) {
    Picture p = Distinct(9, 4);
    for (int x = 0; x < 9; ++x) p.At(x, 1) = Argb(0x33, 1, 2, 3);  // a long run for the run-length form
    struct {
        int depth;
        bool runLength;
        // 24-bit files store no alpha, so the reader must supply 255; 32-bit files must return
        // their own values unchanged.
        uint32_t alphaOr;
    } const cases[] = {{24, false, 0xFF000000u}, {32, false, 0}, {24, true, 0xFF000000u}, {32, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.depth) + (c.runLength ? " run-length" : " raw"));
        Picture source = p;
        if (c.alphaOr)
            for (uint32_t& v : source.argb) v &= 0x00FFFFFFu;
        Stain(64 * 4);
        Image image(Put("t" + std::to_string(c.depth) + std::to_string(c.runLength) + ".tga",
                        sampledata::EncodeTga(source, c.depth, c.runLength)));
        ASSERT_EQ(9u, image.width);
        ASSERT_EQ(4u, image.height);
        EXPECT_EQ(Render::PIXEL_8888, image.pixelFormat);
        EXPECT_TRUE(image.hasAlpha);
        ExpectEqualsPicture(source, c.alphaOr);
    }
}

TEST_F(DecodeTest, TgaRunsStopAtThePicturesLastPixel) {
    // 2 x 1 pixels, one packet repeating a pixel 128 times.
    Bytes tga(18, 0);
    // A hand-made header: type 10 is run-length colour, the size is 2 x 1 and the depth 32 bits.
    // In the packet byte 0xFF the high bit marks a run and the low seven bits give 127 + 1 = 128
    // pixels.
    tga[2] = 10;
    tga[12] = 2;
    tga[14] = 1;
    tga[16] = 32;
    for (unsigned char b : {0xFF, 1, 2, 3, 4}) tga.push_back(b);
    Stain(16);
    Image image(Put("runs.tga", tga));
    EXPECT_EQ(0x04030201u, BufferPixel(0));
    EXPECT_EQ(0x04030201u, BufferPixel(1));
    // The third pixel still has the stain, so the run wrote nothing past the picture's two pixels.
    EXPECT_EQ(0xA5A5A5A5u, BufferPixel(2));
}

TEST_F(DecodeTest, RefusedTgaShowsItsBox) {
    struct {
        const char* name;
        int imageType, colorMapType, entrySize, depth;
        const char* text;
        // Tells the depth refusal, which comes after the size is known and leaves a transparent 5
        // x 3 picture, from the others, which leave the size at 0.
        bool keepsSize;
    } const cases[] = {
        {"grey 8 bits", 3, 0, 0, 8, "Unsupported image depth.", true},
        {"colour map of 16 bits", 1, 1, 16, 8, "Only 24bit paletted images are supported.", false},
        {"colour-mapped without map", 9, 0, 0, 8, "Only 24bit paletted images are supported.", false},
        {"type 32", 32, 0, 0, 24, "Unsupported image type.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes tga(18, 0);
        tga[1] = uint8_t(c.colorMapType);
        tga[2] = uint8_t(c.imageType);
        tga[7] = uint8_t(c.entrySize);
        tga[12] = 5;
        tga[14] = 3;
        tga[16] = uint8_t(c.depth);
        // Room for 5 x 3 pixels at four bytes each, so that no refusal can be put down to missing
        // data.
        tga.resize(18 + 5 * 3 * 4, 0x77);
        // Has to exist before the load, since it collects the boxes shown meanwhile.
        MessageBoxRecorder boxes;
        Stain(15 * 4);
        Image image(Put(std::string(c.name) + ".tga", tga));
        const auto shown = boxes.Shown();
        ASSERT_EQ(1u, shown.size());
        EXPECT_EQ("Ошибка TGA", shown[0].caption);
        EXPECT_EQ(c.text, shown[0].text);
        EXPECT_EQ(c.keepsSize ? 5u : 0u, image.width);
        EXPECT_EQ(c.keepsSize ? 3u : 0u, image.height);
        if (c.keepsSize) ExpectTransparent(15);
    }
}

// --- DDS

TEST_F(DecodeTest, DdsKeepsItsBlocksAndTheirSize) {
    const Bytes dds = sampledata::EncodeSolidDxt1Dds(64, 32, 7, {0xFF102030});
    Image image(Put("blocks.dds", dds));
    EXPECT_EQ(64u, image.width);
    EXPECT_EQ(32u, image.height);
    EXPECT_EQ(Render::kFourCCDxt1, image.compressedFormat);
    EXPECT_EQ(Render::PIXEL_COMPRESSED, image.pixelFormat);
    // Blocks have no size per pixel, so 0 is kept and compressedSize tells how much data there is.
    EXPECT_EQ(0, image.bytesPerPixel);
    EXPECT_EQ(7, image.mipCount);
    EXPECT_FALSE(image.hasAlpha);
    // Linear size x 2 is more than the chain: the file's end decides.
    EXPECT_EQ(int(dds.size() - 128), image.compressedSize);
    // The blocks must arrive byte for byte, without the 128 bytes of magic and header.
    EXPECT_EQ(0, std::memcmp(Render::decodeBuffer, dds.data() + 128, dds.size() - 128));
}

// Only the format code differs from a file that loads, so the refusal rests on it alone.
TEST_F(DecodeTest, DdsOfAnotherFourCCIsRefused) {
    const std::string path = Put("ati2.dds", sampledata::EncodeSolidDxt1Dds(8, 8, 1, {0}, "ATI2"));
    Image image(path);
    EXPECT_EQ(0u, image.width);
    EXPECT_EQ(0u, image.compressedFormat);
    EXPECT_EQ(1, log.Count("Can't load texture " + path + ". Unsupported DDS format.")) << log.Text();
}

// --- refusals

TEST_F(DecodeTest, HugePicturesInCutFilesAreRefused) {
    // Each case claims 4096 x 4096 with far too little data behind it. The log must name the size
    // and not a read error, so the size has to be checked before the pixels are read.
    sampledata::RawPng hugePng{4096, 4096, PNG_COLOR_TYPE_GRAY, 1, {}, {}, {}, 0};
    const Bytes png = sampledata::EncodePng(hugePng);
    const Bytes jpeg = sampledata::EncodeJpeg(Distinct(16, 16));
    Bytes tga(18, 0);
    tga[2] = 2;
    tga[12] = tga[14] = 0;
    tga[13] = tga[15] = 0x10;  // 4096
    tga[16] = 32;
    tga.resize(100, 1);
    const Bytes dds = sampledata::EncodeSolidDxt1Dds(4096, 4096, 1, {0});
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"png.png", std::string(png.begin(), png.begin() + 200)},
        {"jpeg.jpg", WithJpegSize(jpeg, 4096, 4096)},
        {"tga.tga", std::string(tga.begin(), tga.end())},
        {"dds.dds", std::string(dds.begin(), dds.begin() + 1000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Put(c.name, c.bytes);
        Image image(path);
        EXPECT_EQ(0u, image.width);
        EXPECT_EQ(1, log.Count(path + ". Picture too large.")) << log.Text();
    }
}

// --- packs

TEST_F(DecodeTest, PngAndJpegAreReadFromPacksButTgaIsNot) {
    const Picture p = Distinct(6, 4);
    const Picture solid(8, 8, Argb(255, 0x30, 0x90, 0x50));
    const Bytes png = sampledata::EncodePng(p), jpeg = sampledata::EncodeJpeg(solid, 100),
                tga = sampledata::EncodeTga(p, 32, false);
    // A PNG, a JPEG and a TGA share one archive. The archive must be mounted before the loads
    // below can find them.
    Put("pictures.tar", files_test::MakeTar({{"packed/Pic.png", std::string(png.begin(), png.end())},
                                             {"packed/photo.jpg", std::string(jpeg.begin(), jpeg.end())},
                                             {"packed/only.tga", std::string(tga.begin(), tga.end())}}));
    ASSERT_TRUE(PackedTextures::Instance().MountTar(Path("pictures.tar"), 1));

    // Found although the stored name has a capital and an extension. The pixels are compared
    // before the next load, which reuses the same buffer.
    Image png_image("packed/pic");
    ASSERT_EQ(6u, png_image.width);
    ExpectEqualsPicture(p);

    // The extension asked for does not bind: "photo.png" finds the stored "photo.jpg".
    Image jpeg_image("packed/photo.png");
    ASSERT_EQ(8u, jpeg_image.width);
    EXPECT_TRUE(Near(solid.At(4, 4), BufferPixel(4, 4, 8)));

    MessageBoxRecorder boxes;
    Image tga_image("packed/only");
    // A TGA inside an archive gives an empty image quietly, with no box and no "Image not found"
    // line.
    EXPECT_EQ(0u, tga_image.width);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(0, log.Count("Image not found"));
}

// Decodes paired with their use under the lock never see each other's pixels.
TEST_F(DecodeTest, DecodesOnTwoThreadsUnderTheLockStayApart) {
    const std::string a = Put("a.png", sampledata::EncodePng(Picture(32, 32, 0xFF0000FFu)));
    const std::string b = Put("b.tga", sampledata::EncodeTga(Picture(32, 32, 0xFF00FF00u), 32, true));
    const auto run = [](const std::string& path, uint32_t colour, int* wrong) {
        for (int i = 0; i < 20; ++i) {
            // Held from before the decode until the last pixel is read. Released in between, the
            // other thread could decode into the buffer before the check.
            std::lock_guard<std::recursive_mutex> hold(Render::DecodeBufferLock());
            Image image(path);
            // Steps of 31 over rows of 32 sample 34 pixels, each one column to the left of the
            // last, and so touch every row.
            for (std::size_t p = 0; p < 32 * 32; p += 31) *wrong += BufferPixel(p) != colour;
        }
    };
    // Each thread counts in its own variable, read only after join, so the counters need no lock.
    int wrongA = 0, wrongB = 0;
    std::thread first(run, a, 0xFF0000FFu, &wrongA), second(run, b, 0xFF00FF00u, &wrongB);
    first.join();
    second.join();
    EXPECT_EQ(0, wrongA);
    EXPECT_EQ(0, wrongB);
}

// 2100 x 1100 fits the buffers as it is, but not padded to 4096 x 2048.
TEST_F(DecodeTest, DevicesThatPadDecideWhetherAPictureFits) {
    const std::string path =
        Put("wide.png", sampledata::EncodePng(sampledata::RawPng{2100, 1100, PNG_COLOR_TYPE_GRAY, 1, {}, {}, {}, 0}));
    for (bool pow2 : {false, true}) {
        SCOPED_TRACE(pow2 ? "padding device" : "any size");
        // The setting belongs to the shared device and must be in place before the load, which is
        // where the size is judged.
        Render::device->ForcePow2Textures(pow2);
        Image image(path);
        EXPECT_EQ(pow2 ? 0u : 2100u, image.width);
    }
    // Put back for the tests that follow. The checks above are EXPECTs, so a failure still gets
    // here.
    Render::device->ForcePow2Textures(false);
    // One line for two loads: only the padding pass may refuse the picture.
    EXPECT_EQ(1, log.Count(path + ". Picture too large."));
}
