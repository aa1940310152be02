// Split items: the found and flown messages, the hide after use, the bug's
// wobble, the pickaxe's swing, the slot order, the hint draws, the drawing
// of the pieces and the record.

#include <gtest/gtest.h>

#include <fstream>

#include "foundation/Message.h"
#include "foundation/Random.h"
#include "game/faerie/SaveStream.h"
#include "game/quest/QuestItemSet.h"
#include "game/quest/QuestObject.h"
#include "game/quest/QuestSplitItem.h"
#include "gui/MessageManagerImpl.h"
#include "quest_fixture.h"
#include "render/FrameCapture.h"

namespace {

using questtest::QuestTest;

// Tests queue descriptors with AddSplit or Add, call Build once, then work on list_ and Piece.
// items_ is null until Build, so Piece may only be used after it.
class SplitTest : public QuestTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first. The message queue is global, so it is emptied here or
        // messages from earlier work would turn up in Queued.
        QuestTest::SetUp();
        Core::messageManager.ClearAll();
    }

    // "key" (a superItem at x) and its pieces "key0".."keyN-1".
    void AddSplit(const std::string& name, int x, int pieces, const std::string& cls = "")
    {
        std::string attributes = "superItem='" + name + "'";
        if (!cls.empty())
            attributes += " classSplitItem='" + cls + "'";
        Add(Picture(name, "q66large", x, 300, "", attributes));
        // Piece i lies at x 100 + 20 * i in the scene and at offset (10 * i, -5) in the item:
        // "key2" gets x 140 and offset (20, -5). A count of 0 makes an item without pieces, enough
        // for the slot order test.
        for (int i = 0; i < pieces; ++i)
            Add(Picture(name + std::to_string(i), "q66small", 100 + 20 * i, 100, "",
                        "splitItemId='" + name + "' offsetx='" + std::to_string(10 * i) + "' offsety='-5'"));
    }

    // Each call parses a document of its own but builds into the same descriptor list, so the
    // objects pile up in call order. The ASSERT leaves only this helper; the test itself runs on.
    void Add(const std::string& xml)
    {
        TiXmlDocument document;
        ASSERT_TRUE(Xml::ParsePaddedText(document, "<objects>" + xml + "</objects>"));
        descriptorList_.Build(document.RootElement(), "auto_Air_");
    }

    // Builds the items and the list from everything added.
    void Build()
    {
        // The items must exist first, because the list is built from both the descriptors and the
        // items.
        items_ = std::make_unique<QuestItemSet>(descriptorList_);
        list_.Build(descriptorList_, *items_);
    }

    QuestItem& Piece(const std::string& id) { return *items_->Find(id); }

    // Reading drains the queue: a second call returns only what was sent since the first, as
    // "publisher:data" in sending order.
    std::vector<std::string> Queued()
    {
        std::vector<std::string> out;
        Message m;
        while (Core::messageManager.TryPopMessage(m))
            out.push_back(m.getPublisher() + ":" + m.getData());
        return out;
    }

    // Members are destroyed in reverse order, so the list goes before the items it works on, and
    // those go before the descriptors. Keep this order.
    QuestItemDescriptorList descriptorList_;
    std::unique_ptr<QuestItemSet> items_;
    QuestSplitItemList list_;
};

// The two messages take different ways: "SplitItemFlown" shows up in screenLog_, "SplitItemFound"
// in the message queue.
TEST_F(SplitTest, TheLastPieceSendsFlownAtOnceAndFoundOnceNoPieceFlies)
{
    OpenQuestLayer();
    AddSplit("key", 400, 2);
    Build();
    QuestSplitItem& key = *list_.Find("key");
    ASSERT_EQ(key.GetPieces().size(), 2u);
    key.InitFoundState();
    EXPECT_EQ(key.GetPiecesLeft(), 2);

    Piece("key0").HideAndStartTimer();
    key.Update(0.1f);
    EXPECT_EQ(key.GetPiecesLeft(), 1);
    EXPECT_TRUE(screenLog_.empty());

    // The last piece is found but still in the air. Nothing is left to find, so the flown message
    // goes out, while completion and the found message wait for the landing.
    Piece("key1").HideAndStartTimer();
    Piece("key1").SetInFlight(true);
    key.Update(0.1f);
    EXPECT_EQ(screenLog_, std::vector<std::string>{"SplitItemFlown:key"});
    EXPECT_FALSE(key.IsComplete());
    EXPECT_TRUE(Queued().empty());

    // The first update after the landing completes the item. The second shows that neither message
    // is repeated.
    Piece("key1").SetInFlight(false);
    key.Update(0.1f);
    key.Update(0.1f);
    EXPECT_TRUE(key.IsComplete());
    EXPECT_EQ(Queued(), std::vector<std::string>{"SplitItemFound:key"});
    EXPECT_EQ(screenLog_.size(), 1u);
}

