/*
 * Runs the play state of an animation and lets its channels pose their nodes. Play, Pause and Stop
 * fire their events before the state field changes, so a handler that asks the sender for its
 * state still sees the old one. The plain Animation hands the scaled time step to its channels,
 * while KeyFramedAnimation moves its own clock first and then applies the channels with a step of
 * 0.
 */
#include "scenegraph/model/Animation.h"

#include <cmath>

#include "foundation/MathUtils.h"
#include "scenegraph/model/KeyFramedAnimationChannel.h"
#include "scenegraph/model/SceneNode.h"

namespace SceneGraph {

Animation::Animation(const Animation& other) : name_(other.name_) { *this = other; }

Animation& Animation::operator=(const Animation& other)
{
    if (this == &other) return *this;
    name_ = other.name_;
    channels_ = other.channels_;
    // Copying the map copies only the pointers, so each channel is replaced by its own clone here.
    // The node links stay, so the copy poses the same nodes as the source.
    for (auto& entry : channels_) entry.second = entry.second->Clone();
    state_ = other.state_;
    finishAction_ = other.finishAction_;
    speed_ = other.speed_;
    weight_ = other.weight_;
    reverse_ = other.reverse_;
    return *this;
}

std::shared_ptr<Animation> Animation::Clone() const { return std::make_shared<Animation>(*this); }

void Animation::Play()
{
    if (state_ == Playing) return;
    AnimationStateChangedEventArgs changed;
    changed.OldState = state_;
    changed.NewState = Playing;
    StateChanged.Fire(*this, &changed);
    // Started is fired only from Stopped; resuming from Paused gives just the state change.
    if (state_ == Stopped) {
        AnimationStartedEventArgs started;
        Started.Fire(*this, &started);
    }
    state_ = Playing;
}

void Animation::Pause()
{
    if (state_ != Playing) return;
    AnimationStateChangedEventArgs changed;
    changed.OldState = Playing;
    changed.NewState = Paused;
    StateChanged.Fire(*this, &changed);
    state_ = Paused;
}

void Animation::Stop()
{
    if (state_ == Stopped) return;
    AnimationStateChangedEventArgs changed;
    changed.OldState = state_;
    changed.NewState = Stopped;
    StateChanged.Fire(*this, &changed);
    state_ = Stopped;
}

void Animation::ApplyChannels(float delta)
{
    // A channel whose node has expired is skipped, but its entry stays in the map until it is
    // removed.
    for (auto& entry : channels_)
        if (auto node = entry.first.lock()) entry.second->Apply(node, delta);
}

void Animation::AdvanceTime(float dt)
{
    if (state_ != Playing) return;
    const float delta = dt * speed_;
    ApplyChannels(delta);
    AnimationAdvanceTimeEventArgs args;
    args.Delta = delta;
    TimeAdvanced.Fire(*this, &args);
}

void Animation::SetSpeed(float speed)
{
    // The sign becomes the direction: -2 is stored as speed 2 with reverse on. The flag is written
    // directly, so an overridden SetReverse does not run and the clock stays put.
    speed_ = std::fabs(speed);
    reverse_ = speed < 0.0f;
}

void Animation::SetWeight(float weight) { weight_ = std::fabs(weight); }

void Animation::AddChannel(const NodeLink& node, const std::shared_ptr<AnimationChannel>& channel)
{
    channels_.emplace(node, channel);
}

std::shared_ptr<AnimationChannel> Animation::GetChannel(const NodeLink& node, const std::string& name) const
{
    // Links are compared by owner, not by pointer value, so even an expired link still finds its
    // channels.
    auto range = channels_.equal_range(node);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second->GetName() == name) return it->second;
    return nullptr;
}

void Animation::GetChannels(const NodeLink& node, std::vector<std::shared_ptr<AnimationChannel>>& out) const
{
    auto range = channels_.equal_range(node);
    for (auto it = range.first; it != range.second; ++it) out.push_back(it->second);
}

bool Animation::RemoveChannel(const NodeLink& node, const std::shared_ptr<AnimationChannel>& channel)
{
    auto range = channels_.equal_range(node);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second == channel) {
            // Erasing invalidates the iterator, so the method returns at once and removes at most
            // one entry.
            channels_.erase(it);
            return true;
        }
    return false;
}

