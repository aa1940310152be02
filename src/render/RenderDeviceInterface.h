#pragma once
// The one abstraction through which the engine draws: a fixed-function state
// machine (current colour, blend mode, matrix stacks per mode, texture stages,
// current render target) with immediate drawing from memory. In 2D mode the
// origin is the bottom-left corner of the render target and y grows upwards.
//
// Codes shared by every caller:
//  - matrix modes: 1 world, 2 projection, 3..10 texture transforms of stages
//    0..7; other values select no matrix and matrix operations do nothing;
//  - blend modes: 0 alpha, 1 multiply, 2 additive, 3 replace, 4 inverse colour;
//    other values are only stored;
//  - colours reach the device packed as a << 24 | r << 16 | g << 8 | b;
//  - fog modes: 1 exponential, 2 exponential squared, 3 linear, else none;
//  - device buffer primitive kinds: 0 points, 1 lines, 2 line strip,
//    3 triangles, 4 triangle strip.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Color.h"
#include "foundation/FPoint.h"
#include "foundation/FRect.h"
#include "foundation/IPoint.h"
#include "foundation/IRect.h"
#include "foundation/Matrix.h"
#include "foundation/Vector3.h"
#include "render/Vertex.h"

class VertexBuffer;
class VertexBufferIndexed;

namespace Platform {
class GLWindow;
}

namespace SceneGraph {
class Light;
class Material;
class DeviceBuffer;
}  // namespace SceneGraph

namespace Render {

class Texture;
class VolumeTexture;
class Target;
class ShaderProgram;

enum MatrixMode : int {
    MATRIX_WORLD = 1,
    MATRIX_PROJECTION = 2,
    MATRIX_TEXTURE0 = 3,  // .. MATRIX_TEXTURE0 + 7 for stage 7
    MATRIX_TEXTURE7 = 10,
};

enum BlendMode : int {
    BLEND_ALPHA = 0,
    BLEND_MULTIPLY = 1,
    BLEND_ADDITIVE = 2,
    BLEND_REPLACE = 3,
    BLEND_INVERSE = 4,
};

enum PrimitiveKind : int {
    PRIMITIVE_POINTS = 0,
    PRIMITIVE_LINES = 1,
    PRIMITIVE_LINE_STRIP = 2,
    PRIMITIVE_TRIANGLES = 3,
    PRIMITIVE_TRIANGLE_STRIP = 4,
};

class RenderDeviceInterface {
public:
    // Viewport and projection.
    virtual void SetViewport(int x, int y, int width, int height);
    virtual IRect GetViewport() const;
    virtual void ResetViewport();
    virtual void SetOrthoProjection(float width, float height, float zNear, float zFar);

    // Quads from four corners in strip order (top-left, top-right, bottom-left,
    // bottom-right) with packed colours.
    virtual void DrawQuadUV(const math::Vector3& p1, const math::Vector3& p2, const math::Vector3& p3,
                            const math::Vector3& p4, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                            const FPoint& uv1, const FPoint& uv2, const FPoint& uv3, const FPoint& uv4) = 0;
    virtual void DrawQuadRectUV(const math::Vector3& p1, const math::Vector3& p2, const math::Vector3& p3,
                                const math::Vector3& p4, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                                const FRect& uv) = 0;
    virtual void DrawLine(const math::Vector3& from, const math::Vector3& to) = 0;

    virtual ~RenderDeviceInterface();

    virtual void SetCompressTextures(bool compress);
    virtual void LookAt(const math::Vector3& eye, const math::Vector3& target) = 0;
    // Creates the GL device state for the main window; width and height are
    // the back-buffer size.
    virtual void BindWindowDX(Platform::GLWindow* window, int width, int height);
    virtual void SpareA(int);
    virtual void AddLight(const std::shared_ptr<SceneGraph::Light>& light) = 0;

    // VertexBuffer operations.
    virtual void DrawVertexBuffer(VertexBuffer& buffer, int count) = 0;
    virtual void DrawVertexBufferIndexed(VertexBufferIndexed& buffer) = 0;
    virtual void DrawStripDepthTested(VertexBuffer& buffer) = 0;
    virtual void DrawFanDepthTested(VertexBuffer& buffer) = 0;

    virtual void DrawTriangles(const Vertex* vertices, int count) = 0;
    virtual void SpareB(int, int, int, int, int, int);
    virtual void DrawTriangleTex2(float x1, float y1, float x2, float y2, float x3, float y3,
                                  const FPoint& uv1, const FPoint& uv2, const FPoint& uv3,
                                  const FPoint& uv1b, const FPoint& uv2b, const FPoint& uv3b);
    virtual void DrawTriangle(float x1, float y1, float x2, float y2, float x3, float y3,
                              const FPoint& uv1, const FPoint& uv2, const FPoint& uv3);
    virtual void DrawTriangleColored(float x1, float y1, float x2, float y2, float x3, float y3,
                                     const FPoint& uv1, const FPoint& uv2, const FPoint& uv3,
                                     uint32_t c1, uint32_t c2, uint32_t c3);

