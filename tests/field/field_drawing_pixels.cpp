// The field drawn on the headless device: chips on their squares over the
// floor, the chain's links, the energy parts, the swap bonus's selection ring
// and the post effects' switches.

#include "game_widgets/kit_support.h"

#include "game/field/FieldServices.h"
#include "game/field/FieldShaders.h"
#include "game/field/FieldView.h"
#include "game/field/GameField.h"
#include "game/field/SelectionFrame.h"
#include "game/field/SquareTextures.h"
#include "game/state/GameInfo.h"
#include "gui/ControllerManager.h"
#include "particles/EffectLibrary.h"
#include "particles/ParticleEffect.h"
#include "particles/effects/EffectObserver.h"
#include "render/Draw2D.h"
#include "render/FontTable.h"
#include "render/FrameCapture.h"
#include "render/RenderTargetHolder.h"
#include "render/ShaderProgram.h"
#include "render/TextPrint.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

namespace {

// Chip id n is the solid colour (10 n, 200 - 5 n, 40), cells 44 px with rows
// counted from the bottom of the 256 x 256 picture.
uint32_t ChipTexel(int x, int y)
{
    const int id = ((255 - y) / 44) * 5 + x / 44;
    if (x >= 220)
        return 0;
    return 0xFF000000u | uint32_t(10 * id) << 16 | uint32_t(200 - 5 * id) << 8 | 40u;
}
uint32_t FloorTexel(int, int) { return 0xFF505050u; }
// Ice frames: column f of the 44-px cells is (80 f + 40, 0, 0); the cover is clear.
uint32_t IceTexel(int x, int) { return x < 132 ? 0xFF000000u | uint32_t(80 * (x / 44) + 40) << 16 : 0x00000000u; }
uint32_t White(int, int) { return 0xFFFFFFFFu; }
// The chain picture: both layers (its top 88 rows) white.
uint32_t ArrowTexel(int, int y) { return y >= 128 - 88 ? 0xFFFFFFFFu : 0; }

class FieldDrawingPixels : public kittest::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        AddPicture("Chips", 256, 256, ChipTexel);
        AddPicture("FieldFloor", 64, 64, FloorTexel);
        AddPicture("Arrows", 256, 128, ArrowTexel);
        AddPicture("EnergyPart", 16, 16, White);
        AddPicture("FramePiece", 16, 16, White);
        AddPicture("Ice", 256, 256, IceTexel);
        Core::resourceManager.UploadGroup("stock");
        Render::device->EnableAlphaBlending(true);
        FieldServices::Get() = FieldServices();
        field_ = std::make_unique<GameField>("GameField");
        LoadSquareTextures();
        field_->textures["#Arrows"] = Core::resourceManager.GetTexture("#Arrows");
        field_->textures["#EnergyPart"] = Core::resourceManager.GetTexture("#EnergyPart");
        field_->textures["#FramePiece"] = Core::resourceManager.GetTexture("#FramePiece", true);
        field_->styleTextures[5] = Core::resourceManager.GetTexture("#FieldFloor");
        FieldViewRect = IRect(0, 0, 800, 600);
    }
    void TearDown() override
    {
        field_.reset();
        Core::kernel.Clear();
        KitTest::TearDown();
    }
    // A board of columns x rows squares, chip id = col + 5 x row.
    void MakeBoard(int columns, int rows)
    {
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < rows; ++r) {
                Square square(c, r);
                square.chip = c + 5 * r;
                field_->squares.push_back(square);
            }
        field_->RebuildBoard();
    }
    void Clear(uint32_t argb = 0xFF000000u)
    {
        Render::device->EnableTexturing(false);
        FillRect(0, 0, 800, 600, argb);
        Render::device->EnableTexturing(true);
    }
    static uint32_t Pixel(int x, int y) { return Render::ReadFrame(x, y, 1, 1).At(0, 0); }
    static uint32_t ChipColour(int id) { return ChipTexel((id % 5) * 44 + 20, 255 - (id / 5) * 44 - 20); }
    void ExpectPixel(int x, int y, uint32_t argb, int tolerance = 3)
    {
        ExpectColor(Pixel(x, y), int(argb >> 16 & 0xFF), int(argb >> 8 & 0xFF), int(argb & 0xFF), tolerance);
    }

    std::unique_ptr<GameField> field_;
};

TEST_F(FieldDrawingPixels, DrawRangeAtZoomOne)
{
    // 800 x 600 at zoom 1: min(21, used width + 1) columns, min(15, used height + 1) rows.
    MakeBoard(30, 20);
    EXPECT_EQ(field_->GetDrawRange(), IRect(1, 1, 21, 15));
    field_->squares.clear();
    MakeBoard(4, 3);
    EXPECT_EQ(field_->GetDrawRange(), IRect(1, 1, field_->usedWidth + 1, field_->usedHeight + 1));
    EXPECT_LT(field_->usedWidth + 1, 21);
}

TEST_F(FieldDrawingPixels, ChipsOnTheirSquaresOverTheFloor)
{
    MakeBoard(4, 3);
    // A square without a chip shows the floor; a cell without a square nothing.
    field_->WritableSquare(1, 1)->chip = kNoChip;
    field_->squares.erase(field_->squares.begin() + 3 * 3 + 2);  // (3, 2)
    field_->RebuildBoard();
    ASSERT_FALSE(field_->HasSquare(3, 2));
    Clear(0xFF0000FFu);
    field_->DrawFloor(field_->GetDrawRange());
    field_->DrawChipClass(field_->GetDrawRange(), 1);
    ExpectPixel(22, 22, ChipColour(0));
    ExpectPixel(2 * 44 + 22, 22, ChipColour(2));
    ExpectPixel(44 + 22, 2 * 44 + 22, ChipColour(11));
    ExpectPixel(44 + 22, 44 + 22, 0xFF505050u);
    ExpectPixel(3 * 44 + 22, 2 * 44 + 22, 0xFF0000FFu);
    ExpectPixel(4 * 44 + 22, 22, 0xFF0000FFu);
}

