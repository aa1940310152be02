#pragma once
// The render device on OpenGL 2.1 (fixed function, framebuffer objects). The
// device keeps its own matrix stacks and state and hands them to GL lazily,
// right before something is drawn. Matrices are kept in the row-vector form the
// engine uses everywhere; GL gets the same sixteen floats.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Display.h"
#include "render/RenderDeviceInterface.h"
#include "render/TextureStage.h"

namespace SceneGraph {
struct GLBufferOrigin;
}

namespace Render {

class RenderDeviceImpl : public RenderDeviceInterface {
public:
    RenderDeviceImpl();
    ~RenderDeviceImpl() override;

    // --- viewport and projection
    void SetViewport(int x, int y, int width, int height) override;
    IRect GetViewport() const override;
    void ResetViewport() override;
    void SetOrthoProjection(float width, float height, float zNear, float zFar) override;

    void DrawQuadUV(const math::Vector3& p1, const math::Vector3& p2, const math::Vector3& p3, const math::Vector3& p4,
                    uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, const FPoint& uv1, const FPoint& uv2,
                    const FPoint& uv3, const FPoint& uv4) override;
    void DrawQuadRectUV(const math::Vector3& p1, const math::Vector3& p2, const math::Vector3& p3,
                        const math::Vector3& p4, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                        const FRect& uv) override;
    void DrawLine(const math::Vector3& from, const math::Vector3& to) override;

    void SetCompressTextures(bool compress) override;  // textures
    void LookAt(const math::Vector3& eye, const math::Vector3& target) override;
    void BindWindowDX(Platform::GLWindow* window, int width, int height) override;
    void AddLight(const std::shared_ptr<SceneGraph::Light>& light) override;

    void DrawVertexBuffer(VertexBuffer& buffer, int count) override;
    void DrawVertexBufferIndexed(VertexBufferIndexed& buffer) override;
    void DrawStripDepthTested(VertexBuffer& buffer) override;
    void DrawFanDepthTested(VertexBuffer& buffer) override;
    void DrawTriangles(const Vertex* vertices, int count) override;
    void DrawTriangleTex2(float x1, float y1, float x2, float y2, float x3, float y3, const FPoint& uv1,
                          const FPoint& uv2, const FPoint& uv3, const FPoint& uv1b, const FPoint& uv2b,
                          const FPoint& uv3b) override;
    void DrawTriangle(float x1, float y1, float x2, float y2, float x3, float y3, const FPoint& uv1,
                      const FPoint& uv2, const FPoint& uv3) override;
    void DrawTriangleColored(float x1, float y1, float x2, float y2, float x3, float y3, const FPoint& uv1,
                             const FPoint& uv2, const FPoint& uv3, uint32_t c1, uint32_t c2, uint32_t c3) override;

    void CreateVertexBuffer(VertexBuffer& buffer, int vertexCount) override;
    void CreateIndexBuffer(VertexBufferIndexed& buffer, int indexCount) override;
    void UploadShader(ShaderProgram* program) override;                // shaders
    void UploadVolumeTexture(VolumeTexture* texture) override;         // textures
    void Upload(Texture* texture) override;                            // textures
    void UploadVertices(VertexBuffer& buffer, int count) override;
    void UploadIndices(VertexBufferIndexed& buffer) override;
    void ReleaseDevice() override;
    void ReleaseShader(ShaderProgram* program) override;               // shaders
    void ReleaseVolumeTexture(VolumeTexture* texture) override;        // textures
    void ReleaseTexture(Texture* texture) override;                    // textures
    void ReleaseVertexBuffer(VertexBuffer& buffer) override;
    void ReleaseIndexBuffer(VertexBufferIndexed& buffer) override;
    void CopyPixelsToTexture(Texture* texture) override;               // textures
    bool LockTexture(Texture* texture, void** pixels) override;        // textures
    void UnlockTexture(Texture* texture) override;                     // textures

