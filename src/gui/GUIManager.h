#pragma once
// Every layer loaded from layer files, by name, for the whole run: a normal
// and an alternative registry. Loader threads load layer files while the main
// thread looks layers up, so the registries have a leaf mutex of their own,
// held only while they are read or changed: never while a layer is built, a
// script runs or a box is shown. A layer is built whole before it is
// registered, and a registered layer lives until Clear.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class Layer;

namespace Core {

class GUIManager {
public:
    GUIManager();
    ~GUIManager();

    GUIManager(const GUIManager&) = delete;
    GUIManager& operator=(const GUIManager&) = delete;

    // Runs the file's "include" scripts, then builds and registers its
    // layers; a layer whose name is taken is shown as an error and dropped.
    void LoadLayers(const std::string& fileName);
    // The same, silent, with each new layer replacing the registered one. A
    // replaced layer may still be on screen, so it is kept until Clear.
    void ReloadLayers(const std::string& fileName);

    // The alternative layer when alternative layers are on and one of the name
    // exists, else the normal one; a missing normal layer is logged, null.
    Layer* getLayer(const std::string& name);
    Layer* GetLayer(const std::string& name, bool alternative);
    // Whether the normal registry holds the name; logs nothing.
    bool IsLayerLoaded(const std::string& name) const;
    // Destroys every layer, the replaced ones too.
    void Clear();

    // Kept equal to the screen's own switch by the screen.
    void SetAlternativeLayersOn(bool on) { alternativeOn_.store(on); }
    bool AreAlternativeLayersOn() const { return alternativeOn_.load(); }

    // Visits every layer, the replaced ones too, under the registries' mutex:
    // the visit must not load layers or run scripts.
    void ForEachLayer(const std::function<void(Layer&)>& visit);

    // Places every registered layer now (as ForEachLayer) and, from then on,
    // each new layer as it is registered, before anyone can look it up; so a
    // layer file loaded late lines up with the ones loaded before. A later
    // call replaces the placement; an empty one stops placing.
    void SetLayerPlacement(std::function<void(Layer&)> place);

private:
    using Registry = std::map<std::string, std::unique_ptr<Layer>>;

    void Load(const std::string& fileName, bool reload);
    void Register(std::unique_ptr<Layer> layer, bool reload);
    void VisitLocked(const std::function<void(Layer&)>& visit);

    mutable std::mutex mutex_;
    Registry normal_;
    Registry alternative_;
    std::vector<std::unique_ptr<Layer>> retired_;
    std::function<void(Layer&)> place_;
    std::atomic<bool> alternativeOn_{false};
};

// The layer registry, the script object "GUI".
extern GUIManager gui;

}  // namespace Core