TEST_F(FieldDrawingPixels, AChainOfTwoDrawsOneStillLinkAndOfOneNothing)
{
    MakeBoard(4, 3);
    Clear();
    field_->chain = {IPoint(1, 1)};
    field_->DrawChain(field_->chain, 1.0f, 5.0f);
    for (int x = 40; x < 140; x += 6)
        ExpectPixel(x, 66, 0xFF000000u);
    // The link from (1, 1) to (2, 1) covers (66, 44) .. (110, 88) at every time.
    field_->chain = {IPoint(1, 1), IPoint(2, 1)};
    field_->chainColour = -1;
    for (float t : {0.0f, 0.37f, 1.9f}) {
        Clear();
        field_->fieldTime = t;
        field_->DrawChain(field_->chain, 1.0f, 5.0f);
        ExpectPixel(44 + 22 + 22, 44 + 22, 0xFFFFFFFFu);
        ExpectPixel(108, 86, 0xFFFFFFFFu);
        ExpectPixel(88, 44 + 46, 0xFF000000u);
        ExpectPixel(64, 44 + 22, 0xFF000000u);
        ExpectPixel(112, 44 + 22, 0xFF000000u);
    }
}

TEST_F(FieldDrawingPixels, EnergyPartsTakeThePaletteAndFadeOverFullQuarters)
{
    MakeBoard(6, 6);
    for (Color& c : field_->energyPalette)
        c = Color(0, 0, 0);
    field_->energyPalette[255] = Color(0, 255, 0);
    field_->energyPalette[100] = Color(255, 0, 0);
    EnergyPart& a = field_->energyParts.parts[0];
    a.alive = true;
    a.layer = 0;
    a.value = 300;  // entry 255, alpha 255
    a.subX = 12;
    a.subY = 12;
    a.drawX = 60;
    a.drawY = 60;
    EnergyPart& b = field_->energyParts.parts[1];
    b = a;
    b.value = 100;
    b.subX = 32;
    b.drawX = 150;
    field_->WritableSquare(3, 1)->quadrantFill[0][0] = 1.0f;  // b's quarter: transparent
    EnergyPart& c = field_->energyParts.parts[2];
    c = a;
    c.layer = 1;  // the other layer
    c.drawX = 240;
    Clear();
    field_->DrawEnergyLayer(0);
    ExpectPixel(60, 60, 0xFF00FF00u);
    ExpectPixel(150, 60, 0xFF000000u);
    ExpectPixel(240, 60, 0xFF000000u);
    ExpectPixel(75, 60, 0xFF000000u);
}

TEST_F(FieldDrawingPixels, EnergyWithoutAFullLayerOrAQuarterCountDrawsNothing)
{
    MakeBoard(4, 4);
    Render::Texture* white = Core::resourceManager.GetTexture("#EnergyPart");
    field_->energyCaustics[0][GameField::EnergyFrameIndex(field_->energyPhase)] = white;
    Square* square = field_->WritableSquare(1, 1);
    square->energyCount[0] = 50;
    square->quadrantFill[0][0] = 1.0f;
    square->layerFill[0] = 1.0f;
    Clear();
    field_->DrawEnergyLayer(0);
    for (int x = 46; x < 88; x += 6)
        for (int y = 46; y < 88; y += 6)
            ExpectPixel(x, y, 0xFF000000u);
    // A count in quarter 0 shows that quarter, the lower left one, alone.
    square->quadrantCount[0][0] = 3;
    Clear();
    field_->DrawEnergyLayer(0);
    ExpectPixel(44 + 11, 44 + 11, 0xFFFFFFFFu);
    ExpectPixel(44 + 33, 44 + 11, 0xFF000000u);
    ExpectPixel(44 + 11, 44 + 33, 0xFF000000u);
    // The full layer covers the square whatever its quarters hold.
    square->layerFull[0] = true;
    Clear();
    field_->DrawEnergyLayer(0);
    ExpectPixel(44 + 33, 44 + 33, 0xFFFFFFFFu);
    ExpectPixel(88 + 11, 44 + 11, 0xFF000000u);
}

TEST_F(FieldDrawingPixels, ARectangleFramesPiecesLieOnItsFourLines)
{
    // #FramePiece is 16 px, scaled 0.3 to 0.5: every piece stays within 4 px of its line.
    Clear();
    DrawFrameRect(field_->textures["#FramePiece"], IRect(100, 100, 200, 120), 0.0f);
    const int left = 99, right = 300, bottom = 99, top = 220;
    for (int x = 110; x < 290; x += 20) {
        ExpectPixel(x, bottom, 0xFFFFFFFFu, 40);
        ExpectPixel(x, top, 0xFFFFFFFFu, 40);
        ExpectPixel(x, bottom + 8, 0xFF000000u);
        ExpectPixel(x, top - 8, 0xFF000000u);
        ExpectPixel(x, bottom - 8, 0xFF000000u);
        ExpectPixel(x, top + 8, 0xFF000000u);
    }
    for (int y = 110; y < 210; y += 20) {
        ExpectPixel(left + 1, y, 0xFFFFFFFFu, 40);
        ExpectPixel(right, y, 0xFFFFFFFFu, 40);
        ExpectPixel(left + 9, y, 0xFF000000u);
        ExpectPixel(right - 8, y, 0xFF000000u);
        ExpectPixel(left - 8, y, 0xFF000000u);
        ExpectPixel(right + 8, y, 0xFF000000u);
    }
    ExpectPixel(200, 160, 0xFF000000u);
}

// One tube puzzle whose piece 0 the test sets.
class OneTubePiece : public FieldFeatureCollection {
public:
    const FieldTubePiece* TubePieceAt(int puzzle, int index) const override
    {
        return puzzle == 0 && index == 0 ? &piece : nullptr;
    }
    FieldTubePiece piece;
};

