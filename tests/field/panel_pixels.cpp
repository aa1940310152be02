// The game panel on the headless device: the time bar's fill, its bubbles and
// its warning band, relax mode, the chip icons, the frame's hit test and the
// bubbles' rise.

#include "game_widgets/kit_support.h"

#include "game/field/FieldReceiver.h"
#include "game/field/FieldServices.h"
#include "game/field/GameField.h"
#include "game/state/GameInfo.h"
#include "gui/ControllerManager.h"
#include "render/RenderDeviceImpl.h"
#include "support/TempFolder.h"
#include "support/TestFont.h"

namespace {

uint32_t Grey(int, int) { return 0xFF505050u; }
uint32_t Red(int, int) { return 0xFFC80000u; }
uint32_t White(int, int) { return 0xFFFFFFFFu; }
// Opaque on its left 10 columns only.
uint32_t LeftHalf(int x, int) { return x < 10 ? 0xFF204020u : 0x00000000u; }
// Chip cell c (columns of 44 from the left, rows of 44 from the top) in
// green 40 x c; the rest clear.
uint32_t ChipCells(int x, int y)
{
    const int row = (255 - y) / 44, col = x / 44;
    if (col >= 5 || row >= 5)
        return 0;
    return 0xFF000000u | uint32_t(40 * (col + 5 * row) % 256) << 8 | 0x10u;
}

class Receiver : public FieldReceiver {
public:
    void LoadFromXml(const rapidxml::xml_node<char>&) override {}
    void SaveToXml(TiXmlElement&) const override {}
    void SaveState(FieldStateWriter&) const override {}
    bool LoadState(FieldStateReader&) override { return true; }
    void SetupGeometry() override {}
    void LoadAltarSprites() override {}
    void StartAppearEffect() override {}
    void Update(float) override {}
    void Draw() override {}
    void DrawEditorOverlay(bool, int) override {}
};

class PanelPixels : public kittest::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        AddPicture("Probirka", 40, 560, Grey);
        AddPicture("ProbFill", 40, 560, Red);
        AddPicture("ProbFillActive", 40, 560, White);
        AddPicture("Bubble", 64, 64, White);
        AddPicture("RamkaLeft", 20, 600, LeftHalf);
        AddPicture("Chips", 256, 256, ChipCells);
        Core::resourceManager.UploadGroup("stock");
        testsupport::LoadTestFont("SmallTextInPanel", 20);
        Render::device->EnableAlphaBlending(true);
        ASSERT_TRUE(save_.Made());
        info_ = std::make_unique<GameInfo>();
        info_->SetSaveFolder(save_.Path());
        info_->AddNewPlayer("Anna");
        FieldServices::Get() = FieldServices();
        field_ = std::make_unique<GameField>("GameField");
        for (const char* id : {"Probirka", "ProbFill", "ProbFillActive", "RamkaLeft"})
            field_->textures[std::string("#") + id] = Core::resourceManager.GetTexture(id);
        auto receiver = std::make_unique<Receiver>();
        receiver_ = receiver.get();
        receiver_->timeLimit = 60;
        receiver_->timer = 30;
        field_->receivers.push_back(std::move(receiver));
    }
    void TearDown() override
    {
        field_.reset();
        info_.reset();
        Core::kernel.Clear();
        FieldServices::Get() = FieldServices();
        KitTest::TearDown();
    }
    void Draw()
    {
        Render::device->EnableTexturing(false);
        FillRect(0, 0, 800, 600, 0xFF000000u);
        Render::device->EnableTexturing(true);
        field_->DrawPanel();
    }
    // The bar's liquid at a height, in its middle column.
    uint32_t Bar(int y) { return Pixel(780, y); }

    testsupport::TempFolder save_{"vantorel-panel-"};
    std::unique_ptr<GameInfo> info_;
    std::unique_ptr<GameField> field_;
    Receiver* receiver_ = nullptr;
};

// The bar stands at x 760 .. 799; its liquid is 29 + 524 p pixels long.
TEST_F(PanelPixels, TheTimeBarFillsWithTheTimeLeft)
{
    Draw();  // p = 0.5: 291 pixels
    ExpectColor(Bar(5), 0xC8, 0, 0);
    ExpectColor(Bar(289), 0xC8, 0, 0);
    ExpectColor(Bar(294), 0x50, 0x50, 0x50);
    ExpectColor(Pixel(755, 100), 0, 0, 0);
    EXPECT_FLOAT_EQ(field_->timeBarFraction, 0.5f);

    // Empty and over-full ends; above the empty one the warning band shows.
    const struct {
        float timer;
        int length, greyAt;
    } ends[] = {{0, 29, 40}, {-5, 29, 40}, {60, 553, 556}, {90, 553, 556}};
    for (const auto& end : ends) {
        SCOPED_TRACE(end.timer);
        receiver_->timer = end.timer;
        Draw();
        ExpectColor(Bar(end.length - 2), 0xC8, 0, 0);
        ExpectColor(Bar(end.greyAt), 0x50, 0x50, 0x50);
    }

    // Relax mode and a level without a receiver draw no bar.
    info_->setRelaxModeEnabled(true);
    Draw();
    ExpectColor(Bar(100), 0, 0, 0);
    info_->setRelaxModeEnabled(false);
    field_->receivers.clear();
    Draw();
    ExpectColor(Bar(100), 0, 0, 0);
}

