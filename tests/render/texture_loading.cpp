// Textures made from picture files: sizes and UV scales, hit masks, the
// description reader and the device's own upload of a texture's picture.
#include <rapidxml/rapidxml.hpp>

#include <fstream>
#include <functional>

#include "foundation/SafeWrite.h"
#include "foundation/XmlDocument.h"
#include "render/ImageInfoCache.h"
#include "render/PngWriter.h"
#include "render/TextureDescription.h"
#include "support/TempFolder.h"
#include "texture_helpers.h"

namespace {

using namespace texturetest;
using Render::device;

// The device needs powers of two while it lives.
struct Pow2Device {
    // The switch sits on the shared device, not on a texture, so the guard must be built before
    // the load or SetImage call whose padding a test looks at.
    explicit Pow2Device(bool on = true) { device->ForcePow2Textures(on); }
    // Sets false rather than the value found at construction, so guards do not nest: the end of an
    // inner one would end the outer one's effect too. As a destructor it also runs when a failed
    // ASSERT leaves the test early, which keeps the setting out of later tests.
    ~Pow2Device() { device->ForcePow2Textures(false); }
};

// Looks at sizes, masks and decoded pixels in memory without uploading or drawing, so it derives
// from the plain Test and not from DeviceTest.
class PictureFiles : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to write
    // pictures into a folder that was not made.
    void SetUp() override { ASSERT_TRUE(folder_.Made()); }

    // A PNG of w x h whose pixel (x, y), y from the bottom, is texel(x, y).
    template <class Texel>
    std::string WritePng(const std::string& name, int w, int h, Texel texel) {
        // Four bytes per pixel, rows packed without gaps, bottom row first: in a picture 30 wide,
        // pixel (5, 1) has index 35 and starts at byte 140.
        std::vector<unsigned char> bytes(std::size_t(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) PutPixel(bytes, std::size_t(y) * w + x, texel(x, y));
        const std::string path = folder_ / name;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this
        // function has to return the path.
        EXPECT_TRUE(Render::WritePngBgraBottomUp(path, w, h, bytes.data()));
        return path;
    }
    std::string WriteSolidPng(const std::string& name, int w, int h, uint32_t argb = kWhite) {
        return WritePng(name, w, h, [argb](int, int) { return argb; });
    }
    std::string WriteFile(const std::string& name, const std::vector<unsigned char>& bytes) {
        const std::string path = folder_ / name;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the path is handed out.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }

    // Reads in binary mode so that the bytes compare exactly. A file that cannot be opened gives
    // an empty vector, not an error.
    static std::vector<unsigned char> ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    testsupport::TempFolder folder_{"vantorel-textures-"};
};

// One row of settings and the sizes expected from them. A forcedWidth of 0 forces nothing, and
// prescale is applied to both axes.
struct SizeCase {
    const char* name;
    bool pow2;
    int forcedWidth;
    float prescale;
    int width, height, allocatedWidth, allocatedHeight;
    float uvScaleX, uvScaleY;
};

// A 300 x 200 picture: decoded (LoadImage) and from its information only
// (ReadImageInfo) the sizes agree.
TEST_F(PictureFiles, SizesAndUVScalesOfA300x200Picture) {
    const std::string path = WriteSolidPng("wide.png", 300, 200);
    // Padding takes 300 x 200 to 512 x 256. A forced width changes the logical width alone, so the
    // UV scale becomes 150 / 512. Prescale halves logical and allocated sizes alike, and 150 / 256
    // equals 300 / 512, so the UV scale stays that of the unscaled picture.
    const SizeCase cases[] = {
        {"as is", false, 0, 1.0f, 300, 200, 300, 200, 1.0f, 1.0f},
        {"powers of two", true, 0, 1.0f, 300, 200, 512, 256, 300.0f / 512, 200.0f / 256},
        {"forced width", true, 150, 1.0f, 150, 200, 512, 256, 150.0f / 512, 200.0f / 256},
        {"prescale", true, 0, 0.5f, 150, 100, 256, 128, 300.0f / 512, 200.0f / 256},
    };
    for (const SizeCase& c : cases) {
        const Pow2Device pow2(c.pow2);
        for (bool decode : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (decode ? ", decoded" : ", information"));
            // A new texture for each pass, so that the information pass cannot inherit sizes from
            // the decoded one.
            Render::Texture texture;
            // The forced width and the prescale are inputs of the load and have to be set before
            // it.
            texture.forcedWidth = c.forcedWidth;
            texture.prescaleX = texture.prescaleY = c.prescale;
            if (decode)
                texture.LoadImage(path);
            else
                texture.ReadImageInfo(path);
            EXPECT_EQ(c.width, texture.width);
            EXPECT_EQ(c.height, texture.height);
            EXPECT_EQ(c.allocatedWidth, texture.allocatedWidth);
            EXPECT_EQ(c.allocatedHeight, texture.allocatedHeight);
            EXPECT_FLOAT_EQ(c.uvScaleX, texture.uvScaleX);
            EXPECT_FLOAT_EQ(c.uvScaleY, texture.uvScaleY);
            // The flag is expected as soon as one axis differs from 1. The exact comparison works
            // because the unpadded row holds the literal 1.0f.
            EXPECT_EQ(c.uvScaleX != 1.0f || c.uvScaleY != 1.0f, texture.hasUVScale);
            if (decode) {
                // The picture is opaque throughout, so the flag cannot depend on finding a
                // transparent pixel.
                EXPECT_TRUE(texture.image.hasAlpha);
            }
        }
    }
}

