// The blocks puzzles drawn on the headless device: the outline masks of a
// single and an L-shaped block, the gap between neighbouring faces, the
// substrate brightening along a reached path, and an outline over its shadow.

#include "game_widgets/kit_support.h"

#include <rapidxml/rapidxml.hpp>

#include "game/field/FieldServices.h"
#include "game/field/FieldView.h"
#include "game/field/GameField.h"
#include "game/field/features/BlocksPuzzles.h"
#include "gui/ControllerManager.h"
#include "render/FrameCapture.h"
#include "render/RenderDeviceImpl.h"

namespace {

uint32_t Substrate(int, int) { return 0xFF3050A0u; }
uint32_t Solid(int, int) { return 0xFFC02020u; }
uint32_t Black(int, int) { return 0xFF000000u; }
uint32_t Transparent(int, int) { return 0x00000000u; }
uint32_t HalfYellow(int, int) { return 0x80FFFF00u; }
uint32_t Blue(int, int) { return 0xFF0000FFu; }

class BlocksPixels : public kittest::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        AddPicture("PuzzlesSubstrate", 128, 128, Substrate);
        AddPicture("PuzzlesSubstrateScope", 256, 128, Transparent);
        AddPicture("BlocksPuzzleSolid", 128, 128, Solid);
        AddPicture("BlocksPuzzleSolidMask", 128, 128, Black);
        AddPicture("BlocksPuzzleScope", 256, 128, HalfYellow);
        AddPicture("BlocksPuzzleScopeShadow", 256, 128, Blue);
        Core::resourceManager.UploadGroup("stock");
        Render::device->EnableAlphaBlending(true);
        FieldServices::Get() = FieldServices();
        BlocksDragState::Reset();
        field_ = std::make_unique<GameField>("GameField");
        blocks_ = std::make_unique<BlocksPuzzles>(field_.get());
        FieldViewRect = IRect(0, 0, 800, 600);
        for (int c = 0; c < 8; ++c)
            for (int r = 0; r < 8; ++r)
                field_->squares.emplace_back(c, r);
        field_->RebuildBoard();
    }
    void TearDown() override
    {
        blocks_.reset();
        field_.reset();
        BlocksDragState::Reset();
        Core::kernel.Clear();
        KitTest::TearDown();
    }
    void Read(const std::string& element)
    {
        std::vector<char> text(element.begin(), element.end());
        text.push_back('\0');
        rapidxml::xml_document<char> document;
        document.parse<0>(text.data());
        blocks_->ReadLevel(document);
        blocks_->UpdateVisibility();
    }
    void Clear()
    {
        Render::device->EnableTexturing(false);
        FillRect(0, 0, 800, 600, kittest::kBlack);
        Render::device->EnableTexturing(true);
    }
    BlocksPuzzle& Puzzle() { return *blocks_->puzzles[0]; }
    static uint32_t Pixel(int x, int y) { return Render::ReadFrame(x, y, 1, 1).At(0, 0); }

    std::unique_ptr<GameField> field_;
    std::unique_ptr<BlocksPuzzles> blocks_;
};

TEST_F(BlocksPixels, ASingleSquareShowsItsFourCornersAndAnLItsInnerOne)
{
    Read("<Blocks><Puzzle x=\"0\" y=\"0\" w=\"4\" h=\"3\"><Block><Piece x=\"3\" y=\"2\"/></Block>"
         "<Block><Piece x=\"0\" y=\"0\"/><Piece x=\"1\" y=\"0\"/><Piece x=\"0\" y=\"1\"/></Block></Puzzle></Blocks>");
    const BlockPiece& single = *Puzzle().blocks[0]->pieces[0];
    EXPECT_EQ(single.cornerMask, 0xF0);
    EXPECT_EQ(single.sideMask, 15);
    const PuzzleBlock& ell = *Puzzle().blocks[1];
    // The bend at (0, 0) has its neighbours toward column + 1 and row + 1 but
    // not the diagonal between them: one inner corner there, joints elsewhere.
    EXPECT_EQ(ell.pieces[0]->cornerMask & 0xF00, 0x200);
    EXPECT_EQ(ell.pieces[0]->sideMask, 4 | 8);
    EXPECT_EQ(ell.pieces[1]->cornerMask & 0xF00, 0);
    EXPECT_EQ(ell.pieces[2]->cornerMask & 0xF00, 0);
    EXPECT_EQ(ell.pieces[1]->sideMask, 1 | 2 | 4);
    // The substrate frame: the rectangle's corners only.
    EXPECT_EQ(field_->GetSquare(0, 0)->featureFlags & 0xF0, 0x80);
    EXPECT_EQ(field_->GetSquare(1, 1)->featureFlags, 0);
}

