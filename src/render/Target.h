#pragma once
// A render target: a texture the game draws into instead of the back buffer
// and then draws like a picture. Created, deleted and bound by the render
// device; its GL objects are a colour texture and a framebuffer drawing into it,
// with an optional 16-bit depth buffer. Framebuffers are bottom-up like the
// engine's pictures, so a target holds its picture the way textures do.

#include <cstdint>

#include "foundation/FPoint.h"
#include "foundation/IRect.h"

namespace Render {

class Target {
public:
    // Actual size: the next powers of two of the requested size when the device
    // needs them, else the requested size. Only the device creates targets.
    Target(int requestedWidth, int requestedHeight);
    // Frees the GL objects (only while a GL context is current).
    virtual ~Target();
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    bool IsScaled() const { return actualWidth != requestedWidth || actualHeight != requestedHeight; }
    // Multiplies x by requested / actual width and y by requested / actual
    // height when scaled.
    void ScalePoint(FPoint& point) const;
    // The device's BindTarget when not bound yet; then bound.
    void Bind(int stage, uint32_t combineMode);
    bool IsValid() const { return valid; }
    bool NeedsRedraw() const { return !valid || needsContent; }
    // Frees the texture, framebuffer and buffers that exist.
    void ReleaseSurfaces();
    // Not valid, and the GL objects freed.
    void Invalidate();
    // Binds at stage 0 (combine mode 0) and draws the requested-size rectangle
    // at the position with the used part of the texture, in the current colour.
    void Draw(const FPoint& position);
    IRect GetRequestedRect() const { return IRect(0, 0, requestedWidth, requestedHeight); }
    IRect GetActualRect() const { return IRect(0, 0, actualWidth, actualHeight); }

    unsigned texture = 0;       // GL colour texture; 0 for the pick target
    unsigned surface = 0;       // GL framebuffer drawing into the target
    unsigned colorBuffer = 0;   // colour renderbuffer of a target without texture
    unsigned depthSurface = 0;  // GL depth renderbuffer, 16 bits
    bool valid = true;          // the GL objects exist
    bool needsContent = true;   // must be drawn again; cleared when drawing into it begins
    bool bound = false;         // bound at a texture stage (the device clears it)
    int requestedWidth = 0;
    int requestedHeight = 0;
    int actualWidth = 0;
    int actualHeight = 0;
    int textureWidth = 0;
    int textureHeight = 0;
    bool withAlpha = false;
    bool withDepth = false;
    int filter = 1;       // 1 bilinear, 0 point
    int addressMode = 1;  // 1 clamp, other wrap
    int64_t deviceBytes = 0;  // device memory counted for the target
};

// Re-creates the target (same requested size, alpha and depth flags) when it is
// not valid; a target that only needs content is kept for its owner to redraw.
// Always true.
bool RecreateTargetIfLost(Target*& target);

}  // namespace Render
