// The sample's Air scene read as the quest screen reads it: the split items
// in slot order with their pieces, the gate that needs the feather, its
// timed actions, the scripted region, the gesture and the tooltip texts.

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"
#include "game/quest/QuestAction.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/QuestItemSet.h"
#include "game/quest/QuestObject.h"
#include "game/quest/QuestRegion.h"
#include "game/quest/QuestSplitItem.h"
#include "game/quest/QuestTooltip.h"
#include "quest_fixture.h"

namespace {

using questtest::QuestTest;

// Every test gets the sample's own level, so the names, points and times expected below come from
// its files and change with them. The holders stack up: the item set is built on the descriptors,
// the split items on both, and the regions on all three.
class AirSampleTest : public QuestTest {
protected:
    void SetUp() override
    {
        QuestTest::SetUp();
        OpenQuestLayer();
        // The working directory belongs to the whole process; the relative paths below are
        // resolved against it, so this comes before the first load.
        std::filesystem::current_path(VANTOREL_SAMPLE_DIR);
        Core::resourceManager.LoadResourceFile("QuestResources.xml");
        Core::resourceManager.UploadGroup("AirQuest");
        Core::resourceManager.UploadGroup("QuestLayer");
        ASSERT_TRUE(Core::resourceManager.LoadTextTableXml("Texts.xml"));
        level_ = Xml::LoadDocument("QuestLevels/QuestAir.xml");
        // A fatal failure here leaves SetUp and the test body is skipped, but TearDown still runs;
        // resetting pointers that are still null does nothing.
        ASSERT_TRUE(level_ && level_->RootElement());
        descriptors_.Build(level_->RootElement()->FirstChildElement("objects"), "auto_Air_");
        items_ = std::make_unique<QuestItemSet>(descriptors_);
        splits_ = std::make_unique<QuestSplitItemList>(descriptors_, *items_);
        regions_ = std::make_unique<QuestRegions>(descriptors_, *items_, *splits_);
        ASSERT_TRUE(regions_->ReadActionsFile("QuestLevels/QuestAirActions.xml"));
        regions_->ReadHints(level_->RootElement()->FirstChildElement("hints"));
        splits_->InitAll();
    }

    void TearDown() override
    {
        // Users go before what they were given: regions, then split items, then items. Left to the
        // destructor they would die in the same order, but only after the base TearDown had run.
        regions_.reset();
        splits_.reset();
        items_.reset();
        QuestTest::TearDown();
    }

    // Collects a split item without clicks: each piece is hidden as a found one, then an update of
    // zero seconds lets the list take notice while no time passes. The name must exist, as the
    // result of Find is used unchecked.
    void FindAll(const std::string& name)
    {
        for (const auto& piece : splits_->Find(name)->GetPieces())
            piece.item->HideAndStartTimer();
        splits_->UpdateAll(0.0f);
    }

    std::unique_ptr<TiXmlDocument> level_;
    QuestItemDescriptorList descriptors_;
    std::unique_ptr<QuestItemSet> items_;
    std::unique_ptr<QuestSplitItemList> splits_;
    std::unique_ptr<QuestRegions> regions_;
};

TEST_F(AirSampleTest, TheSceneHasItsSplitItemsRegionsAndTexts)
{
    ASSERT_EQ(splits_->Size(), 2u);
    EXPECT_EQ(splits_->Entries()[0].name, "feather");
    EXPECT_EQ(splits_->Find("feather")->GetPieces().size(), 3u);
    EXPECT_EQ(splits_->Find("crystal")->GetPieces().size(), 2u);
    EXPECT_EQ(splits_->Find("feather")->GetTextId(), "ToolTipSplitfeather");
    EXPECT_TRUE(QuestTooltip::HasText("ToolTipSplitcrystal"));
    EXPECT_TRUE(QuestTooltip::HasText("ToolTipgate"));

    const QuestRegion* gate = regions_->FindRegion("gate");
    ASSERT_NE(gate, nullptr);
    // The gate holds the very object from the list, so Click can be handed the pointer that Find
    // returns.
    EXPECT_EQ(gate->GetSplitItem(), splits_->Find("feather"));
    EXPECT_TRUE(regions_->FindRegion("air_faerie_call")->IsScripted());
    EXPECT_FALSE(regions_->FindRegion("air_wind")->IsEnabled());
    // The background takes no clicks, the pieces are hit only on their discs.
    EXPECT_EQ(items_->ItemAt(IPoint(400, 300)), nullptr);
    EXPECT_EQ(items_->ItemAt(IPoint(120, 420)), items_->Find("feather_piece0"));
    EXPECT_EQ(regions_->RegionAt(IPoint(600, 300)), nullptr);  // the ring's open middle
    EXPECT_EQ(regions_->RegionAt(IPoint(650, 300)), gate);
}

TEST_F(AirSampleTest, TheGateTakesOnlyTheFeatherAndRunsItsActions)
{
    // With nothing in hand the gate refuses. The crystal is completed before it is tried, so its
    // refusal is about the wrong item and not about missing pieces.
    EXPECT_FALSE(regions_->Click(IPoint(650, 300), nullptr));
    FindAll("crystal");
    EXPECT_FALSE(regions_->Click(IPoint(650, 300), splits_->Find("crystal")));
    FindAll("feather");
    QuestSplitItem* feather = splits_->Find("feather");
    ASSERT_TRUE(feather->IsComplete());
    ASSERT_TRUE(regions_->Click(IPoint(650, 300), feather));
    EXPECT_NE(std::find(screenLog_.begin(), screenLog_.end(), "RegionFound:gate"), screenLog_.end());
    EXPECT_TRUE(feather->IsHiding());

    QuestItem& glow = *items_->Find("air_glow");
    // Quarters are exact in binary, so the steps add up without drift: three make 0.75 s and seven
    // make 1.75 s.
    for (int i = 0; i < 3; ++i)
        regions_->Update(0.25f);  // 0.75 s: half way in
    EXPECT_TRUE(glow.IsActive());
    EXPECT_EQ(glow.GetDescriptor()->GetAlpha(), 64);
    for (int i = 0; i < 4; ++i)
        regions_->Update(0.25f);  // 1.75 s: shown, and the wind started
    EXPECT_TRUE(glow.IsVisible());
    EXPECT_FALSE(regions_->FindRegion("gate")->IsBusy());
    // The wind was disabled after loading, yet it runs now that the gate's own actions are over.
    EXPECT_TRUE(regions_->FindRegion("air_wind")->IsBusy());
    // Ten more steps bring the total to 4.25 s. This is an upper bound for the glow to go and all
    // regions to come to rest, not the exact moment.
    for (int i = 0; i < 10; ++i)
        regions_->Update(0.25f);
    EXPECT_FALSE(glow.IsVisible());
    EXPECT_FALSE(regions_->IsAnyBusy());
}

}  // namespace