// The band of the last 30 seconds is 8 pixels high over the front, red added
// with alpha (210 - trunc(210 s)) x 0.75 on the clock's zero, from x 772 on.
TEST_F(PanelPixels, TheWarningBandShowsInTheLastThirtySeconds)
{
    receiver_->timer = 20;  // p = 1/3: the front at 203.7; s = 1/15
    Draw();
    const int alpha = static_cast<int>((210 - static_cast<int>(210 / 15.0f)) * 0.75f);
    ExpectColor(Pixel(790, 207), 0x50 + alpha, 0x50, 0x50, 4);
    ExpectColor(Pixel(765, 207), 0x50, 0x50, 0x50);
    ExpectColor(Pixel(790, 214), 0x50, 0x50, 0x50);
    ExpectColor(Pixel(790, 200), 0xC8, 0, 0);

    // With 18 seconds or less it stands at 210, pulsing with the bar clock:
    // at its trough half of that.
    receiver_->timer = 12;
    field_->barClock = 3 * 3.14159265f / 2;
    Draw();
    const int x12 = 29 + static_cast<int>(524 * 0.2f);
    ExpectColor(Pixel(790, x12 + 4), 0x50 + 105, 0x50, 0x50, 4);

    // Above 30 seconds, after the win, or with no limit at all: none.
    for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(variant);
        receiver_->timer = variant == 0 ? 31 : 20;
        field_->won = variant == 1;
        receiver_->timeLimit = variant == 2 ? 0 : 60;
        Draw();
        const int front = variant == 0 ? 29 + static_cast<int>(524 * 31 / 60.0f) : variant == 1 ? 203 : 29;
        ExpectColor(Pixel(790, front + 4), 0x50, 0x50, 0x50);
    }
}

TEST_F(PanelPixels, BubblesRiseInTheLiquidAndVanishOnAnEmptyBar)
{
    field_->textures["#Bubble"] = Core::resourceManager.GetTexture("Bubble");
    field_->ResetBubbles();
    ASSERT_EQ(field_->panelBubbles.size(), 15u);
    for (const GameField::PanelBubble& b : field_->panelBubbles) {
        EXPECT_GE(b.size, 2);
        EXPECT_LE(b.size, 13);
        EXPECT_GE(b.riseSpeed, 40.0f);
        EXPECT_LT(b.riseSpeed, 100.0f);
    }
    // One bubble of 13 at the frame's (0, 100): the bar's middle plus 4, 140 up.
    field_->panelBubbles.resize(1);
    GameField::PanelBubble& bubble = field_->panelBubbles[0];
    bubble = GameField::PanelBubble();
    bubble.position = FPoint(0, 100);
    bubble.size = 13;
    bubble.alpha = 1;
    Draw();
    ExpectColor(Pixel(784, 140), 0xFF, 0xFF, 0xFF);
    ExpectColor(Pixel(784, 150), 0xC8, 0, 0);
    receiver_->timer = 0;  // p = 0: the bubbles' alpha is 0
    Draw();
    ExpectColor(Pixel(784, 140), 0x50, 0x50, 0x50);

    // On an empty bar a bubble respawns once it passes -10.
    field_->timeBarFraction = 0;
    bubble.position.y = -20;
    bubble.riseSpeed = 40;
    bubble.angleSpeed = 50;
    field_->UpdateBubbles(0.1f);
    EXPECT_GT(bubble.angle, 0.0f);
    bubble.position.y = -11;
    field_->UpdateBubbles(0.1f);
    EXPECT_FLOAT_EQ(bubble.angle, 0.0f);
    EXPECT_GE(bubble.position.y, 0.0f);
}

TEST_F(PanelPixels, ChipIconsShowThePlayableColoursOfTheChipSet)
{
    field_->chipsTexture = Core::resourceManager.GetTexture("Chips");
    field_->receivers.clear();
    field_->bonusIndicators.assign(4, GameField::BonusIndicator());
    for (int i = 0; i < 4; ++i) {
        field_->bonusIndicators[static_cast<std::size_t>(i)].position = IPoint(438 + 90 * i, 41);
        field_->bonusIndicators[static_cast<std::size_t>(i)].inUse = i < 2;
    }
    // Chip 6 is colour 0, chip 2 colour 1; 5, 10, 15 and 20 have none, chip 3's
    // indicator is not in use. Each icon: 22 pixels round the indicator plus (32, -22).
    field_->chipSet.count = 7;
    const int ids[7] = {6, 2, 5, 10, 15, 20, 3};
    std::copy(ids, ids + 7, field_->chipSet.ids);
    Draw();
    ExpectColor(Pixel(470, 19), 0, (40 * 6) % 256, 0x10);
    ExpectColor(Pixel(560, 19), 0, 40 * 2, 0x10);
    ExpectColor(Pixel(650, 19), 0, 0, 0);
    ExpectColor(Pixel(740, 19), 0, 0, 0);
    ExpectColor(Pixel(470, 34), 0, 0, 0);  // half size

    // A glowing colour adds the icon once more, larger.
    field_->bonusGlow[0] = 1;
    Draw();
    ExpectColor(Pixel(470, 19), 0, std::min(255, 2 * (40 * 6 % 256)), 0x20, 6);
}

TEST_F(PanelPixels, TheMouseIsOverThePanelOnlyOnOpaquePixels)
{
    // "#RamkaLeft" is drawn from x -3: opaque up to x 6.
    SetMousePos(IPoint(2, 300));
    EXPECT_TRUE(field_->IsMouseOverPanel());
    SetMousePos(IPoint(10, 300));
    EXPECT_FALSE(field_->IsMouseOverPanel());
    SetMousePos(IPoint(400, 300));
    EXPECT_FALSE(field_->IsMouseOverPanel());
}

}  // namespace
