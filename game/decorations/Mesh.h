#pragma once
// A deformation grid over a picture: mode 1 bends a tree about its root,
// mode 0 sags a span between two anchors, mode 2 wobbles, mode 3 sags a span
// pinned at its anchors. Cells are at most 50 pixels wide and high.

#include <memory>
#include <vector>

#include "foundation/Color.h"
#include "foundation/FPoint.h"
#include "foundation/IPoint.h"

class GridMesh;

class Mesh {
public:
    struct VertexWeight {
        FPoint rest;
        float weight = 0.0f;
        float distance = 0.0f;
    };

    explicit Mesh(int deformMode);
    virtual ~Mesh();

    void Build(float left, float right, float top, float bottom, int width, int height);
    void SetupDeform(const IPoint& start, const IPoint& end);
    // Moves every vertex from its rest place by the amount (degrees in mode 1).
    virtual void Deform(float amount);
    // With the texture the caller bound.
    virtual void Draw();
    void SetColor(const Color& color);
    FPoint GetRestPoint(int row, int column) const;

    int Rows() const { return rows; }
    int Columns() const { return cols; }
    const VertexWeight& WeightAt(int row, int column) const;
    FPoint Direction() const { return direction; }
    GridMesh* Grid() const { return grid.get(); }

private:
    int rows = 0;
    int cols = 0;
    FPoint pivot;
    FPoint tip;
    FPoint direction;
    std::vector<VertexWeight> weights;
    std::vector<FPoint> restPositions;
    std::unique_ptr<GridMesh> grid;
    int mode = 0;
};
