// The quest item: its drawing with shine and fade-out, its update, its
// visibility through Activate and Deactivate, its alpha, the find message to
// the quest screen and the receiver name of a message item.

#include <gtest/gtest.h>

#include "game/quest/QuestItemMessage.h"
#include "game/widgets/MessageReceiver.h"
#include "quest_fixture.h"
#include "render/FrameCapture.h"

namespace {

using questtest::QuestTest;

// Adds up red, green and blue and leaves alpha out, which gives one number for how much light was
// drawn. A 100 x 100 frame reaches at most 7,650,000, far below the limit of 32 bits.
uint32_t Sum(const Render::FrameImage& frame)
{
    uint32_t sum = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const uint32_t p = frame.At(x, y);
            sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
        }
    return sum;
}

class ItemTest : public QuestTest {
protected:
    // The 100 x 100 picture at (400, 300), tinted grey so that a shine shows.
    QuestItem MakeItem()
    {
        // Each call parses a new descriptor, so a change of alpha in one item does not show in the
        // next.
        return QuestItem(&Parse(Picture("grey", "q66large", 400, 300, "color='#808080'")));
    }

    uint32_t DrawnSum(QuestItem& item)
    {
        ClearScreen();
        item.Draw();
        // The frame covers exactly the picture, 50 pixels to each side of (400, 300). After the
        // clearing, an item that draws nothing sums to 0.
        return Sum(Render::ReadFrame(350, 250, 100, 100));
    }
};

TEST_F(ItemTest, AFreshItemDrawsPlainlyAndTheShineLastsTwoSeconds)
{
    QuestItem item = MakeItem();
    // A progress of 1 means the shine is over, which is why a fresh item starts there and not at
    // 0.
    EXPECT_EQ(item.GetShineProgress(), 1.0f);
    const uint32_t plain = DrawnSum(item);
    EXPECT_GT(plain, 0u);

    item.StartShine();
    item.Update(1.0f);  // half way: the band is on the picture
    EXPECT_FLOAT_EQ(item.GetShineProgress(), 0.5f);
    EXPECT_GT(DrawnSum(item), plain);
    // Eleven tenths bring the total to about 2.1 s. The extra step makes sure that the end is
    // passed although 0.1 is not exact in binary.
    for (int i = 0; i < 11; ++i)
        item.Update(0.1f);
    EXPECT_GE(item.GetShineProgress(), 1.0f);
    EXPECT_EQ(DrawnSum(item), plain);
}

// The fade takes 0.3 s: 0.15 s gives 0.5 and 0.3 s gives 1. Reaching 1 is not enough; a later
// update has to go beyond it, and that one clears both the visibility and the fading state.
TEST_F(ItemTest, TheFadeOutEndsOnTheFirstUpdatePastOne)
{
    QuestItem item = MakeItem();
    item.StartFadeOut();
    item.Update(0.15f);
    EXPECT_TRUE(item.IsVisible());
    const uint32_t half = DrawnSum(item);
    item.Update(0.15f);  // exactly 1: still fading
    EXPECT_FLOAT_EQ(item.GetFadeOutProgress(), 1.0f);
    EXPECT_TRUE(item.IsVisible());
    EXPECT_TRUE(item.IsFadingOut());
    item.Update(0.001f);
    EXPECT_FALSE(item.IsVisible());
    EXPECT_FALSE(item.IsFadingOut());
    EXPECT_EQ(DrawnSum(item), 0u);

    // The first item is hidden by now, so a new one supplies the full brightness that the
    // half-faded drawing must stay below.
    QuestItem fresh = MakeItem();
    EXPECT_GT(DrawnSum(fresh), half);
}

TEST_F(ItemTest, TheTimerRunsOnlyWhileOn)
{
    QuestItem item = MakeItem();
    // A whole second passes with the timer off and leaves it at 0, so later readings count from
    // StartTimer, which also disables the item.
    item.Update(1.0f);
    EXPECT_EQ(item.GetTimer(), 0.0f);
    item.StartTimer();
    EXPECT_FALSE(item.IsEnabled());
    item.Update(0.25f);
    item.Update(0.25f);
    EXPECT_FLOAT_EQ(item.GetTimer(), 0.5f);

    QuestItem hidden = MakeItem();
    // Does in one call what a find needs: the item is hidden and disabled, its alpha drops to 0
    // and its timer starts.
    hidden.HideAndStartTimer();
    EXPECT_FALSE(hidden.IsVisible());
    EXPECT_FALSE(hidden.IsEnabled());
    EXPECT_TRUE(hidden.IsTimerOn());
    EXPECT_EQ(hidden.GetDescriptor()->GetAlpha(), 0);
}

// SetVisible is virtual: Activate and Deactivate reach an override.
class CountingItem : public QuestItem {
public:
    using QuestItem::QuestItem;
    // Counts, then passes on to the base, so the item still behaves as usual. A virtual call made
    // while the base is being constructed would not arrive here, so the count covers only what
    // follows.
    void SetVisible(bool visible) override
    {
        ++calls;
        QuestItem::SetVisible(visible);
    }
    int calls = 0;
};

