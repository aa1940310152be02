#pragma once
// A quad that shows textures bound to consecutive texture stages, such as a
// video's picture texture, in a destination rectangle.

#include <memory>
#include <vector>

#include "foundation/FRect.h"
#include "render/Animation.h"
#include "render/VertexBuffer.h"

namespace Render {
class Texture;
}

class VideoSurface {
public:
    VideoSurface() = default;
    VideoSurface(Render::Texture* source, const FRect& rect, const FRect& uv);
    ~VideoSurface();
    VideoSurface(const VideoSurface&) = delete;
    VideoSurface& operator=(const VideoSurface&) = delete;

    // The texture is not owned. A texture stored in a larger block gets its UVs
    // scaled (and a video texture flipped upright).
    void AddSource(Render::Texture* source, FRect uv);
    void AddAnimation(std::unique_ptr<Render::Animation> animation, const FRect& uv);
    void SetRect(const FRect& rect);
    void MoveTo(float x, float y);
    void ClearSources();
    void Rebuild();
    // Nothing without a source: the quad would show whatever stage 0 holds.
    void Draw();

    const FRect& GetRect() const { return rect_; }
    std::size_t SourceCount() const { return sources_.size(); }
    const std::vector<FRect>& GetUVs() const { return uvs_; }

private:
    struct Source {
        Render::Texture* texture = nullptr;
        std::unique_ptr<Render::Animation> animation;
    };
    std::vector<Source> sources_;
    std::vector<FRect> uvs_;
    FRect rect_;
    VertexBuffer quad_;
};
