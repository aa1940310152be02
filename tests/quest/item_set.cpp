// The item set and the class table: which descriptors become items and of
// what class, the butterfly points, the duplicate id, Init order, the ring
// hit test, clicks with shadows, and the items found before.

#include <gtest/gtest.h>

#include "game/quest/QuestItemClasses.h"
#include "game/quest/QuestItemSet.h"
#include "game/quest/QuestObject.h"
#include "game/quest/registration/RegisterItemClasses.h"
#include "game/state/GameInfo.h"
#include "quest_fixture.h"
#include "support/TempFolder.h"

namespace {

using questtest::QuestTest;

// What the fake classes saw.
struct Seen {
    std::vector<std::string> created;
    std::vector<std::string> inits;
    std::vector<std::size_t> pointsAtCreation;
    std::vector<std::size_t> itemsBefore;
    int sharedMade = 0;
    bool sharedGone = false;
    bool itemGoneBeforeShared = false;
};

Seen* seen = nullptr;

class FakeShared : public Quest::LevelShared {
public:
    ~FakeShared() override { seen->sharedGone = true; }
};

class FakeItem : public QuestItem {
public:
    using QuestItem::QuestItem;
    ~FakeItem() override { seen->itemGoneBeforeShared = !seen->sharedGone; }
    void Init() override
    {
        QuestItem::Init();
        seen->inits.push_back(GetObjectId());
    }
};

class ItemSetTest : public QuestTest {
protected:
    void SetUp() override
    {
        QuestTest::SetUp();
        seen = &seen_;
        Quest::ClearItemClasses();
    }

    void TearDown() override
    {
        Quest::ClearItemClasses();
        seen = nullptr;
        QuestTest::TearDown();
    }

    static void RegisterFake(const std::string& value)
    {
        ASSERT_TRUE(Quest::RegisterItemClass(value, [](QuestItemDescriptor& d, Quest::ItemContext& context) {
            seen->created.push_back(d.GetAttribute("objectId"));
            seen->pointsAtCreation.push_back(context.butterflyPoints.size());
            seen->itemsBefore.push_back(context.items.ItemsInFileOrder().size());
            if (!context.shared) {
                context.shared = std::make_unique<FakeShared>();
                ++seen->sharedMade;
            }
            return std::make_unique<FakeItem>(&d);
        }));
    }

    // The descriptors of the elements, and the set made of them.
    std::unique_ptr<QuestItemSet> Build(const std::string& elements)
    {
        TiXmlDocument document;
        EXPECT_TRUE(Xml::ParsePaddedText(document, "<objects>" + elements + "</objects>"));
        list_ = std::make_unique<QuestItemDescriptorList>();
        list_->Build(document.RootElement(), "auto_Air_");
        return std::make_unique<QuestItemSet>(*list_);
    }

