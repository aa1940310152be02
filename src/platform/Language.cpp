#include "platform/Language.h"

#include <cstdlib>
#include <cstring>

namespace Platform {

namespace {

struct LanguageFolder {
    const char* language;
    const char* folder;
};

// Languages with a folder of their own; Norwegian and the languages Windows
// groups with Croatian share folders.
constexpr LanguageFolder kFolders[] = {
    {"ar", "ar/"}, {"bg", "bg/"}, {"zh", "zh/"}, {"cs", "cs/"}, {"da", "da/"}, {"de", "de/"},
    {"el", "el/"}, {"es", "es/"}, {"fi", "fi/"}, {"fr", "fr/"}, {"he", "he/"}, {"iw", "he/"},
    {"hu", "hu/"}, {"it", "it/"}, {"ja", "ja/"}, {"ko", "ko/"}, {"nl", "nl/"}, {"no", "no/"},
    {"nb", "no/"}, {"nn", "no/"}, {"pl", "pl/"}, {"pt", "pt/"}, {"ro", "ro/"}, {"ru", "ru/"},
    {"hr", "hr/"}, {"sr", "hr/"}, {"bs", "hr/"}, {"sk", "sk/"}, {"sv", "sv/"}, {"tr", "tr/"},
    {"uk", "uk/"}, {"sl", "sl/"},
};

}  // namespace

std::string LanguageFolderForLocale(const std::string& locale) {
    // The language is what comes before the territory, code set or modifier.
    std::string language = locale.substr(0, locale.find_first_of("_.@-"));
    for (char& c : language)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (const LanguageFolder& entry : kFolders)
        if (language == entry.language) return entry.folder;
    return "";
}

std::string DetectUserLanguageFolder() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string locale = value;
        // LANGUAGE is a list of preferences separated by colons.
        locale = locale.substr(0, locale.find(':'));
        if (!locale.empty()) return LanguageFolderForLocale(locale);
    }
    return "";
}

}  // namespace Platform
