/*
 * Builds the triangle list of a vertex grid once, then rewrites only positions, UVs and colours.
 * SetRect stores the rectangle and cell size from which SetVertexOffset places single vertices, so
 * it has to run first. The setters change the vertices and mark them dirty; Draw sends them.
 */
#include "render/GridMesh.h"

#include "foundation/Log.h"
#include "render/RenderDeviceImpl.h"

GridMesh::GridMesh(int columns, int rows, bool dynamic) : dynamic_(dynamic) {
    // The product is taken in 64 bits because two large ints could overflow. At the limit, 256 x
    // 256, the last index is 65535, the highest a uint16_t holds.
    if (columns < 2 || rows < 2 || int64_t(columns) * rows > MaxVertices) {
        LogError("Grid mesh of " + std::to_string(columns) + " x " + std::to_string(rows) + " vertices refused");
        return;
    }
    valid_ = true;
    columns_ = columns;
    rows_ = rows;
    const int cells = (columns - 1) * (rows - 1);
    ResizeWithIndices(columns * rows, cells * 6);
    for (Render::Vertex& vertex : GetVertices()) vertex = Render::Vertex{0.0f, 0.0f, 0.0f, 0xFFFFFFFFu, 0.0f, 0.0f};
    int i = 0;
    for (int row = 0; row + 1 < rows; ++row) {
        for (int col = 0; col + 1 < columns; ++col) {
            const int a = col + row * columns;
            // The two triangles share the edge from a + 1 to a + columns. With 3 columns the first
            // cell gives 0, 1, 3 and 1, 4, 3.
            const int quad[6] = {a, a + 1, a + columns, a + 1, a + columns + 1, a + columns};
            for (int index : quad) SetIndex(i++, uint16_t(index));
        }
    }
    UploadIndices();
}

void GridMesh::SetRect(const IRect& rect, float uStart, float uEnd, float vStart, float vEnd) {
    if (!valid_) return;
    rect_ = rect;
    uStart_ = uStart;
    uEnd_ = uEnd;
    vStart_ = vStart;
    vEnd_ = vEnd;
    // Cells number one less than vertices: 5 columns over 100 pixels stand 25 apart.
    cellWidth_ = float(rect.width) / float(columns_ - 1);
    cellHeight_ = float(rect.height) / float(rows_ - 1);
    const float du = (uEnd - uStart) / float(columns_ - 1);
    const float dv = (vEnd - vStart) / float(rows_ - 1);
    auto& vertices = GetVertices();
    for (int row = 0; row < rows_; ++row) {
        for (int col = 0; col < columns_; ++col) {
            Render::Vertex& vertex = vertices[size_t(col + row * columns_)];
            vertex.x = float(rect.x) + float(col) * cellWidth_;
            vertex.y = float(rect.y) + float(row) * cellHeight_;
            vertex.u = uStart + du * float(col);
            vertex.v = vStart + dv * float(row);
        }
    }
    SetDirty(true);
}

// The place is worked out afresh from the rectangle, so offsets do not add up over repeated calls.
void GridMesh::SetVertexOffset(int col, int row, float dx, float dy, int mode) {
    if (!valid_ || col < 0 || row < 0 || col >= columns_ || row >= rows_) return;
    Render::Vertex& vertex = GetVertices()[size_t(col + row * columns_)];
    float x = float(rect_.x);
    float y = float(rect_.y);
    if (mode == 0) {
        x += float(col) * cellWidth_;
        y += float(row) * cellHeight_;
    } else if (mode == 1) {
        x += cellWidth_ * float(columns_ - 1) * 0.5f;
        y += cellHeight_ * float(rows_ - 1) * 0.5f;
    }
    vertex.x = x + dx;
    vertex.y = y + dy;
    SetDirty(true);
}

void GridMesh::SetColor(uint32_t argb) {
    for (Render::Vertex& vertex : GetVertices()) vertex.color = argb;
    SetDirty(true);
}

void GridMesh::Draw() {
    if (!valid_) return;
    // A grid that is not dynamic still sends the vertices it changed.
    if (dynamic_ || IsDirty()) VertexBuffer::UploadCount(0);
    VertexBufferIndexed::Draw(0);
}
