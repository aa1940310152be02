/*
 * Builds model animations from resource list elements: the factory override and the free function
 * in Render both end in a ModelAnimationResource.
 */
#include "scenegraph/model/ModelAnimationFactory.h"

#include "render/ResourceManagerImpl.h"
#include "scenegraph/model/ModelAnimationResource.h"

namespace Render {

std::unique_ptr<ModelAnimation> CreateModelAnimation(const rapidxml::xml_node<char>* element)
{
    return std::make_unique<SceneGraph::ModelAnimationResource>(element);
}

}  // namespace Render

namespace SceneGraph {

std::unique_ptr<Render::ModelAnimation> ModelAnimationFactory::CreateModelAnimation(const Node* node)
{
    // Without the qualifier the name would find this method itself and recurse without end.
    return Render::CreateModelAnimation(node);
}

void InstallModelAnimations() { Core::resourceManager.SetFactory(std::make_shared<ModelAnimationFactory>()); }

}  // namespace SceneGraph
