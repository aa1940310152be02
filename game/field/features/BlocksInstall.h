#pragma once

struct FieldServices;

// Fills the field's blocks slot with the blocks puzzles.
void InstallBlocksPuzzles(FieldServices& services);
