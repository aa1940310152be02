#pragma once
// One page of a screen: named widgets over an optional background, a
// transform about a centre, the resource groups it needs while shown and a
// message handler. The layer owns every widget registered in it.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/IPoint.h"
#include "foundation/Message.h"
#include "foundation/MessageFunc.h"
#include "foundation/Vector3.h"

class TiXmlElement;

namespace GUI {
class Widget;
}
namespace Render {
class Texture;
}

class Layer {
public:
    // The centre is the middle of the render target at construction.
    Layer();
    explicit Layer(const TiXmlElement* xml);
    virtual ~Layer();

    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // A "Layer" element: its attributes, then "position", "Resource",
    // "Controls", "Handler" and "Script" in document order.
    void Load(const TiXmlElement* xml);
    // Builds the widgets of a "Controls" element with the widget factory, and
    // their own "Controls" below them. An unknown type is logged and skipped
    // with everything inside it.
    void LoadControls(const TiXmlElement* xml, const std::string& parentName, GUI::Widget* parent);
    // Takes the widget into the layer; the first widget of a name is the one
    // indexed under it.
    GUI::Widget* AddWidget(std::unique_ptr<GUI::Widget> widget);
    GUI::Widget* getWidget(const std::string& name) const;
    // Every widget, children included, in registration order (parents first).
    const std::vector<std::unique_ptr<GUI::Widget>>& GetWidgets() const { return widgets_; }

    void Init();
    void Deinit();
    void UploadResources();
    void ReleaseResources();
    const std::vector<std::string>& GetResourceGroups() const { return resourceGroups_; }

    void AcceptMessage(const Message& message);
    void BroadcastMessage(const Message& message);
    void KeyPress(int code);
    // Whether a shown widget of the layer takes the key down as its own.
    bool TakesKey(int virtualKey) const;

    // Screen points; the layer turns them into its own.
    bool MouseDown(const IPoint& p);
    void MouseUp(const IPoint& p);
    void MouseMove(const IPoint& p);
    void MouseDoubleClick(const IPoint& p);
    void MouseWheel(int delta);
    void Update(float dt);
    void Draw(float scaleFactor = 1.0f, float extraAngle = 0.0f);

    // Undoes the rotation and translation, not the scale.
    IPoint ToLayerPoint(const IPoint& p) const;

    GUI::Widget* GetFocus() const { return focus_; }
    void SetFocus(GUI::Widget* widget) { focus_ = widget; }
    bool IsInputTransparent() const { return inputTransparent_; }
    bool IsAllowDeinit() const { return allowDeinit_; }
    void SetAllowDeinit(bool allow) { allowDeinit_ = allow; }
    const std::string& GetName() const { return name_; }
    bool IsAlternative() const { return alternative_; }
    Render::Texture* GetBackground() const { return background_; }
    void SetBackground(Render::Texture* texture) { background_ = texture; }
    MessageFunc* GetHandler() const { return handler_.get(); }
    void SetHandler(std::unique_ptr<MessageFunc> handler) { handler_ = std::move(handler); }

    void ResetWidgetPositions();
    // A missing name is logged and the centre stays.
    void SetCenterOnWidget(const std::string& name);
    // Destroys the widget and, first, its registered descendants, after
    // detaching it from its parent; the focus goes when it was among them.
    void RemoveWidget(GUI::Widget* widget);
    void RemoveWidgetByName(const std::string& name);

    // Changed directly by transitions and the application.
    math::Vector3 position;
    math::Vector3 centre;
    float angle = 0.0f;
    float scale = 1.0f;

private:
    template <class Visit>
    void ForEachTopLevel(bool lastFirst, Visit visit);
    std::vector<std::unique_ptr<GUI::Widget>>::iterator FindOwned(const GUI::Widget* widget);
    // Takes an owned widget and its owned descendants out and destroys them.
    void Unregister(GUI::Widget* widget);

    GUI::Widget* focus_ = nullptr;
    Render::Texture* background_ = nullptr;
    std::map<std::string, GUI::Widget*> index_;
    std::vector<std::unique_ptr<GUI::Widget>> widgets_;
    std::vector<std::string> resourceGroups_;
    bool inputTransparent_ = false;
    std::unique_ptr<MessageFunc> handler_;
    std::string name_;
    bool alternative_ = false;
    bool allowDeinit_ = true;
};
