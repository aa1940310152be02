#pragma once
// Stands in a layer for a widget of another layer: its drawing and mouse
// events become messages with a prefix of its own, handed to that widget, so
// one widget can be driven from several layers.

#include <memory>
#include <string>

#include "gui/Widget.h"

namespace GUI {

class DelegateWidget : public Widget {
public:
    DelegateWidget(const std::string& name, const TiXmlElement* xml);
    ~DelegateWidget() override;

    bool MouseDown(const IPoint& p) override;
    void MouseDoubleClick(const IPoint& p) override;
    void MouseUp(const IPoint& p) override;
    void MouseMove(const IPoint& p) override;
    void MouseWheel(int delta) override;
    void Draw() override;

    const std::string& GetPrefix() const { return prefix_; }
    // The "Draw" attribute as read; drawing is passed on whatever it says.
    bool GetDrawAttribute() const { return draw_; }

private:
    // The target, found again once the one held is destroyed; null while the
    // screen runs a transition or none is found (the event is then dropped).
    Widget* Target();
    void Send(bool gate, const std::string& event, int value = 0);

    std::string layerName_;
    std::string widgetName_;
    std::string prefix_;
    bool draw_ = false;
    bool mouseDown_ = false;
    bool mouseUp_ = false;
    bool mouseMove_ = false;
    bool mouseDoubleClick_ = false;
    bool mouseWheel_ = false;
    Widget* target_ = nullptr;
    std::weak_ptr<const void> targetLife_;
};

}  // namespace GUI
