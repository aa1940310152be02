#pragma once
// Fills the field's decoration seam with the decoration kinds.

struct FieldServices;

void InstallDecorations(FieldServices& services);
