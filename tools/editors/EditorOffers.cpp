#include "tools/editors/EditorOffers.h"

#include "tools/editors/MorphingEditor.h"
#include "tools/editors/MorphingGrid.h"

Core::TypeOffers<Core::WidgetFactory> EditorWidgetOffers()
{
    using F = Core::WidgetFactory;
    return {
        {"MorphingEditor", &F::Make<MorphingEditor>},
        {"MorphingGrid", &F::Make<MorphingGrid>},
    };
}
