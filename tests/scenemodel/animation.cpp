// Animation states and events, the key-framed clock, and channel sampling.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "scenegraph/model/Animation.h"
#include "scenegraph/model/KeyFramedAnimationChannel.h"
#include "scenegraph/model/ModelNode.h"
#include "scenegraph/model/SceneNode.h"

namespace {

using namespace SceneGraph;
using V = math::Vector3;

// Drives key-framed animations with hand-picked time steps and compares clock, events and node
// positions with worked-out values. The first tests mostly use a bare animation; the channel tests
// build a model, a node and one channel, because a key shows its effect once the model's update
// has written the node's world transform. Clock times are seconds while key times are ticks, so at
// 10 ticks per second a key at tick 20 is reached at 2 s.
struct Recorder {
    std::vector<std::string> events;
    // The handlers capture this Recorder by pointer, so it must stay at the same address while the
    // animation can still raise events.
    void Attach(Animation& a)
    {
        a.StateChanged.Add([this](Animation&, AnimationStateChangedEventArgs* e) {
            events.push_back("state " + std::to_string(e->OldState) + ">" + std::to_string(e->NewState));
        });
        a.Started.Add([this](Animation&, AnimationStartedEventArgs*) { events.push_back("started"); });
        a.Finished.Add([this](Animation&, AnimationFinishedEventArgs* e) {
            events.push_back("finished " + std::to_string(e->Forward) + " " + std::to_string(e->Action));
        });
    }
};

// States print as numbers: 0 is stopped, 1 playing and 2 paused. StateChanged comes before
// Started, and resuming from a pause gives a state change alone.
TEST(Animation, StateTableEvents)
{
    KeyFramedAnimation a("a", 20, 10);
    Recorder r;
    r.Attach(a);
    a.Pause();  // stopped: nothing
    a.Play();
    a.Play();  // playing: nothing
    a.Pause();
    a.Pause();
    a.Play();  // resume: no Started
    a.Stop();
    a.SetTime(0.7);
    a.Stop();  // stopped: nothing but the rewind
    EXPECT_EQ(0.0, a.GetTime());
    EXPECT_EQ((std::vector<std::string>{"state 0>1", "started", "state 1>2", "state 2>1", "state 1>0"}), r.events);
}

TEST(Animation, LoopWrapsWithOneFinished)
{
    // 1.9 + 0.3 is 2.2 s, one length over; 1.9 + 4.3 is 6.2 s, three lengths over. Both leave 0.2
    // s, and the long step still reports one Finished, not three.
    for (float step : {0.3f, 4.3f}) {
        KeyFramedAnimation a("a", 20, 10);  // 2 s
        Recorder r;
        r.Attach(a);
        a.Play();
        a.SetTime(1.9);
        r.events.clear();
        a.AdvanceTime(step);
        EXPECT_NEAR(0.2, a.GetTime(), 1e-5) << step;
        EXPECT_EQ(std::vector<std::string>{"finished 1 2"}, r.events) << step;
    }
}

// The Action written by the handler takes effect within the same step. Pausing leaves the clock at
// 2.5 s, past the 2 s end, while the pose uses the clamped time, tick 20, where the last key has x
// = 4.
TEST(Animation, HandlerPausesBeyondTheEndAndPoseHolds)
{
    auto model = std::make_shared<ModelNode>("m", std::weak_ptr<SceneNode>(), std::weak_ptr<ModelNode>());
    auto node = std::make_shared<SceneNode>("n", model, std::weak_ptr<ModelNode>());
    model->AddNode(node);
    auto a = std::make_shared<KeyFramedAnimation>("a", 20, 10);
    auto channel = std::make_shared<KeyFramedAnimationChannel>("n", a);
    channel->AddPositionKey(0, V(0, 0, 0));
    channel->AddPositionKey(20, V(4, 0, 0));
    a->AddChannel(node, channel);
    model->AddAnimation(a);
    a->Finished.Add([](Animation&, AnimationFinishedEventArgs* e) { e->Action = Animation::ActionPause; });
    a->Play();
    model->Update(2.5f);
    EXPECT_EQ(Animation::Paused, a->GetState());
    EXPECT_NEAR(2.5, a->GetTime(), 1e-6);
    EXPECT_EQ(V(4, 0, 0), node->GetWorldTransform().GetTranslation());
    model->Update(1.0f);  // paused, still posing the clamped time
    EXPECT_EQ(V(4, 0, 0), node->GetWorldTransform().GetTranslation());
}

TEST(Animation, PingPongFlipsAtBothEnds)
{
    KeyFramedAnimation a("a", 10, 10);  // 1 s
    a.SetFinishAction(Animation::ActionPingPong);
    a.Play();
    a.AdvanceTime(1.2f);
    EXPECT_TRUE(a.IsReverse());
    EXPECT_NEAR(1.2, a.GetTime(), 1e-6);
    a.AdvanceTime(0.5f);
    EXPECT_NEAR(0.7, a.GetTime(), 1e-6);
    a.AdvanceTime(0.9f);
    EXPECT_FALSE(a.IsReverse());
    EXPECT_NEAR(-0.2, a.GetTime(), 1e-6);
}

TEST(Animation, SpeedWeightReverseAndFrames)
{
    KeyFramedAnimation a("a", 20, 10);
    a.SetSpeed(-2);
    EXPECT_EQ(2.0f, a.GetSpeed());
    EXPECT_TRUE(a.IsReverse());
    EXPECT_EQ(0.0, a.GetTime());  // no jump

    KeyFramedAnimation b("b", 20, 10);
    // Reversing at exactly 0 moves the clock to the end, 20 / 10 = 2 s, so backward play has a
    // range to run through. At 0.06 s it stays put.
    b.SetReverse(true);
    EXPECT_EQ(2.0, b.GetTime());
    KeyFramedAnimation c("c", 20, 10);
    c.SetTime(0.06);
    c.SetReverse(true);
    EXPECT_EQ(0.06, c.GetTime());

    a.SetWeight(-0.5f);
    EXPECT_EQ(0.5f, a.GetWeight());

    // A rate of 0 is replaced by the duration, 7 ticks per second here, which makes the length 7 /
    // 7 = 1 s.
    KeyFramedAnimation oneSecond("r", 7, 0);
    EXPECT_EQ(7.0, oneSecond.GetTicksPerSecond());
    EXPECT_EQ(1.0, oneSecond.GetLength());

    KeyFramedAnimation frames("f", 10, 10);
    // Frame 25 of a 10-tick animation lands where tick 5 does, 5 / 10 = 0.5 s, because whole
    // lengths are taken off.
    frames.SetFrame(25);
    EXPECT_NEAR(0.5, frames.GetTime(), 1e-9);

    // No length: the clock stays at 0 and nothing hangs.
    for (double duration : {0.0, -3.0}) {
        KeyFramedAnimation empty("e", duration, 10);
        empty.Play();
        empty.AdvanceTime(1.0f);
        empty.SetFrame(4);
        EXPECT_EQ(0.0, empty.GetTime()) << duration;
        EXPECT_EQ(0.0, empty.GetClampedTime());
    }
    // With the rate 0 as well, borrowing the duration as the rate does not help, and a plain 0 / 0
    // would give NaN as the time to sample.
    KeyFramedAnimation nan("n", 0, 0);
    nan.Play();
    nan.AdvanceTime(1.0f);
    EXPECT_EQ(0.0, nan.GetClampedTime());
}

// A node under a model with one channel of its own animation.
struct Rig {
    // Must be declared before node, whose initialiser uses it: members are initialised in
    // declaration order.
    std::shared_ptr<ModelNode> model =
        std::make_shared<ModelNode>("m", std::weak_ptr<SceneNode>(), std::weak_ptr<ModelNode>());
    std::shared_ptr<SceneNode> node = std::make_shared<SceneNode>("n", model, std::weak_ptr<ModelNode>());
    std::shared_ptr<KeyFramedAnimation> animation;
    std::shared_ptr<KeyFramedAnimationChannel> channel;