TEST_F(BlocksPixels, NeighbouringFacesKeepASixPixelGap)
{
    Read("<Blocks><Puzzle x=\"0\" y=\"0\" w=\"4\" h=\"3\"><Block><Piece x=\"1\" y=\"1\"/></Block>"
         "<Block><Piece x=\"2\" y=\"1\"/></Block></Puzzle></Blocks>");
    for (const auto& block : Puzzle().blocks)
        block->pieces[0]->cornerMask = 0;  // faces alone
    Clear();
    Puzzle().Draw(Color(255, 255, 255, 255));
    ExpectColor(Pixel(84, 66), 0xC0, 0x20, 0x20);
    ExpectColor(Pixel(85, 66), 0x30, 0x50, 0xA0);
    ExpectColor(Pixel(90, 66), 0x30, 0x50, 0xA0);
    ExpectColor(Pixel(91, 66), 0xC0, 0x20, 0x20);
    // 3 pixels of substrate at the outer edge.
    ExpectColor(Pixel(66, 46), 0x30, 0x50, 0xA0);
    ExpectColor(Pixel(66, 47), 0xC0, 0x20, 0x20);
}

TEST_F(BlocksPixels, TheSubstrateBrightensWhereThePathReached)
{
    // No path through the two-piece block: the start's side is reached only.
    Read("<Blocks><Puzzle x=\"0\" y=\"0\" w=\"3\" h=\"2\"><Endings><Start x=\"0\" y=\"0\"/><End x=\"2\" y=\"0\"/>"
         "</Endings><Block><Piece x=\"1\" y=\"0\"/><Piece x=\"1\" y=\"1\"/></Block></Puzzle></Blocks>");
    ASSERT_FALSE(Puzzle().solved);
    blocks_->Update(0.1f);
    EXPECT_FLOAT_EQ(Puzzle().CellAt(IPoint(0, 0))->fade, 0.5f);
    blocks_->Update(0.2f);
    Clear();
    Puzzle().Draw(Color(255, 255, 255, 255));
    ExpectColor(Pixel(22, 22), 0x4D, 0x80, 0xFF, 4);
    ExpectColor(Pixel(22, 66), 0x4D, 0x80, 0xFF, 4);
    ExpectColor(Pixel(110, 22), 0x30, 0x50, 0xA0);
    // The activation fade takes substrate and frame away; the blocks stay.
    Puzzle().activateTimer = 1001;
    Clear();
    Puzzle().Draw(Color(255, 255, 255, 255));
    ExpectColor(Pixel(110, 22), 0, 0, 0);
    ExpectColor(Pixel(66, 22), 0xC0, 0x20, 0x20);
}

TEST_F(BlocksPixels, ABlocksOutlineLiesOverItsShadow)
{
    Read("<Blocks><Puzzle x=\"0\" y=\"0\" w=\"5\" h=\"5\"><Block><Piece x=\"2\" y=\"2\"/></Block></Puzzle></Blocks>");
    Clear();
    Puzzle().Draw(Color(255, 255, 255, 255));
    // 8 pixels beyond the square's corner: half yellow over opaque blue.
    ExpectColor(Pixel(140, 140), 0x80, 0x80, 0x7F, 5);
    ExpectColor(Pixel(80, 80), 0x80, 0x80, 0x7F, 5);
    // 13 pixels beyond: the outline ends; the substrate shows.
    ExpectColor(Pixel(145, 145), 0x30, 0x50, 0xA0);
}

}  // namespace
