#pragma once
// What the widget-kit tests share: the stock-widget fixture (pictures, layer
// files, recorded messages, samples and cursor) with the kit's types
// registered, and a probe widget that records every call it gets.

#include "gui/stock_support.h"

#include "app/LuaRuntime.h"
#include "app/WindowLinks.h"
#include "support/PlainWindowDevice.h"
#include "foundation/foundation_bindings.h"
#include "gui/gui_bindings.h"

#include "game/widgets/TransitionHooks.h"
#include "game/widgets/WidgetKitOffers.h"

#include <tinyxml.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace kittest {

// Screen pixels are read back as ARGB.
constexpr uint32_t kBlack = 0xFF000000u;

using stocktest::Lines;

// Every probe appends "<name> <call>[ <x>,<y>]" here.
inline Lines& ProbeCalls()
{
    static Lines calls;
    return calls;
}

// A widget of its layout rectangle that records what reaches it; a press
// inside it is taken.
class Probe : public GUI::Widget {
public:
    Probe(const std::string& name, const TiXmlElement* xml) : GUI::Widget(name, xml) {}
    bool MouseDown(const IPoint& p) override
    {
        Note("down", p);
        return rect_.ContainsInclusive(p);
    }
    void MouseUp(const IPoint& p) override { Note("up", p); }
    void MouseMove(const IPoint& p) override { Note("move", p); }
    void MouseWheel(int delta) override { ProbeCalls().push_back(name_ + " wheel " + std::to_string(delta)); }
    void Draw() override { ProbeCalls().push_back(name_ + " draw"); }
    void Update(float) override { ProbeCalls().push_back(name_ + " update"); }
    void AcceptMessage(const Message& m) override { ProbeCalls().push_back(name_ + " message " + m.getPublisher()); }

private:
    void Note(const char* what, const IPoint& p)
    {
        ProbeCalls().push_back(name_ + " " + what + " " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
};

using testsupport::PlainWindowDevice;

class KitTest : public stocktest::StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        for (const auto& offer : WidgetKitWidgetOffers())
            Core::widgetFactory.Register(offer.first, offer.second);
        Core::widgetFactory.Register<Probe>("Probe");
        ProbeCalls().clear();
        SetLayerOffsetSource(nullptr);
    }

    void TearDown() override
    {
        SetMousePos(IPoint(0, 0));
        Core::Input::State().Connect(Core::InputLinks());
        SetLayerOffsetSource(nullptr);
        StockTest::TearDown();
    }

    // Where Core::Input reports the mouse (y from the bottom).
    void SetMousePos(const IPoint& p)
    {
        Core::InputLinks links;
        links.device = &windowDevice_;
        Core::Input::State().Connect(links);
        Core::Input::State().OnMouseMove(p.x, 599 - p.y);
    }

    // One element parsed from the text; the document lives as long as the test.
    const TiXmlElement* Element(const std::string& xml)
    {
        docs_.push_back(std::make_unique<TiXmlDocument>());
        docs_.back()->Parse(xml.c_str());
        const TiXmlElement* root = docs_.back()->RootElement();
        EXPECT_NE(root, nullptr) << xml;
        return root;
    }

    // Built straight from the element, with the test's pictures uploaded.
    template <class T>
    std::unique_ptr<T> Make(const std::string& xml)
    {
        Core::resourceManager.UploadGroup("stock");
        const TiXmlElement* root = Element(xml);
        const char* name = root ? root->Attribute("name") : nullptr;
        return std::make_unique<T>(name ? name : "", root);
    }

    // The sample installation as the working folder, its resource list and
    // text table read, and the script state its layer handlers need.
    void OpenSample()
    {
        if (!Lua_MainState) {
            Lua_CreateState();
            RegisterMessageScriptClasses(Lua_MainState);
            RegisterGuiScriptClasses(Lua_MainState);
            RegisterGuiGlobals(Lua_MainState);
            RegisterScreenScriptClass(Lua_MainState);
            Bind::Module(Lua_MainState).def("Log_WriteMessage", [](const std::string& line) { LogMessage(line); });
        }
        std::filesystem::current_path(VANTOREL_SAMPLE_DIR);
        Core::resourceManager.LoadResourceFile("Resources.xml");
        ASSERT_TRUE(Core::resourceManager.LoadTextTableXml("Texts.xml"));
    }

    // A text table of (id, text) rows, each in the style given.
    void LoadTexts(const std::vector<std::pair<std::string, std::string>>& rows, const std::string& style = "")
    {
        std::string table = "<?xml version=\"1.0\"?><Workbook><Worksheet><Table><Row><Cell><Data>Id</Data></Cell>"
                            "<Cell><Data>Style</Data></Cell><Cell/><Cell/><Cell><Data>English</Data></Cell></Row>";
        for (const auto& row : rows) {
            const std::string styleCell = style.empty() ? "<Cell/>" : "<Cell><Data>" + style + "</Data></Cell>";
            table += "<Row><Cell><Data>" + row.first + "</Data></Cell>" + styleCell + "<Cell/><Cell/><Cell><Data>" +
                     row.second + "</Data></Cell></Row>";
        }
        table += "</Table></Worksheet></Workbook>";
        std::ofstream(dir_ / "kit-texts.xml", std::ios::binary) << table;
        ASSERT_TRUE(Core::resourceManager.LoadTextTableXml(dir_ / "kit-texts.xml"));
    }

    static void ExpectColor(uint32_t pixel, int r, int g, int b, int tolerance = 3)
    {
        EXPECT_NEAR(int(pixel >> 16 & 0xFF), r, tolerance) << std::hex << pixel;
        EXPECT_NEAR(int(pixel >> 8 & 0xFF), g, tolerance) << std::hex << pixel;
        EXPECT_NEAR(int(pixel & 0xFF), b, tolerance) << std::hex << pixel;
    }

    static Lines TakeProbeCalls()
    {
        Lines calls;
        calls.swap(ProbeCalls());
        return calls;
    }

    std::vector<std::unique_ptr<TiXmlDocument>> docs_;
    PlainWindowDevice windowDevice_;
};

}  // namespace kittest
