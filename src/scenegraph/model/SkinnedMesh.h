#pragma once
// Meshes bent by bones. Each bone's palette matrix is its offset times its
// node's world transform; a bone whose node is gone moves by its offset alone.

#include <string>
#include <utility>
#include <vector>

#include "foundation/Matrix.h"
#include "scenegraph/model/Mesh.h"

namespace Render {
class ShaderProgram;
}

namespace SceneGraph {

class BoneContent;

// Fixed-function indexed blending, 48-byte vertices with three weights.
class SkinnedMesh : public Mesh {
public:
    using Influences = std::vector<std::vector<std::pair<int, float>>>;

    SkinnedMesh(uint32_t formatCode, int stride, int vertexCount, int faceCount);
    SkinnedMesh(const SkinnedMesh& other) = default;

    static std::shared_ptr<SkinnedMesh> Create(int vertexCount, int faceCount);

    std::shared_ptr<Mesh> Clone() override;
    void UpdateBuffers() override;
    void Draw() override;

    void AddBone(const std::shared_ptr<BoneContent>& bone) { bones_.push_back(bone); }
    std::vector<std::shared_ptr<BoneContent>>& GetBones() { return bones_; }
    void UpdatePalette();
    const std::vector<math::Matrix>& GetPalette() const { return palette_; }
    int GetChangedCount() const { return changedCount_; }

    // A bone's matrix now: offset x node world, or the offset when the node is gone.
    static math::Matrix BoneMatrix(const BoneContent& bone);
    // One vertex in the 48-byte (three weights) or 52-byte (four weights,
    // 1 - v) layout; at most four influences, bone indices cut to 8 bits.
    static void WriteBlendVertex(uint8_t* out, uint32_t formatCode, const MeshVertex& vertex,
                                 const std::vector<std::pair<int, float>>& influences);
    // The sum of palette[bone] x weight over every influence applied to the
    // vertex; without influences the vertex keeps its rest pose.
    static MeshVertex BlendVertex(const MeshVertex& vertex, const std::vector<std::pair<int, float>>& influences,
                                  const std::vector<math::Matrix>& palette);

protected:
    void ResizePalettes();
    // (bone, weight) per vertex of the vertex buffer, in bone order.
    Influences BuildInfluences() const;
    // Gives the new bone records to this mesh after a copy took the old ones.
    void GiveFreshBones();

private:
    std::vector<std::shared_ptr<BoneContent>> bones_;
    std::vector<math::Matrix> palette_;
    std::vector<math::Matrix> previousPalette_;
    int changedCount_ = 0;
};

// Blends on the processor into a plain 32-byte vertex buffer.
class SoftwareSkinnedMesh : public SkinnedMesh {
public:
    SoftwareSkinnedMesh(int vertexCount, int faceCount);
    SoftwareSkinnedMesh(const SoftwareSkinnedMesh& other);

    static std::shared_ptr<SoftwareSkinnedMesh> Create(int vertexCount, int faceCount);

    std::shared_ptr<Mesh> Clone() override;
    void UpdateBuffers() override;
    void Draw() override;
    void Skin();
    // Times the vertices were blended, for callers that watch the cost.
    int GetBlendCount() const { return blendCount_; }

private:
    Influences influences_;
    bool written_ = false;
    int blendCount_ = 0;
};

// Blends in the "SkinningDefault" program, 52-byte vertices holding 1 - v.
class GPUSkinnedMesh : public SkinnedMesh {
public:
    GPUSkinnedMesh(int vertexCount, int faceCount);
    GPUSkinnedMesh(const GPUSkinnedMesh& other) = default;

    static std::shared_ptr<GPUSkinnedMesh> Create(int vertexCount, int faceCount);

    std::shared_ptr<Mesh> Clone() override;
    void UpdateBuffers() override;
    void Draw() override;
    const std::vector<float>& GetBoneConstants() const { return boneConstants_; }

private:
    Render::ShaderProgram* shader_;
    std::vector<float> boneConstants_;
    int boneCount_ = 0;
};

}  // namespace SceneGraph
