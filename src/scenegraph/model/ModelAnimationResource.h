#pragma once
// The resource lists' model: a model file placed by a fixed scaling, rotation
// and translation. Every clone owns its own node tree.

#include <memory>
#include <vector>

#include "foundation/Matrix.h"
#include "foundation/XmlForward.h"
#include "render/ModelAnimation.h"

namespace SceneGraph {

class ModelNode;
class SceneNode;

class ModelAnimationResource : public Render::ModelAnimation {
public:
    // A "ModelAnimations" entry; without a loadable model it does nothing.
    explicit ModelAnimationResource(const rapidxml::xml_node<char>* element);
    ModelAnimationResource(const ModelAnimationResource& other);
    ModelAnimationResource& operator=(const ModelAnimationResource&) = delete;

    std::unique_ptr<Render::ModelAnimation> Clone() const override;
    void SetPosition(FPoint p) override;
    void Update(float dt) override;
    void Draw() override;

    const std::shared_ptr<ModelNode>& GetModel() const { return model_; }
    const math::Matrix& GetPositionMatrix() const { return position_; }

private:
    // Each node once: the draw list, then the nodes below it not yet drawn.
    void DrawNode(SceneNode& node, std::vector<const SceneNode*>& drawn);

    std::shared_ptr<ModelNode> model_;
    math::Matrix position_;
};

}  // namespace SceneGraph