    void BindShader(ShaderProgram* program) override;                  // shaders
    void BindVolumeTexture(VolumeTexture* texture, int stage, uint32_t combineMode) override;  // textures
    void BindTarget(Target* target, int stage, uint32_t combineMode) override;                 // textures
    void BindTexture(Texture* texture, int stage, uint32_t combineMode) override;              // textures
    void BindTargetStage0(Target* target) override;                    // textures
    void BindTextureStage0(Texture* texture) override;                 // textures
    ShaderProgram* GetBoundShader() const override;                    // shaders
    void SetPixelShaderConstants(int firstRegister, const float* data, int floatCount) override;   // shaders
    void SetVertexShaderConstants(int firstRegister, const float* data, int floatCount) override;  // shaders
    bool IsSkinningSupported(int boneCount) override;                  // shaders

    // --- matrices
    void SetPerspectiveProjection(float left, float right, float bottom, float top, float zNear,
                                  float zFar) override;
    void SetMatrixMode(int mode) override;
    int GetMatrixMode() const override;
    void LoadIdentity() override;
    void MultMatrix(const math::Matrix& m) override;
    void LoadMatrix(const math::Matrix& m) override;
    void Translate(const math::Vector3& t) override;
    void Rotate(const math::Vector3& axis, float degrees) override;
    void Scale(float x, float y, float z) override;
    void ScaleUniform(float s) override;
    void SetBoneMatrices(const std::vector<math::Matrix>& bones) override;
    void PushMatrix() override;
    void PopMatrix() override;
    int GetMatrixStackDepth(int mode) const override;
    void SaveTransforms() override;
    math::Matrix GetWorldMatrix() const override;
    math::Matrix GetViewProjectionMatrix() const override;
    math::Matrix GetWorldViewProjectionMatrix() const override;
    FPoint ProjectPoint(const math::Vector3& p) const override;

    // --- render state
    void EnableTexturing(bool enable) override;                        // textures
    void EnableCulling(bool enable) override;
    void SetBlendMode(int mode) override;
    int GetBlendMode() const override;
    void EnableFog(bool enable) override;
    bool IsFogEnabled() const override;
    void EnableAlphaBlending(bool enable) override;
    void EnableLighting(bool enable) override;
    bool IsLightingEnabled() const override;
    void SetAlpha(int alpha) override;
    void SetAlphaTest(int reference) override;
    int GetAlphaTestRef() const override;
    void SetColor(const Color& color) override;
    Color GetColor() const override;
    void SetColorARGB(uint32_t argb) override;
    uint32_t GetColorARGB() const override;

    void DrawQuadTex3(const VertexTex3* vertices) override;
    void DrawQuadTex2(const VertexTex2* vertices) override;
    void DrawQuadVertices(const Vertex* vertices) override;

    // --- 2D mode
    void Begin2D() override;
    void Begin2DInViewport(int x, int y, int width, int height) override;
    void ResetViewportToTarget() override;
    void End2D() override;

    // --- frame and device life
    bool CheckDeviceLost() override;
    void BeginScene() override;
    void ClearAndPresent() override;
    void EnableDepthTest(bool enable) override;
    void ClearDepth() override;
    void EndScene() override;
    void Present() override;
    void Reset(bool windowed, int width, int height) override;
    void SetDefaultRenderStates() override;
    bool NeedsPow2Textures() const override;
    int SaveTextureAsPng(Texture* texture, const std::string& path) override;  // textures
    void RegisterTexture(Texture* texture) override;                   // textures
    void UnregisterTexture(Texture* texture) override;                 // textures
    int GetUsedVideoMemoryMB() const override;
    void MapUVPair(FPoint& uv1, FPoint& uv2) override;                 // textures
    void MapUVRectOnly(FRect& uv) override;                            // textures
    void MapUVRect(FRect& position, FRect& uv) override;               // textures
    void LogAdapterInfo() override;

    // --- letter box and sizes
    bool IsTargetWiderThanWindow() const override;
    bool IsTargetNarrowerThanWindow() const override;
    FRect GetContentRectInTargetUnits() const override;
    FRect GetContentRect() const override;
    int GetTargetWidth() const override;
    int GetTargetHeight() const override;
    int GetWindowWidth() const override;
    int GetWindowHeight() const override;
    IRect FindDisplayMode(int width, int height) override;

    Texture* GetBoundTexture() const override;                         // textures
    void PushClipRect(const IRect& rect, bool left, bool top, bool right, bool bottom) override;
    void PopClipRect() override;

