#pragma once
// What the widget-kit tests share: the stock-widget fixture (pictures, layer
// files, recorded messages, samples and cursor) with the kit's types
// registered, and a probe widget that records every call it gets.

#include "gui/stock_support.h"

#include "game/widgets/TransitionHooks.h"
#include "game/widgets/WidgetKitOffers.h"

#include <tinyxml.h>

namespace kittest {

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
        SetLayerOffsetSource(nullptr);
        StockTest::TearDown();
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

    template <class T>
    std::unique_ptr<T> Make(const std::string& xml)
    {
        const TiXmlElement* root = Element(xml);
        const char* name = root ? root->Attribute("name") : nullptr;
        return std::make_unique<T>(name ? name : "", root);
    }

    static Lines TakeProbeCalls()
    {
        Lines calls;
        calls.swap(ProbeCalls());
        return calls;
    }

    std::vector<std::unique_ptr<TiXmlDocument>> docs_;
};

}  // namespace kittest