    Seen seen_;
    std::unique_ptr<QuestItemDescriptorList> list_;
};

TEST_F(ItemSetTest, AFakeClassIsCreatedWithItsContextAndTheSlotCannotBeFilledTwice)
{
    // Empty slots whatever the game's list fills: its classes have tests of their own.
    Quest::ClearItemClasses();
    RegisterFake("QuestButterfly");
    EXPECT_FALSE(Quest::RegisterItemClass("QuestButterfly", [](QuestItemDescriptor&, Quest::ItemContext&) {
        return std::unique_ptr<QuestItem>();
    }));
    EXPECT_EQ(log_.Count("\"QuestButterfly\" is registered already"), 1);
    EXPECT_FALSE(Quest::RegisterItemClass("NoSuchClass", nullptr));
    EXPECT_EQ(log_.Count("\"NoSuchClass\" is not in the class table"), 1);
    EXPECT_EQ(Quest::ItemClassNames().size(), 44u);
    EXPECT_EQ(Quest::ItemClassNames().front(), "FlickItem");
    EXPECT_EQ(Quest::ItemClassNames().back(), "FaerieBanka");

    {
        auto set = Build(Picture("plain", "q66small", 0, 0) +
                         Picture("fly1", "q66small", 0, 0, "", "class='QuestButterfly'") +
                         Picture("fly2", "q66small", 0, 0, "", "class='QuestButterfly'") +
                         Picture("lever", "q66small", 0, 0, "", "class='Lever'") +  // empty slot
                         Picture("odd", "q66small", 0, 0, "", "class='Unknown'") +
                         Picture("zone", "q66small", 0, 0, "", "regionId='zone'"));
        EXPECT_EQ(seen_.created, (std::vector<std::string>{"fly1", "fly2"}));
        // The points exist before the first item; the items so far are findable.
        EXPECT_EQ(seen_.pointsAtCreation, (std::vector<std::size_t>{3, 3}));
        EXPECT_EQ(seen_.itemsBefore, (std::vector<std::size_t>{1, 2}));
        EXPECT_EQ(seen_.sharedMade, 1);
        EXPECT_NE(set->GetShared(), nullptr);
        EXPECT_EQ(set->Items().size(), 3u);
        EXPECT_NE(dynamic_cast<FakeItem*>(set->Find("fly2")), nullptr);
        EXPECT_EQ(set->Find("lever"), nullptr);
        EXPECT_EQ(set->Find("odd"), nullptr);
        EXPECT_EQ(set->Find("zone"), nullptr);
        const auto& points = set->GetButterflyPoints();
        ASSERT_EQ(points.size(), 3u);
        EXPECT_EQ(points[0].x, 10.5f);
        EXPECT_EQ(points[0].y, 20.0f);
        EXPECT_EQ(points[0].zoom, 0.5f);
        EXPECT_EQ(points[0].one, 1.0f);
        EXPECT_EQ(points[0].zero, 0);
        EXPECT_EQ(points[2].x, 50.0f);  // any sibling counts; unreadable reads 0
        EXPECT_EQ(points[2].zoom, 0.0f);
    }
    EXPECT_TRUE(seen_.sharedGone);
    EXPECT_TRUE(seen_.itemGoneBeforeShared);
    EXPECT_EQ(log_.Count("Quest object"), 0);  // nothing logged for the empty slot and the unknown class
}

TEST_F(ItemSetTest, ATakenIdGivesNoItemAndTheFirstKeepsItsPlace)
{
    RegisterFake("FlickItem");
    auto set = Build(Picture("key", "q66small", 10, 10) + Picture("key", "q66large", 50, 50, "", "class='FlickItem'"));
    EXPECT_TRUE(seen_.created.empty());  // the creator never ran
    ASSERT_EQ(set->Items().size(), 1u);
    EXPECT_EQ(set->Find("key")->GetDescriptor(), list_->At(0));
    EXPECT_EQ(log_.Count("objectId \"key\" is taken"), 1);
}

TEST_F(ItemSetTest, InitRunsInObjectIdOrderAfterEveryItemExists)
{
    RegisterFake("Telega");
    auto set = Build(Picture("b", "q66small", 0, 0, "", "class='Telega'") +
                     Picture("c", "q66small", 0, 0, "", "class='Telega'") +
                     Picture("a", "q66small", 0, 0, "", "class='Telega'"));
    EXPECT_EQ(seen_.created, (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(seen_.inits, (std::vector<std::string>{"a", "b", "c"}));
}

// The 64 x 64 picture, opaque in its 32 x 32 middle (16 .. 47), at (400, 300):
// the opaque square spans 384 .. 415 on screen.
TEST_F(ItemSetTest, TheRingAroundTheClickDecides)
{
    auto set = Build(Picture("square", "q66square", 400, 300) + Picture("off", "q66square", 100, 100, "enabled='false'") +
                     Picture("unseen", "q66square", 100, 400, "visible='false'") +
                     "<effect objectId='fx' effectName='x' x='600' y='100' angle='0' xZoom='1' yZoom='1' alpha='255' "
                     "color='#FFFFFF'/>");
    struct Case {
        IPoint p;
        const char* hit;
    };
    const Case cases[] = {
        {{400, 300}, "square"},  // the middle: the ring lies on the square
        {{419, 300}, "square"},  // 4 pixels beyond the last opaque column (415)
        {{420, 300}, "square"},  // 5 beyond: the ring's inner edge still touches it
        {{421, 300}, nullptr},   // 6 beyond
        {{428, 328}, nullptr},   // on the picture, but its ring is all transparent
        {{100, 100}, nullptr},   // disabled
        {{100, 400}, nullptr},   // invisible
        {{600, 100}, nullptr},   // an effect
    };
    for (const Case& c : cases) {
        QuestItem* item = set->ItemAt(c.p);
        EXPECT_EQ(item ? item->GetObjectId() : std::string("none"), c.hit ? c.hit : "none") << c.p.x << ", " << c.p.y;
    }

    // Only the ring counts: in the middle of the 7 x 5 picture the ring of
    // radius 5 is off it, radius 0 tests the point.
    QuestItem small(&Parse(Picture("small", "q66small", 200, 200)));
    EXPECT_FALSE(set->ItemAt(IPoint(200, 200)));
    EXPECT_FALSE(QuestItem::IsNearPoint(IPoint(200, 200), small, 5, true, true));
    EXPECT_TRUE(QuestItem::IsNearPoint(IPoint(200, 200), small, 0, true, true));
    EXPECT_TRUE(QuestItem::IsNearPoint(IPoint(207, 200), small, 5, true, true));
    EXPECT_FALSE(QuestItem::IsNearPoint(IPoint(209, 200), small, 5, true, true));
    small.SetEnabled(false);
    EXPECT_FALSE(QuestItem::IsNearPoint(IPoint(200, 200), small, 0, true, true));
    EXPECT_TRUE(QuestItem::IsNearPoint(IPoint(200, 200), small, 0, false, true));
}

TEST_F(ItemSetTest, AClickFindsTheItemAndFadesItsShadow)
{
    OpenQuestLayer();
    auto set = Build(Picture("cup", "q66square", 400, 300, "", "shadow='cup_shadow'") +
                     Picture("cup_shadow", "q66square", 200, 300, "enabled='false'") +
                     Picture("jug", "q66square", 600, 300, "", "shadow='nothing'"));
    EXPECT_FALSE(set->ClickAt(IPoint(10, 10)));
    EXPECT_TRUE(set->ClickAt(IPoint(400, 300)));
    EXPECT_FALSE(set->Find("cup")->IsEnabled());
    EXPECT_TRUE(set->Find("cup_shadow")->IsFadingOut());
    EXPECT_FALSE(set->ClickAt(IPoint(400, 300)));  // found: disabled now

    EXPECT_TRUE(set->ClickAt(IPoint(600, 300)));
    EXPECT_EQ(log_.Count("Quest object not found"), 1);
    EXPECT_EQ(screenLog_, (std::vector<std::string>{"ItemFound:cup", "ItemFound:jug"}));

    for (int i = 0; i < 4; ++i)
        set->UpdateAll(0.1f);
    EXPECT_FALSE(set->Find("cup_shadow")->IsVisible());
    EXPECT_EQ(FindQuestObject(*set, "cup"), set->Find("cup"));
}

TEST_F(ItemSetTest, ItemsFoundBeforeAreHidden)
{
    testsupport::TempFolder saves("quest-found-");
    GameInfo info;
    info.SetSaveFolder(saves.Path());
    info.AddNewPlayer("Anna");
    info.setActivePlayer("Anna");
    info.AddFoundItem("key1");
    info.AddFoundItem("gone");  // no such item in this level
    info.AddFoundItem("effect1");
    auto set = Build(Picture("key1", "q66small", 0, 0) + Picture("key2", "q66small", 0, 0) +
                     "<effect objectId='effect1' effectName='x' angle='0' xZoom='1' yZoom='1' alpha='0' "
                     "color='#FFFFFF'/>");
    list_->At(2)->SetAlpha(0);
    set->HideFoundItems();
    QuestItem* key1 = set->Find("key1");
    EXPECT_FALSE(key1->IsVisible());
    EXPECT_FALSE(key1->IsEnabled());
    EXPECT_TRUE(key1->IsTimerOn());
    EXPECT_EQ(key1->GetDescriptor()->GetAlpha(), 0);
    EXPECT_TRUE(set->Find("key2")->IsVisible());
    EXPECT_FALSE(list_->At(2)->IsAlphaRaised());
}

}  // namespace
