#include "gui/GUIManager.h"

#include "app/LuaRuntime.h"
#include "foundation/Log.h"
#include "foundation/XmlAttributes.h"
#include "gui/Layer.h"
#include "render/LoadStep.h"

namespace Core {

GUIManager gui;

GUIManager::GUIManager() = default;
GUIManager::~GUIManager() = default;

void GUIManager::LoadLayers(const std::string& fileName)
{
    LogMessage("Loading " + fileName);
    Load(fileName, false);
}

void GUIManager::ReloadLayers(const std::string& fileName) { Load(fileName, true); }

void GUIManager::Load(const std::string& fileName, bool reload)
{
    // The document loader has reported a file that is missing or does not
    // parse; nothing of it is used.
    Xml::TiXmlDocument document;
    if (!document.LoadFile(fileName.c_str()))
        return;
    const TiXmlElement* root = document.FirstChildElement();
    if (!root)
        return;

    for (const TiXmlElement* include = root->FirstChildElement("include"); include;
         include = include->NextSiblingElement("include")) {
        if (const char* script = include->GetText())
            Lua_RunFile(script);
    }

    for (const TiXmlElement* element = root->FirstChildElement("Layer"); element;
         element = element->NextSiblingElement("Layer")) {
        if (Xml::ReadString(element, "name").empty())
            LogError(fileName + ": a Layer without a name is not loaded");
        else
            Register(std::make_unique<Layer>(element), reload);
        AdvanceLoadStep();
    }
}

void GUIManager::Register(std::unique_ptr<Layer> layer, bool reload)
{
    const std::string name = layer->GetName();
    const bool alternative = layer->IsAlternative();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Registry& registry = alternative ? alternative_ : normal_;
        std::unique_ptr<Layer>& slot = registry[name];
        if (!slot || reload) {
            if (slot)
                retired_.push_back(std::move(slot));
            if (place_)
                place_(*layer);
            slot = std::move(layer);
            return;
        }
    }
    // The registered layer stays; the new one goes once the box is closed.
    ErrorMessage((alternative ? "Альтернативный слой " : "Слой ") + name + " уже загружен!");
}

Layer* GUIManager::getLayer(const std::string& name) { return GetLayer(name, AreAlternativeLayersOn()); }

Layer* GUIManager::GetLayer(const std::string& name, bool alternative)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (alternative) {
            const auto it = alternative_.find(name);
            if (it != alternative_.end())
                return it->second.get();
        }
        const auto it = normal_.find(name);
        if (it != normal_.end())
            return it->second.get();
    }
    LogError("Слой " + name + " не найден!");
    return nullptr;
}

bool GUIManager::IsLayerLoaded(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return normal_.count(name) != 0;
}

void GUIManager::Clear()
{
    Registry normal, alternative;
    std::vector<std::unique_ptr<Layer>> retired;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        normal.swap(normal_);
        alternative.swap(alternative_);
        retired.swap(retired_);
    }
    // Destroyed outside the lock: a widget's destructor may look layers up.
}

void GUIManager::ForEachLayer(const std::function<void(Layer&)>& visit)
{
    std::lock_guard<std::mutex> lock(mutex_);
    VisitLocked(visit);
}

void GUIManager::SetLayerPlacement(std::function<void(Layer&)> place)
{
    // Under one lock: a loader thread registering meanwhile gets one of the
    // two, never both or neither.
    std::lock_guard<std::mutex> lock(mutex_);
    place_ = std::move(place);
    if (place_)
        VisitLocked(place_);
}

void GUIManager::VisitLocked(const std::function<void(Layer&)>& visit)
{
    for (Registry* registry : {&normal_, &alternative_}) {
        for (auto& entry : *registry)
            visit(*entry.second);
    }
    for (auto& layer : retired_)
        visit(*layer);
}

}  // namespace Core
