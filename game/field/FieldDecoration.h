/*
 * An abstract interface through which the field steers one decoration: play and editor input,
 * per-frame update, drawing, saving and the links between a decoration and its parent. It holds no
 * data and gives no defaults, so an implementing class must supply each operation before it can be
 * created.
 */
#pragma once
// What the field calls of its level decorations.

#include <memory>
#include <string>

#include "foundation/Color.h"
#include "foundation/IPoint.h"
#include "foundation/IRect.h"
#include "foundation/Message.h"

// The forward declaration is enough because Save takes the element by reference; an implementation
// that fills it needs the full TinyXML header.
class TiXmlElement;

class FieldDecoration {
public:
    // Virtual, so that deleting a decoration through this base type runs the implementing class's
    // destructor.
    virtual ~FieldDecoration() = default;

    // Writes the decoration's element into the parent.
    virtual void Save(TiXmlElement& parent) const = 0;
    virtual void Reset() = 0;
    virtual void Update(float dt) = 0;
    virtual void Activate(const Message& message) = 0;
    virtual void MouseMove(const IPoint& p) = 0;
    virtual void MouseDown(const IPoint& p) = 0;
    virtual void SetClickMessage(const std::string& text) = 0;
    virtual void DrawTransformed() = 0;
    virtual void DrawEditorInfo() = 0;
    virtual void UpdateVisibility(float cameraX, float cameraY) = 0;
    virtual bool IsVisible() const = 0;
    virtual IRect GetRect() const = 0;
    virtual IRect GetBoundingRect() const = 0;
    virtual void MoveTo(const IPoint& topLeft) = 0;
    virtual void ReleaseResources() = 0;
    virtual void UploadResources() = 0;

    // The parent arrives as a shared pointer. An implementation that keeps a copy shares
    // ownership, and two decorations holding each other that way would never be freed until
    // ClearParent breaks the cycle.
    virtual void SetParent(const std::shared_ptr<FieldDecoration>& parent) = 0;
    virtual void ClearParent() = 0;
    virtual std::shared_ptr<FieldDecoration> Select() = 0;
    virtual std::shared_ptr<FieldDecoration> Deselect() = 0;

    // Gives an id of 0 the next number of the program-wide counter.
    virtual void EnsureId() = 0;
    virtual int GetId() const = 0;
    virtual int GetParentId() const = 0;
    virtual int GetZLevel() const = 0;
    virtual void SetZLevelFromKey(char key) = 0;
    virtual float GetScale() const = 0;
    virtual void SetScaleFromSlider(float t) = 0;
    virtual float GetScaleSliderPos() const = 0;
    virtual float GetDepth() const = 0;
    virtual void SetDepth(float depth) = 0;
    virtual float GetAngle() const = 0;
    virtual void SetAngle(float angle) = 0;
    virtual bool IsMirrored() const = 0;
    virtual void ToggleMirror() = 0;
    virtual void CycleRadius() = 0;
    virtual void SetTintColor(const Color& color) = 0;
};
