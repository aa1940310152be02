/*
 * Drives the screen with messages, clicks and time steps, and collects what comes out in three
 * logs: the Lua table events, panels_ and sounds_. An event sent to the script enters QuestEvent,
 * which may answer through SendToQuest and so call back into the screen before the event returns.
 * SetUp builds the screen and TearDown empties the global managers, while the Lua state and the
 * loaded resources stay for the next test. A test usually calls Init, acts, then calls Run where
 * time has to pass.
 */
#pragma once
// What the quest screen tests share: the quest object fixture's device and
// pictures, the sample's Air scene, dot and effects, a player "Anna" in a
// save folder of the test's own, a script state whose "QuestEvent" records
// what it gets, the screen in "QuestLayer" and recording panels in its
// interface layer.

#include <gtest/gtest.h>

#include <lua.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/LuaRuntime.h"
#include "foundation/Message.h"
#include "foundation/Random.h"
#include "foundation/foundation_bindings.h"
#include "game/quest/QuestItemSet.h"
#include "game/quest/QuestObject.h"
#include "game/quest/QuestRegion.h"
#include "game/quest/QuestSplitItem.h"
#include "game/questeffects/FindEffectSounds.h"
#include "game/quest/screen/QuestWidget.h"
#include "game/quest/screen/QuestWidgetPlay.h"
#include "game/state/GameInfo.h"
#include "gui/ControllerManager.h"
#include "gui/MessageManagerImpl.h"
#include "particles/EffectLibrary.h"
#include "quest/quest_fixture.h"

namespace questtest {

// A panel of the interface, recording "panel:publisher:data".
class RecordingPanel : public GUI::Widget {
public:
    RecordingPanel(const std::string& name, std::vector<std::string>& log) : GUI::Widget(name), log_(log) {}
    void AcceptMessage(const Message& m) override { log_.push_back(GetName() + ":" + m.getPublisher() + ":" + m.getData()); }

private:
    std::vector<std::string>& log_;
};

class ScreenTest : public QuestTest {
protected:
    void SetUp() override
    {
        QuestTest::SetUp();
        std::filesystem::current_path(VANTOREL_SAMPLE_DIR);
        // Static because the resource manager is global too: the two lists are read by the first
        // test in the process and reused by later ones.
        static bool loaded = false;
        if (!loaded) {
            Core::resourceManager.LoadResourceFile("Resources.xml");
            Core::resourceManager.LoadResourceFile("QuestResources.xml");
            loaded = true;
        }
        EffectLibrary::Instance().Clear();
        EffectLibrary::Instance().Load("Effects.xml", "Common");
        FindEffectSounds::SetListener([this](const std::string& name) { sounds_.push_back(name); });
        if (!Lua_MainState) {
            Lua_CreateState();
            RegisterMessageScriptClasses(Lua_MainState);
            lua_register(Lua_MainState, "SendToQuest", &SendToQuest);
        }
        // The script's answer to an event: a command for the screen, once.
        Lua_DoString("events = {}\nanswer = {}\n"
                     "function QuestEvent(m)\n"
                     "  table.insert(events, m:getPublisher() .. ':' .. m:getData())\n"
                     "  local a = answer[m:getPublisher()]\n"
                     "  if a then answer[m:getPublisher()] = nil; SendToQuest(a[1], a[2]) end\n"
                     "end\n"
                     "function AirQuestEvent(m) end\n");
        info_ = std::make_unique<GameInfo>();
        info_->SetSaveFolder(save_.Path());
        info_->AddNewPlayer("Anna");
        info_->setActivePlayer("Anna");
        OpenScreen();
        // Seeded last, so that random numbers drawn while the screen opens do not shift the
        // sequence a test sees.
        math::SeedRand(2);
    }

    void TearDown() override
    {
        // The globals are emptied while info_, panels_ and sounds_ still exist, since widgets and
        // effects may refer to them. screen_ must not be used after this.
        Core::kernel.Clear();
        Core::messageManager.ClearAll();
        Core::gui.Clear();
        info_.reset();
        FindEffectSounds::SetListener(nullptr);
        EffectLibrary::Instance().Clear();
        QuestTest::TearDown();
    }

