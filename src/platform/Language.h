#pragma once
// The language folder of the user's interface language.

#include <string>

namespace Platform {

// The folder ("fr/", "de/" ...) of a POSIX locale name ("fr_FR.UTF-8",
// "pt_BR", "nb"); "" for C, POSIX, English and languages the game has no
// folder for.
std::string LanguageFolderForLocale(const std::string& locale);

// From the first of LANGUAGE (its first entry), LC_ALL, LC_MESSAGES and LANG
// that is set and not empty.
std::string DetectUserLanguageFolder();

}  // namespace Platform
