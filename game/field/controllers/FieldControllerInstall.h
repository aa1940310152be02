#pragma once
// Installs this library's kinds into the field's services: their creator
// slots and their restorers.

struct FieldServices;

void InstallFieldControllers(FieldServices& services);
