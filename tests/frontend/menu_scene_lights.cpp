// The lamp, the pulsing light pictures and the fan of light rays.

#include "menu_support.h"

#include "foundation/files_fixture.h"
#include "game/frontend/MenuLightItems.h"
#include "render/RenderDeviceImpl.h"

namespace {

using Menu::LampLight;
using Menu::LightRays;
using Menu::LightTexture;
using Menu::PuslingItems;

// Loads glowing menu items from one-element lists, steps them by hand and checks their fields, and
// in some tests draws the list and reads pixels back. SetUp adds the pictures first, because the
// items name them when they load. Each load leaves only its own items in the shared list, so a
// reference from LoadOne must not be used after the next load.
class LightItems : public menutest::MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        AddPicture("MenuLamp", 32, 32);
        AddPicture("MenuRay", 128, 64);
        // Fully transparent, so whatever shows when it is drawn does not come from the picture
        // itself.
        AddPicture("MenuClear", 32, 32, [](int, int) { return 0u; });
    }
};

TEST_F(LightItems, ALampOfSpeedZeroKeepsItsFirstCurve)
{
    LampLight& lamp = LoadOne<LampLight>(
        "<LampLight texture='MenuLamp'><Light min='10' max='200' scale='0'/></LampLight>");
    const std::size_t keys = lamp.curve.keys().size();
    EXPECT_GE(keys, 6u);
    EXPECT_LE(keys, 8u);
    EXPECT_EQ(lamp.curve.keys().front().value, 128.0f);
    const float second = lamp.curve.keys()[1].value;
    // Fifty seconds at scale 0 add nothing to the phase, so it never reaches the point where a new
    // curve is made. The second key is compared because a replaced curve would show there.
    for (int i = 0; i < 50; ++i)
        lamp.Update(1.0f);
    EXPECT_EQ(lamp.phase, 0.0f);
    EXPECT_EQ(lamp.curve.keys()[1].value, second);
    EXPECT_NEAR(lamp.Brightness(), 128.0f / 255.0f, 1e-6f);
}

TEST_F(LightItems, AFullLampStartsFromHalfAndEachCurveStartsWhereTheLastEnded)
{
    // With both bounds at 255 the curve's end is known whatever is drawn at random; only the first
    // key, 128, differs.
    LampLight& lamp = LoadOne<LampLight>(
        "<LampLight texture='MenuLamp'><Light min='255' max='255' scale='0.5'/></LampLight>");
    EXPECT_NEAR(lamp.Brightness(), 128.0f / 255.0f, 1e-6f);
    // One second at scale 0.5 adds 0.5 to the phase, so the second call brings it to 1.
    lamp.Update(1.0f);
    lamp.Update(1.0f);  // phase 1: a new curve from the old curve's end
    EXPECT_EQ(lamp.phase, 0.0f);
    EXPECT_EQ(lamp.curve.keys().front().value, 255.0f);
    EXPECT_EQ(lamp.Brightness(), 1.0f);

    // Drawn additively at full opacity over a grey backdrop, then back to blending.
    Clear(0xFF404040u);
    list_.Draw();
    ExpectColor(Pixel(10, 10), 255, 255, 255);
    EXPECT_EQ(Render::device->GetBlendMode(), 0);
}

