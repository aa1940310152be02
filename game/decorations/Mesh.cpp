/*
 * Lays a grid over a picture and bends it by offsetting vertices from their rest positions. Build
 * creates the grid and the rest points, SetupDeform turns two anchor points into a weight per
 * vertex, and Deform scales a movement by those weights; they must be called in that order. The
 * mode fixed at construction selects both the weight formula and the movement, so the two switches
 * belong together. Offsets are computed from the rest position, so repeated Deform calls do not
 * add up.
 */
#include "game/decorations/Mesh.h"

#include <cmath>

#include "foundation/IRect.h"
#include "render/GridMesh.h"

namespace {

constexpr float kPi = 3.14159265358979f;

float Cubed(float v) { return v * v * v; }

}  // namespace

Mesh::Mesh(int deformMode) : mode(deformMode) {}

// Defined here, where GridMesh is a complete type.
Mesh::~Mesh() = default;

void Mesh::Build(float left, float right, float top, float bottom, int width, int height)
{
    // Cells are at most 50 pixels wide: a width of 120 gives 3 columns of 40, and a width of 30
    // still gives one, so later divisions by cols and rows are valid.
    cols = width / 50 + 1;
    rows = height / 50 + 1;
    grid = std::make_unique<GridMesh>(cols + 1, rows + 1, true);
    grid->SetRect(IRect(0, 0, width, height), left, right, top, bottom);
    // One entry per vertex, row by row: with 3 columns, row 1 and column 2 is index 1 * 4 + 2 = 6.
    restPositions.assign(static_cast<std::size_t>((rows + 1) * (cols + 1)), FPoint(0, 0));
    // Clears the weights as well, so a mesh that is built again stays flat until SetupDeform runs
    // again.
    weights.assign(restPositions.size(), VertexWeight());
    for (int i = 0; i <= rows; ++i)
        for (int j = 0; j <= cols; ++j) {
            const FPoint q(static_cast<float>(j) * width / cols, static_cast<float>(i) * height / rows);
            restPositions[static_cast<std::size_t>(i * (cols + 1) + j)] = q;
            weights[static_cast<std::size_t>(i * (cols + 1) + j)].rest = q;
        }
}

FPoint Mesh::GetRestPoint(int row, int column) const
{
    if (row < 0 || row > rows || column < 0 || column > cols || restPositions.empty())
        return FPoint(0, 0);
    return restPositions[static_cast<std::size_t>(row * (cols + 1) + column)];
}

const Mesh::VertexWeight& Mesh::WeightAt(int row, int column) const
{
    // Static because a reference is returned, which must outlive the call.
    static const VertexWeight none;
    if (row < 0 || row > rows || column < 0 || column > cols || weights.empty())
        return none;
    return weights[static_cast<std::size_t>(row * (cols + 1) + column)];
}

