// The shader half of the GL device: GLSL programs registered, bound and fed
// with constants.

#include <algorithm>
#include <iterator>

#include "platform/GLWindow.h"
#include "render/DeviceHooks.h"
#include "render/RenderDeviceImplState.h"
#include "render/ShaderProgram.h"

namespace Render {

namespace {

constexpr int kMaxSkinningBones = 83;
// Three vectors per bone and four more for the view-projection matrix.
constexpr int kSkinningUniformVectors = kMaxSkinningBones * 3 + 4;

}  // namespace

void RenderDeviceImpl::UploadShader(ShaderProgram* program) {
    if (program == nullptr) return;
    if (auto* gl = dynamic_cast<ShaderProgramGL*>(program); gl && HasGL() && gl->GetProgram() == 0) {
        stage_->constants.clear();  // a new program starts with its constants at zero
        if (!gl->CreateObjects()) LogError("Create VS:  : program could not be rebuilt");
    }
    stage_->shaderPrograms.insert(program);
}

void RenderDeviceImpl::ReleaseShader(ShaderProgram* program) {
    StageData& d = *stage_;
    if (program == nullptr) return;
    if (d.boundShader == program || d.glProgram != 0) {
        // The program may be what GL runs (a program without a vertex half
        // runs without counting as bound).
        FlushBatch();
        d.glProgram = -1;
    }
    if (d.boundShader == program) {
        d.BumpStateEpoch();
        d.boundShader = nullptr;
        if (HasGL()) {
            glUseProgram(0);
            d.glProgram = 0;
        }
    }
    for (auto it = d.constants.begin(); it != d.constants.end();)
        it = it->first.first == program ? d.constants.erase(it) : std::next(it);
    if (auto* gl = dynamic_cast<ShaderProgramGL*>(program)) gl->DeleteObjects();
    d.shaderPrograms.erase(program);
}

void RenderDeviceImpl::BindShader(ShaderProgram* program) {
    StageData& d = *stage_;
    if (program == nullptr) {
        if (HasGL() && d.glProgram != 0) {
            FlushBatch();
            glUseProgram(0);
            d.glProgram = 0;
        }
        if (d.boundShader != nullptr) d.BumpStateEpoch();
        d.boundShader = nullptr;
        return;
    }
    auto* gl = dynamic_cast<ShaderProgramGL*>(program);
    if (gl == nullptr || gl->GetProgram() == 0 || !HasGL()) return;
    if (d.glProgram != int(gl->GetProgram())) {
        FlushBatch();
        glUseProgram(gl->GetProgram());
        d.glProgram = int(gl->GetProgram());
    }
    // A program without a vertex half runs, but does not count as bound.
    if (gl->HasVertexShader() && d.boundShader != program) {
        d.BumpStateEpoch();
        d.boundShader = program;
    }
}

void RenderDeviceImpl::ForgetShaderConstants(const ShaderProgram* program, unsigned glProgram) {
    StageData& d = *stage_;
    if (d.glProgram == -1 || d.glProgram == int(glProgram)) FlushBatch();
    for (auto it = d.constants.begin(); it != d.constants.end();)
        it = it->first.first == program ? d.constants.erase(it) : std::next(it);
}

ShaderProgram* RenderDeviceImpl::GetBoundShader() const { return stage_->boundShader; }

void RenderDeviceImpl::SetVertexShaderConstants(int firstRegister, const float* data, int floatCount) {
    StageData& d = *stage_;
    if (d.boundShader == nullptr || data == nullptr || firstRegister < 0 || floatCount < 4 || !HasGL()) return;
    // Registers that keep their values keep the batch.
    bool changed = false;
    for (int r = 0; r < floatCount / 4; ++r) {
        std::array<float, 4> value;
        std::copy(data + r * 4, data + r * 4 + 4, value.begin());
        auto [it, added] = d.constants.try_emplace({d.boundShader, firstRegister + r}, value);
        if (added || it->second != value) {
            it->second = value;
            changed = true;
        }
    }
    if (!changed) return;
    FlushBatch();
    glUniform4fv(firstRegister, floatCount / 4, data);
}

void RenderDeviceImpl::SetPixelShaderConstants(int firstRegister, const float* data, int floatCount) {
    SetVertexShaderConstants(firstRegister, data, floatCount);  // one uniform space per program
}

void RenderDeviceImpl::EnableSkinningAttributes(int stride, int weightCount, int boneIndexOffset) {
    if (stage_->boundShader == nullptr || !HasGL() || weightCount <= 0 || boneIndexOffset < 0) return;
    constexpr uintptr_t kWeightsOffset = 12;  // right after the position
    glEnableVertexAttribArray(kBlendWeightsAttribute);
    glVertexAttribPointer(kBlendWeightsAttribute, weightCount, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(kWeightsOffset));
    // Bone indices are bytes the program reads as plain floats (0..255).
    glEnableVertexAttribArray(kBlendIndicesAttribute);
    glVertexAttribPointer(kBlendIndicesAttribute, 4, GL_UNSIGNED_BYTE, GL_FALSE, stride,
                          reinterpret_cast<const void*>(uintptr_t(boneIndexOffset)));
    stage_->skinningAttributes = true;
}

void RenderDeviceImpl::DisableSkinningAttributes() {
    if (!stage_->skinningAttributes || !HasGL()) return;
    glDisableVertexAttribArray(kBlendWeightsAttribute);
    glDisableVertexAttribArray(kBlendIndicesAttribute);
    stage_->skinningAttributes = false;
}

bool RenderDeviceImpl::IsSkinningSupported(int boneCount) {
    return SupportsVertexShader(2, 0) && boneCount <= kMaxSkinningBones &&
           stage_->maxVertexUniformVectors >= kSkinningUniformVectors && HasShaderThroughHook("SkinningDefault");
}

bool RenderDeviceImpl::SupportsVertexShader(int major, int minor) const {
    // GLSL 1.20 programs stand for version 2.0 shaders.
    return IsBound() && stage_->glslPrograms && (major < 2 || (major == 2 && minor == 0));
}

bool RenderDeviceImpl::SupportsPixelShader(int major, int minor) const { return SupportsVertexShader(major, minor); }

}  // namespace Render
