/*
 * Builds a page of widgets from XML and passes messages, input, updates and drawing on to them.
 * The widgets sit in one flat owning list, children included, while parent links form the trees.
 * Input, updates and drawing start only at widgets without a parent and leave the rest of each
 * tree to it; broadcasts go straight through the flat list. Drawing applies the layer's transform,
 * and mouse points go back through its rotation and translation before a widget sees them. Removal
 * has to keep the list, the name index, the focus and the parent links in step.
 */
#include "gui/Layer.h"

#include <algorithm>
#include <cmath>

#include "app/LuaHandlerFunc.h"
#include "app/TypeRegistration.h"
#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/NumberText.h"
#include "foundation/XmlAttributes.h"
#include "gui/Widget.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace {

std::string ElementText(const TiXmlElement* element)
{
    // TinyXML returns null for an element without leading text, and a std::string must not be
    // built from null.
    const char* text = element->GetText();
    return text ? std::string(text) : std::string();
}

// A background as big as the play area is the screen's backdrop: in a window
// wider than it, its outer columns are drawn out to the window's edges, so
// the side margins do not show the screen beneath.
void DrawBackdropMargins(Render::Texture& background, float layerX)
{
    const IRect own = background.GetRect();
    if (own.width < 800 || own.height < 600)
        return;
    const float windowWidth = float(Render::device->GetTargetWidth());
    // The world matrix already holds the layer's shift, so the window's edges are expressed in
    // layer coordinates. With a window of 1000, layerX 100 and a picture 800 wide, left is -100
    // and right is 900, which leaves a strip of 100 on each side.
    const float left = -layerX, right = windowWidth - layerX;
    const float u = background.uvScaleX, v = background.uvScaleY;
    // The texture range of one pixel column: for a width of 800 and a uvScaleX of 0.78125 it is
    // 1/1024. Each strip stretches just this one column.
    const float column = u / float(own.width);
    const float w = float(own.width), h = float(own.height);
    if (left < 0.0f)
        background.DrawRectUV(left, 0.0f, -left, h, FRect(0.0f, column, 0.0f, v));
    if (right > w)
        background.DrawRectUV(w, 0.0f, right - w, h, FRect(u - column, u, 0.0f, v));
}

}  // namespace

// The render device must exist before a layer is made. The halves are whole numbers: a target 1025
// wide gives 512.
Layer::Layer()
    : centre(float(Render::device->GetTargetWidth() / 2), float(Render::device->GetTargetHeight() / 2), 0.0f)
{
}

Layer::Layer(const TiXmlElement* xml) : Layer()
{
    if (xml)
        Load(xml);
}

// Each widget leaves its parent and lets its children go as it is destroyed,
// whatever the order.
Layer::~Layer() = default;

void Layer::Load(const TiXmlElement* xml)
{
    // Read first, because the error messages below and the widgets added later use the name.
    name_ = Xml::ReadString(xml, "name");
    if (Xml::HasAttr(xml, "background"))
        background_ = Core::resourceManager.GetTexture(Xml::ReadString(xml, "background"));
    alternative_ = Xml::ReadBool(xml, "alternative");
    angle = Xml::ReadFloat(xml, "angle");
    if (!std::isfinite(angle)) {
        // Turning by it would make every point of the layer no number either.
        LogError("Layer " + name_ + ": the angle is not a number");
        angle = 0.0f;
    }
    inputTransparent_ = Xml::ReadBool(xml, "inputTransparent");

    // Order matters: widgets are built at the point where their element stands, and a repeated
    // "position" overrides the one before.
    for (const TiXmlElement* child = xml->FirstChildElement(); child; child = child->NextSiblingElement()) {
        const std::string& kind = child->ValueStr();
        if (kind == "position") {
            const IPoint p(child);
            position = math::Vector3(float(GUI::Widget::ClampToLayout(p.x)), float(GUI::Widget::ClampToLayout(p.y)),
                                     0.0f);
        } else if (kind == "Resource") {
            // Every element from the first "group" on names a group.
            for (const TiXmlElement* group = child->FirstChildElement("group"); group;
                 group = group->NextSiblingElement()) {
                const std::string text = ElementText(group);
                if (text.empty())
                    LogError("Layer " + name_ + ": resource group without a name");
                else
                    resourceGroups_.push_back(text);
            }
        } else if (kind == "Controls") {
            LoadControls(child, std::string(), nullptr);
        } else if (kind == "Handler") {
            // "Handler" and "Script" fill the same slot, so the last of them in the file wins.
            handler_ = std::make_unique<MessageFunc>();
        } else if (kind == "Script") {
            const std::string function = ElementText(child);
            if (function.empty())
                LogError("Layer " + name_ + ": Script without a function name");
            else
                handler_ = std::make_unique<LuaHandlerFunc>(function);
        }
    }
}