TEST_F(FieldDrawingPixels, TheCutStripNextToATubePieceFacesItsOpenings)
{
    MakeBoard(4, 4);
    auto tubes = std::make_unique<OneTubePiece>();
    FieldTubePiece& piece = tubes->piece;
    field_->features[GameField::kTubesPuzzles] = std::move(tubes);
    Square* square = field_->WritableSquare(1, 1);
    square->tubePuzzle = 0;
    square->tubePiece = 0;
    piece.type = 2;  // a corner, open up and right when unturned
    piece.rotation = 1;
    piece.inView = true;
    // Table position (2, 2) is square (1, 1). Turned once it opens right and down.
    const bool open[4] = {false, true, true, false};
    for (int d = 0; d < 4; ++d) {
        const GameField::BorderCut cut = field_->TubeCut(2, 2, d);
        EXPECT_EQ(cut.cut, open[d]) << d;
        EXPECT_FLOAT_EQ(cut.alpha, 1.0f) << d;
    }
    // Out of view, or on a square without a piece, nothing is cut.
    EXPECT_FALSE(field_->TubeCut(3, 2, 1).cut);
    piece.inView = false;
    EXPECT_FALSE(field_->TubeCut(2, 2, 1).cut);
    piece.inView = true;
    // A third into a turn from rotation 0 (sign +1): the side that closes fades
    // out, the one that opens fades in, the one open throughout shows the larger share.
    piece.rotation = 0;
    piece.turning = true;
    piece.turnSign = 1;
    piece.turnTime = 0.1f;
    const float h = 0.1f / 0.3f;
    const GameField::BorderCut up = field_->TubeCut(2, 2, 0), right = field_->TubeCut(2, 2, 1);
    const GameField::BorderCut down = field_->TubeCut(2, 2, 2), left = field_->TubeCut(2, 2, 3);
    EXPECT_TRUE(up.cut);
    EXPECT_FLOAT_EQ(up.alpha, 1.0f - h);
    EXPECT_TRUE(right.cut);
    EXPECT_FLOAT_EQ(right.alpha, std::max(h, 1.0f - h));
    EXPECT_TRUE(down.cut);
    EXPECT_FLOAT_EQ(down.alpha, h);
    EXPECT_FALSE(left.cut);
}

TEST_F(FieldDrawingPixels, TheSwapBonusRingsTheFirstChipAndTheChipUnderTheMouse)
{
    MakeBoard(6, 4);
    field_->activeBonus = 2;
    field_->swapFirstCell = IPoint(1, 1);
    SetMousePos(IPoint(3 * 44 + 10, 2 * 44 + 10));
    field_->fieldClock = 0;
    Clear();
    Render::device->PushMatrix();
    field_->Draw();
    Render::device->PopMatrix();
    // Piece 0 of each ring lies 23 px right of the centre; the centres stay dark.
    const uint32_t first = Pixel(66 + 23, 66);
    const uint32_t hovered = Pixel(3 * 44 + 22 + 23, 2 * 44 + 22);
    EXPECT_GT(int(first >> 16 & 0xFF), 20) << std::hex << first;
    EXPECT_GT(int(hovered >> 16 & 0xFF), 20) << std::hex << hovered;
    EXPECT_GT(int(first >> 16 & 0xFF), int(first & 0xFF));
}

TEST_F(FieldDrawingPixels, TheEditorShowsTheBonusUsageWhileTheGamesStatisticsAreOn)
{
    GameInfo info;
    MakeBoard(2, 2);
    field_->editMode = true;
    const auto drawn = [&] {
        Clear();
        Render::device->PushMatrix();
        field_->Draw();
        Render::device->PopMatrix();
        return Pixel(3, 3);
    };
    info.StatisticsEnable(false);
    const uint32_t off = drawn();
    EXPECT_FALSE(field_->showStatistics);
    info.StatisticsEnable(true);
    const uint32_t on = drawn();
    EXPECT_TRUE(field_->showStatistics);
    // Every log value 0: the heat map's half-transparent green over the square.
    const auto c = [](uint32_t argb, int shift) { return int(argb >> shift & 0xFF); };
    ExpectColor(on, c(off, 16) / 2, (c(off, 8) + 255) / 2, c(off, 0) / 2, 3);
    // Out of the editor the switch shows nothing.
    field_->editMode = false;
    ExpectColor(drawn(), c(off, 16), c(off, 8), c(off, 0), 3);
}

TEST_F(FieldDrawingPixels, PostEffectsNeedTheWaveProgram)
{
    // No "PostEffectWaves" here: the field draws straight and keeps no wave.
    field_->InitPostEffects();
    EXPECT_FALSE(field_->postEffectsOn);
    EXPECT_FALSE(field_->energyHazeOn);
    field_->AddWave(IPoint(10, 10), 0.03f, 1000, 300, 0, 0.2f, 0.8f);
    EXPECT_TRUE(field_->waves.empty());
    field_->RunPostEffectFrame(0.1f);
    EXPECT_EQ(field_->postFrames, 0);
    // Nor is any of its targets made by the frame and the draw.
    field_->Draw();
    for (int i = 0; i < GameField::kPostTargetCount; ++i) {
        if (Render::RenderTargetHolder* holder = field_->PostTarget(i)) {
            EXPECT_FALSE(holder->HasTarget()) << i;
        }
    }
}

TEST_F(FieldDrawingPixels, DrawBonusOutsideItsKindsDrawsNothing)
{
    Clear();
    Message message("DrawBonus", 9);
    field_->fieldTime = 3;
    field_->AcceptMessage(message);
    EXPECT_FLOAT_EQ(field_->fieldTime, 3.0f);
    ExpectPixel(0, 0, 0xFF000000u);
}

}  // namespace

