// The texture half of the GL device: uploads, releases, locks, the texture
// stages with their combine codes, the stage-0 bookkeeping, UV mapping and
// saving a texture as PNG.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include <epoxy/gl.h>

#include "foundation/FileStream.h"
#include "foundation/Log.h"
#include "foundation/NumberText.h"
#include "platform/GLWindow.h"
#include "render/DeviceHooks.h"
#include "render/GLErrorCheck.h"
#include "render/PngWriter.h"
#include "render/RenderDeviceImplState.h"
#include "render/Target.h"
#include "render/Texture.h"
#include "render/TextureFormat.h"

namespace Render {

namespace {

// Every pixel block handed to GL or filled by it has its rows packed tight. The
// setting belongs to each context, and a loader thread's shared context starts
// with rows padded to four bytes: GL would read a block of three- or two-byte
// pixels askew and past its end, or write past it.
void UseTightPixelRows() {
    // Unpacking governs what glTexImage and glTexSubImage read from memory, packing what
    // glGetTexImage writes to it. A row of three 3-byte pixels is 9 bytes tight, but GL would step
    // 12 bytes under four-byte alignment.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
}

// The version text starts with major.minor and may go on with other words, which sscanf leaves
// alone. "1.20" gives 1 and 20 and passes, "1.10" fails, "3.30" passes by its major number. A
// missing or unreadable text counts as too old.
bool GLSLVersionAtLeast120() {
    const char* text = reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION));
    if (text == nullptr) return false;
    int major = 0, minor = 0;
    if (std::sscanf(text, "%d.%d", &major, &minor) != 2) return false;
    return major > 1 || (major == 1 && minor >= 20);
}

// The complement flag is masked off first, so a complemented texture factor counts as a read too.
// A disabled combine reads nothing, whatever its arguments hold.
bool UsesTextureFactor(const TextureStageState& state) {
    const auto reads = [](const StageCombine& c) {
        return c.op != StageOp::Disable && ((c.arg1 & ~ARG_COMPLEMENT) == ARG_TFACTOR ||
                                            (c.arg2 & ~ARG_COMPLEMENT) == ARG_TFACTOR);
    };
    return reads(state.color) || reads(state.alpha);
}

// A name made under an earlier binding of the device belongs to a context
// that is gone: it is forgotten, never freed.
template <class T>
void DropStaleName(T& texture, unsigned generation) {
    // The bind and upload paths call this before they test deviceTexture against 0, so a name from
    // an earlier generation leads to a new upload instead of being bound in a context where it may
    // mean another texture.
    if (texture.deviceTexture != 0 && texture.deviceGeneration != generation) {
        texture.deviceTexture = 0;
        texture.deviceBytes = 0;
        texture.uploaded = false;
    }
}

// Previous result times texture: the combine PutOnStage gives both colour and alpha when the
// caller passes combine mode 0.
StageCombine ModulateCurrentTexture() { return {StageOp::Modulate, ARG_CURRENT, ARG_TEXTURE}; }

// Pixels in that layout whose every alpha is 1: formats without alpha, or
// 8-bit BGRA with every fourth byte 255.
bool OpaquePixels(const GLPixelTransfer& format, const unsigned char* pixels, std::size_t bytes) {
    // These formats store no alpha, so GL samples it as 1 and the bytes need no scan.
    if (format.internalFormat == GL_RGB8 || format.internalFormat == GL_RGB5 ||
        format.internalFormat == GL_LUMINANCE8)
        return true;
    // Other layouts that may carry alpha are not examined. They count as not opaque, which is the
    // cautious answer.
    if (format.internalFormat != GL_RGBA8 || format.bytesPerPixel != 4) return false;
    // Alpha sits at offsets 3, 7, 11 and so on; the first one below 255 settles the answer.
    for (std::size_t i = 3; i < bytes; i += 4)
        if (pixels[i] != 255) return false;
    return true;
}

// After a texture's glTexImage: a failure is logged (out of memory with the
// memory in use) and frees the new name. False then.
bool Created(RenderDeviceImpl& device, GLuint name, const char* caller) {
    const GLenum error = TakeGLError(caller);
    if (error == GL_NO_ERROR) return true;
    if (error == GL_OUT_OF_MEMORY)
        LogErrorCaptioned("Out of video memory", "Used mem:" + IntToString(device.GetUsedVideoMemoryMB()));
    // The texture object has not taken the name yet, so its deviceTexture is still 0 and a later
    // bind tries the upload again.
    glDeleteTextures(1, &name);
    return false;
}

// The texture takes its new GL name and counts as uploaded. A loader's upload
// is finished first, so the main context never draws a half-filled texture.
template <class T>
void TakeUpload(RenderDeviceImpl& device, T& texture, GLuint name, int64_t bytes, bool loader) {
    // glFinish returns only when GL has carried out all the commands given so far, so the pixels
    // are in place before the name is published below.
    if (loader) glFinish();
    texture.deviceTexture = name;
    // The generation is kept beside the name: DropStaleName and FreeDeviceTexture compare it to
    // tell whether the name still belongs to the present context.
    texture.deviceGeneration = device.GetDeviceGeneration();
    // FreeDeviceTexture subtracts this same number later, so it must equal what is added to the
    // memory count here.
    texture.deviceBytes = bytes;
    device.AddVideoMemory(bytes);
    texture.uploaded = true;
}

// A 3D picture read from a DDS volume file: level 0 only, 32-bit A8R8G8B8 /
// X8R8G8B8 or 8-bit luminance.
struct VolumePicture {
    // Extents in texels. After a successful ReadDdsVolume each lies between 1 and 1024, and pixels
    // holds exactly width * height * depth * bytes per pixel.
    int width = 0, height = 0, depth = 0;
    GLint internalFormat = 0;
    GLenum format = 0, type = 0;
    std::vector<unsigned char> pixels;
};

