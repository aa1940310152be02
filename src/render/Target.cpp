/*
 * Keeps the sizes and GL objects of a render target and draws it as a textured quad. The
 * constructor only settles sizes; Invalidate frees the objects and marks the target lost, and
 * RecreateTargetIfLost then replaces it through the device.
 */
#include "render/Target.h"

#include <epoxy/gl.h>

#include "foundation/FRect.h"
#include "foundation/MathUtils.h"
#include "platform/GLWindow.h"
#include "render/RenderDeviceImpl.h"

namespace Render {

Target::Target(int width, int height)
    : requestedWidth(width), requestedHeight(height), actualWidth(width), actualHeight(height) {
    if (device->NeedsPow2Textures()) {
        // Each side is rounded up by itself: 800 x 600 becomes 1024 x 1024.
        actualWidth = math::NextPowerOfTwo(width);
        actualHeight = math::NextPowerOfTwo(height);
    }
    textureWidth = actualWidth;
    textureHeight = actualHeight;
}

Target::~Target() { ReleaseSurfaces(); }

void Target::ScalePoint(FPoint& point) const {
    if (!IsScaled()) return;
    // Converts from actual to requested size: with 800 in 1024, x 512 becomes 400.
    point.x *= float(requestedWidth) / float(actualWidth);
    point.y *= float(requestedHeight) / float(actualHeight);
}

void Target::Bind(int stage, uint32_t combineMode) {
    // While bound, a call with another stage or combine mode changes nothing.
    if (bound) return;
    device->BindTarget(this, stage, combineMode);
    bound = true;
}

void Target::ReleaseSurfaces() {
    // GL names can be deleted only with a current context; without one they are just forgotten.
    // Zeroing them below makes a second call harmless.
    if ((texture | surface | colorBuffer | depthSurface) != 0 && Platform::HasCurrentGLContext()) {
        if (surface) glDeleteFramebuffers(1, &surface);
        if (texture) glDeleteTextures(1, &texture);
        if (colorBuffer) glDeleteRenderbuffers(1, &colorBuffer);
        if (depthSurface) glDeleteRenderbuffers(1, &depthSurface);
        device->AddVideoMemory(-deviceBytes);
    }
    texture = surface = colorBuffer = depthSurface = 0;
    deviceBytes = 0;
}

void Target::Invalidate() {
    valid = false;
    ReleaseSurfaces();
}

void Target::Draw(const FPoint& position) {
    const uint32_t color = device->GetColorARGB();
    if ((color >> 24) == 0) return;
    Bind(0, 0);
    FRect uv(0.0f, 1.0f, 0.0f, 1.0f);
    if (IsScaled()) {
        // Only the requested part of the texture is shown: 800 of 1024 ends at u 0.78125.
        uv.xEnd = float(requestedWidth) / float(actualWidth);
        uv.yEnd = float(requestedHeight) / float(actualHeight);
    }
    const int mode = device->GetMatrixMode();
    device->SetMatrixMode(1);
    device->PushMatrix();
    device->Translate(math::Vector3(position.x, position.y, 0.0f));
    const float w = float(requestedWidth);
    const float h = float(requestedHeight);
    // Corners top-left, top-right, bottom-left, bottom-right with v up.
    device->DrawQuadRectUV(math::Vector3(0.0f, h, 0.0f), math::Vector3(w, h, 0.0f), math::Vector3(0.0f, 0.0f, 0.0f),
                           math::Vector3(w, 0.0f, 0.0f), color, color, color, color,
                           FRect(uv.xStart, uv.xEnd, uv.yEnd, uv.yStart));
    device->PopMatrix();
    device->SetMatrixMode(mode);
}

bool RecreateTargetIfLost(Target*& target) {
    if (target != nullptr && !target->IsValid()) {
        // Read before DeleteTarget, which ends the old object. Only the caller's pointer is
        // replaced, and a null one stays null.
        const int w = target->requestedWidth;
        const int h = target->requestedHeight;
        const bool alpha = target->withAlpha;
        const bool depth = target->withDepth;
        device->DeleteTarget(target);
        target = device->CreateTarget(w, h, alpha, depth);
    }
    return true;
}

}  // namespace Render
