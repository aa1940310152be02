/*
 * Looks up the byte layout of a vertex format by its exact code in a small fixed table.
 */
#include "scenegraph/VertexLayout.h"

namespace SceneGraph {
namespace {

// Offsets add up in field order: for FVF_SKINNED_MESH 12 position bytes + 3 * 4 weight bytes = 24,
// + 4 index bytes = 28, + 12 normal bytes = 40, + 8 UV bytes = 48, the stride.
const VertexLayout layouts[] = {
    {FVF_MESH, 32, 12, 24, 0, -1},
    {FVF_SKINNED_MESH, 48, 28, 40, 3, 24},
    {FVF_GPU_SKINNED_MESH, 52, 32, 44, 4, 28},
};

}  // namespace

const VertexLayout* FindVertexLayout(uint32_t formatCode)
{
    for (const VertexLayout& layout : layouts)
        if (layout.formatCode == formatCode)
            return &layout;
    return nullptr;
}

}  // namespace SceneGraph