    Rig(double duration, double rate)
    {
        model->AddNode(node);
        animation = std::make_shared<KeyFramedAnimation>("a", duration, rate);
        channel = std::make_shared<KeyFramedAnimationChannel>("n", animation);
        animation->AddChannel(node, channel);
        model->AddAnimation(animation);
    }
    // Updates by 0 s, so the pose is taken at exactly the time set. The animation need not be
    // playing for its channel to move the node.
    V At(double seconds)
    {
        animation->SetTime(seconds);
        model->Update(0);
        return node->GetWorldTransform().GetTranslation();
    }
};

TEST(Channel, KeySearchWrapAndExtrapolation)
{
    Rig r(20, 10);
    // The keys go in out of order, so SortKeys must run before sampling looks for neighbours: tick
    // 15 lies halfway between 10 and 20, giving x = 15.
    for (double t : {20.0, 0.0, 10.0}) r.channel->AddPositionKey(t, V(float(t), 0, 0));
    r.channel->SortKeys();
    EXPECT_NEAR(15.0f, r.At(1.5).x, 1e-4f);
    EXPECT_NEAR(20.0f, r.At(2.0).x, 1e-4f);
    EXPECT_NEAR(20.0f, r.At(3.0).x, 1e-4f);  // clamped

    Rig longer(30, 10);
    // Past the last key the pose blends back to the first one over the rest of the duration: tick
    // 25 gives (25 - 20) / (30 - 20) = 0.5.
    for (double t : {0.0, 10.0, 20.0}) longer.channel->AddPositionKey(t, V(float(t), 0, 0));
    EXPECT_NEAR(10.0f, longer.At(2.5).x, 1e-4f);  // halfway from 20 back to 0

    Rig late(20, 10);
    // Before the first key the line through the first two is extended: (0 - 5) / (15 - 5) = -0.5,
    // so x = 10 - 0.5 * 10 = 5.
    late.channel->AddPositionKey(5, V(10, 0, 0));
    late.channel->AddPositionKey(15, V(20, 0, 0));
    EXPECT_NEAR(5.0f, late.At(0).x, 1e-4f);  // f = -0.5
}

TEST(Channel, RotationScalingAndWeight)
{
    Rig r(10, 10);
    r.node->SetLocalTransform(math::Matrix::Scaling(2, 2, 2) * math::Matrix::Translation(1, 2, 3));
    const float h = std::sqrt(0.5f);
    r.channel->AddRotationKey(0, math::Quaternion(0, 0, 0, 1));
    r.channel->AddRotationKey(10, math::Quaternion(0, -h, 0, -h));  // negative dot: the short way
    const math::Matrix m = [&] {
        r.animation->SetTime(0.5);
        r.model->Update(0);
        return r.node->GetWorldTransform();
    }();
    EXPECT_EQ(V(1, 2, 3), m.GetTranslation());
    // Quarter-way (45 degrees) about Y scaled by 2, not three quarters.
    const float q = float(M_PI) / 8;
    const math::Matrix expected = math::Matrix::Compose(V(2, 2, 2), math::Quaternion(0, std::sin(q), 0, std::cos(q)),
                                                        V(1, 2, 3));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(expected.m[i][j], m.m[i][j], 1e-4f) << i << j;

    Rig s(10, 10);
    s.channel->AddScalingKey(0, V(1.0005f, 1, 1));
    s.At(0);
    EXPECT_EQ(1.0f, s.node->GetWorldTransform().m[0][0]);

    Rig w(10, 10);
    w.channel->AddPositionKey(0, V(3, 0, 0));
    // The weight multiplies the sampled position, 3 * 2 = 6. At weight 0 the node returns to 0
    // instead of keeping 6, while the clock still runs.
    w.animation->SetWeight(2);
    EXPECT_NEAR(6.0f, w.At(0).x, 1e-5f);
    w.animation->SetWeight(0);
    w.animation->Play();
    w.model->Update(0.25f);
    EXPECT_EQ(V(0, 0, 0), w.node->GetWorldTransform().GetTranslation());
    EXPECT_NEAR(0.25, w.animation->GetTime(), 1e-6);
}

// Keys rebuild the node through Compose, whose rotation rows are the transpose
// of the quaternion's matrix: the node's own turn survives a position key
// because Decompose hands back the quaternion Compose expects, and a rotation
// key q of a file turns the node by RotationYawPitchRoll's inverse of q.
TEST(Channel, RotationKeysUseComposeForm)
{
    auto expectNear = [](const math::Matrix& expected, const math::Matrix& got) {
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) EXPECT_NEAR(expected.m[i][j], got.m[i][j], 1e-4f) << i << j;
    };
    Rig moved(10, 10);
    moved.node->SetLocalTransform(math::Matrix::RotationY(0.5f) * math::Matrix::Translation(1, 2, 3));
    moved.channel->AddPositionKey(0, V(4, 5, 6));
    moved.At(0);
    expectNear(math::Matrix::RotationY(0.5f) * math::Matrix::Translation(4, 5, 6), moved.node->GetWorldTransform());