namespace {

uint32_t Stripes(int x, int) { return (x / 4) % 2 ? 0xFFFFFFFFu : 0xFF000000u; }
uint32_t RedTexel(int, int) { return 0xFFFF0000u; }
uint32_t FlatNormalTexel(int, int) { return 0xFF8080FFu; }

// The sample's own field programs, read from its installation.
class FieldPostEffectPixels : public FieldDrawingPixels {
protected:
    void SetUp() override
    {
        FieldDrawingPixels::SetUp();
        AddPicture("WaveStripes", 256, 256, Stripes);
        AddPicture("StageRed", 8, 8, RedTexel);
        AddPicture("StageFlat", 8, 8, FlatNormalTexel);
        Core::resourceManager.UploadGroup("stock");
        OpenSample();
        Core::resourceManager.LoadResourceFile("Match3Resources.xml");
        Core::resourceManager.UploadGroup("Common");
    }
    void TearDown() override
    {
        // Each test has a device of its own: the programs are built again in it.
        Core::resourceManager.ReleaseGroup("Common");
        FieldDrawingPixels::TearDown();
    }
};

TEST_F(FieldPostEffectPixels, ThreeWavesGiveThreePassesAndTheRingStartsAtFourSquares)
{
    ASSERT_TRUE(Core::resourceManager.HasShader("PostEffectWaves"));
    field_->InitPostEffects();
    ASSERT_TRUE(field_->postEffectsOn);
    for (int i = 0; i < 3; ++i)
        field_->AddWave(IPoint(100 * i, 100), 0.03f, 1000, 300, 0, 0.2f, 0.8f);
    field_->chain = {IPoint(0, 0), IPoint(1, 0), IPoint(2, 0)};
    field_->RunPostEffectFrame(0.01f);
    EXPECT_EQ(field_->postFrames, 1);
    EXPECT_EQ(field_->wavePassesRun, 3);
    EXPECT_EQ(field_->ringPassesRun, 0);
    field_->chain.push_back(IPoint(3, 0));
    field_->RunPostEffectFrame(0.01f);
    EXPECT_EQ(field_->wavePassesRun, 6);
    EXPECT_EQ(field_->ringPassesRun, 1);
    // The waves age with the frames and go after their end.
    field_->RunPostEffectFrame(1.0f);
    EXPECT_TRUE(field_->waves.empty());
}

TEST_F(FieldPostEffectPixels, ShowPostEffectFalseDrawsDirectlyWithTheHazeOff)
{
    ASSERT_TRUE(Core::resourceManager.HasShader("PostEffectWaves"));
    GameInfo info;
    info.SetGlobalBool("ShowPostEffect", false);
    field_->InitPostEffects();
    EXPECT_FALSE(field_->postEffectsOn);
    EXPECT_FALSE(field_->energyHazeOn);
    field_->AddWave(IPoint(10, 10), 0.03f, 1000, 300, 0, 0.2f, 0.8f);
    EXPECT_TRUE(field_->waves.empty());
    field_->RunPostEffectFrame(0.1f);
    EXPECT_EQ(field_->postFrames, 0);
    // The same sample with the switch on runs them.
    info.SetGlobalBool("ShowPostEffect", true);
    field_->InitPostEffects();
    EXPECT_TRUE(field_->postEffectsOn);
    field_->AddWave(IPoint(10, 10), 0.03f, 1000, 300, 0, 0.2f, 0.8f);
    EXPECT_EQ(field_->waves.size(), 1u);
}

TEST_F(FieldPostEffectPixels, AnUnderChipsEffectAdvancesOncePerFrame)
{
    ASSERT_TRUE(EffectLibrary::Instance().Load("Match3Effects.xml", "Match3Test"));
    MakeBoard(4, 4);
    field_->InitPostEffects();
    ASSERT_TRUE(field_->postEffectsOn);
    // A long chain's ring pass, so that the field is drawn into target A.
    field_->chain = {IPoint(0, 0), IPoint(1, 0), IPoint(2, 0), IPoint(3, 0)};
    ParticleEffect* effect = field_->underChipsEffects.AddEffect("BonusAccent");
    Core::effectObserver.Update(0.0f);  // the frame of its start
    for (int frame = 1; frame <= 3; ++frame) {
        field_->RunPostEffectFrame(0.01f);
        field_->Draw();
        Core::effectObserver.Update(0.01f);
        ASSERT_TRUE(field_->underChipsEffects.IsAlive(effect)) << frame;
        EXPECT_NEAR(effect->time, 0.01f * float(frame), 1e-5f) << frame;
    }
    // The screen pass alone draws none of the containers: unseen, the effect retires.
    field_->Draw();
    Core::effectObserver.Update(0.01f);
    EXPECT_FALSE(field_->underChipsEffects.IsAlive(effect));
    field_->underChipsEffects.KillAll();
    Core::effectObserver.Update(0.0f);
    EffectLibrary::Instance().Clear();
}

TEST_F(FieldPostEffectPixels, TheEditorMarksTheEnergySourceWithAnE)
{
    MakeBoard(6, 6);
    auto lit = [&](int x0, int y0) {
        int count = 0;
        for (int x = x0; x < x0 + 44; ++x)
            for (int y = y0; y < y0 + 44; ++y)
                count += (Pixel(x, y) & 0xFFFFFFu) != 0;
        return count;
    };
    field_->editMode = true;
    Clear();
    field_->DrawEditorBoardOverlays(IPoint(-1, -1));
    EXPECT_EQ(lit(88, 88), 0);  // no source, no letter
    field_->energySource = IPoint(2, 2);
    Clear();
    field_->DrawEditorBoardOverlays(IPoint(-1, -1));
    EXPECT_GT(lit(88, 88), 0);
    EXPECT_EQ(lit(44, 88), 0);
    EXPECT_EQ(lit(132, 88), 0);
    EXPECT_EQ(lit(88, 44), 0);
    EXPECT_EQ(lit(88, 132), 0);
}

TEST_F(FieldPostEffectPixels, TheHelpTextShowsOnItsGreyBox)
{
    field_->editMode = true;
    field_->helpText = "Add pipe element";
    field_->helpFade = 1.0f;
    Render::BindFont("arial");
    const IRect box = GameField::HelpTextBox(IPoint(100, 100), Render::GetTextWidth(field_->helpText),
                                             Render::GetCurrentFontHeight());
    ASSERT_GT(box.width, 8);
    ASSERT_GT(box.height, 0);
    Clear();
    field_->DrawEditorScreenOverlays(IPoint(100, 100));
    int grey = 0, other = 0;
    for (int x = box.x; x < box.x + box.width; ++x)
        for (int y = box.y; y < box.y + box.height; ++y) {
            const uint32_t p = Pixel(x, y) & 0xFFFFFFu;
            (p == 0x5F5F5Fu || p == 0x5F5F5Eu || p == 0x5E5E5Eu ? grey : other)++;
        }
    EXPECT_GT(grey, 0);
    EXPECT_GT(other, 0);  // the text's glyphs
    ExpectPixel(box.x - 2, box.y + 2, 0xFF000000u);
    ExpectPixel(box.x + box.width + 2, box.y + 2, 0xFF000000u);
}

TEST_F(FieldPostEffectPixels, TheWaveProgramMovesPixelsOfTargetA)
{
    field_->InitPostEffects();
    ASSERT_TRUE(field_->postEffectsOn);
    Render::Texture* stripes = Core::resourceManager.GetTexture("#WaveStripes");
    auto sceneRow = [&](bool withWave) {
        Render::RenderTargetHolder* a = field_->PostTarget(GameField::kTargetA);
        a->BeginRender(Color(0, 0, 0, 255));
        stripes->Bind(0, 0);
        Render::DrawRect(IRect(0, 0, 256, 256));
        a->EndRender();
        field_->waves.clear();
        if (withWave) {
            FieldWave wave;
            wave.x = 128;
            wave.y = 128;
            wave.amplitude = 8;
            wave.radius = 60;
            wave.end = 10;
            field_->waves.push_back(wave);
            field_->RunWavePass();
        }
        Clear();
        field_->PresentPostEffects();
        std::vector<uint32_t> row;
        for (int x = 150; x < 256; ++x)
            row.push_back(Pixel(x, 128));
        return row;
    };
    const auto still = sceneRow(false);
    const auto moved = sceneRow(true);
    EXPECT_NE(still, moved);
}

// The waves' pass covers only their ring's band: target A ends as it would
// after the program ran over the whole of it, for rings small and large,
// zoomed and scrolled, partly or wholly off the picture, or too faint to move a texel.
TEST_F(FieldPostEffectPixels, AWavesBandGivesTheWholePassesPixels)
{
    field_->InitPostEffects();
    ASSERT_TRUE(field_->postEffectsOn);
    ASSERT_FALSE(Render::device->NeedsPow2Textures());
    Render::ShaderProgram* program = Core::resourceManager.GetShader("PostEffectWaves");
    Render::Texture* stripes = Core::resourceManager.GetTexture("#WaveStripes");
    const int w = Render::device->GetTargetWidth(), h = Render::device->GetTargetHeight();
    auto paintScene = [&] {
        Render::RenderTargetHolder* a = field_->PostTarget(GameField::kTargetA);
        a->BeginRender(Color(0, 0, 0, 255));
        stripes->Bind(0, 0);
        for (int x = 0; x < w; x += 256)
            for (int y = 0; y < h; y += 256)
                Render::DrawRect(IRect(x, y, 256, 256));
        a->EndRender();
    };
    auto shown = [&](int target) {
        Clear();
        GameField::CopyPicture(*field_->PostTarget(target));
        return Render::ReadFrame().pixels;
    };
    struct Case {
        float zoom, scrollX, scrollY, x, y, radius, amplitude;
        bool passes;
    };
    const Case cases[] = {
        {1.0f, 0, 0, 400, 300, 30, 0.03f, true},     // a small ring: its box alone
        {1.0f, 0, 0, 400, 300, 220, 0.03f, true},    // a large one, hollow inside
        {1.5f, 50, 20, 300, 250, 120, 0.03f, true},  // zoomed and scrolled
        {1.0f, 0, 0, -60, 100, 90, 0.03f, true},     // partly left of the picture
        {1.0f, 0, 0, 400, 300, 2000, 0.03f, false},  // ringing round the picture, off it
        {1.0f, 0, 0, 400, 300, 60, 1e-9f, false},    // too faint to move anything
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        field_->zoom = c.zoom;
        field_->scroll = FPoint(c.scrollX, c.scrollY);
        FieldWave wave;
        wave.x = c.x;
        wave.y = c.y;
        wave.parameter = 1000;
        wave.amplitude = c.amplitude;
        wave.radius = c.radius;
        wave.end = 10;
        // The program over the whole picture, as one pass into B.
        paintScene();
        const auto before = shown(GameField::kTargetA);
        const float transform[4] = {float(w) / c.zoom, float(h) / c.zoom, c.scrollX, c.scrollY};
        Render::RenderTargetHolder* b = field_->PostTarget(GameField::kTargetB);
        b->BeginRender(Color(0, 0, 0, 0));
        SetShaderMatrix(program);
        program->SetPixelConstant("wave", wave.ShaderVector(), 8);
        program->SetPixelConstant("globalTransform", transform, 4);
        Render::device->BindShader(program);
        Render::device->EnableAlphaBlending(false);
        field_->PostTarget(GameField::kTargetA)->DrawTransformed(FPoint(0, 0));
        Render::device->EnableAlphaBlending(true);
        Render::device->BindShader(nullptr);
        b->EndRender();
        const auto whole = shown(GameField::kTargetB);
        // The field's pass over the band.
        paintScene();
        field_->waves = {wave};
        const int passes = field_->wavePassesRun;
        field_->RunWavePass();
        EXPECT_EQ(field_->wavePassesRun - passes, c.passes ? 1 : 0);
        const auto banded = shown(GameField::kTargetA);
        ASSERT_EQ(banded.size(), whole.size());
        // Within a level of the whole pass: the band's edge moves texels by a thousandth.
        int off = 0;
        for (std::size_t i = 0; i < whole.size(); ++i)
            for (int shift : {0, 8, 16, 24})
                off += std::abs(int(banded[i] >> shift & 0xFF) - int(whole[i] >> shift & 0xFF)) > 1;
        EXPECT_EQ(off, 0);
        EXPECT_EQ(whole != before, c.passes);
    }
}

TEST_F(FieldPostEffectPixels, StageSamplersReadTheirUnits)
{
    // The completion program shows the scene of stage0, blacked out by
    // offsetColor (0, 0, 0) wherever the normal of stage1 is disturbed.
    ASSERT_TRUE(Core::resourceManager.HasShader("LCEffect"));
    Render::ShaderProgram* program = Core::resourceManager.GetShader("LCEffect");
    Render::Texture* red = Core::resourceManager.GetTexture("#StageRed");
    Render::Texture* flat = Core::resourceManager.GetTexture("#StageFlat");
    Clear(0xFF00FF00u);
    const math::Matrix m = Render::device->GetWorldViewProjectionMatrix();
    program->SetVertexConstant("mModelViewProj", &m.m[0][0], 16);
    const float strength[4] = {0.0f, 0, 0, 0};
    const float black[4] = {0, 0, 0, 1};
    program->SetPixelConstant("strength", strength, 4);
    program->SetPixelConstant("offsetColor", black, 4);
    auto drawAt = [&](int x, Render::Texture* stage0, Render::Texture* stage1) {
        Render::device->BindShader(program);
        stage0->Bind(0, 0);
        stage1->Bind(1, 0);
        Render::DrawRect(IRect(x, 10, 40, 40));
        Render::device->BindShader(nullptr);
        Render::device->BindTexture(nullptr, 1, 0);
    };
    drawAt(10, red, flat);
    drawAt(60, red, red);
    ExpectPixel(30, 30, 0xFFFF0000u);
    ExpectPixel(80, 30, 0xFF000000u);
}

TEST_F(FieldPostEffectPixels, TheLoadScreensBlurStillReadsItsPictureFromUnitZero)
{
    // Its sampler is "picture", not a stage name: it keeps unit 0 whatever lies on unit 1.
    Render::ShaderProgramGL blur;
    ASSERT_TRUE(blur.Load("shaders/RadialBlur.vsh", "shaders/RadialBlur.psh"));
    blur.Upload();
    ASSERT_NE(blur.GetProgram(), 0u);
    Clear();
    const math::Matrix m = Render::device->GetWorldViewProjectionMatrix();
    blur.SetVertexConstant("mModelViewProj", &m.m[0][0], 16);
    const float still[4] = {0.0f, 0.5f, 0, 0};
    blur.SetPixelConstant("settings", still, 4);
    Render::device->BindShader(&blur);
    Core::resourceManager.GetTexture("#StageRed")->Bind(0, 0);
    Core::resourceManager.GetTexture("#StageFlat")->Bind(1, 0);
    Render::DrawRect(IRect(10, 10, 40, 40));
    Render::device->BindShader(nullptr);
    ExpectPixel(30, 30, 0xFFFF0000u);
    blur.Release();
}

}  // namespace

