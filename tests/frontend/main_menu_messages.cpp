// The main menu's message side: "Init" and "Start", the first run's dimming
// and the closed book, the flights into the book and back with the report to
// the scripts, the interface fade's layer, the achievement plate, the
// developer keys and the button editor's file.

#include "frontend/MainMenuFixture.h"

#include <tinyxml.h>

#include <SDL_keyboard.h>

#include <cstdio>
#include <cstring>
#include <algorithm>
#include <functional>

#include "app/Input.h"
#include "app/LuaRuntime.h"
#include "foundation/SafeWrite.h"
#include "foundation/foundation_bindings.h"
#include "game/frontend/MenuPictureItems.h"
#include "game/state/Achievements.h"
#include "game/state/AchievementList.h"
#include "render/RenderTargetHolder.h"
#include "render/ResourceManagerImpl.h"

namespace {

using mainmenutest::MainMenuTest;

// Drives the main menu by messages, key codes and frames, and checks what comes out of it: widget
// states, queued messages, script calls, log lines and saved files. The fixture prepares a Lua
// state with recording functions, a flat book mesh and a rest pose, which must exist before a test
// builds its menu. Most tests then follow one order: add a player, build the menu, send "Init" to
// fill the button list, and act. The developer keys need DevMode, and the button editor also needs
// edit mode. Probes and recorders keep what they were given until it is taken, so tests empty them
// before the step they check.
std::string Number(float f)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(f));
    return text;
}

// A square facing the camera, the same in every frame.
std::string QuadMesh(const std::string& name, int frames)
{
    // Corners 0 and 1 are the upper pair, 2 and 3 the lower one. The two triangles share the edge
    // from 1 to 2 and together cover the square.
    std::string x = "<mesh name='" + name + "'><faces><face a='0' b='1' c='2'/><face a='2' b='1' c='3'/></faces>"
                    "<texture id='MenuMsgPaper'><uv u='0' v='1'/><uv u='1' v='1'/><uv u='0' v='0'/>"
                    "<uv u='1' v='0'/></texture><frames>";
    const float xs[4] = {-1, 1, -1, 1};
    const float ys[4] = {1, 1, -1, -1};
    // The frames are all alike, because the tests ask for the number of the current frame and not
    // for its shape.
    for (int k = 0; k < frames; ++k) {
        x += "<frame>";
        for (int i = 0; i < 4; ++i)
            x += "<vertex x='" + Number(xs[i]) + "' y='" + Number(ys[i]) + "' z='0'/>";
        x += "</frame>";
    }
    return x + "</frames></mesh>";
}

// Every script function the menu calls appends "name:publisher;" to `calls`.
const char* const kRecorders = R"(
calls = ''
function WizardEvent(m) calls = calls .. 'WizardEvent:' .. m:getPublisher() .. ';' end
function MainMenuFunc(m) calls = calls .. 'MainMenuFunc:' .. m:getPublisher() .. ';' end
)";

// More than the 32 at which the book's model starts, so stepping forward from there does not wrap;
// the last frame is 59.
constexpr int kFrames = 60;

// Gives the menu tests their scripts, meshes and pictures, and short helpers for sending messages,
// pressing keys and running frames.
class MenuMessages : public MainMenuTest {
protected:
    void SetUp() override
    {
        MainMenuTest::SetUp();
        // The Lua state is global and may be left from an earlier test, so it is created, and its
        // classes registered, just once.
        if (!Lua_MainState) {
            Lua_CreateState();
            RegisterMessageScriptClasses(Lua_MainState);
        }
        // Run for each test, even on an existing state, because it also empties `calls`.
        Lua_DoString(kRecorders);
        // Three different pictures let PageTexture tell the pages' states apart: the mesh's own
        // paper, the open book's pages and the closed book's.
        AddPicture("MenuMsgPaper", 8, 8, stocktest::Grey);
        AddPicture("InsidePagesMat", 8, 8, stocktest::Green);
        AddPicture("InsidePagesClosed", 8, 8, stocktest::Blue);
        std::filesystem::create_directories(dir_ / "Meshes");
        testsupport::WriteFile(dir_ / "Meshes/cache_book.xml",
                               "<cache>" + QuadMesh("cover_meshShape", kFrames) +
                                   QuadMesh(MainMenuBook::kPageMesh, kFrames) + "</cache>");
        // The z of -30 is what key 'c' must bring back when it reloads the rest pose.
        testsupport::WriteFile(dir_ / "MainMenu_Book.xml",
                               "<Book><Rest><offset x='0' y='0' z='-30'/></Rest></Book>");
    }
    void TearDown() override
    {
        // The hooks and the keyboard's modifier state outlive a test, so they are put back here,
        // where it also happens after a failed ASSERT has left the test body early.
        SetSafeWriteFaultHook(nullptr);
        SetAchievementPlateHook(nullptr);
        SDL_SetModState(KMOD_NONE);
        MainMenuTest::TearDown();
    }

    // A probe under the text widget's name records the messages the menu sends to it. A test that
    // wants the widget missing calls LoadMenu without it.
    static std::string TextProbe() { return "<Probe name=\"MainMenuTextWidget\"/>"; }

