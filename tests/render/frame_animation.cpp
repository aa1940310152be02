// Frame animations: grid rectangles, numbered files, sheets, cross-fades and
// copies.

#include <cmath>

#include "animation_support.h"
#include "device_fixture.h"
#include "render/Animation.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"
#include "render/TextureSheet.h"

using namespace animtest;
using Render::Animation;

namespace {

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;

// Builds an animation from XML text: the attributes go into the opening tag, the children inside
// the element. The id is "anim" throughout. The node is destroyed on return, so the animation
// can't lean on it afterwards.
std::unique_ptr<Animation> Make(const std::string& attributes, const std::string& children = "")
{
    XmlNode node("<animation id=\"anim\" " + attributes + ">" + children + "</animation>");
    return std::make_unique<Animation>(node.get());
}

// Writes the picture and returns its path, ready to be put into an attribute. It uses EXPECT
// because ASSERT can't be used in a function that returns a value.
std::string SavePng(const LoggedFolder& folder, const std::string& name, const Picture& picture)
{
    const std::string path = folder / name;
    EXPECT_TRUE(sampledata::SaveBytes(path, sampledata::EncodePng(picture)));
    return path;
}

// Frames of the colours side by side, frameWidth wide, in one row.
Picture Strip(int frameWidth, int height, const std::vector<uint32_t>& colours)
{
    // The width is an exact multiple of frameWidth, which keeps x / frameWidth inside the list of
    // colours. With frames 16 wide, x = 35 falls in the third.
    Picture p(frameWidth * int(colours.size()), height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.At(x, y) = colours[std::size_t(x / frameWidth)];
    return p;
}

// Texture coordinates come from float divisions and sums, so they are compared with a small
// tolerance.
bool Near(float a, float b) { return std::fabs(a - b) < 1e-5f; }

TEST(FrameAnimation, GridFramesFillRowsFromTheTop)
{
    LoggedFolder folder;
    // v grows upwards, so the top row ends at v = 1 and the second at 1 minus one frame's height.
    // Frames per row come from the picture's own width: 200 / 50 = 4, whereas the allocated 256 /
    // 50 would give 5 and leave frame 4 in the first row. The coordinates do divide by the
    // allocated size, 256 x 128.
    const struct {
        const char* what;
        int pictureWidth, pictureHeight, frameWidth, frameHeight, frame;
        bool pow2;
        float uStart, vEnd, uStep, vStep;
    } cases[] = {
        // 256 wide with 64-wide frames: frame 5 is x 64 in the second row.
        {"256 wide", 256, 128, 64, 64, 5, false, 64.0f / 256, 0.5f, 0.25f, 0.5f},
        // 200 wide, allocated 256: four frames a row, frame 4 starts the second.
        {"200 wide, frame 4", 200, 100, 50, 50, 4, true, 0.0f, 1.0f - 50.0f / 128, 50.0f / 256, 50.0f / 128},
        {"200 wide, frame 1", 200, 100, 50, 50, 1, true, 50.0f / 256, 1.0f, 50.0f / 256, 50.0f / 128},
    };
    for (const auto& c : cases) {
        // Must be set before the animation loads its picture, since it decides the size the
        // texture is allocated with.
        Render::device->ForcePow2Textures(c.pow2);
        const std::string path = SavePng(folder, std::string(c.what) + ".png", Picture(c.pictureWidth, c.pictureHeight));
        // Eight frames fill the grids exactly: four columns by two rows in all three cases.
        auto a = Make("texture=\"" + path + "\"", "<frames width=\"" + std::to_string(c.frameWidth) + "\" height=\"" +
                                                      std::to_string(c.frameHeight) + "\" count=\"8\"/>");
        a->SetFrame(c.frame);
        const FRect uv = a->GetUV();
        EXPECT_TRUE(Near(uv.xStart, c.uStart)) << c.what << ": " << uv.xStart;
        EXPECT_TRUE(Near(uv.xEnd, c.uStart + c.uStep)) << c.what;
        EXPECT_TRUE(Near(uv.yEnd, c.vEnd)) << c.what << ": " << uv.yEnd;
        EXPECT_TRUE(Near(uv.yStart, c.vEnd - c.vStep)) << c.what;
        EXPECT_EQ(a->GetFrameCount(), 8);
        EXPECT_EQ(a->GetLastFrame(), 7);
        // Flipping swaps the horizontal ends, so xStart now holds the frame's right edge.
        a->SetFlipped(true);
        EXPECT_TRUE(Near(a->GetUV().xStart, c.uStart + c.uStep)) << c.what;
    }
    // The device is shared with other tests, so the setting is put back.
    Render::device->ForcePow2Textures(false);
}

TEST(FrameAnimation, NumberedFilesPlayByNumberAndOthersInListingOrder)
{
    LoggedFolder folder;
    std::filesystem::create_directories(folder / "numbered");
    std::filesystem::create_directories(folder / "listed");
    // Created out of order. By text, f10 would come before f2, so only a comparison by number
    // gives 1, 2, 10.
    for (const char* name : {"f2.png", "f10.png", "f1.png"})
        SavePng(folder, std::string("numbered/") + name, Picture(24, 16));
    // The capital tells the orders apart: by character code "B" would come first, while ignoring
    // case it falls between "a" and "c".
    for (const char* name : {"c.png", "B.png", "a.png"})
        SavePng(folder, std::string("listed/") + name, Picture(8, 8));

    auto numbered = Make("path=\"" + (folder / "numbered") + "\" basename=\"f\"");
    ASSERT_EQ(numbered->GetFrameCount(), 3);
    std::vector<std::string> order;
    for (Render::Texture* t : numbered->GetFrameTextures())
        order.push_back(t->id.substr(t->id.rfind('/') + 1));
    EXPECT_EQ(order, (std::vector<std::string>{"f1.png", "f2.png", "f10.png"}));
    EXPECT_EQ(numbered->GetFrameWidth(), 24);
    EXPECT_EQ(numbered->GetFrameHeight(), 16);
    EXPECT_EQ(numbered->GetLastFrame(), 2);
    numbered->SetFrame(2);
    EXPECT_EQ(numbered->GetCurrentTexture(), numbered->GetFrameTextures()[2]);

    auto listed = Make("path=\"" + (folder / "listed") + "\"");
    order.clear();
    for (Render::Texture* t : listed->GetFrameTextures())
        order.push_back(t->id.substr(t->id.rfind('/') + 1));
    EXPECT_EQ(order, (std::vector<std::string>{"a.png", "B.png", "c.png"}));

    // This folder was never created. The result is an animation with no frames and a null texture.
    auto none = Make("path=\"" + (folder / "empty") + "\"");
    EXPECT_EQ(none->GetFrameCount(), 0);
    EXPECT_EQ(none->GetCurrentTexture(), nullptr);
}

TEST(FrameAnimation, GroupedFramesJoinTheTextureTableOnce)
{
    LoggedFolder folder;
    std::filesystem::create_directories(folder / "grouped");
    for (const char* name : {"g1.png", "g2.png"})
        SavePng(folder, std::string("grouped/") + name, Picture(8, 8));
    const std::string attributes = "path=\"" + (folder / "grouped") + "\" basename=\"g\" group=\"Menu\"";
    auto first = Make(attributes);
    auto second = Make(attributes);
    ASSERT_EQ(first->GetFrameCount(), 2);
    // Comparing the pointers shows that the second animation found the first one's textures and
    // made no duplicates.
    EXPECT_EQ(first->GetFrameTextures(), second->GetFrameTextures());
    Render::Texture* frame = first->GetFrameTextures()[0];
    EXPECT_EQ(frame->group, "Menu");
    EXPECT_FALSE(frame->uploaded);  // it comes with its group
    EXPECT_EQ(first->GetFrameWidth(), 8);  // read from the picture's header
    // Meeting names that are already in the table is normal here and must not be logged as an
    // error.
    EXPECT_EQ(folder.LogCount("ERROR"), 0);
}

TEST(FrameAnimation, BrokenRangesAndTimesEndAndShowTheFirstFrame)
{
    LoggedFolder folder;
    const std::string path = SavePng(folder, "grid.png", Picture(128, 32));
    // "first" above "last": the first frame, never a wrap without end.
    auto reversed = Make("texture=\"" + path + "\"", "<playback fps=\"10\" loop=\"true\"/>"
                                                     "<frames width=\"32\" height=\"32\" count=\"4\" first=\"3\" last=\"1\"/>");
    EXPECT_EQ(reversed->GetCurrentFrame(), 3);
    // Frame 0 lies below "first", so the request ends at frame 3 again.
    reversed->SetFrame(0);
    EXPECT_EQ(reversed->GetCurrentFrame(), 3);
    reversed->Update(0.0f);
    // One second at 10 fps is ten steps in a looping range whose end lies before its start, the
    // case where wrapping by repeated subtraction might not finish.
    reversed->Update(1.0f);
    EXPECT_EQ(reversed->GetCurrentFrame(), 3);

    // "last" with no count: the range ends at -1.
    auto noCount = Make("texture=\"" + path + "\"", "<frames last=\"2\"/>");
    EXPECT_EQ(noCount->GetLastFrame(), -1);
    // Nothing is checked after this: a frame outside an empty range only has to be set and drawn
    // without crashing.
    noCount->SetFrame(7);
    noCount->Draw();

    // No frame size: a zero rectangle, nothing divided by it.
    auto noSize = Make("texture=\"" + path + "\"", "<frames count=\"4\"/>");
    noSize->SetFrame(2);
    EXPECT_TRUE(Near(noSize->GetUV().xEnd, 0.0f));

    // No fps, or none above 0: the clock runs, the frame stays.
    for (const char* playback : {"<playback/>", "<playback fps=\"0\"/>", "<playback fps=\"-4\"/>"}) {
        auto still = Make("texture=\"" + path + "\"",
                          std::string(playback) + "<frames width=\"32\" height=\"32\" count=\"4\"/>");
        still->Update(0.0f);
        still->Update(10.0f);
        EXPECT_EQ(still->GetCurrentFrame(), 0) << playback;
        EXPECT_TRUE(still->IsPlaying()) << playback;
        // With no frame to move on to, the current one has the full weight and no fade begins.
        EXPECT_EQ(still->GetFrameWeights().first, 1.0f) << playback;
        still->SetFps(4.0f);
        // Half a second at 4 fps is two frames. The ten seconds that passed without a rate are not
        // made up for, as they would have run through all four frames.
        still->Update(0.5f);
        EXPECT_EQ(still->GetCurrentFrame(), 2) << playback;
    }
}

TEST(FrameAnimation, ACopyPlaysLikeItsPrototypeFromItsCurrentFrame)
{
    LoggedFolder folder;
    const std::string path = SavePng(folder, "grid.png", Picture(128, 32));
    // Playing backwards without a start frame begins at the last one, 3. The group and the
    // position set below are there to show what a copy leaves behind.
    auto prototype = Make("texture=\"" + path + "\" group=\"Menu\" alphaBlend=\"1\"",
                          "<playback fps=\"10\" forward=\"false\"/><frames width=\"32\" height=\"32\" count=\"4\"/>");
    EXPECT_EQ(prototype->GetCurrentFrame(), 3);
    EXPECT_EQ(prototype->GetDirection(), -1);
    prototype->SetPosition(IPoint(5, 6));
    std::unique_ptr<Animation> copy = prototype->Clone();
    EXPECT_EQ(copy->GetId(), "anim");
    // The id is copied, but the group and the position are not: a copy starts in no group and at
    // the origin.
    EXPECT_EQ(copy->GetGroup(), "");
    EXPECT_EQ(copy->GetPosition(), IPoint());
    EXPECT_EQ(copy->GetCurrentFrame(), 3);
    // Frame 3 starts at 3 x 32 / 128 = 0.75. Going backwards, the next is frame 2, at 64 / 128 =
    // 0.5.
    EXPECT_TRUE(Near(copy->GetUV().xStart, 0.75f));
    EXPECT_TRUE(Near(copy->GetNextUV().xStart, 0.5f));  // set up although equal to the start frame
    copy->Update(0.0f);
    copy->Update(0.1f);
    EXPECT_EQ(copy->GetCurrentFrame(), 2);
    // Update takes the time passed since the last call. At 10 fps this is 3.5 frames, but only two
    // are left, so the copy stops at frame 0, as looping was not asked for.
    copy->Update(0.35f);
    EXPECT_EQ(copy->GetCurrentFrame(), 0);
    EXPECT_FALSE(copy->IsPlaying());
}

TEST(FrameAnimation, CrossFadeWeightsByMode)
{
    LoggedFolder folder;
    const std::string path = SavePng(folder, "grid.png", Picture(128, 32));
    const float c45 = std::cos(float(M_PI) / 4);
    // Mode 1 fades evenly, 1 - t against t. Mode 2 waits until half the frame has passed: at 0.75
    // it is (0.75 - 0.5) / 0.5 = 0.5 through. Mode 3 uses a quarter turn of cosine and sine, equal
    // at the middle. Mode 4 still shows one frame at 0.5 and is half through at 0.9. Mode 7, like
    // 0, gives no fade.
    const struct {
        int mode;
        float t, current, next;
    } cases[] = {
        {0, 0.5f, 1.0f, 0.0f}, {1, 0.25f, 0.75f, 0.25f}, {2, 0.25f, 1.0f, 0.0f}, {2, 0.75f, 0.5f, 0.5f},
        {3, 0.5f, c45, c45},   {4, 0.5f, 1.0f, 0.0f},    {4, 0.9f, 0.5f, 0.5f},  {7, 0.5f, 1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        // At 1 fps the time passed is also the fraction of the frame, so c.t is the t of the
        // table.
        auto a = Make("texture=\"" + path + "\" alphaBlend=\"" + std::to_string(c.mode) + "\"",
                      "<playback fps=\"1\"/><frames width=\"32\" height=\"32\" count=\"4\"/>");
        a->Update(0.0f);
        a->Update(c.t);
        const auto w = a->GetFrameWeights();
        EXPECT_NEAR(w.first, c.current, 1e-4f) << "mode " << c.mode << " t " << c.t;
        EXPECT_NEAR(w.second, c.next, 1e-4f) << "mode " << c.mode << " t " << c.t;
    }
}

// For tests that read drawn pixels back. The folder is a member, so it exists before SetUp and
// lasts until after TearDown.
class FrameAnimationDrawing : public DeviceTest {
protected:
    LoggedFolder folder;
};

TEST_F(FrameAnimationDrawing, ACrossFadeDrawsBothFramesWithTheirWeights)
{
    const std::string path = SavePng(folder, "grid.png", Strip(32, 32, {kRed, kBlue}));
    auto a = Make("texture=\"" + path + "\" alphaBlend=\"3\"",
                  "<playback fps=\"1\" loop=\"true\"/><frames width=\"32\" height=\"32\" count=\"2\"/>");
    a->Update(0.0f);
    a->Update(0.5f);
    // The frame covers 32 x 32 pixels from (10, 10), so the pixel read at (26, 26) is well inside
    // it.
    a->DrawAt(IPoint(10, 10));
    // Red at 0.707 over black, then blue at 0.707 over that.
    const uint32_t p = Pixel(26, 26);
    const int r = int(p >> 16 & 0xFF), b = int(p & 0xFF);
    // Drawing blue second dims the red once more: 255 x 0.7071 x 0.2929 is about 53, and blue is
    // about 180. The tolerance of 6 leaves room for rounding to 8 bits.
    EXPECT_NEAR(r, 255 * 0.7071 * (1 - 0.7071), 6) << std::hex << p;
    EXPECT_NEAR(b, 255 * 0.7071, 6) << std::hex << p;
}

TEST_F(FrameAnimationDrawing, FlippedGridFramesAreMirrored)
{
    // The left half is red and the right half green, so a mirrored frame can be told by one pixel
    // on either side.
    Picture halves(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            halves.At(x, y) = x < 16 ? kRed : kGreen;
    auto a = Make("texture=\"" + SavePng(folder, "halves.png", halves) + "\"",
                  "<frames width=\"32\" height=\"32\" count=\"1\"/>");
    a->DrawAt(IPoint(10, 10));
    a->SetFlipped(true);
    a->DrawAt(IPoint(100, 10));
    // The pixels read lie 4 and 28 columns into the frame, one in each half. The three drawings
    // start at 10, 100 and 200, so they don't overlap.
    EXPECT_EQ(Pixel(14, 20), kRed);
    EXPECT_EQ(Pixel(38, 20), kGreen);
    EXPECT_EQ(Pixel(104, 20), kGreen);
    EXPECT_EQ(Pixel(128, 20), kRed);

    // A frame file is mirrored the same way.
    std::filesystem::create_directories(folder / "files");
    SavePng(folder, "files/h1.png", halves);
    auto files = Make("path=\"" + (folder / "files") + "\" basename=\"h\"");
    files->SetFlipped(true);
    files->DrawAt(IPoint(200, 10));
    EXPECT_EQ(Pixel(204, 20), kGreen);
    EXPECT_EQ(Pixel(228, 20), kRed);
}

TEST_F(FrameAnimationDrawing, SheetFramesFollowTheSheetsNameOrder)
{
    // In the file: c red, a green, b blue.
    SavePng(folder, "walk.png", Strip(16, 16, {kRed, kGreen, kBlue}));
    std::string xml = "<Frames frameWidth=\"16\" frameHeight=\"16\">";
    // These are in the file's order. Sorted by name the frames are a, b, c, from x = 16, 32 and 0,
    // which gives green, blue, red.
    const char* names[] = {"c", "a", "b"};
    for (int i = 0; i < 3; ++i)
        xml += "<frame path=\"" + std::string(names[i]) + ".png\" x=\"" + std::to_string(i * 16) +
               "\" y=\"0\" width=\"16\" height=\"16\" innerX=\"0\" innerY=\"0\"/>";
    SaveText(folder / "walk.xml", xml + "</Frames>");
    // The path has no extension: the sheet's walk.xml and its picture walk.png are both found from
    // it.
    auto a = Make("path=\"" + (folder / "walk") + "\"");
    ASSERT_EQ(a->GetFrameCount(), 3);
    EXPECT_EQ(a->GetFrameWidth(), 16);
    const uint32_t shown[] = {kGreen, kBlue, kRed};
    for (int i = 0; i < 3; ++i) {
        a->SetFrame(i);
        EXPECT_EQ(a->GetCurrentTexture(), a->GetSheet()->GetFrame(i));
        // A step of 30 keeps the 16-wide frames apart, and the pixel read is 8 in from the frame's
        // corner, at its middle.
        a->DrawAt(IPoint(10 + 30 * i, 10));
        EXPECT_EQ(Pixel(18 + 30 * i, 18), shown[i]) << "frame " << i;
    }
}

}  // namespace
