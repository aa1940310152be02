// The quest's "Hint" button as a player sees it at the start of the Air scene,
// in an 800 x 600 window and in a wide 1067 x 600 one: its whole face lies in
// the lower left corner of the play area (none of it in the side strip) and
// carries its caption.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "field/harness/PlayHarness.h"
#include "gui/ScreenImpl.h"
#include "render/FrameCapture.h"
#include "render/RenderDeviceImpl.h"

namespace {

using fieldharness::PlayHarness;

int ChannelDistance(std::uint32_t a, std::uint32_t b)
{
    int most = 0;
    for (int shift : {0, 8, 16})
        most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return most;
}

Render::FrameImage DrawScreen(int width)
{
    Render::RenderDeviceImpl& device = *Render::device;
    device.ResetViewport();
    device.BeginScene();
    device.ResetViewportToTarget();
    device.Begin2D();
    device.EnableTexturing(false);
    const std::uint32_t black = 0xFF000000u;
    const float w = float(width), h = float(PlayHarness::kHeight);
    device.DrawQuadRectUV(math::Vector3(0, h, 0), math::Vector3(w, h, 0), math::Vector3(0, 0, 0),
                          math::Vector3(w, 0, 0), black, black, black, black, FRect(0, 1, 0, 1));
    device.EnableTexturing(true);
    device.SetColorARGB(0xFFFFFFFFu);
    Core::screen.Draw();
    device.End2D();
    Render::FrameImage image = Render::ReadFrame();
    device.EndScene();
    return image;
}

void CheckHint(int windowWidth)
{
    PlayHarness game;
    game.windowWidth = windowWidth;
    game.startScript = "Screen:popLayer()\n"
                       "dofile('Scripts/QuestLayer.lua')\n"
                       "LoadQuestScreenOnce()\n"
                       "Screen:pushLayer('QuestLayer')\n"
                       "InitQuestScreen(0)\n";
    game.firstLayer = "QuestLayer";
    ASSERT_TRUE(game.Start(3));
    // The panels start sliding in after 2 s and take half a second.
    game.Frames(240);
    const Render::FrameImage frame = DrawScreen(windowWidth);
    ASSERT_GT(frame.width, 0);
    if (const char* keep = std::getenv("VANTOREL_KEEP_FRAME"))
        Render::SaveFramePng(frame, keep);
    // The back buffer may be of another size than the window: points of the
    // window are scaled to it.
    const double sx = double(frame.width) / windowWidth, sy = double(frame.height) / PlayHarness::kHeight;
    struct {
        const Render::FrameImage& frame;
        double sx, sy;
        std::uint32_t At(int x, int y) const
        {
            return frame.At(std::min(frame.width - 1, int(x * sx)), std::min(frame.height - 1, int(y * sy)));
        }
    } image{frame, sx, sy};
    const int ox = (windowWidth - PlayHarness::kWidth) / 2;
    // The 160 x 40 face from (20, 20) to (180, 60), rows counted up; row 26
    // lies under the caption.
    const std::uint32_t face = image.At(ox + 100, 26);
    EXPECT_LE(ChannelDistance(image.At(ox + 25, 26), face), 8) << "the face's left end";
    EXPECT_LE(ChannelDistance(image.At(ox + 175, 26), face), 8) << "the face's right end";
    EXPECT_GT(ChannelDistance(image.At(ox + 100, 14), face), 8) << "below the face";
    if (ox > 30)
        EXPECT_GT(ChannelDistance(image.At(ox - 30, 26), face), 8) << "the side strip";
    int caption = 0;
    for (int y = 30; y < 52; ++y)
        for (int x = 60; x < 140; ++x)
            caption += ChannelDistance(image.At(ox + x, y), face) > 80;
    EXPECT_GT(caption, 20) << "the caption's pixels on the face";
}

TEST(QuestHint, InTheWindowOfThePlayArea) { CheckHint(PlayHarness::kWidth); }

TEST(QuestHint, InAWideWindow) { CheckHint(1067); }

}  // namespace
