/*
 * Runs a burst of sparks that fade in at the texels of a picture, fly along a bulging path to a
 * slot and fade out there. StdFlame2 creates the sparks, staggers their start by distance from one
 * side and drops each one when it is done. Each StdSpark is a small state machine: Update moves
 * its time fraction and swaps its curves at a state change, and GetPose turns state and fraction
 * into what Draw shows.
 */
#include "game/questeffects/StdFlame2.h"

#include <algorithm>

#include "foundation/MathUtils.h"
#include "foundation/Random.h"

StdSpark::StdSpark(bool visible, const FPoint& start, const IPoint& slot, const FPoint& bulge)
    : texture_(FindParticles::DotTexture()), start_(start), bulge_(bulge), visible_(visible)
{
    width_ = FindParticles::DotWidth(texture_);
    landingTime_ = 1.3f + math::RandFraction() * 0.1f - 0.05f;
    color_ = FindParticles::RandomDotColor();

    path_.addKey(start);
    // An offset of up to 9 pixels turned by a random angle scatters the landing points around the
    // slot instead of stacking them on one pixel.
    FPoint jitter = math::RandomPointBetween(FPoint(0.0f, 0.0f), FPoint(0.0f, 9.0f));
    jitter = jitter.Rotated(2.0f * math::Pi * math::RandFraction());
    path_.addKey(FPoint(slot) + jitter);
    path_.CalculateGradient(false);

    alpha_.addKey(0.0f);
    alpha_.addKey(1.0f);
    alpha_.CalculateGradient(false);
    SetSize(14.0f, 14.0f, 14.0f, 0.8f);
}

// Sizes are given in pixels and stored as scales of the dot picture: 14 pixels with a picture 28
// wide is 0.5.
void StdSpark::SetSize(float a, float b, float c, float middleTime)
{
    // A picture of no width keeps the sizes at 0: such a spark is never drawn.
    const float unit = width_ > 0.0f ? 1.0f / width_ : 0.0f;
    size_.Clear();
    size_.AddKey(0.0f, a * unit);
    size_.AddKey(middleTime, b * unit);
    size_.AddKey(1.0f, c * unit);
    size_.CalculateGradient(false);
}

void StdSpark::SetDelay(float g)
{
    const float r1 = math::RandFraction() * 0.2f;
    const float r2 = math::RandFraction() * 0.6f - 0.3f;
    // For g 0 the time lies between 0.4 and 1.0, and g 100 adds 0.36 to 0.44. It must stay above 0
    // because Update divides by it, which holds for every g that is not negative.
    appearTime_ = r2 + (0.9f + r1) * (g / 100.0f * 0.4f) + 0.7f;
}

// The fraction restarts at 0 on a state change and the excess is dropped, so one call advances a
// spark by one state at most, however large dt is.
void StdSpark::Update(float dt)
{
    switch (state_) {
    case Appearing:
        t_ += dt / appearTime_;
        if (t_ > 1.0f) {
            // An invisible spark fades out right after it leaves.
            alpha_.Clear();
            alpha_.addKey(1.0f);
            if (visible_) {
                alpha_.addKey(1.0f);
            } else {
                for (int i = 0; i < 11; ++i)
                    alpha_.addKey(0.0f);
            }
            alpha_.CalculateGradient(false);
            t_ = 0.0f;
            state_ = Flying;
        }
        break;
    case Flying:
        t_ += dt / flightTime_;
        if (t_ > 1.0f) {
            state_ = Landing;
            t_ = 0.0f;
            // Visible or not, a spark starts its landing at alpha 1, so one that was hidden in
            // flight shows again at the slot. The size starts at the 14 pixels the flight ended
            // with, swells to 16.1 and shrinks to 4.
            SetSize(14.0f, 16.1f, 4.0f, 0.5f);
            alpha_.Clear();
            alpha_.addKey(1.0f);
            alpha_.addKey(0.0f);
            alpha_.CalculateGradient(false);
        }
        break;
    case Landing:
        t_ += dt / landingTime_;
        if (t_ > 1.0f)
            state_ = Done;
        break;
    default:
        break;
    }
}

bool StdSpark::GetPose(FindParticles::Pose& pose) const
{
    if (width_ <= 0.0f)
        return false;
    switch (state_) {
    case Appearing:
        pose.position = path_.getGlobalFrame(0.0f);
        pose.alpha = math::Clamp(0.0f, 1.0f, alpha_.getGlobalFrame(t_));
        // Grows from 3.5 to 14 pixels, the size the flight starts with, so there is no jump when
        // the spark leaves.
        pose.scale = math::Lerp(0.25f, 1.0f, t_) * 14.0f / width_;
        return true;
    case Flying: {
        const float b = math::ease(math::ease(t_, 0.2f, 0.2f), 0.3f, 0.3f);
        // The sine is 0 at both ends of the path and 1 halfway, so the bulge bends the flight
        // without moving its start or its landing point.
        pose.position = path_.getGlobalFrame(b) + bulge_ * math::Sin(math::Pi * b);
        pose.alpha = math::Clamp(0.0f, 1.0f, alpha_.getGlobalFrame(b));
        pose.scale = size_.ValueAt(b);
        return true;
    }
    case Landing:
        pose.position = path_.getGlobalFrame(1.0f);
        pose.alpha = math::Clamp(0.0f, 1.0f, alpha_.getGlobalFrame(t_));
        pose.scale = size_.ValueAt(t_);
        return true;
    default:
        return false;
    }
}

void StdSpark::Draw()
{
    FindParticles::Pose pose;
    if (GetPose(pose))
        FindParticles::DrawTwoPass(texture_, pose, color_);
}

StdFlame2::StdFlame2(const std::vector<IPoint>& texels, bool firstPicture, const IPoint& origin, const IPoint& slot,
                     const FPoint& bulge)
    : firstPicture_(firstPicture), slot_(slot)
{
    // No texels means no sparks, so IsDone holds at once; the division and the front() below need
    // at least one.
    if (texels.empty())
        return;
    // A chance per spark, not a cap: 300 texels give 0.25, so about 75 are visible, while up to 75
    // texels give 1.
    const float visibleShare = std::min(1.0f, 75.0f / static_cast<float>(texels.size()));
    sparks_.reserve(texels.size());
    for (const IPoint& texel : texels) {
        const bool visible = visibleShare > math::RandFraction();
        sparks_.emplace_back(visible, FPoint(texel + origin), slot, bulge);
    }
    // The delays need the extent of all starts, so they are set in a second pass. With starts from
    // x 100 to 300, a spark at 250 gets distance 50 in the first picture and 150 in the second.
    float minX = sparks_.front().GetStart().x;
    float maxX = minX;
    for (const StdSpark& spark : sparks_) {
        minX = std::min(minX, spark.GetStart().x);
        maxX = std::max(maxX, spark.GetStart().x);
    }
    for (StdSpark& spark : sparks_)
        spark.SetDelay(firstPicture_ ? maxX - spark.GetStart().x : spark.GetStart().x - minX);
}

void StdFlame2::Update(float dt)
{
    for (StdSpark& spark : sparks_)
        spark.Update(dt);
    sparks_.erase(std::remove_if(sparks_.begin(), sparks_.end(),
                                 [](const StdSpark& spark) { return spark.GetState() == StdSpark::Done; }),
                  sparks_.end());
}

void StdFlame2::Draw()
{
    for (StdSpark& spark : sparks_)
        spark.Draw();
}
