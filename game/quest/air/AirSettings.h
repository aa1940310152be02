#pragma once
// The Air quest's settings file, read afresh by each object that needs it
// (once for all the objects of a level being built).

#include <memory>

class TiXmlDocument;

namespace Quest {

// "QuestLevels/AirQuest_Settings.xml"; null (the loader logs why) when it is
// missing or does not parse.
std::shared_ptr<const TiXmlDocument> LoadAirSettings();

}  // namespace Quest
