#pragma once
// An indexed grid of vertices over a rectangle; morphs, page turns and
// wobbling pictures move its vertices one by one. Vertex (col, row) is vertex
// col + row x columns. A grid needs at least 2 columns and rows and at most
// the 65,536 vertices 16-bit indices reach: any other is refused (it has no
// vertices and draws nothing).

#include <cstdint>

#include "foundation/IRect.h"
#include "render/VertexBuffer.h"

class GridMesh : public VertexBufferIndexed {
public:
    static constexpr int MaxVertices = 65536;

    // Every vertex at 0 with UV 0 in opaque white; the indices are uploaded.
    GridMesh(int columns, int rows, bool dynamic);

    bool IsValid() const { return valid_; }
    int GetColumns() const { return columns_; }
    int GetRows() const { return rows_; }

    // Places every vertex on the rectangle and spreads the UV range over it.
    void SetRect(const IRect& rect, float uStart, float uEnd, float vStart, float vEnd);
    // Mode 0: the vertex's grid place plus (dx, dy); 1: the grid's centre plus
    // (dx, dy); other: the rectangle's corner plus (dx, dy). Nothing outside the grid.
    void SetVertexOffset(int col, int row, float dx, float dy, int mode);
    void SetColor(uint32_t argb);
    // Indexed triangles with the bound texture; changed vertices are sent first.
    void Draw();

private:
    bool valid_ = false;
    bool dynamic_ = false;
    int columns_ = 0;
    int rows_ = 0;
    float cellWidth_ = 0.0f;
    float cellHeight_ = 0.0f;
    IRect rect_;
    float uStart_ = 0.0f, uEnd_ = 0.0f, vStart_ = 0.0f, vEnd_ = 0.0f;
};
