#pragma once

#include <string>

namespace Core {

// The language of the installation, filled once by the start-up from the
// settings file and read by the file, XML, script and text layers (also from
// loader threads).
class LanguageSettings {
public:
    // The language folder (ends in '/') while it is switched on, else "".
    static std::string GetLanguageFolder();
    static bool HasLanguageFolder();
    static bool SpacesDoNotBreak();
    static int GetCodePage();
    // "English" until set.
    static std::string GetLanguageName();

    // Switches the language folder on. A non-empty folder is stored as given; an
    // empty one keeps the folder text as it was.
    static void SetLanguageFolder(const std::string& folder);
    // Switches the language folder off (the text is kept).
    static void DisableLanguageFolder();
    static void SetSpacesDoNotBreak(bool on);
    static void SetCodePage(int codePage);
    static void SetLanguageName(const std::string& name);
};

}  // namespace Core
