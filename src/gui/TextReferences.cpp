#include "gui/TText.h"
#include "gui/TextMarkup.h"
#include "render/ResourceManagerImpl.h"

#include <mutex>
#include <utility>

namespace {

// A leaf lock: texts are laid out on loader threads too. The source is copied
// out and called without it, as it takes the property store's own lock.
std::mutex g_sourceMutex;

TextPropertySource& Source()
{
    static TextPropertySource source;
    return source;
}

TextPropertySource CurrentSource()
{
    std::lock_guard<std::mutex> lock(g_sourceMutex);
    return Source();
}

}  // namespace

TextPropertySource SetTextPropertySource(TextPropertySource source)
{
    std::lock_guard<std::mutex> lock(g_sourceMutex);
    return std::exchange(Source(), std::move(source));
}

bool ExpandTextReferences(std::string& text)
{
    const TextPropertySource properties = CurrentSource();
    bool dynamic = ExpandMarkedReferences(text, '#', [&properties](const std::string& name) {
        return properties ? properties(name) : std::string();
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
