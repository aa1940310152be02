/*
 * Loads a model named by a resource element, places it and drives it as a Render::ModelAnimation.
 * The constructor may end without a model, and Update and Draw then do nothing. SetPosition only
 * stores a matrix, which Update hands to the model before advancing it, so a move shows after the
 * next Update. Draw walks the node tree from the root with a flipped texture matrix and depth
 * testing on.
 */
#include "scenegraph/model/ModelAnimationResource.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <vector>

#include "render/RenderDeviceImpl.h"
#include "scenegraph/model/ModelNode.h"
#include "scenegraph/model/XmlContentProvider.h"

namespace SceneGraph {

namespace {

const rapidxml::xml_node<char>* Child(const rapidxml::xml_node<char>* e, const char* name)
{
    return e ? e->first_node(name) : nullptr;
}

}  // namespace

ModelAnimationResource::ModelAnimationResource(const rapidxml::xml_node<char>* element)
{
    const rapidxml::xml_attribute<char>* path = element ? element->first_attribute("path") : nullptr;
    if (path && path->value_size() > 0) {
        XmlContentProvider provider;
        model_ = provider.Load(path->value());
    }
    if (!model_) return;
    // Row vectors: scaled first, then rotated, then moved.
    math::Matrix placement = math::Matrix::Identity();
    if (const auto* e = Child(element, "scaling"))
        placement = placement * math::Matrix::Scaling(XmlContentProvider::ReadVector3(e));
    if (const auto* e = Child(element, "rotation"))
        placement = placement * math::Matrix::RotationFromAngles(XmlContentProvider::ReadVector3(e));
    // With scaling 2 and translation 5, x = 1 lands on 1 * 2 + 5 = 7; moving first would give (1 +
    // 5) * 2 = 12.
    if (const auto* e = Child(element, "translation"))
        placement = placement * math::Matrix::Translation(XmlContentProvider::ReadVector3(e));
    // Overwrites any local transform the loaded root came with, using identity if none of the
    // three elements is present.
    model_->SetLocalTransform(placement);
}

ModelAnimationResource::ModelAnimationResource(const ModelAnimationResource& other)
    : Render::ModelAnimation(other), position_(other.position_)
{
    // The cast holds because ModelNode::Clone makes a ModelNode.
    if (other.model_) model_ = std::static_pointer_cast<ModelNode>(other.model_->Clone());
}

std::unique_ptr<Render::ModelAnimation> ModelAnimationResource::Clone() const
{
    return std::make_unique<ModelAnimationResource>(*this);
}

void ModelAnimationResource::SetPosition(FPoint p) { position_ = math::Matrix::Translation(p.x, p.y, 0.0f); }

void ModelAnimationResource::Update(float dt)
{
    if (!model_) return;
    // The model applies the position right after resetting its pose.
    model_->SetPositionMatrix(position_);
    model_->Update(dt);
}

void ModelAnimationResource::Draw()
{
    if (!model_) return;
    Render::device->SetMatrixMode(Render::MATRIX_TEXTURE0);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(0.0f, 1.0f, 0.0f));
    // Together with the offset this turns v into 1 - v, so 0.25 reads at 0.75.
    Render::device->Scale(1.0f, -1.0f, 1.0f);
    Render::device->EnableDepthTest(true);
    std::vector<const SceneNode*> drawn;
    DrawNode(*model_, drawn);
    Render::device->EnableDepthTest(false);
    // MeshNode::Draw leaves the world mode selected, so the texture stack must be chosen again
    // before the pop.
    Render::device->SetMatrixMode(Render::MATRIX_TEXTURE0);
    Render::device->PopMatrix();
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
}

void ModelAnimationResource::DrawNode(SceneNode& node, std::vector<const SceneNode*>& drawn)
{
    // A mesh node sits both in the draw list and below its parent.
    if (std::find(drawn.begin(), drawn.end(), &node) != drawn.end()) return;
    drawn.push_back(&node);
    node.Draw();
    for (const auto& entry : node.GetChildren()) DrawNode(*entry.second, drawn);
}

}  // namespace SceneGraph
