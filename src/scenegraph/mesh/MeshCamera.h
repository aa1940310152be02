#pragma once
// A perspective frustum (field of view, near, far, aspect) and a camera
// transform, put on the device's projection stack around the drawing of
// frame meshes. A plain value.

#include "foundation/Matrix.h"
#include "foundation/Vector3.h"

class MeshCamera {
public:
    struct Projection {
        // Degrees: positive is the horizontal field of view, zero or negative
        // its absolute value the vertical one.
        float fov = 25.0f;
        float nearPlane = 1.0f;
        float farPlane = 1000.0f;
        float aspect = 1.3333334f;  // width / height
    };

    MeshCamera();
    explicit MeshCamera(const Projection& projection);

    void SetProjection(const Projection& projection);
    const Projection& GetProjection() const { return projection; }
    void RestoreProjection();
    void ResetTransform();
    void Reset();
    void SetScale(const math::Vector3& s) { scale = s; }
    void SetAngles(const math::Vector3& radians) { angles = radians; }
    void SetOffset(const math::Vector3& o) { offset = o; }

    // The half sizes at the near distance from the settings. A setting that
    // gives no finite, non-zero frustum keeps the last one (logged once while
    // it stays the same).
    void UpdateFrustum();
    // Pushes the projection stack: the off-centre perspective, then the view
    // matrix multiplied in. The matrix mode is left as it was.
    void Begin();
    void End();
    // Translation(-offset) x RotationZ(-z) x RotationY(-y) x RotationX(-x) x Scaling(scale).
    math::Matrix GetViewMatrix() const;

    float GetHalfWidth() const { return halfWidth; }
    float GetHalfHeight() const { return halfHeight; }

    math::Vector3 scale{1.0f, 1.0f, 1.0f};
    math::Vector3 angles;
    math::Vector3 offset;
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
    Projection projection;
    Projection defaultProjection;

private:
    // The last setting refused, so that one drawn every frame is logged once.
    Projection refused_{0.0f, 0.0f, 0.0f, 0.0f};
    bool hasRefused_ = false;
};