// The cache's record is used as it stands, even when the file says otherwise;
// a picture that is not there leaves the sizes at 0.
TEST_F(PictureFiles, ASavedPictureThatFailsToWriteLeavesTheOldOneWhole) {
    const std::string path = WriteSolidPng("saved.png", 4, 2, kWhite);
    const std::vector<unsigned char> old = ReadBytes(path);
    // Another size and another colour than the saved picture, so a successful write is bound to
    // change the file's bytes.
    const std::vector<unsigned char> pixels(8 * 8 * 4, 0x40);
    // The hook is asked about each step by name and lets all but "rename" pass. The write
    // therefore gets as far as replacing the old file and fails there, which is the moment the old
    // bytes must still be whole.
    SetSafeWriteFaultHook([](const char* step) { return std::string(step) != "rename"; });
    EXPECT_FALSE(Render::WritePngBgraBottomUp(path, 8, 8, pixels.data()));
    // The hook outlives the call it was set for, so it is cleared before the second write, which
    // has to succeed. The check above is an EXPECT, so this line is reached even when that check
    // fails.
    SetSafeWriteFaultHook(nullptr);
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_TRUE(Render::WritePngBgraBottomUp(path, 8, 8, pixels.data()));
    EXPECT_NE(ReadBytes(path), old);
}

TEST_F(PictureFiles, InformationComesFromTheCacheFirst) {
    const std::string path = WriteSolidPng("cached.png", 30, 20);
    // The width 999 differs from the file's 30, so the result shows which source was used. The
    // record has to be inserted before ReadImageInfo asks for it.
    Render::ImageInfoCache::Instance().Insert(path, Render::ImageInfo{999, 20, true});
    Render::Texture texture;
    texture.ReadImageInfo(path);
    EXPECT_EQ(999, texture.width);
    EXPECT_EQ(999, texture.allocatedWidth);

    Render::Texture missing;
    missing.ReadImageInfo(folder_ / "nothing");
    EXPECT_EQ(0, missing.width);
    EXPECT_EQ(0, missing.allocatedWidth);
    EXPECT_FALSE(missing.hasUVScale);
    // Decoding a picture that went missing forgets the earlier size.
    texture.LoadImage(folder_ / "nothing");
    EXPECT_EQ(0, texture.width);
    // A picture of size 0 x 0 has no inside, so even its first pixel counts as outside.
    EXPECT_TRUE(texture.IsTransparentAt(0, 0));
}

// Alpha 0 on the left third, alpha 1 in the middle, 255 on the right.
uint32_t ThirdsTexel(int x, int) { return x < 10 ? 0x00FFFFFFu : x < 20 ? 0x01FFFFFFu : 0xFFFFFFFFu; }