    MainMenu& Menu(const std::string& extra = TextProbe())
    {
        return LoadMenu(mainmenutest::MenuControls() + extra);
    }
    void DevMode(bool on = true) { info_->SetGlobalBool("DevMode", on); }
    static void Send(MainMenu& menu, const std::string& publisher) { menu.AcceptMessage(Message(publisher)); }
    // The code travels as decimal text: 'b' becomes "98". Keys without a character have negative
    // codes, such as -38 for the up arrow.
    static void Key(MainMenu& menu, int key) { menu.AcceptMessage(Message("KeyPress", std::to_string(key))); }
    static void Frames(MainMenu& menu, int count, float dt)
    {
        for (int i = 0; i < count; ++i)
            menu.Update(dt);
    }
    // Returns the recorded script calls and empties the record, so each call sees just what came
    // since the last one.
    static std::string Calls() { return mainmenutest::TakeScriptText("calls"); }
    static Render::Texture* PageTexture(MainMenu& menu)
    {
        // Without the page mesh the result is null, which then fails the comparison with a picture
        // instead of crashing.
        FrameMesh* mesh = menu.Book().Model().FindMesh(MainMenuBook::kPageMesh);
        return mesh ? mesh->GetTexture() : nullptr;
    }
    static Render::Texture* Picture(const std::string& id) { return Core::resourceManager.GetTexture(id); }
    int Count(const std::string& piece)
    {
        const std::string text = LogText();
        int count = 0;
        // Searches the log from one character past the last hit, so a piece that occurs twice in
        // one line counts twice.
        for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
            ++count;
        return count;
    }
    // Runs frames until the condition holds; false after the limit.
    static bool RunUntil(MainMenu& menu, const std::function<bool()>& done, float limit = 10.0f)
    {
        // The limit is in menu time, not real time: 10 seconds are about 200 frames of 0.05.
        for (float t = 0.0f; t < limit; t += 0.05f) {
            // A frame runs before the first check, and the condition is asked once per frame. It
            // may therefore consume what it reads, as those that take messages or script calls do.
            menu.Update(0.05f);
            if (done())
                return true;
        }
        return false;
    }
};

// --- "Init", "InitForMatch3", "Start" ---

TEST_F(MenuMessages, InitForMatch3RunsInitWithItsFirstRunAndEndsShowingTheInterfaceAndTheBook)
{
    for (bool introShown : {true, false}) {
        SCOPED_TRACE(introShown ? "intro shown" : "intro not shown");
        // The menu is built before the profile is made, as in the game: its
        // construction marks the active profile's intro shown.
        MainMenu& menu = Menu();
        AddPlayer(introShown ? "Shown" : "New", introShown);
        Send(menu, "Init");
        Send(menu, "InitForMatch3");
        // Init rebuilt the button list, the editions' buttons left out.
        ASSERT_EQ(menu.GetButtons().size(), 7u);
        EXPECT_EQ(menu.GetButtons().front()->GetName(), "StartGame");
        EXPECT_EQ(menu.GetButtonsBackground(), &LayerWidget("ButtonsBackground"));
        // For a new profile the first run began inside Init ...
        EXPECT_EQ(menu.IsIntroPending(), !introShown);
        // The value 10 stands for a menu without a first run; a first run counts from 0 to 3.
        EXPECT_EQ(menu.GetDimState(), introShown ? 10 : 0);
        EXPECT_EQ(LayerWidget("ClosedBookButton").isVisible(), !introShown);
        EXPECT_EQ(LayerWidget("ProfileButton").GetColor().a, introShown ? 255 : 0);
        // ... and the rest of InitForMatch3 brought the interface and book back.
        EXPECT_TRUE(menu.IsInterfaceShown());
        EXPECT_TRUE(menu.IsBookShown());
        EXPECT_FALSE(menu.Book().IsClosed());
        EXPECT_FALSE(menu.Book().ArePagesShown());
        EXPECT_EQ(PageTexture(menu), Picture("InsidePagesMat"));
        EXPECT_TRUE(LayerWidget("StartGame").isVisible());
        EXPECT_FALSE(LayerWidget("StartGame").IsStatic());
        // Removes this round's menu, so that the second profile starts with one built afresh.
        Core::gui.Clear();
    }
}

TEST_F(MenuMessages, InitLogsEachMissingWidgetOnceAndSkipsIt)
{
    AddPlayer();
    std::string controls = mainmenutest::MenuControls();
    // Renaming keeps the controls in the layout but makes them impossible to find by name. The
    // texts must match MenuControls exactly: if one is not found, replace throws.
    for (const char* gone : {"<Probe name=\"Options\">", "<Probe name=\"MKG\">", "<Probe name=\"ClosedBookButton\">"})
        controls.replace(controls.find(gone), std::strlen(gone), "<Probe name=\"Gone\">");
    MainMenu& menu = LoadMenu(controls);
    Send(menu, "Init");
    Send(menu, "Init");
    // Two of the seven buttons are gone. The closed book's button does not belong to the list, so
    // it does not lower the count.
    EXPECT_EQ(menu.GetButtons().size(), 5u);
    EXPECT_EQ(menu.GetClosedBookButton(), nullptr);
    // The quotes are part of the search, otherwise "MKG" would also match a line about
    // "MKGBackground".
    for (const char* name : {"\"Options\"", "\"MKG\"", "\"ClosedBookButton\""})
        EXPECT_EQ(Count(name), 1) << name;
    // Without a text widget the messages for it are skipped, with one line.
    Send(menu, "Closed book press");
    Send(menu, "Closed book press");
    EXPECT_EQ(Count("\"MainMenuTextWidget\""), 1);
}

TEST_F(MenuMessages, InitWithoutAdvertisementHidesTheCrossPromotion)
{
    AddPlayer();
    // Set before the menu is built and before "Init", which is the message that hides the two
    // widgets.
    info_->SetGlobalBool("advertisement", false);
    MainMenu& menu = Menu();
    Send(menu, "Init");
    EXPECT_FALSE(LayerWidget("MKG").isVisible());
    EXPECT_FALSE(LayerWidget("MKGBackground").isVisible());
    EXPECT_TRUE(LayerWidget("StartGame").isVisible());
}

