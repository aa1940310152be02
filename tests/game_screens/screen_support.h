/*
 * Builds a complete small world for the achievements screen on disk and in the global managers,
 * then takes it down again. SetUp runs in a fixed order: widget types, font and pictures first,
 * then the settings and text files, and last the GameInfo, whose loading builds the profiles'
 * achievement lists from those settings. Tests create widgets from XML that names the pictures and
 * tell them apart by reading pixels back, as each picture has one flat colour.
 */
#pragma once
// What the achievements-screen tests share: the widget-kit fixture with the
// screen's types registered, solid pictures under the plate ids, a settings
// file and a player file whose profile "Ann" holds the counters, and the
// caption texts.

#include "game_widgets/kit_support.h"

#include <filesystem>
#include <fstream>

#include "foundation/files_fixture.h"
#include "game/state/AchievementList.h"
#include "game/state/Achievements.h"
#include "game/state/GameInfo.h"
#include "game/state/screens/AchievementScreenOffers.h"
#include "game/state/screens/AchievementsBlock.h"
#include "support/TempFolder.h"

namespace screentest {

// Colours are 0xAARRGGBB. All are opaque and differ from each other, so an unblended pixel tells
// which picture lies on top.
constexpr uint32_t kNoStar = 0xFFFFFF00u;
constexpr uint32_t kBronze = 0xFF804000u;
constexpr uint32_t kSilver = 0xFFC0C0C0u;
constexpr uint32_t kGold = 0xFFFFD700u;
constexpr uint32_t kIcon = 0xFF0000FFu;
constexpr uint32_t kCircle = 0xFF202020u;
constexpr uint32_t kFill = 0xFFFF0000u;
constexpr uint32_t kQuestion = 0xFF00FF00u;
constexpr uint32_t kLine = 0xFFFF00FFu;
// The colour of the cleared frame: finding it means that nothing was drawn there.
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Plates are 80 x 80 with the circle's centre at (40, 40); the caption, in the
// test font "default", hangs below (100, 0), centred on it.
const char* const kSettings = R"(<Achievements>
  <achivement type="Simple" name="Quarter" limit="8" show_progress="true" active="#icon" TextCapital="QUARTER_"/>
  <achivement type="Simple" name="Tiny" limit="1000" show_progress="true" active="#icon" TextCapital="TINY_"/>
  <achivement type="Medals" name="Medal" a="5" b="20" c="50" show_progress="true" active="#icon" TextCapital="MEDAL_"/>
  <achivement type="Simple" name="Egg" limit="5" active="#icon" TextCapital="EGG_"/>
  <achivement type="Simple" name="Korvane" limit="1" active="#icon" TextCapital="KORVANE_"/>
</Achievements>)";

// The counters put each plate in a different state: "Quarter" at 2 of 8, "Tiny" at 4 of 1000,
// "Medal" at 10 between bronze 5 and silver 20, and "Korvane" at its limit. "Egg" has no entry and
// stays at 0, and "Bob" has no counters at all.
const char* const kPlayers = R"(<root><GameInfo/><Players>
  <Player name="Ann"><Achievements>
    <DataElem name="Quarter" value="2"/><DataElem name="Tiny" value="4"/><DataElem name="Medal" value="10"/>
    <DataElem name="Korvane" value="1"/>
  </Achievements></Player>
  <Player name="Bob"/>
</Players><ActivePlayer name="Ann"/></root>)";

// The first row names the columns. Two captions have an entry: "Quarter" and the silver "Medal".
const char* const kTexts = R"(<?xml version="1.0"?>
<Workbook><Worksheet><Table>
 <Row><Cell><Data>Id</Data></Cell><Cell><Data>Style</Data></Cell><Cell><Data>English</Data></Cell></Row>
 <Row><Cell><Data>MEDAL_1</Data></Cell><Cell><Data>font=default</Data></Cell><Cell><Data>Silver</Data></Cell></Row>
 <Row><Cell><Data>QUARTER_0</Data></Cell><Cell><Data>font=default</Data></Cell><Cell><Data>Quarter</Data></Cell></Row>
</Table></Worksheet></Workbook>)";

