/*
 * Builds quads as vertices in memory and hands them to the render device for upload and drawing.
 * Most setters work out four corners and end in the virtual StoreQuad, which is where the plain
 * and the indexed buffer differ, so the corner arithmetic is shared. Writing vertices neither
 * uploads them nor marks the buffer dirty: after a change the owner calls SetDirty, Upload or
 * UploadCount. Device buffers are made, filled and released through Render::device, which
 * therefore has to exist whenever a buffer is resized, drawn or destroyed.
 */
#include "render/VertexBuffer.h"

#include <algorithm>
#include <cmath>

#include "foundation/FRect.h"
#include "render/RenderDeviceImpl.h"

namespace {

Render::Vertex MakeVertex(const math::Vector3& p, uint32_t argb, float u, float v)
{
    return Render::Vertex{p.x, p.y, p.z, argb, u, v};
}

}  // namespace

// The device buffer fields are not copied and start at 0, so two objects never release the same GL
// name.
VertexBuffer::VertexBuffer(const VertexBuffer& other)
    : dirty_(other.dirty_),
      vertexCount_(other.vertexCount_),
      primitiveCount_(other.primitiveCount_),
      vertices_(other.vertices_)
{
    if (other.deviceBuffer_ != 0) {
        // Sized by the whole list, not by vertexCount_, which SetVertexCount may have lowered in
        // the source.
        Render::device->CreateVertexBuffer(*this, int(vertices_.size()));
        Render::device->UploadVertices(*this, 0);
    }
}

// Runs for buffers that never got a device buffer too, with a buffer name of 0.
VertexBuffer::~VertexBuffer() { Render::device->ReleaseVertexBuffer(*this); }

void VertexBuffer::Resize(int vertexCount)
{
    vertexCount = std::max(vertexCount, 0);
    vertexCount_ = vertexCount;
    // Vertices that were already there survive; added ones are opaque white at the origin.
    vertices_.resize(size_t(vertexCount));
    Render::device->CreateVertexBuffer(*this, vertexCount);
}

void VertexBuffer::ResizeQuads(int quadCount) { Resize(6 * quadCount); }

// Corners and UVs are stored as given, without the bound texture's UV mapping that the rotated
// quads go through.
void VertexBuffer::SetQuad(int n, const math::Vector3& p1, const math::Vector3& p2, const math::Vector3& p3,
                           const math::Vector3& p4, const Color& c1, const Color& c2, const Color& c3,
                           const Color& c4, float uStart, float uEnd, float vStart, float vEnd)
{
    const Render::Vertex corners[4] = {MakeVertex(p1, c1.ToArgb(), uStart, vStart),
                                       MakeVertex(p2, c2.ToArgb(), uEnd, vStart),
                                       MakeVertex(p3, c3.ToArgb(), uStart, vEnd),
                                       MakeVertex(p4, c4.ToArgb(), uEnd, vEnd)};
    StoreQuad(n, corners);
}

void VertexBuffer::SetQuadOneColor(int n, const math::Vector3& p1, const math::Vector3& p2,
                                   const math::Vector3& p3, const math::Vector3& p4, const Color& color,
                                   float uStart, float uEnd, float vStart, float vEnd)
{
    SetQuad(n, p1, p2, p3, p4, color, color, color, color, uStart, uEnd, vStart, vEnd);
}

void VertexBuffer::StoreRotatedQuad(int n, float cx, float cy, float width, float height, float scaleX,
                                    float scaleY, float angle, const Color& color, float uStart, float uEnd,
                                    float vStart, float vEnd)
{
    FRect rect(cx - width * 0.5f, cx + width * 0.5f, cy - height * 0.5f, cy + height * 0.5f);
    FRect uv(uStart, uEnd, vStart, vEnd);
    // The mapping may change both rectangles, so the corner arrays below must be filled after it.
    // Scaling and rotation still use the original cx and cy, which keeps the pivot in place even
    // if the mapped rectangle is no longer centred there.
    Render::device->MapUVRect(rect, uv);
    const uint32_t argb = color.ToArgb();
    const float xs[4] = {rect.xStart, rect.xEnd, rect.xStart, rect.xEnd};
    const float ys[4] = {rect.yStart, rect.yStart, rect.yEnd, rect.yEnd};
    const float us[4] = {uv.xStart, uv.xEnd, uv.xStart, uv.xEnd};
    const float vs[4] = {uv.yStart, uv.yStart, uv.yEnd, uv.yEnd};
    // Unrotated and unscaled quads keep the rectangle's corners bit for bit.
    const bool plain = angle == 0.0f && scaleX == 1.0f && scaleY == 1.0f;
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    Render::Vertex corners[4];
    for (int i = 0; i < 4; ++i) {
        float x = xs[i];
        float y = ys[i];
        // Going through the centre and back, cx + (x - cx), can round differently from x itself.
        if (!plain) {
            const float dx = (xs[i] - cx) * scaleX;
            const float dy = (ys[i] - cy) * scaleY;
            // Scale comes first, then rotation, and positive angles turn x towards y. Around (100,
            // 100) a 40 x 20 quad has its p2 at (120, 90); a quarter turn gives dx 20, dy -10 and
            // moves it to (110, 120).
            x = cx + dx * c - dy * s;
            y = cy + dy * c + dx * s;
        }
        corners[i] = Render::Vertex{x, y, 0.0f, argb, us[i], vs[i]};
    }
    StoreQuad(n, corners);
}