TEST_F(MenuMessages, StartBeginsTheIntroForANewProfileAndFirstTimeOnlyKeepsTheJinglesChannel)
{
    // This menu is loaded for its layer's widgets. The one under test is built next to it with the
    // recorder as its sound, and gets its messages directly.
    Menu();
    mainmenutest::SoundRecorder sounds;
    MainMenu menu("Recorded", sounds);
    AddPlayer("New", false);
    Send(menu, "Init");
    // What "Init" sent and played is dropped here, so that the lists below belong to "Start"
    // alone.
    TakeProbeCalls();
    sounds.played.clear();
    Send(menu, "Start");
    EXPECT_TRUE(menu.IsIntroPending());
    // The profile is marked at once, while the first run is still pending; that is why the second
    // "Start" below finds an ordinary profile.
    EXPECT_TRUE(info_->IsIntroShown());
    EXPECT_TRUE(menu.IsBookShown());
    EXPECT_EQ(menu.GetDimState(), 0);
    EXPECT_EQ(PageTexture(menu), Picture("InsidePagesClosed"));
    EXPECT_TRUE(LayerWidget("ClosedBookButton").isVisible());
    EXPECT_EQ(sounds.played, std::vector<std::string>{"MainMenuStart"});
    EXPECT_EQ(TakeCalls("MainMenuFirstPlane"), std::vector<std::string>{"MainMenuFirstPlane message Start"});
    EXPECT_EQ(TakeCalls("MainMenuTextWidget"), std::vector<std::string>{"MainMenuTextWidget message Start Scene"});

    sounds.played.clear();
    Send(menu, "FirstTimeInMainMenu");
    ASSERT_EQ(sounds.played, std::vector<std::string>{"StartMainMenu"});
    EXPECT_EQ(menu.GetStartJingleChannel(), 1);

    // A second start for the same profile: no intro, the closed book hidden.
    Send(menu, "Start");
    EXPECT_FALSE(menu.IsIntroPending());
    EXPECT_FALSE(LayerWidget("ClosedBookButton").isVisible());
}

// --- the first run ---

TEST_F(MenuMessages, TheDimmingRunsZeroToOneToTwoAndThePressMakesItThree)
{
    MainMenu& menu = Menu();
    AddPlayer("New", false);
    Send(menu, "Init");
    Send(menu, "Start");
    ASSERT_EQ(menu.GetDimState(), 0);
    // Quarter seconds add up exactly in floating point, so 32 frames land on 8 and not a little
    // past it. The next frame makes 8.25 and moves the state on.
    Frames(menu, 32, 0.25f);  // 8 s: not yet beyond
    EXPECT_EQ(menu.GetDimState(), 0);
    menu.Update(0.25f);
    EXPECT_EQ(menu.GetDimState(), 1);
    // Two seconds at half speed advance the dimming by exactly 1, which is again the limit itself;
    // one more frame passes it.
    Frames(menu, 8, 0.25f);  // 2 s at half speed
    EXPECT_EQ(menu.GetDimState(), 1);
    menu.Update(0.25f);
    EXPECT_EQ(menu.GetDimState(), 2);
    // Clears the record first, because the order of the two messages after the press is checked:
    // the sound fades, then the text is cleared.
    TakeProbeCalls();
    Send(menu, "Closed book press");
    EXPECT_EQ(menu.GetDimState(), 3);
    EXPECT_FALSE(LayerWidget("ClosedBookButton").isVisible());
    EXPECT_EQ(TakeCalls("MainMenuTextWidget"),
              (std::vector<std::string>{"MainMenuTextWidget message FadeSound", "MainMenuTextWidget message Clear"}));
}

TEST_F(MenuMessages, ClosedBookPressLeavesTheNormalMenuUndimmed)
{
    AddPlayer();
    MainMenu& menu = Menu();
    Send(menu, "Init");
    Send(menu, "Start");
    ASSERT_EQ(menu.GetDimState(), 10);
    // The press moves the state to 3 in a first run; here it has to stay at 10.
    Send(menu, "Closed book press");
    EXPECT_EQ(menu.GetDimState(), 10);
}

TEST_F(MenuMessages, ResetMainMenuEndsAPendingFirstRun)
{
    MainMenu& menu = Menu();
    AddPlayer("New", false);
    Send(menu, "Init");
    ASSERT_TRUE(menu.IsIntroPending());
    Send(menu, "ResetMainMenu");
    EXPECT_FALSE(menu.IsIntroPending());
    EXPECT_EQ(menu.GetDimState(), 10);
    EXPECT_TRUE(menu.IsInterfaceShown());
    // Unlike "InitForMatch3", which ends with the book on the table, the reset brings back the
    // interface alone.
    EXPECT_FALSE(menu.IsBookShown());
    EXPECT_TRUE(LayerWidget("Exit").isVisible());
    EXPECT_EQ(LayerWidget("ProfileButton").GetColor().a, 255);
    EXPECT_FALSE(LayerWidget("ClosedBookButton").isVisible());
}

// --- into the book and back ---

TEST_F(MenuMessages, TheFlightIntoTheBookEndsInBookEndFlyIn)
{
    // Written before the menu is built, so that the shadow is among its items.
    WriteItems("<BookShadow z='1' id='MainMenuBookTableShadow'><Position x='100' y='100'/></BookShadow>");
    AddPlayer();
    // The book's own layer has to be loaded for the flight to have a page to render, which the
    // check of the screen target relies on.
    BookWidget& book = LoadBook();
    MainMenu& menu = Menu();
    auto* shadow = dynamic_cast<Menu::BookShadow*>(menu.Items().Find("MainMenuBookTableShadow"));
    ASSERT_NE(shadow, nullptr);
    Send(menu, "Init");
    Send(menu, "Start");
    Send(menu, "StartGame");
    // An entry is the publisher, a space and the data, so a message without data ends in the
    // space.
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Start "});
    Send(menu, "StartBookFlyIn");
    EXPECT_TRUE(menu.Book().ArePagesShown());
    ASSERT_NE(menu.GetFlyEffect(), nullptr);
    EXPECT_FALSE(menu.GetFlyEffect()->paused);
    // During the flight the buttons are static, and the return sets them free again.
    EXPECT_TRUE(LayerWidget("StartGame").IsStatic());
    EXPECT_FALSE(LayerWidget("ButtonsBackground").isVisible());
    EXPECT_TRUE(book.GetScreenTarget().HasContent());
    EXPECT_EQ(shadow->state, Menu::BookShadow::kHiding);
    ASSERT_TRUE(RunUntil(menu, [] {
        // TakeMessages empties the queue, so the whole batch of a frame is searched before the
        // next frame runs.
        for (const std::string& m : TakeMessages())
            if (m == "BookEndFlyIn ")
                return true;
        return false;
    }));
    EXPECT_EQ(menu.GetInterfaceAlpha(), 0.0f);
    Send(menu, "StartBookFlyOut");
    EXPECT_EQ(shadow->state, Menu::BookShadow::kShowing);
}

