#pragma once
// An empty widget that reserves a named place in a layer: it draws nothing
// and takes no input.

#include <string>

#include "gui/Widget.h"

class TestWidget : public GUI::Widget {
public:
    TestWidget(const std::string& name, const TiXmlElement*) : GUI::Widget(name) {}

    bool MouseDown(const IPoint&) override { return false; }
    void MouseUp(const IPoint&) override {}
    void MouseMove(const IPoint&) override {}
    void Draw() override {}
    void Update(float) override {}
    void AcceptMessage(const Message&) override {}
};
