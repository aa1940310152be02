#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TiXmlElement;

// One entry of a level table.
struct LevelInfo {
    std::string levelName;
    std::int32_t style = 0;  // the field's visual style
    float startEnergySpeed = 0.0f;
};

// The level tables of the path and of the bonus map, with their bonus
// factors and the hint delays both maps share.
class LevelTables {
public:
    static constexpr int kEntries = 64;
    static constexpr int kPathLevels = 64;
    static constexpr int kBonusLevels = 32;
    static constexpr float kDefaultHintDelay = 10.0f;

    // One map: 64 entries (the bonus map uses 0 .. 31), a factor row per level
    // number and the name-to-number map.
    class Table {
    public:
        // levels: the numbers a file may give; elementSize: levels per element,
        // the style of a level without one being number / elementSize.
        Table(int levels, int elementSize);

        // Names "", style index / 4, speed 0; factors 1.
        void Reset();
        // The entry of the index clamped to 0 .. 63.
        const LevelInfo& Entry(int index) const;
        // The first index from 0 up whose entry has the name, or -1.
        int FindIndex(const std::string& name) const;
        // The number the map gives the name, or -1.
        int NumberOf(const std::string& name) const;
        bool HasLevel(int number) const { return number >= 0 && number < levels_; }
        // Factor k (0 .. 3) of a level the table holds.
        float BonusFactor(int k, int number) const { return factors_[static_cast<std::size_t>(number)][k]; }

    private:
        friend class LevelTables;

        int levels_;
        int elementSize_;
        std::array<LevelInfo, kEntries> entries_;
        std::vector<std::array<float, 4>> factors_;
        std::map<std::string, int> names_;
    };

    LevelTables();

    // Both tables and the hint delays as they are before any file is read.
    void Reset();
    // Reads the "Level" children of the path file's root (the file name only
    // names it in log lines); a level a table cannot hold, or one without a
    // number or a name, is skipped with a log line.
    void ReadPath(const TiXmlElement* root, const std::string& fileName);
    void ReadBonus(const TiXmlElement* root, const std::string& fileName);
    // Resets, then reads both files through the file layer. A file that is
    // missing or does not parse leaves its table at the defaults, with one
    // error line.
    void Load(const std::string& pathFile, const std::string& bonusFile);

    const Table& Path() const { return path_; }
    const Table& Bonus() const { return bonus_; }
    const Table& Of(bool extras) const { return extras ? bonus_ : path_; }
    // The hint delay of a level number 0 .. 63, else 10.
    float HintDelay(int number) const;

private:
    void Read(Table& table, const TiXmlElement* root, const std::string& fileName);

    Table path_;
    Table bonus_;
    std::array<float, kEntries> hintDelays_;
};
