/*
 * Declares the channel that holds a node's position, rotation, scaling and whole-matrix tracks.
 * Keys are appended through the Add methods, put in order by SortKeys and read by Apply, which
 * gets its time and weight through a link to the animation.
 */
#pragma once
// The keys of one animated node. Copies share the key vectors; applying adds
// weight x (sampled pose - rest pose) to the node's current transform.

#include <memory>
#include <vector>

#include "foundation/Matrix.h"
#include "foundation/Quaternion.h"
#include "foundation/Vector3.h"
#include "scenegraph/model/Animation.h"

namespace SceneGraph {

class KeyFramedAnimationChannel : public AnimationChannel {
public:
    struct VectorKey {
        double time;
        math::Vector3 value;
    };
    struct QuaternionKey {
        double time;
        math::Quaternion value;
    };
    // Keys of this kind win: when a channel has any, Apply ignores its other three tracks.
    struct TransformKey {
        double time;
        math::Matrix value;
    };

    KeyFramedAnimationChannel(const std::string& name, std::weak_ptr<Animation> animation);
    // A key added or sorted through one copy therefore shows in the others too; only the animation
    // link is separate.
    KeyFramedAnimationChannel(const KeyFramedAnimationChannel&) = default;

    std::shared_ptr<AnimationChannel> Clone() const override;
    void Apply(const std::shared_ptr<SceneNode>& node, float delta) override;

    // A cloned channel keeps following the source's animation until this is called.
    void SetAnimation(std::weak_ptr<Animation> animation) { animation_ = std::move(animation); }
    std::shared_ptr<Animation> GetAnimation() const { return animation_.lock(); }
    void AddPositionKey(double time, const math::Vector3& value) { positions_->push_back({time, value}); }
    void AddRotationKey(double time, const math::Quaternion& value) { rotations_->push_back({time, value}); }
    void AddScalingKey(double time, const math::Vector3& value) { scalings_->push_back({time, value}); }
    void AddTransformKey(double time, const math::Matrix& value) { transforms_->push_back({time, value}); }
    void SortKeys();

    const std::shared_ptr<std::vector<VectorKey>>& GetPositionKeys() const { return positions_; }
    const std::shared_ptr<std::vector<QuaternionKey>>& GetRotationKeys() const { return rotations_; }
    const std::shared_ptr<std::vector<VectorKey>>& GetScalingKeys() const { return scalings_; }
    const std::shared_ptr<std::vector<TransformKey>>& GetTransformKeys() const { return transforms_; }

private:
    // Weak, so the channel doesn't keep its animation alive; once that is gone, GetAnimation
    // returns null and Apply does nothing.
    std::weak_ptr<Animation> animation_;
    std::shared_ptr<std::vector<VectorKey>> positions_;
    std::shared_ptr<std::vector<QuaternionKey>> rotations_;
    std::shared_ptr<std::vector<VectorKey>> scalings_;
    std::shared_ptr<std::vector<TransformKey>> transforms_;
};

}  // namespace SceneGraph
