#include "game/state/IGameInfo.h"
#include "gui/TText.h"
#include "gui/TextMarkup.h"
#include "render/ResourceManagerImpl.h"

bool ExpandTextReferences(std::string& text)
{
    bool dynamic = ExpandMarkedReferences(text, '#', [](const std::string& name) {
        IGameInfo* info = IGameInfo::Instance();
        return info ? info->getProperty(name, std::string()) : std::string();
    });
    ExpandMarkedReferences(text, '%', [&dynamic](const std::string& id) {
        // Held while it is read, so a ClearTexts meanwhile does not pull it away.
        const std::shared_ptr<TText> entry = Core::resourceManager.GetSharedText(id);
        if (entry->IsDynamic())
            dynamic = true;
        return entry->GetMarkup();
    });
    return dynamic;
}
