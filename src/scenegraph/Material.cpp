/*
 * Creates default materials and copies existing ones, with the copies sharing the texture.
 */
#include "scenegraph/Material.h"

namespace SceneGraph {

std::shared_ptr<Material> Material::Clone() const { return std::make_shared<Material>(*this); }

std::shared_ptr<Material> Material::Create() { return std::make_shared<Material>(); }

}  // namespace SceneGraph
