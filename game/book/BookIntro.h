#pragma once
// The wizard's speech over the book: two scenes of the text widget
// "BookTextWidget" of "BookLayer", each sliding in, staying and fading out,
// with a speaking effect of its own. Halfway through the book starts itself.

#include <memory>

#include "foundation/FPoint.h"

class EffectsContainer;
class ParticleEffect;

class BookIntro {
public:
    BookIntro();
    ~BookIntro();
    BookIntro(const BookIntro&) = delete;
    BookIntro& operator=(const BookIntro&) = delete;

    void Start();
    void Update(float dt);
    // Jumps to the fade-out of the scene shown.
    void Skip();
    void Stop();
    void Draw();

    int GetState() const { return state_; }
    float GetTimer() const { return timer_; }
    // 0 .. 255, as the text widget is shown.
    float GetAlpha() const { return alpha_; }
    const FPoint& GetPosition() const { return position_; }
    EffectsContainer& GetEffects() { return *effects_; }

private:
    void SendText(const char* publisher, const char* data);
    void StartEffect(const char* name);
    // Moves the text widget to the eased position.
    void SlideIn(float dt, int next);
    void FadeOut(float dt, int next);
    void Apply();

    int state_ = 0;
    float timer_ = 0.0f;
    float duration_ = 0.0f;
    float alpha_ = 0.0f;
    FPoint position_;
    FPoint from_;
    FPoint to_;
    std::unique_ptr<EffectsContainer> effects_;
    ParticleEffect* speaking_ = nullptr;
};
