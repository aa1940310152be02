// The sample installation's kit gallery screen, read with the sample's resource
// list, text table and handler script, and drawn headless.

#include "kit_support.h"

#include "foundation/FileAccess.h"
#include "game/widgets/ExtrasButton.h"
#include "game/widgets/MousePosWidget.h"
#include "game/widgets/ProgressWidget.h"
#include "game/widgets/ScrollableSelectorWidget.h"
#include "game/widgets/SingleTextureWidget.h"
#include "gui/SmoothButton.h"
#include "render/Texture.h"

namespace {

// Opens the sample installation for each test. The log capture is a member, so it exists before
// SetUp runs and also holds what is logged while the sample is opened.
class GallerySample : public kittest::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        OpenSample();
    }
    void TearDown() override
    {
        // The group is released while the set-up of KitTest still stands.
        Core::resourceManager.ReleaseGroup("Common");
        KitTest::TearDown();
    }

    guitest::LogCapture log_;
};

TEST_F(GallerySample, SampleScreensHaveTheGalleryButton)
{
    Core::gui.LoadLayers("Layers/SampleScreens.xml");
    Layer* start = Core::gui.GetLayer("SampleScreens", false);
    ASSERT_NE(start, nullptr);
    // The cast gives null both for an absent widget and for one of another type, so one check
    // covers both.
    auto* gallery = dynamic_cast<GUI::SmoothButton*>(start->getWidget("Gallery"));
    ASSERT_NE(gallery, nullptr);
    EXPECT_FALSE(gallery->GetText().IsEmpty());
}

TEST_F(GallerySample, GalleryHoldsItsWidgets)
{
    Core::gui.LoadLayers("Layers/KitGallery.xml");
    Layer* layer = Core::gui.getLayer("KitGallery");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(log_.Count("Unknown widget type"), 0);
    // A button without its texture logs under this word, so a count of 0 also shows that its
    // picture was found.
    EXPECT_EQ(log_.Count("ExtrasButton"), 0);
    auto* selector = dynamic_cast<ScrollableSelectorWidget*>(layer->getWidget("Profiles"));
    auto* progress = dynamic_cast<ProgressWidget*>(layer->getWidget("Progress"));
    auto* badge = dynamic_cast<SingleTextureWidget*>(layer->getWidget("Badge"));
    auto* extras = dynamic_cast<GUI::ExtrasButton*>(layer->getWidget("ReadMe"));
    ASSERT_NE(selector, nullptr);
    ASSERT_NE(progress, nullptr);
    ASSERT_NE(badge, nullptr);
    ASSERT_NE(extras, nullptr);
    EXPECT_NE(dynamic_cast<MousePosWidget*>(layer->getWidget("Mouse")), nullptr);
    ASSERT_NE(badge->GetTexture(), nullptr);
    // The position is the picture's lower left corner, so half its size leads to the middle;
    // whole-number division drops an odd pixel.
    EXPECT_EQ(badge->GetPosition() + IPoint(badge->GetTexture()->width / 2, badge->GetTexture()->height / 2),
              IPoint(600, 440))
        << "centred on its place";
    EXPECT_EQ(extras->GetLink(), "Docs\\ReadMe.txt");
    EXPECT_EQ(ResolveDiskPath(extras->GetLink()), "Docs/ReadMe.txt") << "the document is in the sample";

    layer->AcceptMessage(Message("Layer", "Init"));
    ASSERT_EQ(selector->GetItems().size(), 1u) << "no profiles in the sample's player file";
    // The handler script answers this press by moving the bar. Five more presses bring the target
    // back to the value after the first.
    layer->AcceptMessage(Message("Raise", "press"));
    EXPECT_FLOAT_EQ(progress->GetTarget(), 0.25f);
    for (int i = 0; i < 5; ++i)
        layer->AcceptMessage(Message("Raise", "press"));
    EXPECT_FLOAT_EQ(progress->GetTarget(), 0.25f) << "past 1 it starts again";

    // The textures must be on the device before the layer is drawn, or the badge's middle could
    // not be probed.
    Core::resourceManager.UploadGroup("Common");
    layer->Draw();
    EXPECT_NE(Pixel(600, 440), kittest::kBlack);
}

}  // namespace
