/*
 * Derives the half sizes of a perspective frustum from the projection settings and loads it, with
 * the view matrix, onto the device's projection stack. The constructors and projection setters go
 * through UpdateFrustum, and Begin uses the sizes it stored last. A Begin needs its End, which
 * pops the matrix that Begin pushed.
 */
#include "scenegraph/mesh/MeshCamera.h"

#include <cmath>

#include "foundation/Log.h"
#include "foundation/NumberText.h"
#include "render/RenderDeviceImpl.h"

namespace {

constexpr float kPi = 3.14159265358979f;

}  // namespace

MeshCamera::MeshCamera()
{
    // Valid defaults: the first frustum always exists.
    halfWidth = std::tan(projection.fov * kPi / 180.0f * 0.5f) * projection.nearPlane;
    halfHeight = halfWidth / projection.aspect;
    UpdateFrustum();
}

// The default constructor runs first, so there are valid half sizes to keep if this projection is
// refused.
MeshCamera::MeshCamera(const Projection& p) : MeshCamera()
{
    projection = p;
    defaultProjection = p;
    UpdateFrustum();
}

void MeshCamera::SetProjection(const Projection& p)
{
    projection = p;
    UpdateFrustum();
}

void MeshCamera::RestoreProjection()
{
    projection = defaultProjection;
    UpdateFrustum();
}

void MeshCamera::ResetTransform()
{
    scale = math::Vector3(1.0f, 1.0f, 1.0f);
    angles = math::Vector3();
    offset = math::Vector3();
}

void MeshCamera::Reset()
{
    RestoreProjection();
    ResetTransform();
}

void MeshCamera::UpdateFrustum()
{
    const float f = projection.fov;
    const float n = projection.nearPlane;
    const float a = projection.aspect;
    float w = 0.0f;
    float h = 0.0f;
    // The given angle fixes one half size and the aspect gives the other. At near 1 and aspect 2,
    // a field of 90 gives a half width of 1 and a half height of 0.5; -90 gives a half height of 1
    // and a half width of 2.
    if (f > 0.0f) {
        w = std::tan(f * kPi / 180.0f * 0.5f) * n;
        h = w / a;
    } else {
        h = std::tan(-f * kPi / 180.0f * 0.5f) * n;
        w = h * a;
    }
    // A zero or infinite frustum would make the perspective divide by zero.
    if (!(a > 0.0f) || !std::isfinite(w) || !std::isfinite(h) || w == 0.0f || h == 0.0f) {
        const bool same = hasRefused_ && refused_.fov == f && refused_.nearPlane == n && refused_.aspect == a;
        hasRefused_ = true;
        refused_ = projection;
        if (!same)
            LogMessage("Mesh camera: field of view " + GeneralFloatText(f) + ", near " + GeneralFloatText(n) +
                       " and aspect " + GeneralFloatText(a) + " give no frustum; the last one stays");
        return;
    }
    halfWidth = w;
    halfHeight = h;
    // Forgets the refusal, so the same bad setting is logged again if it returns after a good one.
    hasRefused_ = false;
}

void MeshCamera::Begin()
{
    Render::RenderDeviceImpl& device = *Render::device;
    const int mode = device.GetMatrixMode();
    device.SetMatrixMode(Render::MATRIX_PROJECTION);
    device.PushMatrix();
    device.SetPerspectiveProjection(-halfWidth, halfWidth, -halfHeight, halfHeight, projection.nearPlane,
                                    projection.farPlane);
    device.MultMatrix(GetViewMatrix());
    device.SetMatrixMode(mode);
}

void MeshCamera::End()
{
    Render::RenderDeviceImpl& device = *Render::device;
    const int mode = device.GetMatrixMode();
    device.SetMatrixMode(Render::MATRIX_PROJECTION);
    device.PopMatrix();
    device.SetMatrixMode(mode);
}

math::Matrix MeshCamera::GetViewMatrix() const
{
    // Offset and angles enter negated, so a camera moved by +x shifts the scene by -x. The scale
    // is not inverted: values above 1 enlarge the scene.
    return math::Matrix::Translation(-offset) * math::Matrix::RotationZ(-angles.z) *
           math::Matrix::RotationY(-angles.y) * math::Matrix::RotationX(-angles.x) * math::Matrix::Scaling(scale);
}
