/*
 * Draws one of three pictures, chosen by the last Set call, so widgets only switch state and Draw
 * does the rest. Load resets the choice to normal but not the two flags. The offset is one shared
 * object handed out by reference, so a write to it shows at the next Draw.
 */
#include "app/Cursor.h"

#include "render/Texture.h"

namespace Core {

IPoint& CursorOffset()
{
    static IPoint offset;
    return offset;
}

Cursor::Cursor() = default;
Cursor::~Cursor() = default;

void Cursor::Load()
{
    auto load = [](const char* path) {
        auto texture = std::make_unique<Render::Texture>();
        texture->LoadImage(path);
        texture->Upload(true);
        return texture;
    };
    normal_ = load("textures/cur_normal.png");
    activePicture_ = load("textures/cur_active.png");
    pressedPicture_ = load("textures/cur_press.png");
    current_ = Picture::Normal;
}

void Cursor::SetNormal()
{
    active_ = false;
    pressed_ = false;
    current_ = Picture::Normal;
}

void Cursor::SetActive()
{
    active_ = true;
    pressed_ = false;
    current_ = Picture::Active;
}

void Cursor::SetPressed()
{
    // active_ stays as it was, so IsActive still answers true after SetActive followed by
    // SetPressed.
    pressed_ = true;
    current_ = Picture::Pressed;
}

bool Cursor::IsActiveOrPressed() const { return current_ != Picture::Normal; }

void Cursor::Draw(const IPoint& point)
{
    Render::Texture* picture = current_ == Picture::Active    ? activePicture_.get()
                               : current_ == Picture::Pressed ? pressedPicture_.get()
                                                              : normal_.get();
    if (!picture) return;
    const IPoint& offset = CursorOffset();
    // With y growing upwards, subtracting the height puts the top edge at the point: y 300, offset
    // 0 and height 32 draw from 268.
    picture->Draw(IPoint(point.x + offset.x, point.y + offset.y - picture->height));
}

}  // namespace Core
