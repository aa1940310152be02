#include "game/field/FieldWave.h"

#include <algorithm>

void FieldWave::Update(float dt)
{
    time += dt;
    float envelope = 1;
    if (rise > time) {
        envelope = time / rise;
    } else if (hold > time) {
        envelope = 1;
    } else {
        // A wave whose hold reaches its end fades at once.
        const float span = end - hold;
        const float h = span > 0 ? std::clamp((end - time) / span, 0.0f, 1.0f) : 0.0f;
        envelope = h * h;
    }
    amplitude = peak * envelope;
    radius = time < rise ? 0.0f : (time - rise) * speed;
}
