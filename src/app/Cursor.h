#pragma once
// The engine's mouse cursor: three still pictures (normal, active, pressed)
// drawn at the mouse point, and the look widgets switch every frame.

#include "foundation/IPoint.h"

#include <memory>

namespace Render {
class Texture;
}

namespace Core {

// Where the picture's top-left corner lands from the mouse point.
IPoint& CursorOffset();

class Cursor {
public:
    Cursor();
    virtual ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // "textures/cur_normal.png", "textures/cur_active.png", "textures/cur_press.png".
    virtual void Load();
    virtual void SetNormal();
    virtual void SetActive();
    virtual void SetPressed();
    virtual void Draw(const IPoint& point);
    virtual bool IsActive() const { return active_; }
    virtual bool IsActiveOrPressed() const;
    virtual void Update(float /*dt*/) {}

    bool IsPressed() const { return pressed_; }

protected:
    enum class Picture { Normal, Active, Pressed };
    Picture Current() const { return current_; }

private:
    std::unique_ptr<Render::Texture> normal_;
    std::unique_ptr<Render::Texture> activePicture_;
    std::unique_ptr<Render::Texture> pressedPicture_;
    Picture current_ = Picture::Normal;
    bool active_ = false;
    bool pressed_ = false;
};

}  // namespace Core
