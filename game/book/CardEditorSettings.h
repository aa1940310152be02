#pragma once
// The level editor's per-card mosaic values ("light", "dark"), keyed by the
// card's file name. The book reads them when it is built and writes them back,
// every card of its list included, when it goes.

#include <map>
#include <string>

class CardEditorSettings {
public:
    // The disk copy when one exists, else the packs. A missing or broken file
    // gives empty maps; a record without "idCard" is skipped and a missing
    // value reads 0.1, each logged once per file.
    void Load(const std::string& fileName);
    // Light and dark of an idCard not yet known become 0.1.
    void AddCard(int index, const std::string& idCard);
    // Of the card's idCard; an unknown card reads 0 and is then known.
    float GetLight(int index);
    float GetDark(int index);
    // Written safely to the name it was loaded from; false (and one log line
    // from the safe write) when it cannot be.
    bool Save() const;
    // The document Save writes.
    std::string ToText() const;

    const std::string& GetFileName() const { return fileName_; }
    const std::map<std::string, float>& GetLights() const { return light_; }
    const std::map<std::string, float>& GetDarks() const { return dark_; }

private:
    std::string fileName_ = "Cards/!EditorSettings.xml";
    std::map<int, std::string> cards_;
    std::map<std::string, float> light_;
    std::map<std::string, float> dark_;
};