// Put together byte by byte, so neither the machine's byte order nor the alignment of p matters:
// 00 04 00 00 gives 1024. Each byte is widened to unsigned before the shift, since a top byte of
// 0x80 or more would not fit a signed int.
uint32_t ReadLE32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// On failure error holds the text to log and out may be half filled, so the picture may be used
// only after true.
bool ReadDdsVolume(const std::string& path, VolumePicture& out, std::string& error) {
    FileStream file(path);  // from disk, the localised name first
    unsigned char header[128];
    if (!file.IsOpen()) {
        error = "cannot open " + path;
        return false;
    }
    // The 128 bytes are the 4-byte magic and the 124-byte header; the offsets below count from the
    // start of the file, magic included. The pixels of level 0 follow directly.
    if (file.Read(header, sizeof header) != sizeof header || std::memcmp(header, "DDS ", 4) != 0) {
        error = "not a DDS file: " + path;
        return false;
    }
    const uint32_t flags = ReadLE32(header + 8);
    // Height comes before width in the header.
    out.height = int(ReadLE32(header + 12));
    out.width = int(ReadLE32(header + 16));
    // The depth field counts only when its flag is set. Without it the file is taken as a single
    // slice.
    out.depth = (flags & 0x800000u) ? int(ReadLE32(header + 24)) : 1;
    const uint32_t pfFlags = ReadLE32(header + 80);
    const uint32_t bits = ReadLE32(header + 88);
    const uint32_t redMask = ReadLE32(header + 92);
    int bytesPerPixel = 0;
    // The red mask tells the byte order: red in the third byte of a little-endian word means B, G,
    // R, A in memory. Files with red and blue swapped fail this test and are refused.
    if ((pfFlags & 0x40u) && bits == 32 && redMask == 0x00FF0000u) {  // RGB, B G R A bytes
        const bool alpha = (pfFlags & 0x1u) != 0;
        // Both variants have four bytes per pixel in the file. Only the stored format differs:
        // with GL_RGB8 the fourth byte is dropped and alpha samples as 1.
        out.internalFormat = alpha ? GL_RGBA8 : GL_RGB8;
        out.format = GL_BGRA;
        // The packed type reads each pixel as one 32-bit word with alpha in the top byte, which
        // matches the A8R8G8B8 layout.
        out.type = GL_UNSIGNED_INT_8_8_8_8_REV;
        bytesPerPixel = 4;
    } else if ((pfFlags & 0x20000u) && bits == 8) {  // luminance
        out.internalFormat = GL_LUMINANCE8;
        out.format = GL_LUMINANCE;
        out.type = GL_UNSIGNED_BYTE;
        bytesPerPixel = 1;
    } else {
        error = "unsupported volume format in " + path;
        return false;
    }
    constexpr int kMaxExtent = 1024;
    // The extents were unsigned in the file: one above the int range turns negative and is caught
    // by the tests against 0. The product comes last, when each factor is known to be small, and
    // is worked out in size_t.
    if (out.width <= 0 || out.height <= 0 || out.depth <= 0 || out.width > kMaxExtent || out.height > kMaxExtent ||
        out.depth > kMaxExtent ||
        std::size_t(out.width) * out.height * out.depth * bytesPerPixel > kDecodeBufferSize) {
        error = "bad volume size in " + path;
        return false;
    }
    // A 64 x 64 x 64 volume of 32-bit pixels takes 1,048,576 bytes.
    out.pixels.resize(std::size_t(out.width) * out.height * out.depth * bytesPerPixel);
    // Anything after level 0, such as smaller levels, stays unread; a file that ends earlier is
    // refused rather than uploaded with empty slices.
    if (file.Read(out.pixels.data(), out.pixels.size()) != out.pixels.size()) {
        error = "truncated volume file " + path;
        return false;
    }
    return true;
}

// The device texture holds the whole decoded picture: a prescaled texture
// only draws it at a scaled size, so its allocated size is not the picture's.
int DeviceWidth(const Texture& t) {
    // With prescaleX 0.5, a picture 512 wide and allocatedWidth 256 the answer is 512. With
    // prescaleX 1, or while the picture's width is still 0, it is allocatedWidth. Upload, lock and
    // copy all size their blocks by this, so they agree as long as those fields stay the same.
    return t.prescaleX != 1.0f && t.image.width > 0 ? int(t.image.width) : t.allocatedWidth;
}
// Each axis decides for itself: a texture prescaled only in x takes its height from
// allocatedHeight.
int DeviceHeight(const Texture& t) {
    return t.prescaleY != 1.0f && t.image.height > 0 ? int(t.image.height) : t.allocatedHeight;
}

}  // namespace

// Makes no GL calls. The initial state depends on the stage number, so every stage is set by
// itself.
std::shared_ptr<RenderDeviceImpl::StageData> RenderDeviceImpl::MakeStageData() {
    auto data = std::make_shared<StageData>();
    for (int s = 0; s < kStageCount; ++s) data->stages[s] = TextureStageState::Initial(s);
    return data;
}

// --- device life

