// The item list: loading in z order, the factory's names, drawing at the
// items' positions, the developer's capture line and the mouse routing.

#include "menu_support.h"

#include <gmock/gmock.h>

#include "foundation/files_fixture.h"
#include "game/frontend/FrontendOffers.h"
#include "game/frontend/FrontendWidgets.h"
#include "game/frontend/MenuPictureItems.h"

using menutest::ProbeItem;
using ::testing::ElementsAre;

namespace {

// Every probe item writes its calls into one shared log as its id and the action, so a test can
// check the order across items and not just that something was called.
class ItemListTest : public menutest::MenuTest {
protected:
    // The list takes ownership of the item. The reference is taken before the move and stays good
    // as long as the item is in the list, because only the pointer moves.
    ProbeItem& Add(const std::string& id, int z, const IPoint& at = IPoint(0, 0))
    {
        auto item = std::make_unique<ProbeItem>(calls_, z);
        item->SetPosition(at);
        ProbeItem& ref = *item;
        list_.Insert(std::move(item), id);
        return ref;
    }
    // The ids come in the list's own order, lowest z first.
    std::vector<std::string> Ids() const
    {
        std::vector<std::string> ids;
        for (const auto& item : list_.Items())
            ids.push_back(item->GetId());
        return ids;
    }
    std::vector<std::string> calls_;
};

// The z values read as b -2, d and the nameless one 0, e 1, a and c 5. A missing z counts as 0 and
// "1x" as 1. Comments and unknown types add no item, and the unknown types are logged.
TEST_F(ItemListTest, LoadingSortsByZAndKeepsTheFileOrderOfEqualZ)
{
    // Has to exist before the list is loaded, or the messages would be missed.
    files_test::LogCapture log;
    LoadList(list_,
             "<Texture z='5' id='a'/><!-- c --><Texture z='-2' id='b'><Position x='3' y='4'/></Texture>"
             "<Texture z='5' id='c'/><Nope z='1' id='n'/><Clocks z='1' id='clock'/><Texture id='d'/>"
             "<Texture z='1x' id='e'/><Texture/>");
    EXPECT_THAT(Ids(), ElementsAre("b", "d", "", "e", "a", "c"));
    const Menu::Item& b = *list_.Find("b");
    EXPECT_EQ(b.GetPosition(), IPoint(3, 4));
    EXPECT_EQ(b.GetKind(), 2);
    const Menu::Item& plain = *list_.Items()[2];
    EXPECT_EQ(plain.GetZ(), 0);
    EXPECT_EQ(plain.GetPosition(), IPoint(0, 0));
    EXPECT_EQ(list_.Find("e")->GetZ(), 1);
    EXPECT_EQ(list_.Find("n"), nullptr);
    EXPECT_EQ(log.Count("Unknown menu item type \"Nope\" in items.xml"), 1);
    EXPECT_EQ(log.Count("Unknown menu item type \"Clocks\""), 1);

    // A reload replaces the items; a file that does not load leaves none.
    LoadList(list_, "<Texture z='1' id='x'/>");
    EXPECT_THAT(Ids(), ElementsAre("x"));
    list_.LoadFromFile("missing.xml");
    EXPECT_TRUE(list_.Items().empty());
}

// Names are matched exactly: a lower case letter or a trailing space already makes the factory
// return null.
TEST_F(ItemListTest, TheFactoryMakesEveryBuiltKindAndNothingElse)
{
    const std::vector<std::string> built = {"Effect", "Texture", "EffectRandom", "Windmill", "Fish", "Stump",
                                            "Telescope", "Chest", "Kraken", "Cuckoo", "Pyramid", "BookShadow",
                                            "Candle", "Wizard"};
    for (const std::string& name : built)
        EXPECT_NE(Menu::CreateItem(name), nullptr) << name;
    for (const char* name : {"", "texture", "Texture ", "Mixed", "Stars", "EffectManager"})
        EXPECT_EQ(Menu::CreateItem(name), nullptr) << name;
    EXPECT_EQ(Menu::CreateItem("Chest")->GetKind(), 4);
    EXPECT_EQ(Menu::CreateItem("Effect")->GetKind(), 1);
    EXPECT_NE(dynamic_cast<Menu::BookShadow*>(Menu::CreateItem("BookShadow").get()), nullptr);
}

// A press is offered from the highest z downwards and stops at the first item that takes it. That
// item is captured and gets the release, wherever the mouse is by then.
TEST_F(ItemListTest, PressesGoHighestZFirstAndTheCapturedItemGetsTheRelease)
{
    // Inserted in reverse z order: the list keeps z order.
    Add("high", 9, IPoint(0, 0));
    Add("low", 1, IPoint(0, 0));
    Add("far", 5, IPoint(100, 100));
    EXPECT_THAT(Ids(), ElementsAre("low", "far", "high"));

    // "low" lies at the same place but is never asked, since "high" has already taken the press.
    EXPECT_TRUE(list_.MouseDown(IPoint(5, 5)));
    EXPECT_EQ(list_.Captured(), list_.Find("high"));
    EXPECT_THAT(calls_, ElementsAre("high down"));
    calls_.clear();

    // A press while the earlier one was never released releases it first.
    EXPECT_TRUE(list_.MouseDown(IPoint(105, 105)));
    EXPECT_THAT(calls_, ElementsAre("high up", "high down", "far down"));
    EXPECT_EQ(list_.Captured(), list_.Find("far"));
    calls_.clear();

    // The release at (0, 0) is away from "far" and still goes to it. The second one finds nothing
    // captured and calls nobody.
    list_.MouseUp(IPoint(0, 0));
    list_.MouseUp(IPoint(0, 0));
    EXPECT_THAT(calls_, ElementsAre("far up"));
    calls_.clear();

    // Nobody takes it: offered to all, nothing captured.
    EXPECT_FALSE(list_.MouseDown(IPoint(50, 50)));
    EXPECT_THAT(calls_, ElementsAre("high down", "far down", "low down"));
    EXPECT_EQ(list_.Captured(), nullptr);
    calls_.clear();

    // Moves reach every item whether captured or not, and in rising z order, the reverse of
    // presses.
    list_.MouseMove(IPoint(1, 1));
    EXPECT_THAT(calls_, ElementsAre("low move", "far move", "high move"));
}

// Visibility affects drawing only. The hidden item has the higher z, so it is even offered the
// press before the visible one.
TEST_F(ItemListTest, AnInvisibleItemIsUpdatedAndPressedButNotDrawn)
{
    Add("shown", 1);
    ProbeItem& hidden = Add("hidden", 2);
    hidden.SetVisible(false);
    list_.Update(0.1f);
    list_.Draw();
    EXPECT_TRUE(list_.MouseDown(IPoint(2, 2)));
    EXPECT_THAT(calls_, ElementsAre("shown update", "hidden update", "shown draw", "hidden down"));
}

// An item goes behind those of equal z already there: "c" follows "a" at 3 and "e" follows "b" at
// 7.
TEST_F(ItemListTest, InsertKeepsZOrderAndAppendsTheHighest)
{
    Add("a", 3);
    Add("b", 7);
    Add("c", 3);
    Add("d", 1);
    Add("e", 7);
    Add("f", 9);
    EXPECT_THAT(Ids(), ElementsAre("d", "a", "c", "b", "e", "f"));
    // Inserting null is ignored and adds no empty entry.
    list_.Insert(nullptr, "none");
    EXPECT_EQ(list_.Items().size(), 6u);
}

TEST_F(ItemListTest, PicturesAreDrawnInZOrderAtTheirPositions)
{
    AddPicture("ListRed", 40, 40, [](int, int) { return 0xFFFF0000u; });
    AddPicture("ListGreen", 40, 40, [](int, int) { return 0xFF00FF00u; });
    AddPicture("ListBlue", 40, 40, [](int, int) { return 0xFF0000FFu; });
    // Blue lies on top although it comes first; red at the bottom.
    LoadList(list_, "<Texture z='3' id='ListBlue'><Position x='120' y='120'/></Texture>"
                    "<Texture z='1' id='ListRed'><Position x='100' y='100'/></Texture>"
                    "<Texture z='2' id='ListGreen'><Position x='110' y='110'/></Texture>");
    // Each picture is 40 pixels wide and starts 10 further along the diagonal. (105, 105) is in
    // red only, (115, 115) also in green, (125, 125) in all three. Blue ends at 160, so (155, 155)
    // is still blue and (165, 165) black.
    Clear();
    list_.Draw();
    ExpectColor(Pixel(105, 105), 255, 0, 0);
    ExpectColor(Pixel(115, 115), 0, 255, 0);
    ExpectColor(Pixel(125, 125), 0, 0, 255);
    ExpectColor(Pixel(155, 155), 0, 0, 255);
    ExpectColor(Pixel(165, 165), 0, 0, 0);
    ExpectColor(Pixel(95, 95), 0, 0, 0);
}

// The line needs both developer mode and a captured item, and each condition is tried without the
// other.
TEST_F(ItemListTest, TheCaptureLineShowsOnlyInDeveloperModeWithACapturedItem)
{
    testsupport::LoadTestFont("arial", 20, 10, 5);
    Add("wiz", 1, IPoint(300, 300));
    GameInfo info;
    // The line starts at (1116 - 800) / 2 + 10 = 168, at y 550.
    const auto lineShows = [this] {
        // The screen is cleared on each call, so a line from an earlier draw cannot count as lit.
        Clear();
        list_.Draw(true);
        int lit = 0;
        for (int x = 168; x < 168 + 90; x += 3)
            for (int y = 540; y < 580; y += 3)
                lit += (Pixel(x, y) & 0xFFFFFF) != 0;
        return lit > 0;
    };
    EXPECT_FALSE(lineShows());
    info.SetGlobalBool("DevMode", true);
    EXPECT_FALSE(lineShows());  // nothing captured
    ASSERT_TRUE(list_.MouseDown(IPoint(302, 302)));
    // Drops the entry of the press, so that the check below sees only what drawing adds.
    calls_.clear();
    EXPECT_TRUE(lineShows());
    // With the flag no item is drawn.
    EXPECT_TRUE(calls_.empty());
    // A point left of the start at 168 stays dark.
    EXPECT_EQ((Pixel(150, 560) & 0xFFFFFF), 0u);
    // The item is still captured here, so only the mode can hide the line.
    info.SetGlobalBool("DevMode", false);
    EXPECT_FALSE(lineShows());
}

// The offers have to be registered before the controls are loaded, because the factory then looks
// up each element by its name.
TEST_F(ItemListTest, OptionsAndProfilesArePlainWidgetsOfTheirName)
{
    const auto offers = FrontendWidgetOffers();
    ASSERT_EQ(offers.count("Options") + offers.count("Profiles"), 2u);
    for (const auto& offer : offers)
        Core::widgetFactory.Register(offer.first, offer.second);
    Layer& layer = LoadControls("<Options name='opt' x='5'/><Profiles name='prof'/>");
    EXPECT_NE(dynamic_cast<Options*>(layer.getWidget("opt")), nullptr);
    EXPECT_NE(dynamic_cast<Profiles*>(layer.getWidget("prof")), nullptr);
}

}  // namespace
