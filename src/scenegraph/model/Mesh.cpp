/*
 * Keeps a mesh's vertices and indices in a MeshData and copies them into buffers on the render
 * device for drawing. The constructors only create the buffers; UpdateBuffers fills them, so it
 * has to run after SetMeshData for new data to be drawn. The buffers keep the size given at
 * construction, and a copy stops at whichever is smaller, the data or the buffer.
 */
#include "scenegraph/model/Mesh.h"

#include <algorithm>
#include <cstring>

#include "render/RenderDeviceImpl.h"
#include "scenegraph/DeviceBuffer.h"
#include "scenegraph/Material.h"
#include "scenegraph/VertexLayout.h"

namespace SceneGraph {

MeshData::MeshData(size_t vertexCapacity, size_t indexCapacity)
{
    vertices_.reserve(vertexCapacity);
    indices_.reserve(indexCapacity);
}

void MeshData::AddVertex(const MeshVertex& vertex)
{
    vertices_.push_back(vertex);
    bounds_.AddPoint(vertex.position);
}

Mesh::Mesh(uint32_t formatCode, int stride, int vertexCount, int faceCount)
    : formatCode_(formatCode), stride_(stride), vertexCount_(vertexCount), faceCount_(faceCount)
{
    // The device must exist by now. Each face takes three indices, so 10 faces make room for 30.
    vertexBuffer_ = Render::device->CreateDeviceVertexBuffer(formatCode, stride, vertexCount);
    indexBuffer_ = Render::device->CreateDeviceIndexBuffer(false, 3 * faceCount);
}

// The material is cloned but the mesh data is shared; the new buffers hold nothing of it until
// UpdateBuffers runs, as it does in Clone.
Mesh::Mesh(const Mesh& other)
    : formatCode_(other.formatCode_),
      stride_(other.stride_),
      vertexCount_(other.vertexCount_),
      faceCount_(other.faceCount_),
      material_(other.material_ ? other.material_->Clone() : nullptr),
      meshData_(other.meshData_)
{
    vertexBuffer_ = Render::device->CreateDeviceVertexBuffer(formatCode_, stride_, vertexCount_);
    indexBuffer_ = Render::device->CreateDeviceIndexBuffer(false, 3 * faceCount_);
}

std::shared_ptr<Mesh> Mesh::Create(int vertexCount, int faceCount)
{
    return std::make_shared<Mesh>(FVF_MESH, 32, vertexCount, faceCount);
}

std::shared_ptr<Mesh> Mesh::Clone()
{
    // Makes a plain Mesh whatever the dynamic type, so a derived mesh needs its own override.
    auto copy = std::make_shared<Mesh>(*this);
    copy->UpdateBuffers();
    return copy;
}

void Mesh::CopyIndices()
{
    if (!meshData_ || !indexBuffer_) return;
    const auto& indices = meshData_->GetIndices();
    const size_t count = std::min<size_t>(indices.size(), indexBuffer_->GetCount());
    if (count == 0) return;
    void* target = indexBuffer_->Lock();
    if (!target) return;
    std::memcpy(target, indices.data(), count * sizeof(uint16_t));
    indexBuffer_->Unlock();
}

void Mesh::UpdateBuffers()
{
    if (!meshData_) return;
    const auto& vertices = meshData_->GetVertices();
    if (vertexBuffer_) {
        const size_t count = std::min<size_t>(vertices.size(), vertexBuffer_->GetCount());
        if (count > 0) {
            if (void* target = vertexBuffer_->Lock()) {
                // Copies whole MeshVertex records, so this suits a buffer with the 32-byte stride
                // that Create uses.
                std::memcpy(target, vertices.data(), count * sizeof(MeshVertex));
                vertexBuffer_->Unlock();
            }
        }
    }
    CopyIndices();
}

void Mesh::DrawPlain()
{
    if (Render::device->IsPickPending())
        Render::device->EnableLighting(false);
    else if (material_)
        Render::device->SetMaterial(material_);
    Render::device->UseColorAsTextureFactor();
    if (vertexBuffer_ && indexBuffer_) Render::device->DrawDeviceBufferIndexed(3, vertexBuffer_, indexBuffer_);
}

void Mesh::Draw() { DrawPlain(); }

}  // namespace SceneGraph
