#pragma once
// Edits one texture morph over two grids ("MorphingGrid1", the source, and
// "MorphingGrid2", the destination), saves it into a morpher database and
// loads it back. Every command arrives as a message; the grids are answered
// at once, never through the queue.

#include <memory>
#include <string>

#include <tinyxml.h>

#include "gui/Widget.h"

class Layer;
class MorphingGrid;

class MorphingEditor : public GUI::Widget {
public:
    static constexpr const char* kDefaultStorage = "MorphersDB.xml";

    MorphingEditor(const std::string& name, const TiXmlElement* xml);
    ~MorphingEditor() override;

    bool MouseDown(const IPoint& p) override;
    void MouseUp(const IPoint& p) override;
    void MouseMove(const IPoint& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& message) override;

    void Init();
    void SetLifetime(float seconds);
    void SetSourceFading(bool on);
    void SetFlipH(bool on);
    void SetFlipV(bool on);
    void SetTimeSmoothing(bool on);
    bool CanPlay();
    // False when the element could not be built (a save is then refused).
    bool BuildMorpherElement(const std::string& name);
    void SaveMorpher(const std::string& name);
    void FillLoadDialog();
    void LoadMorpher(const std::string& name);
    void ClearGrids();

    float GetLifetime() const { return lifetime_; }
    bool GetSourceFading() const { return sourceFading_; }
    bool GetFlipH() const { return flipH_; }
    bool GetFlipV() const { return flipV_; }
    bool GetTimeSmoothing() const { return timeSmoothing_; }
    bool IsStorageModified() const { return storageModified_; }
    const std::string& GetStorage() const { return storage_; }
    MorphingGrid* SourceGrid() const;
    MorphingGrid* DestinationGrid() const;
    MorphingGrid* FocusedGrid() const;
    const TiXmlElement& MorpherElement() const { return morpher_; }
    // Whether every pixel of the texture's picture has alpha 0, from a fresh decode.
    static bool IsTextureTransparent(const std::string& id);

private:
    struct GridRef {
        MorphingGrid* grid = nullptr;
        std::weak_ptr<const void> life;
        MorphingGrid* Get() const { return life.expired() ? nullptr : grid; }
        void Set(MorphingGrid* g);
    };

    Layer* GetLayer() const;
    MorphingGrid* GridNamed(const std::string& name) const;
    MorphingGrid* OtherGrid(MorphingGrid* grid) const;
    void SendToCheckBox(const char* name, bool on);
    void RemoveTwin();

    GridRef source_, destination_, focused_;
    bool initialised_ = false;
    TiXmlElement morpher_{"Morpher"};
    std::string storage_ = kDefaultStorage;
    float lifetime_ = 2.5f;
    bool sourceFading_ = false;
    bool flipH_ = false;
    bool flipV_ = false;
    bool timeSmoothing_ = true;
    bool storageModified_ = false;
};
