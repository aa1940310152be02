#pragma once
// Stand-ins for the field's seams that the subsystems above it have not
// filled yet. It is test code; the game never installs it. Install fills
// only the slots that are still empty, so a real creator the game installs
// takes their place. The game fills every slot the play tests reach now.

#include "game/field/FieldServices.h"

namespace fieldharness {

// Fills the slots that are still empty.
void InstallDoubles(FieldServices& services);

}  // namespace fieldharness
