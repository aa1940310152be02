#pragma once

#include <memory>

#include "scenegraph/ColorValue.h"

namespace Render {
class Texture;
}

namespace SceneGraph {

// Deleter for textures the resource manager owns: a material only refers to them.
struct null_deleter {
    void operator()(const void*) const {}
};

// Fixed-function material; the device copies the colours and the power and
// binds the texture, when there is one, at stage 0 with the default combination.
class Material {
public:
    Material() = default;
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;
    virtual ~Material() = default;

    // A copy sharing the texture reference.
    virtual std::shared_ptr<Material> Clone() const;

    static std::shared_ptr<Material> Create();

    const ColorValue& GetAmbient() const { return ambient_; }
    const ColorValue& GetDiffuse() const { return diffuse_; }
    const ColorValue& GetSpecular() const { return specular_; }
    const ColorValue& GetEmissive() const { return emissive_; }
    float GetPower() const { return power_; }
    void SetAmbient(const ColorValue& c) { ambient_ = c; }
    void SetDiffuse(const ColorValue& c) { diffuse_ = c; }
    void SetSpecular(const ColorValue& c) { specular_ = c; }
    void SetEmissive(const ColorValue& c) { emissive_ = c; }
    void SetPower(float power) { power_ = power; }

    std::shared_ptr<Render::Texture> GetTexture() const { return texture_; }
    void SetTexture(std::shared_ptr<Render::Texture> texture) { texture_ = std::move(texture); }

private:
    ColorValue ambient_{0.2f, 0.2f, 0.2f, 1.0f};
    ColorValue diffuse_{1.0f, 1.0f, 1.0f, 1.0f};
    ColorValue specular_{0.0f, 0.0f, 0.0f, 1.0f};
    ColorValue emissive_{0.0f, 0.0f, 0.0f, 1.0f};
    float power_ = 0.0f;
    std::shared_ptr<Render::Texture> texture_;
};

}  // namespace SceneGraph
