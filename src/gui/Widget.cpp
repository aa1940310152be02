/*
 * Keeps a tree of rectangles and carries drawing, updates and mouse events through it. A dispatch
 * makes the point relative to the widget for its children, then gives the widget's own virtual
 * handler the point in parent coordinates. A press records the mouse point and the widget's place,
 * and later moves drag from that pair until the release. The place is held both as position_ with
 * a size and as rect_, so code that moves the widget must update both. Parent and child links are
 * plain pointers, undone by RemoveChild and the destructor.
 */
#include "gui/Widget.h"

#include <algorithm>

#include "foundation/Log.h"
#include "foundation/XmlAttributes.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/WidgetCursor.h"
#include "gui/WidgetEffects.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace GUI {

namespace {

WidgetCursor* theCursor = nullptr;

// Both readers of the layout: TinyXML and RapidXML elements.
struct TinyForm {
    using Node = TiXmlElement;
    static bool Has(const Node* n, const char* a) { return Xml::HasAttr(n, a); }
    static bool Bool(const Node* n, const char* a) { return Xml::ReadBool(n, a); }
    static int Int(const Node* n, const char* a) { return Xml::ReadInt(n, a); }
    static std::string String(const Node* n, const char* a) { return Xml::ReadString(n, a); }
    static const Node* First(const Node* n, const char* name = nullptr)
    {
        // TinyXML's overload with a name compares against the string, so a null name has to go to
        // the one without.
        return name ? n->FirstChildElement(name) : n->FirstChildElement();
    }
    static const Node* Next(const Node* n) { return n->NextSiblingElement(); }
    static bool Is(const Node* n, const char* name) { return n->ValueStr() == name; }
};

struct RapidForm {
    using Node = rapidxml::xml_node<char>;
    static bool Has(const Node* n, const char* a) { return Xml::RapidHasAttr(n, a); }
    static bool Bool(const Node* n, const char* a) { return Xml::RapidReadBool(n, a); }
    static int Int(const Node* n, const char* a) { return Xml::RapidReadInt(n, a); }
    static std::string String(const Node* n, const char* a) { return Xml::RapidReadString(n, a); }
    // RapidXML takes a null name as "any node", so one call serves both cases.
    static const Node* First(const Node* n, const char* name = nullptr) { return n->first_node(name); }
    static const Node* Next(const Node* n) { return n->next_sibling(); }
    // RapidXML gives a name with its length and may leave it unterminated. First and Next can also
    // yield text nodes; their name is empty and matches no tag.
    static bool Is(const Node* n, const char* name) { return std::string(n->name(), n->name_size()) == name; }
};

template <class Form>
void ReadFlags(const typename Form::Node* xml, bool& freeze, bool& isStatic, bool& visible)
{
    // Only present attributes count: an absent "visible" must not hide the widget.
    if (Form::Has(xml, "freeze"))
        freeze = Form::Bool(xml, "freeze");
    if (Form::Has(xml, "static"))
        isStatic = Form::Bool(xml, "static");
    if (Form::Has(xml, "visible"))
        visible = Form::Bool(xml, "visible");
}

}  // namespace

Widget::Widget(const std::string& name) : effects_(MakeWidgetEffects()), name_(name) {}

Widget::Widget(const std::string& name, const IRect& rect) : Widget(name)
{
    SetRect(rect);
    // SetRect leaves the stored place alone; without this line ResetPosition would not bring the
    // widget back to the rectangle it was built with.
    storedPosition_ = position_;
}

Widget::Widget(const std::string& name, const TiXmlElement* xml) : Widget(name)
{
    if (!xml)
        return;
    ReadFlags<TinyForm>(xml, freeze_, static_, visible_);
    ReadLayoutChildren(xml);
}

Widget::Widget(const std::string& name, const rapidxml::xml_node<char>* xml) : Widget(name)
{
    if (!xml)
        return;
    ReadFlags<RapidForm>(xml, freeze_, static_, visible_);
    ReadLayoutChildren(xml);
}

Widget::~Widget()
{
    // Children are not destroyed here, but no tree may keep pointing at this one.
    if (parent_)
        parent_->RemoveChild(this);
    // A child may have been given another parent while still listed here, so its link is cleared
    // only if it points at this widget.
    for (Widget* child : children_) {
        if (child->parent_ == this)
            child->parent_ = nullptr;
    }
}

template <class Form>
void Widget::ReadLayoutWith(const typename Form::Node* xml)
{
    for (const auto* child = Form::First(xml); child; child = Form::Next(child)) {
        if (Form::Is(child, "position")) {
            // The size is read before setPosition, which builds rect_ from it. An absent width or
            // height keeps the current value, while x and y are read either way. Values are
            // clamped: 100000 becomes 65536.
            if (Form::Has(child, "width"))
                width_ = ClampToLayout(Form::Int(child, "width"));
            if (Form::Has(child, "height"))
                height_ = ClampToLayout(Form::Int(child, "height"));
            // The layout place is also where ResetPosition brings the widget back.
            setPosition(IPoint(ClampToLayout(Form::Int(child, "x")), ClampToLayout(Form::Int(child, "y"))));
            storedPosition_ = position_;
        } else if (Form::Is(child, "input_mask")) {
            const auto* texture = Form::First(child, "texture");
            if (texture && Form::Has(texture, "name"))
                inputMask_ = Core::resourceManager.GetTexture(Form::String(texture, "name"));
            else
                LogError("Widget " + name_ + ": input_mask without a texture name");
        }
    }
}