    // --- render targets and picking (targets)
    Target* CreateTarget(int width, int height, bool alpha, bool depth) override;
    void DeleteTarget(Target*& target) override;
    void BeginRenderToTarget(Target* target, const Color& clearColor) override;
    void BeginRenderToTargetKept(Target* target) override;
    void EndRenderToTarget() override;
    void CreatePickTarget() override;
    uint32_t PickColor(const IPoint& point) override;
    bool IsPickPending() const override;
    Target* GetPickTarget() const override;
    // The targets the device holds now, the pick target among them.
    int GetTargetCount() const;

    void UseColorAsTextureFactor() override;                           // textures
    void SetFog(float start, float end, float density, int mode, int perVertex, const Color& color) override;

    std::shared_ptr<SceneGraph::DeviceBuffer> CreateDeviceVertexBuffer(uint32_t formatCode, int vertexSize,
                                                                       int vertexCount) override;
    std::shared_ptr<SceneGraph::DeviceBuffer> CreateDeviceIndexBuffer(bool indices32, int indexCount) override;
    void DrawDeviceBuffer(int kind, std::shared_ptr<SceneGraph::DeviceBuffer> vertices) override;
    void DrawDeviceBufferIndexed(int kind, const std::shared_ptr<SceneGraph::DeviceBuffer>& vertices,
                                 const std::shared_ptr<SceneGraph::DeviceBuffer>& indices) override;
    void SetMaterial(const std::shared_ptr<SceneGraph::Material>& material) override;
    void EnableVertexBlending(bool enable) override;
    bool ReadTargetToTexture(Target* target, Texture* texture) override;  // targets
    void SetMultisampleLevel(int level) override;
    void SetVSync(bool on) override;
    bool SupportsVertexShader(int major, int minor) const override;   // shaders
    bool SupportsPixelShader(int major, int minor) const override;    // shaders
    void BeginLayerInit() override;
    void EndLayerInit() override;
    void ClearBoundFlags() override;                                   // textures

    // --- not part of the interface
    // The application's logical screen size and exact-display-mode flag, set by
    // the start-up (1024 x 768 and false until then).
    void SetScreenSize(int width, int height);
    void SetExactDisplayMode(bool exact);
    // Upload and CopyPixelsToTexture from a pixel block of the caller instead
    // of decodeBuffer, for textures that fill pixels of their own (video). The
    // block must hold allocated width x allocated height x bytes per pixel;
    // a smaller one is refused with a log line.
    void Upload(Texture* texture, const unsigned char* pixels, std::size_t size);
    void CopyPixelsToTexture(Texture* texture, const unsigned char* pixels, std::size_t size);
    // Tests force the power-of-two texture paths with this.
    void ForcePow2Textures(bool force);
    // Tests switch BGRA colour arrays off to run the CPU colour swizzle.
    void AllowBgraArrays(bool allow);
    // Display modes as the device lists them (read once, when first asked).
    const std::vector<Platform::DisplayMode>& GetDisplayModes();
    // Replaces the mode list and desktop mode (tests; the next query keeps them).
    void SetDisplayModes(const std::vector<Platform::DisplayMode>& modes, const Platform::DisplayMode& desktop);
    // Bytes of texture memory the device allocated (textures and targets):
    // every allocation adds, every release subtracts. Safe from any thread.
    void AddVideoMemory(int64_t bytes);
    bool IsBound() const { return window_ != nullptr; }
    // Counts the bindings of a window. GL names made under an earlier binding
    // belong to a context that is gone: they are dropped, never freed.
    unsigned GetDeviceGeneration() const { return generation_; }
    // Alive from BindWindowDX to ReleaseDevice; GL objects that free themselves
    // (the scene graph's buffers) hold it weakly.
    std::weak_ptr<const void> GetContextToken() const { return contextToken_; }
    Platform::GLWindow* GetWindow() const { return window_; }
    // Applies the device's matrices to GL; every draw calls it first. The
    // texture halves of the device call it too before drawing on their own.
    void FlushTransforms();