    void OpenScreen()
    {
        std::ofstream(save_.Path() + "/quest_layer.xml", std::ios::binary)
            << "<Layers><Layer name='QuestLayer'><Controls/></Layer></Layers>";
        Core::gui.LoadLayers(save_.Path() + "/quest_layer.xml");
        Layer* layer = Core::gui.getLayer("QuestLayer");
        ASSERT_NE(layer, nullptr);
        screen_ = static_cast<QuestWidget*>(layer->AddWidget(std::make_unique<QuestWidget>("QuestWidgetName", nullptr)));
        for (const char* name : {"QuestPanelUp", "QuestPanelDown", "QuestPanelSkip"})
            screen_->interfaceLayer.AddWidget(std::make_unique<RecordingPanel>(name, panels_));
    }

    // Sets what the script sends the screen when the event next reaches it.
    static void Answer(const std::string& event, const std::string& publisher, int integer = 0)
    {
        // Both strings are pasted into Lua source between single quotes, so they must hold no
        // quote or backslash. For ItemFound and Clear the line run is answer['ItemFound'] =
        // {'Clear', 0}; a second call for the same event replaces an answer not yet used.
        Lua_DoString("answer['" + event + "'] = {'" + publisher + "', " + std::to_string(integer) + "}");
    }

    static std::vector<std::string> Events()
    {
        std::vector<std::string> events;
        lua_State* L = Lua_MainState;
        lua_getglobal(L, "events");
        const int n = static_cast<int>(lua_objlen(L, -1));
        for (int i = 1; i <= n; ++i) {
            lua_rawgeti(L, -1, i);
            events.emplace_back(lua_tostring(L, -1));
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
        return events;
    }

    static bool Has(const std::vector<std::string>& list, const std::string& entry)
    {
        return std::find(list.begin(), list.end(), entry) != list.end();
    }

    int Count(const std::string& sound) const
    {
        return static_cast<int>(std::count(sounds_.begin(), sounds_.end(), sound));
    }

    void Init(int element = 0) { screen_->AcceptMessage(Message("Init", element)); }

    void Run(float seconds, float dt = 0.05f)
    {
        // The tolerance absorbs the rounding of the summed t: Run(0.1f) takes two steps of 0.05,
        // with no third when the sum falls a hair short. A time that is no multiple of dt rounds
        // up, so 0.12 s gives three steps, 0.15 s in all.
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) {
            screen_->Update(dt);
            Core::kernel.AttachPending();
            Core::kernel.Update(dt);
        }
    }

    // Borrowed pointers into the current level: fetch them again after an Init or a Clear.
    QuestItem* Item(const std::string& id) const { return screen_->items->Find(id); }
    QuestSplitItem* Split(const std::string& name) const { return screen_->splitItems->Find(name); }

    // Clicks each piece of the split item where it is opaque.
    void FindPieces(const std::string& name)
    {
        // Centres are cut to whole pixels. No time passes between the clicks, so flights they
        // start are still under way on return, until a test calls Run or saves. The named split
        // item must exist.
        for (const auto& piece : Split(name)->GetPieces()) {
            const FPoint at = piece.item->GetDescriptor()->GetOpaqueCentreOnScreen();
            ASSERT_TRUE(screen_->MouseDown(IPoint(static_cast<int>(at.x), static_cast<int>(at.y))))
                << piece.item->GetObjectId();
        }
    }

    testsupport::TempFolder save_{"quest-screen-"};
    std::unique_ptr<GameInfo> info_;
    QuestWidget* screen_ = nullptr;
    std::vector<std::string> panels_;
    std::vector<std::string> sounds_;

private:
    static int SendToQuest(lua_State* L)
    {
        // A missing publisher raises a Lua error, a missing integer counts as 0. Without an open
        // screen the message is dropped.
        const std::string publisher = luaL_checkstring(L, 1);
        const int integer = static_cast<int>(luaL_optinteger(L, 2, 0));
        if (questWidget)
            questWidget->AcceptMessage(Message(publisher, integer));
        return 0;
    }
};

}  // namespace questtest
