/*
 * Gives the optional device operations neutral default bodies, so a concrete device overrides just
 * those it supports. Commands do nothing, and queries return zero, false, null or a
 * default-constructed value. The defaults keep no state between calls, so a getter here does not
 * reflect an earlier setter. A call that a device does not override therefore has no effect and
 * reports no error.
 */
#include "render/RenderDeviceInterface.h"

namespace Render {

// Makes no device call: ReleaseDevice is a separate step, and destroying the interface does not
// run it.
RenderDeviceInterface::~RenderDeviceInterface() = default;

void RenderDeviceInterface::SetViewport(int, int, int, int) {}
// Independent of SetViewport, whose default drops its arguments; a device that overrides one needs
// to override the other to keep them consistent.
IRect RenderDeviceInterface::GetViewport() const { return IRect(); }
void RenderDeviceInterface::ResetViewport() {}
void RenderDeviceInterface::SetOrthoProjection(float, float, float, float) {}
void RenderDeviceInterface::SetCompressTextures(bool) {}
void RenderDeviceInterface::BindWindowDX(Platform::GLWindow*, int, int) {}
void RenderDeviceInterface::SpareA(int) {}
void RenderDeviceInterface::SpareB(int, int, int, int, int, int) {}
void RenderDeviceInterface::DrawTriangleTex2(float, float, float, float, float, float, const FPoint&, const FPoint&,
                                             const FPoint&, const FPoint&, const FPoint&, const FPoint&)
{
}
void RenderDeviceInterface::DrawTriangle(float, float, float, float, float, float, const FPoint&, const FPoint&,
                                         const FPoint&)
{
}
void RenderDeviceInterface::DrawTriangleColored(float, float, float, float, float, float, const FPoint&,
                                                const FPoint&, const FPoint&, uint32_t, uint32_t, uint32_t)
{
}
void RenderDeviceInterface::UploadShader(ShaderProgram*) {}
void RenderDeviceInterface::SpareC(int) {}
void RenderDeviceInterface::ReleaseShader(ShaderProgram*) {}
void RenderDeviceInterface::UploadTextureRect(Texture*, int, int, int, int, int) {}
void RenderDeviceInterface::BindShader(ShaderProgram*) {}
void RenderDeviceInterface::SetPixelShaderConstants(int, const float*, int) {}
void RenderDeviceInterface::SetVertexShaderConstants(int, const float*, int) {}
// 0 lies outside the matrix mode codes, which start at 1, so this answer means that no matrix is
// selected.
int RenderDeviceInterface::GetMatrixMode() const { return 0; }
void RenderDeviceInterface::MultMatrix(const math::Matrix&) {}
// Stays 0 for every mode, whatever was pushed, so code that balances pushes by depth needs a
// device that overrides this.
int RenderDeviceInterface::GetMatrixStackDepth(int) const { return 0; }
math::Matrix RenderDeviceInterface::GetWorldMatrix() const { return math::Matrix(); }
math::Matrix RenderDeviceInterface::GetWorldViewProjectionMatrix() const { return math::Matrix(); }
bool RenderDeviceInterface::IsFogEnabled() const { return false; }
int RenderDeviceInterface::GetAlphaTestRef() const { return 0; }
void RenderDeviceInterface::ClearDepth() {}
void RenderDeviceInterface::Present() {}
// Both points are in-out parameters and stay as the caller passed them, so unmapped coordinates go
// on to the drawing call.
void RenderDeviceInterface::MapUVPair(FPoint&, FPoint&) {}
void RenderDeviceInterface::MapUVRectOnly(FRect&) {}
bool RenderDeviceInterface::IsTargetWiderThanWindow() const { return false; }
bool RenderDeviceInterface::IsTargetNarrowerThanWindow() const { return false; }
FRect RenderDeviceInterface::GetContentRectInTargetUnits() const { return FRect(); }
FRect RenderDeviceInterface::GetContentRect() const { return FRect(); }
// A caller that divides by the window size needs a device that overrides these two, since the
// default is 0.
int RenderDeviceInterface::GetWindowWidth() const { return 0; }
int RenderDeviceInterface::GetWindowHeight() const { return 0; }
IRect RenderDeviceInterface::FindDisplayMode(int, int) { return IRect(); }
Target* RenderDeviceInterface::GetPickTarget() const { return nullptr; }
void RenderDeviceInterface::SetFog(float, float, float, int, int, const Color&) {}
// The buffer comes by value, unlike in DrawDeviceBufferIndexed, so an override must repeat that
// exact signature; the parameter holds its own reference for the length of the call.
void RenderDeviceInterface::DrawDeviceBuffer(int, std::shared_ptr<SceneGraph::DeviceBuffer>) {}
// False tells the caller that nothing was copied; the texture is left untouched.
bool RenderDeviceInterface::ReadTargetToTexture(Target*, Texture*) { return false; }
void RenderDeviceInterface::SetMultisampleLevel(int) {}
void RenderDeviceInterface::SetVSync(bool) {}
// False for every version, so a device has to override these queries to announce shader support.
bool RenderDeviceInterface::SupportsVertexShader(int, int) const { return false; }
bool RenderDeviceInterface::SupportsPixelShader(int, int) const { return false; }
// Leaves the interface's own rendering-to-target and in-scene flags alone; those change through
// their setters in the header.
void RenderDeviceInterface::ClearBoundFlags() {}
void RenderDeviceInterface::SpareD() {}

}  // namespace Render
