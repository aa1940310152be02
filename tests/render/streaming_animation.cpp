// Streamed animations: descriptions, timing, drawing through the shared canvas
// texture, and drawing while a loader thread decodes.

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "device_fixture.h"
#include "render/Image.h"
#include "render/ResourceManagerImpl.h"
#include "render/StreamingAnimation.h"
#include "render/Texture.h"
#include "streaming_support.h"

using namespace streamtest;

namespace {

// Checks streamed animations from the XML description to the pixels on screen. Test archives of
// solid colour frames are written to a folder that also counts log lines, and Make turns a path
// and some XML into an animation. The tests then drive it through Update, GoTo and Restart and
// look at the frame number, or draw it and read pixels back. An animation takes its frames from a
// provider and shows them through a canvas texture that others may share, so a draw has to put its
// own frame there first. The last test adds a loader thread that competes for the global decode
// buffers.
TEST(StreamingAnimation, TheDescriptionSetsTimingRangeAndStart)
{
    LoggedFolder folder;
    const std::string path = WriteColours(folder, "walk", {kRed, kGreen, kBlue, kRed, kGreen}, 2);

    auto fps = Make(path, "<playback fps=\"12\"/>");
    EXPECT_FLOAT_EQ(fps->GetFrameTime(), 1.0f / 24.0f);
    EXPECT_EQ(fps->GetId(), "anim");
    EXPECT_EQ(fps->GetFrameCount(), 5);
    EXPECT_EQ(fps->GetCurrentFrame(), 0);
    EXPECT_EQ(fps->GetLastFrame(), 4);
    EXPECT_TRUE(fps->IsPlaying());

    // The factor divides whenever a playback element is present.
    EXPECT_FLOAT_EQ(Make(path)->GetFrameTime(), 1.0f / 24.0f);
    // Without a rate the default is 24: an empty playback element gives 24 * 2 = 48 frames a
    // second, while with no element at all the archive's factor of 2 is left out.
    EXPECT_FLOAT_EQ(Make(path, "<playback/>")->GetFrameTime(), 1.0f / 48.0f);

    auto reverse = Make(path, "<playback forward=\"false\" loop=\"1\" play=\"false\"/><frames first=\"1\" last=\"3\"/>");
    EXPECT_EQ(reverse->GetPlaybackFlags(), 1 | 4);
    EXPECT_EQ(reverse->GetStep(), -1);
    // Backward play starts at the last frame of the range, 3, not at the first.
    EXPECT_EQ(reverse->GetCurrentFrame(), 3);
    EXPECT_FALSE(reverse->IsPlaying());

    // Out of range: first 0, last frame count - 1.
    auto clamped = Make(path, "<frames first=\"9\" last=\"-2\"/>");
    EXPECT_EQ(clamped->GetFirstFrame(), 0);
    EXPECT_EQ(clamped->GetLastFrame(), 4);

    // Copies share the frame source and the canvas texture.
    auto copy = reverse->Clone();
    EXPECT_EQ(copy->GetProvider(), reverse->GetProvider());
    EXPECT_EQ(copy->GetTexture(), fps->GetTexture());
    EXPECT_EQ(copy->GetCurrentFrame(), 3);
}

TEST(StreamingAnimation, TheFirstUpdateAfterRestartOnlyStartsTheClock)
{
    LoggedFolder folder;
    auto a = Make(WriteColours(folder, "walk", {kRed, kGreen, kBlue, kRed}), "<playback fps=\"10\" loop=\"true\"/>");
    a->Update(0.25f);  // the clock starts
    // Only this second call counts: 0.25 s at 0.1 s a frame is two whole steps.
    a->Update(0.25f);
    EXPECT_EQ(a->GetCurrentFrame(), 2);
    a->Restart(true);
    EXPECT_EQ(a->GetCurrentFrame(), 0);
    // These 5 seconds must be dropped. Counted, they would be 50 steps, which in a loop of four
    // frames ends on frame 2.
    a->Update(5.0f);
    EXPECT_EQ(a->GetCurrentFrame(), 0);
    a->Update(0.1f);
    EXPECT_EQ(a->GetCurrentFrame(), 1);
}

TEST(StreamingAnimation, GoToKeepsItsRemainderRule)
{
    LoggedFolder folder;
    auto a = Make(WriteColours(folder, "walk", {kRed, kGreen, kBlue, kRed, kGreen, kBlue}));
    const struct {
        int first, last, frame, shown;
    } cases[] = {
        {0, 5, 6, 0},   // past the last frame: the first
        {0, 5, -1, 5},  // below frame 0: counted back from the end
        {0, 5, -7, 5},
        {2, 4, 5, 2},   // 5 % 5 = 0, moved up by the first frame
        {2, 4, 1, 3},   // below the first frame: r + first frame
        {2, 4, -1, 1},  // -1 + 2 = 1
        {3, 4, -4, 1},  // -4 + 3 < 0: -4 + 4 + 1
    };
    // The remainder is taken by last frame + 1, not by the length of the range. For 0..5 and -7
    // that is -7 % 6 = -1, then -1 + 5 + 1 = 5. One animation serves all cases, so both bounds are
    // set anew before each GoTo.
    for (const auto& c : cases) {
        a->SetFirstFrame(c.first);
        a->SetLastFrame(c.last);
        a->GoTo(c.frame);
        EXPECT_EQ(a->GetCurrentFrame(), c.shown) << c.first << ".." << c.last << " GoTo " << c.frame;
    }
}

TEST(StreamingAnimation, WithoutFramesOrFrameTimeNothingMoves)
{
    LoggedFolder folder;
    XmlNode noPath("<animation id=\"x\"/>");
    // Two ways to have no frames: a description without a path, and a path with no archive behind
    // it. Each call below has to cope with a frame count of zero.
    std::unique_ptr<StreamingAnimation> empty[] = {Render::CreateStreamingAnimationFromXml(noPath.get()),
                                                   Make(folder / "missing")};
    for (auto& a : empty) {
        EXPECT_EQ(a->GetFrameCount(), 0);
        EXPECT_EQ(a->GetTexture(), nullptr);
        a->GoTo(-3);
        a->SetPlaybackFlags(1);
        a->Update(1.0f);
        a->Update(1.0f);
        EXPECT_EQ(a->GetCurrentFrame(), 0);
        a->Draw();
        EXPECT_FALSE(a->HitTest(1, 1));
    }
    const std::string path = WriteColours(folder, "walk", {kRed, kGreen}, 0);
    for (const char* playback : {"<playback fps=\"0\"/>", "<playback fps=\"-5\"/>", "<playback/>"}) {
        // With a factor of 0 even the default rate of an empty playback element becomes 24 * 0 =
        // 0, so no case has a usable frame time.
        auto a = Make(path, playback);  // the fps factor is 0 as well
        // Starts the clock, so that the 100 seconds after it really count as elapsed time.
        a->Update(0.0f);
        a->Update(100.0f);
        EXPECT_EQ(a->GetCurrentFrame(), 0) << playback;
    }
}

// The resource list's reader makes the animation; an upload that cannot read
// the archive is logged and play goes on.
TEST(StreamingAnimation, AGroupUploadOfABrokenArchiveIsLogged)
{
    LoggedFolder folder;
    std::vector<StreamFrameContent> frames = {{"f0", 0, 0, Solid(8, 8, kRed)}, {"f1", 0, 0, Solid(8, 8, kGreen)}};
    std::vector<ZipMember> members = sampledata::AnimArchiveMembers(8, 8, 1, frames);
    // The index stays whole and still names f1, so the archive opens with two frames and fails
    // only when its members are read.
    members.pop_back();  // f1a.jpg
    ASSERT_TRUE(sampledata::SaveZip(folder / "broken.anim", members));
    SaveText(folder / "list.xml", "<Resources><StreamingAnimations group=\"Anim\"><animation id=\"broken\" path=\"" +
                                      (folder / "broken") + "\"><playback fps=\"8\"/></animation>"
                                      "</StreamingAnimations></Resources>");
    Core::ResourceManagerImpl manager;
    manager.LoadResourceFile(folder / "list.xml");
    EXPECT_NO_THROW(manager.UploadGroup("Anim"));
    EXPECT_EQ(folder.LogCount("cannot locate file f1a.jpg"), 2);  // the provider's line and the manager's
    std::shared_ptr<StreamingAnimation> copy = manager.CloneStreamingAnimation("broken");
    ASSERT_TRUE(copy);
    // A member that cannot be read fails the upload but does not take the frames away, unlike a
    // refused archive, whose count drops to 0.
    EXPECT_EQ(copy->GetFrameCount(), 2);
    EXPECT_FLOAT_EQ(copy->GetFrameTime(), 1.0f / 8.0f);
    copy->Draw();
    EXPECT_FALSE(copy->HitTest(2, 2));
    // Neither Draw nor HitTest tried to load again after the failed upload, otherwise the count
    // would have grown.
    EXPECT_EQ(folder.LogCount("cannot locate file f1a.jpg"), 2);
}

class StreamingDrawing : public DeviceTest {
protected:
    LoggedFolder folder;
};

TEST_F(StreamingDrawing, TwoAnimationsOfOneCanvasSizeEachShowTheirOwnFrame)
{
    auto a = Make(WriteColours(folder, "a", {kRed, kGreen}));
    auto b = Make(WriteColours(folder, "b", {kBlue, kRed}));
    a->Upload();
    b->Upload();
    // The rest of the test depends on this: with separate textures the two draws could not disturb
    // each other.
    ASSERT_EQ(a->GetTexture(), b->GetTexture());
    a->GoTo(1);
    a->DrawAt(IPoint(10, 10));
    b->DrawAt(IPoint(200, 10));
    // Both pixels are read after both draws. If a's quad reached the target only after b had
    // refilled the shared texture, this one would show b's blue.
    EXPECT_TRUE(Shows(Pixel(42, 42), kGreen)) << std::hex << Pixel(42, 42);
    EXPECT_TRUE(Shows(Pixel(232, 42), kBlue)) << std::hex << Pixel(232, 42);
    EXPECT_TRUE(Shows(Pixel(100, 42), 0xFF000000u));
}

TEST_F(StreamingDrawing, MirroredDrawingAndHitTestsAgree)
{
    // A 40 x 30 content, its left half opaque red, 10 pixels into a 64 x 48
    // frame: canvas 64 x 32 at offset (10, 8).
    Picture content(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 20; ++x)
            content.At(x, y) = kRed;
    ASSERT_TRUE(sampledata::SaveZip(folder / "half.anim",
                                    sampledata::AnimArchiveMembers(64, 48, 1, {{"f0", 10, 10, content}})));
    auto a = Make(folder / "half");
    ASSERT_EQ(a->GetCanvasWidth(), 64);
    ASSERT_EQ(a->GetCanvasOffset(), IPoint(10, 8));
    for (bool mirrored : {false, true}) {
        a->SetMirrored(mirrored);
        // The two canvas positions overlap (110 to 173 and 90 to 153), so red left from the plain
        // pass would be taken for mirrored content.
        Render::device->ClearAndPresent();
        a->DrawAt(IPoint(100, 100));
        // The canvas lies at x 110 plain, at 100 + 64 - 10 - 64 = 90 mirrored.
        const int left = mirrored ? 90 : 110;
        int lit = 0;
        for (int x = 0; x < 64; ++x) {
            // JPEG blurs the alpha edge by a pixel or two.
            if (std::abs(x - (mirrored ? 44 : 20)) <= 2)
                continue;
            // The row is the draw position 100 plus the canvas offset 8, then 15 rows into the
            // canvas. HitTest takes the same point relative to the drawn canvas, without that
            // offset.
            const bool drawn = Shows(Pixel(left + x, 108 + 15), kRed);
            lit += drawn;
            EXPECT_EQ(a->HitTest(x, 15), drawn) << (mirrored ? "mirrored " : "") << "x " << x;
        }
        // Guards against a pass where nothing is drawn and nothing is hit. Outside the skipped
        // edge, columns 0 to 17 are lit plain (18) and 47 to 63 mirrored (17).
        EXPECT_GE(lit, 16);
        // Mirroring maps canvas column x to 63 - x, so 53 asks for the same content column as 10
        // does plain.
        EXPECT_EQ(a->HitTest(mirrored ? 53 : 10, 15), true);
    }
}

TEST_F(StreamingDrawing, DrawingLeavesTheDecodeBuffersToTheLoader)
{
    auto a = Make(WriteColours(folder, "a", {kRed, kGreen, kBlue}));
    a->Upload();
    std::atomic<bool> done{false};
    std::atomic<int> damaged{0}, rounds{0};
    // A loader decoding pictures: it fills both buffers, then checks them as
    // its upload would read them.
    std::thread loader([&] {
        // The value changes each round, so bytes left from the round before cannot pass for this
        // one. It wraps at 255, which does no harm.
        for (unsigned char fill = 1; !done.load(); ++fill) {
            // Held from the fill to the end of the check, as a real loader would. A changed byte
            // can then only come from code that writes the buffers without this lock.
            std::lock_guard<std::recursive_mutex> lock(Render::DecodeBufferLock());
            std::memset(Render::decodeBuffer, fill, 512 * 512 * 4);
            std::memset(Render::decodeScratch, fill, 512 * 512);
            // Gives the drawing thread a chance to run between the fill and the check.
            std::this_thread::yield();
            for (std::size_t i = 0; i < 512 * 512; i += 97)
                if (Render::decodeBuffer[i * 4] != fill || Render::decodeScratch[i] != fill)
                    ++damaged;
            ++rounds;
        }
    });
    const uint32_t colours[] = {kRed, kGreen, kBlue};
    for (int i = 0; i < 60; ++i) {
        a->GoTo(i % 3);
        a->DrawAt(IPoint(10, 10));
        // Has to be an EXPECT: a failing ASSERT would return while the loader is still joinable,
        // and destroying such a std::thread ends the program.
        EXPECT_TRUE(Shows(Pixel(42, 42), colours[i % 3])) << i;
    }
    // The 60 draws may finish before the loader has run much, so wait until at least five rounds
    // were checked.
    while (rounds.load() < 5)
        std::this_thread::yield();
    done = true;
    loader.join();
    EXPECT_EQ(damaged.load(), 0);
}

}  // namespace
