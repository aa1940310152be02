#pragma once
// Light in the air: motes of dust drifting in a beam, and one particle effect
// sent again and again along a stretch of a path blended between two
// splines, with random pauses between runs.

#include <memory>
#include <string>
#include <vector>

#include "foundation/FPoint.h"
#include "foundation/SplinePath.h"
#include "game/frontend/MenuItem.h"

class ParticleEffect;

namespace Render {
class Texture;
}

namespace Menu {

class DustItem : public Item {
public:
    struct Mote {
        FPoint position{0.0f, 0.0f};
        float size = 0.0f;
        float life = 0.0f;
        float lifeRate = 0.0f;
        int brightness = 0;
        float startAngle = 0.0f;
        float endAngle = 0.0f;
    };

    DustItem() : Item(0) {}
    void Load(const TiXmlElement* element) override;
    void Update(float dt) override;
    void Draw() override;

    void Respawn(Mote& mote) const;
    // The alpha byte of a mote of this index and life at the item's time.
    int AlphaByte(const Mote& mote, int index) const;

    float length = 0.0f;
    float scatter = 0.0f;
    float direction = 0.0f;
    float sourceDistance = 0.0f;
    float moteScale = 0.0f;
    int moteCount = 0;
    FPoint source{0.0f, 0.0f};
    Render::Texture* texture = nullptr;
    std::vector<Mote> motes;
    float time = 0.0f;
};

class EffectManager : public Item {
public:
    EffectManager();
    ~EffectManager() override;
    void Load(const TiXmlElement* element) override;
    void Update(float dt) override;
    void Draw() override;

    // A new pause, stretch and effect copy.
    void Restart();

    std::unique_ptr<ParticleEffect> effect;
    float alpha = 0.0f;
    float pauseUp = 0.0f;
    float pauseDown = 0.0f;
    float progress = 0.0f;
    float startFraction = 0.0f;
    float endFraction = 0.0f;
    SplinePath<FPoint> upperPath;
    SplinePath<FPoint> lowerPath;
    float blend = 0.0f;
    float speed = 0.0f;
    float timeScale = 0.0f;
    std::string effectName;

private:
    // Places the effect along the stretch and sets the fade for `progress`.
    void Place();

    // The copy of a new run waits for its first run step to start again.
    bool awaitingStart_ = false;
    bool missingLogged_ = false;
};

}  // namespace Menu
