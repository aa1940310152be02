#pragma once
// Writes one level's map decorations into "GameMaps.xml": the file is read as
// the field reads it (the disk copy first), only that level's "Map" changes,
// and the text is written safely. A file that is missing or broken is not
// written: a new document would lose every other level's maps.

#include <string>
#include <vector>

#include "game/field/GameMaps.h"

namespace GameMapsWriter {

// The first "Map" of the level is emptied (else one is appended at the end)
// and takes one "Texture" per decoration, in order.
void ReplaceLevelMap(TiXmlElement& root, const std::string& level, const std::vector<MapDecoration>& decorations);

// False, with one log line, when nothing was written.
bool WriteLevelMap(const std::string& level, const std::vector<MapDecoration>& decorations);

}  // namespace GameMapsWriter
