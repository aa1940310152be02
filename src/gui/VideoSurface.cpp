/*
 * Draws a rectangle as one textured quad with several sources bound at once, each texture to the
 * stage of its index. Changes to the rectangle or added sources go through Rebuild, which refills
 * and uploads the quad, so Draw only binds and draws. sources_ and uvs_ grow and are cleared
 * together, keeping one entry per source in each.
 */
#include "gui/VideoSurface.h"

#include "foundation/Color.h"
#include "foundation/Vector3.h"
#include "render/Animation.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

VideoSurface::VideoSurface(Render::Texture* source, const FRect& rect, const FRect& uv) : rect_(rect) {
    AddSource(source, uv);
}

VideoSurface::~VideoSurface() = default;

void VideoSurface::AddSource(Render::Texture* source, FRect uv) {
    if (source != nullptr && source->HasUVScale()) {
        // The scaling call gets a copy of the rectangle, so it can change only this source's uv
        // and not rect_.
        FRect position = rect_;
        source->ScaleUVRect(position, uv);
    }
    sources_.push_back(Source{source, nullptr});
    uvs_.push_back(uv);
    Rebuild();
}

void VideoSurface::AddAnimation(std::unique_ptr<Render::Animation> animation, const FRect& uv) {
    sources_.push_back(Source{nullptr, std::move(animation)});
    uvs_.push_back(uv);
    Rebuild();
}

void VideoSurface::SetRect(const FRect& rect) {
    rect_ = rect;
    Rebuild();
}

void VideoSurface::MoveTo(float x, float y) {
    const float width = rect_.xEnd - rect_.xStart;
    const float height = rect_.yEnd - rect_.yStart;
    rect_ = FRect(x, x + width, y, y + height);
    Rebuild();
}

void VideoSurface::ClearSources() {
    // The quad keeps its old vertices, but Draw returns while the list is empty and the next added
    // source rebuilds it.
    sources_.clear();
    uvs_.clear();
}

void VideoSurface::Rebuild() {
    // The first source's coordinates serve for the whole quad; without a source they span 0 to 1.
    const FRect uv = uvs_.empty() ? FRect(0, 1, 0, 1) : uvs_.front();
    quad_.ResizeQuads(1);
    quad_.SetQuadOneColor(0, math::Vector3(rect_.xStart, rect_.yStart, 0), math::Vector3(rect_.xEnd, rect_.yStart, 0),
                          math::Vector3(rect_.xStart, rect_.yEnd, 0), math::Vector3(rect_.xEnd, rect_.yEnd, 0),
                          Color(255, 255, 255, 255), uv.xStart, uv.xEnd, uv.yStart, uv.yEnd);
    quad_.UploadCount(0);
}

void VideoSurface::Draw() {
    if (sources_.empty()) return;
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        // Animations have no frames to bind yet; their stage keeps what it holds.
        if (sources_[i].texture != nullptr) sources_[i].texture->Bind(int(i), 0);
    }
    Render::device->DrawVertexBuffer(quad_, 0);
}