    virtual void CreateVertexBuffer(VertexBuffer& buffer, int vertexCount) = 0;
    virtual void CreateIndexBuffer(VertexBufferIndexed& buffer, int indexCount) = 0;
    virtual void UploadShader(ShaderProgram* program);
    virtual void UploadVolumeTexture(VolumeTexture* texture) = 0;
    virtual void Upload(Texture* texture) = 0;
    virtual void UploadVertices(VertexBuffer& buffer, int count) = 0;
    virtual void UploadIndices(VertexBufferIndexed& buffer) = 0;
    virtual void SpareC(int);
    virtual void ReleaseDevice() = 0;
    virtual void ReleaseShader(ShaderProgram* program);
    virtual void ReleaseVolumeTexture(VolumeTexture* texture) = 0;
    virtual void ReleaseTexture(Texture* texture) = 0;
    virtual void ReleaseVertexBuffer(VertexBuffer& buffer) = 0;
    virtual void ReleaseIndexBuffer(VertexBufferIndexed& buffer) = 0;
    virtual void UploadTextureRect(Texture* texture, int, int, int, int, int);
    virtual void CopyPixelsToTexture(Texture* texture) = 0;
    virtual bool LockTexture(Texture* texture, void** pixels) = 0;
    virtual void UnlockTexture(Texture* texture) = 0;

    // Textures, targets and shaders on the stages.
    virtual void BindShader(ShaderProgram* program);
    virtual void BindVolumeTexture(VolumeTexture* texture, int stage, uint32_t combineMode) = 0;
    virtual void BindTarget(Target* target, int stage, uint32_t combineMode) = 0;
    virtual void BindTexture(Texture* texture, int stage, uint32_t combineMode) = 0;
    virtual void BindTargetStage0(Target* target) = 0;
    virtual void BindTextureStage0(Texture* texture) = 0;
    virtual ShaderProgram* GetBoundShader() const = 0;
    virtual void SetPixelShaderConstants(int firstRegister, const float* data, int floatCount);
    virtual void SetVertexShaderConstants(int firstRegister, const float* data, int floatCount);
    virtual bool IsSkinningSupported(int boneCount) = 0;

    // Matrices.
    virtual void SetPerspectiveProjection(float left, float right, float bottom, float top,
                                          float zNear, float zFar) = 0;
    virtual void SetMatrixMode(int mode) = 0;
    virtual int GetMatrixMode() const;
    virtual void LoadIdentity() = 0;
    virtual void MultMatrix(const math::Matrix& m);
    virtual void LoadMatrix(const math::Matrix& m) = 0;
    virtual void Translate(const math::Vector3& t) = 0;
    virtual void Rotate(const math::Vector3& axis, float degrees) = 0;
    virtual void Scale(float x, float y, float z) = 0;
    virtual void ScaleUniform(float s) = 0;
    virtual void SetBoneMatrices(const std::vector<math::Matrix>& bones) = 0;
    virtual void PushMatrix() = 0;
    virtual void PopMatrix() = 0;
    virtual int GetMatrixStackDepth(int mode) const;
    virtual void SaveTransforms() = 0;
    virtual math::Matrix GetWorldMatrix() const;
    virtual math::Matrix GetViewProjectionMatrix() const = 0;
    virtual math::Matrix GetWorldViewProjectionMatrix() const;
    virtual FPoint ProjectPoint(const math::Vector3& p) const = 0;

    // Render state.
    virtual void EnableTexturing(bool enable) = 0;
    virtual void EnableCulling(bool enable) = 0;
    virtual void SetBlendMode(int mode) = 0;
    virtual int GetBlendMode() const = 0;
    virtual void EnableFog(bool enable) = 0;
    virtual bool IsFogEnabled() const;
    virtual void EnableAlphaBlending(bool enable) = 0;
    virtual void EnableLighting(bool enable) = 0;
    virtual bool IsLightingEnabled() const = 0;
    virtual void SetAlpha(int alpha) = 0;
    virtual void SetAlphaTest(int reference) = 0;
    virtual int GetAlphaTestRef() const;
    virtual void SetColor(const Color& color) = 0;
    virtual Color GetColor() const = 0;
    virtual void SetColorARGB(uint32_t argb) = 0;
    virtual uint32_t GetColorARGB() const = 0;

    virtual void DrawQuadTex3(const VertexTex3* vertices) = 0;
    virtual void DrawQuadTex2(const VertexTex2* vertices) = 0;
    virtual void DrawQuadVertices(const Vertex* vertices) = 0;

    // 2D mode.
    virtual void Begin2D() = 0;
    virtual void Begin2DInViewport(int x, int y, int width, int height) = 0;
    virtual void ResetViewportToTarget() = 0;
    virtual void End2D() = 0;

