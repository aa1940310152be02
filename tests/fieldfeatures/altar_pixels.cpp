// The altars and a bomb on the headless device: each altar cut from its
// rectangle of the atlas with its overlays, the symbol cell over its middle,
// and a bomb with its editor overlay.

#include "game_widgets/kit_support.h"

#include "game/field/FieldServices.h"
#include "game/field/GameField.h"
#include "game/field/features/BombFields.h"
#include "game/field/features/EnergyReceiver.h"
#include "game/field/features/ReceiverAndBombInstall.h"
#include "gui/ControllerManager.h"
#include "render/RenderDeviceImpl.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kYellow = 0xFFFFFF00u;

// The atlas, rows counted from the bottom: each altar's 176 x 176 square in
// a colour of its own, grey between them.
uint32_t Atlas(int x, int y)
{
    const int top = 511 - y;  // the atlas centres count rows from the top
    const bool left = x >= 22 && x < 198, right = x >= 198 && x < 374;
    const bool upper = top >= 22 && top < 198, lower = top >= 198 && top < 374;
    if (upper && left)
        return kRed;  // Air
    if (upper && right)
        return kGreen;  // Fire
    if (lower && left)
        return kBlue;  // Earth
    if (lower && right)
        return kYellow;  // Water
    return 0xFF808080u;
}

// Only the Air row's frame 0 (sheet index 80: column 4, line 4 from the top) is opaque.
uint32_t Symbols(int x, int y)
{
    const int top = 511 - y;
    return x >= 208 && x < 260 && top >= 208 && top < 260 ? 0xFFFF8000u : 0u;
}

uint32_t Magenta(int, int) { return 0xFFFF00FFu; }
uint32_t Cyan(int, int) { return 0xFF00FFFFu; }
uint32_t White(int, int) { return 0xFFFFFFFFu; }
uint32_t Black(int, int) { return 0xFF000000u; }
uint32_t Orange(int, int) { return 0xFFFF8000u; }

class AltarPixels : public kittest::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        AddPicture("Receivers_1", 512, 512, Atlas);
        AddPicture("ReceiversSymbols", 1024, 512, Symbols);
        AddPicture("ReceiverAir1", 40, 40, Magenta);
        AddPicture("ReceiverAir2", 30, 30, Cyan);
        AddPicture("ReceiverAir3", 20, 20, White);
        AddPicture("ReceiverWater1", 20, 20, Black);
        AddPicture("ReceiverWater2", 10, 10, Orange);
        AddPicture("Bombonfield", 16, 16, stocktest::Blue);
        AddPicture("BombonfieldUp", 8, 8, stocktest::Green);
        Core::resourceManager.UploadGroup("stock");
        Render::device->EnableAlphaBlending(true);
        FieldServices::Get() = FieldServices();
        InstallReceiversAndBombs(FieldServices::Get());
    }
    void TearDown() override
    {
        FieldServices::Get() = FieldServices();
        Core::kernel.Clear();
        KitTest::TearDown();
    }
    static void Clear()
    {
        Render::device->EnableTexturing(false);
        FillRect(0, 0, 800, 600, 0xFFFFFFFFu);
        Render::device->EnableTexturing(true);
    }
    // The receiver drawn with its centre at (300, 300).
    static void DrawAt300(EnergyReceiver& r)
    {
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(300, 300, 0));
        r.Draw();
        Render::device->PopMatrix();
    }
};

TEST_F(AltarPixels, TheAirAltarWithItsThreeRingsAndItsSymbol)
{
    EnergyReceiver r;
    r.element = 0;
    r.SetupGeometry();
    EXPECT_FLOAT_EQ(r.uvRect.xStart, 22.0f / 512);
    EXPECT_FLOAT_EQ(r.uvRect.yEnd, (512.0f - 110 + 88) / 512);
    Clear();
    DrawAt300(r);
    // The altar's own square of the atlas, edge to edge.
    for (const IPoint& p : {IPoint(300 + 60, 300), IPoint(300 - 80, 300 + 80), IPoint(300 + 87, 300 - 60)})
        ExpectColor(Pixel(p.x, p.y), 255, 0, 0);
    ExpectColor(Pixel(300 + 90, 300), 255, 255, 255);
    // The rings at (-94, -94), the last drawn on top.
    ExpectColor(Pixel(300 - 94 + 35, 300 - 94 + 35), 255, 0, 255);
    ExpectColor(Pixel(300 - 94 + 25, 300 - 94 + 25), 0, 255, 255);
    ExpectColor(Pixel(300 - 94 + 10, 300 - 94 + 10), 255, 255, 255);
    // The symbol's frame 0 over the middle.
    ExpectColor(Pixel(300, 300), 255, 128, 0, 4);
    ExpectColor(Pixel(300 + 24, 300 - 24), 255, 128, 0, 4);
    ExpectColor(Pixel(300 + 30, 300), 255, 0, 0);
}

