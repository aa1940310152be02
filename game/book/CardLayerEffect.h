#pragma once
// A particle effect of its own, copied from the effect library's prototype on
// the first start after a kill or reset. The copy is the layer's alone: the
// layer updates and draws it, nobody else does.

#include <memory>

#include "game/book/CardLayer.h"

class ParticleEffect;

class CardLayerEffect : public CardLayer {
public:
    enum State { IDLE = 0, FADING_IN = 1, RUNNING = 2 };

    // "effectId", "x", "y"; the entry "eff_" + id. No copy is made here.
    CardLayerEffect(const TiXmlElement* element, CardResources& resources);
    ~CardLayerEffect() override;

    void Draw() override;
    // Drops the instance; the state stays.
    void Reset() override;
    void Update(float dt) override;
    bool IsVisible() const override;
    Render::Texture* GetTexture() const override { return nullptr; }
    bool IsBusy() const override;
    void RequestResources(bool force) override;
    // Through the effect library; the table entry is left alone.
    void ReleaseResources() override;
    // Fades in over time (running at once for 0 or less); a running instance
    // goes on, else a fresh copy starts at the layer position. An id the
    // library lacks gives no instance.
    void Show(float time) override;
    // State idle, the instance dropped.
    void Hide() override;
    // The instance stops emitting and its particles run out.
    void Finish();
    // Restarts the effect when its time within the period next falls into the
    // window from .. from + size (a negative from counts from the period's
    // end), running at 1.5 times speed until then. Nothing without an instance.
    void ResetWindow(float from, float size);

    int GetState() const { return state_; }
    ParticleEffect* GetEffect() const { return effect_.get(); }
    float GetPeriod() const { return period_; }
    float GetTotal() const { return total_; }
    bool IsResetPending() const { return resetPending_; }
    bool IsPrototypeEndless() const;

private:
    void Restart();

    std::shared_ptr<ParticleEffect> effect_;
    int state_ = IDLE;
    float fadeTime_ = 0.0f;
    float fadeElapsed_ = 0.0f;
    float windowFrom_ = 0.0f;
    float windowSize_ = 0.0f;
    bool resetPending_ = false;
    float period_ = 0.0f;
    float total_ = 0.0f;  // effect time since the last start or restart
};
