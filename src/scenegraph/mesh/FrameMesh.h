#pragma once
// A mesh exported as whole frames: one face list and texture coordinates, one
// array of vertex positions per frame, and a clock that picks a frame and
// blends towards the next. Lit on the CPU (one directional light into the
// vertex colours) and drawn as a textured triangle list with its own world
// transform. Main thread, except that a loader thread may load one.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "foundation/Matrix.h"
#include "foundation/Vector3.h"
#include "render/VertexBuffer.h"

namespace Render {
class Texture;
class RenderTargetHolder;
}  // namespace Render

class FrameMesh {
public:
    enum PlayState { Rewound = 0, Stopped = 1, Playing = 2, Ended = 3 };

    FrameMesh();
    ~FrameMesh();
    FrameMesh(const FrameMesh&) = delete;
    FrameMesh& operator=(const FrameMesh&) = delete;

    // Reads one "mesh" element. False for a null node, and for a mesh whose
    // face indices, frame sizes or texture coordinates do not fit its vertex
    // count (GetLoadError tells which); such a mesh is left cleared.
    bool Load(const rapidxml::xml_node<char>* node);
    // The first "mesh" of the cache file with that name.
    bool LoadFromFile(const std::string& path, const std::string& name);
    // Why the last Load refused the mesh; empty after a good one.
    const std::string& GetLoadError() const { return loadError_; }

    void Reset();
    void ClearGeometry();
    void Clear();

    // Clock.
    void SetDuration(float seconds);
    float GetDuration() const { return duration_; }
    void SetFrameRate(float fps);
    float GetFrameTime() const;
    float GetCurrentFrame() const { return float(frame_) + fraction_; }
    int GetFrame() const { return frame_; }
    float GetFraction() const { return fraction_; }
    int GetFrameCount() const { return int(frames_.size()); }
    float GetTime() const { return time_; }
    float GetNormalizedTime() const { return time_ / duration_; }
    // time = f x duration; the geometry follows at once unless playing.
    void SetNormalizedTime(float f);
    void SetFrame(int index);

    void Play(bool rewind = true);
    void PlayTo(int stopFrame, bool rewind = true);
    void Stop() { state_ = Stopped; }
    void Rewind();
    void JumpToEnd();
    PlayState GetState() const { return state_; }
    int GetStopFrame() const { return stopFrame_; }
    bool IsRewound() const { return state_ == Rewound; }
    bool IsStopped() const { return state_ == Stopped; }
    bool IsPlaying() const { return state_ == Playing; }
    bool IsEnded() const { return state_ == Ended; }
    void SetReverse(bool reverse) { reverse_ = reverse; }
    bool IsReversed() const { return reverse_; }

    void Advance(float dt);
    void Refresh();
    void RefreshGeometry();
    void UpdateFrame();
    void Interpolate();
    void FillTexCoords();
    void Rebuild();

    // World transform: Scaling x RotationX x RotationY x RotationZ x Translation.
    void SetScale(const math::Vector3& scale) { scale_ = scale; }
    void SetRotation(const math::Vector3& radians) { rotation_ = radians; }
    void SetOffset(const math::Vector3& offset) { offset_ = offset; }
    const math::Vector3& GetScale() const { return scale_; }
    const math::Vector3& GetRotation() const { return rotation_; }
    const math::Vector3& GetOffset() const { return offset_; }
    math::Matrix GetWorldMatrix() const;

    // Neither is owned; a render target wins over the texture.
    void SetTexture(Render::Texture* texture) { texture_ = texture; }
    void SetRenderTarget(Render::RenderTargetHolder* target) { renderTarget_ = target; }
    Render::Texture* GetTexture() const { return texture_; }
    Render::RenderTargetHolder* GetRenderTarget() const { return renderTarget_; }
    const std::string& GetName() const { return name_; }
    const std::string& GetTextureId() const { return textureId_; }
    void ReloadTexture();

    // Take effect at the next Rebuild.
    void SetLighting(bool on) { lighting_ = on; }
    bool IsLighting() const { return lighting_; }
    // Stored negated.
    void SetLightDirection(const math::Vector3& direction) { lightDirection_ = -direction; }
    const math::Vector3& GetLightDirection() const { return lightDirection_; }
    void SetLightRange(float low, float high)
    {
        intensityLow_ = low;
        intensityHigh_ = high;
    }
    // The alpha byte of every vertex colour now in the buffer; the next
    // Rebuild writes opaque colours again.
    void SetAlpha(float alpha);

    // Projection and view are the caller's (MeshCamera); depth, culling and
    // blending states too.
    void Draw();
    void DrawAxes(float length);
    void DrawNormals();

    // What the next draw uploads: three vertices per face.
    const VertexBuffer& GetVertexBuffer() const { return vertexBuffer_; }
    int GetFaceCount() const { return int(faces_.size()); }
    int GetVertexCountPerFrame() const { return frames_.empty() ? 0 : int(frames_[0].size()); }
    // The blended positions, one per vertex (null without frames).
    const math::Vector3* GetCurrentPositions() const { return current_; }

private:
    struct Face {
        uint32_t a, b, c;
    };
    struct NormalSum {
        unsigned count = 0;
        math::Vector3 sum;
    };

    bool Refuse(const std::string& why);

    float time_ = 0.0f;
    float duration_ = 1.0f;
    int stopFrame_ = -1;
    int frame_ = 0;
    float fraction_ = 0.0f;
    VertexBuffer vertexBuffer_;
    std::vector<math::Vector3> scratch_;
    const math::Vector3* current_ = nullptr;
    std::vector<NormalSum> normalSums_;
    std::vector<std::vector<math::Vector3>> frames_;
    std::vector<std::pair<float, float>> texCoords_;
    std::vector<math::Vector3> faceNormals_;
    std::vector<Face> faces_;
    std::vector<Render::Vertex> padded_;  // scratch of the padded-texture draw
    PlayState state_ = Rewound;
    bool reverse_ = false;
    std::string name_;
    std::string textureId_;
    std::string loadError_;
    Render::Texture* texture_ = nullptr;
    Render::RenderTargetHolder* renderTarget_ = nullptr;
    math::Vector3 scale_{1.0f, 1.0f, 1.0f};
    math::Vector3 rotation_;
    math::Vector3 offset_;
    bool lighting_ = false;
    math::Vector3 lightDirection_{0.0f, 0.0f, 1.0f};
    float intensityLow_ = 0.0f;
    float intensityHigh_ = 1.0f;
};

// The mesh cache file read whole with a terminating zero, ready for parsing
// in place; null when it cannot be read.
std::unique_ptr<char[]> ReadMeshCache(const std::string& path);
