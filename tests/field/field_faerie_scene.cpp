// The sample played headless: the first screen's "Features" starts the level
// "features", whose start queues the air faerie's scene. She is shown on the
// field's faerie widget, her flight moves her, her hint's bubble opens on
// screen, and nothing is logged as an error.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "field/harness/PlayHarness.h"
#include "game/app/FaerieSeams.h"
#include "game/app/MyApplication.h"
#include "game/faerie/Faerie.h"
#include "game/faerie/MyFaerieWidget.h"
#include "game/field/GameField.h"
#include "game/state/GameInfo.h"
#include "gui/ScreenImpl.h"
#include "render/FrameCapture.h"
#include "render/RenderDeviceImpl.h"

namespace {

using fieldharness::PlayHarness;

// The screen drawn as a frame draws it, read back before the present.
Render::FrameImage Screen()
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

// The part of the rectangle on the screen.
IRect OnScreen(const IRect& r)
{
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    const int x1 = std::min(r.x + r.width, PlayHarness::kWidth), y1 = std::min(r.y + r.height, PlayHarness::kHeight);
    return IRect(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
}

// Pixels inside the rectangle that differ between the two pictures.
int Differ(const Render::FrameImage& a, const Render::FrameImage& b, const IRect& r)
{
    int differ = 0;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            differ += a.At(x, y) != b.At(x, y);
    return differ;
}

TEST(FieldFaerieScene, TheFeaturesLevelShowsTheAirFaerieFlyingAndSpeaking)
{
    // The game's own faeries, as its start-up makes them.
    InstallFaerieFactory();
    PlayHarness game;
    game.drawInterval = 1;  // the field moves its faerie widget as it draws it
    ASSERT_TRUE(game.Start(7)) << game.LogText();
    // Lines the first screen logs are not this scene's.
    const std::size_t logged = game.LogText().size();
    for (const char* hint : {"ShowBonus0", "M3FirstMatch", "M3SecondMatch"})
        game.Info().showHint(hint);
    const IPoint button = game.WidgetCentre("SampleScreens", "Features");
    ASSERT_NE(button, IPoint(-1, -1));
    game.Click(button);
    ASSERT_TRUE(game.RunUntil([] { return Core::screen.isLayerOnScreen("GameLayer") && GameField::Current(); }, 3))
        << game.LogText();
    // The widget's layer is loaded, not pushed.
    EXPECT_FALSE(Core::screen.isLayerOnScreen("FaerieLayer"));
    MyFaerieWidget* widget = MyFaerieWidget::GetRegistered();
    ASSERT_NE(widget, nullptr);
    Faerie* air = Faerie::Find("air");
    ASSERT_NE(air, nullptr);

    ASSERT_TRUE(game.RunUntil([widget] { return widget->GetState() == 1; }, 3)) << game.LogText();
    ASSERT_TRUE(game.RunUntil([air] { return air->state == Faerie::Shown; }, 3));
    const FPoint start = air->position;
    ASSERT_TRUE(game.RunUntil(
        [air, start] { return std::hypot(air->position.x - start.x, air->position.y - start.y) > 50.0f; }, 4));

    ASSERT_TRUE(game.RunUntil([air] { return air->hint.IsOpen(); }, 6)) << game.LogText();
    game.Frames(40);  // the bubble fades and grows in
    ASSERT_TRUE(air->hint.IsOpen());
    const Render::FrameImage with = Screen();
    if (const char* dump = std::getenv("VANTOREL_SCREENSHOT"))
        Render::SaveFramePng(with, dump);
    air->hint.state = FaerieHint::Closed;
    const Render::FrameImage without = Screen();
    air->hint.state = FaerieHint::Open;
    const Render::FrameImage again = Screen();
    // The bubble, mostly beside the hint point, comes and goes with the hint.
    const IRect screen(0, 0, PlayHarness::kWidth, PlayHarness::kHeight);
    const IRect nearPoint = OnScreen(IRect(air->hint.point.x - 300, air->hint.point.y - 150, 600, 300));
    const int changed = Differ(with, without, screen) - Differ(with, again, screen);
    EXPECT_GT(changed, 4000);
    EXPECT_GT(Differ(with, without, nearPoint), changed * 3 / 4);

    const std::string log = game.LogText().substr(logged);
    // Every picture the field names exists, so the level logs no error.
    std::size_t errors = 0;
    for (std::size_t at = log.find("ERROR : "); at != std::string::npos; at = log.find("ERROR : ", at + 1)) {
        ADD_FAILURE() << log.substr(at, log.find("<BR>", at) - at);
        ++errors;
    }
    EXPECT_EQ(errors, 0u);
    EXPECT_EQ(log.find("LUA: "), std::string::npos) << log;
    MyApplication::SetFaerieFactory(nullptr);
}

}  // namespace
