/*
 * Runs a dot through waiting, appearing and flying on one clock, t_, which counts each state from
 * 0 to 1 and restarts at 0 for the next. GetPose turns state and clock into position, alpha and
 * scale, and Draw shows the dot only when there is a pose.
 */
#include "game/questeffects/HoDot.h"

#include <cmath>

#include "foundation/MathUtils.h"
#include "foundation/Random.h"

namespace Ho {

Dot::Dot(bool visible, const FPoint& own, const FPoint& target, const FPoint& start, const FPoint& bulge)
    : texture_(FindParticles::DotTexture()), own_(own), bulge_(bulge)
{
    width_ = FindParticles::DotWidth(texture_);
    color_ = FindParticles::RandomDotColor();
    // Between 0.3 and 0.5 seconds, so the dots do not all set off together.
    waitTime_ = 0.4f + math::RandFraction() * 0.2f - 0.1f;
    // From 0.6 seconds up to 1.0 at a distance of 400 or more; a distance of 200 gives 0.8.
    flightTime_ = math::Clamp(0.0f, 1.0f, (target - own).Length() / 400.0f) * 0.4f + 0.6f;
    const FPoint jitter = math::RandomPointBetween(FPoint(-2.0f, -2.0f), FPoint(2.0f, 2.0f));
    path_ = ParabolaPath(target + jitter, start);

    // A picture of no width keeps the curves at 0: such a dot is never drawn.
    const float unit = width_ > 0.0f ? 1.0f / width_ : 0.0f;
    // Dividing by the width makes the dot 10 units wide whatever the picture's size, shrinking to
    // 4 on arrival: for a width of 20 the scale goes from 0.5 to 0.2.
    size_.AddKey(0.0f, 10.0f * unit);
    size_.AddKey(0.7f, 10.0f * unit);
    size_.AddKey(1.0f, 4.0f * unit);
    alpha_.AddKey(0.0f, 1.0f);
    if (visible) {
        alpha_.AddKey(1.0f, 1.0f);
    } else {
        for (float time : {0.1f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f})
            alpha_.AddKey(time, 0.0f);
    }
    size_.CalculateGradient(false);
    alpha_.CalculateGradient(false);
}

void Dot::Update(float dt)
{
    switch (state_) {
    case Waiting:
        t_ += dt / waitTime_;
        if (t_ > 1.0f) {
            state_ = Appearing;
            t_ = 0.0f;
        }
        break;
    case Appearing:
        t_ += dt / appearTime_;
        if (t_ > 1.0f) {
            state_ = Flying;
            t_ = 0.0f;
        }
        break;
    case Flying:
        t_ += dt / flightTime_;
        if (t_ > 1.0f)
            state_ = Arrived;
        break;
    default:
        break;
    }
}

bool Dot::GetPose(FindParticles::Pose& pose) const
{
    if (width_ <= 0.0f)
        return false;
    if (state_ == Appearing) {
        // The path was built from target to start, so its parameter 1 is the starting point, and
        // the flight below runs it backwards.
        pose.position = math::LerpPoint(own_, path_.PointAt(1.0f), t_);
        pose.alpha = math::ease(t_, 0.0f, 1.0f);
        pose.scale = math::Lerp(0.25f, 1.0f, t_) * 10.0f / width_;
        return true;
    }
    if (state_ == Flying) {
        const float s = math::ease(1.0f - t_, 0.0f, 1.0f);
        // The sine is 0 at both ends, so the bulge bends the flight without shifting its start or
        // its arrival.
        pose.position = path_.PointAt(s) + bulge_ * math::Sin(math::Pi * t_);
        pose.alpha = math::Clamp(0.0f, 1.0f, alpha_.ValueAt(t_));
        pose.scale = size_.ValueAt(t_);
        return true;
    }
    return false;
}

void Dot::Draw()
{
    FindParticles::Pose pose;
    if (GetPose(pose))
        FindParticles::DrawTwoPass(texture_, pose, color_);
}

}  // namespace Ho
