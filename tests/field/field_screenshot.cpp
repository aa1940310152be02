// The sample's "t01" as the screen shows it once "Match3" has started it and the
// level's start sequence has run: the chips' colours at the square centres,
// the floor where a square holds no chip, the background alone where there is
// no square, and the energy's parts on the chipless squares beside the
// source; the same through the post effects when the device builds them.

#include <gtest/gtest.h>

#include <vector>

#include <cstdlib>
#include <functional>

#include "field/harness/PlayHarness.h"
#include "foundation/Message.h"
#include "game/field/GameField.h"
#include "game/state/GameInfo.h"
#include "gui/ScreenImpl.h"
#include "render/Draw2D.h"
#include "render/FrameCapture.h"
#include "render/RenderDeviceImpl.h"
#include "render/ShaderProgram.h"

namespace {

using fieldharness::PlayHarness;

// The sample's chip cells 1 to 4, the colours t01 deals (the sample-data tool's table).
uint32_t SampleChipColour(int chip)
{
    static const uint32_t kColours[5] = {0xFFE02020u, 0xFF20C020u, 0xFF2040E0u, 0xFFE0E020u, 0xFFC020C0u};
    return chip >= 0 && chip < 5 ? kColours[chip] : 0;
}

bool Near(uint32_t a, uint32_t b, int tolerance = 6)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > tolerance)
            return false;
    return true;
}

class FieldScreenshot : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(game.Start(7)) << game.LogText(); }
    void PressPlay()
    {
        const IPoint play = game.WidgetCentre("SampleScreens", "Match3");
        ASSERT_NE(play, IPoint(-1, -1));
        game.Click(play);
        ASSERT_TRUE(game.RunUntil([] { return Core::screen.isLayerOnScreen("GameLayer") && GameField::Current(); }, 3))
            << game.LogText();
    }
    // The screen's layers drawn as a frame draws them, read back before the present.
    Render::FrameImage Screen(const std::function<void()>& draw = [] { Core::screen.Draw(); })
    {
        Render::RenderDeviceImpl& device = *Render::device;
        device.ResetViewport();
        device.BeginScene();
        device.ResetViewportToTarget();
        device.Begin2D();
        draw();
        device.End2D();
        Render::FrameImage image = Render::ReadFrame(0, 0, PlayHarness::kWidth, PlayHarness::kHeight);
        device.EndScene();
        if (const char* dump = std::getenv("VANTOREL_SCREENSHOT"))
            Render::SaveFramePng(image, dump);
        return image;
    }
    uint32_t At(const Render::FrameImage& image, const IPoint& p) const { return image.At(p.x, p.y); }
    // Every square of t01 shows its chip at its centre; one without a chip shows
    // the floor over the background; where no square is, the background alone
    // shows. The background is drawn alone at the same scroll, with the panel
    // over it, to compare.
    void ExpectBoard(const char* pass)
    {
        GameField* field = game.Field();
        const Render::FrameImage image = Screen();
        const Render::FrameImage background = Screen([field] {
            Render::device->EnableTexturing(false);
            Render::DrawRect(IRect(0, 0, PlayHarness::kWidth, PlayHarness::kHeight));
            Render::device->EnableTexturing(true);
            field->DrawBackground();
            field->DrawPanel();
        });
        int chips = 0, empty = 0;
        for (int col = 1; col <= 10; ++col)
            for (int row = 1; row <= 6; ++row) {
                ASSERT_TRUE(field->HasSquare(col, row)) << col << "," << row;
                const int chip = field->GetSquare(col, row)->chip;
                // Clear of the outline's pieces, which reach 22 pixels into the squares by the edge.
                const IPoint p = game.SquarePoint(col, row) - IPoint(10, 0);
                const uint32_t pixel = At(image, p);
                if (chip >= 0) {
                    ++chips;
                    EXPECT_TRUE(Near(pixel, SampleChipColour(chip)))
                        << pass << " " << col << "," << row << " chip " << chip << " " << std::hex << pixel;
                } else {
                    ++empty;
                    EXPECT_NE(pixel & 0xFFFFFFu, At(background, p) & 0xFFFFFFu) << pass << " " << col << "," << row;
                    for (int c = 1; c <= 4; ++c)
                        EXPECT_FALSE(Near(pixel, SampleChipColour(c))) << pass << " " << col << "," << row;
                }
            }
        EXPECT_GT(chips, 40) << pass;
        EXPECT_GE(empty, 9) << pass;
        for (const IPoint& none : {IPoint(13, 3), IPoint(14, 5), IPoint(-2, 2), IPoint(4, 9)}) {
            const IPoint p = game.SquarePoint(none.x, none.y);
            EXPECT_EQ(At(image, p) & 0xFFFFFFu, At(background, p) & 0xFFFFFFu) << pass << " " << none.x << "," << none.y;
        }
    }
    PlayHarness game;
};

TEST_F(FieldScreenshot, T01ShowsItsChipsFloorAndEnergy)
{
    // Drawn straight first.
    game.Info().SetGlobalBool("ShowPostEffect", false);
    PressPlay();
    GameField* field = game.Field();
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(field->levelName, "t01");
    field->AcceptMessage(Message("InitPostEffects"));
    ASSERT_FALSE(field->postEffectsOn);
    ASSERT_EQ(field->energySource, IPoint(1, 4));
    // The squares right of the source lose their chips for good, as squares
    // that never hold one: the energy's parts flow over them in view.
    for (int row = 3; row <= 5; ++row) {
        Square* square = field->WritableSquare(2, row);
        square->chip = kNoChip;
        square->noChip = true;
    }
    ASSERT_TRUE(game.RunUntil([field] { return field->energyStarted && !field->paused && field->fieldAlpha >= 1.0f; }, 5))
        << game.LogText();
    game.Frames(2);
    ExpectBoard("direct");

    // The parts on the chipless squares show: the screen differs where they
    // lie once they are drawn.
    std::vector<EnergyPart*> shown;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            shown.clear();
            for (EnergyPart& part : field->energyParts.parts)
                if (part.alive && part.layer == 0 && part.SquareCol() == 2 && part.value > 100.0f)
                    shown.push_back(&part);
            return !shown.empty();
        },
        10))
        << game.LogText();
    const Render::FrameImage with = Screen();
    for (EnergyPart* part : shown)
        part->alive = false;
    const Render::FrameImage without = Screen();
    int differing = 0;
    for (EnergyPart* part : shown) {
        part->alive = true;
        const IPoint centre(int(part->drawX - field->scroll.x), int(part->drawY - field->scroll.y));
        differing += At(with, centre) != At(without, centre);
    }
    EXPECT_GT(differing, 0) << shown.size() << " parts";

    // Through the post effects, when the device builds the sample's programs.
    game.Info().SetGlobalBool("ShowPostEffect", true);
    field->AcceptMessage(Message("InitPostEffects"));
    if (!field->postEffectsOn)
        GTEST_SKIP() << "the device builds no post-effect program";
    game.Frames(2);
    EXPECT_GT(field->postFrames, 0);
    EXPECT_EQ(field->hazeReady, field->energyHazeOn);
    ExpectBoard("post effects");
}

}  // namespace
