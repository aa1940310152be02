// PNG and JPEG pictures decoded straight out of a tar pack through the pack's
// libpng read function and libjpeg source.
#include "foundation/PackedTextures.h"

#include <csetjmp>
#include <cstdio>
#include <thread>

#include <png.h>
#include <jerror.h>
#include <jpeglib.h>

#include "files_fixture.h"
#include "support/PackedPictureDecoding.h"

using namespace files_test;
using namespace testsupport;

namespace {

// Colour of pixel (x, y) in both test pictures: left half red, right half blue.
void TestColour(int x, int width, unsigned char* rgb)
{
    rgb[0] = x < width / 2 ? 220 : 20;
    rgb[1] = 30;
    rgb[2] = x < width / 2 ? 20 : 220;
}

void AppendToString(png_structp png, png_bytep data, std::size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

std::string MakePng(int width, int height)
{
    std::string bytes, error;
    Pixels rgba(static_cast<std::size_t>(width) * height * 4, 255);
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        rows[y] = &rgba[static_cast<std::size_t>(y) * width * 4];
        for (int x = 0; x < width; ++x)
            TestColour(x, width, rows[y] + x * 4);
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, PngFail, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("png writer: " + error);
    }
    png_set_write_fn(png, &bytes, AppendToString, nullptr);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

std::string MakeJpeg(int width, int height, int restartInterval = 0)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    info.restart_interval = static_cast<unsigned>(restartInterval);
    jpeg_start_compress(&info, TRUE);
    Pixels row(static_cast<std::size_t>(width) * 3);
    for (int x = 0; x < width; ++x)
        TestColour(x, width, &row[x * 3]);
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

class PackedPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        png = MakePng(16, 8);
        jpeg = MakeJpeg(16, 16);
        // Four blocks with a restart marker between each two; the first one
        // is given the wrong number.
        std::string restarts = MakeJpeg(64, 16, 1);
        const std::size_t rst0 = restarts.find("\xFF\xD0", restarts.find("\xFF\xDA"));
        ASSERT_NE(rst0, std::string::npos);
        restarts[rst0 + 1] = '\xD3';
        WriteFile(dir / "pictures.tar",
                  MakeTar({{"Pictures/Red.PNG", png},
                           {"cut.png", png.substr(0, png.size() / 2)},
                           {"not.png", "GIF89a, not a png at all"},
                           {"tiny.png", "\x89PNG"},
                           {"pictures/blue.jpg", jpeg},
                           {"cut.jpg", jpeg.substr(0, jpeg.size() - 12)},  // inside the scan
                           {"restarts.jpg", restarts},
                           // An APP1 segment claiming more bytes than the entry holds.
                           {"overlong.jpg", std::string("\xFF\xD8\xFF\xE1\xFF\xF0" "abc", 9)}}));
        ASSERT_TRUE(packs.MountTar(dir / "pictures.tar", 1));
    }

    TempDir dir;
    PackedTextures packs;
    std::string png, jpeg;
};

TEST_F(PackedPictures, APngDecodesFromItsEntry)
{
    ASSERT_TRUE(packs.Open("pictures\\red.png"));
    PngResult result;
    ASSERT_TRUE(DecodeSelectedPng(result)) << result.error;
    ASSERT_EQ(result.width, 16);
    ASSERT_EQ(result.height, 8);
    for (int x : {0, 7, 8, 15}) {
        unsigned char expected[3];
        TestColour(x, 16, expected);
        const unsigned char* pixel = &result.rgba[(5 * 16 + x) * 4];
        EXPECT_EQ(Pixels(pixel, pixel + 4), (Pixels{expected[0], expected[1], expected[2], 255})) << x;
    }
    // The whole entry was read and no more.
    EXPECT_EQ(PackedTextures::SelectedRemaining(), 0u);

    // Opening it again starts over at the signature.
    ASSERT_TRUE(packs.Open("pictures/red.png"));
    PngResult again;
    EXPECT_TRUE(DecodeSelectedPng(again)) << again.error;
    EXPECT_EQ(again.rgba, result.rgba);
}

TEST_F(PackedPictures, APngReadFailsWithLibpngsErrorAndStaysInsideTheEntry)
{
    const struct {
        const char* entry;
        const char* error;
    } cases[] = {
        {"not.png", "invalid png signature"},
        {"tiny.png", "invalid png signature"},
        {"cut.png", "Read past the end of the packed entry"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(packs.Open(c.entry));
        PngResult result;
        EXPECT_FALSE(DecodeSelectedPng(result)) << c.entry;
        EXPECT_EQ(result.error, c.error) << c.entry;
    }

    // A thread that selected nothing has no packed picture to read.
    PngResult unselected;
    bool decoded = true;
    std::thread([&] { decoded = DecodeSelectedPng(unselected); }).join();
    EXPECT_FALSE(decoded);
    EXPECT_EQ(unselected.error, "Error in packed textures");
}

TEST_F(PackedPictures, AJpegDecodesFromItsEntry)
{
    ASSERT_TRUE(packs.Open("Pictures/Blue.JPG"));
    JpegResult result;
    ASSERT_TRUE(DecodeSelectedJpeg(result));
    ASSERT_EQ(result.width, 16);
    ASSERT_EQ(result.height, 16);
    EXPECT_FALSE(result.errors.sawEndOfFile);
    for (int x : {0, 5, 10, 15}) {
        unsigned char expected[3];
        TestColour(x, 16, expected);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(result.rgb[(9 * 16 + x) * 3 + channel], expected[channel], 16) << x << "/" << channel;
    }
}

TEST_F(PackedPictures, ADamagedJpegNeverReadsPastItsEntryNorStalls)
{
    // A cut picture ends at a supplied end-of-image marker, with libjpeg's warning.
    ASSERT_TRUE(packs.Open("cut.jpg"));
    JpegResult cut;
    ASSERT_TRUE(DecodeSelectedJpeg(cut));
    EXPECT_EQ(cut.width, 16);
    EXPECT_TRUE(cut.errors.sawEndOfFile);

    // A skip beyond the entry stops at its end; libjpeg then finds no picture.
    ASSERT_TRUE(packs.Open("overlong.jpg"));
    JpegResult overlong;
    EXPECT_FALSE(DecodeSelectedJpeg(overlong));
    EXPECT_EQ(overlong.errors.manager.msg_code, JERR_NO_IMAGE);

    // A wrongly numbered restart marker is passed over and decoding goes on.
    ASSERT_TRUE(packs.Open("restarts.jpg"));
    JpegResult restarts;
    ASSERT_TRUE(DecodeSelectedJpeg(restarts));
    EXPECT_EQ(restarts.width, 64);
    EXPECT_TRUE(restarts.errors.resynced);
}

}  // namespace
