#pragma once
// The textured hand button: it cross-fades between its state pictures, plays
// the button sounds, can be locked (showing its lock picture and refusing
// clicks) and can sweep a shine over itself while the mouse is off it.

#include "game/widgets/HandButton.h"
#include "gui/FadingPicture.h"

class HandButtonSimple : public HandButton {
public:
    // Every given texture is switched to bilinear filtering; the picture starts
    // with the normal one.
    HandButtonSimple(const std::string& name, GUI::Widget* owner, int x, int y, Render::Texture* normal,
                     Render::Texture* active, Render::Texture* pressed, Render::Texture* lock = nullptr);
    ~HandButtonSimple() override;

    bool MouseDown(const IPoint& p) override;
    void MouseMove(const IPoint& p) override;
    bool MouseUp(const IPoint& p) override;
    void Update(float dt) override;
    void Draw(const IPoint& origin, float scale) override;
    void SetCaption(int dx, int dy, const std::string& text, const std::string& font) override;
    void SetTextures(Render::Texture* normal, Render::Texture* active, Render::Texture* pressed) override;

    // Fades to the lock picture.
    void Lock(bool setNormalCursor);
    // Shows the lock picture at once.
    void LockNow();
    // Fades back to the normal picture; a mouse resting on the button shows
    // the hover state again.
    void Unlock();
    // As Unlock, with the normal picture shown at once.
    void SetNormalState();
    bool IsLocked() const { return locked_; }
    // The edges at x and y inside, those at x + width and y + height outside.
    bool Contains(const IPoint& p) const { return hitRect_.Contains(p); }
    // Starts a repeating sweep, from -1 to 2 at the speed, with a pause of
    // pause / speed seconds between sweeps; off, or during a sweep, the
    // repetition stops.
    void EnableShine(bool on, float speed, float pause);

    const FadingPicture& GetPicture() const { return picture_; }
    float GetShinePosition() const { return shinePosition_; }
    bool IsShineOn() const { return shineOn_; }
    bool IsShineRepeating() const { return shineRepeating_; }

private:
    // Queues the texture, with the caption when the button has one.
    void ShowTexture(Render::Texture* texture, float captionScale = 1.0f);
    Render::Texture* LockPicture() const { return hasLockTexture_ ? lockTexture_ : normalTexture_; }
    FadingPicture CaptionedPicture() const;

    bool captioned_ = false;
    IPoint captionPosition_;
    std::string captionText_;
    std::string captionFont_;
    FadingPicture picture_;
    Render::Texture* normalTexture_ = nullptr;
    Render::Texture* activeTexture_ = nullptr;
    Render::Texture* pressedTexture_ = nullptr;
    Render::Texture* lockTexture_ = nullptr;
    bool locked_ = false;
    bool hasLockTexture_ = false;
    bool shineOn_ = false;
    float shinePosition_ = -1.0f;
    float shineSpeed_ = 1.0f;
    float shineRestart_ = 0.0f;
    bool shineRepeating_ = false;
};
