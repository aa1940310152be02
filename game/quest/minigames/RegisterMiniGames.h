#pragma once

namespace Quest {

// The minigames' slots of the item class table.
void RegisterMiniGames();

}  // namespace Quest