    // Immediate draws of one state are held in a batch and reach GL as one
    // draw. Draws that differ only in the stage-0 texture are held in batches
    // of their own, side by side; a draw joins an earlier batch of its texture
    // when nothing held after that batch overlaps it on screen, so what is
    // seen stays the same. Off (for tests and for finding faults), every draw
    // goes at once.
    void SetBatching(bool on);
    bool IsBatching() const { return batching_; }
    // Sends the pending batches to GL, in order. Everything that reads or
    // changes what GL holds outside the device (read-back, glFinish) calls it
    // first. Only the drawing thread has batches; elsewhere it does nothing.
    void FlushBatch();
    // A program's constants were set outside the device (in a program GL may
    // be running): the pending draws go first and the kept values are dropped.
    void ForgetShaderConstants(const ShaderProgram* program, unsigned glProgram);
    // The alpha test of reference 1, and blending, are left out of draws where
    // they change no pixel (AlphaTestChangesNothing, BlendChangesNothing). Off,
    // GL always holds them as asked for: tests compare the two.
    void SetFillShortcuts(bool on);
    // GL draw calls since BeginScene, and those of the last whole frame.
    int GetDrawCallCount() const { return drawCalls_; }
    int GetLastFrameDrawCallCount() const { return lastFrameDrawCalls_; }

private:
    // Both BeginRenderToTarget forms; no colour keeps the target's pixels.
    void StartRenderToTarget(Target* target, const Color* clearColor);
    // Transform state. Index 0 is the world transform, 1..8 the texture
    // transforms of stages 0..7, 9 the projection.
    enum { WORLD_SLOT = 0, TEXTURE_SLOT0 = 1, PROJECTION_SLOT = 9, SLOT_COUNT = 10 };
    static int SlotOfMode(int mode);  // -1 outside 1..10
    // The transform of the selected mode, marked as changed; null outside 1..10.
    math::Matrix* ModeTransform();
    void MarkTransformDirty(int slot);
    // Puts the matrices a draw needs into GL (ending the batch first when one
    // of them differs); with worldOnCpu GL's modelview is the view alone.
    void ApplyTransforms(bool worldOnCpu);
    void ApplyViewport();
    void ApplyClipPlanes();
    // 0 when target and window aspects are alike (or windowed), 1 when the
    // target is wider, -1 when narrower.
    int CompareAspects() const;
    // A GL context is current, so GL objects may be freed.
    bool HasGL() const;
    // The buffer's device buffers exist under the current binding.
    bool HasDeviceBuffer(const VertexBuffer& buffer) const;
    bool HasDeviceIndexBuffer(const VertexBufferIndexed& buffer) const;
    // Buffer creation and uploads may come from loader threads (on a context
    // of their own): buffer bindings go back to 0 after every call, and a
    // loader waits until its data is in before the main context may draw it.
    bool OnMainThread() const;
    void FinishIfLoader();
    void ApplyFog();
    int SurfaceHeight() const;  // height of what is drawn into (target or back buffer)
    void ReadDisplayModes();

    // Immediate drawing from memory: stride and offsets of the layout; the
    // colour array is swizzled on the CPU when BGRA arrays are missing.
    void DrawFromMemory(unsigned primitive, const void* vertices, int count, int stride, int uvSets);
    // Points the GL arrays at vertices in memory (base) or in the bound array
    // buffer (base null); colorOffset -1 for vertices without colour.
    void SetClientArrays(const void* base, int count, int stride, int colorOffset, int uvOffset, int uvSets);
    // Flushes the batch and sets GL up for a draw outside it (of these
    // vertices in the Vertex colour layout, when known).
    void PrepareDraw(const void* vertices = nullptr, int count = 0, int stride = 0);
    // The pending batch: vertices of one layout and one state, quads as two
    // triangles each. Appending first ends a batch that cannot take the draw.
    // The 2D draws carry the world matrix in their vertices.
    void AppendToBatch(const void* vertices, int count, int stride, int uvSets, bool quad);
    bool WorldOnCpu() const;
    // Ends the batch before a state change: always, or only when the tracked
    // value differs (a tracked value of -1 is unknown).
    bool HasPendingBatch() const { return pendingCount_ > 0; }
    void EndBatchIfChanged(int& tracked, int value);
    void DrawDeviceArrays(int kind, const SceneGraph::DeviceBuffer& vertices, const SceneGraph::DeviceBuffer* indices);
    SceneGraph::GLBufferOrigin BufferOrigin() const;
    std::pair<unsigned, unsigned> NewGLBuffer(unsigned target, std::size_t bytes, unsigned usage);
    void DrawDepthTested(unsigned primitive, const VertexBuffer& buffer);
    void ApplyDepthTest();
    // The alpha test for a draw of these vertices (null: of unknown ones).
    // vertexAlpha: the alpha every vertex of the draw has, -1 when they differ
    // or are not known (VertexAlpha).
    void ApplyAlphaTest(int vertexAlpha);
    bool AlphaTestChangesNothing(int vertexAlpha) const;
    int VertexAlpha(const void* vertices, int count, int stride) const;
    void SetGLAlphaTest(int reference);
    // Where the alpha of fragments comes from with the stages GL holds now.
    FragmentAlpha AppliedFragmentAlpha() const;
    // The draw's fragments all have alpha 1 and the blend is the alpha blend.
    bool BlendChangesNothing(int vertexAlpha) const;
    // Every texel of the GL texture has alpha 1, as it was put in.
    bool IsOpaqueTexture(unsigned name) const;