TEST_F(MenuMessages, ReturnsFromTheBookReportToTheScriptsByCountTotalTime)
{
    // One state of the profile's variable with the script calls expected from two returns in a
    // row. A false value reports the finished progress on the first return, and the second is an
    // ordinary entry.
    struct Case {
        const char* what;
        int countTotalTime;  // -1: the profile has none
        std::string first;
        std::string second;
    };
    const Case cases[] = {
        {"missing", -1, "WizardEvent:OnEntryFromBook;", "WizardEvent:OnEntryFromBook;"},
        {"true", 1, "WizardEvent:OnEntryFromBook;", "WizardEvent:OnEntryFromBook;"},
        {"false", 0, "WizardEvent:OnFinishProgress;", "WizardEvent:OnEntryFromBook;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AddPlayer(std::string("P") + c.what);
        if (c.countTotalTime < 0) {
            // The player file read back without the variable.
            TiXmlDocument document;
            // The variable is cut out of a saved profile, since setting it either way would still
            // leave it there.
            document.Parse(info_->SaveText().c_str());
            std::vector<TiXmlElement*> found;
            // Walks siblings and children at each depth. The elements are collected first and
            // removed later, because removing one deletes it while the walk still needs its next
            // sibling.
            std::function<void(TiXmlElement*)> walk = [&](TiXmlElement* e) {
                for (; e; e = e->NextSiblingElement()) {
                    const char* name = e->Attribute("name");
                    if (name && std::string(name) == "CountTotalTime")
                        found.push_back(e);
                    walk(e->FirstChildElement());
                }
            };
            walk(document.RootElement());
            // Without this check a renamed variable would leave the profile untouched, and the
            // case would test nothing.
            ASSERT_FALSE(found.empty());
            for (TiXmlElement* e : found)
                e->Parent()->RemoveChild(e);
            // The old game state is destroyed before the new one is made, so two never exist at
            // the same time.
            info_.reset();
            info_ = std::make_unique<GameInfo>();
            info_->SetSaveFolder(dir_.Path());
            info_->LoadDocument(document);
            info_->setActivePlayer(std::string("P") + c.what);
        } else {
            info_->SetLocalBool("CountTotalTime", c.countTotalTime == 1);
        }
        MainMenu& menu = Menu();
        Send(menu, "Init");
        Send(menu, "Start");
        // Drops whatever "Init" and "Start" reported, so the comparison below sees the return
        // alone.
        Calls();
        for (const std::string& expected : {c.first, c.second}) {
            Send(menu, "StartBookFlyOut");
            std::string calls;
            // Each check takes the new calls and adds them to the string, so the comparison after
            // it still has the text that ended the wait.
            ASSERT_TRUE(RunUntil(menu, [&] { return !(calls += Calls()).empty(); }));
            EXPECT_EQ(calls, expected);
            EXPECT_FALSE(menu.Book().ArePagesShown());
            EXPECT_TRUE(LayerWidget("StartGame").isVisible());
            EXPECT_FALSE(LayerWidget("StartGame").IsStatic());
        }
        Core::gui.Clear();
    }
}

TEST_F(MenuMessages, TheWayOutOfTheBookEndsAFirstRunThatEnteredIt)
{
    MainMenu& menu = Menu();
    AddPlayer("New", false);
    Send(menu, "Init");
    Send(menu, "Start");
    Send(menu, "Closed book press");
    Send(menu, "StartBookFlyIn");
    Send(menu, "StartBookFlyOut");
    EXPECT_FALSE(menu.IsIntroPending());
    EXPECT_EQ(menu.GetDimState(), 10);
    EXPECT_TRUE(menu.IsInterfaceShown());
    EXPECT_EQ(PageTexture(menu), Picture("InsidePagesMat"));
    // The way out starts at the book's last frame, 59, with the cross-fade running in reverse.
    EXPECT_EQ(menu.Book().Model().GetCurrentFrame(), float(kFrames - 1));
    EXPECT_EQ(menu.CrossFade().state, CustomAnimator::kRunning);
    EXPECT_TRUE(menu.CrossFade().reverse);
    // Without the book's layer the render into its picture is skipped, said once.
    EXPECT_EQ(Count("book widget"), 1);
}

// --- the interface fade ---

TEST_F(MenuMessages, TheInterfaceFadeTakesOffItsOwnLayerAndLeavesADialogPushedOverIt)
{
    AddPlayer();
    testsupport::WriteFile(dir_ / "fade_layers.xml",
                           "<Layers><Layer name=\"FaerieBlockFade\"><Controls/></Layer>"
                           "<Layer name=\"Dialog\"><Controls/></Layer></Layers>");
    Core::gui.LoadLayers("fade_layers.xml");
    MainMenu& menu = Menu();
    Core::screen.pushLayer("MainMenu");
    Send(menu, "HideInterface");
    // Two and a half seconds are enough to bring the fade down to 0, from where "ShowInterface"
    // has the whole way to go.
    Frames(menu, 5, 0.5f);
    ASSERT_EQ(menu.GetInterfaceFade(), 0.0f);
    Send(menu, "ShowInterface");
    ASSERT_TRUE(Core::screen.isLayerOnScreen("FaerieBlockFade"));
    // The dialog now lies above the fade's layer. Popping the top layer at the end of the fade
    // would take off the dialog, so the menu has to remove its own layer by name.
    Core::screen.pushLayer("Dialog");
    menu.Update(0.5f);
    EXPECT_TRUE(Core::screen.isLayerOnScreen("FaerieBlockFade"));
    // The second half second completes the fade. After the first one the layer still had to be
    // there.
    menu.Update(0.5f);
    EXPECT_FALSE(Core::screen.isLayerOnScreen("FaerieBlockFade"));
    ASSERT_NE(Core::screen.GetTopLayer(), nullptr);
    EXPECT_EQ(Core::screen.GetTopLayer()->GetName(), "Dialog");
    EXPECT_TRUE(Core::screen.isLayerOnScreen("MainMenu"));
}

// --- the achievement plate ---

TEST_F(MenuMessages, AddAchieveMKGQueuesOnePlateOnTheMenusQueueAndShowsNone)
{
    testsupport::WriteFile(dir_ / "Achievements_settings.xml",
                           "<Achievements><achivement type=\"Simple\" name=\"Korvane\" limit=\"1\"/></Achievements>");
    // The settings path is shared by the whole program, so it is kept here and put back at the end
    // of the test.
    const std::string settings = AchievementList::GetSettingsFile();
    AchievementList::SetSettingsFile("Achievements_settings.xml");
    std::string tasks;
    // Gives the queue a task for each name from Achieve1 to Achieve6, each with a size growing
    // from 0 to 1.
    for (int i = 1; i <= 6; ++i)
        tasks += "<Task type='Achieve' name='Achieve" + std::to_string(i) +
                 "'><size_spline><key size='0'/><key size='1'/></size_spline></Task>";
    testsupport::WriteFile(dir_ / "BookTasks.xml", "<Tasks>" + tasks + "</Tasks>");
    AddPlayer();
    std::vector<std::string> shown;
    // The hook would record a plate shown directly; the list has to stay empty because the plate
    // waits in the queue.
    SetAchievementPlateHook([&](const std::string& name) { shown.push_back(name); });
    MainMenu& menu = Menu();
    Send(menu, "AddAchieveMKG");
    // The limit in the settings is 1, so one message reaches the achievement and a second has
    // nothing left to add.
    EXPECT_GT(Achievements_GetLevel("Korvane"), 0);
    ASSERT_EQ(mainMenuTaskQueue.GetEntries().size(), 1u);
    EXPECT_EQ(mainMenuTaskQueue.GetCurrentTask(), nullptr);  // waits for "StartTaskContriller"
    // Reached already: nothing more is queued.
    Send(menu, "AddAchieveMKG");
    EXPECT_EQ(mainMenuTaskQueue.GetEntries().size(), 1u);
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(gameFieldTaskQueue.GetEntries().empty());
    Send(menu, "StartTaskContriller");
    EXPECT_NE(mainMenuTaskQueue.GetCurrentTask(), nullptr);
    AchievementList::SetSettingsFile(settings);
}

TEST_F(MenuMessages, TheEndOfGamePlateComesOnceOnTheReturnAndKeyEStartsOne)
{
    std::string tasks;
    for (int i = 1; i <= 6; ++i)
        tasks += "<Task type='Achieve' name='Achieve" + std::to_string(i) +
                 "'><size_spline><key size='0'/><key size='1'/></size_spline></Task>";
    testsupport::WriteFile(dir_ / "BookTasks.xml", "<Tasks>" + tasks + "</Tasks>");
    AddPlayer();
    // The value 1 asks for the plate. The return from the book turns it into 2, and that is what
    // keeps the second return from starting another.
    info_->SetLocalInt("NeedShowEndGameAchieve", 1);
    MainMenu& menu = Menu();
    Send(menu, "Init");
    Send(menu, "StartBookFlyOut");
    ASSERT_TRUE(RunUntil(menu, [] { return !Calls().empty(); }));
    EXPECT_EQ(info_->GetLocalInt("NeedShowEndGameAchieve"), 2);
    EXPECT_NE(mainMenuTaskQueue.GetCurrentTask(), nullptr);  // started at once
    // Without emptying the queue the first plate would still be there, and the null check after
    // the second return would say nothing about a new one.
    mainMenuTaskQueue.AcceptMessage(Message("ClearQueue"));
    Send(menu, "StartBookFlyOut");
    ASSERT_TRUE(RunUntil(menu, [] { return !Calls().empty(); }));
    EXPECT_EQ(mainMenuTaskQueue.GetCurrentTask(), nullptr);

    DevMode();
    // The variable is still 2, so the key starts a plate regardless of it.
    Key(menu, 'e');
    EXPECT_NE(mainMenuTaskQueue.GetCurrentTask(), nullptr);
    // "StopTask" empties the queue.
    Send(menu, "StopTask");
    EXPECT_TRUE(mainMenuTaskQueue.GetEntries().empty());
}

// --- developer keys ---

TEST_F(MenuMessages, KeyQReloadsTheEffectsAndTheMenuCopiesTheNewPrototype)
{
    const std::string twoSparks =
        std::string("<Effect name=\"BookFlyEffect\">") +
        "<ParticleSystem name=\"a\" texture=\"dot.png\" numOfParticles=\"4\" lifeInitial=\"0.3\" lifeVariation=\"0\""
        " emitterType=\"point\" startTime=\"0\"/>"
        "<ParticleSystem name=\"b\" texture=\"dot.png\" numOfParticles=\"4\" lifeInitial=\"0.3\" lifeVariation=\"0\""
        " emitterType=\"point\" startTime=\"0\"/></Effect>";
    // The effect with two emitters is loaded just to be saved as the file that 'q' reads. The
    // library then gets the version with one emitter, so a count of 2 after the key proves that
    // the file was read and the menu's copy renewed.
    WriteEffects(twoSparks);
    std::filesystem::create_directories(dir_ / "Effects");
    ASSERT_TRUE(EffectLibrary::Instance().Save(dir_ / "Effects/MainMenuEffects.pbi"));
    WriteEffects(mainmenutest::MenuEffectXml("BookFlyEffect") + mainmenutest::MenuEffectXml("4_light"));
    AddPlayer();
    MainMenu& menu = Menu();
    ASSERT_NE(menu.GetFlyEffect(), nullptr);
    ASSERT_EQ(menu.GetFlyEffect()->Emitters().size(), 1u);
    DevMode();
    Key(menu, 'q');
    ParticleEffect* prototype = EffectLibrary::Instance().Find("BookFlyEffect");
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(prototype->Emitters().size(), 2u);
    ASSERT_NE(menu.GetFlyEffect(), nullptr);
    EXPECT_NE(menu.GetFlyEffect(), prototype);
    EXPECT_EQ(menu.GetFlyEffect()->Emitters().size(), 2u);
    // The new copy waits paused, as the old one did, until a flight starts it.
    EXPECT_TRUE(menu.GetFlyEffect()->paused);
    // The menu's flight moves its copy, never the prototype.
    Send(menu, "StartBookFlyIn");
    EXPECT_FALSE(menu.GetFlyEffect()->paused);
    EXPECT_FALSE(prototype->paused);
    EXPECT_EQ(prototype->position.x, 0.0f);
}

TEST_F(MenuMessages, KeysDoNothingOutsideDeveloperMode)
{
    AddPlayer();
    MainMenu& menu = Menu();
    Send(menu, "Init");
    DevMode(false);
    const math::Vector3 offset = menu.Book().Model().GetOffset();
    // The list's type is spelled out because characters and negative ints mixed in plain braces
    // have no common type for the loop to deduce.
    for (int key : std::vector<int>{'n', 'b', 'z', 'm', 'r', 'p', '.', -35, -34, 'e'})
        Key(menu, key);
    EXPECT_FALSE(menu.IsBookShown());
    EXPECT_TRUE(menu.IsInterfaceShown());
    EXPECT_FALSE(menu.IsEditMode());
    EXPECT_FALSE(menu.Book().IsClosed());
    EXPECT_EQ(menu.Book().Model().GetOffset().x, offset.x);
    EXPECT_EQ(menu.Book().Model().GetCurrentFrame(), 32.0f);
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(Calls(), "");
}

TEST_F(MenuMessages, LettersAreCaseSensitiveExceptM)
{
    AddPlayer();
    MainMenu& menu = Menu();
    Send(menu, "Init");
    DevMode();
    Key(menu, 'm');
    // Both cases of this letter queue the same message; the capitals below must change nothing.
    Key(menu, 'M');
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"RestartMultTower ", "RestartMultTower "}));
    Key(menu, 'N');
    Key(menu, 'B');
    Key(menu, 'Z');
    EXPECT_FALSE(menu.IsBookShown());
    EXPECT_TRUE(menu.IsInterfaceShown());
    EXPECT_FALSE(menu.IsEditMode());
    Key(menu, 'n');
    EXPECT_TRUE(menu.IsBookShown());
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(MenuMessages, DeveloperKeysMoveTheBookOrItsCameraAndStepItsFrames)
{
    AddPlayer();
    MainMenu& menu = Menu();
    DevMode();
    FrameMeshModel& model = menu.Book().Model();
    const math::Vector3 offset = model.GetOffset();
    const math::Vector3 rotation = model.GetRotation();
    const math::Vector3 scale = model.GetScale();
    for (int key : std::vector<int>{'r', 'r', 'g', 'y', 'u', ']', 'p'})
        Key(menu, key);
    // Two presses of 'r' make 0.02, so one press moves the book by 0.01.
    EXPECT_NEAR(model.GetOffset().x, offset.x + 0.02f, 1e-5f);
    EXPECT_NEAR(model.GetOffset().y, offset.y - 0.01f, 1e-5f);
    EXPECT_NEAR(model.GetOffset().z, offset.z + 0.01f, 1e-5f);
    // The turning step is 0.1 degree, about 0.0017 radians, which is why the tolerance here is
    // much finer than for the offsets.
    EXPECT_NEAR(model.GetRotation().x, rotation.x + 0.1f * 3.1415927f / 180.0f, 1e-7f);
    EXPECT_NEAR(model.GetRotation().z, rotation.z - 0.1f * 3.1415927f / 180.0f, 1e-7f);
    EXPECT_NEAR(model.GetScale().y, scale.y + 0.001f, 1e-6f);
    // With camera editing the camera moves and the model stays.
    const math::Vector3 moved = model.GetOffset();
    // The key switches camera editing on, so 'f' moves the camera from 0 to -0.01; a second press
    // gives the keys back to the model.
    Key(menu, '`');
    Key(menu, 'f');
    EXPECT_EQ(model.GetOffset().x, moved.x);
    EXPECT_NEAR(menu.Book().Camera().offset.x, -0.01f, 1e-6f);
    Key(menu, '`');

    // The frame steps wrap at the frame count.
    ASSERT_EQ(model.GetCurrentFrame(), 32.0f);
    Key(menu, '.');
    EXPECT_EQ(model.GetCurrentFrame(), 33.0f);
    // Starting from frame 0 makes the wrap show at once: one step back gives 59, and one step
    // forward from there gives 0.
    model.SetFrame(0);
    Key(menu, ',');
    EXPECT_EQ(model.GetCurrentFrame(), float(kFrames - 1));
    Key(menu, '.');
    EXPECT_EQ(model.GetCurrentFrame(), 0.0f);

    // 'c' reloads the rest pose, with Control the built-in one.
    Key(menu, 'c');
    EXPECT_EQ(model.GetOffset().z, -30.0f);
    // Control is read from the keyboard's state and not from the message, so it has to be set in
    // SDL before the key is sent.
    SDL_SetModState(KMOD_LCTRL);
    Key(menu, 'c');
    SDL_SetModState(KMOD_NONE);  // later tests in this binary type without Control
    EXPECT_EQ(model.GetOffset().z, MainMenuBook::DefaultRestTransform().offset.z);

    // End closes the book, Home opens it.
    Key(menu, -35);
    EXPECT_TRUE(menu.Book().IsClosed());
    Key(menu, -36);
    EXPECT_FALSE(menu.Book().IsClosed());
    // Page Up plays backwards from frame 32.
    model.SetFrame(10);
    Key(menu, -33);
    EXPECT_EQ(model.GetCurrentFrame(), 32.0f);
    EXPECT_TRUE(model.IsPlaying());
    EXPECT_TRUE(model.IsReversed());
}