void RenderDeviceImpl::ApplyDefaultStageStates() {
    StageData& d = *stage_;
    // Without a context the stage data stay as they are, and the capabilities below keep their
    // previous values.
    if (!HasGL()) return;
    // Capabilities are asked again each time, since a new context may offer other ones than the
    // last.
    d.s3tc = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
    // epoxy_gl_version gives ten times the major number plus the minor: 12 is GL 1.2, which
    // brought 3D textures into the core, and 21 is GL 2.1.
    d.volumeTextures = epoxy_gl_version() >= 12;
    d.glslPrograms = epoxy_gl_version() >= 21 && GLSLVersionAtLeast120();
    GLint components = 0;
    glGetIntegerv(GL_MAX_VERTEX_UNIFORM_COMPONENTS, &components);
    // GL counts single floats here, four to a vector: 1024 components make 256 vectors.
    d.maxVertexUniformVectors = components / 4;
    // Fixed-function texturing runs on fewer units than shaders may sample.
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    // At least one unit, so stage 0 can be applied; at most kStageCount, since the stage arrays
    // end there.
    d.units = std::clamp<int>(units, 1, kStageCount);
    d.compressedFormat = 0;  // textures are never compressed on upload here
    UseTightPixelRows();

    // One white texel, made once per context. ApplyStages binds it where a stage reads the texture
    // factor but has no texture: multiplying by white changes nothing. ReleaseStageResources sets
    // the name back to 0, so the next context gets its own.
    if (d.whiteTexture == 0) {
        KeepTextureBinding keep(GL_TEXTURE_2D);
        const unsigned char white[4] = {255, 255, 255, 255};
        glGenTextures(1, &d.whiteTexture);
        glBindTexture(GL_TEXTURE_2D, d.whiteTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    }
    // A fresh stage set, as a new device has it; nothing counts as bound.
    ClearBoundFlags();
    // All stages are reset, not just the units GL offers, because PutOnStage records state for
    // stages beyond them as well.
    for (int s = 0; s < kStageCount; ++s) {
        d.stages[s] = TextureStageState::Initial(s);
        d.stageTexture[s] = 0;
        d.stageTarget[s] = GL_TEXTURE_2D;
        d.stageMode[s] = 0;
    }
    d.activeStages = 0;
    // No valid stage equals -1, so the first BindTexture afterwards cannot take its early return.
    d.lastBindStage = -1;
    d.lastBindMode = 0;
    d.textureFactor = 0xFFFFFFFFu;
    // Makes the ApplyStages call below send everything: on each unit it turns 2D and 3D texturing
    // off before it enables what the stage wants.
    d.appliedValid = false;
    d.BumpStateEpoch();
    GLint program = 0;
    // The program is asked from GL instead of assumed to be 0, so the record starts out equal to
    // what the context holds.
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    d.glProgram = program;
    ApplyStages();
    CheckGLError("SetDefaultRenderStates: ");
}

void RenderDeviceImpl::ReleaseStageResources() {
    StageData& d = *stage_;
    {
        // The names go with the context.
        std::lock_guard<std::mutex> lock(d.opaqueMutex);
        // GL hands out the same small numbers again in a new context, where an old entry would
        // mark a different texture as opaque.
        d.opaqueNames.clear();
    }
    if (d.pickTarget) DeleteTarget(d.pickTarget);
    for (auto& target : d.targets) target->Invalidate();
    // Walks a copy of the set, so the loop holds even if ReleaseShader takes the program out of
    // the original.
    for (ShaderProgram* program : std::set<ShaderProgram*>(d.shaderPrograms)) ReleaseShader(program);
    ClearBoundFlags();
    for (int s = 0; s < kStageCount; ++s) d.stageTexture[s] = 0;
    d.activeStages = 0;
    d.lastBindStage = -1;
    // Deleting needs a current context. Without one the name is only forgotten.
    if (d.whiteTexture != 0 && Platform::HasCurrentGLContext()) glDeleteTextures(1, &d.whiteTexture);
    d.whiteTexture = 0;
    d.appliedValid = false;
    d.BumpStateEpoch();
    // No GL program has the name -1, so whatever program comes next differs from the record.
    d.glProgram = -1;
}

// --- stages

void RenderDeviceImpl::ApplyStages() {
    // The wanted state (stages, stageTexture, stageTarget, textureFactor) is compared unit by unit
    // with the applied state, and only differences go to GL. Binding methods change the wanted
    // side first and end with this call.
    StageData& d = *stage_;
    if (!HasGL()) return;
    // A loader thread sets this mark when it deletes a name the main context may still have bound.
    // Reading and clearing in one step means a mark set during this pass is kept for the next one.
    if (d.bindingsStale.exchange(false)) d.appliedValid = false;
    const bool wasValid = d.appliedValid;
    // The sampler records go too: a freed name may have been given to another texture with other
    // settings, and a matching number would then prove nothing.
    if (!d.appliedValid)
        for (auto& sampler : d.appliedSampler) sampler = StageData::SamplerSet{};
    bool chain = true;  // a disabled stage switches every later one off
    bool touched = false;
    bool flushed = false;
    // Stages past the last fixed-function unit are not sent to GL.
    for (int s = 0; s < d.units; ++s) {
        // With stage 0 on, stage 1 disabled and stage 2 set to modulate, unit 2 is off as well.
        chain = chain && d.stages[s].color.op != StageOp::Disable;
        // A stage without texture passes the previous result on, unless it
        // reads the texture factor: then TEXTURE reads as white.
        const bool on = chain && (d.stageTexture[s] != 0 || UsesTextureFactor(d.stages[s]));
        const unsigned name = on ? (d.stageTexture[s] ? d.stageTexture[s] : d.whiteTexture) : 0;
        const unsigned bindTarget = d.stageTexture[s] ? d.stageTarget[s] : GL_TEXTURE_2D;
        // An applied target of 0 stands for a unit that is off, so this one comparison catches on
        // to off, off to on, and a change between 2D and 3D.
        const bool enableChanged = !d.appliedValid || d.appliedTarget[s] != (on ? bindTarget : 0);
        // A unit that is off keeps its old binding, since nothing samples it.
        const bool bindChanged = on && (!d.appliedValid || d.appliedTexture[s] != name);
        // The factor is remembered for each unit: a changed factor must reach every unit that is
        // on, even where the stage itself is the same.
        const bool stateChanged = on && (!d.appliedValid || d.appliedStages[s] != d.stages[s] ||
                                         d.appliedFactor[s] != d.textureFactor);
        if (!enableChanged && !bindChanged && !stateChanged) continue;
        // The pending draws use what GL holds now, but for the stage-0 texture:
        // each batch binds its own when it is sent.
        const bool texture0Only = s == 0 && !enableChanged && !stateChanged && bindTarget == GL_TEXTURE_2D;
        if (!flushed && !texture0Only) {
            // Outside this loop unit 0 is the active one, and batches bind their stage-0 texture
            // there, so it is made active again before they are sent.
            if (touched) glActiveTexture(GL_TEXTURE0);
            FlushBatch();
            // One flush per pass is enough, as no draws are added while the loop runs.
            flushed = true;
        }
        glActiveTexture(GL_TEXTURE0 + s);
        touched = true;
        if (enableChanged) {
            // With the applied state unknown either target could be enabled, so both are turned
            // off.
            if (!d.appliedValid) {
                glDisable(GL_TEXTURE_2D);
                glDisable(GL_TEXTURE_3D);
            } else if (d.appliedTarget[s] != 0) {
                // Fixed-function GL prefers 3D over 2D when both are enabled on a unit, so the old
                // target must be off before the new one goes on.
                glDisable(d.appliedTarget[s]);
            }
            if (on) glEnable(bindTarget);
            d.appliedTarget[s] = on ? bindTarget : 0;
        }
        if (bindChanged) {
            glBindTexture(bindTarget, name);
            d.appliedTexture[s] = name;
        }
        if (stateChanged) {
            ApplyStageToGL(d.stages[s], d.textureFactor);
            d.appliedStages[s] = d.stages[s];
            d.appliedFactor[s] = d.textureFactor;
        }
    }
    if (touched) glActiveTexture(GL_TEXTURE0);
    // Batched draws read what GL holds (BatchTexture, the fill shortcuts).
    if (touched || !wasValid) d.BumpStateEpoch();
    // From here on the applied arrays describe GL for the units in use, until a deletion or a
    // device change clears this mark.
    d.appliedValid = true;
    // Where fragment alpha comes from now: a later stage on may mix in more;
    // unit 0 off leaves the vertex colour.
    d.fragmentAlpha = d.appliedTarget[0] == 0 ? FragmentAlpha::Vertex : StageZeroAlpha(d.appliedStages[0].alpha);
    // Any later unit that is on may change alpha after stage 0, so no simpler answer is given.
    for (int s = 1; s < d.units; ++s)
        if (d.appliedTarget[s] != 0) d.fragmentAlpha = FragmentAlpha::Other;
}

bool RenderDeviceImpl::IsOpaqueTexture(unsigned name) const {
    const StageData& d = *stage_;
    // Name 0 means no texture and never counts as opaque.
    if (name == 0) return false;
    const unsigned changes = d.opaqueChanges.load();
    // The last answer is kept, so repeated questions about one texture need neither the lock nor
    // the lookup. The counter tells whether the set has changed since. These kept fields are read
    // without the lock, so the question belongs on one thread.
    if (name == d.askedName && changes == d.askedChanges) return d.askedOpaque;
    std::lock_guard<std::mutex> lock(d.opaqueMutex);
    d.askedName = name;
    // Read again under the lock: the set may have changed since the first read, and the stored
    // count must go with the set that is looked up below.
    d.askedChanges = d.opaqueChanges.load();
    d.askedOpaque = d.opaqueNames.count(name) != 0;
    return d.askedOpaque;
}

FragmentAlpha RenderDeviceImpl::AppliedFragmentAlpha() const {
    const StageData& d = *stage_;
    // While the applied state is not valid the source of alpha is unknown, and Other promises
    // nothing to the caller.
    return d.appliedValid ? d.fragmentAlpha : FragmentAlpha::Other;
}

// Works on the texture bound to the active unit, so the caller binds first. Address mode 1 clamps
// and any other value repeats; filter 0 is nearest and any other value linear. The minifying
// filter never asks for mip levels, so a texture with only level 0 is complete.
void RenderDeviceImpl::ApplySampler(unsigned glTarget, int filter, int addressMode) {
    const GLint wrap = addressMode == 1 ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    const GLint sampling = filter != 0 ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(glTarget, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(glTarget, GL_TEXTURE_WRAP_T, wrap);
    // The third coordinate exists only for 3D textures.
    if (glTarget == GL_TEXTURE_3D) glTexParameteri(glTarget, GL_TEXTURE_WRAP_R, wrap);
    glTexParameteri(glTarget, GL_TEXTURE_MAG_FILTER, sampling);
    glTexParameteri(glTarget, GL_TEXTURE_MIN_FILTER, sampling);
}

// Changes only the wanted state; GL follows at the next ApplyStages. Since stage 0 is left
// disabled, the caller must fill it again, or the chain in ApplyStages switches every unit off.
void RenderDeviceImpl::EmptyActiveStages() {
    StageData& d = *stage_;
    for (int s = 0; s < d.activeStages; ++s) {
        d.stages[s].color.op = StageOp::Disable;
        d.stageTexture[s] = 0;
    }
    d.activeStages = 0;
    ClearBoundFlags();
}

// Called before a texture is changed or deleted, so that draws already queued still see its old
// content.
void RenderDeviceImpl::EndBatchIfBound(unsigned name) {
    const StageData& d = *stage_;
    if (name == 0) return;
    // Covers queued draws that use the texture on stage 0; the loop below covers the other units,
    // which every queued draw shares. A unit that is off keeps its last name and may cause an
    // extra flush, which costs time but changes no picture.
    if (PendingBatchWith(name)) {
        FlushBatch();
        return;
    }
    for (int s = 0; s < kStageCount; ++s)
        if (d.appliedTexture[s] == name) {
            FlushBatch();
            return;
        }
}

unsigned RenderDeviceImpl::BatchTexture(int* filter, int* addressMode) const {
    const StageData& d = *stage_;
    // Gives 0 when the applied state is not valid, when unit 0 is off and when it samples a 3D
    // texture.
    const unsigned name = d.appliedValid && d.appliedTarget[0] == GL_TEXTURE_2D ? d.appliedTexture[0] : 0;
    // The settings are filled in only if both pointers are given, and -1 stands for unknown. They
    // are known only when the sampler record was made for this very texture.
    if (filter && addressMode) {
        const StageData::SamplerSet& held = d.appliedSampler[0];
        const bool known = name != 0 && held.name == name && held.glTarget == GL_TEXTURE_2D;
        *filter = known ? held.filter : -1;
        *addressMode = known ? held.addressMode : -1;
    }
    return name;
}

// Tries to put a texture back on unit 0 without sending the queued draws. True means it is bound.
// False leaves the binding to the caller, and flush then says whether the queued draws must go
// first. Unit 0 must be the active one.
bool RenderDeviceImpl::BindStage0FromBatch(unsigned name, int filter, int addressMode, bool& flush) {
    StageData& d = *stage_;
    flush = true;
    if (!HasPendingBatch() || d.bindingsStale) return false;
    for (int s = 1; s < kStageCount; ++s)
        if (d.appliedTexture[s] == name) return false;  // its sampler serves another stage's pending draws
    const PendingBatch* batch = PendingBatchWith(name);
    if (!batch) {
        // No pending draw uses it: its sampler may be set without sending them.
        flush = false;
        return false;
    }
    // Address mode -1 accepts whatever the batch used. If the batch was drawn with filter 1 and
    // address mode 0, a request for 1 and -1 binds at once, while filter 0 returns false with
    // flush true, as changing the sampler would alter the waiting draws.
    if (batch->filter != filter || (addressMode != -1 && batch->addressMode != addressMode)) return false;
    // The texture still holds the sampler settings it was drawn with.
    glBindTexture(GL_TEXTURE_2D, name);
    d.appliedTexture[0] = name;
    // Records the batch's address mode rather than the argument, which may be -1.
    d.appliedSampler[0] = {name, GL_TEXTURE_2D, batch->filter, batch->addressMode};
    d.BumpStateEpoch();
    return true;
}

void RenderDeviceImpl::UploadOnBind(Texture* texture, bool groupAlways) {
    // Order matters: an outdated name would otherwise look like a finished upload in the next
    // test.
    DropStaleName(*texture, GetDeviceGeneration());
    if (texture->deviceTexture != 0) return;
    // A texture without a group always uploads itself. One in NoLoadGroup does so unless
    // groupAlways is set, as BindTextureStage0 does; then the hook is asked for that group too.
    const bool ownUpload = texture->group.empty() || (!groupAlways && texture->group == "NoLoadGroup");
    // Until the resource manager fills the hook, a grouped texture uploads itself.
    if (!ownUpload && UploadGroupThroughHook(texture->group)) return;
    // Without a path there is no file to decode.
    if (texture->path.empty()) {
        texture->Upload(true);
        return;
    }
    // decodeBuffer holds whatever was decoded last: the texture decodes its own
    // picture first, and no other decode may come between.
    std::lock_guard<std::recursive_mutex> lock(DecodeBufferLock());
    // The lock is held across both calls, because Upload reads decodeBuffer after LoadImage has
    // filled it. It is recursive, so this thread may take it again inside them.
    texture->LoadImage();
    texture->Upload(true);
}

// Records the wanted state and, when the texture or its sampler differs, binds it and sets the
// sampler right away. Enabling the unit and sending the combine state are left to the ApplyStages
// call that follows in each caller.
void RenderDeviceImpl::PutOnStage(int stage, unsigned name, unsigned glTarget, uint32_t combineMode, int filter,
                                  int addressMode) {
    StageData& d = *stage_;
    d.stageTexture[stage] = name;
    d.stageTarget[stage] = glTarget;
    d.stageMode[stage] = combineMode;
    // One past the highest stage in use: binding stage 2 makes it 3, and it never shrinks here.
    d.activeStages = std::max(d.activeStages, stage + 1);
    TextureStageState& state = d.stages[stage];
    if (combineMode != 0) {
        ApplyCombineCode(combineMode, state);
    } else {
        state.color = ModulateCurrentTexture();
        state.alpha = ModulateCurrentTexture();
    }
    // GL keeps the sampler in the texture object: set it where it is bound.
    // The same texture with the same settings on the stage changes nothing.
    StageData::SamplerSet& held = d.appliedSampler[stage];
    // The sampler record alone is not enough: ApplyStages can bind another texture to the unit
    // without touching that record, so the applied name is compared as well.
    const bool same = d.appliedValid && !d.bindingsStale && held.name == name && held.glTarget == glTarget &&
                      held.filter == filter && held.addressMode == addressMode &&
                      d.appliedTexture[stage] == name;
    // A stage beyond the available units is recorded but never bound.
    if (HasGL() && name != 0 && stage < d.units && !same) {
        bool flush = true;
        if (stage == 0 && glTarget == GL_TEXTURE_2D && BindStage0FromBatch(name, filter, addressMode, flush))
            return;
        if (flush) FlushBatch();
        // held refers into appliedSampler, so this updates the record itself.
        held = {name, glTarget, filter, addressMode};
        glActiveTexture(GL_TEXTURE0 + stage);
        glBindTexture(glTarget, name);
        // With this set ApplyStages finds the binding already in place and does not repeat it.
        d.appliedTexture[stage] = name;
        d.BumpStateEpoch();
        ApplySampler(glTarget, filter, addressMode);
        // Leaves unit 0 active, as BindStage0FromBatch and the batches rely on it.
        glActiveTexture(GL_TEXTURE0);
    }
}

void RenderDeviceImpl::BindTexture(Texture* texture, int stage, uint32_t combineMode) {
    StageData& d = *stage_;
    if (texture == nullptr || stage < 0 || stage >= kStageCount) return;
    // Nothing to do if this texture is still marked bound and the last call had the same stage and
    // mode. ClearBoundFlags takes the mark away when something else goes on stage 0.
    if (texture->bound && stage == d.lastBindStage && combineMode == d.lastBindMode) return;
    d.lastBindStage = stage;
    d.lastBindMode = combineMode;
    if (stage == 0) {
        // Must come before the marks below: it clears the bound flag of the previous stage-0
        // texture, which may be this same one.
        EmptyActiveStages();
        texture->drawn = true;
        texture->bound = true;
        d.stage0Texture = texture;
    }
    // The upload comes first because PutOnStage needs the GL name. If it fails the name is 0 and
    // the stage counts as having no texture.
    UploadOnBind(texture, false);
    PutOnStage(stage, texture->deviceTexture, GL_TEXTURE_2D, combineMode, texture->filter, texture->addressMode);
    // A colour operation other than 1 adds the texture colour instead of multiplying by it. Alpha
    // keeps its modulate, and an explicit combine mode takes precedence over this.
    if (combineMode == 0 && texture->colorOperation != 1) d.stages[stage].color.op = StageOp::Add;
    ApplyStages();
}

// Unlike BindTexture with stage 0, this leaves later stages and the colour operation of stage 0 as
// they were. It changes only the texture, the first colour argument and the alpha operation.
void RenderDeviceImpl::BindTextureStage0(Texture* texture) {
    StageData& d = *stage_;
    if (texture == nullptr) return;
    ClearBoundFlags();
    texture->drawn = true;
    texture->bound = true;
    d.stage0Texture = texture;
    UploadOnBind(texture, true);
    d.stageTexture[0] = texture->deviceTexture;
    d.stageTarget[0] = GL_TEXTURE_2D;
    d.activeStages = std::max(d.activeStages, 1);
    d.stages[0].color.arg1 = ARG_DIFFUSE;
    d.stages[0].alpha.op = StageOp::Modulate;
    StageData::SamplerSet& held = d.appliedSampler[0];
    // The address mode is left out of the comparison, since this path does not set it.
    const bool same = d.appliedValid && !d.bindingsStale && held.name == texture->deviceTexture &&
                      held.glTarget == GL_TEXTURE_2D && held.filter == texture->filter &&
                      d.appliedTexture[0] == texture->deviceTexture;
    bool flush = true;
    if (HasGL() && texture->deviceTexture != 0 && !same &&
        !BindStage0FromBatch(texture->deviceTexture, texture->filter, -1, flush)) {
        // A sampler setting lives in the texture object, so queued draws that use the texture must
        // be sent before it changes.
        if (flush) FlushBatch();
        // The address mode stays as it was: only the filter is known.
        if (held.name != texture->deviceTexture || held.glTarget != GL_TEXTURE_2D) held.addressMode = -1;
        // The fields are set one by one so that an address mode already known for this same
        // texture survives.
        held.name = texture->deviceTexture;
        held.glTarget = GL_TEXTURE_2D;
        held.filter = texture->filter;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture->deviceTexture);
        d.appliedTexture[0] = texture->deviceTexture;
        d.BumpStateEpoch();
        // The address mode stays as it was.
        const GLint sampling = texture->filter != 0 ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, sampling);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, sampling);
    }
    ApplyStages();
}

