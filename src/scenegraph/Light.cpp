/*
 * Builds lights on the heap, fresh or as copies; each Clone names its own class, so a copy made
 * through a Light pointer keeps its full type.
 */
#include "scenegraph/Light.h"

namespace SceneGraph {

std::shared_ptr<PointLight> PointLight::Create(const math::Vector3& position)
{
    return std::make_shared<PointLight>(position);
}

std::shared_ptr<Light> PointLight::Clone() const { return std::make_shared<PointLight>(*this); }

std::shared_ptr<SpotLight> SpotLight::Create(const math::Vector3& position, const math::Vector3& direction)
{
    return std::make_shared<SpotLight>(position, direction);
}

std::shared_ptr<Light> SpotLight::Clone() const { return std::make_shared<SpotLight>(*this); }

}  // namespace SceneGraph
