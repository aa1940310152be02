#pragma once
// Squares whose chip colour the level fixes: every (re)start of the level
// gives them the chip of their colour, an index into the level's chip set.

#include <vector>

#include "game/field/FieldFeatureCollection.h"

class GameField;
struct Square;

namespace Render {
class Texture;
}

class PreInstalledChips : public FieldFeatureCollection {
public:
    static constexpr const char* kElement = "PreInstalledChips";
    static constexpr int kTool = 21;

    struct Entry {
        int x = 0;
        int y = 0;
        int color = 0;
    };

    explicit PreInstalledChips(GameField* field);

    // Applies each entry while reading it.
    void LoadFromXml(const rapidxml::xml_node<char>& root);
    // Nothing when the list is empty.
    void SaveToXml(TiXmlElement& root) const;
    // Entries whose colour is no index of the chip set are left out, with one
    // log line per level.
    void Apply() override;
    // The editor's erase: a set `preinstalled` flag is cleared, else the
    // square's entries go. Returns true.
    bool Erase(int col, int row);
    void EditorClick(int col, int row, bool shift);
    void CycleColor(int step);
    void DrawEditor() const;
    void DrawCursor() const;

    // The feature seam.
    void ReadLevelElement(const rapidxml::xml_node<char>& root) override { LoadFromXml(root); }
    void WriteLevelElement(TiXmlElement& root) const override { SaveToXml(root); }
    void Clear() override;
    void ResetForTestRun() override { Apply(); }
    void Draw(FeatureDrawPass pass) override;
    bool EditorMouseDown(const IPoint& cell, const FPoint& p, int tool, bool rightButton) override;
    void EditorMouseWheel(const IPoint& cell, int delta) override;
    void EraseSquareLink(int col, int row) override { Erase(col, row); }

    const std::vector<Entry>& Entries() const { return entries_; }
    int currentColor = 1;

private:
    bool ApplyEntry(const Entry& entry);
    Render::Texture* ChipTexture() const;
    void ReportBadColour(const Entry& entry);

    GameField* field_;
    std::vector<Entry> entries_;
    Render::Texture* chips_ = nullptr;
    // The level whose bad colour was reported; one line per level.
    std::string reportedLevel_;
    bool reported_ = false;
};
