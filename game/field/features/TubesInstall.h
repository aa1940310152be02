#pragma once

struct FieldServices;

// Fills the field's tubes slot with the tubes puzzles.
void InstallTubesPuzzles(FieldServices& services);
