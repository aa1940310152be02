#pragma once
// The credits: black, ten wandering flames, and labels (a picture, a text or
// both) in a loop whose letters are carried in by 400 drifting sparks. A press
// fades the screen out; at the end of the fade "Exit" is posted every frame.

#include <memory>
#include <string>
#include <vector>

#include "foundation/Color.h"
#include "foundation/IPoint.h"
#include "foundation/SplinePath.h"
#include "game/frontend/CreditsFlame.h"
#include "gui/Widget.h"
#include "particles/effects/EffectsContainer.h"

class TText;
class TiXmlElement;

namespace Render {
class Texture;
}

class Credits : public GUI::Widget {
public:
    static constexpr int kMotes = 400;
    static constexpr int kFlames = 10;
    // One wandering flame; the final screen's flames are the same kind.
    using Flame = CreditsFlame;

    struct Label {
        Render::Texture* image = nullptr;
        std::shared_ptr<TText> text;
        float time = 0.0f;
        IPoint imageCentre;
        IPoint textOffset;
    };

    struct Mote {
        SplinePath<float> driftX, driftY, driftB;
        float peakBrightness = 0.0f;
        float t = 0.0f;
        float driftSpeed = 0.0f;
        float twinkle = 0.0f;
        float twinkleSpeed = 0.0f;
        float x = 0.0f, y = 0.0f;
        float brightness = 0.0f;
        Color color;
        bool inLetter = false;
        std::string letter;
        std::string font;
        float xScale = 1.0f, yScale = 1.0f;  // the letter's style
        SplinePath<float> flightX, flightY;
        float letterX = 0.0f, letterY = 0.0f;
        float halfWidth = 0.0f, halfHeight = 0.0f;
        float flight = 0.0f;
        float flightSpeed = 0.0f;
        float glow = 0.0f;
        float glowSpeed = 0.0f;
        float visibility = 0.0f;
    };

    Credits(const std::string& name, const TiXmlElement* element);
    ~Credits() override;

    bool MouseDown(const IPoint& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    // For tests.
    const std::vector<Label>& GetLabels() const { return labels_; }
    const std::vector<Mote>& GetMotes() const { return motes_; }
    std::size_t GetCurrentLabel() const { return current_; }
    float GetLabelTimer() const { return labelTimer_; }
    float GetAlpha() const { return alpha_; }
    bool IsFadingIn() const { return fadingIn_; }
    const std::vector<Flame>& GetFlames() const { return flames_; }

private:
    void MakeMotes();
    void AssignLetters();
    void UpdateMote(Mote& mote, float dt, float labelTime);
    void DrawMote(const Mote& mote);

    float labelTimer_ = 0.0f;
    std::vector<Label> labels_;
    std::size_t current_ = 0;
    unsigned cursor_ = 0;
    std::vector<Mote> motes_;
    Render::Texture* light_ = nullptr;
    float alpha_ = 0.0f;
    bool fadingIn_ = true;
    std::vector<Flame> flames_;
    EffectsContainer flameEffects_;
};