TEST_F(SplitTest, AWaitThenAFadeHidesTheUsedItem)
{
    AddSplit("key", 400, 1);
    Build();
    QuestSplitItem& key = *list_.Find("key");
    // An update of zero length is enough for the item to notice its last piece and become
    // complete.
    Piece("key0").HideAndStartTimer();
    key.Update(0.0f);
    ASSERT_TRUE(key.IsComplete());

    // Half a second of fade after one second of wait. Four steps of 0.25 use up the wait at full
    // alpha, and the fifth is 0.25 / 0.5 into the fade, so alpha is 0.5. These steps are exact in
    // binary, which lets the boundary be tested without a tolerance.
    key.StartHide(0.5f, 1.0f);
    for (int i = 0; i < 4; ++i) {
        key.Update(0.25f);
        EXPECT_EQ(key.GetHideAlpha(), 1.0f) << i;
    }
    key.Update(0.25f);
    EXPECT_FLOAT_EQ(key.GetHideAlpha(), 0.5f);
    EXPECT_TRUE(key.IsVisible());
    key.Update(0.25f);  // exactly at the end: still hiding
    EXPECT_TRUE(key.IsHiding());
    key.Update(0.01f);
    EXPECT_FALSE(key.IsHiding());
    EXPECT_FALSE(key.IsVisible());
    // The end of the hide also reaches the pieces: their descriptors are left at alpha 0.
    EXPECT_EQ(Piece("key0").GetDescriptor()->GetAlpha(), 0);

    // No fade time: nothing divides, the item is gone once the wait ends.
    QuestSplitItem quick(key.GetDescriptor(), "quick");
    // No update runs before the alpha is read, so it has to be 0 straight from StartHide.
    quick.StartHide(0.0f, 0.0f);
    EXPECT_EQ(quick.GetHideAlpha(), 0.0f);
}

TEST_F(SplitTest, TheBugsSecondUseRestartsOnlyPastTheMiddle)
{
    AddSplit("bug", 400, 1, "QuestSplitItemBug");
    Build();
    // The classSplitItem attribute chose the class, and the cast gives null if the list made a
    // plain split item instead.
    auto* bug = dynamic_cast<QuestSplitItemBug*>(list_.Find("bug"));
    ASSERT_NE(bug, nullptr);
    EXPECT_TRUE(bug->UseAt(IPoint(0, 0)));
    // The wobble runs at two units a second, half a second from 0 to 1. A use at 0.2, before the
    // middle, is accepted but leaves the progress alone.
    bug->Update(0.1f);  // progress 0.2
    EXPECT_TRUE(bug->UseAt(IPoint(0, 0)));
    EXPECT_FLOAT_EQ(bug->GetWobbleProgress(), 0.2f);

    bug->Update(0.2f);  // progress 0.6
    const float angle = bug->GetAngle();
    EXPECT_GT(angle, 0.0f);
    // Past the middle the progress is mirrored, 1 - 0.6 = 0.4, and the angle keeps its sign across
    // the restart.
    bug->UseAt(IPoint(0, 0));
    EXPECT_FLOAT_EQ(bug->GetWobbleProgress(), 0.4f);
    // A zero step works out the angle from the new progress without moving it on.
    bug->Update(0.0f);
    EXPECT_GT(bug->GetAngle(), 0.0f);

    // 0.4 + 2 * 0.31 = 1.02, just over the end.
    bug->Update(0.31f);  // past 1: back at rest
    EXPECT_FALSE(bug->IsWobbling());
    EXPECT_EQ(bug->GetAngle(), 0.0f);
}

