/*
 * Plays one layer's own copy of a library effect. Show makes the copy if there is none, and
 * drawing, updating and finishing work on that copy, so a null effect_ makes them do nothing to
 * it. The state covers the start and the fade-in; whether the effect has run out is asked of the
 * copy itself. ResetWindow arms a wait, which Update ends by comparing total_ with the period.
 */
#include "game/book/CardLayerEffect.h"

#include <algorithm>
#include <cmath>

#include "foundation/XmlAttributes.h"
#include "particles/EffectLibrary.h"
#include "particles/ParticleEffect.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"

namespace {

std::string EffectKey(const std::string& id) { return "eff_" + id; }

}  // namespace

CardLayerEffect::CardLayerEffect(const TiXmlElement* element, CardResources& resources)
    : CardLayer(element, resources)
{
    id_ = Xml::ReadString(element, "effectId");
    AddCardResource(resources, EffectKey(id_), id_, true);
}

CardLayerEffect::~CardLayerEffect() = default;

void CardLayerEffect::Draw()
{
    // This also guards the effect_ dereference below.
    if (!IsVisible())
        return;
    const bool fading = state_ == FADING_IN;
    // The pushed alpha and clip are popped in reverse order, and the same flag decides both push
    // and pop, so the stacks stay balanced.
    if (fading)
        Render::PushAlpha(fadeTime_ > 0.0f ? std::min(1.0f, std::max(0.0f, fadeElapsed_ / fadeTime_)) : 1.0f);
    Render::device->PushClipRect(CardArea(), true, true, true, true);
    effect_->Draw();
    Render::device->PopClipRect();
    if (fading)
        Render::PopAlpha();
}

void CardLayerEffect::Reset()
{
    // A window waits on the instance it was set for, not on the next one.
    resetPending_ = false;
    effect_.reset();
}

// Needs an instance. The clock is zeroed with the effect, so the next window is measured from this
// restart.
void CardLayerEffect::Restart()
{
    effect_->Reset();
    total_ = 0.0f;
}

void CardLayerEffect::Update(float dt)
{
    // The fade clock comes before the visibility test, so it runs on even while there is no
    // instance.
    if (state_ == FADING_IN) {
        fadeElapsed_ += dt;
        if (fadeElapsed_ > fadeTime_)
            state_ = RUNNING;
    }
    if (!IsVisible())
        return;
    if (resetPending_) {
        // Without a period there is no window to wait for: the restart is now.
        bool inWindow = period_ <= 0.0f;
        if (!inWindow) {
            const float c = std::fmod(total_, period_);
            // The second test catches a window that runs past the period's end. With period 4,
            // from 3.5 and size 1, the first test accepts 3.5 to 4 and the second accepts 0 to
            // 0.5.
            inWindow = (windowFrom_ <= c && c <= windowFrom_ + windowSize_) ||
                       c <= windowFrom_ + windowSize_ - period_;
        }
        if (inWindow) {
            Restart();
            resetPending_ = false;
        } else {
            // Scaled before both uses below, so total_ keeps step with the effect's own time.
            dt *= 1.5f;
        }
    }
    total_ += dt;
    effect_->Update(dt);
}

bool CardLayerEffect::IsVisible() const
{
    return effect_ && !effect_->finished;
}

bool CardLayerEffect::IsBusy() const
{
    return effect_ && state_ != IDLE && !effect_->finished;
}

void CardLayerEffect::RequestResources(bool force)
{
    if (state_ != IDLE || force)
        MarkCardResourceNeeded(*resources_, EffectKey(id_));
}

void CardLayerEffect::ReleaseResources()
{
    EffectLibrary::Instance().ReleaseEffectResources(id_);
}

void CardLayerEffect::Show(float time)
{
    // Set even when an instance is already running: a second Show starts the fade-in again without
    // restarting the particles.
    if (time > 0.0f) {
        state_ = FADING_IN;
        fadeElapsed_ = 0.0f;
        fadeTime_ = time;
    } else {
        state_ = RUNNING;
    }
    if (effect_)
        return;
    EffectLibrary& library = EffectLibrary::Instance();
    // Copy logs a missing name; its empty stand-in is not kept.
    std::unique_ptr<ParticleEffect> copy = library.Copy(id_);
    if (!library.Find(id_))
        return;
    effect_ = std::move(copy);
    effect_->SetPosition(FPoint(static_cast<float>(position_.x), static_cast<float>(position_.y)));
    effect_->Reset();
    effect_->Update(0.0f);
    total_ = 0.0f;
}

void CardLayerEffect::Hide()
{
    state_ = IDLE;
    resetPending_ = false;
    effect_.reset();
}

void CardLayerEffect::Finish()
{
    if (effect_)
        effect_->Finish();
}

void CardLayerEffect::ResetWindow(float from, float size)
{
    if (!effect_)
        return;
    resetPending_ = true;
    period_ = 0.0f;
    // The longest emitter period counts as the effect's period. A negative start is then shifted
    // by it: -0.5 with a period of 4 becomes 3.5.
    for (const auto& emitter : effect_->Emitters())
        period_ = std::max(period_, emitter->GetPeriod());
    if (from < 0.0f)
        from += period_;
    windowFrom_ = from;
    windowSize_ = size;
}

bool CardLayerEffect::IsPrototypeEndless() const
{
    const ParticleEffect* prototype = EffectLibrary::Instance().Find(id_);
    return prototype && prototype->IsEndless();
}
