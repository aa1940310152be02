#include "foundation/LanguageSettings.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using Core::LanguageSettings;

// One test: the settings are one process-wide state filled once at start-up.
TEST(LanguageSettingsTest, StartValuesThenWhatStartUpStores)
{
    EXPECT_EQ(LanguageSettings::GetLanguageName(), "English");
    EXPECT_FALSE(LanguageSettings::HasLanguageFolder());
    EXPECT_EQ(LanguageSettings::GetLanguageFolder(), "");
    EXPECT_FALSE(LanguageSettings::SpacesDoNotBreak());
    EXPECT_EQ(LanguageSettings::GetCodePage(), 0);

    // A language whose folder is unknown switches the folder on with the empty text.
    LanguageSettings::SetLanguageFolder("");
    EXPECT_TRUE(LanguageSettings::HasLanguageFolder());
    EXPECT_EQ(LanguageSettings::GetLanguageFolder(), "");

    LanguageSettings::SetLanguageFolder("Russian/");
    LanguageSettings::SetLanguageName("Russian");
    LanguageSettings::SetCodePage(1251);
    LanguageSettings::SetSpacesDoNotBreak(true);
    LanguageSettings::SetLanguageFolder("");  // keeps the folder text

    std::thread loader([] {
        EXPECT_EQ(LanguageSettings::GetLanguageFolder(), "Russian/");
        EXPECT_EQ(LanguageSettings::GetLanguageName(), "Russian");
        EXPECT_EQ(LanguageSettings::GetCodePage(), 1251);
        EXPECT_TRUE(LanguageSettings::SpacesDoNotBreak());
    });
    loader.join();

    LanguageSettings::DisableLanguageFolder();
    EXPECT_FALSE(LanguageSettings::HasLanguageFolder());
    EXPECT_EQ(LanguageSettings::GetLanguageFolder(), "");
}

}  // namespace
