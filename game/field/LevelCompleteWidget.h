#pragma once
// The element emblem of a completed level, shown over the cross-fade back to
// the book: it waits for the field's last receiver to show its activation,
// then darkens the screen, starts the field's shock wave and plays the
// element's picture and symbol effects.

#include <string>

#include "gui/Widget.h"
#include "particles/effects/EffectsContainer.h"

class TiXmlElement;

class LevelCompleteWidget : public GUI::Widget {
public:
    static constexpr float kMaxDim = 0.65f;

    explicit LevelCompleteWidget(const std::string& name);
    LevelCompleteWidget(const std::string& name, const TiXmlElement* xml);
    ~LevelCompleteWidget() override;

    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    // The overlay's alpha this frame, 0 .. 165.
    int OverlayAlpha() const { return static_cast<int>(255.0f * dim_); }
    float Time() const { return time_; }
    bool Stopped() const { return stopped_; }
    bool WaveStarted() const { return waveStarted_; }
    bool HasElementEffect() const { return elementEffects_.HasEffects(); }

private:
    void Init();

    float time_ = 0;
    float dim_ = 0;
    bool stopped_ = false;
    bool waveStarted_ = false;
    EffectsContainer elementEffects_;
    EffectsContainer symbolEffects_;
};
