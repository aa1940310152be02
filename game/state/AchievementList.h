#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/state/AchievementItem.h"

// One profile's achievements, by name (iterated in name order), built from
// the installation's "Achievements_settings.xml"; their counters are kept in
// the profile's "Achievements" element of the player file.
//
// A settings file that is missing or does not parse gives an empty list (and
// one error line); the counters read then are kept as they are and written
// back, so a broken installation loses no progress. Only a name that a
// readable settings file lacks is dropped.
class AchievementList {
public:
    using Items = std::map<std::string, std::unique_ptr<AchievementItem>>;

    AchievementList();
    ~AchievementList();
    AchievementList(AchievementList&&) noexcept;
    AchievementList& operator=(AchievementList&&) noexcept;

    // Drops every item and counter and builds the items afresh from the
    // settings file, every counter at 0.
    void Load();
    // The counters of the element's "DataElem" children; names the list does
    // not hold are skipped. A null element reads nothing.
    void LoadProgress(const TiXmlElement* element);
    // One "DataElem" with "name" and "value" per counter above 0, name order.
    void SaveProgress(TiXmlElement* element) const;

    bool Contains(const std::string& name) const { return items_.count(name) != 0; }
    AchievementItem* Find(const std::string& name);
    const AchievementItem* Find(const std::string& name) const;
    // The new level the value reached (1 to 3), else -1; -1 for a name not held.
    int Update(const std::string& name, int value);
    // The reached level (0 to 3); 0 for a name not held.
    int GetLevel(const std::string& name) const;
    const Items& GetItems() const { return items_; }
    // Counters kept by name while the settings could not be read.
    const std::map<std::string, int>& GetKeptCounters() const { return kept_; }

    // The names in the settings file's order, shared by every profile: built
    // by the first list loaded, rebuilt only when a list holds another number
    // of items.
    static std::vector<std::string> GetDisplayOrder();

    // The settings file, "Achievements_settings.xml" of the working folder
    // unless set. An empty path turns the builder off: lists stay empty and
    // keep their counters by name, without an error line.
    static void SetSettingsFile(const std::string& path);
    static std::string GetSettingsFile();

private:
    Items items_;
    std::map<std::string, int> kept_;
    bool settingsRead_ = false;
};
