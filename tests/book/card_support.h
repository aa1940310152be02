#pragma once
// A small page of card layers for the layer and stage tests, the fuzz target
// and the benchmark: it reads a "Layers" element as a page would and finds its
// layers by id; Freeze calls are recorded.

#include <map>
#include <memory>
#include <string>
#include <tinyxml.h>
#include <vector>

#include "foundation/XmlDocument.h"
#include "game/book/CardInterface.h"
#include "game/book/CardLayer.h"
#include "game/book/CardStage.h"
#include "particles/EffectLibrary.h"
#include "particles/ParticleEffect.h"
#include "support/FileText.h"

namespace cardtest {

class FakeCard : public CardInterface {
public:
    // Every layer element of the "Layers" element; a later id takes the entry.
    void LoadLayers(const TiXmlElement* layersElement)
    {
        if (!layersElement)
            return;
        for (const TiXmlElement* e = layersElement->FirstChildElement(); e; e = e->NextSiblingElement()) {
            std::shared_ptr<CardLayer> layer = CreateCardLayer(e, resources);
            if (!layer)
                continue;
            layers.push_back(layer);
            Table(e->Value())[layer->GetId()] = layer.get();
        }
    }

    CardLayer* FindTextureLayer(const std::string& id) override { return Find(textures, id); }
    CardLayer* FindEffectLayer(const std::string& id) override { return Find(effects, id); }
    CardLayer* FindMorpherLayer(const std::string& id) override { return Find(morphers, id); }
    void Freeze(float time) override { freezes.push_back(time); }
    CardLayer* FindPlainRectangleLayer(const std::string& id) override { return Find(rectangles, id); }

    void Update(float dt)
    {
        for (const auto& layer : layers)
            layer->Update(dt);
    }
    void Draw()
    {
        for (const auto& layer : layers)
            layer->Draw();
    }

    CardResources resources;
    std::vector<std::shared_ptr<CardLayer>> layers;
    std::map<std::string, CardLayer*> textures, effects, morphers, rectangles, others;
    std::vector<float> freezes;
    std::vector<std::string> missing;

private:
    std::map<std::string, CardLayer*>& Table(const std::string& element)
    {
        if (element == "Texture")
            return textures;
        if (element == "Effect")
            return effects;
        if (element == "Morpher")
            return morphers;
        if (element == "PlainRectangle")
            return rectangles;
        return others;
    }
    CardLayer* Find(const std::map<std::string, CardLayer*>& table, const std::string& id)
    {
        const auto found = table.find(id);
        if (found != table.end())
            return found->second;
        missing.push_back(id);
        return nullptr;
    }
};

// A document parsed from text; the root lives as long as the object.
class XmlText {
public:
    explicit XmlText(const std::string& text) { Xml::ParsePaddedText(document_, text); }
    TiXmlElement* Root() { return document_.RootElement(); }

private:
    TiXmlDocument document_;
};

// Writes the effects as an effect file of version 2 and reads it into the library.
inline bool LoadEffects(const std::string& path, const std::vector<const ParticleEffect*>& effects)
{
    TiXmlDocument document;
    TiXmlElement root("Effects");
    root.SetAttribute("version", "2");
    for (const ParticleEffect* effect : effects) {
        TiXmlElement element("Effect");
        effect->WriteXml(&element);
        root.InsertEndChild(element);
    }
    document.InsertEndChild(root);
    TiXmlPrinter printer;
    document.Accept(&printer);
    testsupport::WriteFile(path, printer.CStr());
    return EffectLibrary::Instance().ReadXmlFile(path, "Common");
}

}  // namespace cardtest