void Widget::ReadLayoutChildren(const TiXmlElement* xml) { ReadLayoutWith<TinyForm>(xml); }
void Widget::ReadLayoutChildren(const rapidxml::xml_node<char>* xml) { ReadLayoutWith<RapidForm>(xml); }

bool Widget::HitTest(const IPoint& p)
{
    // With a mask the hit margin plays no part. The mask is asked about the point relative to the
    // widget's lower-left corner, and only when the rectangle contains it.
    if (inputMask_)
        return rect_.ContainsInclusive(p) && inputMask_->HitTestPoint(p - position_);
    // The margin is taken off every side: 5 on a 100 by 40 widget at (0, 0) leaves 90 by 30
    // starting at (5, 5).
    const int m = hitMargin_;
    return IRect(position_.x + m, position_.y + m, width_ - 2 * m, height_ - 2 * m).ContainsInclusive(p);
}

bool Widget::MouseDown(const IPoint& p)
{
    if (static_ || !HitTest(p))
        return false;
    mouseOver_ = true;
    pressed_ = true;
    // DragTo measures from this pair, so the widget keeps its offset to the mouse instead of
    // jumping its corner to it.
    pressPoint_ = p;
    pressPosition_ = position_;
    if (theCursor)
        theCursor->SetPressed();
    return true;
}

void Widget::MouseDoubleClick(const IPoint&) {}

void Widget::MouseUp(const IPoint& p)
{
    // Cleared before MouseMove, which would otherwise drag the widget once more. That call then
    // refreshes the hover state and the cursor for the release point.
    pressed_ = false;
    MouseMove(p);
}

void Widget::MouseMove(const IPoint& p)
{
    // The drag comes first so that the hit test below sees the widget at its new place.
    if (pressed_ && !freeze_)
        DragTo(p);
    if (!HitTest(p)) {
        mouseOver_ = false;
        return;
    }
    ShowActiveCursor();
    mouseOver_ = true;
}

void Widget::ShowActiveCursor() const
{
    // With hoverCursor_ set, hovering is enough unless the widget is static; without it the widget
    // must be pressed.
    if (theCursor && (hoverCursor_ ? !static_ : pressed_))
        theCursor->SetActive();
}

void Widget::MouseWheel(int) {}
void Widget::Draw() {}
void Widget::EmptyHook() {}
void Widget::Update(float) {}
void Widget::AcceptMessage(const Message&) {}
Message Widget::QueryState(const Message&) { return Message(); }

void Widget::DragTo(const IPoint& p)
{
    const int w = Render::device->GetTargetWidth();
    const int h = Render::device->GetTargetHeight();
    // Computed from the start of the drag, so rounding or skipped moves add up to nothing: a
    // widget at (10, 10) pressed at (50, 50) is at (30, 20) once the mouse reaches (70, 60).
    position_ = pressPosition_ + (p - pressPoint_);
    // Each clamp restarts the drag from the clamped place, so moving back
    // moves the widget at once.
    const auto clamp = [&](int& value, bool tooFar, int limit) {
        if (!tooFar)
            return;
        // value refers to a coordinate of position_, so it must be limited before position_ is
        // copied as the new start.
        value = limit;
        pressPoint_ = p;
        pressPosition_ = position_;
    };
    // Half the widget may pass each edge: at width 100 on a target 800 wide, x stays between -50
    // and 750.
    clamp(position_.x, position_.x > w - width_ / 2, w - width_ / 2);
    clamp(position_.y, position_.y > h - height_ / 2, h - height_ / 2);
    clamp(position_.x, position_.x < -width_ / 2, -width_ / 2);
    clamp(position_.y, position_.y < -height_ / 2, -height_ / 2);
    // position_ was written directly, so rect_ has to follow or the hit tests would use the old
    // place.
    rect_ = IRect(position_, width_, height_);
}

void Widget::DrawTree()
{
    if (!visible_)
        return;
    Render::PushColor(color_);
    // Runs before the translation, so the widget draws in its parent's coordinates, while its
    // children and effects below draw relative to its corner.
    Draw();
    Render::RenderDeviceImpl& device = *Render::device;
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PushMatrix();
    device.Translate(math::Vector3(float(position_.x), float(position_.y), 0.0f));
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->DrawTree();
    if (effects_ && effects_->HasEffects())
        effects_->Draw();
    // Drawing the children or effects may have selected another matrix mode; the pop must act on
    // the stack that was pushed.
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PopMatrix();
    Render::PopColor();
}

