#pragma once
// A slot for at most one running particle effect with its name, position and
// time scale. The slot owns its effect: no effects container or observer
// walks it.

#include <memory>
#include <string>

#include "foundation/FPoint.h"
#include "particles/ParticleEffect.h"

class EffectInstance {
public:
    // Advances the effect by scale x dt; a finished effect is dropped.
    void Update(float dt);
    void Stop();
    bool IsPlaying() const { return effect != nullptr; }
    void Draw();

    float scale = 1;
    FPoint position{0.0f, 0.0f};
    std::string name;
    std::unique_ptr<ParticleEffect> effect;
};

namespace EffectHolder {

// Restarts the slot with a copy of the library's effect of that name, at the
// slot's position. A name the library lacks (logged) leaves the slot empty.
void SetEffect(const std::string& name, EffectInstance& slot);

}  // namespace EffectHolder

// c followed by s, as in a texture name turned into its id with '#'.
std::string PrependChar(const std::string& s, char c);
