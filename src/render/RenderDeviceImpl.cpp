// Device life, frame, render states, lights and material, immediate drawing and
// the scene graph's device buffers.
#include "render/RenderDeviceImpl.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

#include "foundation/Log.h"
#include "platform/GLWindow.h"
#include "render/GLErrorCheck.h"
#include "render/RenderDeviceImplState.h"
#include "render/VertexBuffer.h"
#include "scenegraph/DeviceBuffer.h"
#include "scenegraph/Light.h"
#include "scenegraph/Material.h"
#include "scenegraph/VertexLayout.h"

namespace Render {
namespace {

// The device outlives every other global: buffers and textures held by them
// still release through it at exit (with no context, that frees nothing).
union DeviceStorage {
    DeviceStorage() { new (&impl) RenderDeviceImpl(); }
    ~DeviceStorage() {}
    RenderDeviceImpl impl;
};
DeviceStorage deviceStorage;

constexpr float Pi = 3.14159265f;

const GLenum primitiveOfKind[] = {GL_POINTS, GL_LINES, GL_LINE_STRIP, GL_TRIANGLES, GL_TRIANGLE_STRIP};

// Vertices a primitive kind uses out of n (whole primitives only).
int UsedVertices(int kind, int n)
{
    switch (kind) {
    case PRIMITIVE_POINTS: return n;
    case PRIMITIVE_LINES: return n / 2 * 2;
    case PRIMITIVE_LINE_STRIP: return n >= 2 ? n : 0;
    case PRIMITIVE_TRIANGLES: return n / 3 * 3;
    case PRIMITIVE_TRIANGLE_STRIP: return n >= 3 ? n : 0;
    default: return 0;
    }
}

// The alpha byte every vertex of the draw has, or -1 when they differ.
inline int SharedAlpha(const void* vertices, int count, int stride)
{
    const auto* alpha = static_cast<const unsigned char*>(vertices) + offsetof(Vertex, color) + 3;
    const unsigned char first = *alpha;
    for (int i = 1; i < count; ++i)
        if (alpha[size_t(i) * size_t(stride)] != first)
            return -1;
    return first;
}

void SetColor4(GLenum light, GLenum name, const SceneGraph::ColorValue& c)
{
    const GLfloat v[4] = {c.r, c.g, c.b, c.a};
    glLightfv(light, name, v);
}

void SetMaterialColor(GLenum name, const SceneGraph::ColorValue& c)
{
    const GLfloat v[4] = {c.r, c.g, c.b, c.a};
    glMaterialfv(GL_FRONT_AND_BACK, name, v);
}

const char* BoolText(bool b) { return b ? "true" : "false"; }

bool IsIdentity(const math::Matrix& m)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (m.m[r][c] != (r == c ? 1.0f : 0.0f))
                return false;
    return true;
}

}  // namespace

RenderDeviceImpl* const device = &deviceStorage.impl;

RenderDeviceImpl::RenderDeviceImpl()
{
    for (int slot : {int(WORLD_SLOT), int(TEXTURE_SLOT0), int(PROJECTION_SLOT)})
        stacks_[slot].reserve(32);
}

RenderDeviceImpl::~RenderDeviceImpl() = default;

bool RenderDeviceImpl::HasGL() const { return window_ != nullptr && Platform::HasCurrentGLContext(); }

// --- device life and frame -------------------------------------------------

void RenderDeviceImpl::BindWindowDX(Platform::GLWindow* window, int width, int height)
{
    if (!window) {
        LogError("BindWindowDX: no window");
        return;
    }
    window_ = window;
    ++generation_;
    contextToken_ = std::make_shared<int>(0);
    mainThread_ = std::this_thread::get_id();
    windowWidth_ = width;
    windowHeight_ = height;
    windowed_ = !window->IsFullScreen();
    window->MakeCurrent();
    window->SetSwapInterval(swapInterval_);

    bgraSupported_ = epoxy_gl_version() >= 32 || epoxy_has_gl_extension("GL_ARB_vertex_array_bgra") ||
                     epoxy_has_gl_extension("GL_EXT_vertex_array_bgra");
    bgraArrays_ = bgraSupported_ && bgraAllowed_;
    GLint planes = 0;
    glGetIntegerv(GL_MAX_CLIP_PLANES, &planes);
    maxClipPlanes_ = std::min<int>(planes, 32);
    GLint coords = 0;
    glGetIntegerv(GL_MAX_TEXTURE_COORDS, &coords);
    textureUnits_ = std::clamp<int>(coords, 1, 8);
    GLint lights = 0;
    glGetIntegerv(GL_MAX_LIGHTS, &lights);
    maxLights_ = std::max<int>(lights, 0);

    if (!batchVertices_) {
        batchVertices_ = std::make_unique<unsigned char[]>(size_t(kBatchVertexLimit) * sizeof(VertexTex3));
        swizzled_.reserve(size_t(kBatchVertexLimit) * 4);
    }
    SetDefaultRenderStates();
    GetParticleVertexBuffer().ResizeQuads(300);
    ResetViewportToTarget();
    CheckGLError("BindWindowDX: ");
}

void RenderDeviceImpl::ReleaseDevice()
{
    FlushBatch();
    ReleaseStageResources();
    // The context belongs to the window; without the device's hold on it, later
    // releases only drop their names.
    window_ = nullptr;
    contextToken_.reset();
}

void RenderDeviceImpl::Reset(bool windowed, int width, int height)
{
    FlushBatch();
    BeforeReset();
    if (!window_)
        return;
    // The main window has already switched mode and size; the size given is the
    // new back buffer (drawable pixels, which differ from window units on HiDPI
    // screens), so the window itself is left alone here.
    windowWidth_ = width;
    windowHeight_ = height;
    windowed_ = windowed;
    window_->SetSwapInterval(swapInterval_);

    SetDefaultRenderStates();
    transforms_[WORLD_SLOT].SetIdentity();
    transforms_[PROJECTION_SLOT].SetIdentity();
    transforms_[TEXTURE_SLOT0].SetIdentity();
    dirtyTransforms_ |= 1u << WORLD_SLOT | 1u << PROJECTION_SLOT | 1u << TEXTURE_SLOT0;
    ResetViewportToTarget();
    AfterReset();
}

bool RenderDeviceImpl::CheckDeviceLost() { return false; }

void RenderDeviceImpl::SetDefaultRenderStates()
{
    Log::Instance().Write(std::string("Textures pow2: ") + BoolText(forcePow2_) + " conditional non-pow2: " +
                          BoolText(false));
    // Every state is set again: what GL held counts as unknown.
    FlushBatch();
    glBlend_ = glAlphaBlending_ = glAlphaTest_ = glDepthTest_ = glDepthMask_ = glCulling_ = glLighting_ = glFog_ = -1;
    stage_->blendHeld = -1;
    depthTest_ = -1;
    depthCleared_[0] = depthCleared_[1] = false;
    glFogParams_[6] = 0.0f;
    glViewportValid_ = false;
    glClipPlanesOn_ = -1;
    std::fill(std::begin(glClipPlaneValid_), std::end(glClipPlaneValid_), false);
    glMatricesValid_ = false;
    EnableCulling(false);
    EnableLighting(false);
    depthWrite_ = false;
    if (window_) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        depthTest_ = glDepthTest_ = 1;
        glDepthMask_ = 0;
        // Fixed-function lighting as the engine expects it: no global ambient,
        // the local viewer, the vertex colour as diffuse material.
        const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
        glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
        glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
        glDisable(GL_NORMALIZE);
        glShadeModel(GL_SMOOTH);
        // Every draw uses vertex arrays; the tracked array state starts over.
        glEnableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        colorArray_ = false;
        texCoordArrays_ = textureUnits_;
        clientActiveUnit_ = -1;
        arraysBase_ = nullptr;
        glBindBuffer(GL_ARRAY_BUFFER, 0);  // kept at 0 between calls
    }
    EnableAlphaBlending(true);
    SetAlphaTest(alphaTestRef_);
    EnableFog(false);
    vertexFogMode_ = 0;
    SetFog(0.0f, 1.0f, 1.0f, 3, 0, Color(1, 47, 141, 255));
    SetBlendMode(BLEND_ALPHA);
    ApplyClipPlanes();
    ApplyDefaultStageStates();
    dirtyTransforms_ = ~0u;
    frontFaceInTarget_ = false;
    if (window_)
        glFrontFace(GL_CCW);
}

