/*
 * Keeps the pulse and the followed point between frames: Update changes them, and Draw only reads
 * them to refill the quad's texture coordinates.
 */
#pragma once
// A full-window darkness with a breathing opening that follows the cut-scene
// object "empty1" of the player "MoviePlayerWidget" on the layer "MoviePlayer".

#include <string>

#include "render/Vertex.h"
#include "gui/Widget.h"

class TiXmlElement;

namespace Render {
class Texture;
}

class PulsingHoleWidget2 : public GUI::Widget {
public:
    PulsingHoleWidget2(const std::string& name, const TiXmlElement* xml);

    void Update(float dt) override;
    void Draw() override;

    float GetSpread() const { return spread_; }
    float GetAmplitude() const { return amplitude_; }
    float GetFrequency() const { return frequency_; }
    float GetTime() const { return time_; }
    float GetCentreX() const { return centreX_; }
    float GetCentreY() const { return centreY_; }
    const Render::VertexTex2* GetQuad() const { return quad_; }

private:
    Render::Texture* hole_ = nullptr;
    float uvScaleX_ = 1.0f;
    float uvScaleY_ = 1.0f;
    float meanSpread_ = 0.0f;
    // Swings around meanSpread_ by at most the size of amplitude_: a mean of 1 and an amplitude of
    // 0.2 give 0.8 to 1.2.
    float spread_ = 0.0f;
    float amplitude_ = 0.0f;
    float ampLow_ = 0.0f;
    float ampHigh_ = 0.0f;
    float frequency_ = 0.0f;
    float freqLow_ = 0.0f;
    float freqHigh_ = 0.0f;
    // Time within the current cycle, wrapped by one period when the phase reaches 1.
    float time_ = 0.0f;
    // Offset from the window's middle, not a window position.
    float centreX_ = 0.0f;
    float centreY_ = 0.0f;
    Render::VertexTex2 quad_[4];
};
