#include "game/widgets/HandButtonSimple.h"

#include "foundation/MathUtils.h"
#include "gui/StockWidgetSupport.h"
#include "render/ColorStack.h"
#include "render/Draw2DEffects.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

namespace {

constexpr std::uint32_t kCaptionColor = 0xFFFFFFFFu;
constexpr float kPressedCaptionScale = 0.97f;
constexpr int kShineSteps = 25;

void Smooth(Render::Texture* texture)
{
    if (texture)
        texture->SetBilinear(true);
}

IPoint SizeOf(const Render::Texture* texture)
{
    return texture ? IPoint(texture->GetRect().width, texture->GetRect().height) : IPoint();
}

}  // namespace

HandButtonSimple::HandButtonSimple(const std::string& name, GUI::Widget* owner, int x, int y,
                                   Render::Texture* normal, Render::Texture* active, Render::Texture* pressed,
                                   Render::Texture* lock)
    : HandButton(name, owner, x, y),
      picture_(normal),
      normalTexture_(normal),
      activeTexture_(active),
      pressedTexture_(pressed),
      lockTexture_(lock),
      hasLockTexture_(lock != nullptr)
{
    Smooth(normal);
    Smooth(active);
    Smooth(pressed);
    Smooth(lock);
}

HandButtonSimple::~HandButtonSimple() = default;

FadingPicture HandButtonSimple::CaptionedPicture() const
{
    return FadingPicture::FadingPictureWithCaption(normalTexture_, captionText_, captionFont_, captionPosition_,
                                                   1.0f, kCaptionColor);
}

void HandButtonSimple::ShowTexture(Render::Texture* texture, float captionScale)
{
    if (captioned_)
        picture_.ChangeTextureWithCaption(texture, captionText_, captionFont_, captionPosition_, captionScale,
                                          kCaptionColor);
    else
        picture_.ChangeTexture(texture);
}

void HandButtonSimple::MouseMove(const IPoint& p)
{
    if (!visible_)
        return;
    if (hitRect_.Contains(p)) {
        if (!over_ && !pressed_)
            GUI::PlayStockSample("ButtonOnMouse");
        over_ = true;
        if (locked_)
            return;
        GUI::CursorActive();
        if (shineOn_) {
            // No sweep shows while the mouse rests on the button.
            shineRepeating_ = false;
            if (shinePosition_ <= -1.0f)
                shinePosition_ = 2.0f;
        }
        ShowTexture(pressed_ ? pressedTexture_ : activeTexture_, pressed_ ? kPressedCaptionScale : 1.0f);
    } else {
        over_ = false;
        if (locked_)
            return;
        ShowTexture(normalTexture_);
        shineRepeating_ = true;
    }
}

bool HandButtonSimple::MouseDown(const IPoint&)
{
    if (!visible_ || locked_ || !over_)
        return false;
    GUI::PlayStockSample("ButtonClick");
    GUI::CursorPressed();
    pressed_ = true;
    GUI::PostStockMessage(name_, "down");
    ShowTexture(pressedTexture_, kPressedCaptionScale);
    return true;
}

bool HandButtonSimple::MouseUp(const IPoint&)
{
    if (!visible_ || locked_)
        return false;
    if (over_ && pressed_) {
        GUI::PostStockMessage(name_, "press");
        GUI::PostStockMessage(name_, "up");
        GUI::CursorActive();
        ShowTexture(activeTexture_);
        pressed_ = false;
        return true;
    }
    pressed_ = false;
    return false;
}

void HandButtonSimple::Update(float dt)
{
    picture_.Update(dt);
    if (!shineOn_)
        return;
    shinePosition_ += dt * shineSpeed_;
    if (shinePosition_ >= 2.0f)
        shinePosition_ = shineRepeating_ ? shineRestart_ : 2.0f;
}

void HandButtonSimple::Draw(const IPoint& origin, float scale)
{
    if (!visible_) {
        hitRect_ = IRect(0, 0, 0, 0);
        return;
    }
    const IPoint size = SizeOf(normalTexture_);
    const IPoint corner(x_ - size.x / 2, y_ - size.y / 2);
    picture_.SetAlpha(alpha_);
    picture_.Draw(corner);
    if (shineOn_ && shinePosition_ > -1.0f && normalTexture_) {
        Render::RenderDeviceImpl& device = *Render::device;
        device.SetMatrixMode(Render::MATRIX_WORLD);
        device.PushMatrix();
        device.Translate(math::Vector3(float(corner.x), float(corner.y), 0.0f));
        Render::PushAlpha(alpha_);
        normalTexture_->Bind(0, 0);
        const IRect allocated = normalTexture_->GetAllocatedRect();
        Render::DrawTextureShineBand(float(allocated.width), float(allocated.height), kShineSteps, shinePosition_);
        Render::PopAlpha();
        device.SetMatrixMode(Render::MATRIX_WORLD);
        device.PopMatrix();
    }
    hitRect_ = IRect(origin.x + math::Floor(scale * (float(x_) - 0.5f * float(size.x))),
                     origin.y + math::Floor(scale * (float(y_) - 0.5f * float(size.y))),
                     math::Floor(float(size.x) * scale), math::Floor(float(size.y) * scale));
}

void HandButtonSimple::SetCaption(int dx, int dy, const std::string& text, const std::string& font)
{
    const IPoint size = SizeOf(normalTexture_);
    captionPosition_ = IPoint(size.x / 2 + dx, size.y / 2 + dy);
    captionText_ = text;
    captionFont_ = font;
    captioned_ = true;
    picture_ = CaptionedPicture();
}

void HandButtonSimple::SetTextures(Render::Texture* normal, Render::Texture* active, Render::Texture* pressed)
{
    normalTexture_ = normal;
    activeTexture_ = active;
    pressedTexture_ = pressed;
}

void HandButtonSimple::Lock(bool setNormalCursor)
{
    locked_ = true;
    ShowTexture(LockPicture());
    if (setNormalCursor)
        GUI::CursorNormal();
}

void HandButtonSimple::LockNow()
{
    locked_ = true;
    picture_.Reset(LockPicture());
    GUI::CursorNormal();
}

void HandButtonSimple::Unlock()
{
    locked_ = false;
    ShowTexture(normalTexture_);
    if (over_)
        MouseMove(IPoint(hitRect_.x, hitRect_.y));
}

void HandButtonSimple::SetNormalState()
{
    locked_ = false;
    if (captioned_)
        picture_ = CaptionedPicture();
    else
        picture_.Reset(normalTexture_);
    if (over_)
        MouseMove(IPoint(hitRect_.x, hitRect_.y));
}

void HandButtonSimple::EnableShine(bool on, float speed, float pause)
{
    if (on && shinePosition_ <= -1.0f) {
        shinePosition_ = -1.0f;
        shineOn_ = true;
        shineSpeed_ = speed;
        shineRepeating_ = true;
        shineRestart_ = -pause - 1.0f;
    } else {
        shineRepeating_ = false;
    }
}
