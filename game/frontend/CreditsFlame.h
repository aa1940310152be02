#pragma once
// A wandering, flickering "CreditsFlame" of the credits and the final screen:
// three sums of three sines move it and set its brightness.

#include <array>

#include "foundation/FPoint.h"

class EffectsContainer;
class ParticleEffect;

struct CreditsFlame {
    ParticleEffect* effect = nullptr;
    float phase = 0.0f;
    std::array<float, 3> fx{};
    std::array<float, 3> fy{};
    std::array<float, 3> fb{};

    // Adds the effect at (-50, -50), reset; draws the frequencies and the phase,
    // the y ones multiplied by yFactor.
    static CreditsFlame Make(EffectsContainer& effects, float yFactor);

    // The brightness 0..1 at the phase.
    float Brightness() const;
    // The wandering point about the centre: three sines of amplitudes a, 2a/3
    // and a/3 on each axis.
    FPoint Position(const FPoint& centre, float ax, float ay) const;
    // Moves the effect and sets its first two emitters' alpha between their
    // bounds by the brightness. Nothing while the container no longer has it:
    // an effect the library lacked is retired at once.
    void Apply(const EffectsContainer& effects, const FPoint& position, float firstHigh) const;
};
