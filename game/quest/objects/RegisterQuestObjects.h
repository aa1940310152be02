#pragma once

namespace Quest {

// Fills the class table's slots of the simple items, the Fire jar, shelf and
// mouse, the pendulums and the Earth bugs.
void RegisterQuestObjects();

}  // namespace Quest
