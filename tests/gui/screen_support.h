#pragma once
// What the screen tests share: layers loaded from a layer file the test
// writes, each with a handler that records what it gets, widgets that record
// their input, and a screen over a queue and a layer registry of the test's own.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "app/LuaRuntime.h"
#include "foundation/Log.h"
#include "foundation/MessageFunc.h"
#include "foundation/NumberText.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/MessageManagerImpl.h"
#include "gui/ScreenImpl.h"
#include "gui/Widget.h"
#include "render/RenderDeviceImpl.h"
#include "support/TempFolder.h"

namespace screentest {

using Lines = std::vector<std::string>;

// Lines in the order things happened, from any thread.
class Journal {
public:
    void Add(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back(line);
    }
    Lines Take()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Lines taken;
        taken.swap(lines_);
        return taken;
    }

private:
    std::mutex mutex_;
    Lines lines_;
};

// "<layer> <publisher> <data>" for every message; then the optional action.
class RecordingHandler : public MessageFunc {
public:
    RecordingHandler(std::string layer, Journal& journal) : layer_(std::move(layer)), journal_(journal) {}
    void Invoke(const Message& message) override
    {
        journal_.Add(layer_ + " " + message.getPublisher() + " " + message.getData());
        if (onMessage)
            onMessage(message);
    }
    std::function<void(const Message&)> onMessage;

private:
    std::string layer_;
    Journal& journal_;
};

// A widget that records its input as "<name> <event>" and takes presses inside its rectangle.
class InputProbe : public GUI::Widget {
public:
    InputProbe(const std::string& name, const IRect& rect, Journal& journal) : Widget(name, rect), journal_(journal) {}
    bool MouseDown(const IPoint& p) override
    {
        const bool taken = Widget::MouseDown(p);
        journal_.Add(name_ + (taken ? " took" : " down"));
        return taken;
    }
    void MouseUp(const IPoint&) override { journal_.Add(name_ + " up"); }
    void Update(float) override
    {
        if (recordUpdates)
            journal_.Add(name_ + " update");
    }
    bool recordUpdates = false;
    void MouseMove(const IPoint& p) override
    {
        journal_.Add(name_ + " move");
        Widget::MouseMove(p);
    }
    void MouseDoubleClick(const IPoint&) override { journal_.Add(name_ + " double"); }
    void MouseWheel(int delta) override { journal_.Add(name_ + " wheel " + IntToString(delta)); }
    void AcceptMessage(const Message& m) override { journal_.Add(name_ + " " + m.getPublisher() + " " + m.getData()); }

private:
    Journal& journal_;
};

class ScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!Lua_MainState)
            Lua_CreateState();
    }

    void SetUp() override
    {
        ASSERT_TRUE(dir_.Made());
        saved_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.Path());
        Log::Instance().Open(dir_ / "log.htm", true);
        Render::device->SetScreenSize(800, 600);
    }

    void TearDown() override
    {
        screen_.reset();
        gui_.Clear();
        Log::Instance().Close();
        std::filesystem::current_path(saved_);
    }

    // Loads "Layer" elements (the text between the root's tags) and gives each
    // loaded layer a recording handler.
    void LoadLayers(const std::string& layers)
    {
        std::ofstream(dir_ / "layers.xml", std::ios::binary) << "<Layers>" << layers << "</Layers>";
        gui_.LoadLayers("layers.xml");
        gui_.ForEachLayer([this](Layer& layer) {
            if (handlers_.count(&layer))
                return;
            auto handler = std::make_unique<RecordingHandler>(layer.GetName() + (layer.IsAlternative() ? "'" : ""),
                                                              journal_);
            handlers_[&layer] = handler.get();
            layer.SetHandler(std::move(handler));
        });
    }
    // Layers named by the letters, none transparent unless its letter is lower case.
    void LoadSimpleLayers(const std::string& letters)
    {
        std::string text;
        for (char c : letters) {
            const bool transparent = c >= 'a' && c <= 'z';
            text += std::string("<Layer name=\"") + char(transparent ? c - 'a' + 'A' : c) + "\"" +
                    (transparent ? " inputTransparent=\"true\"" : "") + "><Handler/></Layer>";
        }
        LoadLayers(text);
    }

    Layer* L(const std::string& name) { return gui_.GetLayer(name, false); }
    RecordingHandler& HandlerOf(const std::string& name) { return *handlers_.at(L(name)); }

    std::vector<std::string> StackNames() const
    {
        std::vector<std::string> names;
        for (Layer* layer : screen_->GetLayers())
            names.push_back(layer->GetName());
        return names;
    }

    std::string LogText() const
    {
        std::ifstream in(dir_ / "log.htm", std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }

    // One frame as the main loop runs it.
    void Frame(float dt)
    {
        screen_->DispatchMessages();
        screen_->Update(dt);
        queue_.FlushPosted();
    }

    testsupport::TempFolder dir_{"vantorel-screen-"};
    std::filesystem::path saved_;
    Journal journal_;
    Core::GUIManager gui_;
    Core::MessageManagerImpl queue_;
    std::unique_ptr<Core::ScreenImpl> screen_ = std::make_unique<Core::ScreenImpl>(queue_, gui_);
    std::map<Layer*, RecordingHandler*> handlers_;
};

}  // namespace screentest
