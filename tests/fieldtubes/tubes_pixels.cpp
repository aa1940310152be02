// The tubes puzzles drawn on the headless device: the turning piece's halo,
// the turn of a piece's shape, the glow overlay a glass piece does without,
// and the substrate with its frame.

#include "game_widgets/kit_support.h"

#include <rapidxml/rapidxml.hpp>

#include "game/field/FieldServices.h"
#include "game/field/FieldView.h"
#include "game/field/GameField.h"
#include "game/field/features/TubesPuzzles.h"
#include "gui/ControllerManager.h"
#include "render/FrameCapture.h"
#include "render/RenderDeviceImpl.h"

namespace {

constexpr int kAtlasWidth = 11 + 55 * 4;
constexpr int kAtlasHeight = 11 + 55 * 8;

// The atlas cell (c, r) of a texel, rows counted down from the top; false
// in the gaps. y counts from the picture's bottom.
bool CellOf(int x, int y, int& c, int& r, int& cx, int& cy)
{
    const int top = kAtlasHeight - 1 - y;
    if (x < 11 || top < 11 || (x - 11) % 55 >= 44 || (top - 11) % 55 >= 44)
        return false;
    c = (x - 11) / 55;
    r = (top - 11) / 55;
    cx = (x - 11) % 55;
    cy = 43 - (top - 11) % 55;  // from the cell's bottom
    return true;
}

// The halo (0, 6) red; the lower layer (0, 5) dark blue; the straight's shape
// (0, 0) a green bar in the cell's upper half (toward row + 1); the rest clear.
uint32_t Solid(int x, int y)
{
    int c = 0, r = 0, cx = 0, cy = 0;
    if (!CellOf(x, y, c, r, cx, cy))
        return 0;
    if (c == 0 && r == 6)
        return 0xFFFF0000u;
    if (c == 0 && r == 5)
        return 0xFF000064u;
    if (c == 0 && r == 0 && cx >= 18 && cx < 26 && cy >= 26)
        return 0xFF00FF00u;
    return 0;
}
uint32_t Substrate(int, int) { return 0xFF3050A0u; }
uint32_t Scope(int, int) { return 0xFFFFFF00u; }

class TubesPixels : public kittest::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        AddPicture("TubesPuzzleSolid", kAtlasWidth, kAtlasHeight, Solid);
        AddPicture("TubesPuzzleSolid2", kAtlasWidth, kAtlasHeight, Solid);
        AddPicture("PuzzlesSubstrate", 128, 128, Substrate);
        AddPicture("PuzzlesSubstrateScope", 256, 128, Scope);
        Core::resourceManager.UploadGroup("stock");
        Render::device->EnableAlphaBlending(true);
        FieldServices::Get() = FieldServices();
        field_ = std::make_unique<GameField>("GameField");
        tubes_ = std::make_unique<TubesPuzzles>(field_.get());
        FieldViewRect = IRect(0, 0, 800, 600);
        for (int c = 0; c < 6; ++c)
            for (int r = 0; r < 6; ++r)
                field_->squares.emplace_back(c, r);
        field_->RebuildBoard();
    }
    void TearDown() override
    {
        tubes_.reset();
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
        tubes_->ReadLevel(document);
        tubes_->UpdateVisibility();
    }
    void Clear()
    {
        Render::device->EnableTexturing(false);
        FillRect(0, 0, 800, 600, kittest::kBlack);
        Render::device->EnableTexturing(true);
    }
    static uint32_t Pixel(int x, int y) { return Render::ReadFrame(x, y, 1, 1).At(0, 0); }
    static int Red(uint32_t p) { return int(p >> 16 & 0xFF); }
    static int Green(uint32_t p) { return int(p >> 8 & 0xFF); }
    static int Blue(uint32_t p) { return int(p & 0xFF); }

    std::unique_ptr<GameField> field_;
    std::unique_ptr<TubesPuzzles> tubes_;
};

// The piece at (2, 2) has its centre at (110, 110).
constexpr int kCx = 110, kCy = 110;

