#pragma once

#include <memory>

#include "render/ResourceFactory.h"

namespace Render {
// The model of a "ModelAnimations" entry; always an object.
std::unique_ptr<ModelAnimation> CreateModelAnimation(const rapidxml::xml_node<char>* element);
}  // namespace Render

namespace SceneGraph {

// The resource manager's factory with the model slot filled; uploads and
// releases stay the default's (the meshes make their buffers at load).
class ModelAnimationFactory : public ResourceFactory {
public:
    std::unique_ptr<Render::ModelAnimation> CreateModelAnimation(const Node* node) override;
};

// Hands the factory to the resource manager, before any resource list is read.
void InstallModelAnimations();

}  // namespace SceneGraph
