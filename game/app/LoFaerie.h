#pragma once
// The game's layered-animation object "Faerie": the current faerie drawn at
// the object's place, its wand switched off.

#include <tinyxml.h>

#include "gui/LayerObject.h"

// What a layered animation needs of the game's current faerie; the faerie
// characters fill it. Without one the object draws nothing.
class SceneFaerie {
public:
    virtual ~SceneFaerie() = default;
    virtual void SwitchWandOff() = 0;
    // In the current world matrix, at its origin.
    virtual void Draw() = 0;
};

void SetSceneFaerie(SceneFaerie* faerie);
SceneFaerie* GetSceneFaerie();

class LoFaerie : public LayerObject {
public:
    // "x", "y" (integers, 0 when absent).
    explicit LoFaerie(const TiXmlElement& element);

    void Draw() override;
};
