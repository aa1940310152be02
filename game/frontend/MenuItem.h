#pragma once
// A self-drawing piece of the main menu's scene, made by type name from an
// item list file. Points handed to the mouse calls are in the owner's space
// (the space of `position`); a kind that hit-tests subtracts its position.

#include <string>

#include "foundation/IPoint.h"
#include "foundation/Message.h"

class TiXmlElement;

namespace Menu {

class Item {
public:
    Item() = default;
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;
    virtual ~Item() = default;

    virtual void Update(float dt);
    // In local coordinates: the owner has translated to `position`.
    virtual void Draw() = 0;
    virtual void MouseUp(const IPoint& point);
    // True when the item takes the press.
    virtual bool MouseDown(const IPoint& point);
    virtual void MouseMove(const IPoint& point);
    // "z", "id" and the child "Position" ("x", "y"); absent ones give 0, "", (0, 0).
    virtual void Load(const TiXmlElement* element);
    virtual void AcceptMessage(const Message& message);

    int GetZ() const { return z_; }
    const std::string& GetId() const { return id_; }
    int GetKind() const { return kind_; }
    const IPoint& GetPosition() const { return position_; }
    bool IsVisible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    // For items built in code rather than loaded.
    void SetZ(int z) { z_ = z; }
    void SetId(const std::string& id) { id_ = id; }
    void SetPosition(const IPoint& position) { position_ = position; }

protected:
    explicit Item(int kind) : kind_(kind) {}

    int z_ = 0;
    IPoint position_{0, 0};
    std::string id_;

private:
    int kind_ = 0;
    bool visible_ = true;
};

// The integer attribute as a "%d" scan reads it; 0 when absent.
int ReadItemInt(const TiXmlElement* element, const char* name);
// The attribute's text; empty when absent.
std::string ReadItemString(const TiXmlElement* element, const char* name);
// ("x", "y") of the element; (0, 0) for a null element.
IPoint ReadItemPoint(const TiXmlElement* element);

}  // namespace Menu