TEST_F(MenuMessages, PageDownPlaysTheBookOnlyOutsideEditMode)
{
    AddPlayer();
    MainMenu& menu = Menu();
    DevMode();
    FrameMeshModel& model = menu.Book().Model();
    Key(menu, 'z');
    ASSERT_TRUE(menu.IsEditMode());
    Key(menu, -34);
    EXPECT_FALSE(model.IsPlaying());
    // Neither playing nor moved: in edit mode the key does not even rewind the book. Outside it
    // the same key starts from frame 0.
    EXPECT_EQ(model.GetCurrentFrame(), 32.0f);
    Key(menu, 'z');
    Key(menu, -34);
    EXPECT_TRUE(model.IsPlaying());
    EXPECT_FALSE(model.IsReversed());
    EXPECT_EQ(model.GetCurrentFrame(), 0.0f);
}

TEST_F(MenuMessages, InterfaceBookAndEditKeysToggleTheirFlags)
{
    AddPlayer();
    MainMenu& menu = Menu();
    Send(menu, "Init");
    DevMode();
    // One key changes two flags in opposite directions: the interface goes and edit mode comes,
    // and the second press turns both back.
    Key(menu, 'b');
    EXPECT_FALSE(menu.IsInterfaceShown());
    EXPECT_TRUE(menu.IsEditMode());
    EXPECT_FALSE(LayerWidget("Exit").isVisible());
    Key(menu, 'b');
    EXPECT_TRUE(menu.IsInterfaceShown());
    EXPECT_FALSE(menu.IsEditMode());
    EXPECT_TRUE(LayerWidget("Exit").isVisible());
    // The buttons' background stays hidden even though the buttons are visible again.
    EXPECT_FALSE(LayerWidget("ButtonsBackground").isVisible());

    Key(menu, 'z');
    EXPECT_TRUE(menu.IsEditMode());
    EXPECT_EQ(PageTexture(menu), Picture("InsidePagesMat"));

    menu.Update(1.0f);
    Key(menu, 'l');
    EXPECT_EQ(menu.GetBlinkTimer(), 3.0f);

    Key(menu, -115);
    Key(menu, -145);
    // The two negative codes run a script function with different publishers, and the text also
    // fixes their order.
    EXPECT_EQ(Calls(), "MainMenuFunc:Run morphing editor;MainMenuFunc:Run faerie editor;");
}

