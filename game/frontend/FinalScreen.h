#pragma once
// The ending picture: sky and sun, drifting clouds, the town, the black column
// on the right with the epilogue scrolling through it under five flames, the
// current faerie, the smoke and the frame. Any press or key posts "Continue".

#include <memory>
#include <string>
#include <vector>

#include "game/frontend/CreditsFlame.h"
#include "gui/Widget.h"
#include "particles/effects/EffectsContainer.h"

class TText;
class TiXmlElement;

namespace Render {
class Texture;
}

class FinalScreen : public GUI::Widget {
public:
    static constexpr int kFlames = 5;
    // One wandering flame, the same kind as the credits' flames.
    using Flame = CreditsFlame;
    static constexpr int kClouds = 6;
    // Clouds past this x re-enter from the left; the black column starts here.
    static constexpr float kColumnX = 515.0f;

    struct Cloud {
        float x = 0.0f;
        float y = 0.0f;
        Render::Texture* texture = nullptr;
        float speed = 0.0f;
    };

    FinalScreen(const std::string& name, const TiXmlElement* element);
    ~FinalScreen() override;

    bool MouseDown(const IPoint& p) override;
    void MouseUp(const IPoint&) override {}
    void MouseMove(const IPoint&) override {}
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    // For tests.
    std::vector<Cloud>& GetClouds() { return clouds_; }
    float GetScroll() const { return scroll_; }
    float GetTime() const { return time_; }
    const std::vector<Flame>& GetFlames() const { return flames_; }
    // Null once the observer retired it.
    const ParticleEffect* GetSmoke() const { return IsEffectAlive(smoke_) ? smoke_ : nullptr; }

private:
    std::vector<Flame> flames_;
    EffectsContainer flameEffects_;
    std::vector<Cloud> clouds_;
    Render::Texture* sky_ = nullptr;
    Render::Texture* cloud1_ = nullptr;
    Render::Texture* cloud2_ = nullptr;
    Render::Texture* town_ = nullptr;
    Render::Texture* frame_ = nullptr;
    EffectsContainer sunEffects_;
    std::shared_ptr<TText> epilogue_;
    float scroll_ = 0.0f;
    float time_ = 0.0f;
    ParticleEffect* smoke_ = nullptr;
};
