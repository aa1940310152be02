#pragma once

// Test doubles of the subsystems above the field: they record what the field
// hands them. The game never installs these.

#include <memory>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "foundation/XmlAttributes.h"
#include "game/field/FieldServices.h"

namespace fieldtest {

// A receiver that reads and writes its position and remembers its element.
class RecordingReceiver : public FieldReceiver {
public:
    void LoadFromXml(const rapidxml::xml_node<char>& node) override
    {
        // Copies the element number as it stands at this moment, so a test can tell whether it was
        // assigned before the load or only after it.
        elementWhenRead = element;
        // Without a Position child, x and y keep their former values.
        if (const auto* position = node.first_node("Position")) {
            x = Xml::RapidReadInt(position, "x");
            y = Xml::RapidReadInt(position, "y");
        }
    }
    void SaveToXml(TiXmlElement& parent) const override
    {
        // Uses the same Position child and attribute names as LoadFromXml, so a saved position can
        // be read back.
        TiXmlElement* e = Xml::AddChild(&parent, "EnergyReceiver");
        TiXmlElement* position = Xml::AddChild(e, "Position");
        position->SetAttribute("x", x);
        position->SetAttribute("y", y);
    }
    void SaveState(FieldStateWriter&) const override {}
    // Reports success without reading anything, which matches SaveState writing nothing.
    bool LoadState(FieldStateReader&) override { return true; }
    void SetupGeometry() override {}
    void LoadAltarSprites() override {}
    void StartAppearEffect() override {}
    void Update(float) override {}
    void Draw() override {}
    void DrawEditorOverlay(bool, int) override {}

    // Stays -99 until LoadFromXml has run.
    int elementWhenRead = -99;
};

// A feature collection that logs the calls it gets into a shared journal.
class RecordingFeature : public FieldFeatureCollection {
public:
    RecordingFeature(std::string name, std::vector<std::string>& journal, GameField* field)
        : name_(std::move(name)), journal_(journal), field_(field)
    {
    }
    void ReadLevelElement(const rapidxml::xml_node<char>& root) override
    {
        // Only a direct child of the root counts: a feature named "Rings" logs "read Rings found"
        // if there is one, otherwise "read Rings".
        journal_.push_back("read " + name_ + (root.first_node(name_.c_str()) ? " found" : ""));
    }
    void WriteLevelElement(TiXmlElement& root) const override
    {
        // Allowed in a const method because the journal is held by reference and is not part of
        // this object.
        journal_.push_back("write " + name_);
        Xml::AddChild(&root, name_.c_str())->SetAttribute("written", "yes");
    }
    void Clear() override { journal_.push_back("clear " + name_); }
    int FindIncomplete() const override { return incompleteGate; }

    GameField* Field() const { return field_; }
    // The answer FindIncomplete gives; a test sets it to choose the result.
    int incompleteGate = -1;

private:
    std::string name_;
    // Not owned: the journal must outlive the feature.
    std::vector<std::string>& journal_;
    GameField* field_;
};

// A decoration with an id, a parent id and a z-level from its attributes.
class FakeDecoration : public FieldDecoration {
public:
    // The name is copied by pointer and length, so it needs no terminating zero and outlives the
    // XML document.
    explicit FakeDecoration(const rapidxml::xml_node<char>& e)
        : kind(e.name(), e.name_size()),
          id(Xml::RapidReadInt(&e, "id")),
          parentId(Xml::RapidReadInt(&e, "id_con")),
          zLevel(Xml::RapidReadInt(&e, "zLevel"))
    {
    }
    void Save(TiXmlElement& parent) const override
    {
        TiXmlElement* e = Xml::AddChild(&parent, kind.c_str());
        e->SetAttribute("id", id);
        e->SetAttribute("id_con", parentId);
        e->SetAttribute("zLevel", zLevel);
    }
    void Reset() override {}
    void Update(float) override {}
    void Activate(const Message&) override {}
    void MouseMove(const IPoint&) override {}
    void MouseDown(const IPoint&) override {}
    void SetClickMessage(const std::string&) override {}
    void DrawTransformed() override {}
    void DrawEditorInfo() override {}
    void UpdateVisibility(float, float) override {}
    bool IsVisible() const override { return true; }
    IRect GetRect() const override { return IRect(); }
    IRect GetBoundingRect() const override { return IRect(); }
    void MoveTo(const IPoint&) override {}
    void ReleaseResources() override {}
    void UploadResources() override { ++uploads; }
    void SetParent(const std::shared_ptr<FieldDecoration>& p) override { parent = p; }
    void ClearParent() override { parent.reset(); }
    std::shared_ptr<FieldDecoration> Select() override { return nullptr; }
    std::shared_ptr<FieldDecoration> Deselect() override { return nullptr; }
    // Zero means no id yet; an id that is already set is kept. The counter is shared by all
    // instances and runs on for the whole process, so the first id given out is 101 and later ones
    // depend on what ran before.
    void EnsureId() override
    {
        static int counter = 100;
        if (id == 0)
            id = ++counter;
    }
    int GetId() const override { return id; }
    int GetParentId() const override { return parentId; }
    int GetZLevel() const override { return zLevel; }
    void SetZLevelFromKey(char) override {}
    float GetScale() const override { return 1; }
    void SetScaleFromSlider(float) override {}
    float GetScaleSliderPos() const override { return 0; }
    float GetDepth() const override { return depth; }
    void SetDepth(float d) override
    {
        depth = d;
        ++depthsSet;
    }
    float GetAngle() const override { return 0; }
    void SetAngle(float) override {}
    bool IsMirrored() const override { return false; }
    void ToggleMirror() override {}
    void CycleRadius() override {}
    void SetTintColor(const Color& c) override { tint = c; }

    std::string kind;
    int id, parentId, zLevel;
    // Weak, so a link does not keep the parent alive; lock it before use.
    std::weak_ptr<FieldDecoration> parent;
    Color tint;
    float depth = 0.25f;
    // Counts every SetDepth call, even one that repeats the same depth.
    int depthsSet = 0;
    int uploads = 0;
};

}  // namespace fieldtest
