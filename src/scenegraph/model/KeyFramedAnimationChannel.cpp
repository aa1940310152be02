/*
 * Samples a node's key tracks at the animation's current time and blends the result into the
 * node's pose. Apply uses either the matrix track or the separate translation, rotation and
 * scaling tracks, and SampleValue mixes two neighbouring keys through the Interpolate overloads.
 * SampleValue expects keys in time order, which SortKeys provides. Because Apply adds rather than
 * sets, the node's pose must be reset before each round.
 */
#include "scenegraph/model/KeyFramedAnimationChannel.h"

#include <algorithm>

#include "scenegraph/model/SceneNode.h"

namespace SceneGraph {

namespace {

math::Vector3 Interpolate(const math::Vector3& a, const math::Vector3& b, float f) { return math::Lerp(a, b, f); }
math::Quaternion Interpolate(const math::Quaternion& a, const math::Quaternion& b, float f)
{
    return math::Quaternion::Slerp(a, b, f);
}
math::Matrix Interpolate(const math::Matrix& a, const math::Matrix& b, float f) { return a.Lerp(b, f); }

// A linear scan from the first key; after the last key the segment runs back
// to the first over the rest of the duration.
template <typename Key, typename Value>
Value SampleValue(const std::vector<Key>& keys, double t, double duration)
{
    // Callers rule out an empty track first, since % n would divide by zero.
    const size_t n = keys.size();
    size_t i = 0;
    while (i + 1 < n && keys[i + 1].time <= t) ++i;
    const size_t j = (i + 1) % n;
    // Between the last key and the first this is negative: with keys at 2 and 8, duration 10 and t
    // = 9, the span is 2 - 8 + 10 = 4 and the factor (9 - 8) / 4 = 0.25.
    double span = keys[j].time - keys[i].time;
    if (span < 0.0) span += duration;
    if (span > 0.0) return Interpolate(keys[i].value, keys[j].value, static_cast<float>((t - keys[i].time) / span));
    // A single key has a zero span, which can't be divided by, so its value holds throughout.
    return keys[i].value;
}

template <typename Key>
void SortByTime(std::vector<Key>& keys)
{
    // Stable, so among keys with equal times the one added last stays last, and the scan starts
    // its segment there.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

}  // namespace

KeyFramedAnimationChannel::KeyFramedAnimationChannel(const std::string& name, std::weak_ptr<Animation> animation)
    : AnimationChannel(name),
      animation_(std::move(animation)),
      positions_(std::make_shared<std::vector<VectorKey>>()),
      rotations_(std::make_shared<std::vector<QuaternionKey>>()),
      scalings_(std::make_shared<std::vector<VectorKey>>()),
      transforms_(std::make_shared<std::vector<TransformKey>>())
{
}

std::shared_ptr<AnimationChannel> KeyFramedAnimationChannel::Clone() const
{
    return std::make_shared<KeyFramedAnimationChannel>(*this);
}

void KeyFramedAnimationChannel::SortKeys()
{
    SortByTime(*positions_);
    SortByTime(*rotations_);
    SortByTime(*scalings_);
    SortByTime(*transforms_);
}

void KeyFramedAnimationChannel::Apply(const std::shared_ptr<SceneNode>& node, float)
{
    auto animation = std::dynamic_pointer_cast<KeyFramedAnimation>(animation_.lock());
    if (!animation || !node) return;
    const double duration = animation->GetDuration();
    const double t = animation->GetClampedTime() * animation->GetTicksPerSecond();
    math::Matrix pose;
    if (!transforms_->empty()) {
        pose = SampleValue<TransformKey, math::Matrix>(*transforms_, t, duration);
    } else {
        math::Vector3 translation = node->GetTranslation();
        math::Quaternion rotation = node->GetRotation();
        math::Vector3 scaling = node->GetScaling();
        // A track without keys leaves the node's rest value in place.
        if (!positions_->empty()) translation = SampleValue<VectorKey, math::Vector3>(*positions_, t, duration);
        if (!rotations_->empty()) rotation = SampleValue<QuaternionKey, math::Quaternion>(*rotations_, t, duration);
        if (!scalings_->empty()) scaling = SampleValue<VectorKey, math::Vector3>(*scalings_, t, duration);
        pose = math::Matrix::Compose(scaling, rotation, translation);
    }
    math::Matrix difference;
    // Differences let animations mix: two at weight 0.5 give L + 0.5(A - L) + 0.5(B - L) = 0.5A +
    // 0.5B.
    math::Matrix::Subtract(pose, node->GetLocalTransform(), difference);
    difference.ScaleInPlace(animation->GetWeight());
    node->AddToCurrentTransform(difference);
}

}  // namespace SceneGraph
