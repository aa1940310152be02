#pragma once
// A picture on a grid of vertices that can be displaced and faded one by
// one. Arrays are indexed [column][row]; row 0 lies at y = 0 of the mesh.

#include <cstdint>
#include <vector>

#include "foundation/FPoint.h"

namespace Render {
class Texture;
}

class TextureMesh {
public:
    // Fewer than one row or column counts as one.
    TextureMesh(int rows, int columns, Render::Texture* texture, float textureRight, float textureBottom);
    virtual ~TextureMesh() = default;

    virtual void Draw(const FPoint& offset);

    int GetColumns() const { return columns; }
    int GetRows() const { return rows; }
    Render::Texture* GetTexture() const { return texture; }
    FPoint GetBasePoint(int column, int row) const { return basePoints[Index(column, row)]; }
    FPoint GetDisplacement(int column, int row) const { return displacements[Index(column, row)]; }
    void SetDisplacement(int column, int row, const FPoint& d) { displacements[Index(column, row)] = d; }
    std::uint8_t GetAlpha(int column, int row) const { return alphas[Index(column, row)]; }
    void SetAlpha(int column, int row, std::uint8_t a) { alphas[Index(column, row)] = a; }

private:
    std::size_t Index(int column, int row) const
    {
        return static_cast<std::size_t>(column) * static_cast<std::size_t>(rows + 1) + static_cast<std::size_t>(row);
    }

    std::vector<FPoint> basePoints;
    std::vector<FPoint> displacements;
    std::vector<std::uint8_t> alphas;
    int columns = 1;
    int rows = 1;
    float textureLeft = 0.0f;
    float textureTop = 0.0f;
    float textureRight = 1.0f;
    float textureBottom = 1.0f;
    Render::Texture* texture = nullptr;
};
