/*
 * Turns packed combine codes into per-stage colour and alpha operations, and those into
 * fixed-function GL_COMBINE settings. ApplyCombineCode edits a TextureStageState in memory only;
 * nothing reaches GL until ApplyStageToGL writes both halves to whichever texture unit is active.
 * The two halves are handled alike, with a colour flag choosing the GL names. StageZeroAlpha makes
 * no GL calls: it only classifies the alpha half of stage 0. The code keeps no state between
 * calls.
 */
#include "render/TextureStage.h"

#include <epoxy/gl.h>

namespace Render {

TextureStageState TextureStageState::Initial(int stage) {
    TextureStageState s;
    if (stage == 0) {
        // Code 2 gives the same product with the arguments swapped, yet operator== compares
        // arguments, so a stage set by code 2 differs from this one.
        s.color = {StageOp::Modulate, ARG_TEXTURE, ARG_CURRENT};
        s.alpha = {StageOp::SelectArg1, ARG_TEXTURE, ARG_CURRENT};
    } else {
        // These are also StageCombine's default values, so a default-built half equals a disabled
        // one here.
        s.color = {StageOp::Disable, ARG_TEXTURE, ARG_CURRENT};
        s.alpha = {StageOp::Disable, ARG_TEXTURE, ARG_CURRENT};
    }
    return s;
}

namespace {

// The half of a stage a code selects; false for codes that change nothing.
bool CombineOfCode(uint32_t code, bool colour, StageCombine& out) {
    switch (code) {
    case 0: out = {StageOp::SelectArg1, ARG_CURRENT, ARG_TEXTURE}; return true;
    case 1: out = {StageOp::SelectArg1, ARG_TEXTURE, ARG_CURRENT}; return true;
    case 2: out = {StageOp::Modulate, ARG_CURRENT, ARG_TEXTURE}; return true;
    case 3: out = {StageOp::Modulate, ARG_CURRENT, ARG_TEXTURE | ARG_COMPLEMENT}; return true;
    case 4: out = {StageOp::Add, ARG_CURRENT, ARG_TEXTURE}; return true;
    case 5: out = {StageOp::Subtract, ARG_CURRENT, ARG_TEXTURE}; return true;
    case 6: out = {StageOp::BlendDiffuseAlpha, ARG_TEXTURE, ARG_CURRENT}; return true;
    case 7:
        // The alpha half has no code 7: returning false before out is written leaves that half as
        // it was.
        if (!colour) return false;
        out = {StageOp::BlendTextureAlpha, ARG_TEXTURE, ARG_CURRENT};
        return true;
    default: return false;
    }
}

// The complement bit is masked off here and expressed by OperandOf instead. For example 0x11 gives
// GL_TEXTURE here and a ONE_MINUS operand there.
GLint SourceOf(uint8_t arg) {
    switch (arg & ~ARG_COMPLEMENT) {
    case ARG_TEXTURE: return GL_TEXTURE;
    case ARG_DIFFUSE: return GL_PRIMARY_COLOR;
    case ARG_TFACTOR: return GL_CONSTANT;
    default: return GL_PREVIOUS;
    }
}

// GL accepts only the alpha operands for the alpha combiner, so the two halves need different
// names for the same argument.
GLint OperandOf(uint8_t arg, bool colour) {
    const bool complement = (arg & ARG_COMPLEMENT) != 0;
    if (colour) return complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
    return complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
}

void ApplyHalf(const StageCombine& c, bool colour) {
    const GLenum combine = colour ? GL_COMBINE_RGB : GL_COMBINE_ALPHA;
    const GLenum src[3] = {colour ? GLenum(GL_SRC0_RGB) : GLenum(GL_SRC0_ALPHA),
                           colour ? GLenum(GL_SRC1_RGB) : GLenum(GL_SRC1_ALPHA),
                           colour ? GLenum(GL_SRC2_RGB) : GLenum(GL_SRC2_ALPHA)};
    const GLenum operand[3] = {colour ? GLenum(GL_OPERAND0_RGB) : GLenum(GL_OPERAND0_ALPHA),
                               colour ? GLenum(GL_OPERAND1_RGB) : GLenum(GL_OPERAND1_ALPHA),
                               colour ? GLenum(GL_OPERAND2_RGB) : GLenum(GL_OPERAND2_ALPHA)};
    GLint mode = GL_MODULATE;
    // GL_REPLACE reads source 0 alone, so whichever argument is selected has to be moved into that
    // slot.
    uint8_t first = c.arg1;
    switch (c.op) {
    case StageOp::Disable:  // a disabled alpha half passes the previous alpha on
        mode = GL_REPLACE;
        first = ARG_CURRENT;
        break;
    case StageOp::SelectArg1: mode = GL_REPLACE; break;
    case StageOp::SelectArg2: mode = GL_REPLACE; first = c.arg2; break;
    case StageOp::Modulate: mode = GL_MODULATE; break;
    case StageOp::Add: mode = GL_ADD; break;
    case StageOp::Subtract: mode = GL_SUBTRACT; break;
    case StageOp::BlendDiffuseAlpha:
    // GL_INTERPOLATE computes src0 x src2 + src1 x (1 - src2), so arg1 is the one weighted by the
    // blend alpha.
    case StageOp::BlendTextureAlpha: mode = GL_INTERPOLATE; break;
    }
    glTexEnvi(GL_TEXTURE_ENV, combine, mode);
    glTexEnvi(GL_TEXTURE_ENV, src[0], SourceOf(first));
    glTexEnvi(GL_TEXTURE_ENV, operand[0], OperandOf(first, colour));
    glTexEnvi(GL_TEXTURE_ENV, src[1], SourceOf(c.arg2));
    glTexEnvi(GL_TEXTURE_ENV, operand[1], OperandOf(c.arg2, colour));
    if (mode == GL_INTERPOLATE) {
        glTexEnvi(GL_TEXTURE_ENV, src[2], c.op == StageOp::BlendDiffuseAlpha ? GL_PRIMARY_COLOR : GL_TEXTURE);
        // The weight is an alpha in the colour half too, so this operand does not depend on the
        // colour flag.
        glTexEnvi(GL_TEXTURE_ENV, operand[2], GL_SRC_ALPHA);
    }
}

}  // namespace

// Code 0x0203 sets alpha to CURRENT x (1 - TEXTURE) and colour to CURRENT x TEXTURE. Code 0 is not
// "no change" here: it makes both halves select CURRENT, so a caller meaning "none" must skip the
// call.
void ApplyCombineCode(uint32_t code, TextureStageState& state) {
    StageCombine c;
    if (CombineOfCode(code & 0xFF, false, c)) state.alpha = c;
    if (CombineOfCode((code >> 8) & 0xFF, true, c)) state.color = c;
}

FragmentAlpha StageZeroAlpha(const StageCombine& alpha) {
    // At stage 0 CURRENT is the vertex colour; a disabled half passes it on.
    const auto kind = [](uint8_t arg) {
        // The argument is compared with its complement bit still on, so 0x11 matches no case and
        // ends up as Other.
        switch (arg) {
        case ARG_TEXTURE: return FragmentAlpha::Texel;
        case ARG_CURRENT:
        case ARG_DIFFUSE: return FragmentAlpha::Vertex;
        default: return FragmentAlpha::Other;  // the factor, complements
        }
    };
    switch (alpha.op) {
    case StageOp::Disable: return FragmentAlpha::Vertex;
    case StageOp::SelectArg1: return kind(alpha.arg1);
    case StageOp::SelectArg2: return kind(alpha.arg2);
    case StageOp::Modulate: {
        const FragmentAlpha a = kind(alpha.arg1), b = kind(alpha.arg2);
        // Either argument order counts, as the initial colour state and code 2 differ in it. Texel
        // x texel or vertex x vertex stays Other.
        if ((a == FragmentAlpha::Texel && b == FragmentAlpha::Vertex) ||
            (a == FragmentAlpha::Vertex && b == FragmentAlpha::Texel))
            return FragmentAlpha::TexelTimesVertex;
        return FragmentAlpha::Other;
    }
    default: return FragmentAlpha::Other;
    }
}

void ApplyStageToGL(const TextureStageState& state, uint32_t textureFactor) {
    // The combine parameters have an effect only while the unit's environment mode is GL_COMBINE.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    ApplyHalf(state.color, true);
    ApplyHalf(state.alpha, false);
    // GL wants R, G, B, A while the packed value has alpha on top: 0x80FF0000 becomes 1, 0, 0 and
    // about 0.502.
    const GLfloat factor[4] = {float((textureFactor >> 16) & 0xFF) / 255.0f, float((textureFactor >> 8) & 0xFF) / 255.0f,
                               float(textureFactor & 0xFF) / 255.0f, float(textureFactor >> 24) / 255.0f};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, factor);
}

}  // namespace Render