TEST_F(PictureFiles, MaskFromAlphaFollowsTheAlphaLimit) {
    const std::string path = WritePng("thirds.png", 30, 4, ThirdsTexel);
    // A pixel is opaque when its alpha reaches the limit. The middle third has alpha 1: it passes
    // limit 1 and fails limit 2, while alpha 0 fails both and 255 passes both.
    const struct {
        int limit;
        bool middleOpaque;
    } cases[] = {{1, true}, {2, false}};
    for (const auto& c : cases) {
        auto texture = Render::Texture::TextureFromPath(path, true, c.limit);
        EXPECT_TRUE(texture->image.maskValid);
        EXPECT_FALSE(texture->HitTest(5, 1)) << c.limit;
        EXPECT_EQ(c.middleOpaque, texture->HitTest(15, 1)) << c.limit;
        EXPECT_TRUE(texture->HitTest(25, 1)) << c.limit;
        // The picture has rows 0 to 3, so row 4 is outside and misses although column 25 is
        // opaque.
        EXPECT_FALSE(texture->HitTest(25, 4)) << c.limit;
    }
    // Without the bite mask every pixel inside counts.
    auto plain = Render::Texture::TextureFromPath(path);
    EXPECT_FALSE(plain->image.maskValid);
    // This pixel has alpha 0 and missed under both limits above; it hits here because no mask was
    // built.
    EXPECT_TRUE(plain->HitTest(5, 1));
}

// With prescale 0.5 the mask is 150 x 100 and samples every second pixel; it
// is built before the padding, from the picture's own rows.
TEST_F(PictureFiles, PrescaledMaskSamplesEverySecondPixel) {
    const Pow2Device pow2;
    // Opaque only in the columns and rows divisible by 4.
    const std::string path =
        WritePng("grid.png", 300, 200, [](int x, int y) { return x % 4 == 0 && y % 4 == 0 ? kWhite : 0u; });
    Render::Texture texture;
    // The mask is built during LoadImage, so the flag must be set before that call.
    texture.biteMask = true;
    texture.prescaleX = texture.prescaleY = 0.5f;
    texture.LoadImage(path);
    // The mask has the logical size, not the allocated 256 x 128.
    EXPECT_EQ(150u, texture.image.maskWidth);
    EXPECT_EQ(100u, texture.image.maskHeight);
    EXPECT_EQ(150, texture.width);
    // Mask pixel (x, y) reads picture pixel (2x, 2y), so it is opaque where both of its
    // coordinates are even: (2, 2) reads (4, 4), and (74, 50) reads (148, 100).
    for (const IPoint p : {IPoint(0, 0), IPoint(2, 2), IPoint(148, 98), IPoint(74, 50)})
        EXPECT_TRUE(texture.HitTestPoint(p)) << p.x << ", " << p.y;
    // (1, 0) reads picture pixel (2, 0), which is transparent, and (149, 99) reads (298, 198).
    // (150, 2) has even coordinates but lies one column past the mask.
    for (const IPoint p : {IPoint(1, 0), IPoint(2, 1), IPoint(149, 99), IPoint(150, 2)})
        EXPECT_FALSE(texture.HitTestPoint(p)) << p.x << ", " << p.y;
}

// An ".alphamap" beside the picture replaces the alpha channel, found by the
// path without its extension, also when a folder name holds a dot; beside a
// prescaled texture it is not read and every pixel is transparent.
TEST_F(PictureFiles, AlphamapBesideThePictureGivesTheMask) {
    std::filesystem::create_directory(folder_ / "v1.2");
    // The picture itself is solid white, so any miss below must come from the alphamap and not
    // from the picture's own alpha.
    const std::string path = WriteSolidPng("v1.2/mapped.png", 16, 2);
    // Rows bottom-up, 2 bytes each: only pixel (3, 0) and (9, 1) opaque.
    WriteFile("v1.2/mapped.alphamap", {0x08, 0x00, 0x00, 0x02});
    // The second path has no extension, so its last dot is the one in the folder name. Cutting
    // there would leave "v1" and the alphamap would not be found.
    for (const std::string& given : {path, folder_ / "v1.2/mapped"}) {
        SCOPED_TRACE(given);
        auto texture = Render::Texture::TextureFromPath(given, true, 1);
        // Within a byte the lowest bit is the leftmost pixel: 0x08 has bit 3 set, giving x = 3 in
        // row 0. In row 1 the second byte, 0x02, has bit 1 set, giving x = 8 + 1 = 9.
        EXPECT_TRUE(texture->HitTest(3, 0));
        EXPECT_TRUE(texture->HitTest(9, 1));
        EXPECT_FALSE(texture->HitTest(4, 0));
        EXPECT_FALSE(texture->HitTest(3, 1));
    }
    Render::Texture scaled;
    scaled.biteMask = true;
    // Scaling one axis is enough to count as prescaled. The logical width becomes 8, so the loop
    // below stays inside the picture and its misses come from the mask.
    scaled.prescaleX = 0.5f;
    scaled.LoadImage(path);
    // The mask counts as valid although the alphamap was not read into it. That is why the pixels
    // miss; without a valid mask each pixel inside would hit.
    EXPECT_TRUE(scaled.image.maskValid);
    for (int x = 0; x < 8; ++x) EXPECT_FALSE(scaled.HitTest(x, 0)) << x;
}

