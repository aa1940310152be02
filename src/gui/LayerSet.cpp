/*
 * Builds layers and their objects from XML, then passes updates and draws down to them.
 * LayerSet::Load names a layer, lets it fill itself from its own child elements, and publishes the
 * scene table last, once the layers are in place; the destructor withdraws that table. The name
 * lookups return plain pointers into what the vectors own, so they last no longer than the set.
 */
#include "gui/LayerSet.h"

#include <tinyxml.h>

#include "app/Application.h"
#include "foundation/XmlAttributes.h"
#include "gui/layered_animation_bindings.h"
#include "render/RenderDeviceImpl.h"

void AnimLayer::Load(const TiXmlElement& element)
{
    Core::Application* application = Core::Application::Get();
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
        std::unique_ptr<LayerObject> object(application ? application->CreateLayerObject(*child)
                                                        : CreateEngineLayerObject(*child));
        if (object)
            objects.push_back(std::move(object));
    }
}

LayerObject* AnimLayer::getObject(const std::string& objectName) const
{
    for (const auto& object : objects)
        if (object->name == objectName)
            return object.get();
    return nullptr;
}

void AnimLayer::Draw()
{
    // Showing and hiding are noticed here, not where isVisible is set: a flag flipped twice
    // between two draws tells the objects nothing. As shown starts false, a visible layer sends
    // OnShow at its first draw, and one hidden from the start sends no OnHide.
    if (!isVisible && shown) {
        shown = false;
        for (const auto& object : objects)
            object->OnHide();
    } else if (isVisible && !shown) {
        shown = true;
        for (const auto& object : objects)
            object->OnShow();
    }
    if (!isVisible)
        return;
    Render::RenderDeviceImpl& device = *Render::device;
    for (const auto& object : objects) {
        // Each object gets its own push and pop, so the layer's offset and scale do not add up
        // from one object to the next.
        device.PushMatrix();
        device.Translate(math::Vector3(x, y, 0.0f));
        device.ScaleUniform(scale);
        if (object->isVisible)
            object->Draw();
        device.PopMatrix();
    }
}

void AnimLayer::Update(float dt)
{
    // Visibility is not tested, so objects of a hidden layer keep advancing.
    for (const auto& object : objects)
        object->Update(dt);
}

LayerSet::~LayerSet() { WithdrawSceneTable(*this); }

void LayerSet::Load(const TiXmlElement& element)
{
    name = Xml::ReadString(&element, "name");
    for (const TiXmlElement* child = element.FirstChildElement("Layer"); child;
         child = child->NextSiblingElement("Layer")) {
        auto layer = std::make_unique<AnimLayer>();
        layer->name = Xml::ReadString(child, "name");
        layer->Load(*child);
        layers.push_back(std::move(layer));
    }
    PublishSceneTable(*this);
}

AnimLayer* LayerSet::getLayer(const std::string& layerName) const
{
    for (const auto& layer : layers)
        if (layer->name == layerName)
            return layer.get();
    return nullptr;
}
