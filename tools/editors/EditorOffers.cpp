#include "tools/editors/EditorOffers.h"

#include "tools/editors/EditorFileList.h"
#include "tools/editors/GameMapEditor.h"
#include "tools/editors/LevelPalettes.h"

Core::TypeOffers<Core::WidgetFactory> EditorWidgetOffers()
{
    using F = Core::WidgetFactory;
    return {
        // The level editor's dialogs.
        {"EditorFileList", &F::Make<EditorFileList>},
        {"ChipSelecter", &F::Make<ChipSelecter>},
        {"RecSelecter", &F::Make<RecSelecter>},
        {"RemoteBarriersSelecter", &F::Make<RemoteBarriersSelecter>},
        {"TubeSelecter", &F::Make<TubeSelecter>},
        {"GameMapEditor", &F::Make<GameMapEditor>},
    };
}
