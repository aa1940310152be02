#pragma once

namespace Quest {

// Fills the item factory's class table with every class built so far; runs
// its lines once, however often it is called.
void RegisterItemClasses();

}  // namespace Quest
