#pragma once
// The scene's clouds behind the window, the shark in its tank that answers
// clicks with effects, and the wizard's right hand whose fingers spark when
// clicked and which now and then plays a hand effect by itself.

#include <array>
#include <set>
#include <string>
#include <vector>

#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "game/field/features/Animators.h"
#include "game/field/features/EffectInstance.h"
#include "game/frontend/MenuItem.h"

namespace Render {
class Texture;
}

namespace Menu {

class OblakaItem : public Item {
public:
    struct Cloud {
        Render::Texture* texture = nullptr;
        float phase = 0.5f;
        float period = 0.0f;
        FPoint position{0.0f, 0.0f};
        float minX = 0.0f;
        float maxX = 0.0f;
        int heading = -1;

        void Step(float dt);
    };

    OblakaItem() : Item(0) {}
    void Load(const TiXmlElement* element) override;
    void Update(float dt) override;
    void Draw() override;

    std::vector<Cloud> clouds;
};

class SharkItem : public Item {
public:
    SharkItem() : Item(0) {}
    void Load(const TiXmlElement* element) override;
    void Update(float dt) override;
    void Draw() override;
    bool MouseDown(const IPoint& point) override;

    float swimPhase = 0.0f;
    float effectTimeScale = 1.0f;
    float swimRate = 0.33f;
    float bobAmplitude = 1.0f;
    Render::Texture* mask = nullptr;
    IPoint maskPosition{0, 0};
    bool maskVisible = false;
    EffectInstance firstEffect;
    EffectInstance secondEffect;
    EffectInstance passEffect;
    Render::Texture* front = nullptr;
    IPoint frontPosition{0, 0};

private:
    std::set<std::string> missing_;
};

class RightHandItem : public Item {
public:
    static constexpr int kFingers = 4;

    RightHandItem() : Item(0) {}
    void Load(const TiXmlElement* element) override;
    void Update(float dt) override;
    void Draw() override;
    // Never takes the press: the items behind the hand get it too.
    bool MouseDown(const IPoint& point) override;

    void StartWait();
    void PlayHandEffect();

    bool fingersIdle = true;
    LinearAnimator waitTimer;
    EffectInstance handEffect;
    IPoint fingersPosition{0, 0};
    std::array<EffectInstance, kFingers> fingerEffects;
    std::array<Render::Texture*, kFingers> fingers{};

private:
    std::set<std::string> missing_;
};

}  // namespace Menu
