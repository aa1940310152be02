#pragma once
// A widget that owns a list of widgets made by the widget factory from its
// "children" element and hands every event, update, draw and message straight
// to each one's own operation. The children are not the base widget's
// children nor entries of the layer's widget index; scripts reach them through
// the container's commands.

#include "gui/Widget.h"

#include <memory>
#include <string>
#include <vector>

class Layer;

class ChildrenListWidget : public GUI::Widget {
public:
    explicit ChildrenListWidget(const std::string& name);
    ChildrenListWidget(const std::string& name, const TiXmlElement* xml);
    ~ChildrenListWidget() override;

    // Points arrive in the parent's frame; children get them relative to the
    // container. A press goes to every child, last to first, and counts as
    // taken when any child took it.
    bool MouseDown(const IPoint& p) override;
    void MouseUp(const IPoint& p) override;
    void MouseMove(const IPoint& p) override;
    void MouseWheel(int delta) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    // The first child of that widget name takes the message; none, nothing.
    void SendToChild(const std::string& childName, const Message& message);
    void AddListChild(std::unique_ptr<GUI::Widget> child);
    const std::vector<std::unique_ptr<GUI::Widget>>& GetListChildren() const { return listChildren_; }

private:
    void ReadChildren(const TiXmlElement* children);
    // The children press and focus in the container's screen layer, which
    // the layer names only after the container is made.
    void ShareLayerName();

    std::vector<std::unique_ptr<GUI::Widget>> listChildren_;
};

// A widget's own layer (the panels of the book or of the quest screen) is no
// screen layer: its widgets take the name of the screen layer that holds the
// widget, so their presses and focus go there.
void NameInnerLayerWidgets(const Layer& inner, const std::string& screenLayer);
