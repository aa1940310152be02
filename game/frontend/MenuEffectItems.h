#pragma once
// Particle effects of the menu scene: one effect started at load, and a spot
// where a static animation (a repeating effect or a cycling morph) alternates
// with effects picked at random from a list.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/field/features/EffectInstance.h"
#include "game/frontend/MenuItem.h"

class Morpher;

namespace Menu {

// The effect named by the id, started once at load; nothing restarts it.
class EffectItem : public Item {
public:
    EffectItem() : Item(1) {}
    void Load(const TiXmlElement* element) override;
    void Update(float dt) override;
    void Draw() override;

    EffectInstance effect;

private:
    std::set<std::string> missing_;
};

class EffectRandomItem : public Item {
public:
    enum Mode { kPauses = 0, kStaticEffect = 1, kStaticMorpher = 3 };

    EffectRandomItem();
    void Load(const TiXmlElement* element) override;
    void Update(float dt) override;
    void Draw() override;

    // Starts one of `names` in mainEffect; nothing without names.
    void StartRandomEffect();

    float pauseTimer;
    EffectInstance mainEffect;
    std::vector<std::string> names;
    int mode = kPauses;
    EffectInstance staticEffect;
    std::shared_ptr<Morpher> morpher;
    int repeatCount = 0;

private:
    std::set<std::string> missing_;
    void UpdatePauses(float dt);
    void UpdateStaticEffect(float dt);
    void UpdateStaticMorpher(float dt);
};

// Sets the morph cycling from its start, shown and running.
void RestartCycledMorpher(Morpher& morpher);

// EffectHolder::SetEffect, except that a name the library lacks is logged only
// the first time this holder asks for it (`missing` keeps the names): slots
// that restart every cycle would log every frame. False when nothing started.
bool StartEffect(const std::string& name, EffectInstance& slot, std::set<std::string>& missing);

}  // namespace Menu
