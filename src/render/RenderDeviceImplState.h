#pragma once
// State of the texture, target and shader halves of RenderDeviceImpl. Shared
// by the RenderDeviceImpl*.cpp files only.

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include <epoxy/gl.h>

#include "foundation/Log.h"
#include "render/GLErrorCheck.h"
#include "render/RenderDeviceImpl.h"
#include "render/TextureStage.h"

namespace Render {

class Texture;
class VolumeTexture;
class Target;
class ShaderProgram;

constexpr int kStageCount = 8;

struct RenderDeviceImpl::StageData {
    // Capabilities read when the device is bound.
    bool s3tc = false;           // DXT1/3/5 uploads
    bool volumeTextures = false;
    bool glslPrograms = false;   // GLSL 1.20 programs can be built
    int maxVertexUniformVectors = 0;
    int units = kStageCount;  // fixed-function texture units GL has, at most kStageCount

    bool compressTextures = false;  // stored; no compressed format is chosen on GL
    unsigned compressedFormat = 0;

    // Stage-0 bookkeeping.
    Texture* stage0Texture = nullptr;
    Target* stage0Target = nullptr;
    VolumeTexture* stage0Volume = nullptr;
    int activeStages = 0;
    int lastBindStage = -1;
    uint32_t lastBindMode = 0;

    // What each stage should hold, in the device's terms.
    TextureStageState stages[kStageCount];
    unsigned stageTexture[kStageCount] = {};  // GL name, 0 = none
    unsigned stageTarget[kStageCount] = {};   // GL_TEXTURE_2D or GL_TEXTURE_3D
    uint32_t stageMode[kStageCount] = {};     // last combine code (bit 16 kept)
    uint32_t textureFactor = 0xFFFFFFFFu;

    // What GL holds, to skip calls that change nothing. appliedValid false
    // forces the next ApplyStages to set everything.
    bool appliedValid = false;
    TextureStageState appliedStages[kStageCount];
    unsigned appliedTexture[kStageCount] = {};
    unsigned appliedTarget[kStageCount] = {};  // enabled target, 0 = unit off
    uint32_t appliedFactor[kStageCount] = {};
    // Set by a release on another thread: the names GL holds may be stale.
    std::atomic<bool> bindingsStale{false};
    // The sampler settings last given to the texture on each stage, so that
    // binding it again changes nothing in GL; valid with appliedValid.
    struct SamplerSet {
        unsigned name = 0, glTarget = 0;
        int filter = -1, addressMode = -1;  // -1 unknown
    };
    SamplerSet appliedSampler[kStageCount];

    // A 1 x 1 white texture for a stage that has none but reads the texture
    // factor (other such stages pass the previous result on).
    unsigned whiteTexture = 0;

    // The textures a mode switch clears (dynamic ones); loaders add to it.
    std::mutex registeredMutex;
    std::set<Texture*> registeredTextures;

    // GL names of the textures whose texels all had alpha 1 when put in. Any
    // later change of their pixels takes them out. Loaders upload too.
    mutable std::mutex opaqueMutex;
    std::unordered_set<unsigned> opaqueNames;
    std::atomic<unsigned> opaqueChanges{0};
    void SetOpaque(unsigned name, bool opaque) {
        std::lock_guard<std::mutex> lock(opaqueMutex);
        const bool changed = opaque ? opaqueNames.insert(name).second : opaqueNames.erase(name) != 0;
        if (changed) ++opaqueChanges;
    }
    // The drawing thread's last answer, while the names stay as they were.
    mutable unsigned askedName = 0, askedChanges = ~0u;
    mutable bool askedOpaque = false;
    // GL_BLEND as GL holds it, -1 unknown: batches of opaque draws leave it
    // off until a draw needs it (glAlphaBlending_ is the blend asked for).
    int blendHeld = -1;
    // Where fragment alpha comes from with the stages GL holds (ApplyStages).
    FragmentAlpha fragmentAlpha = FragmentAlpha::Other;

    // Pixels handed out by LockTexture, by texture.
    std::map<const Texture*, std::vector<unsigned char>> locked;

    // Render targets.
    std::vector<std::unique_ptr<Target>> targets;
    Target* currentTarget = nullptr;
    Target* pickTarget = nullptr;
    bool pickPending = false;

    // Shaders.
    ShaderProgram* boundShader = nullptr;
    int glProgram = -1;  // the program GL runs, -1 unknown
    // Constants given to each program, by register, so that setting the same
    // values again keeps the batch.
    std::map<std::pair<const ShaderProgram*, int>, std::array<float, 4>> constants;
    std::set<ShaderProgram*> shaderPrograms;
    bool skinningAttributes = false;  // the blend attribute arrays are enabled

    // Bumped by every flush and by every change of state a batched draw reads
    // (render states, transforms, the stages GL holds, shader, target), so
    // that a draw finding it as the last draw left it joins that draw's batch
    // without checking the state again: runs of sprites cost a copy. Loader
    // threads may set states too, hence atomic.
    std::atomic<unsigned> stateEpoch{0};
    void BumpStateEpoch() { stateEpoch.fetch_add(1, std::memory_order_relaxed); }
    // What the last batched draw left: the epoch after it, whether it joined
    // the last pending batch, and the inputs of its checks that come with the
    // draw (its vertex alpha, the opaque textures' change count).
    struct LastAppend {
        unsigned epoch = ~0u;
        bool joinedLast = false;
        int vertexAlpha = -1;
        unsigned opaqueChanges = 0;
        bool opaque = false;  // BlendChangesNothing for it
    };
    LastAppend lastAppend;

    // The thread that built the device: the one that draws. Uploads on other
    // threads finish theirs with glFinish before the texture counts as uploaded.
    std::thread::id mainThread = std::this_thread::get_id();
    bool OnMainThread() const { return std::this_thread::get_id() == mainThread; }
};

// Keeps the 2D (or 3D) binding of the active unit across an upload, so the
// stage bookkeeping stays true on the main thread.
class KeepTextureBinding {
public:
    explicit KeepTextureBinding(GLenum target) : target_(target) {
        glGetIntegerv(GL_ACTIVE_TEXTURE, &unit_);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(target == GL_TEXTURE_3D ? GL_TEXTURE_BINDING_3D : GL_TEXTURE_BINDING_2D, &name_);
    }
    ~KeepTextureBinding() {
        glBindTexture(target_, GLuint(name_));
        glActiveTexture(GLenum(unit_));
    }
    KeepTextureBinding(const KeepTextureBinding&) = delete;
    KeepTextureBinding& operator=(const KeepTextureBinding&) = delete;

private:
    GLenum target_;
    GLint unit_ = GL_TEXTURE0;
    GLint name_ = 0;
};

// The first GL error since the last check, logged as caller + " : " + name.
inline GLenum TakeGLError(const char* caller) {
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        LogError(std::string(caller) + " : " + GLErrorName(error));
        CheckGLError(caller);  // and any further queued ones
    }
    return error;
}

}  // namespace Render