TEST_F(PictureFiles, LoadingWithoutMaskKeepsTheFlag) {
    const std::string path = WritePng("thirds.png", 30, 4, ThirdsTexel);
    Render::Texture texture;
    texture.biteMask = true;
    texture.LoadImageWithoutMask(path);
    // biteMask records what the caller asked for and maskValid whether a mask was built, so the
    // two may differ after this kind of load.
    EXPECT_TRUE(texture.biteMask);
    EXPECT_FALSE(texture.image.maskValid);
    EXPECT_EQ(30, texture.width);
}

// TextureFromPath decodes at once and takes the path as its id; its path field
// stays empty. An empty path decodes nothing.
TEST_F(PictureFiles, TextureFromPathDecodesAtOnce) {
    const std::string path = WriteSolidPng("made.png", 12, 6);
    auto texture = Render::Texture::TextureFromPath(path, false, 1);
    EXPECT_EQ(path, texture->id);
    EXPECT_TRUE(texture->path.empty());
    EXPECT_EQ(12, texture->width);
    EXPECT_EQ(6, texture->height);
    // The decoded pixels lie in the shared buffer and not in the texture, so this check must come
    // before anything else is decoded. White has four equal bytes: the check shows that decoding
    // took place, not that the channel order is right.
    EXPECT_EQ(kWhite, *reinterpret_cast<const uint32_t*>(Render::decodeBuffer));

    auto empty = Render::Texture::TextureFromPath("", true, 5);
    EXPECT_TRUE(empty->id.empty());
    EXPECT_EQ(0, empty->width);
    // The mask flag and the alpha limit are stored even though nothing was decoded.
    EXPECT_TRUE(empty->biteMask);
    EXPECT_EQ(5, empty->alphaLimit);
}

// SetImage takes a picture decoded elsewhere and pads it where the device
// needs powers of two.
TEST_F(PictureFiles, SetImageTakesADecodedPicture) {
    const Pow2Device pow2;
    const std::string path = WriteSolidPng("given.png", 300, 200);
    Render::Image decoded(path);
    // Fatal, because the sizes below mean nothing if the picture did not decode.
    ASSERT_EQ(300u, decoded.width);
    Render::Texture texture;
    // The forced height changes the logical height alone. The allocated height still comes from
    // the 200 decoded rows, hence 256 and a UV scale of 100 / 256.
    texture.forcedHeight = 100;
    texture.SetImage(decoded);
    EXPECT_EQ(300, texture.width);
    EXPECT_EQ(100, texture.height);
    EXPECT_EQ(512, texture.allocatedWidth);
    EXPECT_EQ(256, texture.allocatedHeight);
    EXPECT_FLOAT_EQ(100.0f / 256, texture.uvScaleY);
    EXPECT_EQ(Render::PIXEL_8888, texture.image.pixelFormat);
    EXPECT_EQ(4, texture.image.bytesPerPixel);
}

// --- drawn pictures

