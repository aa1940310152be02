// The resource manager on the headless device: a texture bound before its
// group is uploaded brings the whole group in and shows its own picture, the
// device sees the manager's shaders, and a loader thread reads lists and
// uploads groups while the main thread binds and draws.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "device_fixture.h"
#include "foundation/Timer.h"
#include "foundation/files_fixture.h"
#include "render/PngWriter.h"
#include "render/TextureSheet.h"
#include "resource_support.h"
#include "texture_helpers.h"

namespace {

using namespace resourcetest;

// The default factory, with shaders that need no program files.
class ShaderlessFactory : public ResourceFactory {
public:
    // Only shader creation is replaced. The other creation hooks are inherited, so textures and
    // sheets in these tests go through the default factory.
    std::unique_ptr<Render::ShaderProgram> CreateShader(const Node* node) override {
        return std::make_unique<FakeShader>(Xml::RapidReadString(node, "id"));
    }
};

class ResourceDeviceTest : public DeviceTest {
protected:
    // The base class prepares the device first. The factory has to be set before a list with
    // shaders is read, since reading the list creates them.
    void SetUp() override {
        DeviceTest::SetUp();
        manager_.SetFactory(std::make_shared<ShaderlessFactory>());
    }

    // A 4 x 4 PNG of one colour.
    std::string Picture(const std::string& name, uint32_t argb) {
        // Four bytes for each of the 16 pixels. With a single colour the bottom-up row order of
        // the writer makes no difference.
        std::vector<unsigned char> pixels(4 * 4 * 4);
        for (int i = 0; i < 16; ++i) texturetest::PutPixel(pixels, std::size_t(i), argb);
        const std::string path = dir_ / name;
        // The ASSERT macros need a function returning void, so a failed write is only recorded
        // here and the path is returned anyway.
        EXPECT_TRUE(Render::WritePngBgraBottomUp(path, 4, 4, pixels.data()));
        return path;
    }

    void Load(const std::string& xml, const std::string& name = "list.xml") {
        manager_.LoadResourceFile(WriteText(dir_, name, xml));
    }

    // Bind is the step under test: it uploads a texture that is not on the device yet. The quad
    // covers 4 x 4 pixels from (x, y), and the pixel read lies one in from its corner. Tests pass
    // a fresh position for a new check, so that colour left by an earlier draw cannot make it
    // pass.
    uint32_t DrawnColor(Render::Texture* texture, int x, int y) {
        texture->filter = 0;
        texture->Bind(0, 0);
        texturetest::DrawQuad(float(x), float(y), 4, 4);
        return Pixel(x + 1, y + 1);
    }

