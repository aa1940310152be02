/*
 * Holds one node's place in the tree and its pose, which is kept as three matrices: local, current
 * and world. The local matrix has its translation, rotation and scaling stored beside it, while
 * the world matrix is a stored result. The inline setters of the current matrix don't touch the
 * world matrix, so a new pose shows in GetWorldTransform only once the world matrix has been
 * recomputed. Children are held by shared pointers, parent and owner by weak ones, so whoever
 * holds a root keeps its subtree alive.
 */
#pragma once
// A named transform node of a model tree. A child's world transform is its
// current transform times its parent's world transform (row vectors).

#include <map>
#include <memory>
#include <string>

#include "foundation/IPoint.h"
#include "foundation/Matrix.h"
#include "foundation/Quaternion.h"
#include "foundation/Vector3.h"
#include "scenegraph/model/BoundingBox.h"

namespace SceneGraph {

class ModelNode;

class SceneNode {
public:
    enum Kind { KIND_NODE = 1, KIND_MESH = 2, KIND_MODEL = 3 };
    using ChildMap = std::map<std::string, std::shared_ptr<SceneNode>>;

    SceneNode(const std::string& name, std::weak_ptr<SceneNode> parent, std::weak_ptr<ModelNode> owner,
              int kind = KIND_NODE);
    // Memberwise copying shares the children: both maps point to the same nodes, whose parent
    // links still name the source. CloneChildren exists to give a copy children of its own.
    SceneNode(const SceneNode&) = default;
    SceneNode& operator=(const SceneNode&) = default;
    virtual ~SceneNode() = default;

    virtual std::shared_ptr<SceneNode> Clone() const;
    virtual int GetType() const { return 0; }
    virtual void Update(float dt);
    virtual void Draw() {}

    int GetKind() const { return kind_; }
    const std::string& GetName() const { return name_; }
    const ChildMap& GetChildren() const { return children_; }
    std::shared_ptr<SceneNode> GetParent() const { return parent_.lock(); }
    // Changes the back link alone; no parent's child map is updated here.
    void SetParent(const std::weak_ptr<SceneNode>& parent) { parent_ = parent; }
    std::shared_ptr<ModelNode> GetOwnerModel() const { return ownerModel_.lock(); }
    // On this node and its whole subtree.
    void SetOwnerModel(const std::weak_ptr<ModelNode>& owner);

    bool AddChild(const std::shared_ptr<SceneNode>& child);
    std::shared_ptr<SceneNode> FindNode(const std::string& name) const;
    std::shared_ptr<SceneNode> RemoveChild(const std::string& name);
    void Detach();

    void SetLocalTransform(const math::Matrix& m);
    void MultiplyLocalTransform(const math::Matrix& m);
    void PreMultiplyLocalTransform(const math::Matrix& m);
    const math::Matrix& GetLocalTransform() const { return local_; }
    const math::Vector3& GetTranslation() const { return translation_; }
    const math::Quaternion& GetRotation() const { return rotation_; }
    const math::Vector3& GetScaling() const { return scale_; }

    void SetCurrentTransform(const math::Matrix& m) { current_ = m; }
    void MultiplyCurrentTransform(const math::Matrix& m) { current_ = current_ * m; }
    // With row vectors the left factor acts first, so m applies before the current transform here
    // and after it in MultiplyCurrentTransform.
    void PreMultiplyCurrentTransform(const math::Matrix& m) { current_ = m * current_; }
    void AddToCurrentTransform(const math::Matrix& m) { current_.AddInPlace(m); }
    const math::Matrix& GetCurrentTransform() const { return current_; }
    void ResetPose();
    void UpdateWorldTransform();
    const math::Matrix& GetWorldTransform() const { return world_; }

    const BoundingBox& GetBounds() const { return bounds_; }
    void SetBounds(const BoundingBox& box) { bounds_ = box; }
    BoundingBox GetWorldBounds() const;
    // Pixel of the render target; the ray runs from the near to the far plane.
    bool HitTest(const IPoint& pixel) const;

protected:
    // Steps shared by every clone: children cloned and re-parented to `copy`.
    static void CloneChildren(const std::shared_ptr<SceneNode>& copy);
    static std::shared_ptr<SceneNode> FindIn(const ChildMap& map, const std::string& name);
    ChildMap& MutableChildren() { return children_; }
    BoundingBox& MutableBounds() { return bounds_; }

private:
    void Decompose();

    int kind_;
    std::string name_;
    std::weak_ptr<SceneNode> parent_;
    // Keyed by name, so two children of one node can't share a name, and iteration runs in name
    // order, not insertion order.
    ChildMap children_;
    std::weak_ptr<ModelNode> ownerModel_;
    math::Matrix local_;
    math::Vector3 translation_{0.0f};
    math::Quaternion rotation_{0.0f, 0.0f, 0.0f, 1.0f};
    math::Vector3 scale_{0.0f};
    math::Matrix current_;
    math::Matrix world_;
    BoundingBox bounds_;
};

}  // namespace SceneGraph
