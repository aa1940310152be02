#pragma once

#include <array>
#include <string>

namespace Core {

// The game-speed table: the main loop multiplies every frame time by the
// selected factor. Changed only by the game-speed debug widget.
class TimeFactor
{
public:
    static constexpr unsigned kDefaultIndex = 4;

    constexpr TimeFactor() = default;

    float GetFactor() const { return kFactors[index_]; }
    unsigned GetIndex() const { return index_; }

    // One step up or down the table; nothing at either end.
    void Faster();
    void Slower();
    void Reset() { index_ = kDefaultIndex; }

    // The factor as "%0.1f" in the C locale: "0.1" ... "100.0".
    std::string GetFactorText() const;

private:
    static constexpr std::array<float, 9> kFactors{0.1f, 0.2f, 0.3f, 0.5f, 1.0f, 3.0f, 10.0f, 30.0f, 100.0f};

    unsigned index_ = kDefaultIndex;
};

// The one game-speed table; constant-initialised, so usable from any
// constructor.
extern TimeFactor timeFactor;

}  // namespace Core
