/*
 * Keeps playback state apart from posing: an Animation decides when and by how much to advance,
 * and its AnimationChannel objects change the nodes. Nodes are held weakly and channels are
 * shared, so the map does not keep a node alive. Callers drive everything through AdvanceTime and
 * follow it through four events, whose handlers get the animation and a pointer to arguments they
 * may alter. KeyFramedAnimation adds a clock and the actions taken when it passes either end.
 */
#pragma once
// Animations of a model: a play state with events, speed, weight and
// direction, and a map from nodes to the channels that pose them.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace SceneGraph {

class Animation;
class SceneNode;

// Handlers run in the order they were added, within the Fire call, and all get the same arguments
// object, so a later one sees what an earlier one changed.
template <typename Args>
class Event {
public:
    using Handler = std::function<void(Animation& sender, Args* args)>;

    virtual ~Event() = default;
    void Add(Handler handler) { handlers_.push_back(std::move(handler)); }
    void Clear() { handlers_.clear(); }
    size_t GetCount() const { return handlers_.size(); }

    // By index, the count read again after each call: a handler added while
    // firing is called too.
    virtual void Fire(Animation& sender, Args* args)
    {
        for (size_t i = 0; i < handlers_.size(); ++i) {
            // Called through a copy, because a handler that adds or clears handlers can reallocate
            // or destroy the stored one while it is still running.
            Handler handler = handlers_[i];
            handler(sender, args);
        }
    }

private:
    std::vector<Handler> handlers_;
};

struct AnimationStartedEventArgs {
    bool handled = false;
};
struct AnimationStateChangedEventArgs {
    bool handled = false;
    int OldState = 0;
    int NewState = 0;
};
struct AnimationFinishedEventArgs {
    bool handled = false;
    // 1 when the clock passed the end, 0 when it went below 0 in reverse.
    int Forward = 1;
    // Filled with the animation's finish action before firing and read back afterwards.
    int Action = 0;
};
struct AnimationAdvanceTimeEventArgs {
    bool handled = false;
    float Delta = 0.0f;
};

class AnimationChannel {
public:
    explicit AnimationChannel(const std::string& name) : name_(name) {}
    AnimationChannel(const AnimationChannel&) = default;
    virtual ~AnimationChannel() = default;

    virtual std::shared_ptr<AnimationChannel> Clone() const = 0;
    // The delta is the time step times the speed from a plain Animation and 0 from a
    // KeyFramedAnimation, whose position is in its clock instead.
    virtual void Apply(const std::shared_ptr<SceneNode>& node, float delta) = 0;

    const std::string& GetName() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }

private:
    std::string name_;
};

class Animation {
public:
    enum State { Stopped = 0, Playing = 1, Paused = 2 };
    // Only KeyFramedAnimation acts on these, since the base class has no clock that could reach an
    // end.
    enum FinishAction { ActionStop = 0, ActionPause = 1, ActionLoop = 2, ActionPingPong = 3 };
    using NodeLink = std::weak_ptr<SceneNode>;
    using ChannelMap =
        std::multimap<NodeLink, std::shared_ptr<AnimationChannel>, std::owner_less<NodeLink>>;

    Event<AnimationStartedEventArgs> Started;
    Event<AnimationFinishedEventArgs> Finished;
    Event<AnimationStateChangedEventArgs> StateChanged;
    Event<AnimationAdvanceTimeEventArgs> TimeAdvanced;

    explicit Animation(const std::string& name) : name_(name) {}
    // Events start without handlers; channels are cloned.
    Animation(const Animation& other);
    // Keeps this animation's handlers.
    Animation& operator=(const Animation& other);
    virtual ~Animation() = default;

    virtual std::shared_ptr<Animation> Clone() const;
    virtual void SetReverse(bool reverse) { reverse_ = reverse; }
    virtual void Play();
    virtual void Pause();
    virtual void Stop();
    virtual void AdvanceTime(float dt);
    // Does nothing here, as there is no clock to set.
    virtual void SetFrame(int) {}

    const std::string& GetName() const { return name_; }
    int GetState() const { return state_; }
    int GetFinishAction() const { return finishAction_; }
    void SetFinishAction(int action) { finishAction_ = action; }
    float GetSpeed() const { return speed_; }
    // A negative speed is stored as its absolute value with reverse on; zero or a positive one
    // turns reverse off.
    void SetSpeed(float speed);
    float GetWeight() const { return weight_; }
    void SetWeight(float weight);
    bool IsReverse() const { return reverse_; }

    // A node may have several channels, even of the same name; lookup and removal by name take the
    // first match.
    void AddChannel(const NodeLink& node, const std::shared_ptr<AnimationChannel>& channel);
    std::shared_ptr<AnimationChannel> GetChannel(const NodeLink& node, const std::string& name) const;
    // Appends to the vector without clearing it.
    void GetChannels(const NodeLink& node, std::vector<std::shared_ptr<AnimationChannel>>& out) const;
    bool RemoveChannel(const NodeLink& node, const std::shared_ptr<AnimationChannel>& channel);
    bool RemoveChannel(const NodeLink& node, const std::string& name);
    bool RemoveChannels(const NodeLink& node);
    ChannelMap& GetChannelMap() { return channels_; }
    const ChannelMap& GetChannelMap() const { return channels_; }

protected:
    // Every live channel applied with this delta, in map order.
    void ApplyChannels(float delta);
    // Sets the state without firing events, unlike Play, Pause and Stop.
    void SetStateField(int state) { state_ = state; }

private:
    std::string name_;
    ChannelMap channels_;
    int state_ = Stopped;
    int finishAction_ = ActionLoop;
    float speed_ = 1.0f;
    float weight_ = 1.0f;
    bool reverse_ = false;
};

// Key times are ticks; the clock runs in seconds. A length in seconds that is
// zero, negative or not finite keeps the clock at 0.
class KeyFramedAnimation : public Animation {
public:
    // A rate of 0 is replaced by the duration, which makes a non-zero duration last 1 second.
    KeyFramedAnimation(const std::string& name, double duration, double ticksPerSecond);
    // Goes through the base copy, so the channels are cloned, but only Clone binds the key-framed
    // ones to the new animation.
    KeyFramedAnimation(const KeyFramedAnimation& other) = default;
    KeyFramedAnimation& operator=(const KeyFramedAnimation& other) = default;

    std::shared_ptr<Animation> Clone() const override;
    void SetReverse(bool reverse) override;
    void Stop() override;
    void AdvanceTime(float dt) override;
    void SetFrame(int frame) override;

    double GetDuration() const { return duration_; }
    double GetTicksPerSecond() const { return ticksPerSecond_; }
    // In seconds: 50 ticks at 25 per second last 2. If both are 0 the result is NaN, which
    // HasLength turns down.
    double GetLength() const { return duration_ / ticksPerSecond_; }
    double GetTime() const { return time_; }
    // Stored without a range check; GetClampedTime limits it on reading.
    void SetTime(double time) { time_ = time; }
    double GetClampedTime() const;

private:
    // Must hold before the clock is wrapped: with a length of 0, the loop that subtracts it would
    // never end.
    bool HasLength() const;

    double duration_;
    double ticksPerSecond_;
    double time_ = 0.0;
};

}  // namespace SceneGraph
