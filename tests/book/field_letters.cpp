// The book's letters on the sample's field, headless: a level lost with 'f'
// shows the lose text's letters on screen, and 'u' starts the level title.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "field/harness/PlayHarness.h"
#include "game/field/GameField.h"
#include "game/state/GameInfo.h"
#include "gui/ScreenImpl.h"
#include "render/FrameCapture.h"
#include "render/RenderDeviceImpl.h"

namespace {

using fieldharness::PlayHarness;

class FieldLetters : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(game.Start(5)) << game.LogText();
        game.Click(game.WidgetCentre("SampleScreens", "Match3"));
        ASSERT_TRUE(game.RunUntil([] { return Core::screen.isLayerOnScreen("GameLayer") && GameField::Current(); }, 3))
            << game.LogText();
        game.Frames(2);
        game.Info().SetGlobalBool("temp:DevMode", true);
    }
    // The screen drawn as a frame draws it, read back before the present.
    static Render::FrameImage Screen()
    {
        Render::RenderDeviceImpl& device = *Render::device;
        device.ResetViewport();
        device.BeginScene();
        device.ResetViewportToTarget();
        device.Begin2D();
        Core::screen.Draw();
        device.End2D();
        Render::FrameImage image = Render::ReadFrame(0, 0, PlayHarness::kWidth, PlayHarness::kHeight);
        device.EndScene();
        return image;
    }
    static int Differ(const Render::FrameImage& a, const Render::FrameImage& b)
    {
        int differ = 0;
        for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
            differ += a.pixels[i] != b.pixels[i];
        return differ;
    }
    // Pixels that change when the flag is set for the draw, beyond what two
    // draws without it already differ by.
    static int Changed(bool& flag)
    {
        const bool kept = flag;
        flag = false;
        const Render::FrameImage without = Screen();
        flag = true;
        const Render::FrameImage with = Screen();
        if (const char* dump = std::getenv("VANTOREL_SCREENSHOT"))
            Render::SaveFramePng(with, dump);
        flag = false;
        const Render::FrameImage again = Screen();
        flag = kept;
        return std::max(0, Differ(with, again) - Differ(without, again));
    }
    PlayHarness game;
};

TEST_F(FieldLetters, ALostLevelShowsTheLoseTextsLetters)
{
    GameField* field = game.Field();
    ASSERT_NE(field, nullptr);
    ASSERT_NE(field->loseLifeText, nullptr) << "the field's seam gives the lose text";
    EXPECT_FALSE(field->loseTextShown);
    // The field's own effects move between the three draws, more so on a
    // loaded machine; the shown letters change several hundred pixels more.
    EXPECT_LT(Changed(field->loseTextShown), 200) << "not started: nothing to show";

    Core::screen.KeyPress('f');
    ASSERT_TRUE(field->lost);
    ASSERT_TRUE(game.RunUntil([field] { return field->loseTextShown; }, 2)) << game.LogText();
    EXPECT_TRUE(field->loseLifeText->IsShown());
    // The letters have flown in and hang on their lines.
    game.Frames(int(1.2f / game.frameTime));
    EXPECT_GT(Changed(field->loseTextShown), 400) << game.LogText();
}

TEST_F(FieldLetters, UStartsTheLevelTitleAndItEnds)
{
    GameField* field = game.Field();
    ASSERT_NE(field->startTitleText, nullptr);
    EXPECT_FALSE(field->startTitleText->IsShown()) << "never built";
    Core::screen.KeyPress('u');
    ASSERT_TRUE(field->showLevelTitle);
    EXPECT_TRUE(field->startTitleText->IsShown());
    game.Frames(int(0.9f / game.frameTime));
    EXPECT_GT(Changed(field->showLevelTitle), 400);
    // Shown, held, faded: over within two seconds of the key.
    ASSERT_TRUE(game.RunUntil([field] { return !field->startTitleText->IsShown(); }, 1.5f));
    // As above, the field's own moving effects leave some noise between draws.
    EXPECT_LT(Changed(field->showLevelTitle), 200);

    // Off and on again starts it anew.
    Core::screen.KeyPress('u');
    EXPECT_FALSE(field->showLevelTitle);
    Core::screen.KeyPress('u');
    EXPECT_TRUE(field->startTitleText->IsShown());
}

}  // namespace