void Layer::LoadControls(const TiXmlElement* xml, const std::string& parentName, GUI::Widget* parent)
{
    for (const TiXmlElement* element = xml->FirstChildElement(); element; element = element->NextSiblingElement()) {
        // The factory takes a non-const element, hence the cast.
        std::unique_ptr<GUI::Widget> made = Core::widgetFactory.Create(const_cast<TiXmlElement*>(element));
        if (!made) {
            LogError("Unknown widget type: " + element->ValueStr());
            continue;
        }
        // The parent link is made before the layer registers the widget, so a child is never in
        // the list as a top-level one. The parent gets a plain pointer; ownership goes to the
        // layer.
        made->SetParentName(parentName);
        if (parent)
            parent->AddChild(made.get());
        GUI::Widget* widget = AddWidget(std::move(made));
        // The recursion runs after the widget itself was added, which keeps parents ahead of their
        // children in the list.
        if (const TiXmlElement* controls = element->FirstChildElement("Controls"))
            LoadControls(controls, widget->GetName(), widget);
    }
}

GUI::Widget* Layer::AddWidget(std::unique_ptr<GUI::Widget> widget)
{
    if (!widget)
        return nullptr;
    GUI::Widget* added = widget.get();
    widgets_.push_back(std::move(widget));
    // emplace leaves an existing entry alone, so a second widget of the same name is owned and
    // drawn but not found by name. Unnamed widgets are not indexed.
    if (!added->GetName().empty())
        index_.emplace(added->GetName(), added);
    added->SetLayerName(name_);
    return added;
}

GUI::Widget* Layer::getWidget(const std::string& name) const
{
    const auto it = index_.find(name);
    return it == index_.end() ? nullptr : it->second;
}

void Layer::Init()
{
    // The groups are requested before the handler hears "Init"; Deinit mirrors this, so the
    // handler hears "Deinit" before they are released.
    UploadResources();
    if (handler_)
        handler_->Invoke(Message("Layer", "Init"));
}

void Layer::Deinit()
{
    if (handler_)
        handler_->Invoke(Message("Layer", "Deinit"));
    ReleaseResources();
}

void Layer::UploadResources()
{
    for (const std::string& group : resourceGroups_)
        Core::resourceManager.AutoUploadGroup(group);
}

void Layer::ReleaseResources()
{
    for (const std::string& group : resourceGroups_)
        Core::resourceManager.AutoReleaseGroup(group);
}

void Layer::AcceptMessage(const Message& message)
{
    // Reaches only the layer's own handler; BroadcastMessage reaches only the widgets.
    if (handler_)
        handler_->Invoke(message);
}

void Layer::BroadcastMessage(const Message& message)
{
    // By index: a widget's handler may add widgets to the layer.
    for (std::size_t i = 0; i < widgets_.size(); ++i)
        widgets_[i]->AcceptMessage(message);
}

void Layer::KeyPress(int code) { BroadcastMessage(Message("KeyPress", IntToString(code))); }

bool Layer::TakesKey(int virtualKey) const
{
    for (const std::unique_ptr<GUI::Widget>& widget : widgets_) {
        bool shown = true;
        // A widget counts as shown only if it and all its ancestors are visible, so a button in a
        // hidden panel takes no key.
        for (const GUI::Widget* w = widget.get(); w && shown; w = w->GetParent())
            shown = w->isVisible();
        if (shown && widget->TakesKey(virtualKey))
            return true;
    }
    return false;
}

// Calls visit for widgets without a parent until it returns true. The choice of direction lets
// input run from the top of the picture down and drawing from the bottom up.
template <class Visit>
void Layer::ForEachTopLevel(bool lastFirst, Visit visit)
{
    // The widgets there when the walk began: a handler may add widgets, which
    // go behind them and wait for the next event.
    const std::size_t count = widgets_.size();
    for (std::size_t n = 0; n < count; ++n) {
        // With three widgets, lastFirst gives the indices 2, 1, 0.
        const std::size_t at = lastFirst ? count - 1 - n : n;
        // A handler may also remove widgets during the walk, so the index is checked against the
        // present size.
        if (at >= widgets_.size())
            continue;
        GUI::Widget* widget = widgets_[at].get();
        if (!widget->GetParent() && visit(*widget))
            return;
    }
}

bool Layer::MouseDown(const IPoint& p)
{
    const IPoint local = ToLayerPoint(p);
    bool taken = false;
    // Later widgets are drawn over earlier ones, so the topmost is asked first, and the first to
    // take the press ends the walk. The focus goes to that top-level widget, even if a child took
    // the press; an untaken press leaves the focus alone.
    ForEachTopLevel(true, [&](GUI::Widget& widget) {
        taken = widget.DispatchMouseDown(local);
        if (taken)
            focus_ = &widget;
        return taken;
    });
    return taken;
}

void Layer::MouseUp(const IPoint& p)
{
    const IPoint local = ToLayerPoint(p);
    // The release goes to every top-level widget, not just the one that took the press, since the
    // pointer may have left it by then.
    ForEachTopLevel(true, [&](GUI::Widget& widget) {
        widget.DispatchMouseUp(local);
        return false;
    });
}

