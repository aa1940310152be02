// The render-target half of the GL device: targets as framebuffer objects,
// drawing into them, colour picking and reading a target back.

#include <algorithm>
#include <cstring>

#include "foundation/MathUtils.h"
#include "render/RenderDeviceImplState.h"
#include "render/Target.h"
#include "render/Texture.h"

namespace Render {

namespace {

// Log captions for the two allocation steps of CreateTargetObjects. Each caller passes its own
// pair, so a logged GL error tells an ordinary target, the pick target and a rebuild after a reset
// apart.
struct TargetCaptions {
    const char* colour;
    const char* depth;
};

// The framebuffer drawing into a target: its colour texture (or, for the pick
// target, a colour renderbuffer) and the optional 16-bit depth buffer. Leaves
// framebuffer 0 bound; the caller binds what it draws into.
int64_t CreateTargetObjects(Target& target, bool withDepthBuffer, bool textureless, const TargetCaptions& captions) {
    const int w = target.actualWidth;
    const int h = target.actualHeight;
    int64_t bytes = 0;
    glGenFramebuffers(1, &target.surface);
    glBindFramebuffer(GL_FRAMEBUFFER, target.surface);
    // The textureless form can be drawn into and read with glReadPixels but not sampled by a
    // stage, which is all that picking needs.
    if (textureless) {
        glGenRenderbuffers(1, &target.colorBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, target.colorBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target.colorBuffer);
    } else {
        // Lives to the end of this block, then puts back the binding of unit 0 and the active
        // unit. Otherwise appliedTexture would name a texture GL no longer has bound there.
        KeepTextureBinding keep(GL_TEXTURE_2D);
        glGenTextures(1, &target.texture);
        glBindTexture(GL_TEXTURE_2D, target.texture);
        // Only level 0 is ever allocated. With the maximum level at 0 the texture stays complete
        // even under a mipmapping filter.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The null pointer allocates storage without filling it, so the pixels are undefined until
        // the target is cleared or drawn.
        glTexImage2D(GL_TEXTURE_2D, 0, target.withAlpha ? GL_RGBA8 : GL_RGB8, w, h, 0, GL_BGRA,
                     GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture, 0);
    }
    // An estimate at four bytes a pixel, also for GL_RGB8. A 256 x 128 target counts 131072 bytes,
    // and 65536 more with depth, 196608 in all. Widening w first keeps the product out of int
    // range trouble.
    bytes += int64_t(w) * h * 4;
    // Taken before the depth step, so that a colour error is not logged under the depth caption.
    // It only logs; creation goes on.
    TakeGLError(captions.colour);
    if (withDepthBuffer) {
        glGenRenderbuffers(1, &target.depthSurface);
        glBindRenderbuffer(GL_RENDERBUFFER, target.depthSurface);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depthSurface);
        bytes += int64_t(w) * h * 2;
        TakeGLError(captions.depth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) LogError(std::string(captions.colour) + " : GL_FRAMEBUFFER_INCOMPLETE");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return bytes;
}

}  // namespace

// The device owns the target and the caller gets a plain pointer, good until DeleteTarget. The
// list holds unique_ptrs, so its growth does not move the targets. Sizes below 1 are raised to 1.
Target* RenderDeviceImpl::CreateTarget(int width, int height, bool alpha, bool depth) {
    StageData& d = *stage_;
    auto target = std::make_unique<Target>(std::max(width, 1), std::max(height, 1));
    target->withAlpha = alpha;
    target->withDepth = depth;
    if (HasGL()) {
        target->deviceBytes = CreateTargetObjects(*target, depth, false, {"Create Target: ", "Create Target Depth: "});
        AddVideoMemory(target->deviceBytes);
        // CreateTargetObjects left framebuffer 0 bound. A target made while another is being drawn
        // into must hand the framebuffer back, or the following draws would miss it.
        if (d.currentTarget) glBindFramebuffer(GL_FRAMEBUFFER, d.currentTarget->surface);
    }
    d.targets.push_back(std::move(target));
    return d.targets.back().get();
}

// Clears the caller's pointer and destroys the target; null is accepted. Other copies of the
// pointer dangle afterwards.
void RenderDeviceImpl::DeleteTarget(Target*& target) {
    StageData& d = *stage_;
    // The reference may be one of the device's own fields (the pick target).
    Target* const doomed = target;
    target = nullptr;
    if (doomed == nullptr) return;
    // Pending draws may go into this target or sample its texture, so they must reach GL while its
    // objects still exist.
    FlushBatch();
    if (d.currentTarget == doomed) {
        d.currentTarget = nullptr;
        if (HasGL()) glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    if (d.stage0Target == doomed) d.stage0Target = nullptr;
    if (d.pickTarget == doomed) {
        d.pickTarget = nullptr;
        d.pickPending = false;
    }
    // GL may give a deleted texture's name to a new texture. Dropping the name from the stages and
    // forcing a full ApplyStages keeps such a newcomer from being taken for the one already bound.
    if (doomed->texture != 0) {
        for (int s = 0; s < kStageCount; ++s)
            if (d.stageTexture[s] == doomed->texture) d.stageTexture[s] = 0;
        d.appliedValid = false;
    }
    auto it = std::find_if(d.targets.begin(), d.targets.end(),
                           [doomed](const std::unique_ptr<Target>& t) { return t.get() == doomed; });
    if (it != d.targets.end()) d.targets.erase(it);  // frees its GL objects
}

void RenderDeviceImpl::BeginRenderToTarget(Target* target, const Color& clearColor) {
    StartRenderToTarget(target, &clearColor);
}

// The null colour means no clear: colour and depth stay as the last drawing left them.
void RenderDeviceImpl::BeginRenderToTargetKept(Target* target) { StartRenderToTarget(target, nullptr); }

// Shared by both Begin methods. Each successful call needs one EndRenderToTarget, which pops the
// matrix pushed here.
void RenderDeviceImpl::StartRenderToTarget(Target* target, const Color* clearColor) {
    StageData& d = *stage_;
    if (target == nullptr) return;
    // Must precede the framebuffer change, or draws batched for the previous destination would
    // land in this target.
    FlushBatch();
    SetRenderingToTarget();
    d.currentTarget = target;
    targetSurfaceWidth_ = target->actualWidth;
    targetSurfaceHeight_ = target->actualHeight;
    if (HasGL()) {
        glBindFramebuffer(GL_FRAMEBUFFER, target->surface);
        // Binding a target makes the whole target the viewport, and the clear
        // covers it.
        viewport_ = IRect(0, 0, target->actualWidth, target->actualHeight);
        glViewportValid_ = false;
        ApplyViewport();
    }
    if (HasGL() && clearColor != nullptr) {
        GLboolean depthMask = GL_FALSE;
        // glClear obeys the depth mask and the scissor box: with the mask off the depths would
        // stay, with the scissor on only the box would be cleared. Both are overridden for the
        // clear and then restored.
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
        if (scissor) glDisable(GL_SCISSOR_TEST);
        glClearColor(clearColor->r / 255.0f, clearColor->g / 255.0f, clearColor->b / 255.0f, clearColor->a / 255.0f);
        GLbitfield bits = GL_COLOR_BUFFER_BIT;
        // Tests for the buffer itself and not for withDepth, so the pick target, whose flag is
        // false, has its depths cleared too.
        if (target->depthSurface != 0) {
            glDepthMask(GL_TRUE);
            glClearDepth(1.0);
            bits |= GL_DEPTH_BUFFER_BIT;
        }
        glClear(bits);
        glDepthMask(depthMask);
        if (scissor) glEnable(GL_SCISSOR_TEST);
    }
    // Cleared, or no depth buffer at all; a kept one keeps its depths too.
    depthCleared_[1] = clearColor != nullptr || target->depthSurface == 0;
    SetInScene();
    // Framebuffers are bottom-up already: the 2D projection needs no flip.
    SetOrthoProjection(float(target->textureWidth), float(target->textureHeight), -1000.0f, 1000.0f);
    PushMatrix();
    // The caller is about to fill the target. AfterReset raises this flag again.
    target->needsContent = false;
}

// Undoes StartRenderToTarget. The flush comes first, while the target's framebuffer is still
// bound, so the last draws end up in it.
void RenderDeviceImpl::EndRenderToTarget() {
    StageData& d = *stage_;
    FlushBatch();
    ClearRenderingToTarget();
    ClearInScene();
    PopMatrix();
    d.currentTarget = nullptr;
    targetSurfaceWidth_ = 0;
    targetSurfaceHeight_ = 0;
    if (HasGL()) glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL still holds the target's viewport at this point, so the remembered one must not count as
    // current.
    glViewportValid_ = false;
    ResetViewport();
}

// Opens a picking pass: the target is built on first use and reused later. The caller then draws
// its objects in identifying colours and ends the pass with PickColor.
void RenderDeviceImpl::CreatePickTarget() {
    StageData& d = *stage_;
    if (d.pickTarget == nullptr) {
        auto target = std::make_unique<Target>(std::max(GetTargetWidth(), 1), std::max(GetTargetHeight(), 1));
        target->withAlpha = true;
        // It has a depth buffer, but its depth flag stays false: drawing into it
        // uses none of its own.
        if (HasGL()) {
            target->deviceBytes =
                CreateTargetObjects(*target, true, true, {"Create Pick Target: ", "Create Pick Target Depth: "});
            AddVideoMemory(target->deviceBytes);
            if (d.currentTarget) glBindFramebuffer(GL_FRAMEBUFFER, d.currentTarget->surface);
        }
        d.targets.push_back(std::move(target));
        d.pickTarget = d.targets.back().get();
    }
    // White is the "nothing here" answer of PickColor, so a pixel no object covers reads as
    // 0xFFFFFF.
    BeginRenderToTarget(d.pickTarget, Color(255, 255, 255, 255));
    d.pickPending = true;
}

// Ends the picking pass and returns the colour under the point as 0xRRGGBB. White also stands for
// every failure, so no object should be drawn in white.
uint32_t RenderDeviceImpl::PickColor(const IPoint& point) {
    StageData& d = *stage_;
    FlushBatch();
    constexpr uint32_t kWhite = 0xFFFFFFu;
    d.pickPending = false;
    Target* pick = d.pickTarget;
    if (pick == nullptr) return kWhite;
    if (IsRenderingToTarget()) EndRenderToTarget();
    // glReadPixels gives undefined values outside the framebuffer, hence the range check.
    if (!HasGL() || pick->surface == 0 || point.x < 0 || point.y < 0 || point.x >= pick->actualWidth ||
        point.y >= pick->actualHeight)
        return kWhite;
    // The row where that logical y was drawn: targets are bottom-up.
    unsigned char pixel[4] = {255, 255, 255, 255};
    glBindFramebuffer(GL_FRAMEBUFFER, pick->surface);
    glReadPixels(point.x, point.y, 1, 1, GL_BGRA, GL_UNSIGNED_BYTE, pixel);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (CheckGLError("PickColor: ")) return kWhite;
    // The bytes arrive as blue, green, red, alpha: 0x30, 0x20, 0x10 become 0x102030. Alpha is
    // dropped, so the result compares directly with kWhite.
    return uint32_t(pixel[2]) << 16 | uint32_t(pixel[1]) << 8 | uint32_t(pixel[0]);
}

bool RenderDeviceImpl::IsPickPending() const { return stage_->pickPending; }

Target* RenderDeviceImpl::GetPickTarget() const { return stage_->pickTarget; }

// Counts the pick target too, since it lives in the same list.
int RenderDeviceImpl::GetTargetCount() const { return int(stage_->targets.size()); }

// Copies a target both into the texture's image in memory and into its existing GL texture.
bool RenderDeviceImpl::ReadTargetToTexture(Target* target, Texture* texture) {
    StageData& d = *stage_;
    if (target == nullptr || !target->valid || target->surface == 0 || texture == nullptr ||
        texture->deviceTexture == 0 || !HasGL())
        return false;
    FlushBatch();
    // A requested size of 300 x 200 gives a 512 x 256 picture, 524288 bytes.
    const int w = math::NextPowerOfTwo(target->requestedWidth);
    const int h = math::NextPowerOfTwo(target->requestedHeight);
    const std::size_t bytes = std::size_t(w) * std::size_t(h) * 4;
    // Checked before the image is touched, so a picture too large for the decode buffer leaves the
    // texture as it was.
    if (bytes > kDecodeBufferSize) return false;
    Image& image = texture->image;
    image.width = uint32_t(w);
    image.height = uint32_t(h);
    image.bytesPerPixel = 4;
    image.pixelFormat = PIXEL_8888;
    image.hasAlpha = true;
    image.compressedFormat = 0;
    image.compressedSize = 0;
    image.mipCount = 0;

    // The target's pixels at the bottom-left of the picture, the rest zero.
    std::memset(decodeBuffer, 0, bytes);
    glBindFramebuffer(GL_FRAMEBUFFER, target->surface);
    // Rows are spaced w pixels apart although fewer may be read: with 300 read and w 512, the
    // second row starts at pixel 512. The setting is global to GL, so it goes back to 0
    // afterwards.
    glPixelStorei(GL_PACK_ROW_LENGTH, w);
    glReadPixels(0, 0, std::min(w, target->actualWidth), std::min(h, target->actualHeight), GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, decodeBuffer);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, d.currentTarget ? d.currentTarget->surface : 0);

    // Level 0 of the texture takes what fits of the picture; the texture keeps
    // its size and format, so its sizes and UV scale stay true.
    {
        KeepTextureBinding keep(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture->deviceTexture);
        // The size is asked of GL because the image fields now describe the target's picture, not
        // the texture.
        GLint tw = 0, th = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &tw);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &th);
        // Lets a narrower texture take the start of each row: 256 texels out of every 512, the
        // rest skipped.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, w);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, std::min(w, int(tw)), std::min(h, int(th)), GL_BGRA,
                        GL_UNSIGNED_INT_8_8_8_8_REV, decodeBuffer);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    if (CheckGLError("ReadTargetToTexture: ")) return false;
    image.CopyFromDecodeBuffer();
    texture->uploaded = true;
    return true;
}

// --- window mode switches: GL keeps every object, but what a reset shows stays

void RenderDeviceImpl::BeforeReset() {
    StageData& d = *stage_;
    FlushBatch();
    // The pick target took its size from the device when built, so it is dropped and the next
    // CreatePickTarget measures anew. It must also be gone before AfterReset, which rebuilds
    // targets with a colour texture.
    if (d.pickTarget) DeleteTarget(d.pickTarget);
}

void RenderDeviceImpl::AfterReset() {
    StageData& d = *stage_;
    for (auto& target : d.targets) {
        // Targets that already have a framebuffer keep it; only those without one are built here.
        if (target->surface == 0 && HasGL()) {
            target->deviceBytes = CreateTargetObjects(*target, target->withDepth, false,
                                                      {"Create Target in Reset: ", "Create Target Depth in Reset: "});
            AddVideoMemory(target->deviceBytes);
        }
        target->valid = true;
        // Asks for a redraw even where the GL objects survived.
        target->needsContent = true;
    }
    // Loader threads add to this set, so the walk needs the lock.
    std::lock_guard<std::mutex> lock(d.registeredMutex);
    for (Texture* texture : d.registeredTextures) texture->uploaded = false;
}

}  // namespace Render