    Rig turned(10, 10);
    turned.node->SetLocalTransform(math::Matrix::Identity());  // as the loader sets every node's
    turned.channel->AddRotationKey(0, math::Quaternion::FromYawPitchRoll(0.5f, 0, 0));
    turned.At(0);
    expectNear(math::Matrix::RotationY(-0.5f), turned.node->GetWorldTransform());
}

TEST(Channel, ClonedModelReadsItsOwnClock)
{
    Rig r(10, 10);
    r.channel->AddPositionKey(0, V(0, 0, 0));
    r.channel->AddPositionKey(10, V(10, 0, 0));
    auto copy = std::static_pointer_cast<ModelNode>(r.model->Clone());
    auto copyAnimation = std::static_pointer_cast<KeyFramedAnimation>(copy->GetAnimation("a"));
    ASSERT_TRUE(copyAnimation);
    ASSERT_NE(r.animation, copyAnimation);
    ASSERT_EQ(1u, copyAnimation->GetChannelMap().size());
    auto copyChannel =
        std::static_pointer_cast<KeyFramedAnimationChannel>(copyAnimation->GetChannelMap().begin()->second);
    EXPECT_EQ(r.channel->GetPositionKeys(), copyChannel->GetPositionKeys());
    EXPECT_EQ(copyAnimation, copyChannel->GetAnimation());

    // Different times show which clock a channel reads: tick 5 gives x = 5 and tick 2 gives x = 2.
    // A cloned channel still tied to the source animation would give 2 in both models.
    copyAnimation->SetTime(0.5);
    r.animation->SetTime(0.2);
    copy->Update(0);
    r.model->Update(0);
    EXPECT_NEAR(5.0f, copy->FindNode("n")->GetWorldTransform().GetTranslation().x, 1e-4f);
    EXPECT_NEAR(2.0f, r.node->GetWorldTransform().GetTranslation().x, 1e-4f);
}

}  // namespace