void RenderDeviceImpl::BindVolumeTexture(VolumeTexture* texture, int stage, uint32_t combineMode) {
    StageData& d = *stage_;
    if (texture == nullptr || stage < 0 || stage >= kStageCount) return;
    DropStaleName(*texture, GetDeviceGeneration());
    if (stage == 0) {
        // ClearBoundFlags lets go of one pointer per call, and this method, with the call inside
        // EmptyActiveStages, needs two.
        ClearBoundFlags();  // a second time in EmptyActiveStages: both may be set
        EmptyActiveStages();
        texture->drawn = true;
        texture->bound = true;
        d.stage0Volume = texture;
    }
    if (texture->deviceTexture == 0) {
        // A grouped volume asks the hook first and uploads itself only if the hook declines.
        if (texture->group.empty() || !UploadGroupThroughHook(texture->group)) texture->Upload();
    }
    // If the upload left no name, the stage is recorded as a plain 2D stage without texture.
    PutOnStage(stage, texture->deviceTexture, texture->deviceTexture ? GL_TEXTURE_3D : GL_TEXTURE_2D, combineMode,
               texture->filter, texture->addressMode);
    ApplyStages();
}

void RenderDeviceImpl::BindTarget(Target* target, int stage, uint32_t combineMode) {
    StageData& d = *stage_;
    if (target == nullptr || stage < 0 || stage >= kStageCount) return;
    ClearBoundFlags();
    if (stage == 0) EmptyActiveStages();
    d.stage0Target = target;
    // A target's texture is taken as it stands, with no upload step; name 0 leaves the stage
    // without texture.
    PutOnStage(stage, target->texture, GL_TEXTURE_2D, combineMode, target->filter, target->addressMode);
    ApplyStages();
}

