// The fading picture: its queue, its timing and the cross-fade on screen.

#include <gtest/gtest.h>

#include "gui/FadingPicture.h"
#include "gui/TText.h"
#include "gui_support.h"

namespace {

using Textures = std::list<Render::Texture*>;

TEST(FadingPictureQueue, ChangesToQueuedAndShownPictures)
{
    Render::Texture a, b, c, d;
    FadingPicture picture(&a);
    picture.ChangeTexture(&a);
    EXPECT_FALSE(picture.IsChanging());

    picture.ChangeTexture(&b);
    picture.ChangeTexture(&c);
    picture.ChangeTexture(&d);
    picture.ChangeTexture(&c);  // c and all behind it go, then c comes back
    EXPECT_EQ(picture.GetQueuedTextures(), (Textures{&b, &c}));
    picture.ChangeTexture(&a);  // shown, but something is queued
    EXPECT_EQ(picture.GetQueuedTextures(), (Textures{&b, &c, &a}));
    picture.ChangeTexture(&b);
    EXPECT_EQ(picture.GetQueuedTextures(), (Textures{&b}));
    EXPECT_EQ(picture.GetTexture(), &a);

    picture.Reset(&d);
    EXPECT_FALSE(picture.IsChanging());
    EXPECT_EQ(picture.GetTexture(), &d);
}

TEST(FadingPictureQueue, CaptionFormsSkipTheRulesForNoPicture)
{
    TText first("one");
    TText second("two");
    FadingPicture picture = FadingPicture::FadingPictureWithText(nullptr, &first, IPoint(0, 0));
    picture.ChangeTextureWithText(nullptr, &second, IPoint(0, 0));
    picture.ChangeTextureWithCaption(nullptr, "three", "default", IPoint(0, 0), 1.0f, 0xFFFFFFFFu);
    EXPECT_EQ(picture.GetQueueLength(), 2u);

    // The plain form compares null pictures too.
    FadingPicture plain(nullptr);
    plain.ChangeTexture(nullptr);
    EXPECT_FALSE(plain.IsChanging());

    Render::Texture a;
    FadingPicture shown(&a);
    shown.ChangeTextureWithText(&a, &first, IPoint(0, 0));
    EXPECT_FALSE(shown.IsChanging());
}

TEST(FadingPictureQueue, ChangeEndsInTwoUpdates)
{
    Render::Texture a, b;
    FadingPicture picture(&a);
    picture.Update(0.1f);
    EXPECT_EQ(picture.GetFadePosition(), 1.0f);  // nothing queued: nothing moves

    picture.ChangeTexture(&b);
    picture.Update(0.1f);
    EXPECT_NEAR(picture.GetFadePosition(), 0.3f, 1e-6);
    EXPECT_EQ(picture.GetTexture(), &a);
    picture.Update(0.1f);
    EXPECT_EQ(picture.GetTexture(), &b);
    EXPECT_EQ(picture.GetFadePosition(), 1.0f);
    EXPECT_FALSE(picture.IsChanging());
}

using FadingPictureDrawing = guitest::FontTest;

std::unique_ptr<Render::Texture> Solid(uint32_t argb)
{
    auto texture = texturetest::MakeTexture(16, 16, [argb](int, int) { return argb; });
    texture->Upload();
    return texture;
}

void ExpectColor(uint32_t pixel, int r, int g, int b)
{
    EXPECT_NEAR(static_cast<int>(pixel >> 16 & 0xFF), r, 3);
    EXPECT_NEAR(static_cast<int>(pixel >> 8 & 0xFF), g, 3);
    EXPECT_NEAR(static_cast<int>(pixel & 0xFF), b, 3);
}

TEST_F(FadingPictureDrawing, CrossFadeKeepsTheMoreVisiblePictureUnderneath)
{
    const auto red = Solid(0xFFFF0000u);
    const auto green = Solid(0xFF00FF00u);
    FadingPicture picture(red.get());
    picture.SetFadeSpeed(1.0f);
    picture.ChangeTexture(green.get());

    picture.Update(0.25f);
    picture.Draw(IPoint(100, 100));
    ExpectColor(Pixel(108, 108), 191, 64, 0);

    picture.Update(0.5f);
    picture.Draw(IPoint(200, 100));
    ExpectColor(Pixel(208, 108), 64, 191, 0);

    picture.SetAlpha(0.5f);
    picture.Update(0.25f);
    picture.Draw(IPoint(300, 100));
    ExpectColor(Pixel(308, 108), 0, 128, 0);
}

TEST_F(FadingPictureDrawing, ItemWithoutPictureDrawsItsCaption)
{
    TText text("ab", "align=left valign=bottom");
    FadingPicture withText = FadingPicture::FadingPictureWithText(nullptr, &text, IPoint(10, 0));
    withText.Draw(IPoint(100, 100));
    ExpectColor(Pixel(115, 105), 255, 255, 255);
    ExpectColor(Pixel(105, 105), 0, 0, 0);

    FadingPicture caption =
        FadingPicture::FadingPictureWithCaption(nullptr, "ab", "default", IPoint(50, 0), 1.0f, 0xFF00FF00u);
    caption.SetAlpha(0.5f);
    caption.Draw(IPoint(100, 200));
    ExpectColor(Pixel(141, 205), 0, 128, 0);
    ExpectColor(Pixel(158, 205), 0, 128, 0);
    ExpectColor(Pixel(161, 205), 0, 0, 0);
}

}  // namespace