void RenderDeviceImpl::BeginScene()
{
    FlushBatch();
    lastFrameDrawCalls_ = drawCalls_;
    drawCalls_ = 0;
    SetInScene();
    if (window_) {
        // The whole drawable, letter-box margins included.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClearDepth(1.0);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glDepthMask(depthWrite_ ? GL_TRUE : GL_FALSE);
        glDepthMask_ = depthWrite_ ? 1 : 0;
        depthCleared_[IsRenderingToTarget() ? 1 : 0] = true;
        for (unsigned i = 0; i < lightsInUse_ && i < unsigned(maxLights_); ++i)
            glDisable(GL_LIGHT0 + i);
    }
    lightsInUse_ = 0;
}

void RenderDeviceImpl::EndScene()
{
    FlushBatch();
    ClearInScene();
}

void RenderDeviceImpl::Present()
{
    FlushBatch();
    if (window_)
        window_->SwapBuffers();
}

void RenderDeviceImpl::ClearAndPresent()
{
    FlushBatch();
    if (!window_)
        return;
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDepthMask(depthWrite_ ? GL_TRUE : GL_FALSE);
    glDepthMask_ = depthWrite_ ? 1 : 0;
    depthCleared_[IsRenderingToTarget() ? 1 : 0] = true;
    Present();
}

void RenderDeviceImpl::ClearDepth()
{
    FlushBatch();
    if (!window_)
        return;
    // Like the viewport-bound clear the engine was written for.
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport_.x, SurfaceHeight() - viewport_.y - viewport_.height, viewport_.width, viewport_.height);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDepthMask(depthWrite_ ? GL_TRUE : GL_FALSE);
    glDepthMask_ = depthWrite_ ? 1 : 0;
    glDisable(GL_SCISSOR_TEST);
    // Only a clear of the whole surface leaves every depth value at the far end.
    const int surfaceWidth = IsRenderingToTarget() && targetSurfaceWidth_ > 0 ? targetSurfaceWidth_ : windowWidth_;
    if (viewport_.x <= 0 && viewport_.y <= 0 && viewport_.x + viewport_.width >= surfaceWidth &&
        viewport_.y + viewport_.height >= SurfaceHeight())
        depthCleared_[IsRenderingToTarget() ? 1 : 0] = true;
}

void RenderDeviceImpl::SetVSync(bool on) { swapInterval_ = on ? 1 : 0; }

void RenderDeviceImpl::SetMultisampleLevel(int level) { multisampleLevel_ = level; }

void RenderDeviceImpl::LogAdapterInfo()
{
    if (!window_)
        return;
    auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return std::string(s ? reinterpret_cast<const char*>(s) : "");
    };
    Log& log = Log::Instance();
    log.WritePlain("D3D Driver: " + text(GL_VENDOR));
    log.WritePlain("Description: " + text(GL_RENDERER));
    log.WritePlain("Version: " + text(GL_VERSION));
}

int RenderDeviceImpl::GetUsedVideoMemoryMB() const { return int(videoMemoryBytes_.load() >> 20); }

void RenderDeviceImpl::AddVideoMemory(int64_t bytes) { videoMemoryBytes_ += bytes; }

bool RenderDeviceImpl::NeedsPow2Textures() const { return forcePow2_; }

void RenderDeviceImpl::ForcePow2Textures(bool force) { forcePow2_ = force; }

void RenderDeviceImpl::AllowBgraArrays(bool allow)
{
    bgraAllowed_ = allow;
    bgraArrays_ = bgraSupported_ && allow;
    arraysBase_ = nullptr;  // the colour pointer changes kind
}

void RenderDeviceImpl::SetScreenSize(int width, int height)
{
    screenWidth_ = width;
    screenHeight_ = height;
}

void RenderDeviceImpl::SetExactDisplayMode(bool exact) { exactDisplayMode_ = exact; }

void RenderDeviceImpl::BeginLayerInit() {}

void RenderDeviceImpl::EndLayerInit() {}

// --- render states -----------------------------------------------------------

void RenderDeviceImpl::EndBatchIfChanged(int& tracked, int value)
{
    if (tracked == value)
        return;
    FlushBatch();
    tracked = value;
}

namespace {

void PutBlendFunc(int mode)
{
    switch (mode) {
    case BLEND_ALPHA: glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); break;
    case BLEND_MULTIPLY: glBlendFunc(GL_DST_COLOR, GL_ZERO); break;
    case BLEND_ADDITIVE: glBlendFunc(GL_SRC_ALPHA, GL_ONE); break;
    case BLEND_REPLACE: glBlendFunc(GL_ONE, GL_ZERO); break;
    case BLEND_INVERSE: glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR); break;
    default: break;
    }
}

}  // namespace

void RenderDeviceImpl::SetBlendMode(int mode)
{
    blendMode_ = mode;
    if (!window_ || mode < BLEND_ALPHA || mode > BLEND_INVERSE || glBlend_ == mode)
        return;
    // The held batches keep theirs: each is sent with the blend it began
    // with, and GL gets this one back after them. A draw of this blend starts
    // or joins a batch of its own, so alternating blends need not flush.
    glBlend_ = mode;
    stage_->BumpStateEpoch();
    PutBlendFunc(mode);
}

int RenderDeviceImpl::GetBlendMode() const { return blendMode_; }

void RenderDeviceImpl::EnableAlphaBlending(bool enable)
{
    if (!window_ || glAlphaBlending_ == int(enable))
        return;
    EndBatchIfChanged(glAlphaBlending_, int(enable));
    enable ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    stage_->blendHeld = int(enable);
}

void RenderDeviceImpl::SetAlphaTest(int reference)
{
    alphaTestRef_ = reference;
    stage_->BumpStateEpoch();
    // The drawing thread puts it into GL with its next draw; loader threads
    // draw on contexts of their own, with GL's state there.
    if (window_ && !OnMainThread())
        SetGLAlphaTest(reference);
}

void RenderDeviceImpl::SetGLAlphaTest(int reference)
{
    if (glAlphaTest_ == reference)
        return;
    EndBatchIfChanged(glAlphaTest_, reference);
    if (reference == 0) {
        glDisable(GL_ALPHA_TEST);
        return;
    }
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GEQUAL, float(reference) / 255.0f);
}

void RenderDeviceImpl::SetFillShortcuts(bool on)
{
    FlushBatch();
    fillShortcuts_ = on;
}

int RenderDeviceImpl::VertexAlpha(const void* vertices, int count, int stride) const
{
    // Only the shortcuts read it: none without blending.
    if (!fillShortcuts_ || glAlphaBlending_ != 1 || vertices == nullptr || count <= 0)
        return -1;
    return SharedAlpha(vertices, count, stride);
}

// The test of reference 1 drops the fragments of alpha below 1/255. Where the
// alpha reaching it is a whole number of 255ths (a texel's alpha, one vertex
// alpha for the whole draw, or a texel's alpha times opaque vertices) those
// are the fragments of alpha 0, and a blend that keeps the destination for
// alpha 0 (source alpha times the source, plus the destination times one or
// one minus source alpha) leaves their pixels as they were, when no depth is
// written either. Without the test GL fills such draws on a simpler path.
bool RenderDeviceImpl::AlphaTestChangesNothing(int vertexAlpha) const
{
    // Every immediate draw asks: the stage data is read in place.
    const StageData& d = *stage_;
    if (!fillShortcuts_ || alphaTestRef_ != 1 || glAlphaBlending_ != 1 ||
        (glBlend_ != BLEND_ALPHA && glBlend_ != BLEND_ADDITIVE) || glDepthMask_ != 0 || lightingEnabled_ ||
        d.boundShader != nullptr || !d.appliedValid)
        return false;
    switch (d.fragmentAlpha) {
    case FragmentAlpha::Texel: return true;
    case FragmentAlpha::Vertex: return vertexAlpha >= 0;
    case FragmentAlpha::TexelTimesVertex: return vertexAlpha == 255;
    default: return false;
    }
}

