/*
 * Keeps a target progress and a shown progress, and closes the gap with a queue of overlapping
 * steps, one for each rise. SetProgress adds a step or, on a fall or repeat, drops them all;
 * Update advances the steps and adds their growth to shown_; Draw only reads the result.
 */
#include "game/widgets/ProgressWidget.h"

#include <algorithm>
#include <cmath>

#include "foundation/FPoint.h"
#include "foundation/MathUtils.h"
#include "foundation/NumberText.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

// A rise of 0.1 grows for 0.9 s and glows for 1.8 s. The curve is full from a quarter to half of
// the glow, 0.45 s to 0.9 s, and has faded out at 1.8 s.
ProgressWidget::ProgressStep::ProgressStep(float d) : delta(d)
{
    if (delta == 0.0f)
        return;
    growing = true;
    growDuration = delta * growSecondsPerUnit;
    glowing = true;
    glowDuration = delta * glowSecondsPerUnit;
    glowCurve.AddKey(0.0f, 0.0f);
    glowCurve.AddKey(0.25f, 1.0f);
    glowCurve.AddKey(0.5f, 1.0f);
    glowCurve.AddKey(1.0f, 0.0f);
    glowCurve.CalculateGradient(false);
}

float ProgressWidget::ProgressStep::Advance(float dt)
{
    const float previous = growElapsed;
    if (growing) {
        growElapsed += dt;
        // Capped at the duration, so the eased fraction never passes 1 and later calls return 0
        // while the glow runs on.
        if (growElapsed > growDuration) {
            growElapsed = growDuration;
            growing = false;
        }
    }
    if (glowing) {
        glowElapsed += dt;
        if (glowElapsed > glowDuration)
            glowing = false;
    }
    if (growDuration <= 0.0f)
        return 0.0f;
    // The difference of two eased positions: over the calls the middle terms cancel, so the sum
    // does not depend on the frame rate.
    return (math::ease(growElapsed / growDuration, 0.0f, 0.5f) - math::ease(previous / growDuration, 0.0f, 0.5f)) *
           delta;
}

float ProgressWidget::ProgressStep::Glow() const
{
    return glowDuration > 0.0f ? glowCurve.ValueAt(glowElapsed / glowDuration) : 0.0f;
}

ProgressWidget::ProgressWidget(const std::string& name, const TiXmlElement* xml) : SingleTextureWidget(name, xml) {}

void ProgressWidget::SetProgress(float value)
{
    // NaN would fail the comparison below and enter the queue as a step.
    if (!std::isfinite(value))
        value = 0.0f;
    if (target_ >= value) {
        steps_.clear();
        target_ = shown_ = value;
        return;
    }
    // Measured from target_, not shown_, since the running steps still bring the rest. Setting 0.2
    // and then 0.5 at once queues 0.2 and 0.3.
    steps_.emplace_back(value - target_);
    target_ = value;
}

void ProgressWidget::AcceptMessage(const Message& message)
{
    if (message.is("SetProgress"))
        SetProgress(ParseFloat(message.getData()));
}

void ProgressWidget::Update(float dt)
{
    for (ProgressStep& step : steps_)
        shown_ = std::min(1.0f, shown_ + step.Advance(dt));
    const auto glowing = std::find_if(steps_.begin(), steps_.end(), [](const ProgressStep& s) { return s.glowing; });
    // Only the finished steps at the front go; one behind a longer step waits, adding neither
    // growth nor glow. Growth takes half the glow's time, so no step is dropped before it has
    // grown fully.
    steps_.erase(steps_.begin(), glowing);
    // Removes the rounding error of the summed shares.
    if (steps_.empty())
        shown_ = target_;
}

float ProgressWidget::GetGlow() const
{
    float glow = 0.0f;
    for (const ProgressStep& step : steps_)
        if (step.glowing)
            glow = std::max(glow, step.Glow());
    return glow;
}

void ProgressWidget::Draw()
{
    if (shown_ == 0.0f || !texture_)
        return;
    // A target set past the ends shows the whole picture or none of it.
    const float cutAt = std::clamp(shown_, 0.0f, 1.0f);
    const IRect cut(position_, int(float(texture_->width) * cutAt), texture_->height);
    FPoint uvStart(0.0f, 0.0f);
    // The same fraction cuts width and texture range, so the picture is uncovered, not squeezed:
    // 0.5 of a 200 pixel texture draws its left 100 pixels.
    FPoint uvEnd(cutAt, 1.0f);
    texture_->ScaleUV(uvStart);
    texture_->ScaleUV(uvEnd);
    const FRect uv(uvStart.x, uvEnd.x, uvStart.y, uvEnd.y);
    texture_->Bind(0, 0);
    Render::DrawRectUV(cut, uv);
    const float glow = GetGlow();
    if (glow <= 0.0f)
        return;
    // The glow is the same cut drawn again, at most at glowStrength_ alpha; blend mode and alpha
    // are put back for the next widget.
    Render::device->SetBlendMode(2);
    Render::PushAlpha(glowStrength_ * glow);
    Render::DrawRectUV(cut, uv);
    Render::device->SetBlendMode(0);
    Render::PopAlpha();
}