// Base of the screen tests. Each test gets its own save folder and GameInfo, while the widget kit
// comes from KitTest.
class ScreenTest : public kittest::KitTest {
protected:
    void SetUp() override
    {
        // Comes first because the steps below use what the base prepares, such as the folder dir_.
        KitTest::SetUp();
        // The factory must know the screen's element names before a test builds a widget from XML.
        for (const auto& offer : AchievementScreenOffers())
            Core::widgetFactory.Register(offer.first, offer.second);
        // The percentage on a plate uses this font, so it needs the '%' glyph.
        testsupport::LoadTestFont("TextInGamePanel", 20, 10, 5, {'%'});
        AddPicture("achievement_no_star_1", 80, 80, [](int, int) { return kNoStar; });
        AddPicture("bronze", 80, 80, [](int, int) { return kBronze; });
        AddPicture("silver", 80, 80, [](int, int) { return kSilver; });
        AddPicture("gold", 80, 80, [](int, int) { return kGold; });
        AddPicture("icon", 40, 40, [](int, int) { return kIcon; });
        AddPicture("Achievements_circle", 80, 80, [](int, int) { return kCircle; });
        AddPicture("Achievements_fill_circle", 80, 80, [](int, int) { return kFill; });
        AddPicture("Achievements_Question", 80, 80, [](int, int) { return kQuestion; });
        AddPicture("achievement_line", 8, 2, [](int, int) { return kLine; });
        // Uploads the group after the last AddPicture, so that all the pictures are included.
        Core::resourceManager.UploadGroup("stock");

        std::ofstream(dir_ / "Achievements_settings.xml", std::ios::binary) << kSettings;
        // Must precede info_->Load(), which reads this file to build each profile's list.
        AchievementList::SetSettingsFile(dir_ / "Achievements_settings.xml");
        std::ofstream(dir_ / "texts.xml", std::ios::binary) << kTexts;
        ASSERT_TRUE(Core::resourceManager.LoadTextTableXml(dir_ / "texts.xml"));

        ASSERT_TRUE(save_.Made());
        std::ofstream(save_ / "GameInfo.xml", std::ios::binary) << kPlayers;
        info_ = std::make_unique<GameInfo>();
        info_->SetSaveFolder(save_.Path());
        info_->Load();
        // Both switches must be on for "Egg" and "Korvane" to have plates; tests turn them off to
        // hide these.
        info_->SetChallenges(true);
        info_->SetCrossPromotion(true);
        // The expected pixels rest on Ann's counters, so a wrong active profile stops the test
        // here.
        ASSERT_EQ(info_->getName(), "Ann");
    }

    void TearDown() override
    {
        // The GameInfo goes before the base takes down what it was built on. The settings path is
        // static and outlives the fixture, so it is set back by hand.
        info_.reset();
        AchievementList::SetSettingsFile("Achievements_settings.xml");
        KitTest::TearDown();
    }

    // Plate settings with the origin at `origin`, the plate height and the
    // number of plates in view; its "Block" children follow.
    static std::string BlocksElement(const IPoint& origin, int height, int visible, const std::string& blocks)
    {
        // The pieces are joined without escaping, so `blocks` must already be well-formed XML.
        // Captions are placed relative to the frame's origin: x = 100 is 20 pixels to the right of
        // an 80-pixel plate.
        return "<AchievementsBlocks name='blocks'><position x='0' y='0'/>"
               "<Ramka x='" + std::to_string(origin.x) + "' y='" + std::to_string(origin.y) +
               "' bronze='#bronze' silver='#silver' gold='#gold'/>"
               "<Achievement x='20' y='20'/><TextCapital x='100' y='0'/>"
               "<Height value='" + std::to_string(height) + "'/><Width value='300'/>"
               "<numVisibleBlocks value='" + std::to_string(visible) + "'/>" + blocks +
               "</AchievementsBlocks>";
    }

    // Created at the end of SetUp and released at the start of TearDown, so it is there for the
    // whole test body.
    std::unique_ptr<GameInfo> info_;
    testsupport::TempFolder save_{"vantorel-achievements-save-"};
};

}  // namespace screentest
