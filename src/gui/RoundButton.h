#pragma once
// A round button drawn from several pictures: a ball that may be turned, a
// second ball picture filled from the bottom as a gauge, a text picture with
// a shadow, normal and pressed shadows, an optional board behind it and two
// particle effects. Presses sink the pictures and cross-fade the shadows;
// hovering makes the text pulse and glow and fades in an effect.

#include <memory>
#include <string>

#include "foundation/FRect.h"
#include "gui/Widget.h"

namespace GUI {

class RoundButton : public Widget {
public:
    // A picture and the part of its texture that holds the picture.
    struct Sprite {
        Render::Texture* texture = nullptr;
        float width = 0.0f;
        float height = 0.0f;
        FRect uv{0.0f, 0.0f, 0.0f, 0.0f};

        Sprite() = default;
        explicit Sprite(Render::Texture* picture);
        // Binds the texture to stage 0 and draws at (x, y); nothing without a texture.
        void Draw(float x, float y) const;
    };

    RoundButton(const std::string& name, const TiXmlElement* xml);
    ~RoundButton() override;

    bool MouseDown(const IPoint& p) override;
    void MouseUp(const IPoint& p) override;
    void MouseMove(const IPoint& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    // Whether the point is over the ball (the circle, not its square).
    bool IsOverBall(const IPoint& p) const;

    bool HasBall() const { return hasBall_; }
    bool IsActive() const { return active_; }
    bool IsRotated() const { return rotated_; }
    int GetRadius() const { return radius_; }
    const IPoint& GetCentre() const { return centre_; }
    float GetPressAmount() const { return pressAmount_; }
    float GetPressShiftX() const { return pressShiftX_; }
    float GetPressShiftY() const { return pressShiftY_; }
    int GetPressAlpha() const { return pressAlpha_; }
    float GetHover() const { return hover_; }
    float GetBlendFactor() const { return blendFactor_; }
    const IPoint& GetBoardOffset() const { return boardOffset_; }
    ParticleEffect* GetMagic() const { return magic_; }
    ParticleEffect* GetActiveMagic() const { return activeMagic_; }

private:
    void ReadBall(const TiXmlElement* ball);
    ParticleEffect* StartEffect(const std::string& name);
    void ApplyTransform(float x, float y) const;

    Sprite normalShadow_;
    Sprite pressedShadow_;
    Sprite text_;
    Sprite shadowText_;
    Sprite board_;
    IPoint boardOffset_;
    int radius_ = 0;
    IPoint centre_;
    bool active_ = true;
    bool hasBall_ = false;
    float pressAmount_ = 0.0f;
    float pressShiftX_ = 0.0f;
    float pressShiftY_ = 0.0f;
    int pressAlpha_ = 0;
    float angle_ = 0.0f;
    bool rotated_ = false;
    bool bounce_ = false;
    float phase_ = 0.0f;
    std::unique_ptr<WidgetEffects> ownEffects_;
    ParticleEffect* magic_ = nullptr;
    ParticleEffect* activeMagic_ = nullptr;
    float hover_ = 0.0f;
    Sprite core2_;
    float blendFactor_ = 0.0f;
    IPoint textOffset_;
    IPoint pressOffset_;
    Sprite core_;
};

}  // namespace GUI