TEST_F(MenuMessages, TheEditorSelectsButtonsWithWrapAndMovesThemWithTheArrows)
{
    AddPlayer();
    MainMenu& menu = Menu();
    DevMode();
    Key(menu, 'z');
    Key(menu, '+');
    EXPECT_EQ(menu.GetSelectedButton(), -1);  // no buttons before "Init"
    Send(menu, "Init");
    // With nothing selected, at -1, a step back goes to the last of the seven buttons, and a step
    // forward from 6 wraps to 0.
    Key(menu, '-');
    EXPECT_EQ(menu.GetSelectedButton(), 6);
    Key(menu, '+');
    EXPECT_EQ(menu.GetSelectedButton(), 0);
    const IPoint start = LayerWidget("StartGame").GetPosition();
    // The y axis points up. Two presses up and three down give -1 in y, one right and two left
    // give -1 in x.
    for (int key : std::vector<int>{-38, -38, -39, -40, -40, -40, -37, -37})
        Key(menu, key);
    EXPECT_EQ(LayerWidget("StartGame").GetPosition(), IPoint(start.x - 1, start.y - 1));
}

// --- the button editor's file ---

class ButtonEditor : public MenuMessages {
protected:
    // A layout with the six saved buttons, the background and the cross-promotion.
    static std::string Layout()
    {
        std::string controls;
        // Each button starts at the position 1,2, which no button on the screen has, so one that
        // was not saved is easy to tell in the result.
        for (const char* name : {"StartGame", "Options", "Achievements", "Exit", "BonusChallenges", "Extras",
                                 "ButtonsBackground", "MKG", "MKGBackground"})
            controls += std::string("<Button name=\"") + name + "\"><position x=\"1\" y=\"2\"/></Button>";
        return "<Layers><Layer name=\"MainMenu\"><Controls>" + controls + "</Controls></Layer></Layers>";
    }
    // The saved file's position of each button, "name x,y".
    std::vector<std::string> Positions(const std::string& file)
    {
        std::vector<std::string> lines;
        TiXmlDocument document;
        // A file that is missing or cannot be parsed gives a single entry, so the comparison fails
        // with a readable word and nothing null is followed.
        if (!document.Parse(testsupport::ReadFile(dir_ / file).c_str()) || !document.RootElement())
            return {"unreadable"};
        const TiXmlElement* controls =
            document.RootElement()->FirstChildElement("Layer")->FirstChildElement("Controls");
        for (const TiXmlElement* b = controls->FirstChildElement("Button"); b; b = b->NextSiblingElement("Button")) {
            const TiXmlElement* p = b->FirstChildElement("position");
            lines.push_back(std::string(b->Attribute("name")) + " " + p->Attribute("x") + "," + p->Attribute("y"));
        }
        return lines;
    }
    std::vector<std::string> Listing()
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.Path()))
            names.push_back(entry.path().filename().string());
        // A directory is listed in no fixed order, so the names are sorted before two listings can
        // be compared.
        std::sort(names.begin(), names.end());
        return names;
    }
    MainMenu& EditingMenu()
    {
        AddPlayer();
        MainMenu& menu = Menu();
        // "Init" comes first because it fills the list that the selection keys step through, and
        // DevMode comes before 'z' because the key is ignored without it.
        Send(menu, "Init");
        DevMode();
        Key(menu, 'z');
        return menu;
    }
};

