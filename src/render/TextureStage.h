#pragma once
// The state of one texture stage in the device's own terms (an operation and two
// arguments for colour and for alpha), the stage combine codes that set it, and
// its translation to GL_COMBINE on a texture unit.
//
// Combine code: bits 0-7 the alpha operation, bits 8-15 the colour operation,
// bit 16 projected texture coordinates (stored, nothing draws with it).
//   0 select CURRENT   1 select TEXTURE   2 CURRENT x TEXTURE
//   3 CURRENT x (1 - TEXTURE)   4 CURRENT + TEXTURE   5 CURRENT - TEXTURE
//   6 TEXTURE and CURRENT blended by the vertex alpha
//   7 (colour only) TEXTURE and CURRENT blended by the texture alpha
// Any other value leaves that half of the stage as it was. CURRENT is the
// previous stage's result, the vertex colour at stage 0.

#include <cstdint>

namespace Render {

enum class StageOp : uint8_t {
    Disable,
    SelectArg1,
    SelectArg2,
    Modulate,
    Add,
    Subtract,           // arg1 - arg2
    BlendDiffuseAlpha,  // arg1 x vertex alpha + arg2 x (1 - vertex alpha)
    BlendTextureAlpha,  // arg1 x texture alpha + arg2 x (1 - texture alpha)
};

enum StageArg : uint8_t {
    ARG_CURRENT = 0,
    ARG_TEXTURE = 1,
    ARG_DIFFUSE = 2,
    ARG_TFACTOR = 3,
    ARG_COMPLEMENT = 0x10,  // or-ed in: 1 - the argument
};

struct StageCombine {
    StageOp op = StageOp::Disable;
    uint8_t arg1 = ARG_TEXTURE;
    uint8_t arg2 = ARG_CURRENT;
    bool operator==(const StageCombine& o) const { return op == o.op && arg1 == o.arg1 && arg2 == o.arg2; }
    bool operator!=(const StageCombine& o) const { return !(*this == o); }
};

struct TextureStageState {
    StageCombine color;
    StageCombine alpha;
    bool operator==(const TextureStageState& o) const { return color == o.color && alpha == o.alpha; }
    bool operator!=(const TextureStageState& o) const { return !(*this == o); }

    // What a fresh device holds: stage 0 colour TEXTURE x CURRENT, alpha TEXTURE;
    // every other stage disabled.
    static TextureStageState Initial(int stage);
};

constexpr uint32_t kCombineProjectedBit = 0x10000;

// Applies a non-zero combine code (alpha half first, then colour).
void ApplyCombineCode(uint32_t code, TextureStageState& state);

// Where the alpha of a stage-0 result comes from, when it can be told.
enum class FragmentAlpha : uint8_t {
    Texel,             // the texture's alpha alone
    Vertex,            // the vertex colour's alpha alone
    TexelTimesVertex,  // their product
    Other,
};
FragmentAlpha StageZeroAlpha(const StageCombine& alpha);

// Sets the texture environment of the active texture unit from the state.
// The texture factor is the unit's GL_TEXTURE_ENV_COLOR (packed ARGB).
void ApplyStageToGL(const TextureStageState& state, uint32_t textureFactor);

}  // namespace Render