bool Widget::DispatchMouseDown(const IPoint& p)
{
    if (!visible_)
        return false;
    const IPoint local = p - position_;
    // A child's handler may destroy siblings: the index is kept within the children left.
    for (std::size_t i = children_.size(); i-- > 0;) {
        // If the handler of child 4 leaves two children, 3 and 2 are skipped and the walk goes on
        // at 1.
        if (i >= children_.size())
            continue;
        if (children_[i]->DispatchMouseDown(local))
            return true;
    }
    // The widget comes after its children because they are drawn over it; walking them from the
    // last matches the drawing order too.
    return MouseDown(p);
}

namespace {

// False for a hidden widget. Children by index: a handler may add children
// while the walk runs.
template <class ToChild>
bool ToVisibleChildren(const Widget& widget, ToChild toChild)
{
    if (!widget.isVisible())
        return false;
    const std::vector<Widget*>& children = widget.GetChildren();
    for (std::size_t i = 0; i < children.size(); ++i)
        toChild(*children[i]);
    // Visibility is tested once, before the walk, so a widget hidden by a child's handler still
    // handles this event itself.
    return true;
}

}  // namespace

// No hit test is made on the way, so a pressed widget hears of the release even when the mouse has
// left it.
void Widget::DispatchMouseUp(const IPoint& p)
{
    const IPoint local = p - position_;
    if (ToVisibleChildren(*this, [&](Widget& child) { child.DispatchMouseUp(local); }))
        MouseUp(p);
}

void Widget::DispatchMouseMove(const IPoint& p)
{
    const IPoint local = p - position_;
    if (ToVisibleChildren(*this, [&](Widget& child) { child.DispatchMouseMove(local); }))
        MouseMove(p);
}

void Widget::DispatchMouseDoubleClick(const IPoint& p)
{
    const IPoint local = p - position_;
    if (ToVisibleChildren(*this, [&](Widget& child) { child.DispatchMouseDoubleClick(local); }))
        MouseDoubleClick(p);
}

void Widget::DispatchMouseWheel(int delta)
{
    if (ToVisibleChildren(*this, [&](Widget& child) { child.DispatchMouseWheel(delta); }))
        MouseWheel(delta);
}

void Widget::UpdateTree(float dt)
{
    Update(dt);
    // The size is read anew at each step, so children added by an Update are updated in the same
    // pass.
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->UpdateTree(dt);
}

void Widget::AddChild(Widget* child)
{
    if (!child)
        return;
    children_.push_back(child);
    child->parent_ = this;
}

bool Widget::RemoveChild(Widget* child)
{
    const auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end())
        return false;
    children_.erase(it);
    // The child may already have been added elsewhere, and that newer parent must stay.
    if (child->parent_ == this)
        child->parent_ = nullptr;
    return true;
}

// Looks at direct children, not deeper ones; among equal names the first added wins.
Widget* Widget::getChild(const std::string& name) const
{
    for (Widget* child : children_) {
        if (child->name_ == name)
            return child;
    }
    return nullptr;
}

void Widget::setPosition(const IPoint& p)
{
    position_ = p;
    rect_ = IRect(p, width_, height_);
}

// Unlike the layout reader, this leaves the place ResetPosition returns to unchanged.
void Widget::SetRect(const IRect& rect)
{
    position_ = IPoint(rect.x, rect.y);
    width_ = rect.width;
    height_ = rect.height;
    rect_ = rect;
}

void Widget::ResetPosition() { setPosition(storedPosition_); }

IPoint Widget::GetAncestorsOffset() const
{
    // Parents at (10, 5) and (100, 50) give (110, 55); adding the widget's own position gives its
    // place in the layer.
    IPoint offset;
    for (const Widget* w = parent_; w; w = w->parent_)
        offset += w->position_;
    return offset;
}

void Widget::SetText(const std::string& textId)
{
    const std::string id = !textId.empty() && textId[0] == '#' ? textId.substr(1) : textId;
    text_.Assign(Core::resourceManager.GetText(id));
}

ParticleEffect* Widget::AddEffect(const std::string& effectName)
{
    return effects_ ? effects_->AddEffect(effectName) : nullptr;
}

bool Widget::IsEffectAlive(const ParticleEffect* effect) const
{
    // The pointer may be stale, so it is handed on without being read here.
    return effect && effects_ && effects_->IsAlive(effect);
}

void Widget::SetFocus()
{
    if (Layer* layer = Core::gui.getLayer(layerName_))
        layer->SetFocus(this);
}

std::weak_ptr<const void> Widget::GetLifeToken() const
{
    // The char's value means nothing; this member is the one strong reference handed out by
    // nobody, so weak copies expire with the widget.
    if (!lifeToken_)
        lifeToken_ = std::make_shared<char>(0);
    return lifeToken_;
}

void Widget::SetCursor(WidgetCursor* cursor) { theCursor = cursor; }
WidgetCursor* Widget::GetCursor() { return theCursor; }

}  // namespace GUI