    // Members are destroyed in reverse order, so the manager goes before the folder that holds its
    // files.
    testsupport::TempFolder dir_{"vantorel-resource-device-"};
    Core::ResourceManagerImpl manager_;
};

TEST_F(ResourceDeviceTest, BindingAnUnloadedTextureUploadsItsGroupAndShowsItsOwnPicture) {
    Picture("red.png", 0xFFFF0000u);
    Picture("blue.png", 0xFF0000FFu);
    Load("<Resources><Textures group=\"Level\" upload=\"false\" basePath=\"" + dir_.PathWithSlash() +
         R"("><texture id="red" path="red.png"/><texture id="blue" path="blue.png"/></Textures></Resources>)");
    Render::Texture* red = manager_.GetTexture("red");
    Render::Texture* blue = manager_.GetTexture("blue");
    // With upload="false" reading the list only registers the textures, which leaves the upload to
    // the first bind below.
    EXPECT_FALSE(red->uploaded);
    EXPECT_FALSE(blue->uploaded);

    // The capture starts after the list is read, so the counts below cover the uploads caused by
    // drawing.
    files_test::LogCapture log;
    EXPECT_EQ(0xFFFF0000u, DrawnColor(red, 10, 10));
    EXPECT_TRUE(blue->uploaded);  // with its group
    EXPECT_EQ(0xFF0000FFu, DrawnColor(blue, 20, 10));
    // Blue was bound after red but found its group already up, so there is still one upload line.
    EXPECT_EQ(1, log.Count("Upload group: Level"));
    EXPECT_EQ(1, manager_.GetTextureUploadCount("Level"));

    manager_.ReleaseGroup("Level");
    EXPECT_FALSE(red->uploaded);
    // Releasing the group does not invalidate the pointer: the same object is bound again and
    // brings its group back, which gives the second log line.
    EXPECT_EQ(0xFFFF0000u, DrawnColor(red, 30, 10));
    EXPECT_EQ(2, log.Count("Upload group: Level"));
}

// A texture made on demand for an unknown id, released and bound again,
// decodes its own picture, whatever the shared buffer holds by then.
TEST_F(ResourceDeviceTest, AnOnDemandTextureBoundAfterItsReleaseShowsItsOwnPicture) {
    // The full path serves as the id. No list names it, so the manager makes the texture on the
    // spot.
    Render::Texture* red = manager_.GetTexture(Picture("alone.png", 0xFFFF0000u));
    EXPECT_EQ(0xFFFF0000u, DrawnColor(red, 10, 10));
    red->Release();
    {
        // The decode buffer is shared, so it is held while another picture is decoded into it. The
        // inner scope ends before red is drawn again; the image is destroyed first, then the lock
        // is released.
        std::lock_guard<std::recursive_mutex> lock(Render::DecodeBufferLock());
        const Render::Image blue(Picture("blue.png", 0xFF0000FFu));  // the buffer now holds blue
    }
    EXPECT_EQ(0xFFFF0000u, DrawnColor(red, 20, 10));
}

// The developer overlay's counts: listed textures are not on-demand ones;
// an on-demand texture counts its bytes only while it is uploaded.
TEST_F(ResourceDeviceTest, OnDemandStatsCountTexturesAndTheBytesOfTheUploadedOnes) {
    Picture("listed.png", 0xFF00FF00u);
    Load("<Resources><Textures basePath=\"" + dir_.PathWithSlash() +
         R"("><texture id="listed" path="listed.png"/></Textures></Resources>)");
    manager_.GetTexture("listed");
    auto stats = manager_.GetOnDemandTextureStats();
    // Looking up a listed id hands out the listed texture and adds nothing to the on-demand count.
    EXPECT_EQ(0, stats.count);

    Render::Texture* red = manager_.GetTexture(Picture("alone.png", 0xFFFF0000u));
    stats = manager_.GetOnDemandTextureStats();
    EXPECT_EQ(1, stats.count);
    // GetTexture alone has uploaded the on-demand texture; nothing has been bound yet.
    EXPECT_EQ(1, stats.uploaded);
    EXPECT_EQ(4u * 4u * 4u, stats.uploadedBytes);

    red->Release();
    stats = manager_.GetOnDemandTextureStats();
    // Release takes the texture off the device but not out of the manager, so the count stays at 1
    // while the bytes drop to 0.
    EXPECT_EQ(1, stats.count);
    EXPECT_EQ(0, stats.uploaded);
    EXPECT_EQ(0u, stats.uploadedBytes);

    // Drawn only for its bind, which uploads the texture again and brings back the 64 bytes; the
    // colour is not looked at.
    DrawnColor(red, 10, 10);
    stats = manager_.GetOnDemandTextureStats();
    EXPECT_EQ(1, stats.uploaded);
    EXPECT_EQ(64u, stats.uploadedBytes);
}

TEST_F(ResourceDeviceTest, ReloadingKeepsThePictureInTheTexturesOwnBlock) {
    Picture("green.png", 0xFF00FF00u);
    Load("<Resources><Textures upload=\"false\" basePath=\"" + dir_.PathWithSlash() +
         R"("><texture id="green" path="green.png"/></Textures></Resources>)");
    // The texture was never uploaded, yet after a reload its own image holds pixels. The next call
    // passes an id that no list names, which has to return quietly.
    manager_.ReloadTexture("green");
    manager_.ReloadTexture("absent");
    Render::Texture* green = manager_.GetTexture("green");
    ASSERT_NE(nullptr, green->image.pixels);
    uint32_t first = 0;
    // The first pixel is copied out as one 32-bit value. Its bytes are blue, green, red, alpha,
    // here 00 FF 00 FF, which reads as 0xFF00FF00 on a little-endian machine.
    std::memcpy(&first, green->image.pixels.get(), 4);
    EXPECT_EQ(0xFF00FF00u, first);
}

TEST_F(ResourceDeviceTest, SkinningNeedsTheManagersDefaultShader) {
    // Checked before the list is read, so that the later true can only come from the shader the
    // list adds.
    EXPECT_FALSE(Render::device->IsSkinningSupported(4));
    Load(R"(<Resources><Shaders><shader id="SkinningDefault"/></Shaders></Resources>)");
    EXPECT_TRUE(manager_.HasShader("SkinningDefault"));
    EXPECT_TRUE(Render::device->IsSkinningSupported(4));
}

TEST_F(ResourceDeviceTest, SheetFramesAndVolumeTexturesOfTheSample) {
    const std::string sample = VANTOREL_SAMPLE_DIR;
    ASSERT_TRUE(files_test::fs::exists(sample + "/sheets/items.xml")) << "the sample-data tool has not run";
    const auto previous = files_test::fs::current_path();
    // The sample is loaded from its own folder so that relative paths such as
    // textures/sheet/gem.png resolve. The previous folder is put back at the end, because the
    // current path belongs to the whole process.
    files_test::fs::current_path(sample);
    manager_.LoadResourceFile("Resources.xml");
    // The cast succeeds only if the id was matched to a frame of a sheet; a plain texture would
    // give null.
    auto* gem = dynamic_cast<Render::PartialTexture*>(manager_.GetTexture("gem"));
    ASSERT_NE(nullptr, gem);
    EXPECT_EQ("textures/sheet/gem.png", gem->path);
    Render::TextureSheet* sheet = manager_.FindSheet("items", "Common");
    ASSERT_NE(nullptr, sheet);
    EXPECT_EQ(4, sheet->GetFrameCount());
    EXPECT_TRUE(sheet->HasFrame("1"));
    Render::VolumeTexture* fog = manager_.GetVolumeTexture("fog");
    ASSERT_NE(nullptr, fog);
    EXPECT_TRUE(fog->uploaded);
    // Equal pointers: both ids lead to one texture object, not to two copies of a picture.
    EXPECT_EQ(manager_.GetTexture("logo"), manager_.GetTexture("#title"));
    EXPECT_TRUE(manager_.GetTexture("button")->biteMask);
    // The gem frame's content is its colour; its frame edge is transparent.
    gem->Bind(0, 0);
    gem->Draw(IPoint(100, 100));
    EXPECT_EQ(0xFFE04060u, Pixel(108, 108));
    // The corner of the frame is transparent, so the black background shows through there.
    EXPECT_EQ(0xFF000000u, Pixel(100, 100));
    files_test::fs::current_path(previous);
}

// A frame of a sheet whose group is not uploaded yet brings the group in on
// its first bind and shows its own picture then, not a blank.
TEST_F(ResourceDeviceTest, AFrameBoundBeforeItsGroupIsUploadedShowsItsPicture) {
    std::vector<unsigned char> pixels(8 * 4 * 4);
    // The left four columns are red and the right four green. The rows are all alike, so their
    // order in the file does not matter.
    for (int i = 0; i < 32; ++i) texturetest::PutPixel(pixels, std::size_t(i), (i % 8) < 4 ? 0xFFFF0000u : 0xFF00FF00u);
    ASSERT_TRUE(Render::WritePngBgraBottomUp(dir_ / "atlas.png", 8, 4, pixels.data()));
    WriteText(dir_, "atlas.xml",
              R"(<Frames frameWidth="4" frameHeight="4"><frame path="left.png" x="0" y="0" width="4" height="4" innerX="0" innerY="0"/>)"
              R"(<frame path="right.png" x="4" y="0" width="4" height="4" innerX="0" innerY="0"/></Frames>)");
    // The texture's path, right.png, equals a frame's path in the same group, so the id becomes
    // that frame. Neither entry is uploaded while the list is read.
    Load("<Resources><Sheets group=\"Level\"><sheet id=\"atlas\" upload=\"false\" path=\"" + (dir_ / "atlas.png") +
         "\" xml=\"" + (dir_ / "atlas.xml") + "\"/></Sheets><Textures2D group=\"Level\" upload=\"false\"><texture2D id=\"right\" "
         "path=\"right.png\"/></Textures2D></Resources>");
    Render::Texture* right = manager_.GetTexture("right");
    ASSERT_NE(nullptr, dynamic_cast<Render::PartialTexture*>(right));
    ASSERT_NE(nullptr, right);
    right->filter = 0;
    right->Draw(IPoint(10, 10));
    // The right frame starts at x 4 of the atlas. Red would mean the wrong half was drawn, black
    // that the group was not up in time.
    EXPECT_EQ(0xFF00FF00u, Pixel(11, 11));
}

// Atomic because the counter may be read from both threads.
std::atomic<std::int64_t> clockTicks{0};
// Time moves one tick per call, starting at 1, so it depends on how often it is read and not on
// the speed of the machine. No two calls get the same value.
std::int64_t ClockTicks() { return clockTicks.fetch_add(1) + 1; }

// A loader thread reads lists and uploads groups while the main thread looks
// the textures up, binds and draws them (binding one first uploads its group
// on the main thread).
TEST_F(ResourceDeviceTest, ALoaderThreadAndTheMainThreadShareTheManager) {
    constexpr int kGroups = 6;
    // Six different colours, so a texture that shows another group's picture is noticed.
    const uint32_t colours[kGroups] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu,
                                       0xFFFFFF00u, 0xFF00FFFFu, 0xFFFF00FFu};
    // One list file for each group lets the loader bring them in one by one while the main thread
    // already draws the earlier ones.
    for (int g = 0; g < kGroups; ++g) {
        const std::string id = "t" + std::to_string(g);
        Picture(id + ".png", colours[g]);
        WriteText(dir_, id + ".xml",
                  "<Resources><Textures group=\"G" + std::to_string(g) + "\" upload=\"false\" basePath=\"" +
                      dir_.PathWithSlash() + "\"><texture id=\"" + id + "\" path=\"" + id +
                      ".png\"/></Textures></Resources>");
    }
    Timer::SetCounter(&ClockTicks, 1000000);
    Timer frameTimer;
    frameTimer.Start();
    manager_.SetFrameTimer(&frameTimer);