class PictureDrawing : public DeviceTest {
protected:
    // This fixture needs the device and so derives from DeviceTest, which is why it holds a folder
    // of its own instead of using PictureFiles.
    testsupport::TempFolder folder_{"vantorel-drawn-"};
    // Writes the quadrant picture with a side of 2 * half, so half = 3 gives 6 x 6 pixels, or 4 *
    // 3 * 3 * 4 = 144 bytes.
    std::string WriteQuadrantPng(const std::string& name, int half) {
        std::vector<unsigned char> bytes(std::size_t(4) * half * half * 4);
        for (int y = 0; y < 2 * half; ++y)
            for (int x = 0; x < 2 * half; ++x) PutPixel(bytes, std::size_t(y) * 2 * half + x, QuadrantTexel(x, y, half));
        const std::string path = folder_ / name;
        EXPECT_TRUE(Render::WritePngBgraBottomUp(path, 2 * half, 2 * half, bytes.data()));
        return path;
    }
};

// A 6 x 6 picture padded to 8 x 8 draws upright at its logical size, the
// padding transparent.
TEST_F(PictureDrawing, PaddedPictureDrawsUpright) {
    const Pow2Device pow2;
    const std::string path = WriteQuadrantPng("six.png", 3);
    Render::Texture texture;
    texture.filter = 0;
    texture.LoadImage(path);
    // Without padding the checks below would pass while proving nothing about it.
    ASSERT_EQ(8, texture.allocatedWidth);
    // Upload follows the load directly, since the pixels wait in the shared buffer until another
    // picture overwrites them.
    texture.Upload();
    texture.Draw(IPoint(10, 10));
    texture.DrawAt(FPoint(30, 10), 0);
    const Render::FrameImage frame = Render::ReadFrame(0, 0, 60, 30);
    EXPECT_EQ(kUpright, ReadQuadrants(frame, 10, 10, 6, 6));
    EXPECT_EQ(kUpright, ReadQuadrants(frame, 30, 10, 6, 6));
    // DrawAt covers the whole allocated 8 x 8, so both pixels lie inside the quad but on padding:
    // 30 + 6 is the first column right of the picture, and 10 + 6 the first row above it.
    EXPECT_EQ(kBlack, frame.At(36, 10));
    EXPECT_EQ(kBlack, frame.At(30, 16));
    texture.Release();
}

// A prescaled texture keeps the whole decoded picture on the device and only
// draws it smaller, padded or not.
TEST_F(PictureDrawing, PrescaledPictureDrawsWholeAtItsScaledSize) {
    const std::string path = WriteQuadrantPng("scaled.png", 6);
    for (const bool pow2 : {false, true}) {
        SCOPED_TRACE(pow2 ? "powers of two" : "any size");
        const Pow2Device needs(pow2);
        // Both passes draw at the same place, so the first picture must be wiped before the second
        // is measured.
        FillRect(0, 0, 60, 60, kBlack);
        Render::Texture texture;
        texture.filter = 0;
        texture.prescaleX = texture.prescaleY = 0.5f;
        texture.LoadImage(path);
        // The file is 12 x 12, and prescale 0.5 makes its logical size 6 x 6.
        ASSERT_EQ(6, texture.width);
        texture.Upload();
        texture.Draw(IPoint(20, 20));
        const Render::FrameImage frame = Render::ReadFrame(0, 0, 60, 60);
        EXPECT_EQ(kUpright, ReadQuadrants(frame, 20, 20, 6, 6));
        // The quadrant check alone would not notice a picture spilling over its area. No quadrant
        // is black, so the drawn area gives the exact extent.
        EXPECT_EQ(IRect(20, 20, 6, 6), DrawnArea(frame));
        texture.Release();
    }
}

// Binding a released texture that has a path and no group decodes its own
// picture first, whatever the shared buffer holds; so does "NoLoadGroup".
TEST_F(PictureDrawing, OnDemandUploadShowsTheTexturesOwnPicture) {
    const std::string path = WriteQuadrantPng("own.png", 4);
    for (const char* group : {"", "NoLoadGroup"}) {
        SCOPED_TRACE(group);
        FillRect(0, 0, 60, 60, kBlack);
        Render::Texture texture;
        texture.path = path;
        texture.group = group;
        texture.filter = 0;
        // Without an argument LoadImage takes the texture's own path field, which is set above.
        texture.LoadImage();
        texture.Upload();
        // Drops the device texture, so that the Draw below has to create it again.
        texture.Release();
        // It has the same 8 x 8 size as the picture, so an upload straight from the buffer would
        // work and show grey instead of the quadrants.
        auto other = Render::Texture::TextureOfSize(8, 8, 0x77);  // the buffer now holds grey
        texture.Draw(IPoint(20, 20));
        EXPECT_NE(0u, texture.deviceTexture);
        EXPECT_EQ(kUpright, ReadQuadrants(Render::ReadFrame(0, 0, 60, 60), 20, 20, 8, 8));
        texture.Release();
    }
}

