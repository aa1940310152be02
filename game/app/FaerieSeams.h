#pragma once
// The faerie characters joined to the seams below them: the faerie factory of
// the application, the layered scenes' faerie, the transitions' hook, the
// field's current faerie and the script steps of the class "Faerie".

struct FieldServices;

// Before the application is built.
void InstallFaerieFactory();
// Once the faeries exist, and taken out again before they go.
void InstallFaerieSeams();
void RemoveFaerieSeams();
void InstallFaerieFieldSeam(FieldServices& services);
// "DebuggingFaerie, Faerie" and the four faerie globals.
void SetFaerieScriptRegistrars();
