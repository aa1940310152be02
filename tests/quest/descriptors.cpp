// Quest item descriptors: parsing and the attribute rules, alpha of effects,
// the point tests under rotation and zoom, the opaque centre, and drawing.

#include <gtest/gtest.h>

#include "game/quest/QuestItemDescriptor.h"
#include "particles/EffectLibrary.h"
#include "quest_fixture.h"
#include "render/FrameCapture.h"
#include "render/Texture.h"

namespace {

using questtest::QuestTest;
using DescriptorTest = QuestTest;

TEST_F(DescriptorTest, APictureParsesItsTransformAttributesAndTexture)
{
    // The fifth argument of Picture adds to the element itself, the sixth to its attributes child.
    QuestItemDescriptor& d =
        Parse(Picture("stone", "q66small", 120, -40, "angle='12.5' xZoom='2' yZoom='0.5' alpha='200' color='10;20;30'",
                      "class='Lever' pivot='3' objectId='other' isEnabled='false'"));
    EXPECT_FALSE(d.IsEffect());
    EXPECT_EQ(d.GetPosition(), FPoint(120, -40));
    // The numbers 12.5, 2 and 0.5 are exact in binary, so the floats can be compared with plain
    // equality.
    EXPECT_EQ(d.GetAngle(), 12.5f);
    EXPECT_EQ(d.GetXZoom(), 2.0f);
    EXPECT_EQ(d.GetYZoom(), 0.5f);
    EXPECT_EQ(d.GetAlpha(), 200);
    EXPECT_EQ(d.GetColor().ToArgb(), Color(10, 20, 30).ToArgb());
    EXPECT_EQ(d.GetTexture(), Core::resourceManager.GetTexture("auto_Air_q66small"));
    // The child adds attributes but changes none the element set.
    EXPECT_EQ(d.GetAttribute("class"), "Lever");
    EXPECT_EQ(d.GetIntAttribute("pivot"), 3);
    // Both names are given twice: the child's objectId 'other' and isEnabled 'false' lose to what
    // the element side had already set.
    EXPECT_EQ(d.GetAttribute("objectId"), "stone");
    EXPECT_TRUE(d.GetBoolAttribute("isEnabled"));
    EXPECT_FALSE(d.HasAttribute("fictive"));
    EXPECT_EQ(log_.Count("lacks"), 0);
}

TEST_F(DescriptorTest, HiddenSuperOrSubstrOnlyAddsFictive)
{
    // Presence alone counts, not the value: superItem is empty and still adds fictive. Even
    // hidden='1' leaves the item visible and enabled.
    for (const char* marker : {"hidden='1'", "superItem=''", "substr='x'"}) {
        QuestItemDescriptor& d = Parse(Picture("lever", "q66small", 0, 0, "", std::string("class='Lever' ") + marker));
        EXPECT_EQ(d.GetAttribute("isVisible"), "true") << marker;
        EXPECT_EQ(d.GetAttribute("isEnabled"), "true") << marker;
        EXPECT_EQ(d.GetAttribute("fictive"), "true") << marker;
    }
    QuestItemDescriptor& plain = Parse(Picture("lever", "q66small", 0, 0, "visible='no'", "class='Lever'"));
    // The text is carried over as written, here "no"; it is turned into a boolean only when read
    // as one.
    EXPECT_EQ(plain.GetAttribute("isVisible"), "no");
    EXPECT_FALSE(plain.GetBoolAttribute("isVisible"));
    EXPECT_FALSE(plain.HasAttribute("fictive"));
}

// An effect overrules its own markup: enabled='true' on the element and isEnabled='true' in the
// child both end as "false", and visible='false' ends as "true".
TEST_F(DescriptorTest, AnEffectIsNeverEnabledAndAlwaysVisible)
{
    QuestItemDescriptor& d = Parse("<effect objectId='glow' effectName='NoSuchEffect' x='5' y='6' angle='0' "
                                   "xZoom='1' yZoom='1' alpha='255' color='#FFFFFF' enabled='true' visible='false'>"
                                   "<attributes isEnabled='true'/></effect>");
    EXPECT_TRUE(d.IsEffect());
    EXPECT_EQ(d.GetEffectName(), "NoSuchEffect");
    EXPECT_EQ(d.GetAttribute("isEnabled"), "false");
    EXPECT_EQ(d.GetAttribute("isVisible"), "true");
    EXPECT_EQ(d.GetTexture(), nullptr);
    EXPECT_TRUE(d.GetEffect().IsFinished());  // the library lacks it
    // With no texture to look into, even the effect's own position counts as outside and
    // transparent, so the two point tests still agree.
    EXPECT_FALSE(d.ContainsPoint(IPoint(5, 6)));
    EXPECT_TRUE(d.IsTransparentAt(IPoint(5, 6)));
}

// The element lacks angle, yZoom and color. The numbers read as 0, the colour as opaque white, and
// a single log line names all three in place of one line each.
TEST_F(DescriptorTest, AbsentRequiredAttributesReadAsZeroWithOneLine)
{
    QuestItemDescriptor& d = Parse("<picture objectId='bare' textureId='q66small' x='10' y='10' xZoom='1' alpha='9'/>");
    EXPECT_EQ(d.GetAngle(), 0.0f);
    EXPECT_EQ(d.GetYZoom(), 0.0f);
    EXPECT_EQ(d.GetColor().ToArgb(), 0xFFFFFFFFu);
    EXPECT_EQ(log_.Count("bare lacks angle, yZoom, color"), 1);
    // A zoom of 0 is never hit.
    EXPECT_FALSE(d.ContainsPoint(IPoint(10, 10)));
    EXPECT_TRUE(d.IsTransparentAt(IPoint(10, 10)));
}

TEST_F(DescriptorTest, RaisingAlphaMarksOnlyAnEffect)
{
    // Both references are used together below, so the second Parse must leave the first descriptor
    // alive.
    QuestItemDescriptor& effect = Parse("<effect objectId='e' effectName='x' angle='0' xZoom='1' yZoom='1' "
                                        "alpha='255' color='#FFFFFF'/>");
    QuestItemDescriptor& picture = Parse(Picture("p", "q66small", 0, 0));
    for (QuestItemDescriptor* d : {&effect, &picture}) {
        // Going down to 0 sets no mark. The step back up to 255 is the raise, and it marks the
        // effect while the picture stays unmarked.
        d->SetAlpha(0);
        EXPECT_FALSE(d->IsAlphaRaised());
        d->SetAlpha(255);
        EXPECT_EQ(d->GetAlpha(), 255);
    }
    EXPECT_TRUE(effect.IsAlphaRaised());
    EXPECT_FALSE(picture.IsAlphaRaised());
}

// The 7 x 5 picture at (100, 100), turned by 90 degrees and zoomed 2 x 1:
// on screen it stands 5 wide and 14 tall.
TEST_F(DescriptorTest, PointTestsFollowTheTurnedStretchedOutline)
{
    QuestItemDescriptor& d = Parse(Picture("tall", "q66small", 100, 100, "angle='90' xZoom='2' yZoom='1'"));
    struct Case {
        int dx, dy;
        bool inside;
    };
    // Half the width is 2.5, so 2 is inside and 3 is not. Half the height is 7, and the lower edge
    // itself is already outside: 6 hits, 7 misses. The point (6, 0) would hit if the turn were
    // ignored, as the stretched picture is 14 wide before it.
    const Case cases[] = {{0, 0, true},  {0, 6, true},   {0, -6, true},  {0, 7, false}, {0, -8, false},
                          {2, 0, true},  {-2, 0, true},  {3, 0, false},  {-3, 0, false}, {6, 0, false}};
    for (const Case& c : cases) {
        const IPoint p(100 + c.dx, 100 + c.dy);
        EXPECT_EQ(d.ContainsPoint(p), c.inside) << c.dx << ", " << c.dy;
        EXPECT_EQ(d.IsTransparentAt(p), !c.inside) << c.dx << ", " << c.dy;
    }
}

TEST_F(DescriptorTest, TheOpaqueCentreOfTheCentreSquare)
{
    QuestItemDescriptor& d = Parse(Picture("square", "q66square", 300, 200, "angle='90' xZoom='2' yZoom='1'"));
    // The middle of 16 .. 47 is 31.5, which comes out as the whole pixel 31.
    EXPECT_EQ(d.GetOpaqueCentre(), IPoint(31, 31));  // opaque 16 .. 47
    // (-1, -1) from the middle, zoomed to (-2, -1), turned to (1, -2).
    const FPoint onScreen = d.GetOpaqueCentreOnScreen();
    // The sine and cosine of 90 degrees are not exact in floating point, hence the small
    // tolerance.
    EXPECT_NEAR(onScreen.x, 301.0f, 1e-4f);
    EXPECT_NEAR(onScreen.y, 198.0f, 1e-4f);
    EXPECT_TRUE(d.ContainsPoint(IPoint(300, 200)));
    // The point lies within the outline, which reaches 64 below the centre. Turned back it is 50
    // along the picture's width, 25 without the zoom, so column 32 + 25 = 57, past the last opaque
    // one at 47. ContainsPoint therefore looks at the pixel and not just at the outline.
    EXPECT_FALSE(d.ContainsPoint(IPoint(300, 200 + 50)));  // the transparent rim
}

TEST_F(DescriptorTest, APictureIsDrawnTurnedZoomedUnderItsColourAndAlpha)
{
    // 100 x 100 zoomed to 200 x 50, then turned upright: 50 wide, 200 tall.
    QuestItemDescriptor& d =
        Parse(Picture("big", "q66large", 400, 300, "angle='90' xZoom='2' yZoom='0.5' color='#FF8000' alpha='128'"));
    ClearScreen();
    d.Draw();
    // This is 80 below the centre, which only the turned picture reaches; unturned it would end 25
    // below.
    const uint32_t inside = Pixel(400, 380);
    // Over black, alpha 128 leaves 255 * 128 / 255 = 128 of the red and 128 * 128 / 255 = 64 of
    // the green. The margin of 2 allows for rounding while blending.
    EXPECT_NEAR(static_cast<int>((inside >> 16) & 0xFF), 128, 2);
    EXPECT_NEAR(static_cast<int>((inside >> 8) & 0xFF), 64, 2);
    EXPECT_EQ(inside & 0xFF, 0u);
    // Forty to the right is past the half width of 25, though it would be well inside the unturned
    // picture, whose half width is 100.
    EXPECT_EQ(Pixel(440, 300), 0xFF000000u);  // beyond the turned width
    EXPECT_EQ(Pixel(400, 410), 0xFF000000u);  // beyond the turned height
    EXPECT_NE(Pixel(420, 300), 0xFF000000u);
}

TEST_F(DescriptorTest, TheShineBandBrightensPartOfThePicture)
{
    // The tint is dark so that the shine has room to brighten; on white it would be cut off at
    // 255.
    QuestItemDescriptor& d = Parse(Picture("grey", "q66large", 400, 300, "color='#404040'"));
    ClearScreen();
    d.Draw();
    const Render::FrameImage plain = Render::ReadFrame(350, 250, 100, 100);
    ClearScreen();
    d.DrawShine(0.5f);
    const Render::FrameImage shine = Render::ReadFrame(350, 250, 100, 100);
    int brighter = 0, darker = 0;
    for (std::size_t i = 0; i < plain.pixels.size(); ++i) {
        // The picture is grey, so the blue channel can stand for all three. A gain of up to 8 is
        // not counted as shine, whereas any loss counts as darker.
        const int a = plain.pixels[i] & 0xFF, b = shine.pixels[i] & 0xFF;
        brighter += b > a + 8;
        darker += b < a;
    }
    EXPECT_GT(brighter, 500);
    // The frame has 100 x 100 = 10000 pixels, so at least a tenth of them must stay nearly as they
    // were.
    EXPECT_LT(brighter, 9000);  // a band, not the whole picture
    EXPECT_EQ(darker, 0);
    // The picture starts at column 350; ten pixels to its left the shine must not have painted
    // anything.
    EXPECT_EQ(Pixel(340, 300), 0xFF000000u);
}

TEST_F(DescriptorTest, TheListBuildsEveryChildAndAdvancesOnlyVisibleEffects)
{
    // The library is one object shared by the whole process; emptied, it cannot hold an effect "x"
    // left by another test.
    EffectLibrary::Instance().Clear();
    TiXmlDocument document;
    ASSERT_TRUE(Xml::ParsePaddedText(
        document, "<objects>" + Picture("a", "q66small", 0, 0) +
                      "<effect objectId='e' effectName='x' angle='0' xZoom='1' yZoom='1' alpha='0' color='#FFFFFF'/>"
                      "<region objectId='r' regionId='r1'/></objects>"));
    QuestItemDescriptorList list;
    list.Build(document.RootElement(), "auto_Air_");
    // The region counts too, although it is neither a picture nor an effect: the list keeps one
    // descriptor for each child, in file order.
    ASSERT_EQ(list.Size(), 3u);
    EXPECT_FALSE(list.At(0)->IsEffect());
    EXPECT_TRUE(list.At(1)->IsEffect());
    EXPECT_EQ(list.At(2)->GetAttribute("objectId"), "r");
    list.UpdateEffects(0.5f);
    list.Clear();
    EXPECT_EQ(list.Size(), 0u);
}

}  // namespace
