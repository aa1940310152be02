// The cursors and the pause overlay, drawn on the headless device with the
// sample installation's pictures, shapes and fonts.

#include "app/Cursor.h"
#include "game/app/AnimatedCursor.h"
#include "game/app/MyApplication.h"
#include "game/state/GameInfo.h"
#include "platform/SystemCursor.h"
#include "render/ResourceManagerImpl.h"
#include "render/StreamingAnimation.h"
#include "render/device_fixture.h"
#include "support/TempFolder.h"

#include <filesystem>

namespace {

// Checks the choice of cursor shape, its fading and its click animation by asking the cursor
// object, and the engine cursor and pause overlay by reading pixels back. The shared fixture makes
// the sample folder the current directory, so that relative names such as Resources.xml are found
// there, and restores the old one afterwards. Because the directory belongs to the whole process,
// skipping that step would affect later tests. Tests that need a GameInfo take it from
// MakeGameInfo, which points its saving at a temporary folder.
class SampleDeviceTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        saved_ = std::filesystem::current_path();
        std::filesystem::current_path(VANTOREL_SAMPLE_DIR);
    }
    void TearDown() override
    {
        std::filesystem::current_path(saved_);
        DeviceTest::TearDown();
    }
    // Drops the alpha byte, so comparisons are about colour only.
    static uint32_t Rgb(uint32_t argb) { return argb & 0xFFFFFFu; }
    // The game saves its player file at exit: never into the sample.
    std::unique_ptr<GameInfo> MakeGameInfo() const
    {
        auto gameInfo = std::make_unique<GameInfo>();
        gameInfo->SetSaveFolder(save_.Path());
        return gameInfo;
    }
    std::filesystem::path saved_;
    // Lives as long as the fixture, and so outlasts the GameInfo objects, which are locals of the
    // test bodies.
    testsupport::TempFolder save_{"vantorel-cursor-"};
};

using AnimatedCursorTest = SampleDeviceTest;

TEST_F(AnimatedCursorTest, FadingOutTakesHalfASecondAndHoldsUntilFadingIn)
{
    AnimatedCursor cursor;
    cursor.Load();
    // Fade 1 goes out, 2 holds and 0 comes back in. A quarter second of the half-second fade
    // leaves alpha at 0.5.
    cursor.SetFade(1);
    cursor.Update(0.25f);
    EXPECT_FLOAT_EQ(cursor.GetAlpha(), 0.5f);
    // The total is now 0.55 seconds, past the end of the fade; alpha must stop at 0 and not go
    // negative.
    cursor.Update(0.3f);
    EXPECT_FLOAT_EQ(cursor.GetAlpha(), 0.0f);
    cursor.Update(2.0f);
    EXPECT_FLOAT_EQ(cursor.GetAlpha(), 0.0f);
    cursor.SetFade(2);
    cursor.Update(1.0f);
    EXPECT_FLOAT_EQ(cursor.GetAlpha(), 0.0f);
    cursor.SetFade(0);
    cursor.Update(0.5f);
    EXPECT_FLOAT_EQ(cursor.GetAlpha(), 1.0f);
}

TEST_F(AnimatedCursorTest, TheModeChoosesTheShapeAndGearIgnoresTheLook)
{
    AnimatedCursor cursor;
    cursor.Load();
    EXPECT_EQ(cursor.ChosenShapeName(), "cursor_pointer");
    cursor.SetActive();
    EXPECT_EQ(cursor.ChosenShapeName(), "cursor_click");
    // Indexed by mode. The loop starts at 1 because in mode 0 the shape depends on the look, as
    // the checks above show, so entry 0 is not read.
    const char* byMode[] = {"cursor_click", "cursor_take", "cursor_finger", "cursor_gear"};
    for (int mode = 1; mode <= 3; ++mode) {
        cursor.SetMode(mode);
        EXPECT_EQ(cursor.ChosenShapeName(), byMode[mode]);
        cursor.SetPressed();
        EXPECT_EQ(cursor.ChosenShapeName(), byMode[mode]);
        ASSERT_TRUE(cursor.ChosenShape()) << byMode[mode];
        EXPECT_TRUE(cursor.ChosenShape()->GetAnimation());
    }
}

TEST_F(AnimatedCursorTest, TheClickAnimationFollowsTheLook)
{
    AnimatedCursor cursor;
    cursor.Load();
    ASSERT_TRUE(cursor.GetShape("cursor_click"));
    Render::StreamingAnimation* click = cursor.GetShape("cursor_click")->GetAnimation();
    ASSERT_TRUE(click);
    const int count = click->GetFrameCount();
    // With a single frame, count - 1 would be 0, and playing to the end could not be told from
    // waiting at the start.
    ASSERT_GT(count, 2);

    cursor.SetActive();  // plays back to its first frame
    EXPECT_EQ(click->GetPlaybackFlags(), 1);
    EXPECT_EQ(click->GetFirstFrame(), 0);
    EXPECT_EQ(click->GetLastFrame(), 0);

    cursor.SetNormal();  // waits on its first frame
    EXPECT_EQ(click->GetPlaybackFlags(), 0);
    EXPECT_EQ(click->GetLastFrame(), 0);
    EXPECT_FALSE(cursor.IsActiveOrPressed());

    cursor.SetPressed();  // plays once from where it is to its end
    EXPECT_TRUE(cursor.IsPressed());
    EXPECT_EQ(click->GetFirstFrame(), 0);
    EXPECT_EQ(click->GetLastFrame(), count - 1);
    EXPECT_EQ(click->GetPlaybackFlags(), 0);

    // In another mode only the look changes.
    cursor.SetNormal();
    // SetNormal has left the flags at 0. In the normal mode SetActive would turn them to 1, so a 0
    // afterwards shows that the animation was not touched.
    cursor.SetMode(2);
    cursor.SetActive();
    EXPECT_EQ(click->GetPlaybackFlags(), 0);
    EXPECT_TRUE(cursor.IsActive());
}

