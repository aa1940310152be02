#pragma once
// What the widget and layer tests share: a widget type that records what
// reaches it, registered in the widget factory as "Probe", and layer files
// written into a temporary working folder.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/LuaRuntime.h"
#include "app/TypeRegistration.h"
#include "foundation/Log.h"
#include "foundation/NumberText.h"
#include "foundation/foundation_bindings.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/Widget.h"
#include "gui/gui_bindings.h"
#include "gui_support.h"
#include "render/RenderDeviceImpl.h"
#include "support/TempFolder.h"

namespace guitest {

// Lines in the order things happened, from any thread.
class EventLog {
public:
    void Add(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back(line);
    }
    std::vector<std::string> Take()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::string> taken;
        taken.swap(lines_);
        return taken;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

inline EventLog& Events()
{
    static EventLog log;
    return log;
}

inline std::string Text(const IPoint& p) { return IntToString(p.x) + "," + IntToString(p.y); }

// Records its construction, input and messages as "<name> <what> [point]".
class Probe : public GUI::Widget {
public:
    Probe(const std::string& name, TiXmlElement* xml) : Widget(name, xml) { Events().Add("made " + name); }
    Probe(const std::string& name, const IRect& rect) : Widget(name, rect) {}

    bool MouseDown(const IPoint& p) override
    {
        const bool taken = Widget::MouseDown(p);
        Events().Add(name_ + (taken ? " took " : " down ") + Text(p));
        return taken;
    }
    void MouseUp(const IPoint& p) override
    {
        Events().Add(name_ + " up " + Text(p));
        Widget::MouseUp(p);
    }
    void MouseMove(const IPoint& p) override
    {
        Events().Add(name_ + " move " + Text(p));
        Widget::MouseMove(p);
    }
    void MouseDoubleClick(const IPoint& p) override { Events().Add(name_ + " double " + Text(p)); }
    void MouseWheel(int delta) override { Events().Add(name_ + " wheel " + IntToString(delta)); }
    void Update(float) override { Events().Add(name_ + " update"); }
    void AcceptMessage(const Message& m) override { Events().Add(name_ + " got " + m.getPublisher() + " " + m.getData()); }

    bool Frozen() const { return freeze_; }
};

inline void RegisterProbe() { Core::widgetFactory.Register<Probe>("Probe"); }

// A working folder of the test's own, a fresh log, the probe type
// registered, an 800 x 600 target and an empty layer registry.
class LayerFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.Made());
        saved_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.Path());
        RegisterProbe();
        Render::device->SetScreenSize(800, 600);
        Events().Take();
    }

    void TearDown() override
    {
        Core::gui.Clear();
        Core::gui.SetAlternativeLayersOn(false);
        std::filesystem::current_path(saved_);
    }

    void WriteFile(const std::string& name, const std::string& text) const
    {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    int LogCount(const std::string& text) const { return log_.Count(text); }

    testsupport::TempFolder dir_{"vantorel-layers-"};
    LogCapture log_;
    std::filesystem::path saved_;
};

// The one interpreter of the test program, with what layer files and
// handlers need of it, and "Record" for scripts to write to the event log.
inline void EnsureLuaState()
{
    if (Lua_MainState)
        return;
    Lua_CreateState();
    RegisterMessageScriptClasses(Lua_MainState);
    Bind::Module(Lua_MainState).def("Record", [](const std::string& line) { Events().Add(line); });
}

}  // namespace guitest
