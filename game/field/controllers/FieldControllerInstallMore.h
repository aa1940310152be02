#pragma once
// Installs the bonus, reshuffle, hint, mover and text kinds: their creator
// slots and the restorers of the five that keep state.

struct FieldServices;

void InstallBonusAndTextControllers(FieldServices& services);
