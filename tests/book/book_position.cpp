// Where the book stands: the shown card, the level's slot, the step back,
// the clickable polygons and the row of page turns between two cards.

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <memory>
#include <tuple>
#include <vector>

#include "game/book/BookPosition.h"
#include "game/book/LevelGroup.h"
#include "game/book/PageTurnPlan.h"
#include "game/book/PointPolygon.h"
#include "game/state/GameInfo.h"
#include "support/TempFolder.h"

namespace {

// Each test gets one player, Anna, in a folder of its own. Place sets where she stands, and the
// free functions under test then read or change that GameInfo.
class BookPosition : public ::testing::Test {
protected:
    void SetUp() override
    {
        info_ = std::make_unique<GameInfo>();
        // The folder is set before a player exists, so whatever gets saved lands in the temporary
        // folder.
        info_->SetSaveFolder(dir_.Path());
        info_->AddNewPlayer("Anna");
        info_->setActivePlayer("Anna");
    }
    // level, minigame, quest, extras
    void Place(int level, bool minigame, bool quest, bool extras = false)
    {
        // Extras mode is off while the level and flags are written, whatever the previous table
        // row left behind, and takes its wanted value last.
        info_->SetExtras(false);
        info_->SetLevel(level);
        info_->DebugSetMinigame(minigame);
        info_->SetQuest(quest);
        info_->SetExtras(extras);
    }