TEST_F(ItemTest, DeactivateKeepsOrHidesAndActivateShows)
{
    struct Case {
        bool visible;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        CountingItem item(&Parse(Picture("lever", "q66small", 10, 10)));
        item.Activate();
        EXPECT_TRUE(item.IsActive());
        EXPECT_TRUE(item.IsVisible());
        item.Deactivate(c.visible);
        EXPECT_FALSE(item.IsActive());
        EXPECT_EQ(item.IsVisible(), c.visible);
        // One call comes from Activate and one from Deactivate, even where Deactivate(true) leaves
        // the item as visible as it was.
        EXPECT_EQ(item.calls, 2);
    }
}

TEST_F(ItemTest, AlphaIsRoundedHalfAwayFromZero)
{
    QuestItem item = MakeItem();
    item.SetAlpha(0.5f);
    // Half of 255 is 127.5, which goes up to 128; cutting off the fraction would give 127.
    EXPECT_EQ(item.GetDescriptor()->GetAlpha(), 128);
    item.SetAlpha(0.0f);
    EXPECT_EQ(item.GetDescriptor()->GetAlpha(), 0);
    item.SetAlpha(1.0f);
    EXPECT_EQ(item.GetDescriptor()->GetAlpha(), 255);
}

TEST_F(ItemTest, FlagsComeFromTheAttributes)
{
    QuestItem flagged(&Parse(Picture("up", "q66small", 0, 0, "", "mini_game='true' draw_up='yes' byParts='true'")));
    EXPECT_TRUE(flagged.IsMiniGame());
    EXPECT_FALSE(flagged.IsDrawUp());  // only the text "true"
    // This flag stays false until Init has run, unlike mini_game, which is known right after
    // construction.
    EXPECT_FALSE(flagged.IsByParts());  // read by Init
    flagged.Init();
    EXPECT_TRUE(flagged.IsByParts());
    // Neither '1' nor 'TRUE' counts as true: the comparison is with the exact lower-case text.
    QuestItem hidden(&Parse("<picture objectId='h' textureId='q66small' angle='0' xZoom='1' yZoom='1' alpha='255' "
                            "color='#FFFFFF' enabled='1' visible='TRUE'/>"));
    EXPECT_FALSE(hidden.IsEnabled());
    EXPECT_FALSE(hidden.IsVisible());
    EXPECT_EQ(hidden.GetObjectId(), "h");
}

TEST_F(ItemTest, OnFoundDisablesTheItemAndTellsTheQuestScreenAtOnce)
{
    QuestItem alone = MakeItem();
    // Without the layer the item is still disabled, and the failed lookup leaves a single line in
    // the log.
    alone.OnFound();  // no quest layer: nothing to tell
    EXPECT_FALSE(alone.IsEnabled());
    EXPECT_EQ(log_.Count("QuestLayer"), 1);

    OpenQuestLayer();
    QuestItem item(&Parse(Picture("key1", "q66small", 10, 10)));
    EXPECT_TRUE(item.IsEnabled());
    item.OnFound();
    EXPECT_FALSE(item.IsEnabled());
    // No update runs between the find and this check, so the message must have been delivered
    // inside OnFound itself.
    EXPECT_EQ(screenLog_, std::vector<std::string>{"ItemFound:key1"});
}

// A message item's texts arrive at its QuestItem::AcceptMessage.
class Listening : public Quest::QuestItemMessage {
public:
    // The receiver's name is already taken when the constructor returns, whereas n is set
    // afterwards; a message sent in between would be noted with 0. The list is held by reference
    // and must outlive the item.
    Listening(QuestItemDescriptor* d, std::vector<std::string>& heard) : QuestItemMessage(d), heard_(heard) {}
    void AcceptMessage(std::string text) override { heard_.push_back(GetObjectId() + "#" + std::to_string(n) + ":" + text); }
    int n = 0;

private:
    std::vector<std::string>& heard_;
};

TEST_F(ItemTest, TwoReceiversOfOneIdTheLaterHearsAndEitherGoingRemovesTheName)
{
    std::vector<std::string> heard;
    QuestItemDescriptor& d = Parse(Picture("lid", "q66small", 0, 0));
    // Held by pointer so that the test decides when each receiver goes.
    auto first = std::make_unique<Listening>(&d, heard);
    first->n = 1;
    MessageReceiver_Send("lid", "turn");
    auto second = std::make_unique<Listening>(&d, heard);
    second->n = 2;
    MessageReceiver_Send("lid", "turn");
    EXPECT_EQ(heard, (std::vector<std::string>{"lid#1:turn", "lid#2:turn"}));

    first.reset();  // removes the name, though the second holds it now
    MessageReceiver_Send("lid", "turn");
    EXPECT_EQ(heard.size(), 2u);
    // The name is gone already, so this second removal has nothing to take away and must do no
    // harm.
    second.reset();

    // A new receiver claims the freed name again. It hears the first "open"; the one sent after
    // its end reaches nobody, so the count stops at 3.
    auto third = std::make_unique<Listening>(&d, heard);
    third->n = 3;
    MessageReceiver_Send("lid", "open");
    third.reset();
    MessageReceiver_Send("lid", "open");
    EXPECT_EQ(heard.back(), "lid#3:open");
    EXPECT_EQ(heard.size(), 3u);
}

}  // namespace