TEST_F(SplitTest, ThePickaxeSwingsOnceAndCanStartAgainAfterItsEnd)
{
    OpenQuestLayer();
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // Build makes the pickaxe that takes its swing time from it.
    std::ofstream("QuestLevels/WaterQuest_Settings.xml", std::ios::binary)
        << "<WaterQuest><SplitItemRotate><Kirka time='1'>"
        << "<rotate time='0' angle='0' x='0' y='0'/><rotate time='0.5' angle='-40' x='-6' y='4'/>"
        << "<rotate time='1' angle='0' x='0' y='0'/></Kirka></SplitItemRotate></WaterQuest>";
    AddSplit("pick", 400, 1, "QuestSplitItemKirka");
    Build();
    auto* pick = dynamic_cast<QuestSplitItemKirka*>(list_.Find("pick"));
    ASSERT_NE(pick, nullptr);
    EXPECT_FLOAT_EQ(pick->GetSwingTime(), 1.0f);
    EXPECT_EQ(pick->GetHideTime(), 0.0f);

    Message start("StartAnimation");
    start.getVariables().setPoint("pos", IPoint(100, 100));
    pick->AcceptMessage(start);
    // Half of the one-second swing lands exactly on the middle key, whose angle is -40.
    pick->Update(0.5f);
    EXPECT_FLOAT_EQ(pick->GetAngle(), -40.0f);
    pick->AcceptMessage(start);  // swinging: kept
    EXPECT_FLOAT_EQ(pick->GetSwingProgress(), 0.5f);
    // 0.5 + 0.6 passes the end: the state becomes 2 and the finish message is sent once. A new
    // start is accepted from state 2 and begins again at progress 0.
    pick->Update(0.6f);
    EXPECT_EQ(pick->GetSwingState(), 2);
    EXPECT_EQ(std::count(screenLog_.begin(), screenLog_.end(), "FinishKirka:"), 1);
    pick->AcceptMessage(start);
    EXPECT_EQ(pick->GetSwingState(), 1);
    EXPECT_EQ(pick->GetSwingProgress(), 0.0f);

    // No settings file: the swing ends in its first update, NaN-free.
    std::remove("QuestLevels/WaterQuest_Settings.xml");
    QuestSplitItemKirka bare(pick->GetDescriptor(), "bare");
    bare.AcceptMessage(start);
    // Zero elapsed time over a zero swing time would be 0 / 0, so the end state and a progress of
    // exactly 1 are checked.
    bare.Update(0.0f);
    EXPECT_EQ(bare.GetSwingState(), 2);
    EXPECT_EQ(bare.GetSwingProgress(), 1.0f);
    // The pickaxe's restarted swing was never updated, so the second finish message is the bare
    // one's.
    EXPECT_EQ(std::count(screenLog_.begin(), screenLog_.end(), "FinishKirka:"), 2);
}

TEST_F(SplitTest, SlotsGoLeftToRightWithEqualXInFileOrderAndUnknownClassesAreBase)
{
    // "c" and "b" share x 500 and "c" was added first, so it must stay ahead of "b". The sort has
    // to keep the order of equal keys.
    AddSplit("c", 500, 0);
    AddSplit("a", 100, 0, "Nonsense");
    AddSplit("b", 500, 0, "QuestSplitItemBug");
    AddSplit("d", 300, 0);
    Build();
    std::vector<std::string> order;
    for (const auto& e : list_.Entries())
        order.push_back(e.name);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "d", "c", "b"}));
    // typeid compares the exact class, where a dynamic_cast would also accept a derived one.
    EXPECT_EQ(typeid(*list_.Find("a")), typeid(QuestSplitItem));
    EXPECT_EQ(list_.Find("zzz"), nullptr);
}

TEST_F(SplitTest, HintPiecesAreThoseStillToFind)
{
    AddSplit("a", 100, 2);
    AddSplit("b", 200, 1);
    Build();
    Piece("a0").HideAndStartTimer();
    // A fixed seed makes the twenty draws the same in each run. They show that the found "a0" is
    // never drawn, not that both other pieces are.
    math::SeedRand(7);
    for (int i = 0; i < 20; ++i) {
        QuestItem* piece = list_.RandomHintPiece();
        ASSERT_NE(piece, nullptr);
        EXPECT_TRUE(piece->GetObjectId() == "a1" || piece->GetObjectId() == "b0") << piece->GetObjectId();
    }
    // The first hint follows slot order, then piece order: "a" at x 100 comes first, and its "a0"
    // is already found.
    EXPECT_EQ(list_.FirstHintPiece()->GetObjectId(), "a1");
    Piece("a1").HideAndStartTimer();
    Piece("b0").HideAndStartTimer();
    // With no piece left the result is null, so callers have to check it.
    EXPECT_EQ(list_.RandomHintPiece(), nullptr);
}

