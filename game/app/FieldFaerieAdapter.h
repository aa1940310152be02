#pragma once
// Fills the field's faerie seam with the registered field faerie widget.

struct FieldServices;

void InstallFieldFaerieWidget(FieldServices& services);
