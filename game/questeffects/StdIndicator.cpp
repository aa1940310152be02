/*
 * Shows a mark centred on a slot together with a particle effect, each held back by its own timer.
 * Both timers start below zero and Update counts them up; passing zero starts the part.
 * GetMarkPose derives the mark's fade from its timer, and Draw puts the mark down first and the
 * effect over it.
 */
#include "game/questeffects/StdIndicator.h"

#include "foundation/Log.h"
#include "particles/EffectLibrary.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace {

const char* const kFinishEffect = "SpotTheDifferenceFlameFinish";

}  // namespace

StdIndicator::StdIndicator(const IPoint& slot)
    : slot_(slot), texture_(Core::resourceManager.GetTexture("BookPanelsStdIndicator"))
{
    // Two equal keys keep the mark at full size, so it appears by alpha alone.
    scale_.addKey(1.0f);
    scale_.addKey(1.0f);
    scale_.CalculateGradient(false);
    alpha_.addKey(0.0f);
    alpha_.addKey(1.0f);
    alpha_.CalculateGradient(false);
    // An effect the library does not have is logged and effect_ stays default-made; the mark works
    // without it.
    if (EffectLibrary::Instance().Find(kFinishEffect))
        effect_ = ParticleEffectWrapper(kFinishEffect, FPoint(slot + IPoint(-1, 2)));
    else
        Log::Instance().WriteError(std::string("StdIndicator: effect \"") + kFinishEffect + "\" not found");
}

void StdIndicator::Update(float dt)
{
    markTimer_ += dt;
    effectTimer_ += dt;
    if (effectTimer_ > 0.0f)
        effect_.Update(dt);
}

bool StdIndicator::GetMarkPose(float& scale, float& alpha) const
{
    // A timer of exactly 0 still waits. At 0.25 the fade is at fraction 0.5, and from
    // kMarkFadeTime on the curves are no longer read.
    if (!(markTimer_ > 0.0f))
        return false;
    scale = 1.0f;
    alpha = 1.0f;
    if (markTimer_ < kMarkFadeTime) {
        const float f = markTimer_ / kMarkFadeTime;
        scale = scale_.getGlobalFrame(f);
        alpha = alpha_.getGlobalFrame(f);
    }
    return true;
}

void StdIndicator::Draw()
{
    float scale = 1.0f;
    float alpha = 1.0f;
    if (GetMarkPose(scale, alpha) && texture_) {
        Render::RenderDeviceImpl& device = *Render::device;
        device.PushMatrix();
        device.Translate(math::Vector3(static_cast<float>(slot_.x), static_cast<float>(slot_.y), 0.0f));
        device.ScaleUniform(scale);
        // Applied before the scale, this puts the picture's middle on the slot: a 64 by 48 picture
        // moves by (-32, -24).
        device.Translate(math::Vector3(-0.5f * static_cast<float>(texture_->width),
                                       -0.5f * static_cast<float>(texture_->height), 0.0f));
        Render::PushAlpha(alpha);
        texture_->Draw(IPoint(0, 0));
        Render::PopAlpha();
        device.PopMatrix();
    }
    effect_.Draw();
}
