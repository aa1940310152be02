#pragma once
// A button that is not a widget: the widget that holds it positions it, draws
// it and feeds it with mouse points in the frame it draws in. It reports what
// happens to it as messages whose publisher is its name.

#include "foundation/IPoint.h"
#include "foundation/IRect.h"
#include "foundation/Message.h"

#include <string>

namespace GUI {
class Widget;
}
namespace Render {
class Texture;
}

class HandButton {
public:
    HandButton(const std::string& name, GUI::Widget* owner, int x, int y);
    virtual ~HandButton();

    HandButton(const HandButton&) = delete;
    HandButton& operator=(const HandButton&) = delete;

    // Relies on the over flag the last MouseMove left: owners pass moves first.
    virtual bool MouseDown(const IPoint& p) = 0;
    virtual void MouseMove(const IPoint& p) = 0;
    virtual bool MouseUp(const IPoint& p) = 0;
    virtual void Update(float dt) = 0;
    virtual void Draw(const IPoint& origin, float scale) = 0;
    virtual void AcceptMessage(const Message& message);
    virtual Message QueryState(const Message& message);
    virtual void SetCaption(int dx, int dy, const std::string& text, const std::string& font);
    virtual void SetTextures(Render::Texture* normal, Render::Texture* active, Render::Texture* pressed);

    const std::string& GetName() const { return name_; }
    GUI::Widget* GetOwner() const { return owner_; }
    IPoint GetCentre() const { return IPoint(x_, y_); }
    void SetCentre(const IPoint& centre)
    {
        x_ = centre.x;
        y_ = centre.y;
    }
    float GetAlpha() const { return alpha_; }
    void SetAlpha(float alpha) { alpha_ = alpha; }
    bool IsVisible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    bool IsOver() const { return over_; }
    bool IsPressed() const { return pressed_; }
    // Zero until the first draw.
    const IRect& GetHitRect() const { return hitRect_; }

protected:
    std::string name_;
    float alpha_ = 1.0f;
    GUI::Widget* owner_ = nullptr;
    int x_ = 0;
    int y_ = 0;
    bool over_ = false;
    bool pressed_ = false;
    IRect hitRect_;
    bool visible_ = true;
};