// The alpha blend of a fragment of alpha 1 writes the fragment: blending then
// only costs the fill the reading of the destination. Alpha 1 comes from
// texels that were all opaque when put in and from vertices of alpha 255.
bool RenderDeviceImpl::BlendChangesNothing(int vertexAlpha) const
{
    const StageData& d = *stage_;
    if (!fillShortcuts_ || glAlphaBlending_ != 1 || glBlend_ != BLEND_ALPHA || lightingEnabled_ ||
        d.boundShader != nullptr || !d.appliedValid)
        return false;
    const auto opaqueTexture = [&] {
        const unsigned name = d.appliedTarget[0] == GL_TEXTURE_2D ? d.appliedTexture[0] : 0;
        if (name != 0 && name == d.askedName && d.opaqueChanges.load(std::memory_order_relaxed) == d.askedChanges)
            return d.askedOpaque;
        return IsOpaqueTexture(name);
    };
    switch (d.fragmentAlpha) {
    case FragmentAlpha::Texel: return opaqueTexture();
    case FragmentAlpha::Vertex: return vertexAlpha == 255;
    case FragmentAlpha::TexelTimesVertex: return vertexAlpha == 255 && opaqueTexture();
    default: return false;
    }
}

void RenderDeviceImpl::ApplyAlphaTest(int vertexAlpha)
{
    if (!window_ || !OnMainThread())
        return;
    const int wanted = AlphaTestChangesNothing(vertexAlpha) ? 0 : alphaTestRef_;
    // Draws held with the test as asked for may take this one along.
    if (wanted == 0 && alphaTestRef_ != 0 && glAlphaTest_ == alphaTestRef_ && HasPendingBatch())
        return;
    SetGLAlphaTest(wanted);
}

int RenderDeviceImpl::GetAlphaTestRef() const { return alphaTestRef_; }

void RenderDeviceImpl::EnableDepthTest(bool enable)
{
    depthWrite_ = enable;
    if (!window_ || (depthTest_ == int(enable) && glDepthMask_ == int(enable)))
        return;
    FlushBatch();
    depthTest_ = glDepthMask_ = int(enable);
    glDepthMask(enable ? GL_TRUE : GL_FALSE);
    ApplyDepthTest();
}

// Against a depth buffer that holds only the clear value (the far end), with
// writes off, the LEQUAL test passes every fragment: GL is spared it, which
// makes the fill of 2D frames cheaper and leaves their pixels as they were.
void RenderDeviceImpl::ApplyDepthTest()
{
    // Loader threads draw on contexts of their own, with GL's state there.
    if (!window_ || depthTest_ < 0 || !OnMainThread())
        return;
    bool& cleared = depthCleared_[IsRenderingToTarget() ? 1 : 0];
    if (depthTest_ == 1 && glDepthMask_ != 0)
        cleared = false;  // this draw writes depth
    const int on = depthTest_ == 1 && !(glDepthMask_ == 0 && cleared) ? 1 : 0;
    if (glDepthTest_ == on)
        return;
    FlushBatch();
    glDepthTest_ = on;
    on ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
}

void RenderDeviceImpl::EnableCulling(bool enable)
{
    if (!window_ || glCulling_ == int(enable))
        return;
    EndBatchIfChanged(glCulling_, int(enable));
    // Faces that appear clockwise are culled (GL's back faces with CCW front).
    if (enable) {
        glCullFace(GL_BACK);
        glEnable(GL_CULL_FACE);
    } else {
        glDisable(GL_CULL_FACE);
    }
}

void RenderDeviceImpl::EnableFog(bool enable)
{
    fogEnabled_ = enable;
    ApplyFog();
}

bool RenderDeviceImpl::IsFogEnabled() const { return fogEnabled_; }

void RenderDeviceImpl::SetFog(float start, float end, float density, int mode, int perVertex, const Color& color)
{
    if (mode < 1 || mode > 3)
        mode = 0;
    (perVertex == 1 ? vertexFogMode_ : tableFogMode_) = mode;
    const float params[7] = {density, start, end, float(color.r), float(color.g), float(color.b), 1.0f};
    if (window_ && !std::equal(std::begin(params), std::end(params), glFogParams_)) {
        FlushBatch();
        std::copy(std::begin(params), std::end(params), glFogParams_);
        glFogf(GL_FOG_DENSITY, density);
        glFogf(GL_FOG_START, start);
        glFogf(GL_FOG_END, end);
        const GLfloat c[4] = {color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, 1.0f};
        glFogfv(GL_FOG_COLOR, c);
    }
    ApplyFog();
}

// Per-pixel (table) fog wins over per-vertex fog; with both modes none there is no fog.
void RenderDeviceImpl::ApplyFog()
{
    if (!window_)
        return;
    const int mode = tableFogMode_ != 0 ? tableFogMode_ : vertexFogMode_;
    const int state = !fogEnabled_ || mode == 0 ? 0 : 1 + mode * 2 + (tableFogMode_ != 0 ? 1 : 0);
    if (glFog_ == state)
        return;
    EndBatchIfChanged(glFog_, state);
    if (state == 0) {
        glDisable(GL_FOG);
        return;
    }
    static const GLint modes[] = {0, GL_EXP, GL_EXP2, GL_LINEAR};
    glFogi(GL_FOG_MODE, modes[mode]);
    glHint(GL_FOG_HINT, tableFogMode_ != 0 ? GL_NICEST : GL_FASTEST);
    glEnable(GL_FOG);
}

void RenderDeviceImpl::EnableLighting(bool enable)
{
    if (lightingEnabled_ != enable)
        stage_->BumpStateEpoch();
    lightingEnabled_ = enable;
    if (!window_ || glLighting_ == int(enable))
        return;
    EndBatchIfChanged(glLighting_, int(enable));
    enable ? glEnable(GL_LIGHTING) : glDisable(GL_LIGHTING);
}

bool RenderDeviceImpl::IsLightingEnabled() const { return lightingEnabled_; }

void RenderDeviceImpl::EnableVertexBlending(bool enable) { vertexBlending_ = enable; }

void RenderDeviceImpl::SetAlpha(int alpha) { color_ = uint32_t(alpha & 0xFF) << 24 | 0x00FFFFFFu; }

void RenderDeviceImpl::SetColor(const Color& color) { color_ = color.ToArgb(); }

Color RenderDeviceImpl::GetColor() const { return Color(color_); }

void RenderDeviceImpl::SetColorARGB(uint32_t argb) { color_ = argb; }

uint32_t RenderDeviceImpl::GetColorARGB() const { return color_; }

// --- lights and material -------------------------------------------------------

void RenderDeviceImpl::AddLight(const std::shared_ptr<SceneGraph::Light>& light)
{
    if (!light || !light->IsEnabled())
        return;
    const unsigned index = lightsInUse_++;
    if (!window_ || index >= unsigned(maxLights_))
        return;
    FlushBatch();
    const GLenum id = GL_LIGHT0 + index;
    // Lights are given in world space: set them with an identity modelview.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    SetColor4(id, GL_AMBIENT, light->GetAmbient());
    SetColor4(id, GL_DIFFUSE, light->GetDiffuse());
    SetColor4(id, GL_SPECULAR, light->GetSpecular());
    const math::Vector3& p = light->GetPosition();
    const math::Vector3& d = light->GetDirection();
    const int type = light->GetType();
    if (type == SceneGraph::Light::DIRECTIONAL) {
        const GLfloat towards[4] = {-d.x, -d.y, -d.z, 0.0f};
        glLightfv(id, GL_POSITION, towards);
        glLightf(id, GL_SPOT_CUTOFF, 180.0f);
        glLightf(id, GL_CONSTANT_ATTENUATION, 1.0f);
        glLightf(id, GL_LINEAR_ATTENUATION, 0.0f);
        glLightf(id, GL_QUADRATIC_ATTENUATION, 0.0f);
    } else if (auto* point = dynamic_cast<const SceneGraph::PointLight*>(light.get())) {
        const GLfloat position[4] = {p.x, p.y, p.z, 1.0f};
        glLightfv(id, GL_POSITION, position);
        glLightf(id, GL_CONSTANT_ATTENUATION, point->GetAttenuation0());
        glLightf(id, GL_LINEAR_ATTENUATION, point->GetAttenuation1());
        glLightf(id, GL_QUADRATIC_ATTENUATION, point->GetAttenuation2());
        auto* spot = type == SceneGraph::Light::SPOT ? dynamic_cast<const SceneGraph::SpotLight*>(point) : nullptr;
        if (spot) {
            const GLfloat direction[3] = {d.x, d.y, d.z};
            glLightfv(id, GL_SPOT_DIRECTION, direction);
            // GL has one cone: half the outer angle, the falloff as its exponent.
            glLightf(id, GL_SPOT_CUTOFF, std::clamp(spot->GetOuterAngle() * 0.5f * 180.0f / Pi, 0.0f, 90.0f));
            glLightf(id, GL_SPOT_EXPONENT, std::clamp(spot->GetFalloff(), 0.0f, 128.0f));
        } else {
            glLightf(id, GL_SPOT_CUTOFF, 180.0f);
        }
    }
    glEnable(id);
    glPopMatrix();
}

