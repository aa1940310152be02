/*
 * Builds child widgets from XML and relays events to them in the container's own frame. Input
 * points lose position_ on the way in, and Draw adds the same position_ to the world matrix, so a
 * child sees the mouse where it is drawn. Drawing runs first to last and mouse input last to
 * first, so the child on top hears of it first. No child may be added or removed while one of
 * these loops runs, since that can invalidate the iteration.
 */
#include "game/widgets/ChildrenListWidget.h"

#include "app/TypeRegistration.h"
#include "foundation/Log.h"
#include "foundation/XmlAttributes.h"
#include "gui/Layer.h"
#include "game/widgets/TransitionHooks.h"
#include "render/RenderDeviceImpl.h"

#include <tinyxml.h>

ChildrenListWidget::ChildrenListWidget(const std::string& name) : GUI::Widget(name) {}

ChildrenListWidget::ChildrenListWidget(const std::string& name, const TiXmlElement* xml) : GUI::Widget(name, xml)
{
    if (xml)
        ReadChildren(xml->FirstChildElement("children"));
}

ChildrenListWidget::~ChildrenListWidget() = default;

void ChildrenListWidget::ReadChildren(const TiXmlElement* children)
{
    if (!children)
        return;
    for (const TiXmlElement* element = children->FirstChildElement(); element;
         element = element->NextSiblingElement()) {
        std::unique_ptr<GUI::Widget> child = Core::widgetFactory.Create(const_cast<TiXmlElement*>(element));
        // An unknown type is logged and skipped; its siblings still load.
        if (!child) {
            LogError("Unknown widget type: " + element->ValueStr());
            continue;
        }
        // Keeps the child at the real left or right edge of a window wider than the play area.
        const std::string stick = Xml::ReadStringOr(element, "stick", std::string());
        // With an offset of 208 a "left" child at x 10 moves to -198, and a "right" child at x 900
        // moves to 1108.
        const IPoint offset = GetLayerOffset();
        if (stick == "left")
            child->SetRect(child->GetRect().MovedBy(-offset.x, 0));
        else if (stick == "right")
            child->SetRect(child->GetRect().MovedBy(offset.x, 0));
        listChildren_.push_back(std::move(child));
    }
}

void ChildrenListWidget::AddListChild(std::unique_ptr<GUI::Widget> child)
{
    // Null is never stored, so the loops can use each child without a check.
    if (child)
        listChildren_.push_back(std::move(child));
}

void ChildrenListWidget::ShareLayerName()
{
    // Runs again on each press, release and update, so children added later get the name too. The
    // comparison spares children that already have it.
    for (const auto& child : listChildren_)
        if (child->GetLayerName() != layerName_)
            child->SetLayerName(layerName_);
}

bool ChildrenListWidget::MouseDown(const IPoint& p)
{
    ShareLayerName();
    // For a container at (100, 50) a press at (130, 70) reaches the children as (30, 20).
    const IPoint local = p - position_;
    bool taken = false;
    // The child's call stands before "|| taken" so that it is made even after another child took
    // the press; swapped, the short circuit would skip the rest.
    for (std::size_t i = listChildren_.size(); i-- > 0;)
        taken = listChildren_[i]->MouseDown(local) || taken;
    return taken;
}

void ChildrenListWidget::MouseUp(const IPoint& p)
{
    ShareLayerName();
    const IPoint local = p - position_;
    for (std::size_t i = listChildren_.size(); i-- > 0;)
        listChildren_[i]->MouseUp(local);
}

void ChildrenListWidget::MouseMove(const IPoint& p)
{
    const IPoint local = p - position_;
    for (std::size_t i = listChildren_.size(); i-- > 0;)
        listChildren_[i]->MouseMove(local);
}

void ChildrenListWidget::MouseWheel(int delta)
{
    for (std::size_t i = listChildren_.size(); i-- > 0;)
        listChildren_[i]->MouseWheel(delta);
}

void ChildrenListWidget::Draw()
{
    Render::RenderDeviceImpl& device = *Render::device;
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PushMatrix();
    device.Translate(math::Vector3(float(position_.x), float(position_.y), 0.0f));
    for (const auto& child : listChildren_)
        child->Draw();
    // A child may have left another matrix mode; the pop has to act on the world matrix pushed
    // above.
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PopMatrix();
}

void ChildrenListWidget::Update(float dt)
{
    ShareLayerName();
    for (const auto& child : listChildren_)
        child->Update(dt);
}

void ChildrenListWidget::AcceptMessage(const Message& message)
{
    for (const auto& child : listChildren_)
        child->AcceptMessage(message);
}

void ChildrenListWidget::SendToChild(const std::string& childName, const Message& message)
{
    for (const auto& child : listChildren_) {
        if (child->GetName() == childName) {
            child->AcceptMessage(message);
            return;
        }
    }
}

void NameInnerLayerWidgets(const Layer& inner, const std::string& screenLayer)
{
    // Without a screen layer name the widgets keep the names they have.
    if (screenLayer.empty())
        return;
    for (const auto& widget : inner.GetWidgets())
        if (widget->GetLayerName() != screenLayer)
            widget->SetLayerName(screenLayer);
}