    auto loaderContext = window_->CreateLoaderContext();
    ASSERT_TRUE(loaderContext);
    std::atomic<int> listsRead{0};
    std::atomic<bool> done{false};
    std::thread loader([&] {
        if (!loaderContext->MakeCurrent()) {
            // The flag is set on this path too, otherwise the main loop would never end.
            done = true;
            return;
        }
        for (int g = 0; g < kGroups; ++g) {
            manager_.LoadResourceFile(dir_ / ("t" + std::to_string(g) + ".xml"));
            // Raised only after the list has been read. The main thread looks up ids below this
            // number, so it does not ask for one that is still unknown, which would make an
            // on-demand texture instead.
            ++listsRead;
            manager_.UploadGroup("G" + std::to_string(g));
            // The repeated uploads may meet a bind of the same group on the main thread; the
            // colours must come out right whichever thread gets there first.
            manager_.AutoUploadGroup("G" + std::to_string(g));
            manager_.UploadGroup("G" + std::to_string(g));
        }
        done = true;
        loaderContext->Release();
    });

    float lastElapsed = 0.0f;
    bool backwards = false;
    int drawn = 0;
    // Runs until the loader has finished and at least 20 rounds are drawn, so there is drawing to
    // check even if the loader is quick.
    while (!done || drawn < 20) {
        const int known = listsRead.load();
        for (int g = 0; g < known; ++g) {
            Render::Texture* texture = manager_.GetTexture("t" + std::to_string(g));
            ASSERT_NE(nullptr, texture);
            EXPECT_EQ(colours[g], DrawnColor(texture, 10 + 8 * g, 40)) << "texture " << g;
        }
        ++drawn;
        const float elapsed = frameTimer.GetElapsedTime();
        // Once set, the flag stays set, so a single step back during the run fails the test after
        // the join.
        backwards = backwards || elapsed < lastElapsed;
        lastElapsed = elapsed;
    }
    loader.join();
    EXPECT_FALSE(backwards);
    // With the loader gone, the textures are drawn once more in a row of the screen not used so
    // far.
    for (int g = 0; g < kGroups; ++g)
        EXPECT_EQ(colours[g], DrawnColor(manager_.GetTexture("t" + std::to_string(g)), 10 + 8 * g, 60));
    // The timer is a local variable, so the manager has to let go of it before the test returns.
    // The tick source is global and is reset for later tests.
    manager_.SetFrameTimer(nullptr);
    Timer::SetCounter(nullptr, 0);
}

}  // namespace
