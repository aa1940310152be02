/*
 * Splits the work between a group, which owns its items and forwards calls to them, and an item
 * base class that holds the switching rule. Each item keeps its state number for good and a flag
 * for whether it is enabled now; ResetState and OnActivated derive that flag from the number. Item
 * kinds override the hooks they need, and reach textures, the editor flag and field vectors
 * through the group handed to their constructor.
 */
#pragma once
// A decoration made of typed items in its own frame: pictures, texts,
// effects, swaying and moving pieces. A message naming it, or the field's
// energy reaching the squares around an energy group, switches its items
// after a delay by their "state_on" rule.

#include <memory>
#include <string>
#include <vector>

#include "game/decorations/Ryushka.h"

class RyushkaGroup;

class RyushkaGroupItem {
public:
    RyushkaGroupItem(const rapidxml::xml_node<char>& element, RyushkaGroup& owner);
    // Virtual because the group deletes its items through pointers to this base.
    virtual ~RyushkaGroupItem() = default;

    virtual void Save(TiXmlElement& element) const;
    virtual void Update(float) {}
    virtual void Draw() {}
    virtual void DrawInactive() {}
    virtual void MouseMove(const IPoint&) {}
    virtual void MouseDown(const IPoint&) {}
    virtual void ReservedHook(void*) {}
    virtual FPoint GetSway() const { return FPoint(0.0f, 0.0f); }
    virtual IRect GetRect() const { return rect; }
    virtual IRect GetBoundingRect() const { return rect; }
    // State 0 starts disabled and is enabled here, state 1 goes the other way, and 2 and 3 stay
    // enabled in this base version.
    virtual void OnActivated() { enabled = state != 1; }
    virtual bool ResetState()
    {
        enabled = state != 0;
        return enabled;
    }
    virtual void Reset() { ResetState(); }
    virtual bool ReservedQuery() { return false; }
    virtual void UploadResources() {}
    virtual void ReleaseResources() {}

    const std::string& ElementName() const { return elementName; }
    int State() const { return state; }
    bool IsEnabled() const { return enabled; }

    // "shaw" 0, "hide" 1, "reset" 3, anything else 2.
    static int StateFromText(const std::string& text);

protected:
    // Not owned; the group owns the item, so the reference holds for the item's whole life.
    RyushkaGroup& group;
    // In the group's frame, not the field's: the group adds its own position when it sums these
    // up.
    IRect rect;
    // The base does not return this from GetBoundingRect, so a kind whose extent differs from rect
    // has to override that method.
    IRect bounds;
    std::string elementName;
    // Declared before enabled because the constructor computes enabled from it, and members are
    // initialised in order of declaration.
    int state = 2;
    bool enabled = true;
};

class RyushkaGroup : public Ryushka {
public:
    static constexpr int kSquareSize = 44;
    static constexpr int kBoardSide = 200;

    explicit RyushkaGroup(const Node& element);
    ~RyushkaGroup() override;

    void Save(TiXmlElement& parent) const override;
    void Reset() override;
    void DrawEditorInfo() override;
    void ReleaseResources() override;
    void UploadResources() override;
    void Update(float dt) override;
    IRect GetRect() const override { return rect; }
    IRect GetBoundingRect() const override { return boundingRect; }
    void MoveTo(const IPoint& p) override;
    void Activate(const Message& message) override;
    void MouseMove(const IPoint& p) override;
    void MouseDown(const IPoint& p) override;
    FPoint GetSway() const override;
    void Draw() override;
    virtual void CheckEnergy();

    bool IsEnergy() const { return energy; }
    bool IsActivated() const { return activated; }
    bool IsTimerRunning() const { return timerRunning; }
    float Timer() const { return timer; }
    const std::vector<std::unique_ptr<RyushkaGroupItem>>& Items() const { return items; }

    // What the items reach of their decoration.
    Render::Texture* ItemTexture(const std::string& id) { return AddTexture(id); }
    using Ryushka::FieldInEditor;
    using Ryushka::ToFieldVector;

private:
    bool energy = false;
    bool activated = false;
    bool timerRunning = false;
    IRect rect;
    IRect boundingRect;
    // Kept in file order, which is also the order of drawing and saving, so later items are drawn
    // over earlier ones.
    std::vector<std::unique_ptr<RyushkaGroupItem>> items;
    // In the same unit as the dt given to Update.
    float activationDelay = 1.0f;
    float timer = 0.0f;
};
