#pragma once
// The speech bubble a speaker shows next to its head: a tiled frame around the
// laid-out text, a soft shade behind it and a tail on the speaker's side. It
// pops in and fades, and moves to the speaker's other side when the text would
// leave the screen. A plain object owned by its speaker, which places, opens,
// closes, updates, draws and hit-tests it.

#include <memory>
#include <string>

#include "foundation/Color.h"
#include "foundation/IPoint.h"
#include "foundation/IRect.h"
#include "foundation/SplinePath.h"
#include "foundation/Vector3.h"

class TText;

namespace Render {
class Texture;
}

class SpeechWindow {
public:
    enum State { Hidden = 0, Appearing = 1, Shown = 2, Disappearing = 3 };
    // Where the bubble lies from the anchor.
    enum Side { LeftOfAnchor = 0, RightOfAnchor = 1, AboveAnchor = 2 };

    SpeechWindow();

    // The text stays its owner's; it is laid out again and sizes the bubble.
    void SetText(TText* text);
    void UseMinimumWidth();

    void SetExtraHeight(int extraHeight) { extraHeight_ = extraHeight; }
    void SetFadeSpeed(float speed) { fadeSpeed_ = speed; }
    void SetSide(int side) { side_ = side; }
    void SetTag(const std::string& tag) { tag_ = tag; }
    void SetAnchor(const IPoint& anchor, const math::Vector3& offset)
    {
        anchor_ = anchor;
        offset_ = offset;
    }

    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    int GetTextHeight() const { return textHeight_; }
    const IPoint& GetAnchor() const { return anchor_; }
    int GetSide() const { return side_; }
    float GetScale() const { return scale_; }
    bool GetShowClickHint() const { return showClickHint_; }
    bool IsCloseRequested() const { return closeRequested_; }
    const std::string& GetTag() const { return tag_; }
    int GetState() const { return state_; }
    float GetAlpha() const { return colour_.a / 255.0f; }

    // Pixels of the 600-pixel-high play area left above the text.
    int FreeSpaceAbove() const;

    // Hidden at once, the text forgotten.
    void Reset(bool showClickHint);
    void Show();
    void Hide();
    // Closes a shown bubble once it has been shown for more than a second.
    void RequestClose();
    bool IsShown() const { return state_ == Shown; }
    bool IsVisible() const { return state_ != Hidden; }

    // The area the bubble claims around the anchor.
    IRect GetRect() const;
    bool HitTest(const IPoint& point);

    void Update(float dt);
    void Draw();
    // Drawn by the owner before the bubble.
    void DrawShade();

private:
    // The bubble's frame of reference: pushes a matrix with it.
    void PushPlacement() const;
    int Origin() const;
    void DrawFrame() const;

    int height_ = 67;
    bool showClickHint_ = false;
    std::shared_ptr<TText> clickHint_;
    float shownTime_ = 0.0f;
    std::string tag_;
    bool closeRequested_ = false;
    IPoint anchor_;
    math::Vector3 offset_;
    TText* text_ = nullptr;
    float scale_ = 0.0f;
    SplinePath<float> scaleCurve_;
    int width_ = 0;
    int textHeight_ = 0;
    int extraHeight_ = 0;
    int minWidth_ = 0;
    Render::Texture* frameTexture_ = nullptr;
    Render::Texture* leftBorder_ = nullptr;
    Render::Texture* rightBorder_ = nullptr;
    Render::Texture* bottomBorder_ = nullptr;
    Render::Texture* shade_ = nullptr;
    float fadeTime_ = 0.0f;
    float fadeSpeed_ = 1.0f;
    Color colour_{255, 255, 255, 0};
    int side_ = LeftOfAnchor;
    int state_ = Hidden;
};
