// The main menu's screen side: construction and its missing pieces, the
// scene's coordinates, the logo's blink, the fly effect's track, the buttons
// and the welcome line, the cross-fade into the book and back, the interface
// fade's end, the mouse routing and the dimmed first run drawn headless.

#include "frontend/MainMenuFixture.h"

#include "game/book/TitleAnimatedPage.h"
#include "particles/ParticleEffect.h"
#include "render/RenderDeviceImpl.h"
#include "render/RenderTargetHolder.h"

namespace {

using mainmenutest::MainMenuTest;

// ARGB with zero alpha: pictures filled with it leave what lies under them as it was, so the pixel
// checks read the background and the logo's back.
constexpr uint32_t kClear = 0x00000000u;

// An item that notes the points of the calls it gets and takes every press.
class PointItem : public Menu::Item {
public:
    // Holds a reference, not a copy, so the vector must outlive the item and therefore the menu
    // that owns the item.
    explicit PointItem(std::vector<std::string>& calls) : calls_(calls) {}
    void Draw() override {}
    bool MouseDown(const IPoint& p) override
    {
        Note("down", p);
        return true;
    }
    void MouseUp(const IPoint& p) override { Note("up", p); }
    void MouseMove(const IPoint& p) override { Note("move", p); }

private:
    // Gives lines such as "down 170,7": the call, a space, then x and y with a comma and no space.
    // The test compares whole strings, so the format matters.
    void Note(const char* what, const IPoint& p)
    {
        calls_.push_back(std::string(what) + " " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    std::vector<std::string>& calls_;
};

// Owns the menu under test in menu_, so that it can be destroyed at a chosen moment, before the
// base fixture is taken down.
class MenuScreen : public MainMenuTest {
protected:
    void SetUp() override
    {
        // The base comes first because the pictures are added to what it prepares. The upload of
        // the group comes last, when all of them have been added.
        MainMenuTest::SetUp();
        // White, with a red column where an 800-pixel window begins.
        AddPicture("MainMenuBackground", 1116, 600,
                   [](int x, int) { return x >= 158 && x < 162 ? 0xFFFF0000u : 0xFFFFFFFFu; });
        AddPicture("MainMenuShadeUnderWelcome", 100, 20, stocktest::Solid);
        // The red square is what the pixel checks at scene point (640, 330) look for. It is 40
        // pixels wide, so a probe 5 pixels in lies well inside it.
        AddPicture("MainMenuLogoBack", 40, 40, stocktest::Red);
        // These are transparent so that they neither cover the red square nor tint the white
        // background.
        for (const char* id : {"MainMenuBookBase", "MainMenuBookLightMask", "MainMenuLogoShine", "ZezoRuzuZoviDuraveve",
                               "MainMenuLogoNumber"})
            AddPicture(id, 8, 8, [](int, int) { return kClear; });
        Core::resourceManager.UploadGroup("stock");
    }

    void TearDown() override
    {
        // The menu must go while the fixture's services still stand; the base TearDown runs after
        // it.
        menu_.reset();
        MainMenuTest::TearDown();
    }

    // Makes a new menu on each call and drops the one before, so a reference from an earlier call
    // is dead afterwards. The widgets are looked up here at once, so a test can use the getters
    // before its first Update.
    MainMenu& Menu()
    {
        menu_ = MakeMenu();
        menu_->FindLayerWidgets();
        return *menu_;
    }

    void Clear()
    {
        // The fill is a plain colour, so texturing is off for it. It must be on again afterwards,
        // because the menu draws pictures next.
        Render::device->EnableTexturing(false);
        FillRect(0, 0, 800, 600, 0xFF000000u);
        Render::device->EnableTexturing(true);
    }

    // The scene drawn over black.
    void DrawMenu(MainMenu& menu)
    {
        Clear();
        menu.Draw();
    }

    // Counts over the whole list of played sounds. Nothing here empties that list, so the numbers
    // in a test add up from its start.
    int Count(const std::string& sample) const
    {
        return static_cast<int>(std::count(menuSounds_.played.begin(), menuSounds_.played.end(), sample));
    }

    std::unique_ptr<MainMenu> menu_;
};

TEST_F(MenuScreen, InstanceIsTheLatestMenuAndIsClearedOnlyByThatMenu)
{
    AddPlayer();
    MainMenu& first = LoadMenu();
    EXPECT_EQ(MainMenu::Instance, &first);
    EXPECT_FALSE(first.IsIntroPending()) << "construction marks the intro shown";
    EXPECT_EQ(first.GetDimState(), 10);
    {
        auto second = std::make_unique<MainMenu>("Other", menuSounds_);
        EXPECT_EQ(MainMenu::Instance, second.get());
        auto third = std::make_unique<MainMenu>("Third", menuSounds_);
        // The second menu dies while the third holds the pointer. A destructor that cleared
        // Instance without comparing it to itself would fail the next line.
        second.reset();
        EXPECT_EQ(MainMenu::Instance, third.get()) << "an older menu leaves the pointer alone";
    }
    // The end of the third menu sets the pointer to null; it does not go back to a menu that held
    // it before.
    EXPECT_EQ(MainMenu::Instance, nullptr);
}

TEST_F(MenuScreen, TheFlyEffectIsTheMenusOwnCopyPausedOnTheFlyInPathsStart)
{
    MainMenu& menu = Menu();
    // The library's object is fetched again so that it can be compared by address with the menu's.
    // Pausing or moving a shared object would show up on the prototype.
    ParticleEffect* prototype = EffectLibrary::Instance().Find("BookFlyEffect");
    ASSERT_NE(menu.GetFlyEffect(), nullptr);
    EXPECT_NE(menu.GetFlyEffect(), prototype);
    EXPECT_TRUE(menu.GetFlyEffect()->paused);
    EXPECT_FALSE(prototype->paused) << "the library's prototype is not touched";
    EXPECT_FLOAT_EQ(menu.GetFlyEffect()->position.x, 100.0f);
    EXPECT_FLOAT_EQ(menu.GetFlyEffect()->position.y, 100.0f);
    EXPECT_EQ(menu.GetFlyInPath().keys().size(), 2u);
    EXPECT_EQ(menu.GetFlyOutAngle().keys().size(), 2u);
}

TEST_F(MenuScreen, FlyPathsReadKeysInDocumentOrderWithMissingAttributesZero)
{
    MainMenu& menu = Menu();
    TiXmlDocument document;
    // In and out keys are mixed on purpose. The two key_in elements must come out as (0, 7) then
    // (2, 3), the single key_out as (5, 0) with angle 0, and the element named other is passed
    // over. The root's name plays no part.
    document.Parse("<Any><key_out x='5'/><key_in y='7' angle='45'/><other x='9'/><key_in x='2' y='3'/></Any>");
    menu.ReadFlyPaths(document.RootElement());
    ASSERT_EQ(menu.GetFlyInPath().keys().size(), 2u);
    EXPECT_FLOAT_EQ(menu.GetFlyInPath().keys()[0].value.x, 0.0f);
    EXPECT_FLOAT_EQ(menu.GetFlyInPath().keys()[0].value.y, 7.0f);
    EXPECT_FLOAT_EQ(menu.GetFlyInPath().keys()[1].value.x, 2.0f);
    EXPECT_FLOAT_EQ(menu.GetFlyInAngle().keys()[0].value, 45.0f);
    ASSERT_EQ(menu.GetFlyOutPath().keys().size(), 1u);
    EXPECT_FLOAT_EQ(menu.GetFlyOutPath().keys()[0].value.x, 5.0f);
    EXPECT_FLOAT_EQ(menu.GetFlyOutAngle().keys()[0].value, 0.0f);

    // The paths still hold the keys read from the string above, so this load has to clear them and
    // not merely skip the reading.
    std::filesystem::remove(dir_ / "MainMenu/BookFlyEffectSpline.xml");
    menu.LoadFlyPaths();
    EXPECT_TRUE(menu.GetFlyInPath().keys().empty()) << "a missing file leaves the paths empty";
    EXPECT_TRUE(menu.GetFlyOutAngle().keys().empty());
    // An update must also get through with no keys at all.
    menu.Update(0.1f);
}

TEST_F(MenuScreen, MissingPiecesSkipTheirStepsWithOneLogLineEach)
{
    // Must be written before the menu is made. This library has no "BookFlyEffect", and the layer
    // below holds nothing but StartGame.
    WriteEffects(mainmenutest::MenuEffectXml("4_light"));
    MainMenu& menu = *(menu_ = MakeMenu("<Probe name='StartGame'/>"));
    menu.FindLayerWidgets();
    // The second lookup fails in the same way as the first and must not write its lines again.
    menu.FindLayerWidgets();
    EXPECT_EQ(menu.GetFlyEffect(), nullptr);
    EXPECT_EQ(menu.GetWizard(), nullptr);
    EXPECT_EQ(menu.GetProfileButton(), nullptr);
    ASSERT_EQ(menu.GetButtons().size(), 1u);
    // Several rounds of update, drawing and mouse calls, so that a step which logs each time it
    // finds its piece missing would be caught by the duplicate check below.
    for (int i = 0; i < 3; ++i) {
        menu.Update(0.4f);
        DrawMenu(menu);
        menu.DrawWelcome();
        EXPECT_FALSE(menu.MouseDown(IPoint(10, 10)));
        menu.MouseMove(IPoint(10, 10));
        menu.MouseUp(IPoint(10, 10));
    }
    menu.EnterFirstRun();
    menu.LeaveFirstRun();
    const std::string log = LogText();
    for (const char* line : {"MainMenu: no effect \"BookFlyEffect\"", "MainMenu: no item \"wizard\"",
                             "MainMenu: no widget \"ProfileButton\"", "MainMenu: no widget \"MainMenuFirstPlane\""}) {
        const auto at = log.find(line);
        ASSERT_NE(at, std::string::npos) << line << "\n" << log;
        // Searching on from one character past the first hit finds a second copy of the line, if
        // there is one.
        EXPECT_EQ(log.find(line, at + 1), std::string::npos) << "logged twice: " << line;
    }
}

TEST_F(MenuScreen, TheWizardIsTheItemOfItsId)
{
    // The items file has to exist before the menu that reads it is made.
    WriteItems("<Texture id='wizard' z='1'/>");
    MainMenu& menu = Menu();
    ASSERT_NE(menu.GetWizard(), nullptr);
    EXPECT_EQ(menu.GetWizard()->GetId(), "wizard");
}

TEST_F(MenuScreen, LayerPointsReachTheItemsShiftedIntoTheScene)
{
    struct Case {
        int width;
        int shift;
    };
    // The shift is half of what the window lacks of the scene's 1116 pixels, rounded down: (1116 -
    // 800) / 2 = 158, (1116 - 801) / 2 = 157.5 and so 157, (1116 - 1024) / 2 = 46, and 0 at full
    // width.
    for (const Case c : {Case{800, 158}, Case{801, 157}, Case{1024, 46}, Case{1116, 0}}) {
        app_->SetSize(c.width, 600);
        SetLayerOffsetSource([] { return IPoint(12, 7); });
        std::vector<std::string> calls;
        menu_ = MakeMenu();
        menu_->Items().Insert(std::make_unique<PointItem>(calls), "probe");
        // The offset was copied at construction.
        SetLayerOffsetSource(nullptr);
        EXPECT_EQ(MainMenu::SceneShift(), c.shift);
        EXPECT_TRUE(menu_->MouseDown(IPoint(0, 0)));
        menu_->MouseMove(IPoint(1, 2));
        menu_->MouseUp(IPoint(3, 4));
        const std::string x = std::to_string(c.shift + 12);
        // An item gets the layer's point plus the shift plus the offset (12, 7). At width 800 the
        // press at (0, 0) arrives as (170, 7), the move at (1, 2) as (171, 9) and the release at
        // (3, 4) as (173, 11).
        EXPECT_EQ(calls, (std::vector<std::string>{"down " + x + ",7", "move " + std::to_string(c.shift + 13) + ",9",
                                                   "up " + std::to_string(c.shift + 15) + ",11"}))
            << c.width;
        // The probe refers to calls, which ends with this pass, so the menu goes first. Clearing
        // the GUI lets the next width start without the old layer.
        menu_.reset();
        Core::gui.Clear();
    }
}

TEST_F(MenuScreen, TheSceneIsDrawnShiftedLeftOnANarrowWindow)
{
    MainMenu& menu = Menu();
    DrawMenu(menu);
    // The red column covers scene x 158 to 161, which the shift of 158 puts at window x 0 to 3. So
    // x 1 is red and x 6 is already white.
    ExpectColor(Pixel(1, 300), 255, 0, 0);
    ExpectColor(Pixel(6, 300), 255, 255, 255);
    // The logo's back at (640, 330) of the scene.
    ExpectColor(Pixel(640 - 158 + 5, 335), 255, 0, 0);
}

TEST_F(MenuScreen, TheLogoBlinksWithASoundOnTheFirstFrameAndEveryTenSeconds)
{
    MainMenu& menu = Menu();
    // The short first step keeps the sums at 9.92 and 10.02 s. Steps of 0.1 alone would land on
    // the 10 s mark itself, where float rounding would decide the result.
    menu.Update(0.02f);
    EXPECT_EQ(Count("MainMenuLogoBlick"), 1);
    for (int i = 0; i < 99; ++i)
        menu.Update(0.1f);
    EXPECT_EQ(Count("MainMenuLogoBlick"), 1) << "9.92 s";
    menu.Update(0.1f);
    EXPECT_EQ(Count("MainMenuLogoBlick"), 2) << "10.02 s";
    for (int i = 0; i < 100; ++i)
        menu.Update(0.1f);
    EXPECT_EQ(Count("MainMenuLogoBlick"), 3);
}

TEST_F(MenuScreen, WhileTheIntroIsPendingNoBlinkSoundNoLogoAndNoButtons)
{
    MainMenu& menu = Menu();
    menu.SetIntroPending(true);
    // 25 s, more than two blink periods, so the silence cannot come from a blink that is merely
    // not due yet.
    for (int i = 0; i < 250; ++i)
        menu.Update(0.1f);
    EXPECT_EQ(Count("MainMenuLogoBlick"), 0);
    for (GUI::Widget* button : menu.GetButtons())
        EXPECT_FALSE(button->isVisible()) << button->GetName();
    EXPECT_FALSE(menu.GetButtonsBackground()->isVisible());
    DrawMenu(menu);
    // White is the background: the red logo back is not drawn.
    ExpectColor(Pixel(640 - 158 + 5, 335), 255, 255, 255);

    // Empties the record, so that the check below sees the calls of one update. The message still
    // comes after 250 pending updates, which shows that it is sent again and not just when the
    // state changes.
    TakeCalls("");
    menu.Update(0.1f);
    EXPECT_EQ(TakeCalls("MainMenuFirstPlane"), std::vector<std::string>{"MainMenuFirstPlane message CollectorsHide"});
    menu.SetIntroPending(false);
    menu.Update(0.1f);
    EXPECT_EQ(TakeCalls("MainMenuFirstPlane"), std::vector<std::string>{"MainMenuFirstPlane message CollectorsShow"});
    EXPECT_TRUE(menu.GetButtons().front()->isVisible());
}

TEST_F(MenuScreen, ButtonsAreWrittenOnlyWhenTheFirstDiffers)
{
    MainMenu& menu = Menu();
    GUI::Widget& exit = LayerWidget("Exit");
    // Hidden by hand while StartGame, the first button, still shows. The menu compares just the
    // first one with the wanted state, so this change to a later button survives the update.
    exit.setVisible(false);
    menu.Update(0.1f);
    EXPECT_FALSE(exit.isVisible()) << "the first button already shows";
    // Now the first button differs, so the update writes the whole set and Exit comes back with
    // it.
    LayerWidget("StartGame").setVisible(false);
    menu.Update(0.1f);
    EXPECT_TRUE(exit.isVisible());
    EXPECT_TRUE(LayerWidget("StartGame").isVisible());
}

TEST_F(MenuScreen, CrossPromotionStaysHiddenWithoutAdvertisement)
{
    info_->SetGlobalBool("advertisement", false);
    MainMenu& menu = Menu();
    // Hiding the first button makes the next update write all of them, which is when the MKG
    // widgets could wrongly appear.
    LayerWidget("StartGame").setVisible(false);
    menu.Update(0.1f);
    EXPECT_TRUE(LayerWidget("StartGame").isVisible());
    EXPECT_FALSE(LayerWidget("MKG").isVisible());
    EXPECT_FALSE(LayerWidget("MKGBackground").isVisible());
    info_->SetGlobalBool("advertisement", true);
    // The flag is read again on this call, so a change after the menu was made takes effect.
    menu.ShowButtons(true);
    EXPECT_TRUE(LayerWidget("MKG").isVisible());
}

TEST_F(MenuScreen, FlyEffectMovesOnlyStrictlyInsideTheFlight)
{
    MainMenu& menu = Menu();
    MeshAnimation& flyIn = menu.Book().GetAnimation(MainMenuBook::BookFlyIn);
    ParticleEffect& effect = *menu.GetFlyEffect();
    const FPoint away(-5.0f, -5.0f);
    struct Case {
        float dt;  // into a flight of 1 s
        bool moves;
    };
    // The book's flights run at 1.5 times the menu's time.
    for (const Case c : {Case{0.0f, false}, Case{0.3f, true}, Case{1.0f, false}}) {
        flyIn.SetLength(1.0f);
        flyIn.Play();
        // Put aside before each case, so that an unchanged position means the update did not write
        // it.
        effect.SetPosition(away);
        menu.Update(c.dt);
        if (c.moves) {
            // Read after the update, because the effect is placed by the flight's time once it has
            // moved on.
            const float p = flyIn.GetTime() / flyIn.GetLength();
            ASSERT_GT(p, 0.0f);
            ASSERT_LT(p, 1.0f);
            const FPoint expected = menu.GetFlyInPath().getGlobalFrame(p);
            EXPECT_FLOAT_EQ(effect.position.x, expected.x) << c.dt;
            EXPECT_FLOAT_EQ(effect.position.y, expected.y) << c.dt;
        } else {
            EXPECT_FLOAT_EQ(effect.position.x, away.x) << c.dt;
            EXPECT_FLOAT_EQ(effect.position.y, away.y) << c.dt;
        }
        // A flight that reaches its end starts the cross-fade. Both are put back so that no case
        // inherits the state of the one before.
        flyIn.Rewind();
        menu.CrossFade().Reset(0.0f, 1.0f);
    }
}

TEST_F(MenuScreen, TheFlyInEndsInTheCrossFadeIntoTheBookThenBookEndFlyIn)
{
    BookWidget& book = LoadBook();
    MainMenu& menu = Menu();
    EXPECT_EQ(menu.Book().GetTitlePage(), book.GetTitlePage()) << "the book gets the widget's title page";
    MeshAnimation& flyIn = menu.Book().GetAnimation(MainMenuBook::BookFlyIn);
    TakeCalls("");
    DrawMenu(menu);
    EXPECT_TRUE(TakeCalls("MainMenuFirstPlane").empty()) << "at rest the layer draws the plane over the book";
    flyIn.SetLength(1.0f);
    flyIn.Play();
    menu.GetFlyEffect()->Unpause();
    // 0.5 s of the menu is 0.75 s of the flight, past the 40 % at which the plane changes its
    // place in the drawing order.
    menu.Update(0.5f);
    EXPECT_LT(menu.GetInterfaceAlpha(), 1.0f);
    TakeCalls("");
    DrawMenu(menu);
    EXPECT_EQ(TakeCalls("MainMenuFirstPlane"), std::vector<std::string>{"MainMenuFirstPlane message Draw"})
        << "over 40 % of the flight the plane lies under the book";
    // The flight would now stand at 1.5 s of 1 s, so it ends in this update. The cross-fade takes
    // over at once, and BookEndFlyIn has to wait until that is done.
    menu.Update(0.5f);
    EXPECT_EQ(flyIn.GetState(), MeshAnimation::Idle) << "put back at its end";
    EXPECT_EQ(menu.CrossFade().state, CustomAnimator::kRunning);
    EXPECT_FALSE(menu.IsIdle());
    EXPECT_EQ(menu.GetInterfaceAlpha(), 0.0f);
    EXPECT_TRUE(TakeMessages().empty());
    menu.Update(0.3f);
    EXPECT_TRUE(book.GetScreenTarget().HasTarget()) << "the book's picture is drawn for the fade";
    // Back on the screen after the render into the target: the projection is the screen's.
    Clear();
    Render::device->EnableTexturing(false);
    FillRect(100, 100, 10, 10, 0xFFFFFFFFu);
    Render::device->EnableTexturing(true);
    // The square covers 100 to 109 on both axes. A projection left over from the render target
    // would move or scale it, and one of these three probes would miss.
    ExpectColor(Pixel(105, 105), 255, 255, 255);
    ExpectColor(Pixel(95, 95), 0, 0, 0);
    ExpectColor(Pixel(115, 115), 0, 0, 0);
    // Together with the step before, 0.6 s since the flight's end, which is enough for the
    // cross-fade to finish and send its message.
    menu.Update(0.3f);
    EXPECT_EQ(menu.CrossFade().state, CustomAnimator::kIdle);
    EXPECT_EQ(TakeMessages(), (stocktest::Lines{"BookEndFlyIn "}));
    menu.Update(0.3f);
    EXPECT_TRUE(TakeMessages().empty()) << "once";
}

TEST_F(MenuScreen, TheBackwardCrossFadeClosesTheBookAndFliesItBack)
{
    LoadBook();
    MainMenu& menu = Menu();
    // Without a delay the fade starts to run in the first update: 0.2 s falls short of its end and
    // 0.2 + 0.4 s passes it.
    menu.CrossFade().delay = 0.0f;
    menu.CrossFade().Start(0.5f, 0.0f);
    menu.Update(0.2f);
    // The book must not fly back before the fade is over.
    EXPECT_EQ(menu.Book().GetAnimation(MainMenuBook::BookFlyOut).GetState(), MeshAnimation::Idle);
    menu.Update(0.4f);
    EXPECT_EQ(menu.CrossFade().state, CustomAnimator::kIdle);
    EXPECT_NE(menu.Book().GetAnimation(MainMenuBook::BookFlyOut).GetState(), MeshAnimation::Idle);
    EXPECT_TRUE(TakeMessages().empty()) << "no BookEndFlyIn on the way back";
}

TEST_F(MenuScreen, TheBookGetsNoTitlePageWhileTheBooksLayerIsNotLoaded)
{
    MainMenu& menu = Menu();
    EXPECT_EQ(menu.Book().GetTitlePage(), nullptr);
    BookWidget& book = LoadBook();
    // The title page was not there when the menu was made, so the update has to look for it again;
    // the length of the step does not matter.
    menu.Update(0.01f);
    EXPECT_EQ(menu.Book().GetTitlePage(), book.GetTitlePage());
}

TEST_F(MenuScreen, TheInterfaceFadesEndRemovesFaerieBlockFadeByNameOnly)
{
    MainMenu& menu = Menu();
    testsupport::WriteFile(dir_ / "fade_layers.xml", "<Layers><Layer name='FaerieBlockFade'/><Layer name='Dialog'/>"
                                                    "</Layers>");
    Core::gui.LoadLayers("fade_layers.xml");
    Core::screen.pushLayer("MainMenu");
    Core::screen.pushLayer("FaerieBlockFade");
    // The dialog lies on top of the fade layer, so taking off the top layer instead of the named
    // one would remove the wrong one.
    Core::screen.pushLayer("Dialog");
    menu.SetInterfaceFadeSpeed(-0.5f);
    // At -0.5 per second the fade falls from 1 to 0.5, and the next 2 s would bring it to -0.5; it
    // stops at 0.
    menu.Update(1.0f);
    menu.Update(2.0f);
    EXPECT_EQ(menu.GetInterfaceFade(), 0.0f);
    menu.SetInterfaceFadeSpeed(1.5f);
    // 1.5 times 0.5 s gives 0.75, not yet the end, so the layer stays. The same step again would
    // give 1.5, which is held at 1 and takes the layer off.
    menu.Update(0.5f);
    EXPECT_TRUE(Core::screen.isLayerOnScreen("FaerieBlockFade"));
    menu.Update(0.5f);
    EXPECT_EQ(menu.GetInterfaceFade(), 1.0f);
    EXPECT_FALSE(Core::screen.isLayerOnScreen("FaerieBlockFade"));
    ASSERT_NE(Core::screen.GetTopLayer(), nullptr);
    EXPECT_EQ(Core::screen.GetTopLayer()->GetName(), "Dialog") << "the dialog pushed over the fade stays";
    EXPECT_FALSE(menu.IsIdle());
    // The fade is finished, but the menu counts as idle only when no other layer lies over it.
    Core::screen.popLayer();
    EXPECT_TRUE(menu.IsIdle());
    // The fade is already at 1 and reaches its end again at once, this time with MainMenu as the
    // top layer, which must not be popped.
    menu.SetInterfaceFadeSpeed(1.5f);
    menu.Update(1.0f);
    EXPECT_EQ(Core::screen.GetTopLayer()->GetName(), "MainMenu") << "without the fade layer nothing is taken off";
}

TEST_F(MenuScreen, APressOnTheLogoAsksTheApplicationToOpenTheShortcut)
{
    // Set before the menu is made, since that is when the link takes its position from them.
    info_->SetGlobalInt("logoX", 500);
    info_->SetGlobalInt("logoY", 500);
    MainMenu& menu = Menu();
    EXPECT_EQ(menu.GetLogoLink()->GetPosition(), IPoint(500, 500));
    menu.MouseDown(IPoint(100, 100));
    EXPECT_TRUE(app_->openedFiles.empty());
    menu.MouseDown(IPoint(510, 510));
    EXPECT_EQ(app_->openedFiles, std::vector<std::string>{"..\\website.url"});
    // Zero alpha is what switches the link off. The list is not emptied in between, so its size
    // must stay at 1.
    menu.GetLogoLink()->setColor(Color(255, 255, 255, 0));
    menu.MouseDown(IPoint(510, 510));
    EXPECT_EQ(app_->openedFiles.size(), 1u) << "a transparent logo is not a link";
}

TEST_F(MenuScreen, ThePressesReachTheProfileButtonOnlyWhileItShows)
{
    MainMenu& menu = Menu();
    TakeCalls("");
    // The button gets the layer's point as it is, 310,50, without the shift of 158 that the
    // scene's items get at this window width.
    menu.MouseDown(IPoint(310, 50));
    menu.MouseUp(IPoint(310, 50));
    EXPECT_EQ(TakeCalls("ProfileButton"),
              (std::vector<std::string>{"ProfileButton down 310,50", "ProfileButton up 310,50"}));
    // The menu hides this button through its alpha, so the routing goes by the colour and not by
    // isVisible.
    menu.GetProfileButton()->setColor(Color(255, 255, 255, 0));
    menu.MouseDown(IPoint(310, 50));
    menu.MouseMove(IPoint(310, 50));
    menu.MouseUp(IPoint(310, 50));
    EXPECT_TRUE(TakeCalls("ProfileButton").empty());
}

TEST_F(MenuScreen, TheWelcomeLineNeedsAProfileAndTakesTheProfileButtonsAlpha)
{
    MainMenu& menu = Menu();
    TakeCalls("");
    Clear();
    // With no profile nothing is drawn, neither the button nor the shade, and the black of Clear
    // stays.
    menu.DrawWelcome();
    EXPECT_TRUE(TakeCalls("ProfileButton").empty());
    ExpectColor(Pixel(316, 5), 0, 0, 0);

    AddPlayer();
    menu.GetProfileButton()->setColor(Color(255, 255, 255, 128));
    Clear();
    menu.DrawWelcome();
    EXPECT_EQ(TakeCalls("ProfileButton"), std::vector<std::string>{"ProfileButton draw"});
    EXPECT_FALSE(menu.GetProfileButton()->isVisible()) << "only the menu draws it";
    // White at 128 of 255 over black gives 128, so the shade follows the button's alpha. The
    // tolerance of 4 covers rounding in the blend.
    ExpectColor(Pixel(316, 5), 128, 128, 128, 4);
    ExpectColor(Pixel(260, 5), 0, 0, 0);
}

TEST_F(MenuScreen, FirstRunDimsStepByStepAndLeavingItRestoresTheMenu)
{
    MainMenu& menu = Menu();
    menu.EnterFirstRun();
    EXPECT_EQ(menu.GetDimState(), 0);
    EXPECT_FALSE(menu.IsInterfaceShown());
    EXPECT_TRUE(menu.Book().IsClosed());
    EXPECT_TRUE(menu.GetClosedBookButton()->isVisible());
    EXPECT_EQ(menu.GetProfileButton()->GetColor().a, 0);
    for (GUI::Widget* button : menu.GetButtons())
        EXPECT_FALSE(button->isVisible()) << button->GetName();

    // Unlike the cases of the flight test, these steps add up: nothing is reset between them.
    struct Step {
        float dt;
        int state;
    };
    // The totals are 8.0, 8.1, 10.0, 10.2 and 40.2 s. State 0 still holds at 8 s, state 1 at 10 s,
    // and state 2 stays however long the run lasts, until LeaveFirstRun sets 10.
    for (const Step s : {Step{8.0f, 0}, Step{0.1f, 1}, Step{1.9f, 1}, Step{0.2f, 2}, Step{30.0f, 2}})
    {
        menu.Update(s.dt);
        EXPECT_EQ(menu.GetDimState(), s.state) << s.dt;
    }

    menu.LeaveFirstRun();
    EXPECT_EQ(menu.GetDimState(), 10);
    EXPECT_TRUE(menu.IsInterfaceShown());
    EXPECT_FALSE(menu.IsBookShown());
    EXPECT_FALSE(menu.Book().IsClosed());
    EXPECT_TRUE(menu.Book().ArePagesShown());
    EXPECT_FALSE(menu.GetClosedBookButton()->isVisible());
    EXPECT_EQ(menu.GetProfileButton()->GetColor().a, 255);
    for (GUI::Widget* button : menu.GetButtons())
        EXPECT_TRUE(button->isVisible()) << button->GetName();
}

TEST_F(MenuScreen, DimStateZeroDrawsBlackAtAlpha100OverTheWholeWindow)
{
    // The layer lies at the play-area offset inside the window.
    for (const IPoint offset : {IPoint(0, 0), IPoint(12, 7)}) {
        // The offset is captured by value, so the source does not depend on the loop variable. It
        // must be set before the menu is made, which copies it.
        SetLayerOffsetSource([offset] { return offset; });
        MainMenu& menu = Menu();
        menu.EnterFirstRun();
        Clear();
        Render::device->PushMatrix();
        // Stands in for the window's own placing of the layer. The menu has to draw its dimming
        // back by the offset, or a strip at the left and top would stay undimmed.
        Render::device->Translate(math::Vector3(float(offset.x), float(offset.y), 0.0f));
        menu.Draw();
        Render::device->PopMatrix();
        // White under black at 100 of 255.
        SCOPED_TRACE("offset " + std::to_string(offset.x));
        // With the offset (12, 7), the points at x 10 lie left of the layer's origin and those at
        // y 0 above it. They keep clear of x 0 to 3, where the red column is. White comes out as
        // 255 - 100 = 155.
        for (const IPoint p : {IPoint(10, 0), IPoint(799, 599), IPoint(400, 300), IPoint(10, 599), IPoint(799, 0)})
            ExpectColor(Pixel(p.x, p.y), 155, 155, 155, 3);
        // The scene's column at x 158 begins the window whatever the offset.
        ExpectColor(Pixel(2, 300), 155, 0, 0, 3);
        // The next pass makes its menu with another offset, so the old menu and its layer are
        // removed first.
        menu_.reset();
        Core::gui.Clear();
    }
}

}  // namespace
