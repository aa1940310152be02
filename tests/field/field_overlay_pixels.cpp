// The bonus usage overlay drawn on the headless device: every square of the
// draw range takes its heat-map colour, half transparent over what is below.
// And the map inside the book with the book's four panels around the level
// title.

#include "game_widgets/kit_support.h"

#include "game/field/FieldBook.h"
#include "game/field/FieldServices.h"
#include "game/field/FieldView.h"
#include "game/field/GameField.h"
#include "gui/ControllerManager.h"
#include "render/FrameCapture.h"
#include "render/RenderDeviceImpl.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"

namespace {

void FillArea(const IRect& r, uint32_t argb)
{
    Render::device->EnableTexturing(false);
    Render::PushColor(Color(argb));
    Render::DrawRect(r);
    Render::PopColor();
    Render::device->EnableTexturing(true);
}

// A panel of the book: a square of its own colour.
class ColourPanel : public GUI::Widget {
public:
    ColourPanel(const std::string& name, const IRect& rect, uint32_t argb) : GUI::Widget(name, rect), argb_(argb) {}
    void Draw() override { FillArea(rect_, argb_); }

private:
    uint32_t argb_;
};

// The book's title is a square over the panels' corners.
class TitleBook : public FieldBook {
public:
    void DrawBookBack() override {}
    void DrawBookFront() override {}
    bool IsTitleHidden() const override { return false; }
    void UpdateTitle(float) override {}
    void DrawTitle() override { FillArea(IRect(100, 100, 200, 200), 0xFFFFFFFFu); }
    void RestartTitle() override {}
};

class FieldOverlayPixels : public kittest::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        Render::device->EnableAlphaBlending(true);
        FieldServices::Get() = FieldServices();
        field_ = std::make_unique<GameField>("GameField");
        FieldViewRect = IRect(0, 0, 800, 600);
    }
    void TearDown() override
    {
        field_.reset();
        Core::kernel.Clear();
        KitTest::TearDown();
    }
    static uint32_t Pixel(int x, int y) { return Render::ReadFrame(x, y, 1, 1).At(0, 0); }
    std::unique_ptr<GameField> field_;
};

TEST_F(FieldOverlayPixels, TheHeatMapRunsFromGreenForTheSmallestToRedForTheLargest)
{
    for (int c = 0; c < 3; ++c)
        field_->squares.push_back(Square(c, 0));
    field_->RebuildBoard();
    field_->WritableSquare(1, 0)->logValue = 5.0f;
    field_->WritableSquare(2, 0)->logValue = 10.0f;
    Render::device->EnableTexturing(false);
    FillRect(0, 0, 800, 600, 0xFF000000u);
    Render::device->EnableTexturing(true);
    field_->DrawBonusUsage();
    // Corners of the squares, away from the printed values.
    ExpectColor(Pixel(3, 3), 0, 128, 0, 3);
    ExpectColor(Pixel(44 + 3, 40), 64, 64, 0, 3);
    ExpectColor(Pixel(88 + 40, 3), 128, 0, 0, 3);
    ExpectColor(Pixel(3 * 44 + 3, 3), 0, 0, 0, 0);  // no square

    // Every value 0: all squares the smallest's colour.
    for (Square& square : field_->squares)
        square.logValue = 0;
    Render::device->EnableTexturing(false);
    FillRect(0, 0, 800, 600, 0xFF000000u);
    Render::device->EnableTexturing(true);
    field_->DrawBonusUsage();
    ExpectColor(Pixel(88 + 40, 3), 0, 128, 0, 3);
}

TEST_F(FieldOverlayPixels, TheMapInTheBookDrawsTheBooksFourPanelsAroundTheTitle)
{
    TitleBook book;
    FieldServices::Get().book = [&book]() -> FieldBook* { return &book; };
    field_->levelMap.LoadTextures();
    // Cards and extras under the title's corners, top and bottom over them.
    auto cards = std::make_unique<ColourPanel>("BookCardsPanel", IRect(80, 80, 40, 40), 0xFFFF0000u);
    auto extras = std::make_unique<ColourPanel>("BookExtrasPanel", IRect(280, 80, 40, 40), 0xFF00FF00u);
    auto top = std::make_unique<ColourPanel>("BookTopPanel", IRect(80, 280, 40, 40), 0xFF0000FFu);
    auto bottom = std::make_unique<ColourPanel>("BookBottomPanel", IRect(280, 280, 40, 40), 0xFFFFFF00u);
    Message message("SetBookInterface");
    for (GUI::Widget* w : {static_cast<GUI::Widget*>(cards.get()), static_cast<GUI::Widget*>(extras.get()),
                           static_cast<GUI::Widget*>(top.get()), static_cast<GUI::Widget*>(bottom.get())})
        message.getVariables().setWidget(w->GetName(), w);
    field_->AcceptMessage(message);

    const auto drawMap = [&] {
        Render::device->EnableTexturing(false);
        FillRect(0, 0, 800, 600, 0xFF000000u);
        Render::device->EnableTexturing(true);
        field_->AcceptMessage(Message("DrawMapForGameMapEditor"));
    };
    drawMap();
    // The title over the cards and extras panels, the top and bottom over it.
    ExpectColor(Pixel(85, 85), 255, 0, 0);
    ExpectColor(Pixel(115, 115), 255, 255, 255);
    ExpectColor(Pixel(315, 85), 0, 255, 0);
    ExpectColor(Pixel(285, 115), 255, 255, 255);
    ExpectColor(Pixel(115, 285), 0, 0, 255);
    ExpectColor(Pixel(285, 285), 255, 255, 0);

    // A panel gone with its layer is not drawn.
    top.reset();
    drawMap();
    ExpectColor(Pixel(115, 285), 255, 255, 255);
    FieldServices::Get().book = nullptr;
}

}  // namespace
