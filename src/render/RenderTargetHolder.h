#pragma once
// What a widget keeps of a render target: the wanted size and options, and a
// target made on first use. Every operation but Release and the setters first
// ensures the target: it is made when there is none and made anew when the
// device lost it; a new target is kept until its owner draws it (HasContent,
// WasRecreated tell when). Main thread only.

#include <cstdint>

#include "foundation/Color.h"
#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "foundation/IRect.h"

namespace Render {

class Target;

class RenderTargetHolder {
public:
    RenderTargetHolder(int width, int height, bool withAlpha, bool withDepth);
    virtual ~RenderTargetHolder();
    RenderTargetHolder(const RenderTargetHolder&) = delete;
    RenderTargetHolder& operator=(const RenderTargetHolder&) = delete;

    // The device deletes the target, if there is one.
    void Release();
    // Drawing into the target begins, cleared to the colour; its picture is
    // then drawn.
    void BeginRender(const Color& clearColor);
    // Drawing into the target begins on the pixels it holds.
    void BeginRenderKept();
    void EndRender();
    // After the ensure: the target need not be drawn again.
    bool HasContent();
    // After the ensure: the target is valid and still needs its picture (it is
    // new, or it replaced a lost one).
    bool WasRecreated();
    // The source rectangle of the picture (within the requested size) drawn at
    // the position, through DrawRectUV.
    void DrawRegion(const IRect& source, const IPoint& position);
    // That part of the picture at the same place.
    void DrawAt(int x, int y, int width, int height);
    // The whole picture through the current transform.
    void DrawTransformed(const FPoint& position);
    // The target at the stage with the holder's filter and address mode.
    void Bind(int stage);
    bool IsScaled();
    void ScalePoint(FPoint& point);
    // Both corners through ScalePoint.
    void ScaleRect(float& x0, float& y0, float& x1, float& y1);
    void SetFilter(int filter) { filter_ = filter; }
    void SetAddressMode(int mode) { addressMode_ = mode; }
    // 0, 0 and the target's requested or actual size.
    IRect GetRect();
    IRect GetTextureRect();
    // The holder's own size, without touching the target.
    IRect GetRequestedRect() const { return IRect(0, 0, width_, height_); }
    // Whether a target was made, without making one.
    bool HasTarget() const { return target_ != nullptr; }
    // The target, made or re-made when needed.
    Target* EnsureTarget();

private:
    Target* target_ = nullptr;  // owned through the device
    int width_;
    int height_;
    bool withAlpha_;
    bool withDepth_;
    int filter_ = 1;
    int addressMode_ = 1;
};

}  // namespace Render
