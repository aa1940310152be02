#include "game/quest/air/AirSettings.h"

#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"

namespace Quest {

std::unique_ptr<TiXmlDocument> LoadAirSettings() { return Xml::LoadDocument("QuestLevels/AirQuest_Settings.xml"); }

}  // namespace Quest
