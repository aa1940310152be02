// The new games' drawing read back headless: a cog turned under its still
// mask, a board turned 60 degrees about the vertical axis, and a crystal
// half-way through its appearing.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "game/quest/minigames/MaskedQuad.h"
#include "game/quest/minigames/QuestKristalMinigame.h"
#include "minigame_fixture.h"
#include "render/PngWriter.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace {

using Paint = std::function<void(int x, int y, unsigned char* bgra)>;

// Draws into the headless screen and reads single pixels back. The pictures are plain shapes made
// here, so each expected colour follows from which picture covers the point.
class DrawingTest : public minitest::MiniGameTest {
protected:
    static void Load()
    {
        // The textures stay in the global resource manager, so the files are written and uploaded
        // once for all the tests here.
        static bool loaded = false;
        if (loaded)
            return;
        loaded = true;
        // The cog: red, opaque on its left half only. The mask: green, opaque
        // on its left half only.
        Write("dcog.png", 64, 64, [](int x, int, unsigned char* p) {
            // Bytes are in blue, green, red, alpha order, so index 2 is red and index 3 the alpha.
            p[2] = 255;
            p[3] = x < 32 ? 255 : 0;
        });
        Write("dmask.png", 64, 64, [](int x, int, unsigned char* p) {
            p[1] = 255;
            p[3] = x < 32 ? 255 : 0;
        });
        Write("dboard.png", 400, 300, [](int, int, unsigned char* p) { p[0] = p[1] = p[2] = p[3] = 255; });
        Write("dcrystal.png", 60, 120, [](int, int, unsigned char* p) { p[0] = p[1] = p[2] = p[3] = 255; });
        // The stream is a temporary, closed at the end of this statement, so the list is complete
        // on disk before it is loaded.
        std::ofstream(Folder().Path() + "/drawing_list.xml", std::ios::binary)
            << "<Resources><Textures2D group='DrawingTests' basePath='" << Folder().Path() << "/'>"
            << "<texture2D id='d_cog' path='dcog.png'/><texture2D id='d_mask' path='dmask.png'/>"
            << "<texture2D id='d_board' path='dboard.png'/><texture2D id='d_crystal' path='dcrystal.png'/>"
            << "</Textures2D></Resources>";
        Core::resourceManager.LoadResourceFile(Folder().Path() + "/drawing_list.xml");
        Core::resourceManager.UploadGroup("DrawingTests");
    }

