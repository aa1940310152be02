// The colour stack, lines, frames and free quads, seen through what reaches GL.
#include <gmock/gmock.h>

#include "device_fixture.h"
#include "feedback_recorder.h"
#include "render/ColorStack.h"
#include "render/Draw2DShapes.h"

namespace {

using feedback::Primitive;
using feedback::Record;
using Render::device;

TEST_F(DeviceTest, ColorStackMultipliesAndRestores) {
    Render::PushColor(Color(255, 0, 0, 255));
    Render::PushAlpha(0.5f);
    // The red channel is untouched and only alpha is scaled: 255 x 0.5 = 127.5, which ends as 128.
    EXPECT_EQ(Color(255, 0, 0, 128), device->GetColor());
    EXPECT_EQ(2, Render::GetColorStackDepth());
    Render::PopAlpha();
    EXPECT_EQ(Color(255, 0, 0, 255), device->GetColor());
    Render::PopColor();
    EXPECT_EQ(Color(), device->GetColor());
    device->SetColor(Color(1, 2, 3, 4));
    // Popping with nothing pushed drops the colour set directly, 1, 2, 3, 4, and puts the default
    // one back, while the depth stays at 0 instead of going negative.
    Render::PopColor();  // on the empty stack
    EXPECT_EQ(Color(), device->GetColor());
    EXPECT_EQ(0, Render::GetColorStackDepth());
}

TEST_F(DeviceTest, PushAlphaKeepsItsByteInRange) {
    const struct {
        float alpha;
        // Out-of-range factors must be clamped: 1.2 x 255 = 306 would wrap to 50 in a byte. The
        // 0.5 case tells rounding from truncation, which would give 127.
        int expected;
    } cases[] = {{1.2f, 255}, {-0.5f, 0}, {0.0f, 0}, {1.0f, 255}, {0.5f, 128}};
    for (const auto& c : cases) {
        Render::PushAlpha(c.alpha);
        EXPECT_EQ(c.expected, device->GetColor().a) << c.alpha;
        // Pushed alphas multiply, so without this pop the 0 from the second case would carry into
        // the ones after it.
        Render::PopAlpha();
    }
}

TEST_F(DeviceTest, LinesAreDrawnAtAlphaZeroAndQuadsAreNot) {
    device->SetColorARGB(0x00FFFFFFu);
    const auto drawn = Record([] {
        Render::DrawLine(FPoint(10, 10), FPoint(20, 10));
        Render::DrawQuad(math::Vector3(0, 0, 0), math::Vector3(10, 0, 0), math::Vector3(0, 10, 0),
                         math::Vector3(10, 10, 0), 0, 1, 0, 1);
        Render::DrawFRectRotated(0, 0, 10, 10, 30);
        Render::DrawRectTex2(0, 0, 10, 10, FRect(0, 1, 0, 1), FRect(0, 1, 0, 1));
        Render::DrawRectTex3(0, 0, 10, 10, FRect(0, 1, 0, 1), FRect(0, 1, 0, 1), FRect(0, 1, 0, 1));
    });
    // Five calls leave one primitive: the four quad forms are skipped at alpha 0, while the line
    // goes through.
    ASSERT_EQ(1u, drawn.size());
    EXPECT_EQ(Primitive::Line, drawn[0].kind);
    // Line ends are moved by half a pixel in x and y, so 10 becomes 10.5, the centre of the pixel.
    EXPECT_FLOAT_EQ(10.5f, drawn[0].points[0].x);
    EXPECT_FLOAT_EQ(20.5f, drawn[0].points[1].x);
    EXPECT_FLOAT_EQ(10.5f, drawn[0].points[1].y);
}

TEST_F(DeviceTest, FrameOfOnePixelIsFourZeroLengthLines) {
    const auto drawn = Record([] { Render::DrawRectFrame(IRect(30, 40, 1, 1)); });
    ASSERT_EQ(4u, drawn.size());
    for (const Primitive& p : drawn) {
        ASSERT_EQ(Primitive::Line, p.kind);
        // The far edges lie at x + width - 1 = 30 and y + height - 1 = 40, so at size 1 both ends
        // of each line meet in the same pixel centre.
        for (const feedback::Point& q : p.points) {
            EXPECT_FLOAT_EQ(30.5f, q.x);
            EXPECT_FLOAT_EQ(40.5f, q.y);
        }
    }
}

TEST_F(DeviceTest, FrameLiesOnTheOutermostPixels) {
    Render::DrawRectFrame(IRect(100, 100, 5, 4));
    const Render::FrameImage f = Render::ReadFrame();
    // Corners are left to GL's rule for line ends; the edges between them are not.
    for (int x = 101; x < 104; ++x) {
        EXPECT_EQ(0xFFFFFFFFu, f.At(x, 100)) << x;
        // The last row is 100 + 4 - 1 = 103, and the last column checked below is 100 + 5 - 1 =
        // 104.
        EXPECT_EQ(0xFFFFFFFFu, f.At(x, 103)) << x;
    }
    for (int y = 101; y < 103; ++y) {
        EXPECT_EQ(0xFFFFFFFFu, f.At(100, y)) << y;
        EXPECT_EQ(0xFFFFFFFFu, f.At(104, y)) << y;
    }
    // One pixel inside the frame, then one just past the last column and one just past the last
    // row, all still background.
    EXPECT_EQ(0xFF000000u, f.At(102, 102));
    EXPECT_EQ(0xFF000000u, f.At(105, 101));
    EXPECT_EQ(0xFF000000u, f.At(101, 104));
}

TEST_F(DeviceTest, ColoredQuadIsTintedByTheStackTop) {
    const Color white;
    auto colors = [&] {
        return Record([&] {
            Render::DrawQuadColored(math::Vector3(0, 0, 0), math::Vector3(10, 0, 0), math::Vector3(0, 10, 0),
                                    math::Vector3(10, 10, 0), white, Color(0, 255, 0, 255), white, white, 0, 1, 0, 1);
        });
    };
    device->SetColorARGB(0x00000000u);  // not read: the quad has its own colours
    auto plain = colors();
    ASSERT_EQ(2u, plain.size());
    Render::PushColor(Color(255, 0, 0, 255));
    auto tinted = colors();
    // Popped before the assertion, which would leave the test early on failure with red still on
    // the stack.
    Render::PopColor();
    ASSERT_EQ(2u, tinted.size());
    // The top-right corner: green x red is black.
    bool sawGreen = false, sawBlack = false;
    for (const auto& p : plain[0].points) sawGreen |= p.g == 1.0f && p.r == 0.0f;
    // The white corners turn red and keep r at 1, so only the green corner can match here.
    for (const auto& t : tinted)
        for (const auto& p : t.points) sawBlack |= p.r == 0.0f && p.g == 0.0f;
    EXPECT_TRUE(sawGreen);
    EXPECT_TRUE(sawBlack);
}

TEST_F(DeviceTest, RotatedRectTurnsAboutItsCorner) {
    Render::DrawFRectRotated(200, 200, 40, 10, 90);
    const Render::FrameImage f = Render::ReadFrame();
    // A quarter turn takes an offset (dx, dy) from the corner to (-dy, dx), so the 40 x 10
    // rectangle now covers x 190 to 200 and y 200 to 240.
    EXPECT_EQ(0xFFFFFFFFu, f.At(195, 230));  // turned up and to the left of x
    EXPECT_EQ(0xFF000000u, f.At(230, 205));  // where it lay before turning
}

TEST_F(DeviceTest, MultiTextureRectsPlaceTheirSets) {
    const auto drawn = Record([] {
        Render::DrawRectTex2(10, 20, 30, 40, FRect(0.25f, 0.75f, 0.1f, 0.9f), FRect(0, 1, 0, 1));
    });
    ASSERT_EQ(2u, drawn.size());
    float minS = 1, maxS = 0;
    for (const auto& t : drawn)
        for (const auto& p : t.points) {
            minS = std::min(minS, p.s);
            maxS = std::max(maxS, p.s);
            // The corners lie at x 10 and 40, so the middle, 25, parts left from right. The s read
            // back is that of the first UV rectangle; the second would give 0 and 1.
            if (p.x < 25.0f) {
                EXPECT_FLOAT_EQ(0.25f, p.s);
            } else {
                EXPECT_FLOAT_EQ(0.75f, p.s);
            }
        }
    // The checks in the loop would also pass if only one side had been recorded; the two extremes
    // show that both were.
    EXPECT_FLOAT_EQ(0.25f, minS);
    EXPECT_FLOAT_EQ(0.75f, maxS);
}

}  // namespace
