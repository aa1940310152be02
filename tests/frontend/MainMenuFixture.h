#pragma once
// The main menu's tests: the widget kit's headless device and working folder,
// the menu's own files written into it (items, fly path, effects), the layer
// "MainMenu" with the menu and probe widgets under the names it looks up, the
// real book widget on a minimal "BookLayer", a game state with or without a
// player, a log file to read back and an application that records what it is
// asked to open.

#include "game_widgets/kit_support.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/LuaRuntime.h"
#include "foundation/Log.h"
#include "foundation/Random.h"
#include "game/book/BookOffers.h"
#include "game/book/BookWidget.h"
#include "game/field/tasks/GameTaskQueue.h"
#include "game/frontend/FrontendOffers.h"
#include "game/frontend/MainMenu.h"
#include "game/state/GameInfo.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "particles/EffectLibrary.h"
#include "support/FileText.h"

namespace mainmenutest {

// Records the files and addresses it is asked to open, and opens nothing.
class RecordingApplication : public Core::Application {
public:
    RecordingApplication() : Core::Application(false, nullptr) { SetSize(800, 600); }
    void OpenExternalFile(const std::string& path) override { openedFiles.push_back(path); }
    void OpenWebAddress(const std::string& address) override { openedAddresses.push_back(address); }
    std::vector<std::string> openedFiles;
    std::vector<std::string> openedAddresses;
};

// The menu's sample calls, in order.
class SoundRecorder : public AmbientSoundOutput {
public:
    int Play(const std::string& name, bool, float, bool, float) override { return Note(name); }
    int PlaySample(const std::string& name, bool) override { return Note(name); }
    bool SetSampleVolume(int, float) override { return true; }
    bool SetSamplePan(int, float) override { return true; }
    bool FadeSample(int, float, float) override { return true; }
    std::vector<std::string> played;

private:
    int Note(const std::string& name)
    {
        played.push_back(name);
        return static_cast<int>(played.size());
    }
};

// An effect of one emitter: an endless spark, or a burst that ends by itself.
inline std::string MenuEffectXml(const std::string& name, bool endless = true)
{
    std::string e = "<Effect name=\"" + name +
                    "\"><ParticleSystem name=\"p\" texture=\"dot.png\" numOfParticles=\"4\" lifeInitial=\"0.3\""
                    " lifeVariation=\"0\" emitterType=\"point\"";
    e += endless ? " startTime=\"0\"" : " startTime=\"0.05\" needStartDeadCounter=\"true\" deadCountTime=\"0.05\"";
    e += "><Param name=\"alpha\"><Key time=\"0\" valueLower=\"255\" valueUpper=\"255\"/></Param></ParticleSystem>"
         "</Effect>";
    return e;
}

// The widgets the menu looks up, as probes that take presses inside their
// rectangles; the profile button and the logo link lie apart from the rest.
inline std::string MenuControls()
{
    std::string controls;
    const char* const buttons[] = {"StartGame", "Achievements", "Options", "Exit", "ButtonsBackground", "MKG",
                                   "MKGBackground", "ClosedBookButton"};
    int x = 600;
    for (const char* name : buttons) {
        controls += std::string("<Probe name=\"") + name + "\"><position x=\"" + std::to_string(x) +
                    "\" y=\"300\" width=\"20\" height=\"20\"/></Probe>";
        x += 21;
    }
    controls += "<Probe name=\"ProfileButton\"><position x=\"300\" y=\"40\" width=\"60\" height=\"20\"/></Probe>";
    controls += "<Probe name=\"DozirevoLogo\"><position x=\"500\" y=\"500\" width=\"40\" height=\"40\"/></Probe>";
    controls += "<Probe name=\"MainMenuFirstPlane\"/>";
    return controls;
}

// The text of a script global that a recorder appends to, taken and emptied.
inline std::string TakeScriptText(const std::string& global)
{
    Lua_DoString("taken_text = tostring(" + global + ") " + global + " = ''");
    lua_getglobal(Lua_MainState, "taken_text");
    std::string text = lua_tostring(Lua_MainState, -1);
    lua_pop(Lua_MainState, 1);
    return text;
}

class MainMenuTest : public kittest::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        math::SeedRand(1);
        for (const auto& offer : FrontendWidgetOffers())
            Core::widgetFactory.Register(offer.first, offer.second);
        for (const auto& offer : BookWidgetOffers())
            Core::widgetFactory.Register(offer.first, offer.second);
        app_ = std::make_unique<RecordingApplication>();
        Log::Instance().Open(dir_ / "log.htm", true);
        info_ = std::make_unique<GameInfo>();
        info_->SetSaveFolder(dir_.Path());
        EffectLibrary::Instance().Clear();
        std::filesystem::create_directories(dir_ / "MainMenu");
        WriteEffects(MenuEffectXml("BookFlyEffect") + MenuEffectXml("4_light") + MenuEffectXml("CandleStart"));
        WriteItems("");
        WriteFlyPath("<key_in x=\"100\" y=\"100\" angle=\"0\"/><key_in x=\"300\" y=\"200\" angle=\"90\"/>"
                     "<key_out x=\"300\" y=\"200\" angle=\"90\"/><key_out x=\"100\" y=\"100\" angle=\"180\"/>");
    }

    void TearDown() override
    {
        Core::screen.Clear();
        Core::gui.Clear();
        mainMenuTaskQueue.Clear();
        EffectLibrary::Instance().Clear();
        info_.reset();
        Log::Instance().Close();
        app_.reset();
        KitTest::TearDown();
    }

    // A profile that has seen the intro, or one that has not.
    void AddPlayer(const std::string& name = "Anna", bool introShown = true)
    {
        info_->AddNewPlayer(name);
        info_->setActivePlayer(name);
        if (introShown)
            info_->IntroSetShown();
    }

    void WriteEffects(const std::string& effects)
    {
        EffectLibrary::Instance().Clear();
        testsupport::WriteFile(dir_ / "menu_effects.xml", "<Effects version=\"2\">" + effects + "</Effects>");
        ASSERT_TRUE(EffectLibrary::Instance().Load("menu_effects.xml", "Common"));
    }
    void WriteItems(const std::string& body)
    {
        testsupport::WriteFile(dir_ / "MainMenu/PositionedItems.xml", "<Items>" + body + "</Items>");
    }
    void WriteFlyPath(const std::string& keys)
    {
        testsupport::WriteFile(dir_ / "MainMenu/BookFlyEffectSpline.xml", "<Spline>" + keys + "</Spline>");
    }

    // The layer "MainMenu" with the menu "MainMenuWidget" first and the
    // controls after it; the menu as built by the layer.
    MainMenu& LoadMenu(const std::string& controls = MenuControls())
    {
        Core::resourceManager.UploadGroup("stock");
        testsupport::WriteFile(dir_ / "menu_layer.xml", "<Layers><Layer name=\"MainMenu\"><Controls>"
                                                        "<MainMenu name=\"MainMenuWidget\"/>" +
                                                            controls + "</Controls></Layer></Layers>");
        Core::gui.LoadLayers("menu_layer.xml");
        Layer* layer = Core::gui.getLayer("MainMenu");
        MainMenu* menu = layer ? dynamic_cast<MainMenu*>(layer->getWidget("MainMenuWidget")) : nullptr;
        if (!menu)
            throw std::runtime_error("the layer holds no menu");
        return *menu;
    }

    // The layer "MainMenu" of the controls alone, and a menu built beside it
    // whose samples are recorded.
    std::unique_ptr<MainMenu> MakeMenu(const std::string& controls = MenuControls())
    {
        Core::resourceManager.UploadGroup("stock");
        testsupport::WriteFile(dir_ / "menu_layer.xml",
                               "<Layers><Layer name=\"MainMenu\"><Controls>" + controls + "</Controls></Layer></Layers>");
        Core::gui.LoadLayers("menu_layer.xml");
        return std::make_unique<MainMenu>("MainMenuWidget", menuSounds_);
    }

    // The real book widget alone on "BookLayer", built from a bare element.
    BookWidget& LoadBook()
    {
        testsupport::WriteFile(dir_ / "book_layer.xml",
                               "<Layers><Layer name=\"BookLayer\"><Controls><BookWidget name=\"BookWidget\"/>"
                               "</Controls></Layer></Layers>");
        Core::gui.LoadLayers("book_layer.xml");
        auto* book = dynamic_cast<BookWidget*>(Core::gui.getLayer("BookLayer")->getWidget("BookWidget"));
        if (!book)
            throw std::runtime_error("no book widget");
        return *book;
    }

    GUI::Widget& LayerWidget(const std::string& name)
    {
        GUI::Widget* widget = Core::gui.getLayer("MainMenu")->getWidget(name);
        if (!widget)
            throw std::runtime_error("no widget " + name);
        return *widget;
    }

    // The probe calls that begin with the prefix, taken off the record.
    std::vector<std::string> TakeCalls(const std::string& prefix)
    {
        std::vector<std::string> taken;
        std::vector<std::string> kept;
        for (const std::string& call : kittest::ProbeCalls())
            (call.compare(0, prefix.size(), prefix) == 0 ? taken : kept).push_back(call);
        kittest::ProbeCalls() = kept;
        return taken;
    }

    std::string LogText()
    {
        return testsupport::ReadFile(dir_ / "log.htm");
    }

    SoundRecorder menuSounds_;
    std::unique_ptr<RecordingApplication> app_;
    std::unique_ptr<GameInfo> info_;
};

}  // namespace mainmenutest
