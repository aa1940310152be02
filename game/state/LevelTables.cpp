/*
 * Holds the level data of two maps and fills it from XML over a set of defaults. Load resets
 * everything, then passes the path file and the bonus file through the same Read, which checks a
 * level before storing any of it, so a skipped one changes nothing. Each table has its own
 * entries, factors and names, but the hint delays are one array indexed by number alone, so the
 * level read last sets the delay for both maps. ReadPath and ReadBonus do not reset and write over
 * what is there.
 */
#include "game/state/LevelTables.h"

#include <algorithm>

#include "foundation/FileAccess.h"
#include "foundation/Log.h"
#include "foundation/NumberText.h"
#include "foundation/XmlAttributes.h"

namespace {

constexpr const char* kFactorNames[4] = {"addBonusK0", "addBonusK1", "addBonusK2", "addBonusK3"};

void LogSkipped(const std::string& fileName, const TiXmlElement* level, const std::string& reason)
{
    LogError(fileName + ", line " + IntToString(level->Row()) + ": \"Level\" skipped, " + reason);
}

}  // namespace

LevelTables::Table::Table(int levels, int elementSize)
    : levels_(levels), elementSize_(elementSize), factors_(static_cast<std::size_t>(levels))
{
    Reset();
}

void LevelTables::Table::Reset()
{
    for (int index = 0; index < kEntries; ++index)
        entries_[static_cast<std::size_t>(index)] = LevelInfo{std::string(), index / 4, 0.0f};
    for (auto& row : factors_)
        row.fill(1.0f);
    names_.clear();
}

const LevelInfo& LevelTables::Table::Entry(int index) const
{
    return entries_[static_cast<std::size_t>(std::clamp(index, 0, kEntries - 1))];
}

int LevelTables::Table::FindIndex(const std::string& name) const
{
    // Unnamed entries hold "", so on a reset table FindIndex("") gives 0 while NumberOf("") gives
    // -1. If levels 3 and then 7 are read with the same name, this finds 3 and NumberOf gives 7,
    // the last one stored.
    for (int index = 0; index < kEntries; ++index)
        if (entries_[static_cast<std::size_t>(index)].levelName == name)
            return index;
    return -1;
}

int LevelTables::Table::NumberOf(const std::string& name) const
{
    const auto found = names_.find(name);
    return found == names_.end() ? -1 : found->second;
}

LevelTables::LevelTables() : path_(kPathLevels, 16), bonus_(kBonusLevels, 8) { Reset(); }

void LevelTables::Reset()
{
    path_.Reset();
    bonus_.Reset();
    hintDelays_.fill(kDefaultHintDelay);
}

float LevelTables::HintDelay(int number) const
{
    return number >= 0 && number < kEntries ? hintDelays_[static_cast<std::size_t>(number)] : kDefaultHintDelay;
}

void LevelTables::ReadPath(const TiXmlElement* root, const std::string& fileName) { Read(path_, root, fileName); }

void LevelTables::ReadBonus(const TiXmlElement* root, const std::string& fileName) { Read(bonus_, root, fileName); }

void LevelTables::Read(Table& table, const TiXmlElement* root, const std::string& fileName)
{
    for (const TiXmlElement* level = root ? root->FirstChildElement("Level") : nullptr; level;
         level = level->NextSiblingElement("Level")) {
        int number = 0;
        if (!Xml::HasAttr(level, "number") || !ScanInt(Xml::ReadString(level, "number"), number)) {
            LogSkipped(fileName, level, "it has no \"number\"");
            continue;
        }
        // Has to come before the indexing below: factors_ has one row per allowed number, 32 for
        // the bonus map, although entries_ has 64 in both tables. Number 40 is therefore stored
        // for the path and skipped for the bonus map.
        if (!table.HasLevel(number)) {
            LogSkipped(fileName, level,
                       "its number " + IntToString(number) + " is outside 0 .. " + IntToString(table.levels_ - 1));
            continue;
        }
        if (!Xml::HasAttr(level, "levelName")) {
            LogSkipped(fileName, level, "it has no \"levelName\"");
            continue;
        }
        const auto slot = static_cast<std::size_t>(number);
        LevelInfo& entry = table.entries_[slot];
        entry.levelName = Xml::ReadString(level, "levelName");
        // Without "style", path level 20 gets 20 / 16 = 1 and bonus level 20 gets 20 / 8 = 2; an
        // entry that was never read keeps 20 / 4 = 5 from Reset.
        entry.style = Xml::ReadIntOr(level, "style", number / table.elementSize_);
        // A level read without this attribute gets 8, whereas an entry that was never read stays
        // at 0.
        entry.startEnergySpeed = static_cast<float>(Xml::ReadIntOr(level, "start_energy_speed", 8));
        for (int k = 0; k < 4; ++k)
            table.factors_[slot][k] = Xml::ReadFloatOr(level, kFactorNames[k], 1.0f);
        hintDelays_[slot] = Xml::ReadFloatOr(level, "maybeMoveHintTime", kDefaultHintDelay);
        table.names_[entry.levelName] = number;
    }
}

void LevelTables::Load(const std::string& pathFile, const std::string& bonusFile)
{
    Reset();
    const auto readFile = [this](Table& table, const std::string& fileName) {
        if (!ResourceFileExists(fileName)) {
            LogError("The level table " + fileName + " is missing; its levels keep their defaults");
            return;
        }
        const auto document = Xml::LoadDocument(fileName);
        // A document with an error is dropped whole, even if a root element was parsed before the
        // error.
        if (!document->RootElement() || document->Error()) {
            // The document loader has written its own line for a file that does not parse.
            if (!document->Error())
                LogError("The level table " + fileName + " is empty; its levels keep their defaults");
            return;
        }
        Read(table, document->RootElement(), fileName);
    };
    readFile(path_, pathFile);
    readFile(bonus_, bonusFile);
}
