/*
 * Bends meshes by their bones in three ways: the device blends from a matrix palette, the
 * processor writes finished vertices, or a shader program blends from bone constants.
 * UpdateBuffers prepares what depends on the mesh data and the bone list, and Draw then reads the
 * bone nodes' world transforms. Those transforms must therefore be current before Draw, and
 * UpdateBuffers must run again after bones or weights change. The first two ways share the palette
 * and its change count, while the shader way computes its constants directly.
 */
#include "scenegraph/model/SkinnedMesh.h"

#include <algorithm>
#include <cstring>

#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/ShaderProgram.h"
#include "scenegraph/DeviceBuffer.h"
#include "scenegraph/VertexLayout.h"
#include "scenegraph/model/BoneContent.h"
#include "scenegraph/model/SceneNode.h"

namespace SceneGraph {

namespace {

// Goes through memcpy because out is a plain byte buffer, with no promise that the offset is
// aligned for a float.
void PutFloat(uint8_t* out, int offset, float value) { std::memcpy(out + offset, &value, sizeof value); }

}  // namespace

SkinnedMesh::SkinnedMesh(uint32_t formatCode, int stride, int vertexCount, int faceCount)
    : Mesh(formatCode, stride, vertexCount, faceCount)
{
}

std::shared_ptr<SkinnedMesh> SkinnedMesh::Create(int vertexCount, int faceCount)
{
    // The 48 bytes are position 12, three weights 12, four bone indices 4, normal 12 and texture
    // coordinates 8.
    return std::make_shared<SkinnedMesh>(FVF_SKINNED_MESH, 48, vertexCount, faceCount);
}

// Replaces the pointers, not the records behind them, so another mesh holding the old pointers
// keeps the old records unchanged.
void SkinnedMesh::GiveFreshBones()
{
    for (auto& bone : bones_) bone = bone->Clone();
}

std::shared_ptr<Mesh> SkinnedMesh::Clone()
{
    // The copy takes over the existing bone pointers and this mesh then gets clones. Copying must
    // come first, or both meshes would share the fresh records. A bone pointer obtained before the
    // call belongs to the copy afterwards.
    auto copy = std::make_shared<SkinnedMesh>(*this);
    GiveFreshBones();
    copy->UpdateBuffers();
    return copy;
}

math::Matrix SkinnedMesh::BoneMatrix(const BoneContent& bone)
{
    if (auto node = bone.GetNode()) return bone.GetOffset() * node->GetWorldTransform();
    return bone.GetOffset();
}

// Recomputes each bone's matrix and counts those that differ from the last call. A new slot starts
// as identity, so a bone whose first matrix is identity counts as unchanged.
void SkinnedMesh::UpdatePalette()
{
    changedCount_ = 0;
    ResizePalettes();
    for (size_t i = 0; i < bones_.size(); ++i) {
        palette_[i] = BoneMatrix(*bones_[i]);
        if (palette_[i] != previousPalette_[i]) {
            ++changedCount_;
            previousPalette_[i] = palette_[i];
        }
    }
}

void SkinnedMesh::ResizePalettes()
{
    palette_.resize(bones_.size(), math::Matrix::Identity());
    previousPalette_.resize(bones_.size(), math::Matrix::Identity());
}

// Turns the per-bone weight lists into per-vertex lists. If bone 0 holds (5, 0.25) and bone 2
// holds (5, 0.75), entry 5 becomes (0, 0.25), (2, 0.75). Weights for vertices outside the buffer
// are dropped, and without a buffer the result is empty.
SkinnedMesh::Influences SkinnedMesh::BuildInfluences() const
{
    const auto& vb = GetVertexBuffer();
    const int count = vb ? static_cast<int>(vb->GetCount()) : 0;
    Influences influences(static_cast<size_t>(count));
    for (size_t i = 0; i < bones_.size(); ++i)
        for (const auto& weight : bones_[i]->GetWeights())
            if (weight.first >= 0 && weight.first < count)
                influences[static_cast<size_t>(weight.first)].emplace_back(static_cast<int>(i), weight.second);
    return influences;
}

void SkinnedMesh::WriteBlendVertex(uint8_t* out, uint32_t formatCode, const MeshVertex& vertex,
                                   const std::vector<std::pair<int, float>>& influences)
{
    const VertexLayout* layout = FindVertexLayout(formatCode);
    if (!layout || layout->boneIndexOffset < 0) return;
    // Clearing the whole vertex leaves zero in the index and weight slots that have no influence.
    std::memset(out, 0, static_cast<size_t>(layout->stride));
    PutFloat(out, 0, vertex.position.x);
    PutFloat(out, 4, vertex.position.y);
    PutFloat(out, 8, vertex.position.z);
    // Takes the first four in bone order, not the four heaviest.
    const size_t used = std::min<size_t>(4, influences.size());
    for (size_t e = 0; e < used; ++e) {
        out[layout->boneIndexOffset + static_cast<int>(e)] = static_cast<uint8_t>(influences[e].first & 0xFF);
        // A layout with three weights still stores the fourth influence's bone index, but not its
        // weight.
        if (static_cast<int>(e) < layout->weightCount)
            PutFloat(out, 12 + 4 * static_cast<int>(e), influences[e].second);
    }
    PutFloat(out, layout->normalOffset, vertex.normal.x);
    PutFloat(out, layout->normalOffset + 4, vertex.normal.y);
    PutFloat(out, layout->normalOffset + 8, vertex.normal.z);
    PutFloat(out, layout->uvOffset, vertex.u);
    // The shader layout carries the flipped v: the program ignores the texture matrix.
    PutFloat(out, layout->uvOffset + 4, formatCode == FVF_GPU_SKINNED_MESH ? 1.0f - vertex.v : vertex.v);
}

MeshVertex SkinnedMesh::BlendVertex(const MeshVertex& vertex, const std::vector<std::pair<int, float>>& influences,
                                    const std::vector<math::Matrix>& palette)
{
    MeshVertex result = vertex;
    bool any = false;
    math::Matrix m = math::Matrix::Zero();
    for (const auto& influence : influences) {
        // A bone outside the palette is skipped. If that leaves no influence at all, the vertex is
        // returned as it came, since the zero matrix would collapse it.
        if (influence.first < 0 || static_cast<size_t>(influence.first) >= palette.size()) continue;
        math::Matrix scaled;
        math::Matrix::MultiplyScalar(palette[static_cast<size_t>(influence.first)], influence.second, scaled);
        m.AddInPlace(scaled);
        any = true;
    }
    if (!any) return result;
    result.position = vertex.position.Transform(m);
    result.normal = vertex.normal.TransformNormal(m);
    // The weighted sum of matrices need not keep lengths, so the normal is brought back to unit
    // length.
    result.normal.Normalize();
    return result;
}

void SkinnedMesh::UpdateBuffers()
{
    ResizePalettes();
    const auto& data = GetMeshData();
    if (!data) return;
    const Influences influences = BuildInfluences();
    const auto& vb = GetVertexBuffer();
    if (vb) {
        const auto& vertices = data->GetVertices();
        // The influence list has one entry per buffer vertex, so this limit also keeps
        // influences[j] in range.
        const size_t count = std::min<size_t>(vertices.size(), vb->GetCount());
        if (count > 0) {
            if (auto* out = static_cast<uint8_t*>(vb->Lock())) {
                for (size_t j = 0; j < count; ++j)
                    WriteBlendVertex(out + j * static_cast<size_t>(GetStride()), FormatCode(), vertices[j],
                                     influences[j]);
                vb->Unlock();
            }
        }
    }
    CopyIndices();
}

void SkinnedMesh::Draw()
{
    UpdatePalette();
    Render::device->SetBoneMatrices(palette_);
    Render::device->EnableVertexBlending(true);
    DrawPlain();
    Render::device->EnableVertexBlending(false);
}

// --- processor blending

SoftwareSkinnedMesh::SoftwareSkinnedMesh(int vertexCount, int faceCount)
    : SkinnedMesh(FVF_MESH, 32, vertexCount, faceCount)
{
}

// Leaves written_ false and the blend count at zero, so the copy's first Skin can't be skipped as
// unchanged.
SoftwareSkinnedMesh::SoftwareSkinnedMesh(const SoftwareSkinnedMesh& other)
    : SkinnedMesh(other), influences_(other.influences_)
{
}

std::shared_ptr<SoftwareSkinnedMesh> SoftwareSkinnedMesh::Create(int vertexCount, int faceCount)
{
    return std::make_shared<SoftwareSkinnedMesh>(vertexCount, faceCount);
}

std::shared_ptr<Mesh> SoftwareSkinnedMesh::Clone()
{
    auto copy = std::make_shared<SoftwareSkinnedMesh>(*this);
    GiveFreshBones();
    copy->UpdateBuffers();
    return copy;
}

void SoftwareSkinnedMesh::UpdateBuffers()
{
    ResizePalettes();
    if (!GetMeshData()) return;
    influences_ = BuildInfluences();
    // Vertices aren't written here; clearing the flag makes the next Skin blend them even if no
    // bone has moved.
    written_ = false;
    CopyIndices();
}

void SoftwareSkinnedMesh::Skin()
{
    UpdatePalette();
    // UpdatePalette has to run first, as it sets the count tested here. The flag covers the first
    // blend, when every bone may still equal its identity start value.
    if (GetChangedCount() == 0 && written_) return;
    const auto& data = GetMeshData();
    const auto& vb = GetVertexBuffer();
    if (!data || !vb) return;
    auto* out = vb->LockAs<MeshVertex>();
    if (!out) return;
    const auto& vertices = data->GetVertices();
    const size_t count = std::min({vertices.size(), static_cast<size_t>(vb->GetCount()), influences_.size()});
    for (size_t j = 0; j < count; ++j) out[j] = BlendVertex(vertices[j], influences_[j], GetPalette());
    vb->Unlock();
    written_ = true;
    ++blendCount_;
}

void SoftwareSkinnedMesh::Draw()
{
    Skin();
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    // The blended vertices already hold the bones' world transforms.
    Render::device->LoadMatrix(math::Matrix::Identity());
    DrawPlain();
    // The mode is chosen again so that the pop acts on the world stack, whatever mode DrawPlain
    // left behind.
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PopMatrix();
}

// --- shader blending

GPUSkinnedMesh::GPUSkinnedMesh(int vertexCount, int faceCount)
    : SkinnedMesh(FVF_GPU_SKINNED_MESH, 52, vertexCount, faceCount),
      shader_(Core::resourceManager.GetShader("SkinningDefault"))
{
}

std::shared_ptr<GPUSkinnedMesh> GPUSkinnedMesh::Create(int vertexCount, int faceCount)
{
    return std::make_shared<GPUSkinnedMesh>(vertexCount, faceCount);
}

std::shared_ptr<Mesh> GPUSkinnedMesh::Clone()
{
    auto copy = std::make_shared<GPUSkinnedMesh>(*this);
    GiveFreshBones();
    copy->UpdateBuffers();
    return copy;
}

// Reserves 12 floats per bone, so 3 bones take 36. Draw goes by the count stored here, and a bone
// added later isn't sent until this runs again.
void GPUSkinnedMesh::UpdateBuffers()
{
    boneCount_ = static_cast<int>(GetBones().size());
    boneConstants_.assign(static_cast<size_t>(boneCount_) * 12, 0.0f);
    SkinnedMesh::UpdateBuffers();
}

void GPUSkinnedMesh::Draw()
{
    const auto& bones = GetBones();
    for (int i = 0; i < boneCount_ && static_cast<size_t>(i) < bones.size(); ++i) {
        const math::Matrix m = BoneMatrix(*bones[static_cast<size_t>(i)]);
        float* c = &boneConstants_[static_cast<size_t>(i) * 12];
        // Stores the first three columns one after another and drops the fourth, which is 0, 0, 0,
        // 1 for an affine row-vector matrix. The x translation m[3][0] thus lands in c[3].
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 4; ++row) c[column * 4 + row] = m.m[row][column];
    }
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    Render::device->LoadMatrix(math::Matrix::Identity());
    Render::ShaderProgram* bound = Render::device->GetBoundShader();
    // A program the caller has already bound takes precedence and stays bound afterwards; only
    // this mesh's own program is bound and unbound here.
    Render::ShaderProgram* program = bound ? bound : shader_;
    if (!bound && program) program->Bind();
    if (program) {
        if (program->HasVertexConstant("mViewProj")) {
            const math::Matrix viewProjection = Render::device->GetViewProjectionMatrix();
            program->SetVertexConstant("mViewProj", viewProjection, 16);
        }
        if (program->HasVertexConstant("mBonesArray") && boneCount_ > 0)
            program->SetVertexConstant("mBonesArray", boneConstants_.data(), 12 * boneCount_);
    }
    DrawPlain();
    if (!bound && program) program->Unbind();
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PopMatrix();
}

}  // namespace SceneGraph
