/*
 * Runs a whole model: it holds the node index, the animations and the draw list, and steps them
 * together. Update resets the poses, lets the animations change them and then computes world
 * transforms from the root down. Clone matches draw list, bones and animation channels to the new
 * nodes by name, so names should be unique within a model. Draw adds only the optional skeleton
 * and bounds lines, with LineState setting up the device around them; the meshes are drawn by
 * their own nodes.
 */
#include "scenegraph/model/ModelNode.h"

#include <algorithm>
#include <vector>

#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/ShaderProgram.h"
#include "scenegraph/model/Animation.h"
#include "scenegraph/model/BoneContent.h"
#include "scenegraph/model/MeshNode.h"
#include "scenegraph/model/SkinnedMesh.h"

namespace SceneGraph {

ModelNode::ModelNode(const std::string& name, std::weak_ptr<SceneNode> parent, std::weak_ptr<ModelNode> owner)
    : SceneNode(name, std::move(parent), std::move(owner), KIND_MODEL)
{
}

bool ModelNode::AddNode(const std::shared_ptr<SceneNode>& node)
{
    if (!node) return false;
    // False also for a name already taken: the first node stays, whereas AddAnimation lets a later
    // one replace it.
    return nodeIndex_.emplace(node->GetName(), node).second;
}

std::shared_ptr<SceneNode> ModelNode::FindNode(const std::string& name) const { return FindIn(nodeIndex_, name); }

void ModelNode::AddAnimation(const std::shared_ptr<Animation>& animation)
{
    if (animation) animations_[animation->GetName()] = animation;
}

std::shared_ptr<Animation> ModelNode::GetAnimation(const std::string& name) const
{
    auto hit = animations_.find(name);
    return hit == animations_.end() ? nullptr : hit->second;
}

std::shared_ptr<SceneNode> ModelNode::Clone() const
{
    auto copy = std::make_shared<ModelNode>(*this);
    CloneChildren(copy);

    // The copied index still points at the source's nodes. A node already cloned with the draw
    // list is reused by name; the others are cloned with everything below them.
    for (auto& entry : copy->nodeIndex_) {
        std::shared_ptr<SceneNode> found = copy->SceneNode::FindNode(entry.first);
        entry.second = found ? found : entry.second->Clone();
        entry.second->SetParent(copy);
    }
    // A draw-list entry shared with the hierarchy keeps its parent there, so a
    // nested mesh node still moves with its own parent in the copy.
    std::vector<const SceneNode*> shared;
    for (auto& entry : copy->MutableChildren()) {
        // A mesh node nested below another node has been cloned twice by now. The hierarchy's
        // clone is kept, as that is the one Update reaches through the node index.
        if (auto found = copy->FindNode(entry.second->GetName())) {
            entry.second = found;
            shared.push_back(found.get());
        }
    }
    for (auto& entry : copy->MutableChildren()) {
        if (std::find(shared.begin(), shared.end(), entry.second.get()) == shared.end()) entry.second->SetParent(copy);
        if (entry.second->GetKind() != KIND_MESH) continue;
        auto* meshNode = dynamic_cast<MeshNode*>(entry.second.get());
        if (!meshNode) continue;
        for (const auto& mesh : meshNode->GetMeshes()) {
            auto* skinned = dynamic_cast<SkinnedMesh*>(mesh.get());
            if (!skinned) continue;
            // Bones are rebound by name, so that the skin follows the copy's nodes and not the
            // source's.
            for (auto& bone : skinned->GetBones()) {
                auto node = bone->GetNode();
                if (!node) continue;
                if (auto target = copy->FindNode(node->GetName())) bone->SetNode(target);
            }
        }
    }

    for (auto& entry : copy->animations_) {
        entry.second = entry.second->Clone();
        // Map keys can't be changed in place, so a new map is built; a channel is dropped when its
        // node is gone or has no namesake in the copy.
        Animation::ChannelMap rekeyed;
        for (auto& channel : entry.second->GetChannelMap()) {
            auto node = channel.first.lock();
            if (!node) continue;
            if (auto target = copy->FindNode(node->GetName())) rekeyed.emplace(target, channel.second);
        }
        entry.second->GetChannelMap() = std::move(rekeyed);
    }
    return copy;
}

void ModelNode::Update(float dt)
{
    ResetPose();
    MultiplyCurrentTransform(position_);
    for (auto& entry : nodeIndex_) entry.second->ResetPose();
    // Has to come after the resets, which would wipe what the channels add, and before the world
    // transforms, which read it.
    for (auto& entry : animations_) entry.second->AdvanceTime(dt);
    // The root goes first, because the nodes' world transforms are built on it.
    UpdateWorldTransform();
    for (auto& entry : nodeIndex_) entry.second->Update(dt);
    for (const auto& entry : GetChildren()) MutableBounds().AddBox(entry.second->GetBounds());
}

void ModelNode::Draw()
{
    if (drawSkeleton_) DrawSkeleton();
    if (drawBounds_) DrawBounds();
}

namespace {

// Fixed-function lines: the bound program is set aside and lighting and
// texturing are switched off until Leave.
struct LineState {
    Render::ShaderProgram* program = nullptr;
    bool lighting = false;

    void Enter(const math::Matrix& world, const Color& color)
    {
        program = Render::device->GetBoundShader();
        if (program) program->Unbind();
        Render::device->SetMatrixMode(Render::MATRIX_WORLD);
        Render::device->PushMatrix();
        Render::device->LoadMatrix(world);
        lighting = Render::device->IsLightingEnabled();
        Render::device->EnableLighting(false);
        Render::device->EnableTexturing(false);
        Render::PushColor(color);
    }

    void Leave()
    {
        // Undoes Enter in reverse. Lighting returns to its saved state, while texturing is not
        // saved and is simply switched on.
        Render::PopColor();
        Render::device->EnableTexturing(true);
        Render::device->EnableLighting(lighting);
        Render::device->SetMatrixMode(Render::MATRIX_WORLD);
        Render::device->PopMatrix();
        if (program) program->Bind();
    }
};

}  // namespace

void ModelNode::DrawSkeleton()
{
    for (const auto& entry : nodeIndex_) DrawSkeletonLine(*entry.second, GetWorldTransform());
}

void ModelNode::DrawSkeletonLine(const SceneNode& node, const math::Matrix& parentTransform)
{
    LineState state;
    // Identity, because both line ends are already in world space.
    state.Enter(math::Matrix::Identity(), Color(255, 255, 255));
    Render::device->DrawLine(parentTransform.GetTranslation(), node.GetWorldTransform().GetTranslation());
    // The line is drawn before this recursion, since a child's Leave turns texturing back on.
    for (const auto& child : node.GetChildren()) DrawSkeletonLine(*child.second, node.GetWorldTransform());
    state.Leave();
}

void ModelNode::DrawBounds()
{
    LineState state;
    state.Enter(GetWorldTransform(), Color(255, 0, 0));
    const math::Vector3 lo = GetBounds().GetMin();
    const math::Vector3 hi = GetBounds().GetMax();
    const math::Vector3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                                {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    // Corners 0 to 3 ring the lo.z side and 4 to 7 the hi.z side; each pass draws one edge of
    // either ring and one between them, 4 * 3 = 12 in all.
    for (int i = 0; i < 4; ++i) {
        Render::device->DrawLine(c[i], c[(i + 1) % 4]);
        Render::device->DrawLine(c[4 + i], c[4 + (i + 1) % 4]);
        Render::device->DrawLine(c[i], c[4 + i]);
    }
    state.Leave();
}

}  // namespace SceneGraph
