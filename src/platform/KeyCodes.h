#pragma once
// Keys as the Windows virtual-key codes the engine and the scripts use.

namespace Platform {

// The virtual-key code of an SDL keycode; 0 for keys the game has no code for.
int VirtualKeyFromSdl(int sdlKeycode);

// Whether the key with this virtual-key code is held now (Shift, Control and
// Alt of either side included; 162 and 163 the left and the right Control).
bool IsVirtualKeyHeld(int virtualKey);

}  // namespace Platform
