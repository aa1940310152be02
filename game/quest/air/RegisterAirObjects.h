#pragma once

namespace Quest {

// Fills the class table's slots of the Air quest's objects and the butterflies.
void RegisterAirObjects();

}  // namespace Quest
