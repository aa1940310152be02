/*
 * Wraps one lazily made render target behind the global device. Drawing, binding and measuring all
 * go through EnsureTarget, so even a plain query may create or re-create the target. An owner asks
 * HasContent or WasRecreated, redraws between BeginRender and EndRender if needed, and then draws
 * or binds the picture.
 */
#include "render/RenderTargetHolder.h"

#include "render/Draw2D.h"
#include "render/RenderDeviceImpl.h"
#include "render/Target.h"

namespace Render {

RenderTargetHolder::RenderTargetHolder(int width, int height, bool withAlpha, bool withDepth)
    : width_(width), height_(height), withAlpha_(withAlpha), withDepth_(withDepth) {}

// The device must still exist here if a target was made.
RenderTargetHolder::~RenderTargetHolder() { Release(); }

void RenderTargetHolder::Release() {
    if (target_ != nullptr) device->DeleteTarget(target_);
    // Clearing the pointer makes a second Release harmless and lets the next EnsureTarget create a
    // fresh target.
    target_ = nullptr;
}

// A null result from CreateTarget is kept as null, so the next call tries again.
Target* RenderTargetHolder::EnsureTarget() {
    if (target_ == nullptr)
        target_ = device->CreateTarget(width_, height_, withAlpha_, withDepth_);
    else
        RecreateTargetIfLost(target_);
    return target_;
}

void RenderTargetHolder::BeginRender(const Color& clearColor) {
    device->BeginRenderToTarget(EnsureTarget(), clearColor);
}

void RenderTargetHolder::BeginRenderKept() { device->BeginRenderToTargetKept(EnsureTarget()); }

void RenderTargetHolder::EndRender() { device->EndRenderToTarget(); }

// Not the exact opposite of WasRecreated: without a target both return false.
bool RenderTargetHolder::HasContent() {
    const Target* target = EnsureTarget();
    return target != nullptr && !target->NeedsRedraw();
}

bool RenderTargetHolder::WasRecreated() {
    const Target* target = EnsureTarget();
    return target != nullptr && target->IsValid() && target->needsContent;
}

void RenderTargetHolder::DrawRegion(const IRect& source, const IPoint& position) {
    Target* target = EnsureTarget();
    if (target == nullptr) return;
    // Bound first because DrawRectUV is given no texture. The holder's filter and address mode are
    // not applied here, just in Bind.
    target->Bind(0, 0);
    const float w = float(target->requestedWidth);
    const float h = float(target->requestedHeight);
    // Corners become fractions of the requested size, which ScalePoint then adjusts. With a 200 by
    // 100 target, source 50, 20, 100, 40 gives start 0.25, 0.2 and end 0.75, 0.6 before scaling.
    FPoint start(float(source.x) / w, float(source.y) / h);
    FPoint end(float(source.x + source.width) / w, float(source.y + source.height) / h);
    target->ScalePoint(start);
    target->ScalePoint(end);
    // This FRect takes both x values first, then both y values.
    DrawRectUV(source.MovedTo(position.x, position.y), FRect(start.x, end.x, start.y, end.y));
}

void RenderTargetHolder::DrawAt(int x, int y, int width, int height) {
    DrawRegion(IRect(x, y, width, height), IPoint(x, y));
}

void RenderTargetHolder::DrawTransformed(const FPoint& position) {
    if (Target* target = EnsureTarget()) target->Draw(position);
}

void RenderTargetHolder::Bind(int stage) {
    Target* target = EnsureTarget();
    if (target == nullptr) return;
    // Written on every bind, so a newly made target gets the holder's settings too.
    target->filter = filter_;
    target->addressMode = addressMode_;
    target->Bind(stage, 0);
}

bool RenderTargetHolder::IsScaled() {
    Target* target = EnsureTarget();
    return target != nullptr && target->IsScaled();
}

void RenderTargetHolder::ScalePoint(FPoint& point) {
    if (Target* target = EnsureTarget()) target->ScalePoint(point);
}

void RenderTargetHolder::ScaleRect(float& x0, float& y0, float& x1, float& y1) {
    Target* target = EnsureTarget();
    if (target == nullptr) return;
    // Works on copies; without a target the caller's four values stay unchanged.
    FPoint a(x0, y0), b(x1, y1);
    target->ScalePoint(a);
    target->ScalePoint(b);
    x0 = a.x, y0 = a.y, x1 = b.x, y1 = b.y;
}

IRect RenderTargetHolder::GetRect() {
    Target* target = EnsureTarget();
    return target != nullptr ? target->GetRequestedRect() : IRect();
}

IRect RenderTargetHolder::GetTextureRect() {
    Target* target = EnsureTarget();
    return target != nullptr ? target->GetActualRect() : IRect();
}

}  // namespace Render
