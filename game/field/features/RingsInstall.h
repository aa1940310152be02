#pragma once

struct FieldServices;

// The field's rings puzzles.
void InstallRingsPuzzles(FieldServices& services);
