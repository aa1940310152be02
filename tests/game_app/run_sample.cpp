// The sample installation started headless, its own start script checked.

#include "installation_support.h"

#include <gtest/gtest.h>

namespace {

using gameapp_test::Installation;

TEST(RunSample, TheSampleStartsShowsItsFirstLayerAndStops)
{
    Installation installation;
    const std::string game = installation.Path("");
    std::filesystem::copy(VANTOREL_SAMPLE_DIR, game,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::filesystem::rename(installation.Path("start.lua"), installation.Path("sample_start.lua"));
    installation.Write("start.lua", "dofile('sample_start.lua')\n" +
                                        gameapp_test::Mark("first", "Screen:isLayerOnScreen('Start') and "
                                                                    "'Start on screen' or 'Start missing'") +
                                        gameapp_test::kStopSoon);

    EXPECT_EQ(installation.Run(), 0);
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("first")), "Start on screen");
    const std::string log = installation.Log();
    EXPECT_NE(log.find("Application shutdown!"), std::string::npos);
    EXPECT_EQ(log.find("LUA: "), std::string::npos) << log;
    EXPECT_NE(log.find("Random draws: "), std::string::npos) << log;
    EXPECT_NE(log.find("Player: "), std::string::npos) << log;
    EXPECT_EQ(log.find("Not found text"), std::string::npos) << log;
}

}  // namespace