void RenderDeviceImpl::BindTargetStage0(Target* target) {
    StageData& d = *stage_;
    if (target == nullptr) return;
    ClearBoundFlags();
    d.stage0Target = target;
    d.stageTexture[0] = target->texture;
    d.stageTarget[0] = GL_TEXTURE_2D;
    d.activeStages = std::max(d.activeStages, 1);
    // Only the first colour argument changes here. BindTextureStage0 also sets the alpha
    // operation, which this method leaves alone.
    d.stages[0].color.arg1 = ARG_DIFFUSE;
    StageData::SamplerSet& held = d.appliedSampler[0];
    // Here the address mode takes part in the comparison, because a target passes both settings
    // on.
    const bool same = d.appliedValid && !d.bindingsStale && held.name == target->texture &&
                      held.glTarget == GL_TEXTURE_2D && held.filter == target->filter &&
                      held.addressMode == target->addressMode &&
                      d.appliedTexture[0] == target->texture;
    bool flush = true;
    if (HasGL() && target->texture != 0 && !same &&
        !BindStage0FromBatch(target->texture, target->filter, target->addressMode, flush)) {
        if (flush) FlushBatch();
        held = {target->texture, GL_TEXTURE_2D, target->filter, target->addressMode};
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, target->texture);
        d.appliedTexture[0] = target->texture;
        d.BumpStateEpoch();
        ApplySampler(GL_TEXTURE_2D, target->filter, target->addressMode);
    }
    ApplyStages();
}