    Platform::GLWindow* window_ = nullptr;
    unsigned generation_ = 0;
    std::shared_ptr<int> contextToken_;
    std::thread::id mainThread_;
    bool windowed_ = true;
    int windowWidth_ = 0;
    int windowHeight_ = 0;
    int screenWidth_ = 1024;
    int screenHeight_ = 768;
    bool exactDisplayMode_ = false;

    bool modesRead_ = false;
    std::vector<Platform::DisplayMode> displayModes_;
    Platform::DisplayMode desktopMode_;

    bool bgraSupported_ = false;  // GL takes GL_BGRA colour arrays
    bool bgraAllowed_ = true;
    bool bgraArrays_ = false;     // both
    int maxLights_ = 8;
    int textureUnits_ = 8;
    // GL state the device tracks to skip redundant calls.
    bool depthWrite_ = false;
    bool frontFaceInTarget_ = false;
    bool colorArray_ = false;
    int texCoordArrays_ = 0;
    int clientActiveUnit_ = -1;  // glClientActiveTexture, -1 unknown
    const void* arraysBase_ = nullptr;  // where the arrays point (null: into a buffer)
    int arraysStride_ = 0;
    alignas(16) unsigned char scratch_[64 * sizeof(VertexTex3)];  // small draws from memory
    bool forcePow2_ = false;
    std::vector<uint8_t> swizzled_;  // CPU colour swizzle when GL_BGRA arrays are missing

    uint32_t color_ = 0xFFFFFFFFu;
    int blendMode_ = 0;
    int alphaTestRef_ = 1;
    bool fogEnabled_ = false;
    int vertexFogMode_ = 0;  // fog modes: 0 none, 1 exp, 2 exp2, 3 linear
    int tableFogMode_ = 3;   // the table mode wins when it is not none
    bool lightingEnabled_ = false;
    bool vertexBlending_ = false;
    unsigned lightsInUse_ = 0;
    int multisampleLevel_ = 0;
    int swapInterval_ = 0;
    std::atomic<int64_t> videoMemoryBytes_{0};

    // Transforms.
    math::Matrix transforms_[SLOT_COUNT];
    math::Matrix view_;
    std::vector<math::Matrix> stacks_[SLOT_COUNT];
    int matrixMode_ = 1;
    int currentStack_ = WORLD_SLOT;
    unsigned dirtyTransforms_ = ~0u;  // bit per slot
    std::vector<math::Matrix> boneMatrices_;
    math::Matrix savedWorld_, savedView_, savedProjection_;
    IRect savedViewport_;
    IRect viewport_;  // top-origin, as GetViewport returns it

    // Clip planes.
    int clipPlanesInUse_ = 0;
    int maxClipPlanes_ = 6;
    std::deque<int> clipPlaneHistory_;

    Vertex quad_[4];  // DrawQuadUV's vertices (main thread only)

