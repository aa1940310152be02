#pragma once
// The game cursor's mode, which the quest objects choose and the game's
// application shows: 0 normal, 1 "cursor_take", 2 "cursor_finger",
// 3 "cursor_gear". The start-up fills the hook; until then nothing changes.

#include <functional>

namespace Quest {

void SetCursorModeHook(std::function<void(int mode)> hook);
void SetCursorMode(int mode);

}  // namespace Quest
