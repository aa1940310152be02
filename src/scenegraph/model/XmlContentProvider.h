#pragma once
// Model files: one XML document read straight from disk into a model tree
// with meshes, materials, bones and key-framed animations.

#include <map>
#include <memory>
#include <string>

#include "foundation/Matrix.h"
#include "foundation/Quaternion.h"
#include "foundation/Vector3.h"
#include "foundation/XmlForward.h"

namespace SceneGraph {

class Animation;
class BoneContent;
class Material;
class Mesh;
class ModelNode;
class SceneNode;

class ContentProvider {
public:
    virtual ~ContentProvider() = default;
    // The model root, or empty.
    virtual std::shared_ptr<ModelNode> Load(const std::string& path) = 0;
};

class XmlContentProvider : public ContentProvider {
public:
    using Element = rapidxml::xml_node<char>;

    // Counts above these refuse the model before anything is allocated.
    static constexpr int kMaxVertices = 65536;
    static constexpr int kMaxFaces = 1048576;

    std::shared_ptr<ModelNode> Load(const std::string& path) override;

    static math::Matrix ReadMatrix(const Element* element);
    static math::Vector3 ReadVector3(const Element* element);
    static math::Quaternion ReadQuaternion(const Element* element);

private:
    std::shared_ptr<ModelNode> ReadModel(const Element* model);
    std::shared_ptr<SceneNode> ReadNode(const Element* element, const std::shared_ptr<SceneNode>& parent);
    void RegisterMeshNodes(const std::shared_ptr<ModelNode>& root, const std::shared_ptr<SceneNode>& node);
    std::shared_ptr<Mesh> ReadMesh(const Element* element);
    std::shared_ptr<Material> ReadMaterial(const Element* element);
    std::shared_ptr<BoneContent> ReadBone(const Element* element);
    std::shared_ptr<Animation> ReadAnimation(const Element* element, const std::shared_ptr<ModelNode>& root);
    void ReadChannel(const Element* element, const std::shared_ptr<ModelNode>& root,
                     const std::shared_ptr<Animation>& animation);
    // Notes why the model is refused; the first reason is the one logged.
    void Refuse(const std::string& reason);

    const Element* model_ = nullptr;
    std::string path_;
    std::multimap<std::string, std::shared_ptr<BoneContent>> pendingBones_;
    std::string refusal_;
};

}  // namespace SceneGraph