TEST_F(SplitTest, TheRecordRoundTripsAndARecordOfAnotherItemIsRefused)
{
    AddSplit("key", 400, 1);
    Build();
    QuestSplitItem& key = *list_.Find("key");
    key.SetTextId("Hint");
    key.SetShift(FPoint(3, -4));
    key.SetAngle(12.5f);
    // The wait is kept as negative progress, which is why the loaded record gives -0.2 below.
    key.StartHide(0.7f, 0.2f);
    ASSERT_TRUE(OpenSaveStream(SaveStream::kWriting, "unused.bin"));
    ASSERT_TRUE(list_.SaveAll());
    // The bytes are copied out before the stream is reset, as both loads below start from them.
    const std::string bytes(SaveStreamBytes());
    ResetSaveStream();
    // The entry's name, then 4 + 1 + 1 + (4 + 4) + 1 + 1 + 1 + (4 + 3) + 8 + 4 + 4 + 4.
    EXPECT_EQ(bytes.size(), 7u + 44u);

    // Loading fills entries that already exist, so the list is given one of the same name first.
    QuestSplitItemList other;
    other.Add(std::make_unique<QuestSplitItem>(key.GetDescriptor(), "key"));
    ASSERT_TRUE(OpenSaveStreamOnBytes(bytes));
    ASSERT_TRUE(other.LoadAll());
    ResetSaveStream();
    const QuestSplitItem& loaded = *other.Find("key");
    EXPECT_EQ(loaded.GetTextId(), "Hint");
    EXPECT_EQ(loaded.GetAngle(), 12.5f);
    EXPECT_EQ(loaded.GetShift().y, -4.0f);
    EXPECT_EQ(loaded.GetHideTime(), 0.7f);
    EXPECT_FLOAT_EQ(loaded.GetHideProgress(), -0.2f);
    // The hide time and progress come back from the record, but the loaded item is not hiding.
    EXPECT_FALSE(loaded.IsHiding());

    // The record names "key" and this list holds "lock", so the load fails and the text "Hint"
    // does not reach the entry.
    QuestSplitItemList wrong;
    wrong.Add(std::make_unique<QuestSplitItem>(key.GetDescriptor(), "lock"));
    ASSERT_TRUE(OpenSaveStreamOnBytes(bytes));
    EXPECT_FALSE(wrong.LoadAll());
    ResetSaveStream();
    EXPECT_EQ(wrong.Find("lock")->GetTextId(), "");
}

TEST_F(SplitTest, PiecesDrawAtTheirOffsetsRotatedAboutThePivot)
{
    // One 7 x 5 piece 30 pixels right of the item's centre.
    Add(Picture("bar", "q66large", 400, 300, "", "superItem='bar'"));
    // The piece's own scene position, (0, 0), plays no part: it is drawn at the item's point plus
    // its offset, 200 + 30 = 230.
    Add(Picture("bar0", "q66small", 0, 0, "", "splitItemId='bar' offsetx='30' offsety='0'"));
    Build();
    QuestSplitItem& bar = *list_.Find("bar");
    // Tests one pixel by its lowest colour byte. The two points checked lie far enough apart that
    // a 7 x 5 piece can't cover both.
    const auto lit = [](int x, int y) { return (Render::ReadFrame(x, y, 1, 1).At(0, 0) & 0xFF) > 128; };

    // The frame is cleared before each draw, or the piece's last place would still be lit.
    ClearScreen();
    bar.Draw(FPoint(200, 200));
    EXPECT_TRUE(lit(230, 200));
    EXPECT_FALSE(lit(200, 230));

    // A quarter turn about the centre puts the piece above it.
    bar.SetAngle(90.0f);
    ClearScreen();
    bar.Draw(FPoint(200, 200));
    EXPECT_FALSE(lit(230, 200));
    EXPECT_TRUE(lit(200, 230));

    // About a pivot 30 pixels right the piece stays where it was.
    bar.SetPivot(FPoint(30, 0));
    // The pivot equals the piece's offset, so its distance from the pivot is zero and the turn
    // spins it on the spot.
    ClearScreen();
    bar.Draw(FPoint(200, 200));
    EXPECT_TRUE(lit(230, 200));
    EXPECT_FALSE(lit(200, 230));

    bar.Hide();
    ClearScreen();
    bar.Draw(FPoint(200, 200));
    EXPECT_FALSE(lit(230, 200));
}

}  // namespace