void RenderDeviceImpl::EnableTexturing(bool enable) {
    StageData& d = *stage_;
    // Only the textures are taken off; operations and arguments stay, so texturing can be turned
    // on again without setting up the combine anew.
    for (int s = 0; s < d.activeStages; ++s) d.stageTexture[s] = 0;
    if (enable) {
        // Just stage 0 comes back. Textures that were on later stages must be bound again by the
        // caller.
        d.activeStages = 1;
        unsigned name = 0;
        if (d.stage0Texture) {
            d.stage0Texture->bound = true;
            name = d.stage0Texture->deviceTexture;
        } else if (d.stage0Target) {
            d.stage0Target->bound = true;
            name = d.stage0Target->texture;
        }
        d.stageTexture[0] = name;
        d.stageTarget[0] = GL_TEXTURE_2D;
    } else {
        // The stage-0 pointers are kept and only the flag is lowered, so a later call with true
        // finds the same texture or target again.
        d.activeStages = 0;
        if (d.stage0Texture)
            d.stage0Texture->bound = false;
        else if (d.stage0Target)
            d.stage0Target->bound = false;
    }
    ApplyStages();
}

// Lets go of one pointer per call, in the order texture, target, volume. Where two may be set, a
// second call is needed, as in BindVolumeTexture.
void RenderDeviceImpl::ClearBoundFlags() {
    StageData& d = *stage_;
    if (d.stage0Texture) {
        d.stage0Texture->bound = false;
        d.stage0Texture = nullptr;
    } else if (d.stage0Target) {
        d.stage0Target->bound = false;
        d.stage0Target = nullptr;
    } else if (d.stage0Volume) {
        d.stage0Volume->bound = false;
        d.stage0Volume = nullptr;
    }
}

Texture* RenderDeviceImpl::GetBoundTexture() const {
    const StageData& d = *stage_;
    // After EnableTexturing(false) the pointer is still there but the flag is down, and the answer
    // is null.
    return d.stage0Texture && d.stage0Texture->bound ? d.stage0Texture : nullptr;
}

void RenderDeviceImpl::UseColorAsTextureFactor() {
    StageData& d = *stage_;
    // Takes the colour of this moment; a later change of color_ does not reach the factor until
    // this is called again.
    d.textureFactor = color_;
    TextureStageState& stage0 = d.stages[0];
    // With no texture or target on stage 0 the result becomes factor times current. ApplyStages
    // keeps unit 0 on for this by binding the white texture, since the stage reads the factor.
    // With a texture bound, the operation and second argument stay as its binding set them.
    if (GetBoundTexture() == nullptr && d.stage0Target == nullptr) {
        stage0.color = {StageOp::Modulate, stage0.color.arg1, ARG_CURRENT};
        stage0.alpha = {StageOp::Modulate, stage0.alpha.arg1, ARG_CURRENT};
    }
    stage0.color.arg1 = ARG_TFACTOR;
    stage0.alpha.arg1 = ARG_TFACTOR;
    ApplyStages();
}

// --- UV mapping through the stage-0 texture

void RenderDeviceImpl::MapUVRect(FRect& position, FRect& uv) {
    // Without a stage-0 texture, or with one that has no UV scale, both rectangles stay as they
    // are.
    const Texture* t = stage_->stage0Texture;
    if (t != nullptr && t->HasUVScale()) t->ScaleUVRect(position, uv);
}

void RenderDeviceImpl::MapUVPair(FPoint& uv1, FPoint& uv2) {
    const Texture* t = stage_->stage0Texture;
    if (t == nullptr || !t->HasUVScale()) return;
    t->ScaleUV(uv1);
    t->ScaleUV(uv2);
}

void RenderDeviceImpl::MapUVRectOnly(FRect& uv) {
    const Texture* t = stage_->stage0Texture;
    if (t == nullptr) return;
    // The two corners are scaled as points, so a mirrored rectangle, with its end before its
    // start, stays mirrored.
    FPoint start(uv.xStart, uv.yStart);
    FPoint end(uv.xEnd, uv.yEnd);
    t->ScaleUV(start);
    t->ScaleUV(end);
    // FRect takes both x values first and then both y values.
    uv = FRect(start.x, end.x, start.y, end.y);
}

// --- uploads and releases

void RenderDeviceImpl::SetCompressTextures(bool compress) { stage_->compressTextures = compress; }

