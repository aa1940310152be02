#pragma once
// The Air quest's settings file, read afresh by each object that needs it.

#include <memory>

class TiXmlDocument;

namespace Quest {

// "QuestLevels/AirQuest_Settings.xml"; null (the loader logs why) when it is
// missing or does not parse.
std::unique_ptr<TiXmlDocument> LoadAirSettings();

}  // namespace Quest