    static void Write(const std::string& name, int w, int h, const Paint& paint)
    {
        // The buffer starts as zeros, so a paint function sets just the bytes it needs. Row 0 is
        // the bottom row, as the writer below expects. The sizes are widened before multiplying,
        // so the product is not computed in int.
        std::vector<unsigned char> pixels(std::size_t(w) * h * 4, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                paint(x, y, &pixels[(std::size_t(y) * w + x) * 4]);
        ASSERT_TRUE(Render::WritePngBgraBottomUp(Folder().Path() + "/" + name, w, h, pixels.data()));
    }

    void SetUp() override
    {
        MiniGameTest::SetUp();
        Load();
        ClearScreen();
        // The tests draw textured quads, so texturing is turned on after the screen is cleared;
        // the first test does the same after its second clearing.
        Render::device->EnableTexturing(true);
    }

    // Drops the alpha byte and leaves red, green, blue from high to low, so pure red reads
    // 0xFF0000.
    static std::uint32_t Rgb(int x, int y) { return Pixel(x, y) & 0xFFFFFFu; }
};

TEST_F(DrawingTest, TheMaskStandsStillOverTheTurnedCogInsideItsOutline)
{
    // The cog's opaque left half turned a quarter clockwise: its upper half.
    Quest::DrawMaskedQuad(Core::resourceManager.GetTexture("d_cog"), Core::resourceManager.GetTexture("d_mask"),
                          FPoint(200, 200), 90.0f, 0.0f);
    // The four points lie 16 pixels from the middle (200, 200), one in each quarter, with y
    // growing upward. The 64 pixel quad covers 168..232, and the mask's opaque half stays at x
    // 168..200 however the cog turns.
    EXPECT_EQ(Rgb(184, 216), 0x00FF00u) << "upper left: the cog under the still mask";
    EXPECT_EQ(Rgb(216, 216), 0xFF0000u) << "upper right: the cog alone";
    EXPECT_EQ(Rgb(184, 184), 0x000000u) << "lower left: the mask outside the cog shows nothing";
    EXPECT_EQ(Rgb(216, 184), 0x000000u);
    // Unturned: the cog's own left half, all of it under the mask.
    ClearScreen();
    Render::device->EnableTexturing(true);
    Quest::DrawMaskedQuad(Core::resourceManager.GetTexture("d_cog"), Core::resourceManager.GetTexture("d_mask"),
                          FPoint(200, 200), 0.0f, 0.0f);
    EXPECT_EQ(Rgb(184, 184), 0x00FF00u);
    EXPECT_EQ(Rgb(216, 184), 0x000000u);
}

TEST_F(DrawingTest, ABoardTurnedSixtyDegreesAboutTheUprightIsDrawnWhole)
{
    // The board's middle stands at (100 + 200, 100 + 150) = (300, 250). The cosine of 60 degrees
    // is 0.5, so its half width of 200 shrinks to 100 and it covers x 200..400 and y 100..400.
    Quest::MiniGameFlyIn pose;
    pose.position = FPoint(100, 100);
    pose.currentAngle = 60.0f;
    Quest::BeginTurnedBoard(pose, FPoint(400, 300));
    // Drawn at the origin, because the pose begun above already carries the board's position. The
    // turn must be ended before the pixels are read or other things drawn.
    Core::resourceManager.GetTexture("d_board")->DrawAtFloat(FPoint());
    Quest::EndTurnedBoard();
    // 400 wide turned by 60 degrees: 200 wide about the middle x 300, every
    // row of its 300; corners reach 173 pixels in depth.
    for (IPoint inside : {IPoint(204, 104), IPoint(396, 104), IPoint(204, 396), IPoint(396, 396), IPoint(300, 250)})
        EXPECT_EQ(Rgb(inside.x, inside.y), 0xFFFFFFu) << inside.x << "," << inside.y;
    // These points lie 5 pixels outside the edges, and the inside ones 4 pixels within, so a small
    // error in width or place shows. A board cut off in depth would lose its corners first.
    for (IPoint outside : {IPoint(195, 250), IPoint(405, 250), IPoint(300, 95), IPoint(300, 405)})
        EXPECT_EQ(Rgb(outside.x, outside.y), 0x000000u) << outside.x << "," << outside.y;
}

TEST_F(DrawingTest, AHalfAppearedCrystalIsCutAtItsMiddleWithTheSoftEdgeAbove)
{
    Quest::KristalCrystal crystal;
    crystal.texture = Core::resourceManager.GetTexture("d_crystal");
    crystal.position = FPoint(300, 100);
    crystal.state = 1;
    // The crystal covers y 100..220, so half of its 120 rows puts the cut at y 160.
    crystal.appear = 0.5f;
    crystal.Draw();
    EXPECT_EQ(Rgb(330, 110), 0xFFFFFFu) << "the lower end";
    EXPECT_EQ(Rgb(330, 155), 0xFFFFFFu) << "just below the middle";
    // The picture is white, so one colour byte is enough to measure how far the edge has faded.
    const std::uint32_t edge = Pixel(330, 170) & 0xFFu;
    EXPECT_GT(edge, 0x10u) << "the soft edge above the cut";
    EXPECT_LT(edge, 0xF0u);
    EXPECT_EQ(Rgb(330, 190), 0x000000u) << "above the edge";
    // Close to the top at 220: the part that has not appeared yet is not drawn at all.
    EXPECT_EQ(Rgb(330, 215), 0x000000u);
}

}  // namespace
