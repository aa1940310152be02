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
                                        gameapp_test::Mark("first", "Screen:isLayerOnScreen('MainMenu') and "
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

TEST(RunSample, TheGalleryButtonOpensTheKitGallery)
{
    Installation installation;
    const std::string game = installation.Path("");
    std::filesystem::copy(VANTOREL_SAMPLE_DIR, game,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::filesystem::rename(installation.Path("start.lua"), installation.Path("sample_start.lua"));
    // The press as the button posts it; the check once the screen has had its first frames.
    installation.Write("start.lua",
                       "dofile('sample_start.lua')\nStartLayerHandler(Message('Gallery', 'press'))\n"
                       "function GalleryMark()\n" +
                           gameapp_test::Mark("gallery", "Screen:isLayerOnScreen('KitGallery') and "
                                                         "GUI:getLayer('KitGallery'):getWidget('Profiles'):QueryState("
                                                         "Message('CurrentItem')):getData() ~= '' and "
                                                         "'gallery shown' or 'gallery missing'") +
                           "end\ntimeMachine:doString('GalleryMark()', 20)\n" + gameapp_test::kStopSoon);
    EXPECT_EQ(installation.Run(), 0);
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("gallery")), "gallery shown");
    const std::string log = installation.Log();
    EXPECT_EQ(log.find("LUA: "), std::string::npos) << log;
    EXPECT_EQ(log.find("Unknown widget type"), std::string::npos) << log;
    EXPECT_EQ(log.find("ExtrasButton"), std::string::npos) << log;
    EXPECT_EQ(log.find("Not found text"), std::string::npos) << log;
}

TEST(RunSample, TheVideoScreensShowTheirWidgets)
{
    Installation installation;
    const std::string game = installation.Path("");
    std::filesystem::copy(VANTOREL_SAMPLE_DIR, game,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::filesystem::rename(installation.Path("start.lua"), installation.Path("sample_start.lua"));
    // The screens come at once instead of after the transitions.
    installation.Write("start.lua",
                       "dofile('sample_start.lua')\nShowVideoScreen()\n" +
                           gameapp_test::Mark("video", "Screen:isLayerOnScreen('VideoScreen') and "
                                                       "GUI:getLayer('VideoScreen'):getWidget('SampleVideo') and "
                                                       "'video shown' or 'video missing'") +
                           "ShowMovieScreen()\n" +
                           gameapp_test::Mark("movie", "Screen:isLayerOnScreen('MovieScreen') and "
                                                       "GUI:getLayer('MovieScreen'):getWidget('Movie') and "
                                                       "'movie shown' or 'movie missing'") +
                           gameapp_test::kStopSoon);
    EXPECT_EQ(installation.Run(), 0);
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("video")), "video shown");
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("movie")), "movie shown");
    const std::string log = installation.Log();
    EXPECT_EQ(log.find("LUA: "), std::string::npos) << log;
    EXPECT_EQ(log.find("Unknown widget type: VideoWidget"), std::string::npos) << log;
    EXPECT_EQ(log.find("Unknown widget type: MovieVideoPlayer"), std::string::npos) << log;
    EXPECT_EQ(log.find("FinalSkip"), std::string::npos) << log;
}

}  // namespace

namespace {

TEST(RunSample, ACrossFadeSwapsToTheOtherScreen)
{
    Installation installation;
    std::filesystem::copy(VANTOREL_SAMPLE_DIR, installation.Path(""),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::filesystem::rename(installation.Path("start.lua"), installation.Path("sample_start.lua"));
    const std::string check = gameapp_test::Mark(
        "after", "(Screen:isLayerOnScreen('StockWidgets') and not Screen:isLayerOnScreen('MainMenu') and "
                 "not Screen:isLayerOnScreen('Cross')) and 'swapped' or 'not swapped'");
    installation.Write("start.lua", "dofile('sample_start.lua')\n"
                                    "GUI:LoadLayers('Layers/StockWidgets.xml')\n"
                                    "CrossFadeTo('StockWidgets')\n"
                                    "function CheckSwap()\n" +
                                        check +
                                        "StopApplication()\nend\n"
                                        "timeMachine:doString('CheckSwap()', 1200)\n");
    EXPECT_EQ(installation.Run(), 0) << installation.Log();
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("after")), "swapped");
    const std::string log = installation.Log();
    EXPECT_EQ(log.find("LUA: "), std::string::npos) << log;
    EXPECT_EQ(log.find("Transition layer is missing"), std::string::npos) << log;
}

}  // namespace

namespace {

TEST(RunSample, TheKitScreenOpensFromTheFirstScreenAndItsKeysReachTheScript)
{
    Installation installation;
    std::filesystem::copy(VANTOREL_SAMPLE_DIR, installation.Path(""),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::filesystem::rename(installation.Path("start.lua"), installation.Path("sample_start.lua"));
    // The first screen's "Kit" press, then F5 as the input layer hands it to the layer.
    installation.Write("start.lua",
                       "dofile('sample_start.lua')\n"
                       "StartLayerHandler(Message('Kit', 'press'))\n"
                       "GUI:getLayer('WidgetKit'):getWidget('KitKeys'):AcceptMessage(Message('KeyPress', '-116'))\n"
                       "function CheckKit()\n" +
                           gameapp_test::Mark("kit", "Screen:isLayerOnScreen('WidgetKit') and 'kit shown' or "
                                                     "'kit missing'") +
                           "StopApplication()\nend\n"
                           "timeMachine:doString('CheckKit()', 300)\n");
    EXPECT_EQ(installation.Run(), 0) << installation.Log();
    EXPECT_EQ(gameapp_test::ReadText(installation.Path("kit")), "kit shown");
    const std::string log = installation.Log();
    EXPECT_EQ(log.find("LUA: "), std::string::npos) << log;
    EXPECT_EQ(log.find("Unknown widget type"), std::string::npos) << log;
    EXPECT_NE(log.find("WidgetKit: KitRefresh"), std::string::npos) << log;
    EXPECT_NE(log.find("WidgetKit: note F5 pressed"), std::string::npos) << log;
}

}  // namespace
