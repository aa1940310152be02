/*
 * Checks how a cutscene's resource elements become drawable entries, from cutting sheets in memory
 * up to reading whole Resources elements. The first tests call the static cutting and naming
 * functions without a clip. The fixture tests write PNG files into the working folder first, pass
 * markup through Read, then look entries up by id and judge textures by drawing them and reading a
 * pixel back. Several Read calls on one manager stand for several clips that share it, so what an
 * earlier call or lookup left behind matters to the later ones.
 */
#include <tinyxml.h>

#include <string>
#include <vector>

#include "MM/cutscene/MoviePlayerResources.h"
#include "cutscene_support.h"
#include "particles/EffectLibrary.h"
#include "render/Texture.h"

using namespace cutscenetest;
using MoviePlayer::ResourceManager;

namespace {

// A block of cols x rows frames of w x h pixels, 4 bytes each, rows bottom-up;
// every byte of a frame is its index as a viewer counts (top-left 0, row by row).
std::vector<unsigned char> NumberedSheet(int cols, int rows, int w, int h) {
    const int width = cols * w, height = rows * h;
    std::vector<unsigned char> block(std::size_t(width) * height * 4);
    for (int line = 0; line < height; ++line)
        for (int x = 0; x < width; ++x) {
            const int viewerRow = (height - 1 - line) / h;
            const unsigned char index = static_cast<unsigned char>(viewerRow * cols + x / w);
            for (int b = 0; b < 4; ++b) block[(std::size_t(line) * width + x) * 4 + b] = index;
        }
    return block;
}

// An empty frame passes too, so the pixel count needs a check of its own.
bool AllBytes(const MoviePlayerTextureCutter& frame, unsigned char value) {
    for (unsigned char byte : frame.pixels)
        if (byte != value) return false;
    return true;
}

TEST(SheetCutting, FramesRunLeftToRightFromTheTopBand) {
    const std::vector<unsigned char> block = NumberedSheet(4, 2, 128, 128);
    const auto all = ResourceManager::CutSheet(block.data(), 512, 256, 4, 128, 128, 0, 7, "sheet");
    ASSERT_EQ(all.size(), 8u);
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(all[k].width, 128);
        EXPECT_EQ(all[k].pixels.size(), 128u * 128u * 4u);
        EXPECT_TRUE(AllBytes(all[k], static_cast<unsigned char>(k))) << k;
    }
    // Both ends of the range count: 2 to 5 is four frames, crossing from the top row into the
    // lower one, and part[0] is frame 2 of the sheet.
    const auto part = ResourceManager::CutSheet(block.data(), 512, 256, 4, 128, 128, 2, 5, "sheet");
    ASSERT_EQ(part.size(), 4u);
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(AllBytes(part[k], static_cast<unsigned char>(k + 2))) << k;
}

TEST(SheetCutting, BrokenGeometryIsRefusedBeforeAnyCopy) {
    // 2 x 2 frames of 8 x 8; AddressSanitizer watches every case.
    const std::vector<unsigned char> block = NumberedSheet(2, 2, 8, 8);
    struct Case {
        int width, height, first, last;
    };
    // Columns are width, height, first, last on a 16 x 16 sheet. A frame 17 wide does not fit at
    // all; frames 9 or 16 high leave one whole row of two, so frames 3 and 2 lie outside; 3 to 2
    // is a reversed range.
    const Case cases[] = {
        {0, 8, 0, 1},   {8, 0, 0, 1},  {-8, 8, 0, 1}, {17, 8, 0, 0}, {8, 8, 3, 2},
        {8, 8, -1, 0},  {8, 8, 0, 4},  {8, 9, 0, 3},  {8, 16, 0, 2}, {8, 8, 0, 5000},
        {1, 1, 0, 4096},  // 4097 frames
    };
    for (const Case& c : cases)
        EXPECT_TRUE(ResourceManager::CutSheet(block.data(), 16, 16, 4, c.width, c.height, c.first, c.last, "bad.png")
                        .empty())
            << c.width << " " << c.height << " " << c.first << " " << c.last;
    // The edges themselves are fine: the whole sheet as one frame, and frame 3 last.
    EXPECT_EQ(ResourceManager::CutSheet(block.data(), 16, 16, 4, 16, 16, 0, 0, "ok").size(), 1u);
    EXPECT_EQ(ResourceManager::CutSheet(block.data(), 16, 16, 4, 8, 8, 3, 3, "ok").size(), 1u);
    EXPECT_TRUE(ResourceManager::CutSheet(nullptr, 16, 16, 4, 8, 8, 0, 0, "none").empty());
}