void RenderDeviceImpl::SetMaterial(const std::shared_ptr<SceneGraph::Material>& material)
{
    if (!material)
        return;
    if (window_) {
        FlushBatch();
        SetMaterialColor(GL_AMBIENT, material->GetAmbient());
        SetMaterialColor(GL_DIFFUSE, material->GetDiffuse());
        // Specular highlights stay off, as the engine's render states have them.
        SetMaterialColor(GL_SPECULAR, SceneGraph::ColorValue(0.0f, 0.0f, 0.0f, 1.0f));
        SetMaterialColor(GL_EMISSION, material->GetEmissive());
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(material->GetPower(), 0.0f, 128.0f));
    }
    if (std::shared_ptr<Texture> texture = material->GetTexture())
        BindTexture(texture.get(), 0, 0);
}

// --- immediate drawing -----------------------------------------------------------

void RenderDeviceImpl::PrepareDraw(const void* vertices, int count, int stride)
{
    // Draws that do not go through the batch use GL's own world matrix.
    FlushBatch();
    ApplyDepthTest();
    // Long lists are not read through for the shortcut.
    ApplyAlphaTest(count <= 4096 ? VertexAlpha(vertices, count, stride) : -1);
    int& blendHeld = stage_->blendHeld;
    if (window_ && OnMainThread() && glAlphaBlending_ >= 0 && blendHeld != glAlphaBlending_) {
        glAlphaBlending_ ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        blendHeld = glAlphaBlending_;
    }
    ApplyTransforms(false);
    // A target is drawn without the flip a top-down surface needed, so faces
    // keep the winding they had there.
    const bool inTarget = IsRenderingToTarget();
    if (inTarget != frontFaceInTarget_) {
        frontFaceInTarget_ = inTarget;
        glFrontFace(inTarget ? GL_CW : GL_CCW);
    }
}

void RenderDeviceImpl::SetClientArrays(const void* base, int count, int stride, int colorOffset, int uvOffset,
                                       int uvSets)
{
    // base is null for arrays in a GL buffer: then the pointers are offsets.
    auto at = [base](int offset) { return reinterpret_cast<const void*>(uintptr_t(base) + uintptr_t(offset)); };
    arraysBase_ = base;
    arraysStride_ = stride;
    glVertexPointer(3, GL_FLOAT, stride, base);
    const bool colors = colorOffset >= 0;
    if (colors != colorArray_) {
        colorArray_ = colors;
        colors ? glEnableClientState(GL_COLOR_ARRAY) : glDisableClientState(GL_COLOR_ARRAY);
    }
    if (!colors) {
        glColor4ub(255, 255, 255, 255);
    } else if (bgraArrays_ || !base) {
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, at(colorOffset));
    } else {
        // Without BGRA arrays the colours go as RGBA from a CPU copy.
        swizzled_.resize(size_t(count) * 4);
        const auto* in = static_cast<const uint8_t*>(at(colorOffset));
        for (size_t i = 0; i < size_t(count); ++i, in += stride) {
            swizzled_[i * 4 + 0] = in[2];
            swizzled_[i * 4 + 1] = in[1];
            swizzled_[i * 4 + 2] = in[0];
            swizzled_[i * 4 + 3] = in[3];
        }
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, swizzled_.data());
    }
    for (int set = 0; set < std::max(uvSets, texCoordArrays_); ++set) {
        if (set != clientActiveUnit_) {
            clientActiveUnit_ = set;
            glClientActiveTexture(GL_TEXTURE0 + set);
        }
        if (set < uvSets) {
            // Always enabled: after a state reset texCoordArrays_ counts every
            // unit so that stale arrays get disabled, not that they are on.
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, stride, at(uvOffset + set * 8));
        } else {
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
    }
    texCoordArrays_ = uvSets;
}

void RenderDeviceImpl::DrawFromMemory(unsigned primitive, const void* vertices, int count, int stride, int uvSets)
{
    if (!window_ || count <= 0)
        return;
    PrepareDraw(vertices, count, stride);
    // Small draws go through one fixed block: the arrays then point at the same
    // place from call to call and GL need not be told again.
    const size_t bytes = size_t(count) * size_t(stride);
    if (bgraArrays_ && bytes <= sizeof(scratch_)) {
        std::memcpy(scratch_, vertices, bytes);
        vertices = scratch_;
    }
    if (!bgraArrays_ || vertices != arraysBase_ || stride != arraysStride_ || uvSets != texCoordArrays_ ||
        !colorArray_)
        SetClientArrays(vertices, count, stride, offsetof(Vertex, color), offsetof(Vertex, u), uvSets);
    glDrawArrays(primitive, 0, count);
    ++drawCalls_;
}

// --- the batch ---------------------------------------------------------------------

void RenderDeviceImpl::SetBatching(bool on)
{
    FlushBatch();
    batching_ = on;
}

// The world matrix may go into the vertices when nothing downstream reads it
// apart from the position: no lighting (normals), no vertex program, and a 2D
// (affine) projection and world. Eye coordinates stay as they were, so fog and
// clip planes see the same points.
bool RenderDeviceImpl::WorldOnCpu() const
{
    const math::Matrix& p = transforms_[PROJECTION_SLOT];
    const math::Matrix& w = transforms_[WORLD_SLOT];
    return !lightingEnabled_ && RenderDeviceImpl::GetBoundShader() == nullptr && p.m[0][3] == 0.0f && p.m[1][3] == 0.0f &&
           p.m[2][3] == 0.0f && p.m[3][3] == 1.0f && w.m[0][3] == 0.0f && w.m[1][3] == 0.0f && w.m[2][3] == 0.0f &&
           w.m[3][3] == 1.0f;
}

const RenderDeviceImpl::BatchGeometry& RenderDeviceImpl::CurrentBatchGeometry()
{
    BatchGeometry& g = batchGeometry_;
    const math::Matrix& w = transforms_[WORLD_SLOT];
    const math::Matrix& p = transforms_[PROJECTION_SLOT];
    const void* shader = GetBoundShader();
    if (g.valid && g.lighting == lightingEnabled_ && g.shader == shader &&
        std::memcmp(&g.world, &w, sizeof w) == 0 && std::memcmp(&g.projection, &p, sizeof p) == 0 &&
        std::memcmp(&g.view, &view_, sizeof view_) == 0)
        return g;
    g.world = w;
    g.projection = p;
    g.view = view_;
    g.lighting = lightingEnabled_;
    g.shader = shader;
    g.valid = true;
    g.worldOnCpu = WorldOnCpu();
    g.moved = g.worldOnCpu && !IsIdentity(w);
    g.bounded = false;
    if (g.worldOnCpu) {
        const math::Matrix toScreen = view_ * p;
        g.bounded = toScreen.m[2][0] == 0.0f && toScreen.m[2][1] == 0.0f && toScreen.m[0][3] == 0.0f &&
                    toScreen.m[1][3] == 0.0f && toScreen.m[2][3] == 0.0f;
    }
    return g;
}

