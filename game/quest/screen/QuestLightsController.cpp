/*
 * Leads a particle effect along a spiral out from a centre point, with speed as the share of the
 * path covered per unit of dt. The widget holds the effect, so each use goes through GetEffect.
 */
#include "game/quest/screen/QuestLightsController.h"

#include <algorithm>

#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "gui/Widget.h"
#include "particles/ParticleEffect.h"

QuestLightsController::QuestLightsController(const FPoint& centre_, GUI::Widget* widget_, float speed_)
    : IController(kName), widget(widget_), centre(centre_), speed(speed_)
{
    time = 0.0f;
    BuildSpiral();
    if (widget) {
        widgetAlive = widget->GetLifeToken();
        effect = widget->AddEffect("QuestTrackRound");
    }
    if (effect) {
        effect->SetPosition(FPoint(xs.getGlobalFrame(0.0f), ys.getGlobalFrame(0.0f)));
        effect->Reset();
    }
}

QuestLightsController::~QuestLightsController() { FinishEffect(); }

// Key 0 is the centre, then 16 keys follow at radii 20 to 35, an eighth of a turn apart, clockwise
// or counter-clockwise at random. Both curves get their keys in step, so one p gives a matching x
// and y.
void QuestLightsController::BuildSpiral()
{
    float a = math::RandFraction() * math::Pi;
    const float step = math::Rand() % 2 == 0 ? 0.7853982f : -0.7853982f;
    xs.addKey(centre.x);
    ys.addKey(centre.y);
    for (int d = 20; d <= 35; ++d) {
        xs.addKey(math::Cos(a) * static_cast<float>(d) + centre.x);
        ys.addKey(math::Sin(a) * static_cast<float>(d) + centre.y);
        a += step;
    }
    xs.CalculateGradient(false);
    ys.CalculateGradient(false);
}

ParticleEffect* QuestLightsController::GetEffect() const
{
    // The life token is checked before widget is touched, as the widget may be gone.
    if (!effect || widgetAlive.expired() || !widget->IsEffectAlive(effect))
        return nullptr;
    return effect;
}

void QuestLightsController::FinishEffect()
{
    if (ParticleEffect* live = GetEffect())
        live->Finish();
    effect = nullptr;
}

void QuestLightsController::Update(float dt)
{
    time += speed * dt;
    const float p = std::min(time, 1.0f);
    if (ParticleEffect* live = GetEffect())
        live->SetPosition(FPoint(xs.getGlobalFrame(p), ys.getGlobalFrame(p)));
}

bool QuestLightsController::IsFinished()
{
    if (time < 1.0f)
        return false;
    // Clearing effect here leaves the destructor's second call nothing to do.
    FinishEffect();
    return true;
}
