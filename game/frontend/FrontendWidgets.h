#pragma once
// The options and profiles screens' own widgets: plain widgets of the
// element's name. What the screens show comes from the other widgets of
// their layers and from scripts.

#include <string>

#include "gui/Widget.h"

class TiXmlElement;

class Options : public GUI::Widget {
public:
    Options(const std::string& name, const TiXmlElement*) : GUI::Widget(name) {}
};

class Profiles : public GUI::Widget {
public:
    Profiles(const std::string& name, const TiXmlElement*) : GUI::Widget(name) {}
};
