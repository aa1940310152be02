#pragma once
// The base of everything a layer shows. Coordinates have their origin at the
// lower-left corner, x to the right and y up; a widget's position is its
// lower-left corner relative to its parent, or to its layer at the top.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "foundation/Color.h"
#include "foundation/IPoint.h"
#include "foundation/IRect.h"
#include "foundation/Message.h"
#include "gui/TText.h"

class ParticleEffect;
class TiXmlElement;

namespace Render {
class Texture;
}

namespace GUI {

class WidgetCursor;
class WidgetEffects;

class Widget {
public:
    // The farthest a layer file's coordinate or size reaches either way: far
    // beyond any screen, and far enough inside int that a tree's sums of
    // positions and mouse points cannot overflow.
    static constexpr int kLayoutLimit = 1 << 16;
    static int ClampToLayout(int value) { return std::clamp(value, -kLayoutLimit, kLayoutLimit); }

    explicit Widget(const std::string& name);
    Widget(const std::string& name, const IRect& rect);
    // A layer file's widget element: "freeze", "static" and "visible" when
    // present, then the "position" and "input_mask" children.
    Widget(const std::string& name, const TiXmlElement* xml);
    Widget(const std::string& name, const rapidxml::xml_node<char>* xml);
    // Children are not destroyed: their owner (a layer, or the code that made
    // them) does that. The widget leaves its parent's children, and its
    // children lose their parent.
    virtual ~Widget();

    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    virtual bool HitTest(const IPoint& p);
    // True when the widget took the press.
    virtual bool MouseDown(const IPoint& p);
    virtual void MouseDoubleClick(const IPoint& p);
    virtual void MouseUp(const IPoint& p);
    virtual void MouseMove(const IPoint& p);
    virtual void MouseWheel(int delta);
    // Draws the widget itself at its position in the parent's coordinates.
    virtual void Draw();
    virtual void EmptyHook();
    virtual void Update(float dt);
    virtual void AcceptMessage(const Message& message);
    virtual Message QueryState(const Message& message);
    virtual void DrawTree();
    // True when the key going down (a virtual-key code) is the widget's own,
    // as a letter typed into a text field: no key script runs for it.
    virtual bool TakesKey(int /*virtualKey*/) const { return false; }

    // Each dispatch hands the point, made relative to this widget, to the
    // children and then to the widget itself. A press asks the children from
    // the last added and stops at the first that takes it; the others reach
    // every visible widget of the tree.
    bool DispatchMouseDown(const IPoint& p);
    void DispatchMouseUp(const IPoint& p);
    void DispatchMouseMove(const IPoint& p);
    void DispatchMouseDoubleClick(const IPoint& p);
    void DispatchMouseWheel(int delta);
    // Hidden widgets are updated too.
    void UpdateTree(float dt);

    void AddChild(Widget* child);
    // Takes the child out of the children; false when it is not one of them.
    bool RemoveChild(Widget* child);
    Widget* getChild(const std::string& name) const;
    const std::vector<Widget*>& GetChildren() const { return children_; }
    Widget* GetParent() const { return parent_; }
    void SetParent(Widget* parent) { parent_ = parent; }

    const std::string& GetName() const { return name_; }
    const std::string& GetParentName() const { return parentName_; }
    void SetParentName(const std::string& name) { parentName_ = name; }
    const std::string& GetLayerName() const { return layerName_; }
    void SetLayerName(const std::string& name) { layerName_ = name; }

    const IPoint& GetPosition() const { return position_; }
    const IRect& GetRect() const { return rect_; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    void setPosition(const IPoint& p);
    void SetRect(const IRect& rect);
    void ResetPosition();
    // The sum of the ancestors' positions, not counting the widget's own.
    IPoint GetAncestorsOffset() const;

    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    bool IsStatic() const { return static_; }
    void SetStatic(bool on) { static_ = on; }
    bool IsMouseOver() const { return mouseOver_; }
    bool IsPressed() const { return pressed_; }
    bool IsFrozen() const { return freeze_; }
    bool GetUpdateFlag() const { return update_; }
    void setUpdate(bool on) { update_ = on; }
    const Color& GetColor() const { return color_; }
    void setColor(const Color& color) { color_ = color; }
    void SetInputMask(Render::Texture* mask) { inputMask_ = mask; }
    Render::Texture* GetInputMask() const { return inputMask_; }
    int GetHitMargin() const { return hitMargin_; }
    void SetHitMargin(int margin) { hitMargin_ = margin; }

    TText& GetText() { return text_; }
    // A copy of the text table's entry; a leading '#' of the id is dropped.
    void SetText(const std::string& textId);
    // Null while the widget has no effects container.
    ParticleEffect* AddEffect(const std::string& effectName);
    // Whether an effect of AddEffect still runs: a finished one may be
    // retired, and its pointer is then no longer valid.
    bool IsEffectAlive(const ParticleEffect* effect) const;
    // Makes this widget the focus of the layer of its layer name.
    void SetFocus();
    // Expires when the widget is destroyed: how others hold it weakly.
    std::weak_ptr<const void> GetLifeToken() const;

    // The one cursor all widgets switch; null switches nothing.
    static void SetCursor(WidgetCursor* cursor);
    static WidgetCursor* GetCursor();

protected:
    // Moves a pressed widget with the mouse, its centre kept on the render target.
    void DragTo(const IPoint& p);
    void ReadLayoutChildren(const TiXmlElement* xml);
    void ReadLayoutChildren(const rapidxml::xml_node<char>* xml);

    std::vector<Widget*> children_;
    Widget* parent_ = nullptr;
    bool freeze_ = false;
    bool visible_ = true;
    bool hoverCursor_ = true;
    bool pressed_ = false;
    bool mouseOver_ = false;
    bool static_ = false;
    bool update_ = false;
    IPoint pressPoint_;
    IPoint pressPosition_;
    TText text_;
    Color color_;
    Render::Texture* inputMask_ = nullptr;
    int hitMargin_ = 0;
    std::unique_ptr<WidgetEffects> effects_;
    std::string name_;
    std::string parentName_;
    std::string layerName_;
    int width_ = 0;
    int height_ = 0;
    IPoint position_;
    IRect rect_;
    IPoint storedPosition_;

private:
    // Made at the first GetLifeToken.
    mutable std::shared_ptr<const void> lifeToken_;
    void ShowActiveCursor() const;
    // Form: the XML library's reading of one element kind.
    template <class Form>
    void ReadLayoutWith(const typename Form::Node* xml);
};

}  // namespace GUI