void Layer::MouseMove(const IPoint& p)
{
    const IPoint local = ToLayerPoint(p);
    ForEachTopLevel(true, [&](GUI::Widget& widget) {
        widget.DispatchMouseMove(local);
        return false;
    });
}

void Layer::MouseDoubleClick(const IPoint& p)
{
    const IPoint local = ToLayerPoint(p);
    ForEachTopLevel(false, [&](GUI::Widget& widget) {
        widget.DispatchMouseDoubleClick(local);
        return false;
    });
}

void Layer::MouseWheel(int delta)
{
    ForEachTopLevel(true, [&](GUI::Widget& widget) {
        widget.DispatchMouseWheel(delta);
        return false;
    });
}

void Layer::Update(float dt)
{
    ForEachTopLevel(false, [&](GUI::Widget& widget) {
        widget.UpdateTree(dt);
        return false;
    });
}

void Layer::Draw(float scaleFactor, float extraAngle)
{
    Render::RenderDeviceImpl& device = *Render::device;
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PushMatrix();
    // The transform issued last acts first: a point is shifted by position, then scaled and turned
    // about centre. With centre (400, 300), position (10, 0), total scale 2 and no angle, the
    // point (400, 300) lands on (420, 300).
    device.Translate(centre);
    device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle + extraAngle);
    device.ScaleUniform(scale * scaleFactor);
    device.Translate(-centre);
    device.Translate(position);
    if (background_) {
        background_->Bind(0, 0);
        background_->Draw(IPoint(0, 0));
        DrawBackdropMargins(*background_, position.x);
    }
    ForEachTopLevel(false, [](GUI::Widget& widget) {
        widget.DrawTree();
        return false;
    });
    // Selected again so that the pop acts on the world stack, whatever mode the widgets left
    // behind.
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PopMatrix();
}

IPoint Layer::ToLayerPoint(const IPoint& p) const
{
    // Draw's steps in reverse order, with the angle turned from degrees to radians. For centre
    // (400, 300), position (10, 0) and no angle, the screen point (500, 300) becomes (490, 300).
    math::Vector3 v = math::Vector3(float(p.x), float(p.y), 0.0f) - centre;
    math::RotateZ(v, -angle * math::Pi / 180.0f);
    v += centre - position;
    return IPoint(math::Round(v.x), math::Round(v.y));
}

void Layer::ResetWidgetPositions()
{
    for (const auto& widget : widgets_)
        widget->ResetPosition();
}

void Layer::SetCenterOnWidget(const std::string& name)
{
    const GUI::Widget* widget = getWidget(name);
    if (!widget) {
        LogError("Layer " + name_ + ": no widget " + name + " to centre on");
        return;
    }
    // The ancestors' offsets bring the widget's own position into layer coordinates. A widget at
    // (100, 50) without a parent, 80 by 41 in size, gives the centre (140, 70.5).
    const IPoint corner = widget->GetAncestorsOffset() + widget->GetPosition();
    centre = math::Vector3(corner.x + widget->GetWidth() / 2.0f, corner.y + widget->GetHeight() / 2.0f, 0.0f);
}

std::vector<std::unique_ptr<GUI::Widget>>::iterator Layer::FindOwned(const GUI::Widget* widget)
{
    return std::find_if(widgets_.begin(), widgets_.end(),
                        [widget](const std::unique_ptr<GUI::Widget>& w) { return w.get() == widget; });
}

void Layer::RemoveWidget(GUI::Widget* widget)
{
    if (!widget || FindOwned(widget) == widgets_.end())
        return;
    // Detached before it is destroyed, or the parent would keep a pointer to a dead widget.
    if (GUI::Widget* parent = widget->GetParent())
        parent->RemoveChild(widget);
    Unregister(widget);
}

void Layer::Unregister(GUI::Widget* widget)
{
    // Descendants first; a child that some code attached and the layer does
    // not own is only let go.
    const std::vector<GUI::Widget*> children = widget->GetChildren();
    // The loop runs over a copy, because RemoveChild changes the widget's own list.
    for (GUI::Widget* child : children) {
        widget->RemoveChild(child);
        if (FindOwned(child) != widgets_.end())
            Unregister(child);
    }
    // Owned descendants pass through here too, so a focus anywhere in the removed tree is cleared.
    if (focus_ == widget)
        focus_ = nullptr;
    const auto indexed = index_.find(widget->GetName());
    // The entry may belong to an earlier widget of the same name, which must stay findable.
    if (indexed != index_.end() && indexed->second == widget)
        index_.erase(indexed);
    // Searched for only now, since the recursion erased elements and would have invalidated an
    // earlier iterator. This destroys the widget, so it comes last.
    widgets_.erase(FindOwned(widget));
}

void Layer::RemoveWidgetByName(const std::string& name)
{
    if (GUI::Widget* widget = getWidget(name))
        RemoveWidget(widget);
    else
        LogError("Layer " + name_ + ": no widget " + name + " to remove");
}