#include <rapidxml/rapidxml.hpp>

#include "field_doubles.h"

namespace {

// Logs every drawing call the field makes of its features and decorations.
class DrawLog : public FieldFeatureCollection {
public:
    DrawLog(std::string name, std::vector<std::string>& journal) : name_(std::move(name)), journal_(journal) {}
    void Draw(FeatureDrawPass pass) override { journal_.push_back(name_ + " " + std::to_string(int(pass))); }

private:
    std::string name_;
    std::vector<std::string>& journal_;
};

class LoggedDecoration : public fieldtest::FakeDecoration {
public:
    LoggedDecoration(const rapidxml::xml_node<char>& e, std::vector<std::string>& journal)
        : FakeDecoration(e), journal_(journal)
    {
    }
    void DrawTransformed() override { journal_.push_back("decoration " + std::to_string(zLevel)); }

private:
    std::vector<std::string>& journal_;
};

class FieldDrawOrder : public FieldDrawingPixels {
protected:
    void SetUp() override
    {
        FieldDrawingPixels::SetUp();
        MakeBoard(4, 4);
        static const char* kNames[GameField::kFeatureCount] = {"barriers", "rings", "blocks", "snaps", "tubes",
                                                               "preinstalled", "speed", "lua", "bombs"};
        for (int i = 0; i < GameField::kFeatureCount; ++i)
            field_->features[i] = std::make_unique<DrawLog>(kNames[i], journal_);
        for (int z : {-2, 0, 2, 5}) {
            texts_.push_back("<R zLevel=\"" + std::to_string(z) + "\"/>");
            docs_.push_back(std::make_unique<rapidxml::xml_document<char>>());
            docs_.back()->parse<0>(&texts_.back()[0]);
            field_->decorations.push_back(std::make_shared<LoggedDecoration>(*docs_.back()->first_node(), journal_));
        }
    }
    int IndexOf(const std::string& entry) const
    {
        const auto it = std::find(journal_.begin(), journal_.end(), entry);
        return it == journal_.end() ? -1 : int(it - journal_.begin());
    }

