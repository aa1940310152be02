// The sample's fade layers on the widest window, shifted by the start-up as
// the game shifts them, drawn on the headless device.

#include "game/app/GameMain.h"
#include "game/app/MyApplication.h"
#include "game/state/GameInfo.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "gui/Widget.h"
#include "gui/widget_support.h"
#include "render/ResourceManagerImpl.h"
#include "render/device_fixture.h"
#include "support/TempFolder.h"

#include <filesystem>

namespace {

// Draws the sample's black cover on a window 1116 by 600 and reads the frame back to prove that
// nothing shows past it. The fixture opens the window, moves into the sample's folder and builds
// the application, then loads resources, texts and layers in that order; teardown clears the
// layers first and closes the window last. The test shifts the layers by the offset worked out for
// that width before it draws.
constexpr int kWidest = 1116;
constexpr int kHeight = 600;

class SampleFades : public ::testing::Test {
protected:
    void SetUp() override
    {
        window_ = OpenDeviceWindow(kWidest, kHeight);
        ASSERT_TRUE(window_);
        saved_ = std::filesystem::current_path();
        // The resource, text and layer names below are relative, so they resolve only from this
        // folder.
        std::filesystem::current_path(VANTOREL_SAMPLE_DIR);
        guitest::EnsureLuaState();
        gameInfo_ = std::make_unique<GameInfo>();
        gameInfo_->SetSaveFolder(save_.Path());
        app_ = std::make_unique<MyApplication>(*gameInfo_, false);
        app_->SetSaveTextureInfo(false);
        app_->RegisterTypes();
        // As the preload script: the covers' pictures, then the covers.
        Core::resourceManager.LoadResourceFile("LoadScreenResources.xml");
        Core::resourceManager.LoadResourceFile("Resources.xml");
        ASSERT_TRUE(Core::resourceManager.LoadTextTableXml("Texts.xml"));
        Core::gui.LoadLayers("Layers/Fades.xml");
    }
    void TearDown() override
    {
        Core::screen.Clear();
        Core::gui.Clear();
        app_.reset();
        gameInfo_.reset();
        std::filesystem::current_path(saved_);
        CloseDeviceWindow(window_);
    }

    std::unique_ptr<Platform::GLWindow> window_;
    std::filesystem::path saved_;
    testsupport::TempFolder save_{"vantorel-fades-"};
    std::unique_ptr<GameInfo> gameInfo_;
    std::unique_ptr<MyApplication> app_;
};

TEST_F(SampleFades, TheShiftedCrossCoversTheWholeWidestWindow)
{
    ASSERT_TRUE(Core::gui.IsLayerLoaded("Cross"));
    app_->OffsetLayers(LayerOffsetForWidth(kWidest));
    Core::gui.getLayer("Cross")->getWidget("BlackScreen")->setColor(Color(0, 0, 0, 255));
    Core::screen.pushLayer("Cross");
    // White goes under the black cover, so a pixel with any colour bit left counts as uncovered;
    // the masks below ignore alpha.
    FillDeviceRect(0, 0, kWidest, kHeight, 0xFFFFFFFFu);
    Core::screen.Draw();
    const Render::FrameImage frame = Render::ReadFrame(0, 0, kWidest, kHeight);
    ASSERT_EQ(frame.width, kWidest);
    int uncovered = 0;
    for (int y = 0; y < kHeight; y += 7)
        for (int x = 0; x < kWidest; ++x)
            uncovered += (frame.At(x, y) & 0xFFFFFFu) != 0;
    // Steps of 7 end at row 595, so the bottom row, 599, is looked at only here, in its two
    // corners.
    for (const auto& [x, y] : {std::pair<int, int>{0, 0}, {kWidest - 1, 0}, {0, kHeight - 1}, {kWidest - 1, kHeight - 1}})
        uncovered += (frame.At(x, y) & 0xFFFFFFu) != 0;
    EXPECT_EQ(uncovered, 0);
}

}  // namespace
