/*
 * Holds the process-wide language settings in one object built on first use. Flags and the code
 * page are atomics and are read without locking, while the two strings are guarded by the mutex
 * and handed out as copies.
 */
#include "foundation/LanguageSettings.h"

#include <atomic>
#include <mutex>

namespace Core {
namespace {

struct Settings {
    std::mutex mutex;
    std::string languageName = "English";
    std::string folder;
    std::atomic<bool> folderOn{false};
    std::atomic<bool> spacesDoNotBreak{false};
    std::atomic<int> codePage{0};
};

Settings& State()
{
    // A function-local static is initialised once even when several threads arrive together, and
    // it is ready for callers that run during static initialisation.
    static Settings settings;
    return settings;
}

}  // namespace

std::string LanguageSettings::GetLanguageFolder()
{
    Settings& s = State();
    if (!s.folderOn)
        return std::string();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.folder;
}

bool LanguageSettings::HasLanguageFolder() { return State().folderOn; }
bool LanguageSettings::SpacesDoNotBreak() { return State().spacesDoNotBreak; }
int LanguageSettings::GetCodePage() { return State().codePage; }

std::string LanguageSettings::GetLanguageName()
{
    Settings& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.languageName;
}

void LanguageSettings::SetLanguageFolder(const std::string& folder)
{
    Settings& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!folder.empty())
        s.folder = folder;
    // Switched on after the text is stored, so a reader that sees the flag set by this call also
    // finds the new folder.
    s.folderOn = true;
}

void LanguageSettings::DisableLanguageFolder() { State().folderOn = false; }
void LanguageSettings::SetSpacesDoNotBreak(bool on) { State().spacesDoNotBreak = on; }
void LanguageSettings::SetCodePage(int codePage) { State().codePage = codePage; }

void LanguageSettings::SetLanguageName(const std::string& name)
{
    Settings& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.languageName = name;
}

}  // namespace Core