TEST_F(AnimatedCursorTest, AShapeTheSettingsDoNotDefineIsNotDrawn)
{
    AnimatedCursor cursor;
    cursor.Load();
    cursor.SetMode(7);  // no mode of its own: the normal shapes
    EXPECT_EQ(cursor.ChosenShapeName(), "cursor_pointer");
    // An unknown name gives null, so callers have to test the result before using the shape.
    EXPECT_EQ(cursor.GetShape("cursor_missing"), nullptr);
}

TEST_F(SampleDeviceTest, TheEngineCursorPutsItsTopLeftCornerAtTheOffset)
{
    // A known grey background lets the checks tell the black outline from pixels that the cursor
    // left alone.
    FillRect(0, 0, Width, Height, 0xFF808080u);
    Core::Cursor cursor;
    cursor.Load();
    // CursorOffset hands out a reference to a shared value, so the old one is put back after
    // drawing for the tests that follow.
    const IPoint saved = Core::CursorOffset();
    // Drawing at (100, 100) lands at (77, 119). With different sizes and signs on the two axes, a
    // swapped or negated offset would miss the checked pixels.
    Core::CursorOffset() = IPoint(-23, 19);
    Render::device->EnableTexturing(true);
    Render::device->EnableAlphaBlending(true);
    cursor.Draw(IPoint(100, 100));
    Core::CursorOffset() = saved;
    // The arrow's outlined corner at (77, 119), the row under the top edge.
    EXPECT_EQ(Rgb(Pixel(77, 118)), 0x000000u);
    EXPECT_EQ(Rgb(Pixel(76, 118)), 0x808080u);
    EXPECT_EQ(Rgb(Pixel(77, 120)), 0x808080u);
}

TEST_F(SampleDeviceTest, TheSystemCursorShowsUnlessTheDrawnOneIsInUse)
{
    auto gameInfo = MakeGameInfo();
    // The application holds on to what gameInfo owns only if it goes first: declared later, it is
    // destroyed earlier.
    MyApplication app(*gameInfo, true);  // full screen
    app.SetSaveTextureInfo(false);
    app.SetCustomCursorEnabled(false);
    app.UpdateCursorMode();
    EXPECT_TRUE(Platform::IsSystemCursorShown());
    EXPECT_FALSE(app.IsCustomCursorShown());
    app.SetCustomCursorEnabled(true);
    app.UpdateCursorMode();
    EXPECT_FALSE(Platform::IsSystemCursorShown());
    EXPECT_TRUE(app.IsCustomCursorShown());
    // The drawn cursor is still enabled, so it is the change of window mode that brings the system
    // one back.
    app.SetFullScreen(false);  // windowed, with the mouse outside the window
    app.UpdateCursorMode();
    EXPECT_TRUE(Platform::IsSystemCursorShown());
    EXPECT_FALSE(app.IsCustomCursorShown());
}

TEST_F(SampleDeviceTest, ThePauseOverlayDarkensTheTargetAndCentresItsText)
{
    Core::resourceManager.LoadResourceFile("Resources.xml");
    ASSERT_TRUE(Core::resourceManager.LoadTextTableXml("Texts.xml"));
    auto gameInfo = MakeGameInfo();
    MyApplication app(*gameInfo, false);
    app.SetSaveTextureInfo(false);

    FillRect(0, 0, Width, Height, 0xFFFFFFFFu);
    app.DrawPauseOverlay();
    const uint32_t dark = Rgb(Pixel(5, 5));
    // White is 255 in each channel, and darkening by 175 leaves 80. Only the low byte, blue, is
    // compared.
    EXPECT_EQ(dark & 0xFF, 255u - 175u) << std::hex << dark;
    // The opposite corner must match, so the darkening reaches across the target.
    EXPECT_EQ(Rgb(Pixel(Width - 5, Height - 5)), dark);

    // The text: brighter pixels on the middle row, around the centre only.
    int lit = 0, litLeft = 0, litRight = 0;
    // A pixel counts as text when it differs from the darkened background, so the row is compared
    // with the corner colour read above.
    for (int x = 0; x < Width; ++x) {
        if (Rgb(Pixel(x, Height / 2)) == dark) continue;
        ++lit;
        if (x < Width / 2) ++litLeft; else ++litRight;
        EXPECT_LT(std::abs(x - Width / 2), 200) << x;
    }
    // Text lying wholly on one side of the centre would leave one of these counts at 0.
    EXPECT_GT(litLeft, 0);
    EXPECT_GT(litRight, 0);
}

}  // namespace
