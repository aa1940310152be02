#pragma once
// A texture drawn cut at a progress fraction: a rise grows the cut smoothly
// and makes it glow for a while; a fall or a repeat is shown at once.

#include <vector>

#include "foundation/KeySpline.h"
#include "game/widgets/SingleTextureWidget.h"

class ProgressWidget : public SingleTextureWidget {
public:
    // One rise of the progress, growing and glowing on its own clock.
    struct ProgressStep {
        explicit ProgressStep(float delta);
        // Advances both clocks; returns the progress this update adds.
        float Advance(float dt);
        // The glow curve at the glow's progress.
        float Glow() const;

        float growSecondsPerUnit = 9.0f;
        float glowSecondsPerUnit = 18.0f;
        float delta = 0.0f;
        bool growing = false;
        float growDuration = 0.0f;
        float growElapsed = 0.0f;
        bool glowing = false;
        float glowDuration = 0.0f;
        float glowElapsed = 0.0f;
        KeySpline glowCurve;
    };

    ProgressWidget(const std::string& name, const TiXmlElement* xml);

    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    void SetProgress(float value);
    float GetShown() const { return shown_; }
    float GetTarget() const { return target_; }
    // The largest glow of the steps still glowing, 0 when none.
    float GetGlow() const;
    std::size_t GetStepCount() const { return steps_.size(); }

private:
    float glowStrength_ = 0.5f;
    float target_ = 0.0f;
    float shown_ = 0.0f;
    std::vector<ProgressStep> steps_;
};
