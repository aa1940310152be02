// The sample installation's ending and cross-promotion panel: their layers,
// effects, pictures and texts, and the way through them by their handlers.

#include "MainMenuFixture.h"
#include "menu_support.h"

#include "foundation/files_fixture.h"

#include <filesystem>

#include "app/LuaRuntime.h"
#include "game/frontend/Credits.h"
#include "game/frontend/FinalScreen.h"
#include "game/frontend/FrontendOffers.h"
#include "game/frontend/MoreKorvaneGamesWidget.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "gui/WidgetEffects.h"
#include "particles/effects/EffectObserver.h"
#include "particles/effects/EffectsContainer.h"

namespace {

// Runs the sample's own scripts and data instead of files written by the test. A test opens a
// layer through Lua, finds its widget by name, drives it directly, and passes the posted messages
// on with Deliver.
class EndingSample : public menutest::MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        app_ = std::make_unique<mainmenutest::RecordingApplication>();
        info_ = std::make_unique<GameInfo>();
        // As the sample's settings set them at start-up.
        info_->SetGlobalBool("advertisement", true);
        info_->SetGlobalString("mkg_type", "Games");
        info_->SetCrossPromotion(true);
        // Layers create their widgets through this factory, so the types must be registered before
        // a script opens one.
        for (const auto& offer : FrontendWidgetOffers())
            Core::widgetFactory.Register(offer.first, offer.second);
        GUI::SetWidgetEffectsMaker([] { return std::make_unique<EffectsContainer>(); });
        OpenSample();
        // Makes the screen object reachable from Lua under the name "Screen", which has to happen
        // before the layer scripts run.
        Bind::Module(Lua_MainState).global("Screen", &Core::screen);
        Core::resourceManager.LoadResourceFile("MainMenu/EndingResources.xml");
        Core::resourceManager.UploadGroup("Common");
        // Removes effects left by earlier tests, so the ones found later come from the sample's
        // file.
        EffectLibrary::Instance().Clear();
        ASSERT_TRUE(EffectLibrary::Instance().Load("Effects.xml", "Common"));
    }
    void TearDown() override
    {
        // The layers go first, so their widgets are gone before the effects, the resource group
        // and the application are taken away.
        Core::screen.Clear();
        Core::effectObserver.Update(0.0f);
        GUI::SetWidgetEffectsMaker(nullptr);
        EffectLibrary::Instance().Clear();
        Core::resourceManager.ReleaseGroup("Common");
        info_.reset();
        app_.reset();
        MenuTest::TearDown();
    }

    // What was posted, handed to the top layer's handler.
    void Deliver(Layer& layer)
    {
        Message m;
        while (Core::messageManager.TryPopMessage(m))
            layer.AcceptMessage(m);
    }

    std::unique_ptr<mainmenutest::RecordingApplication> app_;
    std::unique_ptr<GameInfo> info_;
};