TEST_F(ButtonEditor, SWritesOnlyTheSixButtonsIntoTheLocFileAndLeavesTheLayoutAlone)
{
    testsupport::WriteFile(dir_ / "MainMenu_GUI.xml", Layout());
    MainMenu& menu = EditingMenu();
    Key(menu, '+');          // StartGame
    Key(menu, -38);          // up one
    // Five steps take the selection from index 0 to index 5.
    for (int i = 0; i < 5; ++i)
        Key(menu, '+');      // MKG
    // The button moves on the screen from 705 to 706, yet its entry in the file must stay at 1,2,
    // because it is not one of the saved ones.
    Key(menu, -39);
    Key(menu, 's');
    // Options, Achievements and Exit were not moved but are written as well, with the positions
    // they have on the screen.
    const std::vector<std::string> expected = {
        "StartGame 600,301", "Options 642,300", "Achievements 621,300", "Exit 663,300",
        "BonusChallenges 1,2", "Extras 1,2",  // not in this edition's button list
        "ButtonsBackground 1,2", "MKG 1,2", "MKGBackground 1,2"};
    EXPECT_EQ(Positions("MainMenu_GUI_loc.xml"), expected);
    EXPECT_EQ(testsupport::ReadFile(dir_ / "MainMenu_GUI.xml"), Layout());
    EXPECT_EQ(LayerWidget("MKG").GetPosition().x, 706);
}