    // The batch (main thread only): allocated once, kept for the device's life.
    static constexpr int kBatchVertexLimit = 65536;  // 16-bit indices
    // A batch reaches GL in runs of draws of at most this many indices, each
    // counted from its own first vertex: llvmpipe sets up such a draw's
    // vertices straight from its indices, where a longer one, or one whose
    // range does not start at 0, goes through a per-index vertex cache that
    // costs more than a draw call. (A single draw of more indices keeps a run
    // of its own.) That way sets up every vertex of the run's range, so a run
    // whose range is mostly other batches' vertices goes the cache's way.
    static constexpr int kDrawIndexLimit = 4096;
    std::vector<uint16_t> drawIndices_;  // a run's indices from the block's start
    bool batching_ = true;
    std::unique_ptr<unsigned char[]> batchVertices_;  // room for the limit in the widest layout
    int batchVertexCount_ = 0;
    int batchStride_ = 0;
    int batchUvSets_ = 0;
    // The pending batches, in the order they reach GL. They share the vertex
    // block (one layout) and every GL state but the stage-0 texture and the
    // blend mode; any other change sends them all. Each keeps the screen boxes
    // of its draws (in the batch's coordinates) for the overlap checks of
    // later joins.
    struct BatchBox {
        float x0, y0, x1, y1;
        bool Overlaps(const BatchBox& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
    };
    struct PendingBatch {
        unsigned texture = 0;           // GL name on stage 0 (2D), 0 = none to bind
        int blend = -1;                 // the blend mode its draws were given
        int filter = -1, addressMode = -1;  // its sampler settings, -1 unknown
        std::vector<uint16_t> indices;  // each from its run's first vertex
        struct Run {
            size_t firstIndex;
            int firstVertex, lastVertex;  // in the block
            int vertices;                 // of its own draws: the rest belong to other batches
        };
        std::vector<Run> runs;
        bool unbounded = false;  // holds a draw without a box: nothing may pass it
        bool opaque = true;      // every draw in it is opaque: it goes without blending
        BatchBox all{};          // the union of the boxes
        std::vector<BatchBox> boxes;
    };
    // What a batched draw's box needs of the transforms, worked out again only
    // when the world, the projection, the view, lighting or the shader differ
    // from the last draw's: runs of sprites share them.
    struct BatchGeometry {
        math::Matrix world, projection, view;
        bool lighting = false;
        const void* shader = nullptr;
        bool valid = false;
        bool worldOnCpu = false;
        bool moved = false;    // the world is not the identity: vertices are moved on the CPU
        bool bounded = false;  // boxes compare like the screen
    };
    BatchGeometry batchGeometry_;
    const BatchGeometry& CurrentBatchGeometry();
    static constexpr int kPendingBatchLimit = 16;
    static constexpr int kBatchBoxLimit = 256;  // boxes kept per batch
    std::vector<PendingBatch> pending_;  // kept for reuse; the first pendingCount_ hold draws
    int pendingCount_ = 0;
    // The pending batch a draw with this texture, blend mode and box (null:
    // none) joins, or -1 for a new one.
    int BatchToJoin(unsigned texture, int blend, const BatchBox* box) const;
    // A pending batch draws with the GL texture (its pixels or sampler must
    // not change before it is sent); null when none does.
    const PendingBatch* PendingBatchWith(unsigned name) const;
    // The stage-0 texture a draw now uses and its sampler settings, as the
    // batches key them (0 when stage 0 holds no 2D texture).
    unsigned BatchTexture(int* filter, int* addressMode) const;
    // What the device put into each small vertex buffer, so that drawing one
    // joins the batch (a text word is such a buffer). Uploads may come from
    // loader threads: the lock guards the table.
    static constexpr int kMergedBufferLimit = 4096;
    struct UploadedVertices {
        unsigned name = 0;
        unsigned generation = 0;
        std::vector<Vertex> vertices;
    };
    std::mutex uploadedMutex_;
    std::unordered_map<const VertexBuffer*, UploadedVertices> uploaded_;
    int drawCalls_ = 0;
    int lastFrameDrawCalls_ = 0;
    // What GL holds, so that a call setting the same value keeps the batch;
    // -1 when unknown.
    int glBlend_ = -1;
    int glAlphaBlending_ = -1;
    int glAlphaTest_ = -1;  // may be 0 while alphaTestRef_ is not (ApplyAlphaTest)
    bool fillShortcuts_ = true;
    int glDepthTest_ = -1;
    int glDepthMask_ = -1;
    int depthTest_ = -1;  // the test as asked for; GL may hold it off (ApplyDepthTest)
    // Per surface (the window, the target drawn into): no depth written since
    // its last whole clear.
    bool depthCleared_[2] = {};
    int glCulling_ = -1;
    int glLighting_ = -1;
    int glFog_ = -1;  // 0 off, else 1 + mode * 2 + table hint
    float glFogParams_[7] = {};  // density, start, end, colour r, g, b, valid
    IRect glViewport_;
    bool glViewportValid_ = false;
    int glClipPlanesOn_ = -1;
    double glClipPlanes_[32][4] = {};
    bool glClipPlaneValid_[32] = {};
    // The matrices in GL; the modelview of a batch that carries the world
    // matrix is the view alone.
    bool glMatricesValid_ = false;
    bool glWorldOnCpu_ = false;
    math::Matrix glModelview_, glProjection_, glTexture_[8];

