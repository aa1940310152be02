#pragma once
// The animated results of a finished level: the title's letters come apart
// into circling dots and fly one by one to their places, a divider spins in,
// then six value lines appear, the sixth the total score. A drawing object of
// its owner widget, which starts, updates and draws it. Lays out on the
// 800 x 600 screen.

#include <memory>
#include <string>
#include <vector>

#include "foundation/Color.h"
#include "foundation/FPoint.h"
#include "foundation/SplinePath.h"

class EffectsContainer;
class ParticleEffect;
class TText;

namespace GUI {
class Widget;
}

namespace Render {
class Texture;
}

struct StatLetter {
    SplinePath<float> x, y, tilt, circleX, circleY;
    std::string character;
    std::string font;
    float fontScale = 1.0f;
    Color color;
    bool bindsFont = false;
    bool randomStart = false;
    bool arrived = false;
    float progress = 0.0f;
    float progressSpeed = 0.0f;
    float scale = 0.0f;
    float scaleSpeed = 0.0f;
    FPoint dot;
    float dotFade = 0.0f;
    float width = 0.0f;
    float lineHeight = 0.0f;
    Color tint;
};

struct StatValueLine {
    float x = 0.0f, y = 0.0f;
    float delay = 0.0f;
    float speed = 1.0f;
    float swing = 0.0f;
    float swingRate = 0.0f;
    float appear = 0.0f;
    std::string text;
    bool effectStarted = false;
    bool soundPlayed = false;
};

class StatPanel {
public:
    static constexpr int kValueCount = 6;

    // The title is not owned; the owner shows the "StatValue" effects.
    StatPanel(TText* title, int centreX, int centreY, GUI::Widget* owner);
    ~StatPanel();
    StatPanel(const StatPanel&) = delete;
    StatPanel& operator=(const StatPanel&) = delete;

    void SetValues(const std::vector<std::string>& values) { values_ = values; }
    void Start(const FPoint& point);
    void Update(float dt);
    void Draw();
    void SkipToEnd();
    bool IsFinished() const { return lettersShown_ == static_cast<int>(letters_.size()); }

    const std::vector<StatLetter>& GetLetters() const { return letters_; }
    const std::vector<StatValueLine>& GetValueLines() const { return valueLines_; }
    bool IsDividerShown() const { return dividerShown_; }
    float GetDividerAlpha() const { return dividerAlpha_; }

private:
    void BuildLetters(const FPoint& point);
    void BuildValueLines();
    void DrawDots();
    void DrawLetters();
    void DrawValueLines();
    void DrawDivider();

    TText* title_;
    int centreX_;
    int centreY_;
    int lettersShown_ = 0;
    std::vector<StatLetter> letters_;
    Render::Texture* dot_ = nullptr;
    std::unique_ptr<EffectsContainer> effects_;
    std::vector<StatValueLine> valueLines_;
    Render::Texture* divider_ = nullptr;
    bool dividerShown_ = false;
    float dividerAlpha_ = 0.0f;
    float time_ = 0.0f;
    float timeSinceStart_ = 0.0f;
    GUI::Widget* owner_;
    ParticleEffect* totalScoreEffect_ = nullptr;
    std::unique_ptr<EffectsContainer> totalScoreEffects_;
    std::vector<std::string> values_;
};