void RenderDeviceImpl::AppendToBatch(const void* vertices, int count, int stride, int uvSets, bool quad)
{
    if (!window_ || count <= 0)
        return;
    // Loader threads draw on contexts of their own, and a draw larger than a
    // batch goes alone.
    if (!batching_ || !batchVertices_ || std::this_thread::get_id() != mainThread_ || count > kBatchVertexLimit) {
        DrawFromMemory(quad ? GL_TRIANGLE_STRIP : GL_TRIANGLES, vertices, count, stride, uvSets);
        return;
    }
    const int used = quad ? 6 : count / 3 * 3;
    if (used == 0)
        return;
    StageData& d = *stage_;
    // As VertexAlpha gives it; worked out here, as every draw asks.
    const int vertexAlpha = !fillShortcuts_ || glAlphaBlending_ != 1 || vertices == nullptr ? -1
                            : quad ? SharedAlpha(vertices, 4, stride)  // unrolled, the count known
                                   : SharedAlpha(vertices, count, stride);
    const unsigned opaqueChanges = d.opaqueChanges.load(std::memory_order_relaxed);
    const unsigned epoch = d.stateEpoch.load(std::memory_order_relaxed);
    StageData::LastAppend& last = d.lastAppend;
    // Nothing changed since the last draw, which joined the last batch: this
    // one joins it too, and every check below would come out as it did then.
    const bool unchanged = HasPendingBatch() && last.joinedLast && last.epoch == epoch && stride == batchStride_ &&
                           uvSets == batchUvSets_ && batchVertexCount_ + count <= kBatchVertexLimit &&
                           vertexAlpha == last.vertexAlpha && opaqueChanges == last.opaqueChanges;
    if (!unchanged) {
        if (HasPendingBatch() &&
            (stride != batchStride_ || uvSets != batchUvSets_ || batchVertexCount_ + count > kBatchVertexLimit))
            FlushBatch();
        ApplyDepthTest();
        ApplyAlphaTest(vertexAlpha);
        ApplyTransforms(CurrentBatchGeometry().worldOnCpu);
        const bool inTarget = IsRenderingToTarget();
        if (inTarget != frontFaceInTarget_) {
            FlushBatch();
            frontFaceInTarget_ = inTarget;
            glFrontFace(inTarget ? GL_CW : GL_CCW);
        }
    }
    // Unchanged transforms leave the last draw's geometry as it is.
    const BatchGeometry& geometry = batchGeometry_;

    // The draw's box in the batch's coordinates. Boxes compare like the screen
    // when the rest of the way to the screen is one affine map of x and y for
    // every pending draw: the world in the vertices, z adding nothing.
    const math::Matrix& w = transforms_[WORLD_SLOT];
    const bool moved = geometry.moved;
    BatchBox box{};
    bool bounded = geometry.bounded;
    if (bounded) {
        const auto* in = static_cast<const unsigned char*>(vertices);
        // Read one by one: through an array they take a trip over the stack.
        const auto position = [&](const unsigned char* at, float& x, float& y) {
            std::memcpy(&x, at, sizeof x);
            std::memcpy(&y, at + sizeof x, sizeof y);
            if (moved) {
                float z;
                std::memcpy(&z, at + 2 * sizeof x, sizeof z);
                const float px = x, py = y;
                x = px * w.m[0][0] + py * w.m[1][0] + z * w.m[2][0] + w.m[3][0];
                y = px * w.m[0][1] + py * w.m[1][1] + z * w.m[2][1] + w.m[3][1];
            }
        };
        float x0, y0;
        position(in, x0, y0);
        float x1 = x0, y1 = y0;
        const auto extend = [&](const unsigned char* at) {
            float x, y;
            position(at, x, y);
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        };
        if (quad) {
            // Four vertices, unrolled.
            extend(in + stride);
            extend(in + 2 * stride);
            extend(in + 3 * stride);
        } else {
            for (int i = 1; i < count; ++i)
                extend(in + size_t(i) * size_t(stride));
        }
        box = {x0, y0, x1, y1};
        // NaN or infinite positions give no box to trust: then a difference is NaN.
        bounded = (x0 - x0) + (y0 - y0) + (x1 - x1) + (y1 - y1) == 0.0f;
    }

    int join = pendingCount_ - 1;
    bool opaque = last.opaque;
    if (!unchanged) {
        int filter = -1, addressMode = -1;
        const unsigned texture = BatchTexture(&filter, &addressMode);
        // Batches without a texture to bind draw with whatever GL holds: they
        // never stand beside batches that bind their own.
        if (HasPendingBatch() && (texture == 0) != (pending_[pendingCount_ - 1].texture == 0))
            FlushBatch();
        const BatchBox joinBox = box;  // by address: the box itself stays in registers
        join = BatchToJoin(texture, glBlend_, bounded ? &joinBox : nullptr);
        if (join < 0) {
            if (pendingCount_ == kPendingBatchLimit)
                FlushBatch();
            if (int(pending_.size()) <= pendingCount_)
                pending_.emplace_back();
            join = pendingCount_++;
            PendingBatch& fresh = pending_[size_t(join)];
            fresh.texture = texture;
            fresh.blend = glBlend_;
            fresh.filter = filter;
            fresh.addressMode = addressMode;
            fresh.indices.clear();
            fresh.runs.clear();
            fresh.boxes.clear();
            fresh.unbounded = false;
            fresh.opaque = true;
        }
        batchStride_ = stride;
        batchUvSets_ = uvSets;
        opaque = BlendChangesNothing(vertexAlpha);
        // The epoch read before the checks: one they bumped themselves (a
        // flush, matrices put into GL) only costs the next draw the checks.
        last = {epoch, join == pendingCount_ - 1, vertexAlpha, opaqueChanges, opaque};
    }

    PendingBatch& batch = pending_[size_t(join)];
    batch.opaque = batch.opaque && opaque;
    std::vector<uint16_t>& indices = batch.indices;
    if (batch.runs.empty() || indices.size() - batch.runs.back().firstIndex + size_t(used) > size_t(kDrawIndexLimit))
        batch.runs.push_back({indices.size(), batchVertexCount_, batchVertexCount_, 0});
    PendingBatch::Run& run = batch.runs.back();
    const auto first = uint16_t(batchVertexCount_ - run.firstVertex);
    unsigned char* const start = batchVertices_.get() + size_t(batchVertexCount_) * size_t(stride);
    int written = count;
    if (quad) {
        if (stride == int(sizeof(Vertex)))
            std::memcpy(start, vertices, 4 * sizeof(Vertex));  // a sprite's copy, of known size
        else
            std::memcpy(start, vertices, size_t(count) * size_t(stride));
        // The strip's two triangles with the windings GL gives them, first +
        // {0, 1, 2, 2, 1, 3}: worked out as two words (no lane carries, as
        // first + 3 fits), put in at once (a resize would fill zeros first).
        static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the lanes are laid out low first");
        const uint64_t low = uint64_t(first) * 0x0001000100010001ull + 0x0002000200010000ull;
        const uint32_t high = uint32_t(first) * 0x00010001u + 0x00030001u;
        uint16_t quadIndices[6];
        std::memcpy(quadIndices, &low, sizeof low);
        std::memcpy(quadIndices + 4, &high, sizeof high);
        indices.insert(indices.end(), quadIndices, quadIndices + 6);
    } else {
        const size_t had = indices.size();
        indices.resize(had + size_t(used));
        uint16_t* index = indices.data() + had;
        // A quad given as two triangles (a, b, c) and (c, b, d), as text and
        // sprite lists give them, keeps its four vertices once: GL then sets
        // up a third fewer vertices for the same triangles.
        const auto* in = static_cast<const unsigned char*>(vertices);
        const size_t s = size_t(stride);
        unsigned char* out = start;
        written = 0;
        int k = 0;
        for (; k + 6 <= used; k += 6, in += 6 * s) {
            const auto at = uint16_t(first + written);
            if (std::memcmp(in + 3 * s, in + 2 * s, s) == 0 && std::memcmp(in + 4 * s, in + s, s) == 0) {
                std::memcpy(out, in, 3 * s);
                std::memcpy(out + 3 * s, in + 5 * s, s);
                out += 4 * s;
                written += 4;
                const uint16_t shared[6] = {0, 1, 2, 2, 1, 3};
                for (int n = 0; n < 6; ++n)
                    *index++ = uint16_t(at + shared[n]);
            } else {
                std::memcpy(out, in, 6 * s);
                out += 6 * s;
                written += 6;
                for (int n = 0; n < 6; ++n)
                    *index++ = uint16_t(at + n);
            }
        }
        std::memcpy(out, in, size_t(count - k) * s);
        for (; k < used; ++k)
            *index++ = uint16_t(first + written++);
        written += count - used;
    }
    if (moved) {
        unsigned char* out = start;
        for (int i = 0; i < written; ++i, out += stride) {
            float p[3];
            std::memcpy(p, out, sizeof p);
            const float q[3] = {p[0] * w.m[0][0] + p[1] * w.m[1][0] + p[2] * w.m[2][0] + w.m[3][0],
                                p[0] * w.m[0][1] + p[1] * w.m[1][1] + p[2] * w.m[2][1] + w.m[3][1],
                                p[0] * w.m[0][2] + p[1] * w.m[1][2] + p[2] * w.m[2][2] + w.m[3][2]};
            std::memcpy(out, q, sizeof q);
        }
    }
    run.lastVertex = batchVertexCount_ + written - 1;
    run.vertices += written;
    if (!bounded) {
        batch.unbounded = true;
    } else {
        const auto grow = [](BatchBox& into, const BatchBox& by) {
            into.x0 = std::min(into.x0, by.x0);
            into.y0 = std::min(into.y0, by.y0);
            into.x1 = std::max(into.x1, by.x1);
            into.y1 = std::max(into.y1, by.y1);
        };
        if (batch.boxes.empty()) {
            batch.all = box;
        } else {
            grow(batch.all, box);
        }
        // Past the limit the latest box grows instead: coarser, never smaller,
        // and the checks of later draws stay short.
        if (batch.boxes.size() < size_t(kBatchBoxLimit))
            batch.boxes.push_back(box);
        else
            grow(batch.boxes.back(), box);
    }
    batchVertexCount_ += written;
}

