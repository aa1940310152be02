// The circle fader drawn over a white screen, read back from the device.

#include "render/device_fixture.h"

#include "foundation/Message.h"
#include "game/widgets/CircleFader.h"

namespace {

// Drives the fader by messages and timed updates, draws it over the white screen that SetUp
// paints, and reads pixels back to measure the darkening. An update must come before the draw,
// since it sets the progress p and with it the radius.
class CircleFaderDrawing : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        FillRect(0, 0, Width, Height, 0xFFFFFFFFu);
    }

    // The scene is white darkened towards black, so one channel is enough to measure it.
    static int Red(uint32_t argb) { return (argb >> 16) & 0xFF; }
};

TEST_F(CircleFaderDrawing, FadeInHalfWayDarkensByThreeQuarters)
{
    CircleFader circle("c");
    Message in("Fade_In");
    in.getVariables().setPoint("pos", IPoint(400, 300));
    circle.AcceptMessage(in);
    circle.Update(0.4f / 0.3f);  // p = 0.5
    circle.Draw();
    // A quarter of 255 is left, about 64.
    EXPECT_NEAR(Red(Pixel(100, 100)), 64, 2);
    EXPECT_NEAR(Red(Pixel(700, 500)), 64, 2);
}

TEST_F(CircleFaderDrawing, FadeOutOpensAHoleOfItsRadiusAroundTheCentre)
{
    CircleFader circle("c");
    Message in("Fade_In");
    in.getVariables().setPoint("pos", IPoint(400, 300));
    circle.AcceptMessage(in);
    circle.AcceptMessage(Message("Fade_Out"));
    circle.Update(0.2f / 0.3f);  // p = 0.25
    const int r = circle.CurrentRadius();
    ASSERT_EQ(r, 114);
    circle.Draw();
    // Outside the circle's square everything is black, in every direction.
    for (const auto& [x, y] : {std::pair<int, int>{400 + r + 5, 300}, {400 - r - 5, 300}, {400, 300 + r + 5},
                               {400, 300 - r - 5}})
        EXPECT_EQ(Red(Pixel(x, y)), 0) << x << "," << y;
    EXPECT_GT(Red(Pixel(400, 300)), 0) << "the centre shows through";
}

}  // namespace
