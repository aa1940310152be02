// The player's name comes through a seam: #include "game/state/IGameInfo.h" is not needed.
#include "gui/TextMarkup.h"
#include "render/game_view.h"
#include <gamepad/state.h>