void VertexBuffer::SetRotatedQuad(int n, float cx, float cy, float width, float height, float angle,
                                  const Color& color, float uStart, float uEnd, float vStart, float vEnd)
{
    StoreRotatedQuad(n, cx, cy, width, height, 1.0f, 1.0f, angle, color, uStart, uEnd, vStart, vEnd);
}

void VertexBuffer::SetRotatedQuadFullUV(int n, float cx, float cy, float width, float height, float angle,
                                        const Color& color)
{
    SetRotatedQuad(n, cx, cy, width, height, angle, color, 0.0f, 1.0f, 0.0f, 1.0f);
}

void VertexBuffer::SetRectQuad(int n, float x, float y, float width, float height, const Color& color)
{
    FRect rect(x, x + width, y, y + height);
    FRect uv(0.0f, 1.0f, 0.0f, 1.0f);
    Render::device->MapUVRect(rect, uv);
    const uint32_t argb = color.ToArgb();
    const Render::Vertex corners[4] = {{rect.xStart, rect.yStart, 0.0f, argb, uv.xStart, uv.yStart},
                                       {rect.xEnd, rect.yStart, 0.0f, argb, uv.xEnd, uv.yStart},
                                       {rect.xStart, rect.yEnd, 0.0f, argb, uv.xStart, uv.yEnd},
                                       {rect.xEnd, rect.yEnd, 0.0f, argb, uv.xEnd, uv.yEnd}};
    StoreQuad(n, corners);
}

void VertexBuffer::StoreQuad(int n, const Render::Vertex (&q)[4])
{
    // The negative test has to come first, since the cast would turn -1 into a huge number. With
    // 12 vertices, quad 1 fits exactly (12 > 12 is false) and quad 2 is dropped. The limit is the
    // list, not vertexCount_, so quads beyond a lowered count can still be filled.
    if (n < 0 || size_t(n) * 6 + 6 > vertices_.size())
        return;
    Render::Vertex* v = &vertices_[size_t(n) * 6];
    // Triangles (p1, p2, p3) and (p2, p3, p4).
    v[0] = q[0];
    v[1] = q[1];
    v[2] = q[2];
    // This triangle winds the opposite way to the first; the indexed version below winds both the
    // same way.
    v[3] = q[1];
    v[4] = q[2];
    v[5] = q[3];
}

void VertexBuffer::UploadCount(int count)
{
    Render::device->UploadVertices(*this, count);
    // Cleared after a partial upload as well, so a caller passing a smaller count answers for the
    // rest.
    dirty_ = false;
}

void VertexBuffer::Draw(int count) { Render::device->DrawVertexBuffer(*this, count); }

void VertexBuffer::SetVertices(const Render::Vertex* vertices)
{
    // The source must hold at least vertexCount_ records. Resize and SetVertexCount keep that
    // count within the list, so the target has room.
    std::copy(vertices, vertices + vertexCount_, vertices_.begin());
}

void VertexBuffer::SetVertex(int i, float x, float y, float z, uint32_t argb, float u, float v)
{
    if (i >= 0 && size_t(i) < vertices_.size())
        vertices_[size_t(i)] = Render::Vertex{x, y, z, argb, u, v};
}

// Goes straight to the device instead of through the virtual UploadCount, so for an indexed buffer
// the indices are not sent.
void VertexBuffer::Upload() { Render::device->UploadVertices(*this, 0); }

void VertexBuffer::SetVertexCount(int count)
{
    vertexCount_ = std::clamp(count, 0, int(vertices_.size()));
}

void VertexBuffer::DrawTinted()
{
    const uint32_t alpha = Render::device->GetColorARGB() >> 24;
    if (alpha == 255) {
        if (dirty_)
            UploadCount(0);
        Draw(0);
        return;
    }
    // The tint is written into the real vertices because uploads read from them, so the true
    // colours are put aside first. This path copies and uploads the whole list on every call.
    const std::vector<Render::Vertex> kept = vertices_;
    // Only the alpha byte changes: vertex alpha 128 under device alpha 128 gives 128 x 128 / 255 =
    // 64, rounded down.
    for (Render::Vertex& v : vertices_)
        v.color = (v.color & 0x00FFFFFFu) | ((v.color >> 24) * alpha / 255) << 24;
    // Both calls are virtual, so an indexed buffer sends its indices and draws with them.
    // UploadCount clears the dirty flag, which is why it is set again only at the end.
    UploadCount(0);
    Draw(0);
    vertices_ = kept;
    dirty_ = true;  // the next draw uploads the true colours again
}