TEST_F(TubesPixels, ATurningPieceShowsItsHaloLargestHalfwayThroughTheQuarter)
{
    Read("<Tubes><Puzzle><Tube x=\"2\" y=\"2\" type=\"1\" shuffle=\"1\"/></Puzzle></Tubes>");
    ASSERT_TRUE(tubes_->Rotate(2, 2, 1));
    TubePiece& piece = tubes_->Puzzles()[0].pieces[0];
    // At t = 0 the halo is the piece's own square, hidden under its lower layer.
    Clear();
    tubes_->DrawRotating();
    EXPECT_NEAR(Blue(Pixel(kCx + 20, kCy)), 100, 6);
    EXPECT_LT(Red(Pixel(kCx + 20, kCy)), 30);
    EXPECT_LT(Red(Pixel(kCx + 38, kCy)), 30);
    // At t = 0.5 it is 1.35 times as large (the layers 1.1) and turned by
    // 45 degrees: its corners stand out beyond the layers' on the axes.
    piece.turnTimer = 0.15f;
    Clear();
    tubes_->DrawRotating();
    EXPECT_GT(Red(Pixel(kCx + 38, kCy)), 200);
    EXPECT_GT(Red(Pixel(kCx, kCy - 38)), 200);
    EXPECT_NEAR(Blue(Pixel(kCx + 30, kCy)), 100, 6) << "the lower layer, turned";
    EXPECT_LT(Red(Pixel(kCx + 25, kCy + 25)) + Blue(Pixel(kCx + 25, kCy + 25)), 30) << "a corner of the unturned square";
    // The static pass leaves a turning piece to the rotating one.
    Clear();
    tubes_->DrawStatic();
    EXPECT_LT(Red(Pixel(kCx, kCy)), 30);
    EXPECT_LT(Green(Pixel(kCx, kCy + 15)), 30);
}

TEST_F(TubesPixels, APieceTurnedAQuarterPointsItsShapeTowardColumnPlusOne)
{
    Read("<Tubes><Puzzle><Tube x=\"2\" y=\"2\" type=\"1\" dir=\"0\"/><Tube x=\"4\" y=\"2\" type=\"1\" dir=\"1\"/>"
         "</Puzzle></Tubes>");
    Clear();
    tubes_->DrawStatic();
    EXPECT_GT(Green(Pixel(kCx, kCy + 15)), 200) << "rotation 0 toward row + 1";
    EXPECT_LT(Green(Pixel(kCx, kCy - 15)), 30);
    EXPECT_GT(Green(Pixel(4 * 44 + 22 + 15, kCy)), 200) << "rotation 1 toward column + 1";
    EXPECT_LT(Green(Pixel(4 * 44 + 22, kCy + 15)), 30);
}

TEST_F(TubesPixels, AGlassPieceGetsNoGlowOverlayOnItsLowerLayer)
{
    Read("<Tubes><Puzzle><Tube x=\"2\" y=\"2\" type=\"1\"/></Puzzle>"
         "<Puzzle glass=\"1\"><Tube x=\"4\" y=\"2\" type=\"1\"/></Puzzle></Tubes>");
    for (TubesPuzzle& puzzle : tubes_->Puzzles()) {
        puzzle.pieces[0].state = TubePiece::kReached;
        puzzle.pieces[0].glowA = 1.0f;
    }
    Clear();
    tubes_->DrawPieceLayers(0);
    EXPECT_NEAR(Blue(Pixel(kCx, kCy)), 200, 6) << "the lower layer and its glow";
    EXPECT_NEAR(Blue(Pixel(4 * 44 + 22, kCy)), 100, 6) << "the glass piece's lower layer alone";
}

TEST_F(TubesPixels, TheSubstrateFillsTubeSquaresAndItsFrameLiesAroundThem)
{
    Read("<Tubes><Puzzle><Tube x=\"2\" y=\"2\" type=\"1\"/></Puzzle></Tubes>");
    ASSERT_EQ(field_->GetSquare(2, 2)->featureFlags, 0xF0);
    Clear();
    tubes_->DrawSubstrate();
    ExpectColor(Pixel(kCx, kCy), 0x30, 0x50, 0xA0);
    ExpectColor(Pixel(kCx + 30, kCy), 0, 0, 0);
    Clear();
    tubes_->DrawSubstrateBorders();
    // The four outer corners reach 11 pixels beyond the square on each side.
    ExpectColor(Pixel(kCx - 30, kCy - 30), 255, 255, 0);
    ExpectColor(Pixel(kCx + 30, kCy + 30), 255, 255, 0);
    ExpectColor(Pixel(kCx + 40, kCy), 0, 0, 0);
}

}  // namespace