// --- the description reader

struct DescriptionCase {
    const char* name;
    const char* attributes;  // besides the path
    // Runs twice for each case, once on the texture from each reader.
    std::function<void(const Render::Texture&)> check;
};

class Descriptions : public PictureFiles {
protected:
    // The texture both readers make of an element with the path and the
    // attributes; both must agree.
    void Check(const DescriptionCase& c, const std::string& path) {
        // The path and the attributes are pasted in as they stand, so the attributes must bring
        // their own quotes.
        const std::string xml = "<texture path=\"" + path + "\" " + c.attributes + "/>";
        // In its default mode rapidxml writes into the text it parses, and its nodes point into
        // that text. It therefore gets a writable, zero-terminated copy that lives as long as the
        // document.
        std::vector<char> text(xml.begin(), xml.end());
        text.push_back('\0');
        rapidxml::xml_document<> rapid;
        rapid.parse<0>(text.data());
        Xml::TiXmlDocument tiny;
        tiny.Parse(xml.c_str());
        // Fatal, because the root element is handed to the reader just below.
        ASSERT_NE(nullptr, tiny.RootElement());
        auto fromRapid = Render::CreateTextureFromXml(rapid.first_node());
        auto fromTiny = Render::CreateTextureFromTiXml(tiny.RootElement());
        ASSERT_TRUE(fromRapid);
        ASSERT_TRUE(fromTiny);
        EXPECT_EQ(path, fromRapid->path);
        {
            SCOPED_TRACE("rapidxml");
            c.check(*fromRapid);
        }
        {
            SCOPED_TRACE("TinyXML");
            c.check(*fromTiny);
        }
    }
};

