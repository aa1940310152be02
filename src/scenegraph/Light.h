/*
 * Holds the plain state of scene lights: placement and colours in the base, range and attenuation
 * in PointLight, cone values in SpotLight. The setters store what they are given without checking
 * or normalising it, and GetType tells a reader which of the derived values apply.
 */
#pragma once

#include <memory>

#include "foundation/Vector3.h"
#include "scenegraph/ColorValue.h"

namespace SceneGraph {

// A light a scene hands to the device; the device reads it when it is added.
class Light {
public:
    // GetType returns these as int, so the numbers are part of the interface.
    enum Type { POINT = 0, SPOT = 1, DIRECTIONAL = 2 };

    virtual ~Light() = default;
    virtual int GetType() const = 0;
    // The copy is independent: later setters on either light do not affect the other.
    virtual std::shared_ptr<Light> Clone() const = 0;

    const math::Vector3& GetPosition() const { return position_; }
    const math::Vector3& GetDirection() const { return direction_; }
    void SetPosition(const math::Vector3& p) { position_ = p; }
    void SetDirection(const math::Vector3& d) { direction_ = d; }
    const ColorValue& GetAmbient() const { return ambient_; }
    const ColorValue& GetDiffuse() const { return diffuse_; }
    const ColorValue& GetSpecular() const { return specular_; }
    void SetAmbient(const ColorValue& c) { ambient_ = c; }
    void SetDiffuse(const ColorValue& c) { diffuse_ = c; }
    void SetSpecular(const ColorValue& c) { specular_ = c; }
    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

protected:
    // Copying is protected so that a light cannot be sliced through a Light reference; use Clone
    // there.
    Light() = default;
    Light(const Light&) = default;
    Light& operator=(const Light&) = default;

private:
    math::Vector3 position_;
    math::Vector3 direction_;
    // A new light gives white diffuse light only; its ambient and specular parts are black until
    // set.
    ColorValue ambient_{0.0f, 0.0f, 0.0f, 1.0f};
    ColorValue diffuse_{1.0f, 1.0f, 1.0f, 1.0f};
    ColorValue specular_{0.0f, 0.0f, 0.0f, 1.0f};
    bool enabled_ = true;
};

class PointLight : public Light {
public:
    explicit PointLight(const math::Vector3& position) { SetPosition(position); }
    PointLight(const PointLight&) = default;
    PointLight& operator=(const PointLight&) = default;

    static std::shared_ptr<PointLight> Create(const math::Vector3& position);

    int GetType() const override { return POINT; }
    std::shared_ptr<Light> Clone() const override;

    float GetRange() const { return range_; }
    float GetAttenuation0() const { return attenuation0_; }
    float GetAttenuation1() const { return attenuation1_; }
    float GetAttenuation2() const { return attenuation2_; }
    void SetRange(float range) { range_ = range; }
    void SetAttenuation0(float a) { attenuation0_ = a; }
    void SetAttenuation1(float a) { attenuation1_ = a; }
    void SetAttenuation2(float a) { attenuation2_ = a; }

private:
    // All four stay 0 until the setters are called, as neither constructor nor Create takes them.
    float range_ = 0.0f;
    float attenuation0_ = 0.0f;  // constant
    float attenuation1_ = 0.0f;  // linear
    float attenuation2_ = 0.0f;  // quadratic
};

// Being a PointLight as well, a spot passes a cast to PointLight; check GetType to tell them
// apart.
class SpotLight : public PointLight {
public:
    SpotLight(const math::Vector3& position, const math::Vector3& direction) : PointLight(position)
    {
        // The base constructor takes only the position, so the direction is stored here.
        SetDirection(direction);
    }
    SpotLight(const SpotLight&) = default;
    SpotLight& operator=(const SpotLight&) = default;

    static std::shared_ptr<SpotLight> Create(const math::Vector3& position, const math::Vector3& direction);

    int GetType() const override { return SPOT; }
    std::shared_ptr<Light> Clone() const override;

    // Cone angles in radians.
    float GetInnerAngle() const { return innerAngle_; }
    float GetOuterAngle() const { return outerAngle_; }
    float GetFalloff() const { return falloff_; }
    void SetInnerAngle(float theta) { innerAngle_ = theta; }
    void SetOuterAngle(float phi) { outerAngle_ = phi; }
    void SetFalloff(float falloff) { falloff_ = falloff; }

private:
    // Both angles and the falloff start at 0, so a spot has no cone until they are set.
    float innerAngle_ = 0.0f;
    float outerAngle_ = 0.0f;
    float falloff_ = 0.0f;
};

}  // namespace SceneGraph
