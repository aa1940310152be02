#pragma once
// Squares that tell the level's scripts when the energy reaches them: the
// first time channel-0 energy stands on one, the message "LuaField" with its
// text is queued for the top layer's handler. Each text is posted at most
// once per level.

#include <memory>
#include <string>
#include <vector>

#include "foundation/IPoint.h"
#include "game/field/FieldFeatureCollection.h"

class GameField;

class LuaField {
public:
    // True when it posted its message.
    bool Update();
    std::string GetMessage() const { return onEnergyMessage; }
    // p in field pixels.
    bool HitTest(const IPoint& p) const;
    void DrawEditor() const;
    void SaveToXml(TiXmlElement& parent) const;

    IPoint position{-1, -1};
    GameField* field = nullptr;
    std::string onEnergyMessage;
    bool editorSelected = false;
    bool triggered = false;
};

class LuaFields : public FieldFeatureCollection {
public:
    static constexpr const char* kElement = "LuaFields";
    // triggered, the text's length, the position; the text follows the length.
    static constexpr std::size_t kRecordSize = 1 + 4 + 8;
    static constexpr int kTool = 26;

    explicit LuaFields(GameField* field) : field_(field) {}

    void LoadFromXml(const rapidxml::xml_node<char>& root);
    void SaveToXml(TiXmlElement& root) const;
    // False, with a log line and nothing written, when a text is too long for
    // the state file's reader.
    bool SaveState(FieldStateWriter& out) const override;
    bool LoadState(FieldStateReader& in) override;
    void UpdateAll();
    void SetTriggeredByText(const std::string& text);
    void ResetState();
    void Clear() override;
    void Add(std::unique_ptr<LuaField> luaField);

    // Editor, p in field pixels, cell the board cell under it.
    void SelectAt(const IPoint& p, const IPoint& cell);
    void MoveHeld(const IPoint& cell);
    void DeleteAt(const IPoint& p);
    void EditSelectedMessage() override;
    void SetSelectedMessage(const std::string& text);

    // The feature seam.
    void ReadLevelElement(const rapidxml::xml_node<char>& root) override { LoadFromXml(root); }
    void WriteLevelElement(TiXmlElement& root) const override { SaveToXml(root); }
    void ResetForTestRun() override { ResetState(); }
    void ResetToEditState() override { ResetState(); }
    void Update(float dt) override;
    void Draw(FeatureDrawPass pass) override;
    bool EditorMouseDown(const IPoint& cell, const FPoint& p, int tool, bool rightButton) override;
    void EditorMouseMove(const IPoint& cell, const FPoint& p, int tool) override;
    void EditorMouseUp(const IPoint& cell, const FPoint& p, int tool) override;
    void SetClickMessage(const std::string& text) override { SetSelectedMessage(text); }

    const std::vector<std::unique_ptr<LuaField>>& Items() const { return items_; }
    LuaField* Held() const { return held_; }
    LuaField* Selected() const { return selected_; }

private:
    GameField* field_;
    std::vector<std::unique_ptr<LuaField>> items_;
    LuaField* held_ = nullptr;
    LuaField* selected_ = nullptr;
};
