// The rings puzzles drawn on the headless device: the lower stone and the
// glass before and after solving, a closed exit's strip, and the glass
// window that slides with the angle a hole is drawn at.

#include "game_widgets/kit_support.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "game/field/FieldServices.h"
#include "game/field/FieldView.h"
#include "game/field/GameField.h"
#include "game/field/features/RingsPuzzles.h"
#include "gui/ControllerManager.h"
#include "render/FrameCapture.h"
#include "render/RenderDeviceImpl.h"

namespace {

constexpr int kGlassWidth = 32;
constexpr int kGlassHeight = 64;
constexpr int kRedPerTexel = 7;

// The glass pictures' red grows with the texel column: the window shows where it starts.
uint32_t GlassStart(int x, int) { return 0xFF0000FFu | static_cast<uint32_t>(x * kRedPerTexel) << 16; }
uint32_t Glass(int x, int) { return 0xFF00FF00u | static_cast<uint32_t>(x * kRedPerTexel) << 16; }
uint32_t Red(int, int) { return 0xFFFF0000u; }
uint32_t Green(int, int) { return 0xFF00FF00u; }
uint32_t Clear(int, int) { return 0; }

class RingsPixels : public kittest::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        AddPicture("RingsPuzzleStoneDown", 256, 256, Red);
        AddPicture("RingsPuzzleStoneUp", 256, 256, Green);
        AddPicture("RingsPuzzleStekloStart", kGlassWidth, kGlassHeight, GlassStart);
        AddPicture("RingsPuzzleSteklo", kGlassWidth, kGlassHeight, Glass);
        // The other pictures show nothing here.
        for (const char* id : {"RingsPuzzleStone", "RingsPuzzleSolid", "RingsPuzzleVolume", "RingsPuzzleCenterBlick"})
            AddPicture(id, 256, 256, Clear);
        for (const char* id : {"RingsPuzzleKrest", "RingsPuzzleLine", "RingsPuzzleYgol", "RingsPuzzleUnderKrest",
                               "RingsPuzzleUnderLine", "RingsPuzzleUnderYgol"})
            AddPicture(id, 82, 82, Clear);
        AddPicture("RingsPuzzleTube", 24, 22, Clear);
        AddPicture("RingsPuzzleUnderTube", 24, 22, Clear);
        Core::resourceManager.UploadGroup("stock");
        Render::device->EnableAlphaBlending(true);
        FieldServices::Get() = FieldServices();
        field_ = std::make_unique<GameField>("GameField");
        rings_ = std::make_unique<RingsPuzzles>(field_.get());
        FieldViewRect = IRect(0, 0, 800, 600);
        for (int c = 0; c < 8; ++c)
            for (int r = 0; r < 8; ++r)
                field_->squares.emplace_back(c, r);
        field_->RebuildBoard();
    }
    void TearDown() override
    {
        rings_.reset();
        field_.reset();
        Core::kernel.Clear();
        KitTest::TearDown();
    }
    void Read(const std::string& element)
    {
        std::vector<char> text(element.begin(), element.end());
        text.push_back('\0');
        rapidxml::xml_document<char> document;
        document.parse<0>(text.data());
        rings_->ReadLevel(document);
    }
    void Show()
    {
        Render::device->EnableTexturing(false);
        FillRect(0, 0, 800, 600, kittest::kBlack);
        Render::device->EnableTexturing(true);
        rings_->Draw();
    }
    RingsPuzzle& P() { return *rings_->Puzzles()[0]; }
    // A point of the puzzle's frame (origin at its centre) on the screen.
    static uint32_t At(float x, float y) { return Pixel(kCx + static_cast<int>(std::floor(x)), kCy + static_cast<int>(std::floor(y))); }
    static uint32_t Pixel(int x, int y) { return Render::ReadFrame(x, y, 1, 1).At(0, 0); }
    static int R(uint32_t p) { return int(p >> 16 & 0xFF); }
    static int G(uint32_t p) { return int(p >> 8 & 0xFF); }
    static int B(uint32_t p) { return int(p & 0xFF); }

    // The centre square (3, 3) has its centre at (154, 154).
    static constexpr int kCx = 154, kCy = 154;
    std::unique_ptr<GameField> field_;
    std::unique_ptr<RingsPuzzles> rings_;
};

