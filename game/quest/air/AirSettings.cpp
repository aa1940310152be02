/*
 * Fetches the Air quest's settings document by handing one fixed path to the XML loader.
 */
#include "game/quest/air/AirSettings.h"

#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"

namespace Quest {

std::shared_ptr<const TiXmlDocument> LoadAirSettings()
{
    return Xml::LoadSharedDocument("QuestLevels/AirQuest_Settings.xml");
}

}  // namespace Quest