// Reads from decodeBuffer, so this texture's picture must be the last one decoded and the decode
// lock held, as UploadOnBind arranges. A texture that already has a name in this context is left
// alone.
void RenderDeviceImpl::Upload(Texture* texture) {
    StageData& d = *stage_;
    if (texture == nullptr || !HasGL()) return;
    DropStaleName(*texture, GetDeviceGeneration());
    if (texture->deviceTexture != 0) return;
    const Image& image = texture->image;
    const int w = DeviceWidth(*texture);
    const int h = DeviceHeight(*texture);
    const int blockBytes = DxtBlockBytes(image.compressedFormat);
    // Zero block bytes means the picture is not compressed. Dynamic textures take the plain path
    // below in either case.
    if (!texture->dynamic && blockBytes != 0) {
        if (!d.s3tc) {
            LogError("RenderDeviceImpl::Upload, 2 : compressed textures are not supported (" + texture->id + ")");
            return;
        }
        KeepTextureBinding keep(GL_TEXTURE_2D);
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        // A picture that states no mip count still has its first level.
        const int levels = std::max(1, image.mipCount);
        std::vector<unsigned char> level;
        // Only the bytes the reader stored: a cut file gives its whole levels only.
        const std::size_t stored = std::min(image.DataSize(), kDecodeBufferSize);
        std::size_t offset = 0;
        int filled = 0;
        for (int l = 0; l < levels; ++l) {
            const int lw = MipExtent(w, l);
            const int lh = MipExtent(h, l);
            const std::size_t size = DxtLevelBytes(lw, lh, blockBytes);
            // For an 8 x 8 picture with 8-byte blocks the levels take 32, 8, 8 and 8 bytes. If 45
            // bytes are stored, levels 0 and 1 fit and level 2 would end at 48, so the loop stops
            // with two levels and offset 40.
            if (offset + size > stored) break;
            // The flip works in place, so it gets a copy and decodeBuffer keeps the picture as it
            // was decoded.
            level.assign(decodeBuffer + offset, decodeBuffer + offset + size);
            FlipDxtLevel(level.data(), lw, lh, image.compressedFormat);
            glCompressedTexImage2D(GL_TEXTURE_2D, l, DxtGLFormat(image.compressedFormat), lw, lh, 0, GLsizei(size),
                                   level.data());
            // A refused level ends the chain; the ones before it stay usable.
            if (TakeGLError("RenderDeviceImpl::Upload, 2") != GL_NO_ERROR) break;
            offset += size;
            ++filled;
        }
        if (filled == 0) {
            glDeleteTextures(1, &name);
            return;
        }
        // Limits sampling to the levels that were filled: two levels give 1.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, filled - 1);
        // Compressed blocks are not searched for alpha, so the name counts as not opaque. This
        // also clears any mark left from an earlier use of the same number.
        d.SetOpaque(name, false);
        // At this point offset is the sum of the levels GL accepted, which is the memory to
        // account for.
        TakeUpload(*this, *texture, name, int64_t(offset), !d.OnMainThread());
        return;
    }

    UploadPixels(texture, decodeBuffer, kDecodeBufferSize);
}

void RenderDeviceImpl::Upload(Texture* texture, const unsigned char* pixels, std::size_t size) {
    if (texture == nullptr || !HasGL()) return;
    DropStaleName(*texture, GetDeviceGeneration());
    if (texture->deviceTexture != 0) return;
    // Pixels passed in by a caller are taken as plain rows. A dynamic texture passes even when its
    // picture is compressed, as its content comes from its owner.
    if (DxtBlockBytes(texture->image.compressedFormat) != 0 && !texture->dynamic) {
        LogError("RenderDeviceImpl::Upload, 2 : compressed blocks are uploaded from the decode buffer only (" +
                 texture->id + ")");
        return;
    }
    UploadPixels(texture, pixels, size);
}

void RenderDeviceImpl::UploadPixels(Texture* texture, const unsigned char* pixels, std::size_t size) {
    StageData& d = *stage_;
    const Image& image = texture->image;
    const int w = DeviceWidth(*texture);
    const int h = DeviceHeight(*texture);
    GLPixelTransfer format;
    // The layout of the pixels is worked out from the picture's format, so image must describe the
    // block that is passed.
    if (!GetUploadFormat(image.pixelFormat, image.bytesPerPixel, image.hasAlpha, format)) {
        LogError("Create Texture:  : unsupported pixel format " + IntToString(int(image.pixelFormat)) + " (" +
                 texture->id + ")");
        return;
    }
    // Negative extents are raised to 0 before the conversion, as they would turn into huge
    // unsigned numbers. A 256 x 128 picture with 4 bytes per pixel gives 131,072.
    const std::size_t bytes = std::size_t(std::max(w, 0)) * std::size_t(std::max(h, 0)) * format.bytesPerPixel;
    // GL has no way to know the length of the block, so the check against size is what keeps it
    // from reading past the end.
    if (w <= 0 || h <= 0 || pixels == nullptr || bytes > size) {
        LogError("Create Texture:  : bad texture size " + IntToString(w) + " x " + IntToString(h) + " (" +
                 texture->id + ")");
        return;
    }
    KeepTextureBinding keep(GL_TEXTURE_2D);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Only level 0 is filled; the sampler never reads further levels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    ApplySampler(GL_TEXTURE_2D, texture->filter, texture->addressMode);
    UseTightPixelRows();
    glTexImage2D(GL_TEXTURE_2D, 0, format.internalFormat, w, h, 0, format.format, format.type, pixels);
    if (Created(*this, name, texture->dynamic ? "RenderDeviceImpl::Upload, 1" : "Create Texture: ")) {
        // A dynamic texture is rewritten later, so today's pixels say nothing about tomorrow's
        // alpha and it never counts as opaque here.
        d.SetOpaque(name, !texture->dynamic && OpaquePixels(format, pixels, bytes));
        TakeUpload(*this, *texture, name, int64_t(bytes), !d.OnMainThread());
    }
}

// Serves textures and volumes alike. The name and byte count come by reference and are both
// zeroed, so a second call does nothing.
void RenderDeviceImpl::FreeDeviceTexture(unsigned& name, unsigned generation, int64_t& bytes) {
    StageData& d = *stage_;
    if (name == 0) return;
    // A name from an earlier generation may by now number another live texture, whose mark must
    // not be touched.
    if (generation == GetDeviceGeneration()) d.SetOpaque(name, false);
    if (Platform::HasCurrentGLContext() && generation == GetDeviceGeneration()) {
        if (d.OnMainThread()) {
            // Deleting a bound texture unbinds it: the pending draws go first.
            EndBatchIfBound(name);
            // The wanted state drops the name, and GL itself binds 0 in place of a deleted
            // texture, so the applied record no longer holds and is sent afresh.
            for (int s = 0; s < kStageCount; ++s) {
                if (d.stageTexture[s] == name) d.stageTexture[s] = 0;
                if (d.appliedTexture[s] == name) d.appliedValid = false;
            }
        } else {
            // The stage arrays belong to the main thread, so a loader only leaves a mark, which
            // ApplyStages takes up on its next pass.
            d.bindingsStale = true;  // the main context may still hold the name
        }
        glDeleteTextures(1, &name);
    }
    // The memory is given back in the count even when the context is gone and there is nothing
    // left to delete.
    AddVideoMemory(-bytes);
    bytes = 0;
    name = 0;
}

void RenderDeviceImpl::ReleaseTexture(Texture* texture) {
    StageData& d = *stage_;
    if (texture == nullptr) return;
    FreeDeviceTexture(texture->deviceTexture, texture->deviceGeneration, texture->deviceBytes);
    if (d.stage0Texture == texture) {
        texture->bound = false;
        d.stage0Texture = nullptr;
    }
    texture->uploaded = false;
    // Frees the block of an open lock: a pointer from LockTexture must not be used after this.
    d.locked.erase(texture);
}

void RenderDeviceImpl::CopyPixelsToTexture(Texture* texture) {
    CopyPixelsToTexture(texture, decodeBuffer, kDecodeBufferSize);
}

