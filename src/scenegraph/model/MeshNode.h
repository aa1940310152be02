#pragma once

#include <vector>

#include "scenegraph/model/SceneNode.h"

namespace SceneGraph {

class Mesh;

// A node that carries meshes and draws them under its world transform.
class MeshNode : public SceneNode {
public:
    MeshNode(const std::string& name, std::weak_ptr<SceneNode> parent, std::weak_ptr<ModelNode> owner);

    std::shared_ptr<SceneNode> Clone() const override;
    int GetType() const override { return 4; }
    void Draw() override;

    // Appends a mesh that has data and grows the bounds by its box.
    void AddMesh(const std::shared_ptr<Mesh>& mesh);
    const std::vector<std::shared_ptr<Mesh>>& GetMeshes() const { return meshes_; }

private:
    std::vector<std::shared_ptr<Mesh>> meshes_;
};

}  // namespace SceneGraph