    std::vector<std::string> journal_;
    std::list<std::string> texts_;
    std::vector<std::unique_ptr<rapidxml::xml_document<char>>> docs_;
};

TEST_F(FieldDrawOrder, LayersInTheirOrderAndLayerZeroNever)
{
    field_->Draw();
    const int behind = IndexOf("decoration -2"), tubes = IndexOf("tubes 0"), top = IndexOf("tubes 5");
    const int middle = IndexOf("decoration 2"), rings = IndexOf("rings 0"), barriers = IndexOf("barriers 0");
    const int bombs = IndexOf("bombs 0"), front = IndexOf("decoration 5"), effects = IndexOf("blocks 1");
    EXPECT_EQ(IndexOf("decoration 0"), -1);
    for (int index : {behind, tubes, top, middle, rings, barriers, bombs, front, effects})
        EXPECT_GE(index, 0);
    EXPECT_LT(behind, tubes);
    EXPECT_LT(tubes, top);
    EXPECT_LT(top, middle);
    EXPECT_LT(middle, rings);
    EXPECT_LT(rings, barriers);
    EXPECT_LT(barriers, bombs);
    EXPECT_LT(bombs, front);
    EXPECT_LT(front, effects);
}

TEST_F(FieldDrawOrder, IntoThePostTargetNothingAfterTheSecondPass)
{
    field_->editMode = true;
    field_->editTool = 21;
    field_->Draw();
    EXPECT_GE(IndexOf("preinstalled 10"), 0);
    journal_.clear();
    field_->drawingIntoPostTarget = true;
    field_->Draw();
    field_->drawingIntoPostTarget = false;
    EXPECT_GE(IndexOf("lua 9"), 0);
    EXPECT_EQ(IndexOf("preinstalled 10"), -1);
}

TEST_F(FieldDrawOrder, AReceiverOutsideTheVisibleSquaresStaysUndrawn)
{
    auto receiver = std::make_unique<fieldtest::RecordingReceiver>();
    receiver->x = 40;
    receiver->y = 40;
    field_->receivers.push_back(std::move(receiver));
    field_->receiverVisible = true;
    field_->DrawReceivers();
    EXPECT_FALSE(field_->receiverVisible);
    field_->receivers.front()->x = 2;
    field_->receivers.front()->y = 2;
    field_->DrawReceivers();
    EXPECT_TRUE(field_->receiverVisible);
}

}  // namespace

