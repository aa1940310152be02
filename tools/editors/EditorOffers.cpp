/*
 * Builds, on each call, a table that pairs a widget type name with the function that makes such a
 * widget.
 */
#include "tools/editors/EditorOffers.h"

#include "tools/editors/FaerieEditor.h"
#include "tools/editors/FloatImageWidget.h"
#include "tools/editors/EditorFileList.h"
#include "tools/editors/GameMapEditor.h"
#include "tools/editors/LevelPalettes.h"
#include "tools/editors/MorphingEditor.h"
#include "tools/editors/MorphingGrid.h"
#include "tools/editors/OrlekTestWidget.h"
#include "tools/editors/RyushkaSelect.h"
#include "tools/editors/TestWidget.h"

Core::TypeOffers<Core::WidgetFactory> EditorWidgetOffers()
{
    using F = Core::WidgetFactory;
    // In every row the string repeats the class name, and the compiler does not compare the two: a
    // misspelt string still compiles, while a misspelt class does not. A new widget needs its
    // header above as well as a row here.
    return {
        // The level editor's dialogs.
        {"EditorFileList", &F::Make<EditorFileList>},
        {"ChipSelecter", &F::Make<ChipSelecter>},
        {"RecSelecter", &F::Make<RecSelecter>},
        {"RemoteBarriersSelecter", &F::Make<RemoteBarriersSelecter>},
        {"TubeSelecter", &F::Make<TubeSelecter>},
        {"GameMapEditor", &F::Make<GameMapEditor>},
        {"MorphingEditor", &F::Make<MorphingEditor>},
        {"MorphingGrid", &F::Make<MorphingGrid>},
        {"RyushkaSelect", &F::Make<RyushkaSelect>},
        {"OrlekTestWidget", &F::Make<OrlekTestWidget>},
        {"TestWidget", &F::Make<TestWidget>},
        {"FloatImageWidget", &F::Make<FloatImageWidget>},
        {"FaerieEditor", &F::Make<FaerieEditor>},
    };
}
