#pragma once
// What the quest screen tests share: a working folder that is the sample
// installation but for the screen's settings (its interface panels are
// probes that record what they receive), the sample's pictures, texts, sounds
// and scenes, a player, the script state with the functions the screen calls
// (each one logs its call into `Calls()`), the faerie widget of the sample's
// "FaerieLayer" made to count its updates and draws, and "QuestLayer" with
// the screen in it.

#include "MM/Manager.h"
#include "MM/SoundSeams.h"
#include "game_widgets/kit_support.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/LuaRuntime.h"
#include "foundation/Log.h"
#include "foundation/foundation_bindings.h"
#include "game/faerie/FaerieOffers.h"
#include "game/faerie/MyFaerieWidget.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/QuestItemSet.h"
#include "game/quest/QuestObject.h"
#include "game/quest/QuestRegion.h"
#include "game/quest/QuestSplitItem.h"
#include "game/quest/screen/QuestIntroFlight.h"
#include "game/quest/screen/QuestScreenOffers.h"
#include "game/quest/screen/QuestWidget.h"
#include "game/state/GameInfo.h"
#include "gui/ScreenImpl.h"
#include "gui/gui_bindings.h"
#include "render/FrameCapture.h"
#include "render/RenderDeviceImpl.h"
#include "support/TempFolder.h"

