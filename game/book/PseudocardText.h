#pragma once
// The words of a title-and-text page: the title's letters fly in from
// scattered places and flash, then the text is typed letter by letter while
// the "text_print" effect follows the letter being typed. Letters of the text
// at rest wobble now and then.

#include <memory>
#include <string>
#include <vector>

#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "foundation/SplinePath.h"
#include "particles/effects/EffectsContainer.h"

class ParticleEffect;

// What both kinds of letter share: placed about its middle, measured in
// "BookText".
struct PseudocardLetter {
    PseudocardLetter(const std::string& text, int width, int height);
    virtual ~PseudocardLetter() = default;

    // Scaled and turned about the pivot, in the current font and alpha.
    void Print(float extraAlpha = 1.0f) const;

    std::string letter;
    FPoint position;
    float angle = 0.0f;
    float alpha = 1.0f;
    float scale = 1.0f;
    FPoint pivot;
    int width = 0;
    int height = 0;
    IPoint home;
    float timer = 0.0f;
    float appearDelay = 0.0f;
};

class PseudocardTextChar : public PseudocardLetter {
public:
    static constexpr int kWaiting = 0;
    static constexpr int kPopping = 1;
    static constexpr int kResting = 2;

    // Draws one random value, the first idle time.
    PseudocardTextChar(const std::string& text, int width, int height);

    void Appear(float delay);
    void Update(float dt);
    void Draw() const;

    SplinePath<float> alphaCurve;
    SplinePath<float> scaleCurve;
    SplinePath<float> wobbleCurve;
    int state = kResting;
    float idle = 0.0f;
};

class PseudocardTitleChar : public PseudocardLetter {
public:
    static constexpr int kWaiting = 0;
    static constexpr int kFlying = 1;
    static constexpr int kFlashing = 2;
    static constexpr int kResting = 3;

    PseudocardTitleChar(const std::string& text, int width, int height) : PseudocardLetter(text, width, height) {}

    void Appear(float delay);
    void Update(float dt);
    void Draw() const;

    SplinePath<float> alphaCurve;
    SplinePath<float> scaleCurve;
    SplinePath<float> angleCurve;
    SplinePath<float> xCurve;
    SplinePath<float> yCurve;
    int state = kResting;
};

class PseudocardText {
public:
    PseudocardText(const std::string& text, const std::string& title);
    ~PseudocardText();
    PseudocardText(const PseudocardText&) = delete;
    PseudocardText& operator=(const PseudocardText&) = delete;

    void Start(float delay);
    void Update(float dt);
    void Draw(const IPoint& position);
    void FinishAll();
    bool IsTextAtRest() const;
    bool IsTitleAtRest() const;

    const std::vector<std::shared_ptr<PseudocardTextChar>>& GetText() const { return text_; }
    const std::vector<std::shared_ptr<PseudocardTitleChar>>& GetTitle() const { return title_; }
    float GetStartDelay() const { return startDelay_; }
    // The effect following the typed letter, when the effects still hold it.
    ParticleEffect* GetPrintEffect();
    EffectsContainer& GetEffects() { return effects_; }

private:
    // Forgets an effect the observer has retired.
    void CheckPrintEffect();

    std::vector<std::shared_ptr<PseudocardTextChar>> text_;
    std::vector<std::shared_ptr<PseudocardTitleChar>> title_;
    float startDelay_ = 0.0f;
    ParticleEffect* printEffect_ = nullptr;
    EffectsContainer effects_;
};
