#pragma once
// The base of widgets that react to the left and the right mouse button apart.
// It reports each button's press and release once, the left first when both
// go down together, and never takes the press: the widgets and layers below
// still get it.

#include "gui/Widget.h"

class LeftRightMouseWidget : public GUI::Widget {
public:
    LeftRightMouseWidget(const std::string& name, const TiXmlElement* xml);

    // Always false.
    bool MouseDown(const IPoint& p) override;
    void MouseUp(const IPoint& p) override;

    virtual void OnLeftDown(const IPoint& p);
    virtual void OnRightDown(const IPoint& p);
    virtual void OnLeftUp(const IPoint& p);
    virtual void OnRightUp(const IPoint& p);

    // Both held flags from the input state.
    void SyncButtons();
    bool IsLeftHeld() const { return leftHeld_; }
    bool IsRightHeld() const { return rightHeld_; }

private:
    bool leftHeld_ = false;
    bool rightHeld_ = false;
};