TEST_F(Descriptions, DefaultsAndAttributes) {
    const std::string path = WriteSolidPng("described.png", 40, 30);
    const std::vector<DescriptionCase> cases = {
        {"only path", "",
         [](const Render::Texture& t) {
             EXPECT_EQ(1, t.filter);
             EXPECT_EQ(1, t.addressMode);
             EXPECT_EQ(1, t.colorOperation);
             EXPECT_EQ(1, t.mipLevels);
             EXPECT_EQ(0, t.pixelType);
             EXPECT_FALSE(t.biteMask);
             EXPECT_EQ(1, t.alphaLimit);
             EXPECT_FALSE(t.compress);
             EXPECT_EQ(1.0f, t.prescaleX);
             EXPECT_EQ(1.0f, t.prescaleY);
             EXPECT_EQ(0, t.forcedWidth);
             EXPECT_EQ(40, t.width);  // known before any upload
             EXPECT_EQ(30, t.height);
             EXPECT_TRUE(t.NeedsUpload());
         }},
        {"filter lower case", "filter=\"nearest\"", [](const Render::Texture& t) { EXPECT_EQ(1, t.filter); }},
        {"filter NEAREST", "filter=\"NEAREST\"", [](const Render::Texture& t) { EXPECT_EQ(0, t.filter); }},
        {"alphaLimit alone", "alphaLimit=\"9\"", [](const Render::Texture& t) { EXPECT_EQ(1, t.alphaLimit); }},
        {"alphaLimit beside biteMask", "biteMask=\"false\" alphaLimit=\"9\"",
         [](const Render::Texture& t) {
             EXPECT_FALSE(t.biteMask);
             // The limit is read as soon as a biteMask attribute is present, even one that says
             // false. In the case before, alphaLimit stands alone and the default 1 remains.
             EXPECT_EQ(9, t.alphaLimit);
         }},
        {"biteMask 1", "biteMask=\"1\"", [](const Render::Texture& t) { EXPECT_TRUE(t.biteMask); }},
        {"biteMask TRUE", "biteMask=\"TRUE\"", [](const Render::Texture& t) { EXPECT_FALSE(t.biteMask); }},
        {"prescale then x", "prescale=\"0.5\" prescale_x=\"2\"",
         [](const Render::Texture& t) {
             // prescale sets both axes and prescale_x then replaces the x value, so 40 x 30
             // becomes 40 * 2 = 80 by 30 * 0.5 = 15.
             EXPECT_EQ(2.0f, t.prescaleX);
             EXPECT_EQ(0.5f, t.prescaleY);
             EXPECT_EQ(80, t.width);
             EXPECT_EQ(15, t.height);
         }},
        {"forced size", "width=\"25\" height=\"12\"",
         [](const Render::Texture& t) {
             EXPECT_EQ(25, t.width);
             EXPECT_EQ(12, t.height);
         }},
        {"numbers", "mipmaps=\"4\" compress=\"true\"",
         [](const Render::Texture& t) {
             EXPECT_EQ(4, t.mipLevels);
             EXPECT_TRUE(t.compress);
         }},
        {"unparsable numbers read 0", "mipmaps=\"many\" prescale_y=\"half\"",
         [](const Render::Texture& t) {
             // A number that is present but unreadable gives 0 and not the default, which is 1 for
             // both of these fields.
             EXPECT_EQ(0, t.mipLevels);
             EXPECT_EQ(0.0f, t.prescaleY);
         }},
    };
    for (const DescriptionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Check(c, path);
    }
    // The attribute is matched as a name, not as a code: "6" is no known name and falls back to 0,
    // just as "RGB" does.
    const struct {
        const char* text;
        int code;
    } types[] = {{"default", 0}, {"8888", 1}, {"888", 2}, {"4444", 3}, {"5551", 4}, {"565", 5}, {"compressed", 7},
                 {"6", 0},       {"RGB", 0}};
    for (const auto& type : types) {
        SCOPED_TRACE(type.text);
        // DescriptionCase keeps a bare pointer to the attributes, so the joined string needs a
        // variable that outlives the call to Check.
        const std::string attributes = std::string("pixelType=\"") + type.text + "\"";
        Check({"pixel type", attributes.c_str(),
               [&](const Render::Texture& t) { EXPECT_EQ(type.code, t.pixelType); }},
              path);
    }
}

TEST(DescriptionReader, NothingWithoutPath) {
    // An array and not a pointer to a literal, because rapidxml changes the text while parsing.
    char text[] = "<texture filter=\"NEAREST\" width=\"4\"/>";
    rapidxml::xml_document<> rapid;
    rapid.parse<0>(text);
    EXPECT_FALSE(Render::CreateTextureFromXml(rapid.first_node()));
    EXPECT_FALSE(Render::CreateVolumeTextureFromXml(rapid.first_node()));
    Xml::TiXmlDocument tiny;
    tiny.Parse("<texture filter=\"NEAREST\"/>");
    EXPECT_FALSE(Render::CreateTextureFromTiXml(tiny.RootElement()));
}

TEST(DescriptionReader, VolumeTextureTakesPathAndFilter) {
    // No such files are written here, so the reader has to make its textures from the description
    // alone.
    char text[] = "<v><a path=\"fog.dds\" filter=\"NEAREST\" width=\"4\"/><b path=\"mist.dds\"/></v>";
    rapidxml::xml_document<> rapid;
    rapid.parse<0>(text);
    auto nearest = Render::CreateVolumeTextureFromXml(rapid.first_node()->first_node("a"));
    ASSERT_TRUE(nearest);
    EXPECT_EQ("fog.dds", nearest->path);
    EXPECT_EQ(0, nearest->filter);
    EXPECT_EQ(1, nearest->addressMode);
    auto bilinear = Render::CreateVolumeTextureFromXml(rapid.first_node()->first_node("b"));
    ASSERT_TRUE(bilinear);
    // Without a filter attribute the volume reader gives 1, the same default as for flat textures.
    EXPECT_EQ(1, bilinear->filter);
    // Reading a description does not upload anything.
    EXPECT_FALSE(bilinear->uploaded);
}

}  // namespace
