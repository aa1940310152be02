/*
 * Separates a mesh's data in memory from its device buffers: MeshData collects vertices, indices
 * and bounds, and Mesh pairs such data with a material and two buffers of fixed size. A mesh is
 * built with its counts, given data and a material, filled with UpdateBuffers and then drawn;
 * derived meshes can replace the upload, the draw and the clone.
 */
#pragma once
// Triangle meshes: vertices and 16-bit indices in memory, copied into the
// device's buffers and drawn as an indexed triangle list.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/Vector3.h"
#include "scenegraph/model/BoundingBox.h"

namespace SceneGraph {

class DeviceBuffer;
class Material;

struct MeshVertex {
    math::Vector3 position;
    math::Vector3 normal;
    float u = 0.0f;
    float v = 0.0f;
};
// UpdateBuffers copies the structs byte for byte, so a new or resized field would shift what the
// device reads: 12 + 12 + 4 + 4 = 32.
static_assert(sizeof(MeshVertex) == 32, "the plain vertex buffer takes MeshVertex unchanged");
static_assert(offsetof(MeshVertex, normal) == 12 && offsetof(MeshVertex, u) == 24 && offsetof(MeshVertex, v) == 28,
              "plain layout offsets");

class MeshData {
public:
    MeshData() = default;
    MeshData(size_t vertexCapacity, size_t indexCapacity);

    void AddVertex(const MeshVertex& vertex);
    // Sixteen bits reach vertices 0 to 65535; the index isn't checked against the vertex count.
    void AddIndex(uint16_t index) { indices_.push_back(index); }
    const std::vector<MeshVertex>& GetVertices() const { return vertices_; }
    const std::vector<uint16_t>& GetIndices() const { return indices_; }
    const BoundingBox& GetBoundingBox() const { return bounds_; }

private:
    std::vector<MeshVertex> vertices_;
    std::vector<uint16_t> indices_;
    BoundingBox bounds_;
};

class Mesh {
public:
    Mesh(uint32_t formatCode, int stride, int vertexCount, int faceCount);
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;
    virtual ~Mesh() = default;

    virtual std::shared_ptr<Mesh> Clone();
    virtual void UpdateBuffers();
    virtual void Draw();

    static std::shared_ptr<Mesh> Create(int vertexCount, int faceCount);

    const std::shared_ptr<DeviceBuffer>& GetVertexBuffer() const { return vertexBuffer_; }
    const std::shared_ptr<DeviceBuffer>& GetIndexBuffer() const { return indexBuffer_; }
    const std::shared_ptr<Material>& GetMaterial() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
    const std::shared_ptr<MeshData>& GetMeshData() const { return meshData_; }
    // Only swaps the pointer; the device buffers keep their old contents until UpdateBuffers.
    void SetMeshData(std::shared_ptr<MeshData> data) { meshData_ = std::move(data); }
    int GetStride() const { return stride_; }
    int GetVertexCount() const { return vertexCount_; }
    int GetFaceCount() const { return faceCount_; }

protected:
    // The plain draw: material (unless picking), then the indexed triangles.
    void DrawPlain();
    void CopyIndices();
    uint32_t FormatCode() const { return formatCode_; }

private:
    uint32_t formatCode_;
    int stride_;
    int vertexCount_;
    int faceCount_;
    std::shared_ptr<DeviceBuffer> vertexBuffer_;
    std::shared_ptr<DeviceBuffer> indexBuffer_;
    std::shared_ptr<Material> material_;
    // Shared between a mesh and its copies, so a change to the data reaches each of them at its
    // next UpdateBuffers.
    std::shared_ptr<MeshData> meshData_;
};

}  // namespace SceneGraph
