#include "tools/editors/EditorOffers.h"

#include "tools/editors/FaerieEditor.h"
#include "tools/editors/MorphingEditor.h"
#include "tools/editors/MorphingGrid.h"
#include "tools/editors/OrlekTestWidget.h"
#include "tools/editors/RyushkaSelect.h"
#include "tools/editors/TestWidget.h"

Core::TypeOffers<Core::WidgetFactory> EditorWidgetOffers()
{
    using F = Core::WidgetFactory;
    return {
        {"MorphingEditor", &F::Make<MorphingEditor>},
        {"MorphingGrid", &F::Make<MorphingGrid>},
        {"RyushkaSelect", &F::Make<RyushkaSelect>},
        {"OrlekTestWidget", &F::Make<OrlekTestWidget>},
        {"TestWidget", &F::Make<TestWidget>},
        {"FaerieEditor", &F::Make<FaerieEditor>},
    };
}