void Mesh::SetupDeform(const IPoint& start, const IPoint& end)
{
    pivot = FPoint(static_cast<float>(start.x), static_cast<float>(start.y));
    tip = FPoint(static_cast<float>(end.x), static_cast<float>(end.y));
    if (restPositions.empty())
        return;
    const FPoint diagonalFrom = restPositions.front();
    const float diagonal = diagonalFrom.GetDistanceTo(restPositions.back());

    // Modes 0 and 3: across the span. Anchors that coincide give no direction.
    FPoint mid(0, 0);
    float spanHalf = 0.0f;
    direction = FPoint(0, 0);
    if (mode == 0 || mode == 3) {
        const FPoint along = tip - pivot;
        const float length = along.Length();
        // A unit vector at right angles to the line between the anchors; the vertices are pushed
        // along it.
        if (length > 0.0f)
            direction = along.Rotated(kPi / 2.0f) / length;
        mid = FPoint(static_cast<float>(start.x + end.x) / 2.0f, static_cast<float>(start.y + end.y) / 2.0f);
        spanHalf = pivot.GetDistanceTo(mid);
    }
    FPoint root(0, 0);
    if (mode == 1)
        root = pivot - (GetRestPoint(1, 1) - GetRestPoint(0, 0)) / 2.0f;

    for (VertexWeight& v : weights) {
        const FPoint& q = v.rest;
        float weight = 0.0f;
        float distance = 0.0f;
        switch (mode) {
        case 0: {
            distance = q.GetDistanceTo(mid);
            // Vertices within 10 pixels of these points by the anchors are held still. The cosine
            // alone would not do it: one half span from the middle it still gives cos(1) cubed,
            // about 0.16.
            const bool pinned = q.GetDistanceTo(tip + FPoint(13, -8)) < 10.0f ||
                                q.GetDistanceTo(tip + FPoint(-13, 8)) < 10.0f ||
                                q.GetDistanceTo(pivot + FPoint(8, 8)) < 10.0f ||
                                q.GetDistanceTo(pivot + FPoint(-8, -8)) < 10.0f;
            // The weight is 1 in the middle and falls off outward. Beyond about 1.57 half spans
            // the cosine turns negative, and those vertices move the opposite way.
            weight = pinned || spanHalf == 0.0f ? 0.0f : Cubed(std::cos(distance / spanHalf));
            break;
        }
        case 1:
            distance = q.GetDistanceTo(root);
            // Grows from 0 at the root to sin(1), about 0.84, one diagonal away, so far parts turn
            // more.
            weight = diagonal == 0.0f ? 0.0f : std::sin(distance / diagonal);
            break;
        case 2:
            distance = q.GetDistanceTo(FPoint(0, 0));
            weight = diagonal == 0.0f ? 0.0f : distance / diagonal;
            break;
        case 3: {
            // Taking off 10 puts the full weight on a ring 10 pixels around the middle instead of
            // at the middle itself.
            distance = q.GetDistanceTo(mid) - 10.0f;
            const bool pinned = q.GetDistanceTo(pivot) < 10.0f || q.GetDistanceTo(tip) < 10.0f;
            weight = pinned || spanHalf == 0.0f ? 0.0f : Cubed(std::cos(distance / spanHalf));
            break;
        }
        // An unknown mode leaves weight 0 here and a zero offset in Deform, so the picture stays
        // undistorted.
        default:
            break;
        }
        v.weight = weight;
        v.distance = distance;
    }
}

void Mesh::Deform(float a)
{
    if (!grid)
        return;
    for (int i = 0; i <= rows; ++i)
        for (int j = 0; j <= cols; ++j) {
            const VertexWeight& v = weights[static_cast<std::size_t>(i * (cols + 1) + j)];
            const FPoint& q = v.rest;
            const float w = v.weight;
            FPoint offset(0, 0);
            switch (mode) {
            case 0:
            case 3:
                offset = FPoint(a * direction.x * w, a * direction.y * w);
                break;
            case 1:
                // Here a is an angle in degrees: with a = 10 and weight 0.5 the vertex turns 5
                // degrees about the pivot. Subtracting q leaves the offset from rest.
                offset = (q - pivot).Rotated(a * w * kPi / 180.0f) + pivot - q;
                break;
            case 2: {
                // Here a acts as a clock, and each vertex circles its rest point with its weight
                // as radius. Vertices with the same i + j move in step, so the wave runs
                // diagonally.
                const float phase = static_cast<float>(i + j) + 5.0f * a;
                offset = FPoint(std::cos(phase) * w, std::sin(phase) * w);
                break;
            }
            default:
                break;
            }
            // The grid takes the column before the row, the reverse of GetRestPoint and WeightAt.
            grid->SetVertexOffset(j, i, offset.x, offset.y, 0);
        }
}

void Mesh::Draw()
{
    if (grid)
        grid->Draw();
}

void Mesh::SetColor(const Color& color)
{
    if (grid)
        grid->SetColor(color.ToArgb());
}
