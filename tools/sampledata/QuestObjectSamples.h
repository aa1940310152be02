#pragma once

#include <string>

namespace sampledata {

// The pictures of the quest scenes' smaller mechanisms ("textures/quest/*/
// obj_*"): the Fire jar's parts, lid and shelf; the Air lever, stone, lids,
// flickering picture and crystal; the Earth pad, lid, pendulums, key, bug
// glow and trail; the Water pad; and the Fire mouse's three streamed
// animations ("animations/quest/obj_mouse_*.anim"). Returns the number of
// files that failed.
int WriteQuestObjectSamples(const std::string& installation);

}  // namespace sampledata