    testsupport::TempFolder dir_{"vantorel-bookpos-"};
    // Declared after dir_, so it is destroyed first and the folder outlives the GameInfo that uses
    // it.
    std::unique_ptr<GameInfo> info_;
};

// The quest and minigame before a level carry that level's own number. Going back from level 16,
// the rows give 16 as a quest, then 16 as a minigame; only leaving a minigame lowers the number,
// as 12 to 11 shows.
TEST_F(BookPosition, StepBackFollowsThePlayOrder)
{
    struct Case {
        int level;
        bool minigame, quest;
        int level2;
        bool minigame2, quest2;
    };
    const Case cases[] = {
        {17, false, false, 16, false, false},  // a plain level steps back one
        {16, false, false, 16, false, true},   // the first level of a chapter goes to its quest
        {0, false, false, 0, false, true},
        {8, false, false, 8, true, false},     // a group's first level goes to the minigame before it
        {64, false, false, 64, true, false},
        {12, true, false, 11, false, false},   // from a minigame to the group's last level
        {16, false, true, 16, true, false},    // from a quest to the minigame before it
        {0, false, true, 0, false, true},      // the opening quest has nothing before it
    };
    for (const Case& c : cases) {
        Place(c.level, c.minigame, c.quest);
        StepBackOneCard(*info_);
        EXPECT_EQ(info_->GetLevel(), c.level2) << c.level;
        EXPECT_EQ(info_->IsMinigame(), c.minigame2) << c.level;
        EXPECT_EQ(info_->IsQuest(), c.quest2) << c.level;
    }
    Place(5, false, false, true);
    // Read back instead of assuming 5, since only the lack of change matters here.
    const int bonus = info_->GetLevel();
    StepBackOneCard(*info_);
    EXPECT_EQ(info_->GetLevel(), bonus) << "Extras mode does not step";
}

TEST_F(BookPosition, StepBackSavesThePlayer)
{
    Place(17, false, false);
    StepBackOneCard(*info_);
    info_.reset();
    info_ = std::make_unique<GameInfo>();
    info_->SetSaveFolder(dir_.Path());
    // Anna is not added again, so both she and level 16 have to come from the folder. A step kept
    // only in memory would fail here.
    info_->Load();
    info_->setActivePlayer("Anna");
    EXPECT_EQ(info_->GetLevel(), 16);
}

TEST_F(BookPosition, LevelSlotsOverTheModes)
{
    struct Case {
        int level;
        bool minigame, quest, extras;
        int slot;
    };
    const Case cases[] = {
        {6, false, false, false, 2}, {7, false, false, false, 3}, {8, true, false, false, 4},
        {16, false, true, false, 4}, {64, false, false, false, 4}, {3, false, false, true, 4},
    };
    for (const Case& c : cases) {
        Place(c.level, c.minigame, c.quest, c.extras);
        EXPECT_EQ(GetLevelSlot(*info_), c.slot) << c.level;
        // With the book on the level's own card, both slot functions have to agree.
        SetBookCard(*info_, GetLevelGroupIndex(*info_));
        EXPECT_EQ(GetCardLevelSlot(*info_), c.slot) << c.level;
    }
    Place(6, false, false);
    // Level 6 belongs to card 1 and has slot 2 there; with card 0 shown, the card's slot is 4
    // instead.
    SetBookCard(*info_, 0);
    EXPECT_EQ(GetCardLevelSlot(*info_), 4) << "the book shows another card than the level's";
}

TEST_F(BookPosition, BookCardIsCreatedAndRepaired)
{
    Place(22, false, false);
    EXPECT_FALSE(info_->HasLocalVariable("BookCard"));
    EXPECT_EQ(GetBookCard(*info_), 5);
    EXPECT_EQ(info_->GetLocalInt("BookCard"), 5);
    // Card 16 is the highest one accepted; 17 below is the first one refused.
    SetBookCard(*info_, 16);
    EXPECT_EQ(GetBookCard(*info_), 16);
    for (int stored : {99, -1, 17}) {
        // Written straight to the variable, so the bad value reaches GetBookCard, which falls back
        // to level 22's card, 5.
        info_->SetLocalInt("BookCard", stored);
        EXPECT_EQ(GetBookCard(*info_), 5) << stored;
        EXPECT_EQ(info_->GetLocalInt("BookCard"), 5) << "stored back";
    }
}

PointPolygon Polygon(const std::vector<IPoint>& corners)
{
    PointPolygon polygon;
    polygon.corners = corners;
    return polygon;
}

TEST(PointPolygonTest, ContainmentOfConvexCorners)
{
    EXPECT_FALSE(Polygon({{0, 0}, {10, 10}}).Contains(IPoint(5, 5))) << "two points hold nothing";
    EXPECT_FALSE(Polygon({}).Contains(IPoint(0, 0)));
    const PointPolygon square = Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const PointPolygon reversed = Polygon({{0, 10}, {10, 10}, {10, 0}, {0, 0}});
    // The same square in both windings: the order of the corners must not change the answer.
    for (const PointPolygon* p : {&square, &reversed}) {
        EXPECT_TRUE(p->Contains(IPoint(5, 5)));
        EXPECT_TRUE(p->Contains(IPoint(10, 5))) << "on an edge";
        EXPECT_TRUE(p->Contains(IPoint(0, 0))) << "on a corner";
        EXPECT_FALSE(p->Contains(IPoint(11, 5)));
        EXPECT_FALSE(p->Contains(IPoint(5, -1)));
        // This point is in line with the edge from (0, 0) to (10, 0), so lying on an edge's line
        // is not enough to be inside.
        EXPECT_FALSE(p->Contains(IPoint(15, 0))) << "on an edge's line, past the corner";
    }
}

TEST(PointPolygonTest, LoadsPointsAndOffsets)
{
    TiXmlDocument document;
    // Other elements are skipped and a missing coordinate counts as 0: the second point loads as
    // (0, 5) and the offset makes it (10, 25).
    document.Parse("<Poly><Point x='1' y='2'/><Other x='9'/><Point y='5'/><Point x='7'/></Poly>");
    PointPolygon polygon;
    polygon.Load(document.RootElement());
    polygon.Offset(IPoint(10, 20));
    // Fatal on a mismatch, because the lines below index three corners.
    ASSERT_EQ(polygon.corners.size(), 3u);
    EXPECT_EQ(polygon.corners[0], IPoint(11, 22));
    EXPECT_EQ(polygon.corners[1], IPoint(10, 25));
    EXPECT_EQ(polygon.corners[2], IPoint(17, 20));
}

using Turn = std::tuple<int, int, int, int>;  // from, to, bookmark, order

std::vector<Turn> Plan(int from, int to)
{
    std::vector<Turn> turns;
    for (const PageTurn& t : PlanPageTurns(from, to)) {
        // The direction is checked here for every turn, so the tuples leave it out.
        EXPECT_EQ(t.forward, from < to);
        turns.emplace_back(t.from, t.to, t.bookmark, t.order);
    }
    return turns;
}

TEST(PageTurnPlanTest, RowsOfTurnsBetweenCards)
{
    // Forward turns stop on the last card before an element, 3, 7 and 11, and the bookmark goes
    // with the turn that crosses over. The last turn runs on to the target.
    EXPECT_EQ(Plan(2, 13), (std::vector<Turn>{{2, 3, -1, 0}, {3, 7, 1, 1}, {7, 11, 2, 2}, {11, 13, 3, 3}}));
    EXPECT_TRUE(Plan(6, 6).empty());
    EXPECT_EQ(Plan(4, 5), (std::vector<Turn>{{4, 5, -1, 0}}));
    EXPECT_EQ(Plan(3, 4), (std::vector<Turn>{{3, 4, 1, 0}})) << "into the next element with its bookmark";
    EXPECT_EQ(Plan(15, 16), (std::vector<Turn>{{15, 16, -1, 0}})) << "no bookmark past Water";
    EXPECT_EQ(Plan(6, 4), (std::vector<Turn>{{6, 4, -1, 0}}));
    EXPECT_EQ(Plan(4, 3), (std::vector<Turn>{{4, 3, 1, 0}})) << "back out of an element with its bookmark";
    // Backward turns stop on an element's first card instead, 12, 8 and 4, and bookmarks 3, 2 and
    // 1 go with the turns leaving those cards.
    EXPECT_EQ(Plan(13, 1), (std::vector<Turn>{{13, 12, -1, 0}, {12, 8, 3, 1}, {8, 4, 2, 2}, {4, 1, 1, 3}}));
    EXPECT_EQ(Plan(16, 14), (std::vector<Turn>{{16, 14, -1, 0}})) << "the finish page is the last of Water";
    EXPECT_EQ(Plan(0, 16).back(), (Turn{11, 16, 3, 3})) << "the fourth turn goes straight to the target";
}

}  // namespace