namespace questscreentest {

using Lines = std::vector<std::string>;

// What the probes, the faerie and the script functions were told, in order.
inline Lines& Calls()
{
    static Lines calls;
    return calls;
}

// The sample's faerie widget, counting what its host gives it.
class CountingFaerie : public MyFaerieWidget {
public:
    CountingFaerie(const std::string& name, const TiXmlElement* xml) : MyFaerieWidget(name, xml) {}
    void Update(float dt) override
    {
        ++updates;
        MyFaerieWidget::Update(dt);
    }
    void Draw() override
    {
        ++draws;
        Calls().push_back("faerie draw");
        MyFaerieWidget::Draw();
    }
    bool MouseDown(const IPoint& p) override
    {
        Calls().push_back("faerie down");
        return takesPresses || MyFaerieWidget::MouseDown(p);
    }
    void AcceptMessage(const Message& m) override
    {
        Calls().push_back("faerie " + m.getPublisher());
        MyFaerieWidget::AcceptMessage(m);
    }
    int updates = 0;
    int draws = 0;
    bool takesPresses = false;
};

// A panel of the interface: records its messages and draws.
class PanelProbe : public GUI::Widget {
public:
    PanelProbe(const std::string& name, const TiXmlElement* xml) : GUI::Widget(name, xml) {}
    void AcceptMessage(const Message& m) override
    {
        Calls().push_back(name_ + " " + m.getPublisher() + " " + std::to_string(m.getIntegerParam()));
    }
    void Draw() override { Calls().push_back(name_ + " draw"); }
    bool MouseDown(const IPoint& p) override { return takesPresses && rect_.ContainsInclusive(p); }
    bool takesPresses = false;
};

// The three panels as probes, and the sample's four quest entries.
inline const char* kProbeSettings =
    "<QuestSettings><Layer name='QuestInterface'><Controls>"
    "<PanelProbe name='QuestPanelUp'><position x='0' y='540' width='100' height='50'/></PanelProbe>"
    "<PanelProbe name='QuestPanelDown'/><PanelProbe name='QuestPanelSkip'/>"
    "</Controls></Layer><QuestSettings>"
    "<quest number='0' name='Air' draw_up_interface='false'/>"
    "<quest number='1' name='Fire' draw_up_interface='true'/>"
    "<quest number='2' name='Earth' draw_up_interface='false'/>"
    "<quest number='3' name='Water' draw_up_interface='false'/>"
    "</QuestSettings></QuestSettings>";

class QuestScreenTest : public kittest::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        for (const auto& offer : QuestScreenOffers())
            Core::widgetFactory.Register(offer.first, offer.second);
        Core::widgetFactory.Register<CountingFaerie>("MyFaerieWidget");
        Core::widgetFactory.Register<PanelProbe>("PanelProbe");
        Calls().clear();
        std::filesystem::current_path(Folder().Path());
        WriteSettings(kProbeSettings);
        WriteFile("BookIntroQuest.xml", SampleText("BookIntroQuest.xml"));
        LoadSampleOnce();
        Core::resourceManager.LoadTextTableXml("Texts.xml");
        // The frame's sides and the book frames, which "QuestLayer" uploads
        // with its layer; uploaded again in each test's own device.
        Core::resourceManager.UploadGroup("Match3");
        game_ = std::make_unique<GameInfo>();
        game_->SetSaveFolder(Folder().Path());
        game_->AddNewPlayer("Anna");
        game_->setActivePlayer("Anna");
        DefineScripts("");
    }

    void TearDown() override
    {
        Core::screen.Clear();
        Core::gui.Clear();
        Core::resourceManager.ReleaseGroup("Match3");
        Core::resourceManager.ReleaseGroup("AirQuest");
        Core::resourceManager.ReleaseGroup("QuestLayer");
        game_.reset();
        KitTest::TearDown();
    }

    // The working folder: every entry of the sample linked, but for the
    // files the tests write.
    static const testsupport::TempFolder& Folder()
    {
        static testsupport::TempFolder folder("quest-screen-");
        static bool linked = false;
        if (!linked) {
            linked = true;
            for (const auto& entry : std::filesystem::directory_iterator(VANTOREL_SAMPLE_DIR)) {
                const std::string name = entry.path().filename().string();
                if (name == "Quest_Settings.xml" || name == "BookIntroQuest.xml")
                    continue;
                std::filesystem::create_symlink(entry.path(), std::filesystem::path(folder.Path()) / name);
            }
        }
        return folder;
    }

    static std::string SampleText(const std::string& name)
    {
        std::ifstream in(std::string(VANTOREL_SAMPLE_DIR) + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static void WriteFile(const std::string& name, const std::string& text)
    {
        std::ofstream(Folder().Path() + "/" + name, std::ios::binary | std::ios::trunc) << text;
    }

    static void WriteSettings(const std::string& text) { WriteFile("Quest_Settings.xml", text); }

    // The script functions the screen calls by name, each logging its call,
    // then the test's own lines.
    static void DefineScripts(const std::string& more)
    {
        Lua_DoString(
            "function Note(text) TestNote(text) end\n"
            "function AirQuestEvent(m) Note('AirQuestEvent ' .. m:getPublisher()) end\n"
            "function QuestEvent(m) Note('QuestEvent ' .. m:getPublisher() .. ' ' .. m:getData()) end\n"
            "function AirFaerieQuestInit() Note('AirFaerieQuestInit') end\n"
            "function FireFaerieQuestInit() Note('FireFaerieQuestInit') end\n"
            "function EarthFaerieQuestInit() Note('EarthFaerieQuestInit') end\n"
            "function WaterFaerieQuestInit() Note('WaterFaerieQuestInit') end\n"
            "function FromQuestToMainMenu() Note('FromQuestToMainMenu') end\n"
            "function FromQuestToBookCross() Note('FromQuestToBookCross') end\n"
            "function QuestWidgetSend(text) GUI:getLayer('QuestLayer'):getWidget('QuestWidgetName'):"
            "AcceptMessage(Message(text, 0)) end\n" +
            more);
    }

    // "FaerieLayer" loaded and not pushed, then "QuestLayer" with the screen.
    QuestWidget& OpenScreen(bool withFaerie = true)
    {
        if (withFaerie)
            Core::gui.LoadLayers("Layers/FaerieLayer.xml");
        WriteFile("quest_test.xml",
                  "<Layers><Layer name='QuestLayer'><Controls><QuestWidget name='QuestWidgetName'>"
                  "<position x='0' y='0' width='800' height='600'/></QuestWidget></Controls></Layer></Layers>");
        Core::gui.LoadLayers("quest_test.xml");
        Layer* layer = Core::gui.getLayer("QuestLayer");
        EXPECT_NE(layer, nullptr);
        auto* screen = layer ? dynamic_cast<QuestWidget*>(layer->getWidget("QuestWidgetName")) : nullptr;
        EXPECT_NE(screen, nullptr);
        return *screen;
    }

    static CountingFaerie* Faerie() { return dynamic_cast<CountingFaerie*>(MyFaerieWidget::GetRegistered()); }

    // The level's split item of the name, all its pieces found.
    static QuestSplitItem* Complete(QuestWidget& screen, const std::string& name)
    {
        QuestSplitItem* split = screen.splitItems->Find(name);
        for (const auto& piece : split->GetPieces())
            piece.item->HideAndStartTimer();
        split->Update(0.0f);
        return split;
    }

    static void ClearScreen()
    {
        Render::device->EnableTexturing(false);
        FillRect(0, 0, Width, Height, 0xFF000000u);
    }

    Lines Played() const { return sounds_->played; }
    void ClearPlayed() { sounds_->played.clear(); }

    // Calls() entries that start with the text.
    static Lines CallsStarting(const std::string& start)
    {
        Lines out;
        for (const auto& line : Calls())
            if (line.rfind(start, 0) == 0)
                out.push_back(line);
        return out;
    }

    std::unique_ptr<GameInfo> game_;

private:
    static void LoadSampleOnce()
    {
        static bool loaded = false;
        if (loaded)
            return;
        loaded = true;
        if (!Lua_MainState) {
            Lua_CreateState();
            RegisterMessageScriptClasses(Lua_MainState);
            RegisterGuiScriptClasses(Lua_MainState);
            RegisterGuiGlobals(Lua_MainState);
            RegisterScreenScriptClass(Lua_MainState);
        }
        Bind::Module(Lua_MainState).def("Log_WriteMessage", [](const std::string& line) { LogMessage(line); });
        Bind::Module(Lua_MainState).def("TestNote", [](const std::string& line) { Calls().push_back(line); });
        // The scenes' objects play the lists' samples by name on the sound
        // system (the windmill's thunder); the screen's own sounds still go
        // to the fixture's recorder.
        Core::resourceManager.SetSampleGroups(std::make_shared<MM::SoundSeams>(MM::Manager::Instance()));
        Core::resourceManager.LoadResourceFile("Resources.xml");
        Core::resourceManager.LoadResourceFile("Match3Resources.xml");
        Core::resourceManager.LoadResourceFile("QuestResources.xml");
    }
};

}  // namespace questscreentest
