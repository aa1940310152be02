#include "gui/DelegateWidget.h"

#include "foundation/XmlAttributes.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"

namespace GUI {

DelegateWidget::DelegateWidget(const std::string& name, const TiXmlElement* xml)
    : Widget(name, xml)
{
    if (!xml)
        return;
    layerName_ = Xml::ReadString(xml, "layer");
    widgetName_ = Xml::ReadString(xml, "widget");
    prefix_ = Xml::ReadString(xml, "messagePrefix");
    // Read like the others, but drawing is passed on in every frame whatever
    // it says: layer files count on that.
    draw_ = Xml::ReadBoolOr(xml, "Draw", false);
    mouseDown_ = Xml::ReadBoolOr(xml, "MouseDown", false);
    mouseUp_ = Xml::ReadBoolOr(xml, "MouseUp", false);
    mouseMove_ = Xml::ReadBoolOr(xml, "MouseMove", false);
    mouseDoubleClick_ = Xml::ReadBoolOr(xml, "MouseDoubleClick", false);
    mouseWheel_ = Xml::ReadBoolOr(xml, "MouseWheel", false);
}

DelegateWidget::~DelegateWidget() = default;

Widget* DelegateWidget::Target()
{
    if (Core::screen.HasTransitions())
        return nullptr;
    if (target_ && !targetLife_.expired())
        return target_;
    target_ = nullptr;
    // getLayer logs a layer that is not loaded, at each attempt.
    Layer* layer = Core::gui.getLayer(layerName_);
    Widget* found = layer ? layer->getWidget(widgetName_) : nullptr;
    if (found) {
        target_ = found;
        targetLife_ = found->GetLifeToken();
    }
    return target_;
}

void DelegateWidget::Send(bool gate, const std::string& event, int value)
{
    if (!gate)
        return;
    if (Widget* target = Target())
        target->AcceptMessage(Message(prefix_ + event, value));
}

bool DelegateWidget::MouseDown(const IPoint&)
{
    if (!mouseDown_)
        return false;
    Widget* target = Target();
    // Exactly "true" takes the press; anything else leaves it to the widgets below.
    return target && target->QueryState(Message(prefix_ + "MouseDown")).getPublisher() == "true";
}

void DelegateWidget::MouseDoubleClick(const IPoint&) { Send(mouseDoubleClick_, "MouseDoubleClick"); }
void DelegateWidget::MouseUp(const IPoint&) { Send(mouseUp_, "MouseUp"); }
void DelegateWidget::MouseMove(const IPoint&) { Send(mouseMove_, "MouseMove"); }
void DelegateWidget::MouseWheel(int delta) { Send(mouseWheel_, "MouseWheel", delta); }
void DelegateWidget::Draw() { Send(true, "Draw"); }

}  // namespace GUI
