#pragma once
// Fills the field's receiver creator and its bomb collection's creator.

struct FieldServices;

void InstallReceiversAndBombs(FieldServices& services);
