#pragma once
// The scene of a layered animation: named layers of objects, in file order.
// The set owns its layers and they their objects.

#include <memory>
#include <string>
#include <vector>

#include "foundation/XmlForward.h"
#include "gui/LayerObject.h"

class AnimLayer {
public:
    AnimLayer() = default;
    AnimLayer(const AnimLayer&) = delete;
    AnimLayer& operator=(const AnimLayer&) = delete;

    // One object per child element, made by the running application (the
    // engine's kinds without one); elements that make none are skipped.
    void Load(const TiXmlElement& element);
    // The first object of the name; null when none.
    LayerObject* getObject(const std::string& objectName) const;

    // Tells the objects OnHide or OnShow when the visibility changed since
    // the last call, then draws the visible objects of a visible layer.
    void Draw();
    void Update(float dt);

    bool isVisible = true;
    bool shown = false;  // whether the objects were last told OnShow
    std::string name;
    std::vector<std::unique_ptr<LayerObject>> objects;
    float x = 0.0f;
    float y = 0.0f;
    float scale = 1.0f;
};

class LayerSet {
public:
    LayerSet() = default;
    // Takes its scene table out of the script's globals.
    ~LayerSet();
    LayerSet(const LayerSet&) = delete;
    LayerSet& operator=(const LayerSet&) = delete;

    // The "Layer" children, then the scene table in the script's globals.
    void Load(const TiXmlElement& element);
    AnimLayer* getLayer(const std::string& layerName) const;

    std::string name;
    std::vector<std::unique_ptr<AnimLayer>> layers;
};