TEST_F(EndingSample, TheFinalScreenLeadsToTheCreditsWhichLeave)
{
    for (const char* effect : {"CreditsFlame", "CreditsSun", "CreditsDym"})
        ASSERT_NE(EffectLibrary::Instance().Find(effect), nullptr) << effect;
    // The credits set the alpha of a flame's first two emitters separately, so the sample's effect
    // needs both.
    EXPECT_EQ(EffectLibrary::Instance().Find("CreditsFlame")->Emitters().size(), 2u);
    EXPECT_FALSE(Core::resourceManager.GetText("Epilogue").IsEmpty());

    // Collects the log, so that a script that fails to open the layer shows its errors in the
    // failed assertion.
    files_test::LogCapture log;
    Lua_RunFile("Scripts/EndingLayers.lua");
    Lua_DoString("OpenFinalScreen()");
    ASSERT_TRUE(Core::screen.isLayerOnScreen("FinalScreen")) << log.Text();
    Layer& finalLayer = *Core::gui.getLayer("FinalScreen");
    auto* final = dynamic_cast<FinalScreen*>(finalLayer.getWidget("FinalScreen"));
    ASSERT_NE(final, nullptr);
    // A cloud whose picture was not found would fail here.
    for (const auto& cloud : final->GetClouds())
        EXPECT_GT(cloud.texture->width, 0);
    final->Update(0.1f);
    final->Draw();
    // The key makes the widget post "Continue"; the layer changes only when Deliver hands that to
    // its handler, which closes this layer and opens the credits.
    final->AcceptMessage(Message("KeyPress", "32"));
    Deliver(finalLayer);
    EXPECT_FALSE(Core::screen.isLayerOnScreen("FinalScreen"));
    ASSERT_TRUE(Core::screen.isLayerOnScreen("Credits"));

    Layer& creditsLayer = *Core::gui.getLayer("Credits");
    auto* credits = dynamic_cast<Credits*>(creditsLayer.getWidget("Credits"));
    ASSERT_NE(credits, nullptr);
    ASSERT_EQ(credits->GetLabels().size(), 5u);
    EXPECT_NE(credits->GetLabels()[0].image, nullptr);
    EXPECT_EQ(credits->GetLabels()[4].time, 4.0f);
    // Two seconds, enough to finish the fade-in before the press turns it round.
    for (int i = 0; i < 40; ++i) {
        credits->Update(0.05f);
        Core::effectObserver.Update(0.05f);
    }
    credits->Draw();
    credits->MouseDown(IPoint(400, 300));
    // 1.25 seconds is longer than the fade-out, so "Exit" is waiting more than once. The handler
    // must cope with receiving it again after the layer has left.
    for (int i = 0; i < 25; ++i)
        credits->Update(0.05f);
    Deliver(creditsLayer);
    EXPECT_FALSE(Core::screen.isLayerOnScreen("Credits"));
}

TEST_F(EndingSample, ThePanelShowsThreeGamesAndItsButton)
{
    Lua_RunFile("Scripts/MoreKorvaneGames.lua");
    Lua_DoString("OpenMoreKorvaneGames()");
    ASSERT_TRUE(Core::screen.isLayerOnScreen("MoreKorvaneGamesLayer"));
    Layer& layer = *Core::gui.getLayer("MoreKorvaneGamesLayer");
    auto* panel = dynamic_cast<MoreKorvaneGamesWidget*>(layer.getWidget("MoreKorvaneGames"));
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->GetIcons().size(), 3u);
    for (const auto& icon : panel->GetIcons()) {
        EXPECT_TRUE(icon->IsPlaced()) << icon->GetName();
        EXPECT_EQ(icon->GetLinks().size(), 2u);
        // No update has run yet, so opening the layer must itself have sent "Appear".
        EXPECT_EQ(icon->GetState(), MKGIcon::Appearing);
    }
    EXPECT_TRUE(panel->IsButtonShown());
    EXPECT_EQ(panel->GetItems().size(), 2u);
    // The window is 800 wide: no curtains.
    EXPECT_FALSE(layer.getWidget("MoreKorvaneGamesShtori")->isVisible());
    // One second lets all three icons finish appearing, since they have to be shown before a click
    // counts.
    for (int i = 0; i < 20; ++i)
        panel->Update(0.05f);
    panel->Draw();
    const IPoint centre = panel->GetIcons()[0]->GetPosition() + IPoint(48, 48);
    panel->MouseMove(centre);
    panel->MouseDown(centre);
    panel->MouseUp(centre);
    // Each icon has two links, but one click opens a single address.
    ASSERT_EQ(app_->openedAddresses.size(), 1u);
    // Only the beginning is compared, so either of the game's links may be the one opened as long
    // as it starts this way.
    EXPECT_EQ(app_->openedAddresses[0].rfind("https://example.org/lanterns", 0), 0u);

    layer.AcceptMessage(Message("MKGClose", "press"));
    EXPECT_FALSE(Core::screen.isLayerOnScreen("MoreKorvaneGamesLayer"));
    // The widget is still there after its layer has left the screen. Its icons are gone because
    // closing also released the panel.
    EXPECT_TRUE(panel->GetIcons().empty());
}

}  // namespace