namespace {

TEST_F(FieldDrawingPixels, TheIceBreakShowsFrameTwoAloneFromHalfASecond)
{
    Square square(2, 2);
    square.ice = 1;
    square.iceBreaking = true;
    for (float t : {0.5f, 0.8f}) {
        Clear();
        square.iceBreakTime = t;
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(100, 100, 0));
        square.DrawIce();
        Render::device->PopMatrix();
        ExpectPixel(122, 122, 0xFFC80000u);
    }
}

TEST_F(FieldDrawingPixels, CornerMasksZeroAndFifteenDrawNothing)
{
    BuildBorderPieces();
    Render::Texture* white = Core::resourceManager.GetTexture("#EnergyPart");
    white->Bind(0, 0);
    Clear();
    DrawBorderCorner(0, 0, 0, 0, 100, 100);
    DrawBorderCorner(3, 3, 3, 3, 100, 100);
    for (int x = 100; x < 200; x += 5)
        for (int y = 100; y < 200; y += 5)
            ExpectPixel(x, y, 0xFF000000u);
    // One raised square at the lower left: piece C round the corner point (144, 144).
    DrawBorderCorner(1, 0, 0, 0, 100, 100);
    const uint32_t near = Pixel(140, 140);
    EXPECT_NE(near & 0xFFFFFFu, 0u) << std::hex << near;
}

}  // namespace

namespace {

TEST_F(FieldPostEffectPixels, TheEditorGridLinesEvery44PixelsAndNumbersEveryFifthSquare)
{
    // No squares, so that the field's draw shows the editor's overlays alone.
    field_->editMode = true;
    auto lit = [&](int x0, int y0, int w, int h) {
        int count = 0;
        for (int x = x0; x < x0 + w; ++x)
            for (int y = y0; y < y0 + h; ++y)
                count += (Pixel(x, y) & 0xFFFFFFu) != 0;
        return count;
    };
    auto draw = [&] {
        Clear();
        Render::device->PushMatrix();
        field_->Draw();
        Render::device->PopMatrix();
    };
    draw();
    EXPECT_EQ(lit(0, 0, 300, 300), 0);
    field_->showEditorGrid = true;
    draw();
    // Lines at x = 44 and y = 44 in white at alpha 60.
    ExpectPixel(44, 30, 0xFF3C3C3Cu, 4);
    ExpectPixel(30, 44, 0xFF3C3C3Cu, 4);
    ExpectPixel(66, 66, 0xFF000000u);
    // Square (5, 5) is numbered, (6, 5) and (4, 5) are not.
    EXPECT_GT(lit(5 * 44 + 2, 5 * 44 + 2, 40, 40), 0);
    EXPECT_EQ(lit(6 * 44 + 2, 5 * 44 + 2, 40, 40), 0);
    EXPECT_EQ(lit(4 * 44 + 2, 5 * 44 + 2, 40, 40), 0);
    // Scrolled, the lines stay on the squares' edges.
    field_->scroll = FPoint(10, 0);
    draw();
    ExpectPixel(34, 30, 0xFF3C3C3Cu, 4);
    ExpectPixel(44, 30, 0xFF000000u);
}

TEST_F(FieldPostEffectPixels, TheEditorMinimapColoursEverySquareByWhatItHolds)
{
    // Squares in row 10 from column 10, far from the view at (1000, 1000).
    for (int c = 10; c < 14; ++c)
        field_->squares.push_back(Square(c, 10));
    field_->squares.push_back(Square(30, 30));  // inside the view
    field_->RebuildBoard();
    field_->WritableSquare(12, 10)->tubePuzzle = 0;
    field_->energySource = IPoint(13, 10);
    field_->scroll = FPoint(1000, 1000);
    field_->editMode = true;
    Clear(0xFF0000FFu);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(-1000, -1000, 0));
    field_->DrawEditorMinimap();
    Render::device->PopMatrix();
    auto at = [](int col, int row) { return IPoint(125 + int(col * 2.75f + 1.4f), 22 + int(row * 2.75f + 1.4f)); };
    const struct {
        int col;
        uint32_t colour;
    } cases[] = {{10, 0xFFE16F00u}, {11, 0xFFFF7F00u}, {12, 0xFF007FFFu}, {13, 0xFFFF00FFu}};
    for (const auto& c : cases) {
        const IPoint p = at(c.col, 10);
        ExpectPixel(p.x, p.y, c.colour);
    }
    // The board without squares shows the black box at half alpha over the screen.
    const IPoint empty = at(100, 150);
    ExpectPixel(empty.x, empty.y, 0xFF000080u);
    // The visible squares (22, 22) .. (40, 35) are red over the box.
    const IPoint seen = at(25, 25);
    const uint32_t red = Pixel(seen.x, seen.y);
    EXPECT_GT(int(red >> 16 & 0xFF), 120) << std::hex << red;
    EXPECT_LT(int(red & 0xFF), 60) << std::hex << red;
    // Nothing outside the 550 x 552 map.
    ExpectPixel(125 + 560, 300, 0xFF0000FFu);
    ExpectPixel(100, 300, 0xFF0000FFu);
}