TEST(FrameFiles, NamesArePaddedToTheDigitsOfStartPlusCount) {
    // The last three arguments are count, start and step. Start plus count is 13 here, so numbers
    // get two digits.
    const auto fly = ResourceManager::FrameFileNames("anim/", "fly_", "png", 12, 1, 1);
    ASSERT_EQ(fly.size(), 12u);
    EXPECT_EQ(fly.front(), "anim/fly_01.png");
    EXPECT_EQ(fly[8], "anim/fly_09.png");
    EXPECT_EQ(fly.back(), "anim/fly_12.png");
    // Ten names in steps of two from 0 end at 9 * 2 = 18.
    const auto even = ResourceManager::FrameFileNames("", "f", "jpg", 10, 0, 2);
    ASSERT_EQ(even.size(), 10u);
    EXPECT_EQ(even.front(), "f00.jpg");
    EXPECT_EQ(even[1], "f02.jpg");
    EXPECT_EQ(even.back(), "f18.jpg");
    EXPECT_TRUE(ResourceManager::FrameFileNames("", "f", "png", 0, 0, 1).empty());
}

class ClipResources : public CutsceneTest {
protected:
    // The document dies with this call, so later lookups work only on what the manager took from
    // it.
    void Read(ResourceManager& resources, const std::string& children) {
        TiXmlDocument document;
        document.Parse(("<Resources>" + children + "</Resources>").c_str());
        resources.LoadResources(document.RootElement());
    }
    // Draws the texture at the origin over black and reads the pixel at (x, y).
    uint32_t DrawnPixel(Render::Texture* texture, int x, int y) {
        // Clear switches texturing off for its fill, so it must be switched on again before the
        // draw.
        Clear();
        Render::device->EnableTexturing(true);
        texture->Draw(IPoint(0, 0));
        return Pixel(x, y);
    }
};

TEST_F(ClipResources, SheetNotAPowerOfTwoIsCutAtItsOwnSize) {
    // 3 x 2 frames of 100 x 100, red, green, blue over white, black, red.
    const uint32_t colours[] = {kRed, kGreen, kBlue, kWhite, kBlack, kRed};
    // WritePicture counts y from the bottom while the colours are listed from the top row, hence 1
    // - y / 100: pixel (0, 0) takes entry 3, white.
    WritePicture("sheet.png", 300, 200, [&](int x, int y) { return colours[(1 - y / 100) * 3 + x / 100]; });
    // Also on a device that pads textures to powers of two: the sheet itself is cut unpadded.
    Render::device->ForcePow2Textures(true);
    ResourceManager resources;
    Read(resources, "<Animation id='a' path='sheet.png' width='100' height='100' first='0' last='5'/>");
    // Switched back before the first ASSERT, which could leave the test early with the setting
    // still on.
    Render::device->ForcePow2Textures(false);
    MoviePlayerAnimationResource* animation = resources.GetAnimation("a");
    ASSERT_NE(animation, nullptr);
    ASSERT_EQ(animation->frames.size(), 6u);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(animation->frames[k]->width, 100);
        // The padding applies to each cut frame: 100 grows to the next power of two, 128, while
        // the visible width stays 100.
        EXPECT_EQ(animation->frames[k]->allocatedWidth, 128);
        EXPECT_EQ(DrawnPixel(animation->frames[k].get(), 50, 50), colours[k]) << k;
    }
}

TEST_F(ClipResources, BrokenSheetGivesAnEmptyAnimationNamingItsPath) {
    WriteSolid("small.png", 16, 16, kRed);
    ResourceManager resources;
    // The small sheet holds four frames of 8 x 8 but ten are asked for, and a count of 5000
    // exceeds the limit of 4096 that the log has to mention.
    Read(resources, "<Animation id='a' path='small.png' width='8' height='8' first='0' last='9'/>"
                    "<FrameAnimation id='f' path='x' prefix='y' extension='png' count='5000'/>");
    // A declared animation keeps its entry even when nothing could be cut, so the pointer is valid
    // and just the frame list is empty.
    EXPECT_TRUE(resources.GetAnimation("a")->frames.empty());
    EXPECT_TRUE(resources.GetAnimation("f")->frames.empty());
    const std::string log = LogText();
    EXPECT_NE(log.find("small.png"), std::string::npos);
    EXPECT_NE(log.find("4096"), std::string::npos);
}

