/*
 * Carries meshes on a scene node: AddMesh collects them, Clone copies them along with the
 * children, and Draw runs them under the node's world matrix.
 */
#include "scenegraph/model/MeshNode.h"

#include "render/RenderDeviceImpl.h"
#include "scenegraph/model/Mesh.h"

namespace SceneGraph {

MeshNode::MeshNode(const std::string& name, std::weak_ptr<SceneNode> parent, std::weak_ptr<ModelNode> owner)
    : SceneNode(name, std::move(parent), std::move(owner), KIND_MESH)
{
}

std::shared_ptr<SceneNode> MeshNode::Clone() const
{
    auto copy = std::make_shared<MeshNode>(*this);
    CloneChildren(copy);
    for (auto& mesh : copy->meshes_) mesh = mesh->Clone();
    return copy;
}

void MeshNode::AddMesh(const std::shared_ptr<Mesh>& mesh)
{
    if (!mesh) return;
    meshes_.push_back(mesh);
    // A mesh without data is still kept; it just adds nothing to the bounds.
    if (const auto& data = mesh->GetMeshData()) MutableBounds().AddBox(data->GetBoundingBox());
}

void MeshNode::Draw()
{
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    Render::device->LoadMatrix(GetWorldTransform());
    for (const auto& mesh : meshes_) mesh->Draw();
    // Selected again so that the pop hits the world stack whatever mode a mesh's draw has left.
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PopMatrix();
}

}  // namespace SceneGraph
