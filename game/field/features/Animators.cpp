#include "game/field/features/Animators.h"

#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;

}  // namespace

CustomAnimator::CustomAnimator(float end) : reverse(end < 0), to(end) {}

void CustomAnimator::Start(float start, float end)
{
    delayElapsed = 0;
    from = start;
    to = end;
    current = start;
    reverse = end < start;
    Recompute();
    state = delay == 0 ? kRunning : kWaiting;
}

void CustomAnimator::Reset(float start, float end)
{
    delayElapsed = 0;
    from = start;
    to = end;
    current = start;
    reverse = end < start;
    Recompute();
    state = kIdle;
}

void CustomAnimator::Update(float dt)
{
    if (state == kWaiting) {
        delayElapsed += dt;
        if (!(delay < delayElapsed))
            return;
        state = kRunning;
        dt = delayElapsed - delay;
        delayElapsed = delay;
    }
    if (state != kRunning)
        return;
    if (!reverse) {
        current += dt;
        if (current <= to) {
            Recompute();
            return;
        }
    } else {
        current -= dt;
        if (current >= to) {
            Recompute();
            return;
        }
    }
    if (loop) {
        // The overshoot carries into the next pass, which waits the delay again.
        current = (current - to) + from;
        delayElapsed = 0;
        state = delay == 0 ? kRunning : kWaiting;
    } else {
        current = to;
        state = kFinished;
    }
    Recompute();
}

float CustomAnimator::GetProgress() const
{
    if (to == from)
        return 0;
    return std::fabs((current - from) / (to - from));
}

CosinusAnimator::CosinusAnimator(float end) : CustomAnimator(end)
{
    Recompute();
    eased = 0;
}

void CosinusAnimator::Recompute() { eased = (1.0f - std::cos(2.0f * kPi * GetProgress())) * 0.5f; }

HillAnimator::HillAnimator(float end) : CustomAnimator(end)
{
    Recompute();
    eased = 0;
}

void HillAnimator::Recompute() { eased = (1.0f - std::cos(kPi * GetProgress())) * 0.5f; }
