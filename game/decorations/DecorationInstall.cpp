/*
 * Points the services' CreateRyushka hook at the free CreateRyushka function, whose result becomes
 * a FieldDecoration pointer.
 */
#include "game/decorations/DecorationInstall.h"

#include "game/decorations/Ryushka.h"
#include "game/field/FieldServices.h"

void InstallDecorations(FieldServices& services)
{
    services.CreateRyushka = [](const rapidxml::xml_node<char>& element) -> std::shared_ptr<FieldDecoration> {
        return CreateRyushka(element);
    };
}