// Connector and ring open toward rows + 1 and - 1: solved as read.
const char* const kOpenUpDown = "<Rings><Puzzle x=\"3\" y=\"3\" holes=\"%s\"><Ring/><Ring holes=\"1010\"/>"
                                "<Ring holes=\"1010\"/></Puzzle></Rings>";

std::string Level(const char* exits)
{
    char text[256];
    std::snprintf(text, sizeof text, kOpenUpDown, exits);
    return text;
}

TEST_F(RingsPixels, TheLowerStoneOpensTowardTheConnectorsHolesAndTheGlassClearsOnSolving)
{
    Read(Level("1111"));
    field_->editMode = true;  // not solved yet
    rings_->Update(0.01f);
    ASSERT_TRUE(P().visible);
    ASSERT_FALSE(P().solved);
    Show();
    ExpectColor(At(14, 60), 255, 0, 0);
    ExpectColor(At(60, 14), 255, 0, 0);
    ExpectColor(At(0, 5), 255, 0, 0);
    EXPECT_GT(B(At(0, 40)), 200) << "the glass before solving";
    EXPECT_LT(G(At(0, 40)), 30);
    EXPECT_GT(B(At(0, -40)), 200);

    field_->editMode = false;
    rings_->Update(0.01f);
    ASSERT_TRUE(P().solved);
    for (int i = 0; i < 60; ++i)
        rings_->Update(0.01f);
    Show();
    ExpectColor(At(14, 60), 0, 0, 0);   // the arm toward the open hole 0 went
    ExpectColor(At(-14, -60), 0, 0, 0); // and toward hole 2
    ExpectColor(At(0, 5), 0, 0, 0);     // the middle piece
    ExpectColor(At(60, 14), 255, 0, 0); // the arms toward closed holes stay
    ExpectColor(At(-60, -14), 255, 0, 0);
    EXPECT_GT(G(At(0, 40)), 200) << "the glass after solving";
    EXPECT_LT(B(At(0, 40)), 30);
}

TEST_F(RingsPixels, AClosedExitIsCoveredByItsStripSolvedOrNot)
{
    Read(Level("1110"));
    field_->editMode = true;
    rings_->Update(0.01f);
    Show();
    ExpectColor(At(-100, 0), 0, 255, 0);
    ExpectColor(At(-100, 100), 0, 255, 0);
    ExpectColor(At(-50, 100), 255, 0, 0);  // beside the strip
    ExpectColor(At(100, 0), 255, 0, 0);  // an open exit has none
    field_->editMode = false;
    for (int i = 0; i < 60; ++i)
        rings_->Update(0.01f);
    ASSERT_TRUE(P().solved);
    Show();
    ExpectColor(At(-100, 0), 0, 255, 0);
    ExpectColor(At(100, 0), 255, 0, 0);
}

TEST_F(RingsPixels, TheGlassWindowSlidesWithTheAngleOfItsHole)
{
    struct Case {
        float angle, start;
    } cases[] = {{45, 4.5f}, {135, 1}, {-135, 4.5f}, {-45, 8}};
    for (const Case& c : cases) {
        Read("<Rings><Puzzle x=\"3\" y=\"3\"><Ring/><Ring holes=\"1000\"/></Puzzle></Rings>");
        field_->editMode = true;
        rings_->Update(0.01f);
        P().rings[1].angle = c.angle;
        Show();
        // The hole is drawn at a = angle (plus 360 below 0); a point across
        // the glass, 6 px from its left edge, 40 px out.
        const float a = c.angle * 3.14159265f / 180.0f;
        const float cs = std::cos(a), sn = std::sin(a);
        const float sx = -6 * cs - 40 * sn, sy = -6 * sn + 40 * cs;
        const int px = kCx + static_cast<int>(std::floor(sx)), py = kCy + static_cast<int>(std::floor(sy));
        // The pixel's own centre back in the glass's frame.
        const float dx = static_cast<float>(px - kCx) + 0.5f, dy = static_cast<float>(py - kCy) + 0.5f;
        const float lx = dx * cs + dy * sn;
        const float texel = c.start + (lx + 12.0f);
        const uint32_t p = Pixel(px, py);
        EXPECT_GT(B(p), 200) << c.angle;
        EXPECT_NEAR(R(p), kRedPerTexel * (texel - 0.5f), 6.0f) << "at " << c.angle << " degrees";
    }
}

}  // namespace