VertexBufferIndexed::VertexBufferIndexed(const VertexBufferIndexed& other)
    : VertexBuffer(other), indexCount_(other.indexCount_), indices_(other.indices_)
{
    if (other.deviceIndexBuffer_ != 0)
        Render::device->CreateIndexBuffer(*this, int(indices_.size()));
}

// The base destructor runs afterwards and releases the vertex buffer.
VertexBufferIndexed::~VertexBufferIndexed() { Render::device->ReleaseIndexBuffer(*this); }

void VertexBufferIndexed::ResizeQuads(int quadCount) { ResizeWithIndices(4 * quadCount, 0); }

void VertexBufferIndexed::ResizeWithIndices(int vertexCount, int indexCount)
{
    vertexCount = std::max(vertexCount, 0);
    // Without an explicit count this assumes quads, 6 indices to 4 vertices: 40 vertices give 60
    // indices.
    indexCount_ = indexCount > 0 ? indexCount : vertexCount / 2 * 3;
    Resize(vertexCount);
    if (indexCount_ > 0) {
        // Old indices stay and new ones are 0. Three equal indices make a triangle without area,
        // so quads not yet stored draw nothing.
        indices_.resize(size_t(indexCount_), 0);
        Render::device->CreateIndexBuffer(*this, indexCount_);
    }
}

void VertexBufferIndexed::Recreate(int vertexCount, int indexCount)
{
    // Only the device buffers are dropped; vertices and indices in memory survive as far as the
    // new sizes allow.
    Render::device->ReleaseVertexBuffer(*this);
    Render::device->ReleaseIndexBuffer(*this);
    ResizeWithIndices(vertexCount, indexCount);
}

void VertexBufferIndexed::StoreQuad(int n, const Render::Vertex (&q)[4])
{
    // 16-bit indices reach the first 16384 quads only; later ones would wrap
    // onto the first.
    if (n < 0 || n >= MaxQuads || size_t(n) * 4 + 4 > GetVertices().size() || size_t(n) * 6 + 6 > indices_.size())
        return;
    std::copy(q, q + 4, GetVertices().begin() + n * 4);
    // The last quad allowed, 16383, starts at 65532 and uses index 65535, the largest 16 bits can
    // hold.
    const uint16_t base = uint16_t(n * 4);
    uint16_t* i = &indices_[size_t(n) * 6];
    i[0] = base;
    i[1] = uint16_t(base + 1);
    i[2] = uint16_t(base + 2);
    i[3] = uint16_t(base + 1);
    i[4] = uint16_t(base + 3);
    i[5] = uint16_t(base + 2);
}

void VertexBufferIndexed::SetRectQuad(int n, float x, float y, float width, float height, const Color& color)
{
    const math::Vector3 p1(x, y, 0.0f), p2(x + width, y, 0.0f), p3(x, y + height, 0.0f),
        p4(x + width, y + height, 0.0f);
    SetQuadOneColor(n, p1, p2, p3, p4, color, 0.0f, 1.0f, 0.0f, 1.0f);
}

void VertexBufferIndexed::SetScaledRotatedQuad(int n, float cx, float cy, float width, float height,
                                               float scaleX, float scaleY, float angle, const Color& color,
                                               float uStart, float uEnd, float vStart, float vEnd)
{
    StoreRotatedQuad(n, cx, cy, width, height, scaleX, scaleY, angle, color, uStart, uEnd, vStart, vEnd);
}

// The count is ignored: all indices and all vertices are sent, and the base call then clears the
// dirty flag.
void VertexBufferIndexed::UploadCount(int)
{
    Render::device->UploadIndices(*this);
    VertexBuffer::UploadCount(0);
}

// The count is ignored here as well; SetIndexCount is the way to draw fewer triangles.
void VertexBufferIndexed::Draw(int) { Render::device->DrawVertexBufferIndexed(*this); }

// The value is not compared with the vertex list, so the caller keeps it below the number of
// vertices, and calls UploadIndices afterwards for the device to see it.
void VertexBufferIndexed::SetIndex(int i, uint16_t value)
{
    if (i >= 0 && size_t(i) < indices_.size())
        indices_[size_t(i)] = value;
}

void VertexBufferIndexed::UploadIndices() { Render::device->UploadIndices(*this); }

void VertexBufferIndexed::SetIndexCount(int count) { indexCount_ = std::clamp(count, 0, int(indices_.size())); }

VertexBufferIndexed& GetParticleVertexBuffer()
{
    // Default construction touches no device, so the first call may come before one exists; sizing
    // the buffer may not.
    static VertexBufferIndexed buffer;
    return buffer;
}