TEST_F(FieldPostEffectPixels, TheHazePreparesTheFieldPictureThatTheDrawShows)
{
    MakeBoard(6, 6);
    for (Square& square : field_->squares)
        square.chip = kNoChip;
    field_->RebuildBoard();
    Square* square = field_->WritableSquare(2, 2);
    square->energyCount[0] = 50;
    square->layerFull[0] = true;
    square->layerFill[0] = 1.0f;
    // Min and max green, the back colour red at full alpha: the energy shows 0.3 of the way to green.
    const float colours[12] = {0, 1, 0, 1, 0, 1, 0, 1, 1, 0, 0, 1};
    std::copy(colours, colours + 12, field_->energyShaderColours);
    // A part of full value on square (0, 1), its palette entry opaque white: lit all the way.
    field_->energyPalette[255] = Color(255, 255, 255, 255);
    EnergyPart& part = field_->energyParts.parts[0];
    part.alive = true;
    part.layer = 0;
    part.value = 255;
    part.subX = 2;
    part.subY = 12;
    part.drawX = 22;
    part.drawY = 66;
    field_->InitPostEffects();
    ASSERT_TRUE(field_->postEffectsOn);
    ASSERT_TRUE(field_->energyHazeOn);
    EXPECT_FALSE(field_->hazeReady);
    field_->RunPostEffectFrame(0.01f);
    ASSERT_TRUE(field_->hazeReady);
    Clear();
    GameField::CopyPicture(*field_->PostTarget(GameField::kHazeTarget));
    ExpectPixel(2 * 44 + 22, 2 * 44 + 22, 0xFFB34D00u, 6);
    ExpectPixel(22, 22, 0xFF505050u);
    ExpectPixel(7 * 44, 22, 0xFF000000u);
    ExpectPixel(22, 66, 0xFF00FF00u, 6);
    ExpectPixel(22, 66 + 12, 0xFF505050u);
    // The field drawn into target A starts from that picture, and the screen shows A.
    Clear(0xFF0000FFu);
    field_->Draw();
    ExpectPixel(2 * 44 + 22, 2 * 44 + 22, 0xFFB34D00u, 6);
    ExpectPixel(22, 22, 0xFF505050u);
    // Without the haze the same square takes the plain path and no picture is made.
    field_->ReleasePostEffects();
    EXPECT_FALSE(field_->hazeReady);
}

// The haze's pictures kept while nothing changes, drawn again, or drawn
// straight into target A while they change from frame to frame: the screen
// shows the same pixels whichever way they were made.
TEST_F(FieldPostEffectPixels, TheHazeKeptOrDrawnIntoTheSceneShowsTheSamePixels)
{
    MakeBoard(6, 6);
    for (Square& square : field_->squares)
        square.chip = kNoChip;
    field_->RebuildBoard();
    for (int c = 1; c < 4; ++c) {
        Square* square = field_->WritableSquare(c, 2);
        square->energyCount[0] = 50;
        square->layerFull[0] = true;
        square->layerFill[0] = 1.0f;
    }
    const float colours[12] = {0, 1, 0, 1, 1, 0, 1, 1, 1, 0, 0, 0.5f};
    std::copy(colours, colours + 12, field_->energyShaderColours);
    field_->energyPalette[200] = Color(255, 255, 255, 128);
    for (int i = 0; i < 3; ++i) {
        EnergyPart& part = field_->energyParts.parts[static_cast<std::size_t>(i)];
        part.alive = true;
        part.layer = 0;
        part.value = 200;
        part.subX = 2 + 10 * i;
        part.subY = 12;
        part.drawX = 22.0f + 44.0f * float(i);
        part.drawY = 66;
    }
    field_->InitPostEffects();
    ASSERT_TRUE(field_->energyHazeOn);
    // A long chain's ring pass, so that the field is drawn into target A.
    field_->chain = {IPoint(0, 0), IPoint(1, 0), IPoint(2, 0), IPoint(3, 0)};
    auto frame = [&](float phase) {
        field_->energyPhase = phase;
        field_->RunPostEffectFrame(0.0f);
        Clear(0xFF0000FFu);
        field_->Draw();
        return Render::ReadFrame().pixels;
    };
    const auto first = frame(0.1f);
    EXPECT_EQ(field_->hazeDraws, 1);
    EXPECT_EQ(frame(0.1f), first);
    EXPECT_EQ(field_->hazeKeeps, 1);
    // The phase moves the haze: while it moves, it is drawn into target A.
    frame(0.3f);
    const auto intoScene = frame(0.6f);
    EXPECT_EQ(field_->hazeDraws, 3);
    EXPECT_FALSE(field_->hazePictureKept);
    // The same phase once more: its pictures were not kept, so they are drawn the plain way.
    EXPECT_EQ(frame(0.6f), intoScene);
    EXPECT_EQ(field_->hazeDraws, 4);
    EXPECT_TRUE(field_->hazePictureKept);
    EXPECT_EQ(frame(0.6f), intoScene);
    EXPECT_EQ(field_->hazeKeeps, 2);
    EXPECT_EQ(field_->hazeLayerOneDraws, 0);
    // Energy on layer 1 needs the picture between the layers; a moved part draws again.
    field_->WritableSquare(4, 4)->energyCount[1] = 10;
    frame(0.6f);
    EXPECT_EQ(field_->hazeLayerOneDraws, 1);
    field_->energyParts.parts[0].drawX += 1.0f;
    frame(0.6f);
    EXPECT_EQ(field_->hazeDraws, 6);
    EXPECT_EQ(field_->straightFrames, 0);

    // With no pass to run the field is drawn straight to the screen, in the
    // pixels it shows through target A.
    field_->chain.clear();
    const auto straight = frame(0.6f);
    EXPECT_EQ(field_->straightFrames, 1);
    Render::RenderTargetHolder* scene = field_->PostTarget(GameField::kTargetA);
    scene->BeginRender(Color(0, 0, 0, 255));
    field_->drawsStraight = false;
    field_->drawingIntoPostTarget = true;
    field_->Draw();
    field_->drawingIntoPostTarget = false;
    scene->EndRender();
    Clear(0xFF0000FFu);
    field_->Draw();
    EXPECT_EQ(Render::ReadFrame().pixels, straight);

    // While the phase moves, the screen draw puts layer 0's energy over the
    // picture itself; the same phase again is drawn the plain way and kept.
    const auto moving = frame(0.8f);
    EXPECT_TRUE(field_->hazeEnergyOnScreen);
    EXPECT_EQ(field_->straightFrames, 2);
    EXPECT_EQ(frame(0.8f), moving);
    EXPECT_FALSE(field_->hazeEnergyOnScreen);
    EXPECT_TRUE(field_->hazePictureKept);
    EXPECT_EQ(field_->straightFrames, 3);
    // And the energy is there: the picture alone shows other pixels.
    const auto withEnergy = frame(0.9f);
    ASSERT_TRUE(field_->hazeEnergyOnScreen);
    field_->hazeEnergyOnScreen = false;
    Clear(0xFF0000FFu);
    field_->Draw();
    EXPECT_NE(Render::ReadFrame().pixels, withEnergy);
}

}  // namespace