// The latest batch of the texture and blend, when no batch after it holds a
// draw that may overlap the new one: drawing the new one earlier then shows
// the same, whatever the blends, as no pixel is drawn by both. Boxes that only
// touch count as overlapping.
int RenderDeviceImpl::BatchToJoin(unsigned texture, int blend, const BatchBox* box) const
{
    for (int i = pendingCount_ - 1; i >= 0; --i) {
        const PendingBatch& batch = pending_[size_t(i)];
        if (batch.texture == texture && batch.blend == blend)
            return i;
        if (!box || batch.unbounded)
            return -1;
        if (!batch.all.Overlaps(*box))
            continue;
        for (const BatchBox& other : batch.boxes)
            if (other.Overlaps(*box))
                return -1;
    }
    return -1;
}

const RenderDeviceImpl::PendingBatch* RenderDeviceImpl::PendingBatchWith(unsigned name) const
{
    if (name == 0)
        return nullptr;
    for (int i = 0; i < pendingCount_; ++i)
        if (pending_[size_t(i)].texture == name)
            return &pending_[size_t(i)];
    return nullptr;
}

void RenderDeviceImpl::FlushBatch()
{
    // Callers flush before they change state: that the batch was sent, or that
    // state may have changed, sends the next draw through its checks.
    stage_->BumpStateEpoch();
    if (!HasPendingBatch() || !OnMainThread())
        return;
    const int batches = pendingCount_;
    pendingCount_ = 0;
    batchVertexCount_ = 0;
    if (!window_)
        return;
    const auto* base = batchVertices_.get();
    // Each batch binds its own stage-0 texture; GL gets back the one the
    // device holds on the stage now.
    const unsigned held = BatchTexture(nullptr, nullptr);
    unsigned bound = held;
    // Opaque batches go without blending; GL's blend stays as the last batch
    // left it until a draw needs it otherwise.
    const bool blending = glAlphaBlending_ == 1;
    int& blendOn = stage_->blendHeld;
    // GL holds the blend asked for last; a batch begun under another gets its
    // own for its draw.
    int blendFunc = glBlend_;
    for (int i = 0; i < batches; ++i) {
        const PendingBatch& batch = pending_[size_t(i)];
        if (batch.indices.empty())
            continue;
        if (batch.texture != 0 && batch.texture != bound) {
            glBindTexture(GL_TEXTURE_2D, batch.texture);
            bound = batch.texture;
        }
        const int blend = blending && !batch.opaque ? 1 : 0;
        if (glAlphaBlending_ >= 0 && blend != blendOn) {
            blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
            blendOn = blend;
        }
        if (blend && batch.blend >= 0 && batch.blend != blendFunc) {
            PutBlendFunc(batch.blend);
            blendFunc = batch.blend;
        }
        for (size_t r = 0; r < batch.runs.size(); ++r) {
            const PendingBatch::Run& run = batch.runs[r];
            const size_t end = r + 1 < batch.runs.size() ? batch.runs[r + 1].firstIndex : batch.indices.size();
            const int span = run.lastVertex - run.firstVertex + 1;
            const GLsizei count = GLsizei(end - run.firstIndex);
            const uint16_t* indices = batch.indices.data() + run.firstIndex;
            if (bgraArrays_ && span > run.vertices + run.vertices / 4) {
                // Mostly other batches' vertices in the range: from the block's
                // start, so that GL sets up only the vertices named.
                drawIndices_.resize(size_t(count));
                for (GLsizei k = 0; k < count; ++k)
                    drawIndices_[size_t(k)] = uint16_t(indices[k] + run.firstVertex);
                if (base != arraysBase_ || batchStride_ != arraysStride_ || batchUvSets_ != texCoordArrays_ ||
                    !colorArray_)
                    SetClientArrays(base, run.lastVertex + 1, batchStride_, offsetof(Vertex, color),
                                    offsetof(Vertex, u), batchUvSets_);
                glDrawRangeElements(GL_TRIANGLES, GLuint(run.firstVertex), GLuint(run.lastVertex), count,
                                    GL_UNSIGNED_SHORT, drawIndices_.data());
                ++drawCalls_;
                continue;
            }
            const unsigned char* from = base + size_t(run.firstVertex) * size_t(batchStride_);
            // Swizzled colours are copied for the run's own vertices alone.
            if (!bgraArrays_ || from != arraysBase_ || batchStride_ != arraysStride_ ||
                batchUvSets_ != texCoordArrays_ || !colorArray_)
                SetClientArrays(from, span, batchStride_, offsetof(Vertex, color), offsetof(Vertex, u), batchUvSets_);
            glDrawRangeElements(GL_TRIANGLES, 0, GLuint(span - 1), count, GL_UNSIGNED_SHORT, indices);
            ++drawCalls_;
        }
    }
    if (bound != held && held != 0)
        glBindTexture(GL_TEXTURE_2D, held);
    if (blendFunc != glBlend_)
        PutBlendFunc(glBlend_);
}

// --- immediate drawing calls ---------------------------------------------------------

void RenderDeviceImpl::DrawQuadUV(const math::Vector3& p1, const math::Vector3& p2, const math::Vector3& p3,
                                  const math::Vector3& p4, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                                  const FPoint& uv1, const FPoint& uv2, const FPoint& uv3, const FPoint& uv4)
{
    quad_[0] = Vertex{p1.x, p1.y, p1.z, c1, uv1.x, uv1.y};
    quad_[1] = Vertex{p2.x, p2.y, p2.z, c2, uv2.x, uv2.y};
    quad_[2] = Vertex{p3.x, p3.y, p3.z, c3, uv3.x, uv3.y};
    quad_[3] = Vertex{p4.x, p4.y, p4.z, c4, uv4.x, uv4.y};
    AppendToBatch(quad_, 4, sizeof(Vertex), 1, true);
}

void RenderDeviceImpl::DrawQuadRectUV(const math::Vector3& p1, const math::Vector3& p2, const math::Vector3& p3,
                                      const math::Vector3& p4, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                                      const FRect& uv)
{
    const Vertex v[4] = {{p1.x, p1.y, p1.z, c1, uv.xStart, uv.yStart},
                         {p2.x, p2.y, p2.z, c2, uv.xEnd, uv.yStart},
                         {p3.x, p3.y, p3.z, c3, uv.xStart, uv.yEnd},
                         {p4.x, p4.y, p4.z, c4, uv.xEnd, uv.yEnd}};
    AppendToBatch(v, 4, sizeof(Vertex), 1, true);
}

void RenderDeviceImpl::DrawQuadVertices(const Vertex* vertices) { AppendToBatch(vertices, 4, sizeof(Vertex), 1, true); }

void RenderDeviceImpl::DrawQuadTex2(const VertexTex2* vertices)
{
    AppendToBatch(vertices, 4, sizeof(VertexTex2), 2, true);
}

void RenderDeviceImpl::DrawQuadTex3(const VertexTex3* vertices)
{
    AppendToBatch(vertices, 4, sizeof(VertexTex3), 3, true);
}

