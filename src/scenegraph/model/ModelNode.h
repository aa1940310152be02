#pragma once

#include "scenegraph/model/SceneNode.h"

namespace SceneGraph {

class Animation;

// The root of one model. Its children map is the flat draw list of the
// model's mesh nodes; the hierarchy hangs below the node index.
class ModelNode : public SceneNode {
public:
    using AnimationMap = std::map<std::string, std::shared_ptr<Animation>>;

    ModelNode(const std::string& name, std::weak_ptr<SceneNode> parent, std::weak_ptr<ModelNode> owner);

    // The deep copy: nodes, animations and skin bindings of its own.
    std::shared_ptr<SceneNode> Clone() const override;
    int GetType() const override { return 16; }
    void Update(float dt) override;
    void Draw() override;

    bool AddNode(const std::shared_ptr<SceneNode>& node);
    std::shared_ptr<SceneNode> FindNode(const std::string& name) const;
    const ChildMap& GetNodeIndex() const { return nodeIndex_; }

    void AddAnimation(const std::shared_ptr<Animation>& animation);
    std::shared_ptr<Animation> GetAnimation(const std::string& name) const;
    const AnimationMap& GetAnimations() const { return animations_; }

    void SetDrawSkeleton(bool on) { drawSkeleton_ = on; }
    void SetDrawBounds(bool on) { drawBounds_ = on; }
    void DrawSkeleton();
    void DrawBounds();

    // Applied to the root's current transform right after its reset.
    void SetPositionMatrix(const math::Matrix& m) { position_ = m; }

private:
    void DrawSkeletonLine(const SceneNode& node, const math::Matrix& parentTransform);

    ChildMap nodeIndex_;
    AnimationMap animations_;
    bool drawSkeleton_ = false;
    bool drawBounds_ = false;
    math::Matrix position_;
};

}  // namespace SceneGraph
