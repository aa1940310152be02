/*
 * Checks how a locale name becomes the name of a language folder, and which environment variable
 * supplies that name. An empty result means that no language folder applies.
 */
#include "platform/Language.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(Language, LocaleNamesMapToTheGamesFolders) {
    // Only the language part counts, in either case: region, encoding and modifier are dropped, so
    // RU_ru gives ru/. Several languages can share a folder, as nb, nn and no do.
    const struct {
        const char* locale;
        const char* folder;
    } cases[] = {
        {"fr_FR.UTF-8", "fr/"}, {"de", "de/"}, {"pt_BR.UTF-8@latin", "pt/"}, {"RU_ru", "ru/"},
        {"nb_NO.UTF-8", "no/"}, {"nn", "no/"}, {"no_NO", "no/"}, {"sr_RS@latin", "hr/"},
        {"bs_BA", "hr/"}, {"hr_HR", "hr/"}, {"he_IL", "he/"}, {"zh-CN", "zh/"},
        {"uk_UA.KOI8-U", "uk/"}, {"sl_SI", "sl/"},
        // English and languages without a folder give none.
        {"en_US.UTF-8", ""}, {"C", ""}, {"C.UTF-8", ""}, {"POSIX", ""}, {"et_EE", ""}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.folder, Platform::LanguageFolderForLocale(c.locale)) << c.locale;
}

class LanguageEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kNames) unsetenv(name);
    }
    void TearDown() override {
        for (const char* name : kNames) unsetenv(name);
        // Leaves a fixed locale for later tests rather than the values found at the start.
        setenv("LC_ALL", "C.UTF-8", 1);
    }
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
};

TEST_F(LanguageEnvironment, FirstSetVariableWinsInTheOrderLanguageLcAllLcMessagesLang) {
    EXPECT_EQ("", Platform::DetectUserLanguageFolder());
    setenv("LANG", "it_IT.UTF-8", 1);
    EXPECT_EQ("it/", Platform::DetectUserLanguageFolder());
    setenv("LC_MESSAGES", "es_ES", 1);
    EXPECT_EQ("es/", Platform::DetectUserLanguageFolder());
    setenv("LC_ALL", "", 1);  // set but empty counts as unset
    EXPECT_EQ("es/", Platform::DetectUserLanguageFolder());
    // C is a real value, so it ends the search and gives no folder, although LC_MESSAGES still
    // names Spanish.
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ("", Platform::DetectUserLanguageFolder());
    // LANGUAGE may hold a list; its first entry decides here.
    setenv("LANGUAGE", "pl:de", 1);
    EXPECT_EQ("pl/", Platform::DetectUserLanguageFolder());
}

}  // namespace
