#pragma once
// The frame meshes of one mesh cache file, driven together: they share one
// frame count and take every command in file order; the queries answer for
// the first mesh. Owned by value by its user.

#include <memory>
#include <string>
#include <vector>

#include "foundation/Vector3.h"
#include "scenegraph/mesh/FrameMesh.h"

class FrameMeshModel {
public:
    FrameMeshModel();
    ~FrameMeshModel();
    FrameMeshModel(const FrameMeshModel&) = delete;
    FrameMeshModel& operator=(const FrameMeshModel&) = delete;

    // Deletes the meshes, then ResetTransform.
    void Clear();
    void ResetTransform();

    // Appends the "mesh" children of the file's root. False for a file that
    // cannot be read or parsed or has no mesh, and when a mesh is refused
    // (its frame count or its own contents); the meshes before it stay.
    bool Load(const std::string& path);
    bool LoadMesh(const std::string& path, const std::string& name);
    bool AddMesh(std::unique_ptr<FrameMesh> mesh);
    void RemoveMesh(const std::string& name);
    bool AcceptFrameCount(const FrameMesh& mesh);

    FrameMesh* FindMesh(const std::string& name) const;
    bool SetMeshTexture(const std::string& name, Render::Texture* texture);
    bool SetMeshRenderTarget(const std::string& name, Render::RenderTargetHolder* target);
    int GetMeshCount() const { return int(meshes_.size()); }
    FrameMesh* GetMesh(int index) const;
    bool IsEmpty() const { return meshes_.empty(); }

    // The first mesh's (0 or false without meshes).
    int GetFrameCount() const;
    float GetCurrentFrame() const;
    float GetNormalizedTime() const;
    bool IsPlaying() const;
    bool IsStopped() const;
    bool IsEnded() const;
    bool IsRewound() const;
    bool IsReversed() const;

    void SetScale(const math::Vector3& scale);
    void SetRotation(const math::Vector3& radians);
    void SetOffset(const math::Vector3& offset);
    const math::Vector3& GetScale() const { return scale_; }
    const math::Vector3& GetRotation() const { return rotation_; }
    const math::Vector3& GetOffset() const { return offset_; }
    void SetLighting(bool on);
    void SetLightDirection(const math::Vector3& direction);
    void SetLightRange(float low, float high);
    void SetAlpha(float alpha);
    void SetReverse(bool reverse);
    void SetDuration(float seconds);
    void SetFrameRate(float fps);
    void SetFrame(int index);
    void SetNormalizedTime(float f);
    // Every mesh plays to the stop frame (-1 none), from where it is.
    void Play(int stopFrame);
    void PlayAll(bool rewind);
    void Stop();
    void Rewind();
    void JumpToEnd();
    void Update(float dt);
    void Draw();
    void DrawMesh(int index);
    void ReloadTextures();

private:
    int frameCount_ = -1;
    std::vector<std::unique_ptr<FrameMesh>> meshes_;
    math::Vector3 scale_{1.0f, 1.0f, 1.0f};
    math::Vector3 rotation_;
    math::Vector3 offset_;
};
