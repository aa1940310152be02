#pragma once

namespace Quest {

// Fills the class table's slots of the Water quest's objects, the magic
// dust and the moving sprite.
void RegisterWaterObjects();

}  // namespace Quest
