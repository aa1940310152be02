#pragma once

struct FieldServices;

// Fills the field's barriers slot with the barriers.
void InstallBarriers(FieldServices& services);