    // Size of the current render-target surface while rendering to a target:
    // BeginRenderToTarget sets it (with the interface's rendering-to-target
    // flag) before it resets the viewport; target sizes and the GL viewport's
    // flip read it.
    int targetSurfaceWidth_ = 0;
    int targetSurfaceHeight_ = 0;

    // The texture, target and shader halves of the device (their own sources)
    // take part in the device's life through these. Conventions there: leave
    // glActiveTexture at unit 0 and glClientActiveTexture alone (the vertex
    // arrays are this half's); call FlushTransforms before drawing on their own.
    void ApplyDefaultStageStates();   // end of SetDefaultRenderStates (creation and every reset)
    void BeforeReset();               // Reset steps 1-3 and, when a window is bound, 5
    void AfterReset();                // Reset steps 9-11, after the viewport is reset
    void ReleaseStageResources();     // start of ReleaseDevice

    // --- textures, stages, targets, shaders state ---
    // Kept in RenderDeviceImplState.h, shared by the texture, target and shader
    // sources of the device.
    struct StageData;
    static std::shared_ptr<StageData> MakeStageData();
    std::shared_ptr<StageData> stage_ = MakeStageData();

    // Hands the stage states and bindings to GL where they changed.
    void ApplyStages();
    // Empties every active stage (colour disabled, no texture) and clears the
    // bound flags (the first step of every stage-0 bind).
    void EmptyActiveStages();
    // Sampler settings of the texture bound at the active unit.
    void ApplySampler(unsigned glTarget, int filter, int addressMode);
    // Puts a GL texture (2D or 3D) on a stage with a combine code (0: colour and
    // alpha CURRENT x TEXTURE) and sets its sampler; the active stages grow to
    // cover the stage.
    void PutOnStage(int stage, unsigned name, unsigned glTarget, uint32_t combineMode, int filter, int addressMode);
    // The uncompressed upload from a pixel block of size bytes.
    void UploadPixels(Texture* texture, const unsigned char* pixels, std::size_t size);
    // On-demand upload of a texture bound before its upload.
    void UploadOnBind(Texture* texture, bool groupAlways);
    // Ends the batch when the GL texture is on a stage or drawn by a pending
    // batch (its pixels change).
    void EndBatchIfBound(unsigned name);
    // Binds a 2D texture on stage 0 without sending the pending batches when a
    // batch of them draws with it and the sampler settings are the ones it was
    // drawn with (addressMode -1: any); true when bound. Otherwise flush tells
    // whether the caller must send them before it sets the sampler.
    bool BindStage0FromBatch(unsigned name, int filter, int addressMode, bool& flush);
    // Frees a texture's GL name (only with a current context of the binding it
    // was made under), takes it off the stages and uncounts its memory.
    void FreeDeviceTexture(unsigned& name, unsigned generation, int64_t& bytes);
    // While a program is bound, feeds its skinning inputs from the vertex buffer
    // bound as GL_ARRAY_BUFFER: weightCount floats from byte 12 and four bone
    // index bytes at boneIndexOffset. Draws of skinned meshes call the first
    // before and the second after drawing; nothing happens without a program.
    void EnableSkinningAttributes(int stride, int weightCount, int boneIndexOffset);
    void DisableSkinningAttributes();
    // --- end of textures, stages, targets, shaders state ---
};

// The one device, built with the other globals before any window exists;
// never null and never replaced.
extern RenderDeviceImpl* const device;

}  // namespace Render
