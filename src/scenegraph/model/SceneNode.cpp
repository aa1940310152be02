/*
 * Keeps a tree of named nodes and carries each node's transform through three stages: local (at
 * rest), current (this frame's pose) and world. ResetPose copies local to current, callers then
 * adjust current, and Update multiplies it down the tree, so the calls must come in that order.
 * HitTest and GetWorldBounds read the world transform and so answer for the last Update.
 */
#include "scenegraph/model/SceneNode.h"

#include "render/RenderDeviceImpl.h"

namespace SceneGraph {

SceneNode::SceneNode(const std::string& name, std::weak_ptr<SceneNode> parent, std::weak_ptr<ModelNode> owner,
                     int kind)
    : kind_(kind), name_(name), parent_(std::move(parent)), ownerModel_(std::move(owner))
{
}

std::shared_ptr<SceneNode> SceneNode::Clone() const
{
    auto copy = std::make_shared<SceneNode>(*this);
    CloneChildren(copy);
    return copy;
}

void SceneNode::CloneChildren(const std::shared_ptr<SceneNode>& copy)
{
    // The copy's map starts out with the source's children; each is swapped for a clone linked to
    // the copy.
    for (auto& entry : copy->children_) {
        entry.second = entry.second->Clone();
        entry.second->SetParent(copy);
    }
}

void SceneNode::SetOwnerModel(const std::weak_ptr<ModelNode>& owner)
{
    ownerModel_ = owner;
    for (auto& entry : children_) entry.second->SetOwnerModel(owner);
}

bool SceneNode::AddChild(const std::shared_ptr<SceneNode>& child)
{
    if (!child) return false;
    // False for a name already taken. The child's parent isn't set here, and UpdateWorldTransform
    // treats a node without one as a root.
    return children_.emplace(child->GetName(), child).second;
}

std::shared_ptr<SceneNode> SceneNode::FindIn(const ChildMap& map, const std::string& name)
{
    // A match on this level wins over a deeper one.
    auto hit = map.find(name);
    if (hit != map.end()) return hit->second;
    for (const auto& entry : map)
        if (auto found = FindIn(entry.second->children_, name)) return found;
    return nullptr;
}

std::shared_ptr<SceneNode> SceneNode::FindNode(const std::string& name) const { return FindIn(children_, name); }

std::shared_ptr<SceneNode> SceneNode::RemoveChild(const std::string& name)
{
    auto hit = children_.find(name);
    if (hit == children_.end()) return nullptr;
    // Held before the erase, which may drop the last other reference.
    std::shared_ptr<SceneNode> child = hit->second;
    children_.erase(hit);
    child->parent_.reset();
    return child;
}

void SceneNode::Detach()
{
    // The returned pointer is dropped, so a node held only by its parent is destroyed here.
    if (auto parent = parent_.lock()) parent->RemoveChild(name_);
}

void SceneNode::Decompose() { local_.Decompose(scale_, rotation_, translation_); }

void SceneNode::SetLocalTransform(const math::Matrix& m)
{
    local_ = m;
    Decompose();
}

void SceneNode::MultiplyLocalTransform(const math::Matrix& m)
{
    local_ = local_ * m;
    Decompose();
}

void SceneNode::PreMultiplyLocalTransform(const math::Matrix& m)
{
    // With row vectors, m acts before the local transform here and after it in
    // MultiplyLocalTransform: for a local scaling by 3 and m moving by 1, x = 2 gives (2 + 1) * 3
    // = 9 here and 2 * 3 + 1 = 7 there.
    local_ = m * local_;
    Decompose();
}

void SceneNode::ResetPose()
{
    current_ = local_;
    for (auto& entry : children_) entry.second->ResetPose();
}

void SceneNode::UpdateWorldTransform()
{
    if (auto parent = parent_.lock())
        world_ = current_ * parent->world_;
    else
        world_ = current_;
}

void SceneNode::Update(float dt)
{
    UpdateWorldTransform();
    for (auto& entry : children_) entry.second->Update(dt);
}

BoundingBox SceneNode::GetWorldBounds() const
{
    return BoundingBox(bounds_.GetMin().Transform(world_), bounds_.GetMax().Transform(world_));
}

bool SceneNode::HitTest(const IPoint& pixel) const
{
    // Its inverse takes the ray into the node's own space, where bounds_ is axis-aligned.
    const math::Matrix m = world_ * Render::device->GetViewProjectionMatrix();
    math::Matrix inverse;
    if (!m.Inverse(inverse)) return false;
    const float w = static_cast<float>(Render::device->GetTargetWidth());
    const float h = static_cast<float>(Render::device->GetTargetHeight());
    if (w <= 0.0f || h <= 0.0f) return false;
    // Maps 0..w to -1..1: with w = 800, pixel 200 gives 2 * 200 / 800 - 1 = -0.5.
    const float nx = 2.0f * pixel.x / w - 1.0f;
    const float ny = 2.0f * pixel.y / h - 1.0f;
    const math::Vector3 nearPoint = math::Vector3(nx, ny, 0.0f).TransformCoord(inverse);
    const math::Vector3 farPoint = math::Vector3(nx, ny, 1.0f).TransformCoord(inverse);
    math::Vector3 direction = farPoint - nearPoint;
    direction.Normalize();
    return bounds_.IntersectsRay(nearPoint, direction);
}

}  // namespace SceneGraph
