// Texts and screens that the layer check cannot measure, drawn headless from
// the sample's own data and read back:
//  - every text the sample shows in a speech bubble reads on the bubble's
//    plate (contrast ratio at least 3, as the layer check asks) and lies
//    inside it, the click hint's line clear of the bottom edge;
//  - the minigames' grid of buttons stands in the middle of the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/LuaRuntime.h"
#include "field/harness/PlayHarness.h"
#include "game/widgets/SpeechWindow.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/TText.h"
#include "gui/Widget.h"
#include "render/FrameCapture.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"

namespace {

using fieldharness::PlayHarness;

int ChannelDistance(std::uint32_t a, std::uint32_t b)
{
    int d = 0;
    for (int shift : {0, 8, 16})
        d = std::max(d, std::abs(int((a >> shift) & 0xFFu) - int((b >> shift) & 0xFFu)));
    return d;
}

double Luminance(std::uint32_t argb)
{
    auto channel = [argb](int shift) {
        const double c = double((argb >> shift) & 0xFFu) / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(16) + 0.7152 * channel(8) + 0.0722 * channel(0);
}

double Contrast(std::uint32_t a, std::uint32_t b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Draws over black what the callback draws, and reads it back.
template <typename Drawing>
Render::FrameImage DrawOverBlack(Drawing draw)
{
    Render::RenderDeviceImpl& device = *Render::device;
    device.ResetViewport();
    device.BeginScene();
    device.ResetViewportToTarget();
    device.Begin2D();
    device.EnableTexturing(true);
    device.SetColorARGB(0xFFFFFFFFu);
    draw();
    device.End2D();
    Render::FrameImage image = Render::ReadFrame();
    device.EndScene();
    return image;
}

class CustomTexts : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(game.Start(3)); }
    PlayHarness game;
};

TEST_F(CustomTexts, BubbleTextsReadOnThePlateAndStayInIt)
{
    const char* const ids[] = {"FaerieHintHello",    "S62FeaturesFaerieHint", "QuestFaerieHintAir",
                               "QuestFaerieHintFire", "QuestFaerieHintEarth",  "QuestFaerieHintWater",
                               "WizardHello",        "WizardWelcomeBack",     "WizardProgress",
                               "WizardIdle1",        "WizardIdle2"};
    for (const char* id : ids) {
        SCOPED_TRACE(id);
        std::shared_ptr<TText> text = Core::resourceManager.GetSharedText(id);
        ASSERT_TRUE(text && !text->IsEmpty());
        // As a faerie's hint that waits for a click opens it.
        SpeechWindow bubble;
        bubble.Reset(true);
        bubble.SetText(text.get());
        bubble.SetExtraHeight(25);
        bubble.Show();
        bubble.SetSide(SpeechWindow::RightOfAnchor);
        bubble.SetAnchor(IPoint(20, 300), math::Vector3(0, 0, 0));
        bubble.Update(1.0f);
        bubble.Update(0.0f);
        ASSERT_TRUE(bubble.IsShown());
        const Render::FrameImage image = DrawOverBlack([&] { bubble.Draw(); });
        if (const char* dump = std::getenv("VANTOREL_LAYOUT_DUMP"))
            Render::SaveFramePng(image, std::string(dump) + "/bubble_" + id + ".png");
        ASSERT_GT(image.width, 0);

        // The bubble right of its anchor at full scale covers this box; the
        // frame's rim takes at most 4 pixels of its sides and 2 of its foot.
        const IRect box(bubble.GetAnchor().x + 26, bubble.GetAnchor().y - 29, bubble.GetWidth() + 106,
                        bubble.GetHeight());
        const int rim = 5;
        // The plate: the bubble's picture at its 0.9 alpha over black.
        const std::uint32_t plate = image.At(box.x + 12, box.y + 24);
        ASSERT_GT(Luminance(plate), 0.5) << std::hex << plate;
        // The ink: what is off the plate inside the rim, but for the black
        // that the frame's tiles leave between them.
        int ink = 0, outside = 0, lowest = image.height;
        std::uint32_t darkest = plate;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const std::uint32_t p = image.At(x, y);
                if (x < box.x || x >= box.x + box.width || y < box.y || y >= box.y + box.height) {
                    outside += (p & 0xFFFFFFu) != 0;
                } else if (x >= box.x + rim && x < box.x + box.width - rim && y >= box.y + 3 && y < box.y + box.height - rim &&
                           ChannelDistance(p, plate) > 40 && (p & 0xFFFFFFu) != 0) {
                    ++ink;
                    lowest = std::min(lowest, y);
                    if (Luminance(p) < Luminance(darkest))
                        darkest = p;
                }
            }
        EXPECT_GT(ink, 50) << "the text and the click hint on the plate";
        EXPECT_GE(Contrast(darkest, plate), 3.0) << std::hex << darkest << " on " << plate;
        EXPECT_EQ(outside, 0) << "pixels drawn past the bubble";
        EXPECT_GE(lowest, box.y + rim) << "the lowest line lies on the bottom edge";
    }
}

TEST_F(CustomTexts, TheMinigamesGridStandsInTheMiddle)
{
    Lua_DoString("LoadLayersOnce('Layers/Minigames.xml')");
    Layer* layer = Core::gui.getLayer("Minigames");
    ASSERT_NE(layer, nullptr);
    int left = 10000, right = -10000, bottom = 10000, top = -10000, buttons = 0;
    for (const auto& owned : layer->GetWidgets()) {
        const GUI::Widget* widget = owned.get();
        if (widget->GetName() == "Backdrop" || widget->GetName() == "Back" || widget->GetWidth() <= 0)
            continue;
        const IPoint at = widget->GetAncestorsOffset() + widget->GetPosition();
        left = std::min(left, at.x);
        right = std::max(right, at.x + widget->GetWidth());
        bottom = std::min(bottom, at.y);
        top = std::max(top, at.y + widget->GetHeight());
        ++buttons;
    }
    ASSERT_GE(buttons, 7);
    EXPECT_NEAR((left + right) / 2.0, PlayHarness::kWidth / 2.0, 1.0) << left << " .. " << right;
    EXPECT_NEAR((bottom + top) / 2.0, PlayHarness::kHeight / 2.0, 1.0) << bottom << " .. " << top;
}

}  // namespace