TEST_F(ClipResources, FirstDeclarationOfAnIdWinsAcrossClips) {
    WriteSolid("one.png", 4, 4, kGreen);
    ResourceManager resources;
    Read(resources, "<texture id='t' path='one.png'/>");
    Render::Texture* first = resources.GetPicture("t");
    ASSERT_NE(first, nullptr);
    Read(resources, "<texture id='t' path='two.png'/><texture id='u' path='one.png'/>");
    EXPECT_EQ(resources.GetPicture("t"), first);
    EXPECT_NE(resources.GetPicture("u"), nullptr);
    EXPECT_EQ(LogText().find("two.png"), std::string::npos);  // never read
    EXPECT_EQ(DrawnPixel(first, 2, 2), kGreen);
    // An unknown id gives an empty entry.
    EXPECT_EQ(resources.GetPicture("none"), nullptr);
    // The lookup above left an entry without a picture, so HasPicture tells whether an id has an
    // entry, not whether there is something to draw.
    EXPECT_TRUE(resources.HasPicture("none"));
}

TEST_F(ClipResources, AnIdLookedUpBeforeItsDeclarationIsStillRead) {
    // An object of an earlier clip naming an id that only a later clip declares
    // must not cost the later clip its resource.
    WriteSolid("late.png", 4, 4, kBlue);
    // The path and number are joined without a separator: path 'late', no prefix, start 0 and
    // count 1 give one digit, so late0.png.
    WriteSolid("late0.png", 4, 4, kBlue);
    ResourceManager resources;
    // These lookups leave empty entries behind. First-wins must therefore go by declarations, not
    // by entries, or the Read below would skip them.
    EXPECT_EQ(resources.GetPicture("p"), nullptr);
    EXPECT_EQ(resources.GetAnimation("a"), nullptr);
    EXPECT_TRUE(resources.GetEffect("e").Emitters().empty());
    Read(resources, "<texture id='p' path='late.png'/>"
                    "<FrameAnimation id='a' path='late' prefix='' extension='png' count='1' start='0' step='1'/>"
                    "<Effect id='e' name='Late'><ParticleSystem name='p' numOfParticles='3'/></Effect>");
    ASSERT_NE(resources.GetPicture("p"), nullptr);
    ASSERT_NE(resources.GetAnimation("a"), nullptr);
    EXPECT_EQ(resources.GetAnimation("a")->frames.size(), 1u);
    EXPECT_EQ(resources.GetEffect("e").name, "Late");
    // Once declared, the first declaration still wins.
    Read(resources, "<Effect id='e' name='Other'/>");
    EXPECT_EQ(resources.GetEffect("e").name, "Late");
    EXPECT_EQ(DrawnPixel(resources.GetPicture("p"), 2, 2), kBlue);
}

TEST_F(ClipResources, NumberedFramesAndVersionOneEffects) {
    // Start 1 plus count 3 is 4, a single digit, so the files carry no leading zero. Number 2 is
    // the blue one and becomes frames[1].
    for (int i = 1; i <= 3; ++i) WriteSolid("anim/fly_" + std::to_string(i) + ".png", 4, 4, i == 2 ? kBlue : kRed);
    ResourceManager resources;
    Read(resources, "<FrameAnimation id='fly' path='anim/' prefix='fly_' extension='png' count='3' start='1' "
                    "step='1'/>"
                    "<Effect id='fx' name='Sparks'><ParticleSystem name='p' numOfParticles='3'/></Effect>");
    MoviePlayerAnimationResource* fly = resources.GetAnimation("fly");
    ASSERT_EQ(fly->frames.size(), 3u);
    EXPECT_EQ(DrawnPixel(fly->frames[1].get(), 1, 1), kBlue);
    const ParticleEffect effect = resources.GetEffect("fx");
    EXPECT_EQ(effect.name, "Sparks");
    EXPECT_EQ(effect.group, "MultResourceManegerEffect");
    EXPECT_EQ(effect.Emitters().size(), 1u);
    // The library's current group stays at the name the effects are filed under once a clip's
    // effect has been read and fetched.
    EXPECT_EQ(EffectLibrary::Instance().GetCurrentGroup(), "MultResourceManegerEffect");
    EXPECT_TRUE(resources.GetEffect("other").Emitters().empty());
}

}  // namespace
