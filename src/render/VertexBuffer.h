#pragma once
// Dynamic geometry: Render::Vertex records kept in memory and mirrored into a
// GL buffer through the render device, filled quad by quad and drawn as a
// triangle list. VertexBuffer spends six vertices on a quad, VertexBufferIndexed
// four vertices and six 16-bit indices (so at most 16384 quads).
//
// Quad corners come in strip order: p1 top-left, p2 top-right, p3 bottom-left,
// p4 bottom-right, with the UV rectangle's (uStart, vStart) at p1. Counts and
// positions are checked against the lists: writes outside them are ignored.

#include <cstdint>
#include <vector>

#include "foundation/Color.h"
#include "foundation/Vector3.h"
#include "render/Vertex.h"

class VertexBuffer {
public:
    VertexBuffer() = default;
    // Copies the counts and vertices; a source with a device buffer gives the
    // copy a device buffer of its own, filled with all vertices.
    VertexBuffer(const VertexBuffer& other);
    VertexBuffer& operator=(const VertexBuffer&) = delete;
    virtual ~VertexBuffer();

    // vertex count = n, the list resized to n, the device buffer re-created.
    void Resize(int vertexCount);
    virtual void ResizeQuads(int quadCount);

    void SetQuad(int n, const math::Vector3& p1, const math::Vector3& p2, const math::Vector3& p3,
                 const math::Vector3& p4, const Color& c1, const Color& c2, const Color& c3, const Color& c4,
                 float uStart, float uEnd, float vStart, float vEnd);
    void SetQuadOneColor(int n, const math::Vector3& p1, const math::Vector3& p2, const math::Vector3& p3,
                         const math::Vector3& p4, const Color& color, float uStart, float uEnd, float vStart,
                         float vEnd);
    // A w x h rectangle centred on (cx, cy), rotated by angle (radians); the
    // rectangle and UVs pass through the bound texture's UV mapping first.
    void SetRotatedQuad(int n, float cx, float cy, float width, float height, float angle, const Color& color,
                        float uStart, float uEnd, float vStart, float vEnd);
    void SetRotatedQuadFullUV(int n, float cx, float cy, float width, float height, float angle,
                              const Color& color);
    virtual void SetRectQuad(int n, float x, float y, float width, float height, const Color& color);

    // Uploads count vertices (<= 0 or too many: all) and clears the dirty flag.
    virtual void UploadCount(int count);
    virtual void Draw(int count);

    // Copies vertex count records from memory.
    void SetVertices(const Render::Vertex* vertices);
    void SetVertex(int i, float x, float y, float z, uint32_t argb, float u, float v);
    // All vertices to the device; the dirty flag stays.
    void Upload();
    // Draws in the device's current colour's alpha (vertex alpha x alpha / 255).
    void DrawTinted();

    bool IsDirty() const { return dirty_; }
    void SetDirty(bool dirty) { dirty_ = dirty; }
    int GetVertexCount() const { return vertexCount_; }
    // Lowered to draw only the first vertices; kept within the list.
    void SetVertexCount(int count);
    int GetPrimitiveCount() const { return primitiveCount_; }
    void SetPrimitiveCount(int count) { primitiveCount_ = count; }
    const std::vector<Render::Vertex>& GetVertices() const { return vertices_; }
    std::vector<Render::Vertex>& GetVertices() { return vertices_; }

    // The device's buffer (a GL name, 0 for none), the vertices it holds and
    // the device binding it was made under (names of an earlier one are stale).
    unsigned GetDeviceBuffer() const { return deviceBuffer_; }
    int GetDeviceBufferVertices() const { return deviceBufferVertices_; }
    unsigned GetDeviceBufferGeneration() const { return deviceBufferGeneration_; }
    void SetDeviceBuffer(unsigned buffer, int vertices, unsigned generation)
    {
        deviceBuffer_ = buffer;
        deviceBufferVertices_ = vertices;
        deviceBufferGeneration_ = generation;
    }

protected:
    // Writes quad n from its four corners in strip order.
    virtual void StoreQuad(int n, const Render::Vertex (&corners)[4]);
    void StoreRotatedQuad(int n, float cx, float cy, float width, float height, float scaleX, float scaleY,
                          float angle, const Color& color, float uStart, float uEnd, float vStart, float vEnd);

private:
    bool dirty_ = true;
    unsigned deviceBuffer_ = 0;
    int deviceBufferVertices_ = 0;
    unsigned deviceBufferGeneration_ = 0;
    int vertexCount_ = 0;
    int primitiveCount_ = 0;
    std::vector<Render::Vertex> vertices_;
};

class VertexBufferIndexed : public VertexBuffer {
public:
    // Quads the 16-bit indices can address; setters ignore later ones.
    static constexpr int MaxQuads = 16384;

    VertexBufferIndexed() = default;
    // The copy gets its own device index buffer when the source has one, not
    // filled (the owner uploads before drawing).
    VertexBufferIndexed(const VertexBufferIndexed& other);
    ~VertexBufferIndexed() override;

    void ResizeQuads(int quadCount) override;
    // Rectangle quad with UV (0, 1, 0, 1), not mapped.
    void SetRectQuad(int n, float x, float y, float width, float height, const Color& color) override;
    void UploadCount(int count) override;
    void Draw(int count) override;

    // v vertices, i indices (v / 2 x 3 when i is 0), both device buffers made.
    void ResizeWithIndices(int vertexCount, int indexCount);
    void Recreate(int vertexCount, int indexCount);
    void SetIndex(int i, uint16_t value);
    void UploadIndices();
    // As SetRotatedQuad with the corner offsets scaled first.
    void SetScaledRotatedQuad(int n, float cx, float cy, float width, float height, float scaleX, float scaleY,
                              float angle, const Color& color, float uStart, float uEnd, float vStart, float vEnd);

    int GetIndexCount() const { return indexCount_; }
    // Lowered to draw only the first triangles; kept within the list.
    void SetIndexCount(int count);
    const std::vector<uint16_t>& GetIndices() const { return indices_; }

    unsigned GetDeviceIndexBuffer() const { return deviceIndexBuffer_; }
    int GetDeviceIndexBufferIndices() const { return deviceIndexBufferIndices_; }
    unsigned GetDeviceIndexBufferGeneration() const { return deviceIndexBufferGeneration_; }
    void SetDeviceIndexBuffer(unsigned buffer, int indices, unsigned generation)
    {
        deviceIndexBuffer_ = buffer;
        deviceIndexBufferIndices_ = indices;
        deviceIndexBufferGeneration_ = generation;
    }

protected:
    void StoreQuad(int n, const Render::Vertex (&corners)[4]) override;

private:
    int indexCount_ = 0;
    unsigned deviceIndexBuffer_ = 0;
    int deviceIndexBufferIndices_ = 0;
    unsigned deviceIndexBufferGeneration_ = 0;
    std::vector<uint16_t> indices_;
};

// The particle systems' shared buffer: created empty on first use, sized for
// 300 quads when the device binds the window, never destroyed.
VertexBufferIndexed& GetParticleVertexBuffer();
