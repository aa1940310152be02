/*
 * Holds the hook in a function's static, so it is built on first use even when set during static
 * initialisation.
 */
#include "game/quest/QuestCursor.h"

#include <utility>

namespace Quest {

namespace {

std::function<void(int)>& Hook()
{
    static std::function<void(int)> hook;
    return hook;
}

}  // namespace

void SetCursorModeHook(std::function<void(int mode)> hook) { Hook() = std::move(hook); }

void SetCursorMode(int mode)
{
    if (Hook())
        Hook()(mode);
}

}  // namespace Quest