TEST_F(LightItems, RaysSpreadEvenlyOverTheScatterAngle)
{
    struct Case {
        const char* attributes;
        std::size_t count;
        float first;
        float last;
    };
    // Each ray sits in the middle of an equal share of the angle. Four rays over 8 degrees get 2
    // degrees each, so they run from -4 + 1 = -3 to 3. A single ray points straight ahead, and a
    // negative count gives no rays.
    const Case cases[] = {
        {"", 40, -19.5f, 19.5f},
        {"count='1'", 1, 0.0f, 0.0f},
        {"scatterAngle='20'", 40, -9.75f, 9.75f},
        {"count='4' scatterAngle='8'", 4, -3.0f, 3.0f},
        {"count='0'", 0, 0.0f, 0.0f},
        {"count='-3'", 0, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        LightRays& rays = LoadOne<LightRays>(std::string("<LightRays texture='#MenuRay' ") + c.attributes + "/>");
        ASSERT_EQ(rays.rays.size(), c.count) << c.attributes;
        // An empty vector has no front or back to read.
        if (c.count == 0)
            continue;
        EXPECT_NEAR(rays.rays.front().rayAngle, c.first, 1e-4f) << c.attributes;
        EXPECT_NEAR(rays.rays.back().rayAngle, c.last, 1e-4f) << c.attributes;
        for (const auto& ray : rays.rays) {
            EXPECT_GE(ray.phase, 0.0f);
            EXPECT_LT(ray.phase, 1.0f);
        }
    }
    // The name comes without the leading # here, and the texture must still be found.
    LightRays& defaults = LoadOne<LightRays>("<LightRays texture='MenuRay'/>");
    EXPECT_EQ(defaults.radius, 1000.0f);
    EXPECT_EQ(defaults.scaleUp, 1.0f);
    EXPECT_EQ(defaults.alpha, 1.0f);
    EXPECT_NE(defaults.texture, nullptr);

    // The capture has to exist before the load, since the message about the reduced count is
    // logged while loading.
    files_test::LogCapture log;
    LightRays& many = LoadOne<LightRays>("<LightRays id='fan' texture='MenuRay' count='2000000000'/>");
    EXPECT_EQ(many.rays.size(), 10000u);
    EXPECT_EQ(log.Count("count 2000000000 taken as 10000"), 1);
}

TEST_F(LightItems, RaysAddUpOverBlack)
{
    // One ray at half opacity gives about half its tint; two over the same
    // spot add up to more than alpha blending could ever give.
    const std::string base = "<LightRays texture='MenuRay' radius='0' scatterAngle='0' alpha='0.5'";
    // Zero radius and zero scatter put every ray on the same spot, so a second ray covers the
    // first exactly.
    LoadList(list_, base + " count='1'><Position x='400' y='300'/></LightRays>");
    Clear();
    list_.Draw();
    const uint32_t one = Pixel(440, 300);
    EXPECT_NEAR(int(one >> 16 & 0xFF), 122, 8);
    EXPECT_NEAR(int(one >> 8 & 0xFF), 122, 8);

    LoadList(list_, base + " count='2'><Position x='400' y='300'/></LightRays>");
    Clear();
    list_.Draw();
    const uint32_t two = Pixel(440, 300);
    // Blending two half-opaque rays would give about 122 + 61 = 183; adding them gives about 244.
    EXPECT_GT(int(two >> 16 & 0xFF), 225);
    EXPECT_GT(int(two >> 8 & 0xFF), 225);
    EXPECT_EQ(Render::device->GetBlendMode(), 0);
}

TEST_F(LightItems, OnlyAnAddOfOneIsAdditive)
{
    // The value is cut to a whole number, not rounded, and must then equal 1: 1.9 counts as 1,
    // while 2 is not additive.
    const char* const adds[] = {"1", "2", "0", "", "1.9"};
    for (const char* add : adds) {
        LightTexture& light = LoadOne<LightTexture>(std::string("<LightTexture><attributes id='MenuLamp' min='0' "
                                                                "max='255' time_scale='1' add='") +
                                                    add + "'/></LightTexture>");
        EXPECT_EQ(light.light.additive, std::string(add) == "1" || std::string(add) == "1.9") << add;
    }
    PuslingItems& stars = LoadOne<PuslingItems>(
        "<Stars><light id='MenuLamp' min='0' max='255' t='1' add='2' x='5' y='6'/>"
        "<light id='MenuLamp' min='255' max='255' t='1' add='1' x='0' y='0'/></Stars>");
    ASSERT_EQ(stars.lights.size(), 2u);
    EXPECT_FALSE(stars.lights[0].additive);
    EXPECT_TRUE(stars.lights[1].additive);
    EXPECT_EQ(stars.lights[0].position, IPoint(5, 6));
    EXPECT_EQ(stars.lights[1].alpha, 1.0f);
    EXPECT_TRUE(stars.lights[0].alpha >= 0.0f && stars.lights[0].alpha <= 1.0f);
    // "WindowLights" is the same kind.
    LoadOne<PuslingItems>("<WindowLights/>");
}

TEST_F(LightItems, PulsesStayBetweenTheirBoundsAndMove)
{
    LightTexture& light = LoadOne<LightTexture>(
        "<LightTexture><attributes id='MenuLamp' min='51' max='204' time_scale='1'/></LightTexture>");
    // Starting from the opposite extremes lets the first update set both.
    float low = 1.0f, high = 0.0f;
    for (int i = 0; i < 400; ++i) {
        light.Update(0.1f);
        low = std::min(low, light.light.alpha);
        high = std::max(high, light.light.alpha);
    }
    // The bounds are given out of 255: 51 / 255 = 0.2 and 204 / 255 = 0.8.
    EXPECT_GE(low, 0.2f - 1e-6f);
    EXPECT_LE(high, 0.8f + 1e-6f);
    // A light that stood still would pass both bounds, so the spread over the 40 seconds is
    // checked too.
    EXPECT_GT(high - low, 0.3f);
}

TEST_F(LightItems, TheOutlineShowsInDeveloperModeWithShiftHeld)
{
    GameInfo info;
    LoadList(list_, "<LightTexture><Position x='400' y='300'/><attributes id='MenuClear' min='255' max='255' "
                    "time_scale='1'/></LightTexture>");
    struct Case {
        bool developer;
        bool shift;
    };
    for (const Case c : {Case{false, true}, Case{true, false}, Case{true, true}}) {
        info.SetGlobalBool("DevMode", c.developer);
        Core::Input::State().SetKeyDown(16, c.shift);
        Clear();
        list_.Draw();
        const bool shown = c.developer && c.shift;
        // The first two points lie on the two outline edges that meet at the item's position, the
        // third inside the outline, where the clear picture leaves the black backdrop.
        ExpectColor(Pixel(410, 300), 0, shown ? 255 : 0, 0);
        ExpectColor(Pixel(400, 315), 0, shown ? 255 : 0, 0);
        ExpectColor(Pixel(410, 315), 0, 0, 0);
    }
    // The key state is shared beyond this test, so Shift must not stay down.
    Core::Input::State().SetKeyDown(16, false);
}

}  // namespace