void RenderDeviceImpl::CopyPixelsToTexture(Texture* texture, const unsigned char* pixels, std::size_t size) {
    if (texture == nullptr || texture->deviceTexture == 0 || pixels == nullptr || !HasGL()) return;
    DropStaleName(*texture, GetDeviceGeneration());
    // Tested a second time, because DropStaleName may just have reset the name.
    if (texture->deviceTexture == 0) return;
    GLPixelTransfer format;
    const Image& image = texture->image;
    if (!GetUploadFormat(image.pixelFormat, image.bytesPerPixel, image.hasAlpha, format)) return;
    const int w = DeviceWidth(*texture);
    const int h = DeviceHeight(*texture);
    // The block must cover the whole texture, as there is no partial copy.
    if (w <= 0 || h <= 0 || std::size_t(w) * std::size_t(h) * format.bytesPerPixel > size) {
        LogError("CopyPixelsToTexture: pixel block smaller than the texture (" + texture->id + ")");
        return;
    }
    EndBatchIfBound(texture->deviceTexture);
    // The new pixels are not scanned for alpha, so the texture loses its opaque mark.
    stage_->SetOpaque(texture->deviceTexture, false);
    KeepTextureBinding keep(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture->deviceTexture);
    UseTightPixelRows();
    // Replaces level 0 without new storage, so the extents must be those of the upload, and the
    // memory count stays the same.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, format.format, format.type, pixels);
    CheckGLError("CopyPixelsToTexture: ");
}

bool RenderDeviceImpl::LockTexture(Texture* texture, void** pixels) {
    // Cleared first, so the caller holds null after any failure.
    if (pixels) *pixels = nullptr;
    if (texture == nullptr || pixels == nullptr || texture->deviceTexture == 0 || !HasGL()) return false;
    FlushBatch();
    GLPixelTransfer format;
    const Image& image = texture->image;
    if (!GetUploadFormat(image.pixelFormat, image.bytesPerPixel, image.hasAlpha, format)) return false;
    // The block belongs to the device and lasts until UnlockTexture or ReleaseTexture erases it.
    std::vector<unsigned char>& block = stage_->locked[texture];
    block.resize(std::size_t(DeviceWidth(*texture)) * DeviceHeight(*texture) * format.bytesPerPixel);
    // A dynamic lock discards the old content, as the texture's owner rewrites it.
    if (!texture->dynamic) {
        KeepTextureBinding keep(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture->deviceTexture);
        UseTightPixelRows();
        // Reads back in the same layout that the unlock writes, so untouched pixels return
        // unchanged.
        glGetTexImage(GL_TEXTURE_2D, 0, format.format, format.type, block.data());
    }
    *pixels = block.data();
    return true;
}

void RenderDeviceImpl::UnlockTexture(Texture* texture) {
    auto it = stage_->locked.find(texture);
    // An unlock without a lock does nothing.
    if (it == stage_->locked.end()) return;
    GLPixelTransfer format;
    const Image& image = texture->image;
    if (texture->deviceTexture != 0 && HasGL() &&
        GetUploadFormat(image.pixelFormat, image.bytesPerPixel, image.hasAlpha, format)) {
        EndBatchIfBound(texture->deviceTexture);
        stage_->SetOpaque(texture->deviceTexture, false);
        KeepTextureBinding keep(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture->deviceTexture);
        UseTightPixelRows();
        // The whole block goes back, however little was changed.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, DeviceWidth(*texture), DeviceHeight(*texture), format.format,
                        format.type, it->second.data());
        CheckGLError("UnlockTexture: ");
    }
    // The lock ends even if the pixels could not be sent.
    stage_->locked.erase(it);
}

void RenderDeviceImpl::UploadVolumeTexture(VolumeTexture* texture) {
    StageData& d = *stage_;
    if (texture == nullptr || !HasGL() || !d.volumeTextures) return;
    DropStaleName(*texture, GetDeviceGeneration());
    if (texture->deviceTexture != 0) return;
    VolumePicture picture;
    std::string error;
    // The volume is read straight from its own file into a local block, so decodeBuffer and its
    // lock play no part.
    if (!ReadDdsVolume(texture->path, picture, error)) {
        LogError("RenderDeviceImpl::Upload, 1 : " + error);
        return;
    }
    KeepTextureBinding keep(GL_TEXTURE_3D);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_3D, name);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAX_LEVEL, 0);
    ApplySampler(GL_TEXTURE_3D, texture->filter, texture->addressMode);
    UseTightPixelRows();
    glTexImage3D(GL_TEXTURE_3D, 0, picture.internalFormat, picture.width, picture.height, picture.depth, 0,
                 picture.format, picture.type, picture.pixels.data());
    // On failure Created has logged the error and freed the name, and the next stage-0 or later
    // bind tries again.
    if (Created(*this, name, "RenderDeviceImpl::Upload, 1"))
        TakeUpload(*this, *texture, name, int64_t(picture.pixels.size()), !d.OnMainThread());
}

void RenderDeviceImpl::ReleaseVolumeTexture(VolumeTexture* texture) {
    StageData& d = *stage_;
    if (texture == nullptr) return;
    // Must come before the bookkeeping below: it sends queued draws and takes the name off the
    // stages first.
    FreeDeviceTexture(texture->deviceTexture, texture->deviceGeneration, texture->deviceBytes);
    if (d.stage0Volume == texture) {
        texture->bound = false;
        d.stage0Volume = nullptr;
    }
    texture->uploaded = false;
}

void RenderDeviceImpl::RegisterTexture(Texture* texture) {
    // The list has its own lock, so registering does not wait for the decoder or for the opaque
    // marks.
    std::lock_guard<std::mutex> lock(stage_->registeredMutex);
    stage_->registeredTextures.insert(texture);
}

void RenderDeviceImpl::UnregisterTexture(Texture* texture) {
    std::lock_guard<std::mutex> lock(stage_->registeredMutex);
    // The list holds bare pointers, so a texture must be taken out before it is destroyed.
    stage_->registeredTextures.erase(texture);
}

int RenderDeviceImpl::SaveTextureAsPng(Texture* texture, const std::string& path) {
    constexpr int kFailed = -1;
    if (texture == nullptr || !HasGL()) return kFailed;
    // This upload reads decodeBuffer, so for a texture not yet in GL its picture must be the one
    // decoded last.
    if (texture->deviceTexture == 0) Upload(texture);
    if (texture->deviceTexture == 0) return kFailed;
    KeepTextureBinding keep(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture->deviceTexture);
    GLint w = 0, h = 0;
    // The size is asked from GL, because the stored texture may differ from the size the texture
    // is drawn at.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    if (w <= 0 || h <= 0) return kFailed;
    // Four bytes per pixel whatever the stored format, so rows stay tight under a pack alignment
    // of 1 as well as the default 4.
    std::vector<unsigned char> pixels(std::size_t(w) * std::size_t(h) * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    // After an error the block may not hold the picture, so no file is written.
    if (CheckGLError("SaveTextureAsPng: ")) return kFailed;
    // Written top row first, so the file shows the picture upright.
    return WritePngBgraBottomUp(path, w, h, pixels.data()) ? 0 : kFailed;
}

}  // namespace Render
