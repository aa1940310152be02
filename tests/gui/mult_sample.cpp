// The sample installation's layered animation and the additions to its
// stock-widget screen, read with the sample's resource list and text table.

#include "stock_support.h"

#include "app/LuaRuntime.h"
#include "foundation/foundation_bindings.h"
#include "gui/DelegateWidget.h"
#include "gui/LayeredAnimation.h"
#include "gui/RoundButton.h"
#include "gui/ScreenImpl.h"
#include "gui/TimeFactorWidget.h"
#include "gui/gui_bindings.h"
#include "gui/layered_animation_bindings.h"
#include "particles/EffectLibrary.h"

namespace {

// Runs the sample's own files through the real loaders. The Lua state outlives each test, while
// resources, text table and effects are loaded anew every time.
class MultSample : public stocktest::StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        // Registration is tied to creating the state, so the second test reuses the classes and
        // globals of the first.
        if (!Lua_MainState) {
            Lua_CreateState();
            RegisterValueScriptClasses(Lua_MainState);
            RegisterMessageScriptClasses(Lua_MainState);
            RegisterGuiScriptClasses(Lua_MainState);
            RegisterScreenScriptClass(Lua_MainState);
            RegisterLayeredAnimationScriptApi(Lua_MainState);
            RegisterGuiGlobals(Lua_MainState);
            Bind::Module(Lua_MainState).global("Screen", &Core::screen);
            Bind::Module(Lua_MainState).def("Log_WriteMessage", [](const std::string& line) { LogMessage(line); });
        }
        // The file names below, and the layer paths in the tests, are relative, so the directory
        // must change before the first load.
        std::filesystem::current_path(VANTOREL_SAMPLE_DIR);
        Core::resourceManager.LoadResourceFile("Resources.xml");
        ASSERT_TRUE(Core::resourceManager.LoadTextTableXml("Texts.xml"));
        EffectLibrary::Instance().Load("Effects.xml", "Common");
    }
    void TearDown() override
    {
        Core::screen.Clear();
        // The effects were loaded with the group "Common", so they are cleared before that group
        // is released. The base class is torn down last.
        EffectLibrary::Instance().Clear();
        Core::resourceManager.ReleaseGroup("Common");
        Core::resourceManager.ReleaseGroup("Mult");
        StockTest::TearDown();
    }

    // The mask drops alpha, so an opaque black pixel still counts as black.
    static void ExpectNotBlack(uint32_t pixel, const char* what) { EXPECT_NE(pixel & 0xFFFFFFu, 0u) << what; }

    // Built with the fixture, ahead of SetUp, so its counts take in the loading as well as the
    // test body.
    guitest::LogCapture log_;
};

TEST_F(MultSample, TheCartoonPlaysInItsFrame)
{
    Core::gui.LoadLayers("Layers/Mult.xml");
    Layer* layer = Core::gui.getLayer("Mult");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(log_.Count("Unknown widget type"), 0);
    auto* cartoon = dynamic_cast<LayeredAnimation*>(layer->getWidget("Mult"));
    ASSERT_NE(cartoon, nullptr);

    Core::resourceManager.UploadGroup("Mult");
    layer->AcceptMessage(Message("Layer", "Init"));
    // The set is dereferenced next, so the test must stop here if the upload failed.
    ASSERT_TRUE(cartoon->IsUploaded());
    LayerSet& set = *cartoon->GetSet();
    EXPECT_EQ(set.name, "Cartoon");
    ASSERT_EQ(set.layers.size(), 3u);
    // A cast to a reference throws on the wrong type, so this line checks both the object's class
    // and that its effect was found.
    EXPECT_NE(dynamic_cast<LoEffect&>(*set.getLayer("sky")->getObject("glow")).GetEffect(), nullptr);
    EXPECT_NE(dynamic_cast<LoAnimation&>(*set.getLayer("ground")->getObject("counter")).GetAnimation(), nullptr);

    Core::kernel.AttachPending();
    // Ten steps of 0.1 play one second of the cartoon. Drawing every frame also brings out script
    // or lookup errors that the log counts below would catch.
    for (int frame = 0; frame < 10; ++frame) {
        Core::kernel.Update(0.1f);
        layer->Draw();
    }
    EXPECT_EQ(log_.Count("LUA Error"), 0);
    EXPECT_EQ(log_.Count("Not found"), 0);
    EXPECT_EQ(cartoon->QueryState(Message("GetCurrentScene")).getIntegerParam(), 1);
    EXPECT_GT(set.getLayer("sky")->getObject("sun")->y, 60.0f);
    EXPECT_TRUE(set.getLayer("clouds")->getObject("cloud")->isVisible);

    // The dusk sky fills the window; the frame covers the rest.
    ExpectNotBlack(Pixel(400, 330), "scene");
    ExpectNotBlack(Pixel(60, 300), "frame");
    const uint32_t sky = Pixel(400, 330) & 0xFFFFFFu;
    // Pixels hold red in bits 16 to 23 and blue in the lowest eight; the shift binds tighter than
    // the mask.
    EXPECT_GT(sky & 0xFF, sky >> 16 & 0xFF);  // blue over red

    layer->AcceptMessage(Message("Layer", "Deinit"));
    // Deinit undoes the upload, but the player remains and can still be asked for its state.
    EXPECT_FALSE(cartoon->IsUploaded());
    EXPECT_TRUE(cartoon->GetPlayer()->paused);
}

TEST_F(MultSample, StockScreenHasTheRoundButtonSpeedWidgetAndDelegate)
{
    Core::gui.LoadLayers("Layers/StockWidgets.xml");
    EXPECT_EQ(log_.Count("Unknown widget type"), 0);
    Layer* layer = Core::gui.getLayer("StockWidgets");
    ASSERT_NE(layer, nullptr);
    auto* round = dynamic_cast<GUI::RoundButton*>(layer->getWidget("Round"));
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(round->GetRadius(), 48);
    EXPECT_EQ(round->GetBoardOffset(), IPoint(-16, -16));
    EXPECT_TRUE(round->IsRotated());
    EXPECT_NE(dynamic_cast<GUI::TimeFactorWidget*>(layer->getWidget("Speed")), nullptr);

    Layer* overlay = Core::gui.getLayer("StockWidgetsDelegate");
    ASSERT_NE(overlay, nullptr);
    auto* delegate = dynamic_cast<GUI::DelegateWidget*>(overlay->getWidget("ToRound"));
    ASSERT_NE(delegate, nullptr);
    // The round button takes no press offered this way; its layer is found,
    // so nothing is logged.
    const int lines = log_.Count("StockWidgets");
    EXPECT_FALSE(delegate->MouseDown(IPoint(340, 100)));
    // Compared with the earlier count and not with zero, so lines logged while loading do not
    // matter.
    EXPECT_EQ(log_.Count("StockWidgets"), lines);

    // The message goes to the layer, not to the button. 40 of 100 arrives as 102 of 255, which is
    // a factor of 0.4.
    layer->AcceptMessage(Message("Volume", 40));
    EXPECT_FLOAT_EQ(round->GetBlendFactor(), 102.0f / 255.0f);
}

}  // namespace
