// The sample's book run headless with "--mode=book": the book's layer comes on
// screen with every setting, picture and text it names, the faerie widget's
// layer is loaded beside it and never pushed, and the editor values the book
// writes back leave the installation's copy as it was. It opens on the page
// of the player's card.

#include "installation_support.h"

#include <gtest/gtest.h>

namespace {

using gameapp_test::Installation;

TEST(BookSample, TheBookModeShowsTheBookCleanly)
{
    Installation installation;
    std::string settings = gameapp_test::ReadText(std::string(VANTOREL_SAMPLE_DIR) + "/Settings.xml");
    const std::string splashes = "numOfSplashes=\"3\"";
    if (const std::size_t at = settings.find(splashes); at != std::string::npos)
        settings.replace(at, splashes.size(), "numOfSplashes=\"0\"");
    installation.CopySample(settings);
    const std::string editorValues = gameapp_test::ReadText(installation.Path("Cards/!EditorSettings.xml"));
    std::filesystem::rename(installation.Path("start_book.lua"), installation.Path("sample_book.lua"));
    installation.Write(
        "start_book.lua",
        "dofile('sample_book.lua')\n"
        "function CheckBook()\n" +
            gameapp_test::Mark("shown", "Screen:isLayerOnScreen('BookLayer') and not Screen:isLayerOnScreen('FaerieLayer')"
                                        " and GUI:getLayer('FaerieLayer') and 'shown' or 'missing'") +
            gameapp_test::Mark("page", "gameInfo:GetLocalInt('BookState') .. ' ' .. gameInfo:GetLocalInt('BookCard')") +
            "StopApplication()\nend\n"
            "timeMachine:doString('CheckBook()', 600)\n");
    EXPECT_EQ(installation.Run({"--mode=book"}), 0) << installation.Log();
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("shown")), "shown");
    // The sample's Guest, at level 12 with no quest due, on card 3's page.
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("page")), "2 3");
    const std::string log = installation.Log();
    for (const char* bad : {"LUA: ", "ERROR", "Unknown widget type", "Not found text", "not found", "Image not found",
                            "read as empty", "BookWidget:"})
        EXPECT_EQ(log.find(bad), std::string::npos) << bad << "\n" << log;
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("Cards/!EditorSettings.xml")), editorValues)
        << "the committed values are what the book writes";
}

}  // namespace