TEST_F(ButtonEditor, TheEditionChoosesTheLayoutAndSOutsideEditModeSavesNothing)
{
    struct Case {
        bool premium;
        bool challenges;
        const char* file;
    };
    // Premium wins over challenges: with both set, the premium layout is used.
    for (const Case& c : {Case{false, false, "MainMenu_GUI"}, Case{true, false, "MainMenuPremium_GUI"},
                          Case{false, true, "MainMenuChallenges_GUI"}, Case{true, true, "MainMenuPremium_GUI"}}) {
        SCOPED_TRACE(c.file);
        // The edition is set before the menu is built, and the layout for it is written under the
        // matching name.
        info_->SetPremium(c.premium);
        info_->SetChallenges(c.challenges);
        testsupport::WriteFile(dir_ / (std::string(c.file) + ".xml"), Layout());
        MainMenu& menu = EditingMenu();
        Key(menu, 'z');  // edit mode off
        Key(menu, 's');
        EXPECT_FALSE(std::filesystem::exists(dir_ / (std::string(c.file) + "_loc.xml")));
        Key(menu, 'z');
        Key(menu, 's');
        EXPECT_TRUE(std::filesystem::exists(dir_ / (std::string(c.file) + "_loc.xml")));
        // Two of the cases share the premium name, so a file left by the first of them would fail
        // the later check that nothing was saved.
        std::filesystem::remove(dir_ / (std::string(c.file) + "_loc.xml"));
        Core::gui.Clear();
    }
}

TEST_F(ButtonEditor, AWriteThatFailsHalfWayLeavesTheEarlierLocFile)
{
    testsupport::WriteFile(dir_ / "MainMenu_GUI.xml", Layout());
    MainMenu& menu = EditingMenu();
    Key(menu, 's');
    const std::string earlier = testsupport::ReadFile(dir_ / "MainMenu_GUI_loc.xml");
    ASSERT_NE(earlier.find("StartGame"), std::string::npos);
    // StartGame is moved so that a save which did go through would differ from the earlier file.
    Key(menu, '+');
    Key(menu, -39);
    const std::vector<std::string> before = Listing();
    for (const char* failing : {"write", "rename"}) {
        SCOPED_TRACE(failing);
        // The hook is asked before a step by its name, and false makes that step fail: first the
        // writing itself, then the renaming of the finished file.
        SetSafeWriteFaultHook([failing](const char* step) { return std::string(step) != failing; });
        Key(menu, 's');
        SetSafeWriteFaultHook(nullptr);
        EXPECT_EQ(testsupport::ReadFile(dir_ / "MainMenu_GUI_loc.xml"), earlier);
    }
    EXPECT_EQ(Listing(), before);  // no temporary file left beside them
    // With the hook gone the same key saves the move, so the two failed attempts did not lose it.
    Key(menu, 's');
    EXPECT_NE(testsupport::ReadFile(dir_ / "MainMenu_GUI_loc.xml"), earlier);
}

TEST_F(ButtonEditor, AMissingLayoutIsReportedAndNothingIsWritten)
{
    // No layout has been written in this test. The key needs one to put the positions into, so it
    // names the file in the log and creates nothing.
    MainMenu& menu = EditingMenu();
    Key(menu, 's');
    EXPECT_FALSE(std::filesystem::exists(dir_ / "MainMenu_GUI_loc.xml"));
    EXPECT_NE(LogText().find("MainMenu_GUI.xml"), std::string::npos);
}

}  // namespace