// Lines are rare: they go alone.
void RenderDeviceImpl::DrawLine(const math::Vector3& from, const math::Vector3& to)
{
    const Vertex v[2] = {{from.x, from.y, from.z, color_, 0.0f, 0.0f}, {to.x, to.y, to.z, color_, 1.0f, 1.0f}};
    DrawFromMemory(GL_LINE_STRIP, v, 2, sizeof(Vertex), 1);
}

void RenderDeviceImpl::DrawTriangles(const Vertex* vertices, int count)
{
    AppendToBatch(vertices, count / 3 * 3, sizeof(Vertex), 1, false);
}

void RenderDeviceImpl::DrawTriangle(float x1, float y1, float x2, float y2, float x3, float y3, const FPoint& uv1,
                                    const FPoint& uv2, const FPoint& uv3)
{
    if ((color_ >> 24) == 0)
        return;
    DrawTriangleColored(x1, y1, x2, y2, x3, y3, uv1, uv2, uv3, color_, color_, color_);
}

void RenderDeviceImpl::DrawTriangleColored(float x1, float y1, float x2, float y2, float x3, float y3,
                                           const FPoint& uv1, const FPoint& uv2, const FPoint& uv3, uint32_t c1,
                                           uint32_t c2, uint32_t c3)
{
    const Vertex v[3] = {{x1, y1, 0.0f, c1, uv1.x, uv1.y}, {x2, y2, 0.0f, c2, uv2.x, uv2.y},
                         {x3, y3, 0.0f, c3, uv3.x, uv3.y}};
    AppendToBatch(v, 3, sizeof(Vertex), 1, false);
}

void RenderDeviceImpl::DrawTriangleTex2(float x1, float y1, float x2, float y2, float x3, float y3,
                                        const FPoint& uv1, const FPoint& uv2, const FPoint& uv3, const FPoint& uv1b,
                                        const FPoint& uv2b, const FPoint& uv3b)
{
    if ((color_ >> 24) == 0)
        return;
    const VertexTex2 v[3] = {{x1, y1, 0.0f, color_, uv1.x, uv1.y, uv1b.x, uv1b.y},
                             {x2, y2, 0.0f, color_, uv2.x, uv2.y, uv2b.x, uv2b.y},
                             {x3, y3, 0.0f, color_, uv3.x, uv3.y, uv3b.x, uv3b.y}};
    AppendToBatch(v, 3, sizeof(VertexTex2), 2, false);
}

// --- VertexBuffer operations --------------------------------------------------------

bool RenderDeviceImpl::OnMainThread() const { return std::this_thread::get_id() == mainThread_; }

bool RenderDeviceImpl::HasDeviceBuffer(const VertexBuffer& buffer) const
{
    return buffer.GetDeviceBuffer() != 0 && buffer.GetDeviceBufferGeneration() == generation_ && window_;
}

bool RenderDeviceImpl::HasDeviceIndexBuffer(const VertexBufferIndexed& buffer) const
{
    return buffer.GetDeviceIndexBuffer() != 0 && buffer.GetDeviceIndexBufferGeneration() == generation_ && window_;
}

void RenderDeviceImpl::FinishIfLoader()
{
    if (!OnMainThread())
        glFinish();
}

// A new GL buffer of that many bytes, or 0 with the error GL gave.
std::pair<unsigned, unsigned> RenderDeviceImpl::NewGLBuffer(unsigned target, size_t bytes, unsigned usage)
{
    GLuint name = 0;
    glGenBuffers(1, &name);
    glBindBuffer(target, name);
    glBufferData(target, GLsizeiptr(bytes), nullptr, usage);
    const GLenum error = glGetError();
    glBindBuffer(target, 0);
    FinishIfLoader();
    if (error != GL_NO_ERROR && name != 0) {
        glDeleteBuffers(1, &name);
        name = 0;
    }
    return {name, error};
}

void RenderDeviceImpl::CreateVertexBuffer(VertexBuffer& buffer, int vertexCount)
{
    ReleaseVertexBuffer(buffer);
    if (vertexCount < 1 || !HasGL())
        return;
    const auto [name, error] = NewGLBuffer(GL_ARRAY_BUFFER, size_t(vertexCount) * sizeof(Vertex), GL_DYNAMIC_DRAW);
    if (name == 0) {
        LogError("couldn't create vertex buffer: " + std::to_string(error));
        LogGLError("Create VB: ", error);
        return;
    }
    buffer.SetDeviceBuffer(name, vertexCount, generation_);
}

void RenderDeviceImpl::CreateIndexBuffer(VertexBufferIndexed& buffer, int indexCount)
{
    ReleaseIndexBuffer(buffer);
    if (indexCount < 1 || !HasGL())
        return;
    const auto [name, error] = NewGLBuffer(GL_ELEMENT_ARRAY_BUFFER, size_t(indexCount) * 2, GL_DYNAMIC_DRAW);
    if (name == 0) {
        LogGLError("Create IB: ", error);
        return;
    }
    buffer.SetDeviceIndexBuffer(name, indexCount, generation_);
}

void RenderDeviceImpl::UploadVertices(VertexBuffer& buffer, int count)
{
    if (!HasDeviceBuffer(buffer))
        return;
    if (count <= 0 || count > buffer.GetVertexCount())
        count = buffer.GetVertexCount();
    count = std::min(count, buffer.GetDeviceBufferVertices());
    if (count <= 0)
        return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer.GetDeviceBuffer());
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(count) * GLsizeiptr(sizeof(Vertex)), buffer.GetVertices().data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    FinishIfLoader();
    // A small buffer keeps a copy of what it holds, to be drawn in the batch.
    std::lock_guard<std::mutex> lock(uploadedMutex_);
    if (buffer.GetDeviceBufferVertices() > kMergedBufferLimit || dynamic_cast<VertexBufferIndexed*>(&buffer)) {
        uploaded_.erase(&buffer);
        return;
    }
    UploadedVertices& copy = uploaded_[&buffer];
    if (copy.name != buffer.GetDeviceBuffer() || copy.generation != generation_ ||
        int(copy.vertices.size()) != buffer.GetDeviceBufferVertices()) {
        copy.name = buffer.GetDeviceBuffer();
        copy.generation = generation_;
        copy.vertices.assign(size_t(buffer.GetDeviceBufferVertices()), Vertex{});
    }
    std::copy(buffer.GetVertices().begin(), buffer.GetVertices().begin() + count, copy.vertices.begin());
}

void RenderDeviceImpl::UploadIndices(VertexBufferIndexed& buffer)
{
    if (!HasDeviceIndexBuffer(buffer))
        return;
    const int count = std::min(buffer.GetIndexCount(), buffer.GetDeviceIndexBufferIndices());
    if (count <= 0)
        return;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer.GetDeviceIndexBuffer());
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(count) * 2, buffer.GetIndices().data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    FinishIfLoader();
}

