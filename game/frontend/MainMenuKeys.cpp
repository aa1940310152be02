// The main menu's developer keys and its button editor.
// To be filled by the menu's message side (branch menu88b).

#include "game/frontend/MainMenu.h"