    // Frame and device life.
    virtual bool CheckDeviceLost() = 0;
    virtual void BeginScene() = 0;
    virtual void ClearAndPresent() = 0;
    virtual void EnableDepthTest(bool enable) = 0;
    virtual void ClearDepth();
    virtual void EndScene() = 0;
    virtual void Present();
    virtual void Reset(bool windowed, int width, int height) = 0;
    virtual void SetDefaultRenderStates() = 0;
    virtual bool NeedsPow2Textures() const = 0;
    virtual int SaveTextureAsPng(Texture* texture, const std::string& path) = 0;
    virtual void RegisterTexture(Texture* texture) = 0;
    virtual void UnregisterTexture(Texture* texture) = 0;
    virtual int GetUsedVideoMemoryMB() const = 0;
    virtual void MapUVPair(FPoint& uv1, FPoint& uv2);
    virtual void MapUVRectOnly(FRect& uv);
    virtual void MapUVRect(FRect& position, FRect& uv) = 0;
    virtual void LogAdapterInfo() = 0;

    // Letter box and sizes.
    virtual bool IsTargetWiderThanWindow() const;
    virtual bool IsTargetNarrowerThanWindow() const;
    virtual FRect GetContentRectInTargetUnits() const;
    virtual FRect GetContentRect() const;
    virtual int GetTargetWidth() const = 0;
    virtual int GetTargetHeight() const = 0;
    virtual int GetWindowWidth() const;
    virtual int GetWindowHeight() const;
    virtual IRect FindDisplayMode(int width, int height);

    virtual Texture* GetBoundTexture() const = 0;
    // Clip planes around the rectangle; the flags switch the edges A-B (left),
    // B-C (top), C-D (right) and D-A (bottom) on, in this order.
    virtual void PushClipRect(const IRect& rect, bool left, bool top, bool right, bool bottom) = 0;
    virtual void PopClipRect() = 0;

    // Render targets and colour picking.
    virtual Target* CreateTarget(int width, int height, bool alpha, bool depth) = 0;
    virtual void DeleteTarget(Target*& target) = 0;
    virtual void BeginRenderToTarget(Target* target, const Color& clearColor) = 0;
    // As BeginRenderToTarget, but the target keeps its pixels: for a caller
    // that covers all of them anyway, or changes only a part.
    virtual void BeginRenderToTargetKept(Target* target) = 0;
    virtual void EndRenderToTarget() = 0;
    virtual void CreatePickTarget() = 0;
    virtual uint32_t PickColor(const IPoint& point) = 0;
    virtual bool IsPickPending() const = 0;
    virtual Target* GetPickTarget() const;

    virtual void UseColorAsTextureFactor() = 0;
    virtual void SetFog(float start, float end, float density, int mode, int perVertex, const Color& color);

    // The scene graph's device buffers.
    virtual std::shared_ptr<SceneGraph::DeviceBuffer> CreateDeviceVertexBuffer(uint32_t formatCode, int vertexSize,
                                                                               int vertexCount) = 0;
    virtual std::shared_ptr<SceneGraph::DeviceBuffer> CreateDeviceIndexBuffer(bool indices32, int indexCount) = 0;
    virtual void DrawDeviceBuffer(int kind, std::shared_ptr<SceneGraph::DeviceBuffer> vertices);
    virtual void DrawDeviceBufferIndexed(int kind, const std::shared_ptr<SceneGraph::DeviceBuffer>& vertices,
                                         const std::shared_ptr<SceneGraph::DeviceBuffer>& indices) = 0;
    virtual void SetMaterial(const std::shared_ptr<SceneGraph::Material>& material) = 0;
    virtual void EnableVertexBlending(bool enable) = 0;
    virtual bool ReadTargetToTexture(Target* target, Texture* texture);
    virtual void SetMultisampleLevel(int level);
    virtual void SetVSync(bool on);
    virtual bool SupportsVertexShader(int major, int minor) const;
    virtual bool SupportsPixelShader(int major, int minor) const;
    virtual void BeginLayerInit() = 0;
    virtual void EndLayerInit() = 0;
    virtual void ClearBoundFlags();
    virtual void SpareD();

    // Flags kept by the interface itself.
    bool IsRenderingToTarget() const { return renderingToTarget_; }
    void SetRenderingToTarget() { renderingToTarget_ = true; }
    void ClearRenderingToTarget() { renderingToTarget_ = false; }
    void SetInScene() { inScene_ = true; }
    void ClearInScene() { inScene_ = false; }

protected:
    RenderDeviceInterface() = default;
    RenderDeviceInterface(const RenderDeviceInterface&) = delete;
    RenderDeviceInterface& operator=(const RenderDeviceInterface&) = delete;

private:
    bool renderingToTarget_ = false;
    bool inScene_ = false;
};

}  // namespace Render