void RenderDeviceImpl::DrawVertexBuffer(VertexBuffer& buffer, int count)
{
    if (!HasDeviceBuffer(buffer))
        return;
    if (count <= 0 || count > buffer.GetVertexCount())
        count = buffer.GetVertexCount();
    count = std::min(count, buffer.GetDeviceBufferVertices()) / 3 * 3;
    if (count <= 0)
        return;
    if (!bgraArrays_) {
        // The colours need the CPU swizzle: the memory copy holds what was uploaded.
        DrawFromMemory(GL_TRIANGLES, buffer.GetVertices().data(), count, sizeof(Vertex), 1);
        return;
    }
    if (batching_ && OnMainThread() && count <= kMergedBufferLimit) {
        // A small buffer is drawn from the copy of what was put into it: the
        // same vertices, in the batch.
        std::lock_guard<std::mutex> lock(uploadedMutex_);
        const auto it = uploaded_.find(&buffer);
        if (it != uploaded_.end() && it->second.name == buffer.GetDeviceBuffer() &&
            it->second.generation == generation_ && int(it->second.vertices.size()) >= count) {
            AppendToBatch(it->second.vertices.data(), count, sizeof(Vertex), 1, false);
            return;
        }
    }
    PrepareDraw();
    glBindBuffer(GL_ARRAY_BUFFER, buffer.GetDeviceBuffer());
    SetClientArrays(nullptr, count, sizeof(Vertex), offsetof(Vertex, color), offsetof(Vertex, u), 1);
    glDrawArrays(GL_TRIANGLES, 0, count);
    ++drawCalls_;
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void RenderDeviceImpl::DrawVertexBufferIndexed(VertexBufferIndexed& buffer)
{
    if (!HasDeviceBuffer(buffer) || !HasDeviceIndexBuffer(buffer))
        return;
    const int indices = std::min(buffer.GetIndexCount(), buffer.GetDeviceIndexBufferIndices()) / 3 * 3;
    const int vertices = std::min(buffer.GetVertexCount(), buffer.GetDeviceBufferVertices());
    if (indices <= 0 || vertices <= 0)
        return;
    if (!bgraArrays_) {
        // The colours need the CPU swizzle: vertices and indices come from the
        // memory copy, where GL would read past the list for an index naming
        // no vertex. Such a draw is refused.
        const std::vector<Vertex>& list = buffer.GetVertices();
        const uint16_t* first = buffer.GetIndices().data();
        if (*std::max_element(first, first + indices) >= list.size())
            return;
        PrepareDraw();
        SetClientArrays(list.data(), int(list.size()), sizeof(Vertex), offsetof(Vertex, color), offsetof(Vertex, u),
                        1);
        glDrawElements(GL_TRIANGLES, indices, GL_UNSIGNED_SHORT, first);
        ++drawCalls_;
        return;
    }
    PrepareDraw();
    glBindBuffer(GL_ARRAY_BUFFER, buffer.GetDeviceBuffer());
    SetClientArrays(nullptr, vertices, sizeof(Vertex), offsetof(Vertex, color), offsetof(Vertex, u), 1);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer.GetDeviceIndexBuffer());
    glDrawRangeElements(GL_TRIANGLES, 0, GLuint(vertices - 1), indices, GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls_;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// The memory vertices as primitive count strip or fan primitives, depth tested
// (the depth state stays so).
void RenderDeviceImpl::DrawDepthTested(unsigned primitive, const VertexBuffer& buffer)
{
    if (!window_)
        return;
    FlushBatch();
    glDepthFunc(GL_LEQUAL);
    if (OnMainThread())
        depthTest_ = 1;
    else
        glEnable(GL_DEPTH_TEST);
    const int count = std::min(buffer.GetPrimitiveCount() + 2, int(buffer.GetVertices().size()));
    if (buffer.GetPrimitiveCount() > 0)
        DrawFromMemory(primitive, buffer.GetVertices().data(), count, sizeof(Vertex), 1);
}

void RenderDeviceImpl::DrawStripDepthTested(VertexBuffer& buffer) { DrawDepthTested(GL_TRIANGLE_STRIP, buffer); }

void RenderDeviceImpl::DrawFanDepthTested(VertexBuffer& buffer) { DrawDepthTested(GL_TRIANGLE_FAN, buffer); }

void RenderDeviceImpl::ReleaseVertexBuffer(VertexBuffer& buffer)
{
    {
        std::lock_guard<std::mutex> lock(uploadedMutex_);
        uploaded_.erase(&buffer);
    }
    GLuint name = buffer.GetDeviceBuffer();
    if (name == 0)
        return;
    // Names of an earlier binding, or with no context current (exit): dropped.
    if (HasDeviceBuffer(buffer) && HasGL())
        glDeleteBuffers(1, &name);
    buffer.SetDeviceBuffer(0, 0, 0);
}

void RenderDeviceImpl::ReleaseIndexBuffer(VertexBufferIndexed& buffer)
{
    GLuint name = buffer.GetDeviceIndexBuffer();
    if (name == 0)
        return;
    if (HasDeviceIndexBuffer(buffer) && HasGL())
        glDeleteBuffers(1, &name);
    buffer.SetDeviceIndexBuffer(0, 0, 0);
}

// --- the scene graph's device buffers --------------------------------------------------

SceneGraph::GLBufferOrigin RenderDeviceImpl::BufferOrigin() const { return {contextToken_, mainThread_}; }

std::shared_ptr<SceneGraph::DeviceBuffer> RenderDeviceImpl::CreateDeviceVertexBuffer(uint32_t formatCode,
                                                                                     int vertexSize, int vertexCount)
{
    if (vertexSize <= 0 || vertexCount <= 0 || !HasGL())
        return nullptr;
    const auto [name, error] = NewGLBuffer(GL_ARRAY_BUFFER, size_t(vertexSize) * size_t(vertexCount), GL_STATIC_DRAW);
    if (name == 0) {
        LogGLError("Create VB: ", error);
        return nullptr;
    }
    return std::make_shared<SceneGraph::VertexBufferGL>(name, formatCode, uint32_t(vertexCount), uint32_t(vertexSize),
                                                        BufferOrigin());
}

std::shared_ptr<SceneGraph::DeviceBuffer> RenderDeviceImpl::CreateDeviceIndexBuffer(bool indices32, int indexCount)
{
    if (indexCount <= 0 || !HasGL())
        return nullptr;
    const int stride = indices32 ? 4 : 2;
    const auto [name, error] =
        NewGLBuffer(GL_ELEMENT_ARRAY_BUFFER, size_t(stride) * size_t(indexCount), GL_STATIC_DRAW);
    if (name == 0) {
        LogGLError("Create IB: ", error);
        return nullptr;
    }
    return std::make_shared<SceneGraph::IndexBufferGL>(name, uint32_t(indexCount), uint32_t(stride), BufferOrigin());
}

void RenderDeviceImpl::DrawDeviceBuffer(int kind, std::shared_ptr<SceneGraph::DeviceBuffer> vertices)
{
    if (vertices)
        DrawDeviceArrays(kind, *vertices, nullptr);
}

void RenderDeviceImpl::DrawDeviceBufferIndexed(int kind, const std::shared_ptr<SceneGraph::DeviceBuffer>& vertices,
                                               const std::shared_ptr<SceneGraph::DeviceBuffer>& indices)
{
    if (vertices && indices)
        DrawDeviceArrays(kind, *vertices, indices.get());
}

void RenderDeviceImpl::DrawDeviceArrays(int kind, const SceneGraph::DeviceBuffer& vertices,
                                        const SceneGraph::DeviceBuffer* indices)
{
    if (!window_ || kind < PRIMITIVE_POINTS || kind > PRIMITIVE_TRIANGLE_STRIP || vertices.GetBuffer() == 0)
        return;
    const auto* vb = dynamic_cast<const SceneGraph::VertexBufferGL*>(&vertices);
    const SceneGraph::VertexLayout* layout = vb ? SceneGraph::FindVertexLayout(vb->GetFVF()) : nullptr;
    if (!layout || int(vertices.GetStride()) != layout->stride) {
        LogError("DrawDeviceBuffer: unknown vertex format " + std::to_string(vb ? vb->GetFVF() : 0));
        return;
    }
    const int count = UsedVertices(kind, int(indices ? indices->GetCount() : vertices.GetCount()));
    if (count <= 0 || (indices && indices->GetBuffer() == 0))
        return;
    PrepareDraw();
    glBindBuffer(GL_ARRAY_BUFFER, vertices.GetBuffer());
    // Mesh vertices carry no colour: the material gives the diffuse colour.
    glDisable(GL_COLOR_MATERIAL);
    SetClientArrays(nullptr, int(vertices.GetCount()), layout->stride, -1, layout->uvOffset, 1);
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, layout->stride, reinterpret_cast<const void*>(uintptr_t(layout->normalOffset)));
    // Blend weights and bone indices reach a bound program (nothing happens without one).
    const bool skinned = layout->boneIndexOffset >= 0;
    if (skinned)
        EnableSkinningAttributes(layout->stride, layout->weightCount, layout->boneIndexOffset);
    // The pointers keep the buffer; draws from memory need the binding back at 0.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const GLenum primitive = primitiveOfKind[kind];
    if (indices) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices->GetBuffer());
        glDrawElements(primitive, count, indices->GetStride() == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, nullptr);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    } else {
        glDrawArrays(primitive, 0, count);
    }
    ++drawCalls_;
    if (skinned)
        DisableSkinningAttributes();
    glDisableClientState(GL_NORMAL_ARRAY);
    glEnable(GL_COLOR_MATERIAL);
}

}  // namespace Render
