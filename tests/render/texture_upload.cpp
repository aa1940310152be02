// Texture uploads in every layout the device takes, read back as pixels.
#include <png.h>

#include <fstream>
#include <string>
#include <thread>

#include "texture_helpers.h"
#include "render/TextureFormat.h"
#include "support/TempFolder.h"

namespace {

using Render::device;
using texturetest::DrawQuad;
using texturetest::MakeTexture;
using texturetest::PutPixel;

uint32_t UniqueTexel(int x, int y) { return 0xFF000000u | uint32_t(x * 15) << 16 | uint32_t(y * 31) << 8 | 0x5Au; }

// Every texel lands on its own pixel, upright, with point and bilinear sampling.
TEST_F(DeviceTest, TexelsDrawnOneToOneMatchPixelForPixel) {
    const int w = 16, h = 8, x0 = 101, y0 = 57;
    for (int filter : {0, 1}) {
        auto texture = MakeTexture(w, h, UniqueTexel);
        texture->filter = filter;
        texture->Upload();
        texture->Bind(0, 0);
        DrawQuad(float(x0), float(y0), float(w), float(h));
        const Render::FrameImage frame = Render::ReadFrame();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(UniqueTexel(x, y), frame.At(x0 + x, y0 + y)) << x << ", " << y << " filter " << filter;
        EXPECT_EQ(0xFF000000u, frame.At(x0 - 1, y0));
        EXPECT_EQ(0xFF000000u, frame.At(x0, y0 + h));
        texture->Release();
    }
}

struct LayoutCase {
    Render::PixelFormat format;
    int bytesPerPixel;
    bool hasAlpha;
    uint32_t data;  // one pixel, little-endian
    int r, g, b;
};

class UploadLayouts : public DeviceTest, public ::testing::WithParamInterface<LayoutCase> {};

// The 16-bit layouts keep blue in the top bits; X8R8G8B8 ignores the alpha byte.
TEST_P(UploadLayouts, ShowTheirColour) {
    const LayoutCase c = GetParam();
    Render::Texture texture;
    texture.image.width = texture.image.height = 1;
    texture.image.bytesPerPixel = c.bytesPerPixel;
    texture.image.pixelFormat = c.format;
    texture.image.hasAlpha = c.hasAlpha;
    texture.width = texture.height = texture.allocatedWidth = texture.allocatedHeight = 1;
    std::memcpy(Render::decodeBuffer, &c.data, 4);
    texture.Upload();
    ASSERT_NE(0u, texture.deviceTexture);
    texture.Bind(0, 0);
    DrawQuad(10, 10, 4, 4);
    const uint32_t p = Pixel(11, 11);
    EXPECT_NEAR(c.r, int(p >> 16 & 0xFF), 1);
    EXPECT_NEAR(c.g, int(p >> 8 & 0xFF), 1);
    EXPECT_NEAR(c.b, int(p & 0xFF), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, UploadLayouts,
    ::testing::Values(LayoutCase{Render::PIXEL_4444, 2, true, 0xF80Fu, 0x00, 0x88, 0xFF},   // B F, G 8, R 0, A F
                      LayoutCase{Render::PIXEL_5551, 2, true, 0xF821u, 132, 0, 255},       // B 31, R 16, A 1
                      LayoutCase{Render::PIXEL_565, 2, false, 0x07FFu, 255, 255, 0},       // G 63, R 31
                      LayoutCase{Render::PIXEL_8888, 4, false, 0x00336699u, 0x33, 0x66, 0x99}));

// A texture of a size and a fill byte: every byte of its pixels, alpha ignored.
TEST_F(DeviceTest, TextureOfSizeShowsItsFillByte) {
    auto texture = Render::Texture::TextureOfSize(4, 2, 0x80);
    EXPECT_EQ(4, texture->allocatedWidth);
    EXPECT_EQ(2, texture->height);
    texture->Upload();
    texture->Bind(0, 0);
    DrawQuad(20, 20, 4, 2);
    EXPECT_EQ(0xFF808080u, Pixel(23, 21));
    texture->Release();
}

// --- compressed pictures

std::vector<unsigned char> Block(std::initializer_list<int> bytes) {
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

TEST(DxtFlip, ReversesTheRowsInsideEachBlock) {
    // DXT3: four 16-bit alpha rows, then colours, then four index bytes.
    auto dxt3 = Block({0x0F, 0x00, 0xF0, 0x00, 0x00, 0x0F, 0x00, 0xF0, 1, 2, 3, 4, 10, 11, 12, 13});
    Render::FlipDxtLevel(dxt3.data(), 4, 4, Render::kFourCCDxt3);
    EXPECT_EQ(Block({0x00, 0xF0, 0x00, 0x0F, 0xF0, 0x00, 0x0F, 0x00, 1, 2, 3, 4, 13, 12, 11, 10}), dxt3);

    // DXT5: two end points, then four 12-bit index rows (row 0 lowest).
    const uint64_t rows = 0x111ull | 0x222ull << 12 | 0x333ull << 24 | 0x444ull << 36;
    std::vector<unsigned char> dxt5(16, 0);
    dxt5[0] = 7;
    dxt5[1] = 9;
    for (int i = 0; i < 6; ++i) dxt5[2 + i] = uint8_t(rows >> (8 * i));
    for (int i = 12; i < 16; ++i) dxt5[i] = uint8_t(i);
    Render::FlipDxtLevel(dxt5.data(), 4, 4, Render::kFourCCDxt5);
    uint64_t flipped = 0;
    for (int i = 0; i < 6; ++i) flipped |= uint64_t(dxt5[2 + i]) << (8 * i);
    EXPECT_EQ(0x444ull | 0x333ull << 12 | 0x222ull << 24 | 0x111ull << 36, flipped);
    EXPECT_EQ(7, dxt5[0]);
    EXPECT_EQ(9, dxt5[1]);
    EXPECT_EQ(Block({15, 14, 13, 12}), std::vector<unsigned char>(dxt5.begin() + 12, dxt5.end()));
}

TEST(DxtFlip, SwapsBlockRowsAndLeavesLevelsBelowFourAlone) {
    // 8 x 8 DXT1: two rows of two blocks; block b holds colours b and indices.
    std::vector<unsigned char> level;
    for (int b = 0; b < 4; ++b)
        for (int i = 0; i < 8; ++i) level.push_back(uint8_t(b * 16 + i));
    Render::FlipDxtLevel(level.data(), 8, 8, Render::kFourCCDxt1);
    const int order[4] = {2, 3, 0, 1};
    for (int b = 0; b < 4; ++b) {
        const int from = order[b] * 16;
        EXPECT_EQ(Block({from, from + 1, from + 2, from + 3, from + 7, from + 6, from + 5, from + 4}),
                  std::vector<unsigned char>(level.begin() + b * 8, level.begin() + b * 8 + 8))
            << "block " << b;
    }
    auto small = Block({1, 2, 3, 4, 5, 6, 7, 8});
    Render::FlipDxtLevel(small.data(), 2, 2, Render::kFourCCDxt1);
    EXPECT_EQ(Block({1, 2, 3, 4, 5, 6, 7, 8}), small);
}

// A 256 x 256 DXT1 chain of 9 levels is read level after level from the buffer,
// each level turned upside down.
TEST_F(DeviceTest, DxtMipChainTakesEachLevelFromConsecutiveBytes) {
    if (!epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc")) GTEST_SKIP() << "no S3TC";
    const std::size_t sizes[9] = {32768, 8192, 2048, 512, 128, 32, 8, 8, 8};
    std::vector<unsigned char> source;
    for (int level = 0; level < 9; ++level)
        for (std::size_t i = 0; i < sizes[level]; ++i) source.push_back(uint8_t(level * 29 + i * 7));
    std::memcpy(Render::decodeBuffer, source.data(), source.size());

    Render::Texture texture;
    texture.image.compressedFormat = Render::kFourCCDxt1;
    texture.image.pixelFormat = Render::PIXEL_COMPRESSED;
    texture.image.mipCount = 9;
    texture.image.compressedSize = int(source.size());
    texture.width = texture.height = texture.allocatedWidth = texture.allocatedHeight = 256;
    texture.Upload();
    ASSERT_NE(0u, texture.deviceTexture);
    EXPECT_TRUE(texture.uploaded);

    glBindTexture(GL_TEXTURE_2D, texture.deviceTexture);
    std::size_t offset = 0;
    for (int level = 0; level < 9; ++level) {
        GLint size = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_COMPRESSED_IMAGE_SIZE, &size);
        EXPECT_EQ(sizes[level], std::size_t(size)) << "level " << level;
        std::vector<unsigned char> expected(source.begin() + offset, source.begin() + offset + sizes[level]);
        Render::FlipDxtLevel(expected.data(), Render::MipExtent(256, level), Render::MipExtent(256, level),
                             Render::kFourCCDxt1);
        std::vector<unsigned char> stored(sizes[level]);
        glGetCompressedTexImage(GL_TEXTURE_2D, level, stored.data());
        EXPECT_EQ(expected, stored) << "level " << level;
        offset += sizes[level];
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    texture.Release();
}

// --- saving and life

// The file shows the picture upright: its first row is the texture's top row.
TEST_F(DeviceTest, SavedPngReadsBackEqualAndUpright) {
    const int w = 12, h = 5;
    // Alpha varies too: the file keeps it.
    const auto texel = [](int x, int y) { return (UniqueTexel(x, y) & 0x00FFFFFFu) | uint32_t(0x40 + x * 16) << 24; };
    auto texture = MakeTexture(w, h, texel);
    const testsupport::TempFolder dir("vantorel-texture-");
    ASSERT_TRUE(dir.Made());
    const std::string path = dir / "saved.png";
    EXPECT_EQ(0, device->SaveTextureAsPng(texture.get(), path));  // uploads first
    EXPECT_NE(0u, texture->deviceTexture);

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    image.format = PNG_FORMAT_BGRA;
    ASSERT_EQ(uint32_t(w), image.width);
    ASSERT_EQ(uint32_t(h), image.height);
    std::vector<uint32_t> pixels(std::size_t(w) * h);
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x) {
            const int y = h - 1 - row;
            ASSERT_EQ(texel(x, y), pixels[std::size_t(row) * w + x]) << "row " << row << " x " << x;
        }
    texture->Release();
}

// A texture destroyed while bound unbinds itself and frees its device texture.
TEST_F(DeviceTest, DestroyedTextureUnbindsAndFreesItsMemory) {
    const int before = device->GetUsedVideoMemoryMB();
    auto texture = MakeTexture(1024, 1024, [](int, int) { return 0xFFFFFFFFu; });
    texture->Upload();
    EXPECT_EQ(before + 4, device->GetUsedVideoMemoryMB());
    texture->Bind(0, 0);
    EXPECT_EQ(texture.get(), device->GetBoundTexture());
    texture.reset();
    EXPECT_EQ(nullptr, device->GetBoundTexture());
    EXPECT_EQ(before, device->GetUsedVideoMemoryMB());
    DrawQuad(0, 0, 4, 4, 0xFF102030u);  // nothing stale is sampled
    EXPECT_EQ(0xFF102030u, Pixel(1, 1));
}

// After the device is bound to a new window, a texture of the old binding is
// uploaded again on its next bind instead of using (or freeing) a stale name.
TEST_F(DeviceTest, TextureOfAnEarlierBindingUploadsAgain) {
    auto texture = MakeTexture(2, 2, [](int, int) { return 0xFFFF0000u; });
    texture->Upload();
    const unsigned generation = texture->deviceGeneration;
    TearDown();
    SetUp();  // a new window and context; the picture is still in the buffer
    texture->Bind(0, 0);
    EXPECT_NE(generation, texture->deviceGeneration);
    EXPECT_TRUE(texture->uploaded);
    DrawQuad(5, 5, 2, 2);
    EXPECT_EQ(0xFFFF0000u, Pixel(5, 5));
    texture->Release();
}

// A loader thread uploads in its own shared context; the texture is complete
// for the main context once it counts as uploaded.
TEST_F(DeviceTest, LoaderThreadUploadIsSeenByTheMainContext) {
    auto loader = window_->CreateLoaderContext();
    ASSERT_TRUE(loader);
    auto texture = MakeTexture(8, 8, UniqueTexel);
    std::thread thread([&] {
        if (!loader->MakeCurrent()) return;
        texture->SetDynamic(true);
        texture->Upload();
        loader->Release();
    });
    thread.join();
    ASSERT_TRUE(texture->uploaded);
    texture->filter = 0;
    texture->Bind(0, 0);
    DrawQuad(40, 40, 8, 8);
    EXPECT_EQ(UniqueTexel(0, 0), Pixel(40, 40));
    EXPECT_EQ(UniqueTexel(7, 5), Pixel(47, 45));
    texture->SetDynamic(false);
    texture->Release();
}

// Rows of three-byte pixels are packed tight on a loader thread's context too:
// GL reads exactly width x height x 3 bytes of the block, row after row.
TEST_F(DeviceTest, LoaderThreadUploadReadsTightRowsOfThreeBytePixels) {
    auto loader = window_->CreateLoaderContext();
    ASSERT_TRUE(loader);
    Render::Texture texture;
    texture.image.width = texture.image.height = 3;
    texture.image.bytesPerPixel = 3;
    texture.image.pixelFormat = Render::PIXEL_888;
    texture.width = texture.allocatedWidth = 3;
    texture.height = texture.allocatedHeight = 2;
    // B, G, R per pixel; the upper row as drawn is the block's first.
    const std::vector<unsigned char> block = {0, 0, 255, 0, 255, 0,   255, 0, 0,
                                              0, 255, 255, 255, 0, 255, 255, 255, 255};
    std::thread thread([&] {
        if (!loader->MakeCurrent()) return;
        device->Upload(&texture, block.data(), block.size());
        loader->Release();
    });
    thread.join();
    ASSERT_NE(0u, texture.deviceTexture);
    texture.filter = 0;
    texture.Bind(0, 0);
    DrawQuad(30, 30, 3, 2);
    const uint32_t expected[2][3] = {{0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu},
                                     {0xFFFFFF00u, 0xFFFF00FFu, 0xFFFFFFFFu}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(expected[y][x], Pixel(30 + x, 30 + y)) << x << ", " << y;
    texture.Release();
}

void PutLE32(std::string& bytes, std::size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = char(value >> (8 * i));
}

// A 2 x 2 x 2 DDS volume (slice 0 red, slice 1 green) loads whole into a 3D
// texture; drawn with 2D coordinates it shows slice 0.
TEST_F(DeviceTest, VolumeTextureLoadsFromItsFile) {
    std::string file(128, '\0');
    file.replace(0, 4, "DDS ");
    PutLE32(file, 4, 124);
    PutLE32(file, 8, 0x1007u | 0x800000u);  // caps, size, pixel format, depth
    PutLE32(file, 12, 2);
    PutLE32(file, 16, 2);
    PutLE32(file, 24, 2);
    PutLE32(file, 76, 32);
    PutLE32(file, 80, 0x41u);  // RGB with alpha
    PutLE32(file, 88, 32);
    PutLE32(file, 92, 0x00FF0000u);
    PutLE32(file, 96, 0x0000FF00u);
    PutLE32(file, 100, 0x000000FFu);
    PutLE32(file, 104, 0xFF000000u);
    for (uint32_t colour : {0xFFFF0000u, 0xFF00FF00u})
        for (int i = 0; i < 4; ++i) file.append(reinterpret_cast<const char*>(&colour), 4);
    const testsupport::TempFolder dir("vantorel-texture-");
    ASSERT_TRUE(dir.Made());
    const std::string path = dir / "volume.dds";
    std::ofstream(path, std::ios::binary) << file;

    Render::VolumeTexture volume(path);
    volume.filter = 0;
    volume.Bind(0, 0);  // uploads itself: it has no group
    ASSERT_TRUE(volume.uploaded);
    DrawQuad(60, 60, 4, 4);
    EXPECT_EQ(0xFFFF0000u, Pixel(61, 61));
    volume.Release();
    EXPECT_EQ(0u, volume.deviceTexture);

    Render::VolumeTexture missing(path + ".none");
    missing.Upload();
    EXPECT_FALSE(missing.uploaded);
}

// Pixels of the caller's own block: a block smaller than allocated width x
// height x bytes per pixel is refused, the right size is uploaded and
// refilled; the shared buffer is never read.
TEST_F(DeviceTest, UploadAndRefillFromTheCallersBlock) {
    Render::Texture texture;
    texture.image.width = texture.image.height = 4;
    texture.image.bytesPerPixel = 4;
    texture.image.pixelFormat = Render::PIXEL_8888;
    texture.image.hasAlpha = true;
    texture.width = texture.height = 2;
    texture.allocatedWidth = 4;
    texture.allocatedHeight = 2;
    std::memset(Render::decodeBuffer, 0x33, 64);
    std::vector<unsigned char> block(4 * 2 * 4 - 1);
    device->Upload(&texture, block.data(), block.size());
    EXPECT_EQ(0u, texture.deviceTexture);

    block.assign(4 * 2 * 4, 0);
    for (int i = 0; i < 8; ++i) PutPixel(block, std::size_t(i), 0xFF00FF00u);
    device->Upload(&texture, block.data(), block.size());
    ASSERT_NE(0u, texture.deviceTexture);
    EXPECT_TRUE(texture.uploaded);
    texture.Bind(0, 0);
    DrawQuad(10, 10, 4, 4);
    EXPECT_EQ(0xFF00FF00u, Pixel(11, 11));

    for (int i = 0; i < 8; ++i) PutPixel(block, std::size_t(i), 0xFFFF0000u);
    device->CopyPixelsToTexture(&texture, block.data(), block.size() - 1);  // refused
    DrawQuad(10, 10, 4, 4);
    EXPECT_EQ(0xFF00FF00u, Pixel(11, 11));
    device->CopyPixelsToTexture(&texture, block.data(), block.size());
    DrawQuad(10, 10, 4, 4);
    EXPECT_EQ(0xFFFF0000u, Pixel(11, 11));
    texture.Release();
}

}  // namespace
