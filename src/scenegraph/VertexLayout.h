#pragma once
// Byte layouts of the mesh vertex formats, by their format code.

#include <cstdint>

namespace SceneGraph {

enum VertexFormatCode : uint32_t {
    FVF_MESH = 0x112,            // position, normal, one UV set
    FVF_SKINNED_MESH = 0x111C,   // position, 3 weights, 4 bone index bytes, normal, UV
    FVF_GPU_SKINNED_MESH = 0x111E,  // position, 4 weights, 4 bone index bytes, normal, UV
};

struct VertexLayout {
    uint32_t formatCode;
    int stride;
    int normalOffset;     // position is always at 0
    int uvOffset;
    int weightCount;      // blend weights from offset 12
    int boneIndexOffset;  // four bytes; -1 when the format has none
};

// The layout of a format code; null for codes the device does not know.
const VertexLayout* FindVertexLayout(uint32_t formatCode);

}  // namespace SceneGraph