TEST_F(AltarPixels, TheWaterAltarWithItsPoolAndTheTopOnceActivated)
{
    EnergyReceiver r;
    r.element = 3;
    r.SetupGeometry();
    Clear();
    DrawAt300(r);
    ExpectColor(Pixel(300 + 60, 300 + 40), 255, 255, 0);
    ExpectColor(Pixel(300 - 81, 300 - 69), 0, 0, 0);  // the pool at (-91, -79)
    // No Water symbol cell is opaque: the altar shows through the middle.
    ExpectColor(Pixel(300, 300), 255, 255, 0);
    // The top only once activated, at (-94, -93), under the pool.
    ExpectColor(Pixel(300 - 92, 300 - 91), 255, 255, 255);
    r.activated = true;
    Clear();
    DrawAt300(r);
    ExpectColor(Pixel(300 - 92, 300 - 91), 255, 128, 0, 4);
    ExpectColor(Pixel(300 - 81, 300 - 69), 0, 0, 0);
}

TEST_F(AltarPixels, TheEditorOverlayShowsTheWallsAndTheCameraCross)
{
    EnergyReceiver r;
    r.x = 1;
    r.y = 1;
    r.cameraSens = 1;
    // The top-left square walled toward column - 1 and toward row + 1.
    r.cells[0 * 5 + 2] = 15 & ~1 & ~8;
    Clear();
    r.DrawEditorOverlay(false, 0);
    // Square (1, 3): X = 48, Y = 136; the left wall at x 46..47, the top one at y 172..173.
    ExpectColor(Pixel(47, 150), 255, 0, 0);
    ExpectColor(Pixel(60, 173), 255, 0, 0);
    // Its open lower side and the open sides of the others show no wall.
    const uint32_t open = Pixel(60, 135);
    EXPECT_NE(open, 0xFFFF0000u) << std::hex << open;
    EXPECT_NE(Pixel(47, 106), 0xFFFF0000u);
    // The camera cross of reach 1 through the middle square (2, 2): green at (3, 2), none at (3, 3).
    const uint32_t cross = Pixel(3 * 44 + 2 + 20, 2 * 44 + 2 + 20);
    EXPECT_GT(int(cross >> 8 & 0xFF), int(cross >> 16 & 0xFF)) << std::hex << cross;
    const uint32_t corner = Pixel(3 * 44 + 2 + 20, 3 * 44 + 2 + 20);
    EXPECT_GT(int(corner >> 16 & 0xFF), int(corner >> 8 & 0xFF) - 10) << std::hex << corner;
}

TEST_F(AltarPixels, ABombAndItsAreaInTheEditor)
{
    GameField field("GameField");
    field.editMode = true;
    for (int c = 0; c < 10; ++c)
        for (int r = 0; r < 10; ++r)
            field.squares.push_back(Square(c, r));
    field.RebuildBoard();
    auto& bombs = static_cast<BombFields&>(*field.features[GameField::kBombFields]);
    auto bomb = std::make_unique<BombField>(&field);
    bomb->position = IPoint(3, 3);  // the corner at (176, 176)
    bombs.Add(std::move(bomb));
    BombField& placed = *bombs.bombs.back();
    placed.editorSelected = false;
    bombs.UpdateAll(0.01f);
    ASSERT_TRUE(placed.visible);
    Clear();
    bombs.Draw(FeatureDrawPass::Main);
    // The pictures centred on the corner by the top picture's size: the top over the base.
    ExpectColor(Pixel(176, 176), 0, 255, 0);
    ExpectColor(Pixel(176 + 8, 176 + 8), 0, 0, 255);
    // The bang area's mask of radius 2 in the box from (44, 44): line 2 entry 0 is in, line 0 entry 0 is not.
    const uint32_t in = Pixel(44 + 2 * 44 + 20, 44 + 20);
    EXPECT_LT(int(in >> 8 & 0xFF), 240) << std::hex << in;
    EXPECT_GT(int(in >> 16 & 0xFF), int(in >> 8 & 0xFF)) << std::hex << in;
    ExpectColor(Pixel(44 + 20, 44 + 20), 255, 255, 255);
    // Exploded, only the overlay stays.
    placed.state = BombField::kExploded;
    Clear();
    bombs.Draw(FeatureDrawPass::Main);
    const uint32_t under = Pixel(176 + 8, 176 + 8);
    EXPECT_GT(int(under >> 16 & 0xFF), int(under & 0xFF)) << std::hex << under;
    EXPECT_EQ(Pixel(44 + 2 * 44 + 20, 44 + 20), in);
}

}  // namespace