bool Animation::RemoveChannel(const NodeLink& node, const std::string& name)
{
    auto range = channels_.equal_range(node);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second->GetName() == name) {
            channels_.erase(it);
            return true;
        }
    return false;
}

bool Animation::RemoveChannels(const NodeLink& node) { return channels_.erase(node) > 0; }

// --- key-framed

KeyFramedAnimation::KeyFramedAnimation(const std::string& name, double duration, double ticksPerSecond)
    : Animation(name), duration_(duration), ticksPerSecond_(ticksPerSecond == 0.0 ? duration : ticksPerSecond)
{
}

std::shared_ptr<Animation> KeyFramedAnimation::Clone() const
{
    auto copy = std::make_shared<KeyFramedAnimation>(*this);
    // The copied channels are clones already; this binds the key-framed ones to the new animation.
    // It is done here and not in the copy constructor because it needs the shared pointer that
    // owns the copy.
    for (auto& entry : copy->GetChannelMap())
        if (auto* keyed = dynamic_cast<KeyFramedAnimationChannel*>(entry.second.get())) keyed->SetAnimation(copy);
    return copy;
}

bool KeyFramedAnimation::HasLength() const
{
    const double length = GetLength();
    return std::isfinite(length) && length > 0.0;
}

double KeyFramedAnimation::GetClampedTime() const
{
    if (!HasLength()) return 0.0;
    const double length = GetLength();
    if (time_ < 0.0) return 0.0;
    return time_ > length ? length : time_;
}

void KeyFramedAnimation::SetReverse(bool reverse)
{
    Animation::SetReverse(reverse);
    // Turning to reverse within the first 0.05 seconds jumps to the end, so there is something to
    // play backwards.
    if (reverse && time_ < 0.05) time_ = HasLength() ? GetLength() : 0.0;
}

void KeyFramedAnimation::Stop()
{
    // The state change fires before the clock is cleared, so its handlers can still read the time
    // at which it stopped.
    Animation::Stop();
    time_ = 0.0;
}

void KeyFramedAnimation::AdvanceTime(float dt)
{
    if (GetState() == Playing) {
        const float step = dt * GetSpeed();
        AnimationAdvanceTimeEventArgs advanced;
        advanced.Delta = step;
        TimeAdvanced.Fire(*this, &advanced);
        if (HasLength()) {
            const double length = GetLength();
            const bool reversed = IsReverse();
            time_ = reversed ? time_ - step : time_ + step;
            if ((!reversed && time_ > length) || (reversed && time_ < 0.0)) {
                AnimationFinishedEventArgs finished;
                finished.Forward = reversed ? 0 : 1;
                finished.Action = GetFinishAction();
                // Handlers may change Action in the arguments; the switch reads it afterwards, so
                // they can override the finish action for this one time.
                Finished.Fire(*this, &finished);
                switch (finished.Action) {
                case ActionLoop:
                    // The loops keep the overshoot. With length 2, a time of 2.4 becomes 0.4, and
                    // in reverse -0.3 becomes 1.7.
                    if (!IsReverse())
                        while (time_ > length) time_ -= length;
                    else
                        while (time_ < 0.0) time_ += length;
                    break;
                case ActionStop:
                    Stop();
                    break;
                case ActionPause:
                    // The clock stays past the end; GetClampedTime brings it back into range for
                    // its callers.
                    Pause();
                    break;
                case ActionPingPong:
                    // Calls the base version, which flips the flag and leaves the clock where it
                    // is.
                    Animation::SetReverse(!IsReverse());
                    break;
                default:
                    break;
                }
            }
        } else {
            time_ = 0.0;
        }
    }
    // Outside the Playing test, so a paused or stopped animation still poses its nodes at the
    // current time. A weight of 0 leaves them alone although the clock runs on.
    if (GetWeight() != 0.0f) ApplyChannels(0.0f);
}

void KeyFramedAnimation::SetFrame(int frame)
{
    // A duration that rounds to 0 has no frame to wrap by.
    if (!HasLength() || duration_ < 0.5) {
        time_ = 0.0;
        return;
    }
    double n = frame;
    // With a duration of 50 ticks at 25 per second, frame 60 wraps to 10 and gives 0.4 seconds.
    // Frame 50 is not above the duration and gives the end, 2 seconds.
    if (n > duration_) n = frame % math::Round(static_cast<float>(duration_));
    time_ = n / ticksPerSecond_;
}

}  // namespace SceneGraph
