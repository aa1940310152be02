// The locks game: taking keys from the ring, sending them back, opening
// locks, the swing, the states and messages, the cursor, the saved state,
// and the panel's pose on screen.
#include <gtest/gtest.h>

#include <fstream>

#include "game/faerie/SaveStream.h"
#include "game/quest/QuestCursor.h"
#include "game/quest/minigames/QuestZamkiMinigame.h"
#include "game/widgets/MessageReceiver.h"
#include "gui/Widget.h"
#include "gui/WidgetCursor.h"
#include "minigame_fixture.h"

namespace {

using Quest::QuestZamkiMinigame;

// Receives the finish text under the name QuestRegions and notes it. The log is held by reference,
// so it must outlive this object.
class Regions : public MessageReceiver {
public:
    explicit Regions(std::vector<std::string>& log) : MessageReceiver(std::string("QuestRegions")), log_(log) {}
    void Receive(std::string message) override { log_.push_back(message); }

private:
    std::vector<std::string>& log_;
};

// Notes which look the game asks for, in order, in place of changing a real cursor.
class RecordingCursor : public GUI::WidgetCursor {
public:
    void SetNormal() override { looks.push_back("normal"); }
    void SetActive() override { looks.push_back("active"); }
    void SetPressed() override { looks.push_back("pressed"); }
    std::vector<std::string> looks;
};

// Locks 1 and 2 far from the ring; keys 0 and 2 open lock 1, key 1 lock 2.
const char* kLocks =
    "<Root><ZamkiGame><MessageOnFinish message='start actions #done'/>"
    "<Chain id='auto_Air_q66small' posX='0' posY='0'/><Ring id='auto_Air_q66small' posX='60' posY='500'/>"
    "<Zamki>"
    "<zamok id='1' texture='auto_Air_q66large' posX='400' posY='100'>"
    "<dushka texture='auto_Air_q66small' posX='0' posY='90'/><keyOpened texture='auto_Air_q66small' posX='40' "
    "posY='40'/><animKey id='no_such_animation'><AnimPos x='1' y='2'/><StartPos x='3' y='4'/></animKey>"
    "<anim posX='50' posY='0'><point angle='0'/><point angle='30'/><point angle='90'/></anim></zamok>"
    "<zamok id='2' texture='auto_Air_q66large' posX='550' posY='100'/>"
    "</Zamki><Keys>"
    "<key id='auto_Air_q66large' textureRing='auto_Air_q66large' posX='50' posY='480' zamokId='1'/>"
    "<key id='auto_Air_q66large' textureRing='auto_Air_q66large' posX='150' posY='480' zamokId='2'/>"
    "<key id='auto_Air_q66large' textureRing='auto_Air_q66large' posX='250' posY='480' zamokId='1'/>"
    "</Keys><Splines><flyspline><point x='0' y='-200' angle='0' zoom='1' alpha='1'/>"
    "<point x='0' y='0' angle='0' zoom='1' alpha='1.5'/></flyspline></Splines></ZamkiGame></Root>";

// Middles of the 100 x 100 key pictures: key 0 at (50, 480) gives (100, 530), and the next two lie
// 100 further right each time.
const IPoint kKey0(100, 530);
const IPoint kKey1(200, 530);
const IPoint kKey2(300, 530);
// The same for the locks: (400, 100) gives (450, 150) and (550, 100) gives (600, 150).
const IPoint kLock1(450, 150);
const IPoint kLock2(600, 150);

// The tests carry keys by pressing at the points above and read the numbered states back through
// KeyState and LockState. Time moves only when a test calls Run or Update, so a state can be
// checked right after a press.
class LocksTest : public minitest::MiniGameTest {
protected:
    void SetUp() override
    {
        MiniGameTest::SetUp();
        regions_ = std::make_unique<Regions>(finishLog_);
    }

    void TearDown() override
    {
        regions_.reset();
        // The hook and the cursor are process-wide, and the cursor test sets them to its own local
        // objects. They are cleared here so that no later test calls into objects that are gone.
        Quest::SetCursorModeHook(nullptr);
        GUI::Widget::SetCursor(nullptr);
        MiniGameTest::TearDown();
    }

    // Gives a game in state 1, the playing state here, after 26 updates of 0.02 for the fly-in.
    // Unlike the lever's helper it leaves the sounds list alone.
    std::unique_ptr<QuestZamkiMinigame> Playing(const std::string& xml = kLocks)
    {
        auto game = std::make_unique<QuestZamkiMinigame>(&Parse(Picture("locks", "q66large", 400, 300)));
        game->LoadText(xml);
        game->AcceptMessage("show");
        Run(*game, 0.52f);
        EXPECT_EQ(game->GetState(), 1);
        screenLog_.clear();
        return game;
    }

    // As the tests below show, a key is 0 on the ring, 2 held, 3 flying back, 5 turning in its
    // lock and 4 once used.
    static int KeyState(const QuestZamkiMinigame& game, int i) { return game.GetKeys()[std::size_t(i)].state; }
    // A lock goes from 0, closed, through 1 while the key turns and 2 while it swings, to 3, open.
    static int LockState(const QuestZamkiMinigame& game, int i) { return game.GetLocks()[std::size_t(i)].state; }

    // The key carried to the lock and pressed there.
    void Open(QuestZamkiMinigame& game, IPoint key, IPoint lock)
    {
        // One press takes the key, and it stays held without the button being kept down.
        Press(game, key);
        game.MouseMove(lock);
        Press(game, lock);
    }

    // Declared before regions_, which refers to it, so that it is destroyed last.
    std::vector<std::string> finishLog_;
    std::unique_ptr<Regions> regions_;
};

TEST_F(LocksTest, TakingASecondKeySendsTheFirstBack)
{
    auto game = Playing();
    EXPECT_FALSE(Press(*game, kKey0)) << "a press in the ring area answers false";
    EXPECT_EQ(KeyState(*game, 0), 2);
    EXPECT_FALSE(Press(*game, kKey1));
    EXPECT_EQ(KeyState(*game, 1), 2);
    // The first key leaves the hand at once but needs time to fly, so it is in state 3 here and
    // back in state 0 after the run below.
    EXPECT_EQ(KeyState(*game, 0), 3);
    Run(*game, 0.62f);
    EXPECT_EQ(KeyState(*game, 0), 0);
    // The key lands exactly on its settings position, so it can be taken again at the same point.
    EXPECT_EQ(game->GetKeys()[0].position, FPoint(50, 480));
}

TEST_F(LocksTest, APressInTheRingAreaOnlyReturnsKeys)
{
    // A lock of key 0 inside the ring area.
    std::string xml = kLocks;
    // The searched text is 21 characters long and first occurs in lock 1, so that lock alone moves
    // to (60, 300).
    xml.replace(xml.find("posX='400' posY='100'"), 21, "posX='60' posY='300'");
    auto game = Playing(xml);
    Press(*game, kKey0);
    game->MouseMove({95, 400});
    EXPECT_FALSE(Press(*game, {95, 400}));
    // Key 0 fits this lock, yet the ring area is dealt with first: the key flies back, the lock
    // stays closed, and neither KeyGood nor KeyBad is played.
    EXPECT_EQ(KeyState(*game, 0), 3);
    EXPECT_EQ(LockState(*game, 0), 0);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(LocksTest, ARightPressReturnsEveryHeldKey)
{
    auto game = Playing();
    Press(*game, kKey0);
    game->MouseMove({700, 300});
    // The point is away from the ring and the locks, and the press answers true, unlike a left
    // press in the ring area.
    EXPECT_TRUE(Press(*game, {700, 300}, true));
    EXPECT_EQ(KeyState(*game, 0), 3);
}

TEST_F(LocksTest, KeysOpenTheirOwnLocksOnly)
{
    auto game = Playing();
    // Key 1 belongs to lock 2, so lock 1 refuses it.
    Open(*game, kKey1, kLock1);
    EXPECT_EQ(sounds, std::vector<std::string>{"KeyBad"});
    EXPECT_EQ(KeyState(*game, 1), 2) << "a refused key stays held";
    Press(*game, {700, 300}, true);
    // The returned key needs this time to reach the ring, so nothing is in hand or in flight when
    // key 0 is taken.
    Run(*game, 0.62f);

    sounds.clear();
    Open(*game, kKey0, kLock1);
    EXPECT_EQ(sounds, std::vector<std::string>{"KeyGood"});
    EXPECT_EQ(KeyState(*game, 0), 5);
    EXPECT_EQ(LockState(*game, 0), 1);
    // The swing waits for the key: the angle is still 0 while the key turns.
    EXPECT_FLOAT_EQ(game->GetLocks()[0].SwingAngle(), 0.0f);
    Run(*game, 0.7f);
    EXPECT_EQ(KeyState(*game, 0), 4);
    EXPECT_EQ(LockState(*game, 0), 2);
    Run(*game, 1.04f);
    EXPECT_EQ(LockState(*game, 0), 3);
    // 90 is the angle of the last of the lock's points 0, 30, 90, so the swing has run to its end.
    EXPECT_FLOAT_EQ(game->GetLocks()[0].SwingAngle(), 90.0f);

    // Its second key on the open lock; a lock pressed with no key.
    sounds.clear();
    Open(*game, kKey2, kLock1);
    EXPECT_EQ(sounds, std::vector<std::string>{"KeyBad"});
    // Empties the hand, so that the next press reaches lock 2 with no key.
    Press(*game, {700, 300}, true);
    sounds.clear();
    EXPECT_FALSE(Press(*game, kLock2));
    EXPECT_EQ(sounds, std::vector<std::string>{"KeyBad"});
}

TEST_F(LocksTest, ASolvedGameWaitsFliesOutAndSendsItsFinishText)
{
    auto game = Playing();
    Open(*game, kKey0, kLock1);
    // No update runs between the two openings, so both locks move together and need about 0.7 +
    // 1.04 = 1.74 seconds, within the 1.8 below. Key 2 is never used: the game asks for open
    // locks, not for spent keys.
    Open(*game, kKey1, kLock2);
    Run(*game, 1.8f);
    EXPECT_EQ(game->GetState(), 2);
    Run(*game, 1.0f);
    EXPECT_EQ(game->GetState(), 3);
    // The finish text is not sent when the fly-out starts; it comes with state 4.
    EXPECT_TRUE(finishLog_.empty());
    Run(*game, 0.52f);
    EXPECT_EQ(game->GetState(), 4);
    EXPECT_EQ(finishLog_, std::vector<std::string>{"start actions #done"});

    // The wait timer is kept: shown again, it flies out a frame after play.
    game->AcceptMessage("show");
    // From here each single update of 0.02 moves the game one state on, so the steps are checked
    // one frame at a time.
    game->Update(0.02f);
    EXPECT_EQ(game->GetState(), 1);
    game->Update(0.02f);
    EXPECT_EQ(game->GetState(), 2);
    game->Update(0.02f);
    EXPECT_EQ(game->GetState(), 3);
}

TEST_F(LocksTest, MessagesMoveTheStatesAsTheTableGives)
{
    struct Case {
        int state;
        const char* message;
        int next;
    };
    // Skip works from states 0 and 1 and changes nothing from 2, 3 or 4. Hide goes to 4 only from
    // play; from 2 and from 4 it leads to 0, just as show does from 3 and 4. An unknown message
    // leaves the state as it is.
    for (const Case& c : {Case{4, "show", 0}, Case{4, "hide", 0}, Case{4, "skip", 4}, Case{0, "skip", 2},
                          Case{1, "skip", 2}, Case{2, "skip", 2}, Case{3, "skip", 3}, Case{1, "hide", 4},
                          Case{2, "hide", 0}, Case{3, "show", 0}, Case{1, "other", 1}}) {
        QuestZamkiMinigame game(&Parse(Picture("locks", "q66large", 400, 300)));
        game.LoadText(kLocks);
        // Puts the game straight into the state, with no update run, so the message alone accounts
        // for the change.
        game.SetState(c.state);
        game.AcceptMessage(c.message);
        EXPECT_EQ(game.GetState(), c.next) << c.state << " " << c.message;
    }
}

TEST_F(LocksTest, SkipCountsAsSolvedAndHideClosesWithoutTheText)
{
    auto skipped = Playing();
    skipped->AcceptMessage("skip");
    // Covers the wait of up to 1 second and the fly-out of up to 0.52, with both locks still
    // closed.
    Run(*skipped, 1.6f);
    EXPECT_EQ(skipped->GetState(), 4);
    EXPECT_EQ(finishLog_, std::vector<std::string>{"start actions #done"});

    finishLog_.clear();
    auto hidden = Playing();
    hidden->AcceptMessage("hide");
    EXPECT_EQ(hidden->GetState(), 4);
    // Hide has already closed the game; the extra second shows that no text follows later.
    Run(*hidden, 1.0f);
    EXPECT_TRUE(finishLog_.empty());
}

TEST_F(LocksTest, TheCursorFollowsLocksAndRings)
{
    // This list and the cursor are declared before the game, so they outlive it.
    std::vector<int> modes;
    Quest::SetCursorModeHook([&](int mode) { modes.push_back(mode); });
    RecordingCursor cursor;
    GUI::Widget::SetCursor(&cursor);
    auto game = Playing();
    // Both lists are cleared first, so each check sees what one mouse move and one update caused.
    const auto after = [&](IPoint point) {
        modes.clear();
        cursor.looks.clear();
        game->MouseMove(point);
        game->Update(0.02f);
    };
    after(kLock1);
    // Over a lock the mode is 3 and the widget cursor is left alone; over a ring key and over
    // empty space both are set.
    EXPECT_EQ(modes, std::vector<int>{3});
    EXPECT_TRUE(cursor.looks.empty());
    after(kKey0);
    EXPECT_EQ(modes, std::vector<int>{1});
    EXPECT_EQ(cursor.looks, std::vector<std::string>{"active"});
    after({700, 400});
    EXPECT_EQ(modes, std::vector<int>{0});
    EXPECT_EQ(cursor.looks, std::vector<std::string>{"normal"});
}

TEST_F(LocksTest, AMissingAnimationIsLoggedAndTheKeyStillTurns)
{
    auto game = Playing();
    EXPECT_GT(log_.Count("no_such_animation"), 0);
    Open(*game, kKey0, kLock1);
    Run(*game, 1.8f);
    // Lock 1 names an animation that does not exist, and its states still run to the end on time
    // alone.
    EXPECT_EQ(LockState(*game, 0), 3);
    // Nothing is compared here: drawing has to get through without the animation.
    game->Draw();
}

TEST_F(LocksTest, ALoadedOpenGameOpensAgainAndACutRecordIsRefused)
{
    auto game = Playing();
    ASSERT_TRUE(OpenSaveStream(0, Folder().Path() + "/locks.bin"));
    ASSERT_TRUE(game->SaveState());
    const std::string record(SaveStreamBytes());
    ResetSaveStream();
    // The record ends with the state, 1, as four bytes with the lowest first. The length 4 is
    // given because the zero bytes would otherwise end the string after the first byte.
    EXPECT_EQ(record.substr(record.size() - 4), std::string("\x01\x00\x00\x00", 4));

    QuestZamkiMinigame other(&Parse(Picture("locks", "q66large", 400, 300)));
    other.LoadText(kLocks);
    // One byte short, so the closing state cannot be read whole.
    ASSERT_TRUE(OpenSaveStreamOnBytes(record.substr(0, record.size() - 1)));
    EXPECT_FALSE(other.LoadState());
    ResetSaveStream();
    // A refused record leaves the state at 4, and the same game can still take the full record
    // below.
    EXPECT_EQ(other.GetState(), 4);
    ASSERT_TRUE(OpenSaveStreamOnBytes(record));
    EXPECT_TRUE(other.LoadState());
    ResetSaveStream();
    // Saved in state 1 but loaded into 0, so the game flies in again before it can be played.
    EXPECT_EQ(other.GetState(), 0);
}

TEST_F(LocksTest, TheFlyInKeysMakeFourOpenSplinesAndACappedAlpha)
{
    QuestZamkiMinigame game(&Parse(Picture("locks", "q66large", 400, 300)));
    game.LoadText(kLocks);
    const Quest::MiniGameFlyIn& fly = game.GetFlyIn();
    ASSERT_EQ(fly.path.keys().size(), 2u);
    ASSERT_EQ(fly.alpha.keys().size(), 2u);
    // With two keys the gradient is their difference: from (0, -200) to (0, 0) it is (0, 200), and
    // for the alpha 1.5 - 1 = 0.5.
    EXPECT_EQ(fly.path.keys()[0].gradient, FPoint(0, 200));
    EXPECT_FLOAT_EQ(fly.alpha.keys()[1].gradient, 0.5f);
    // SetPose changes the object, and the game gives a const reference, so a copy is posed.
    Quest::MiniGameFlyIn pose = fly;
    pose.SetPose(0.5f);
    EXPECT_EQ(pose.position, FPoint(0, -100));
    pose.SetPose(1.0f);
    // The path's end has alpha 1.5, and the pose cuts it to 1.
    EXPECT_FLOAT_EQ(pose.currentAlpha, 1.0f);
    EXPECT_FLOAT_EQ(pose.currentZoom, 1.0f);
}

TEST_F(LocksTest, ThePanelIsDrawnHalfWayThroughItsFlyIn)
{
    // Only the panel picture: no locks, keys, ring or chain.
    auto game = std::make_unique<QuestZamkiMinigame>(&Parse(Picture("locks", "q66large", 400, 300)));
    game->LoadText(
        "<Root><ZamkiGame><Splines><flyspline><point x='0' y='-200' angle='0' zoom='1' alpha='1'/>"
        "<point x='0' y='0' angle='0' zoom='1' alpha='1'/></flyspline></Splines></ZamkiGame></Root>");
    game->AcceptMessage("show");
    // Half of the fly-in in one update: the pose goes from y -200 to 0 and stands at -100.
    game->Update(0.25f);
    ClearScreen();
    game->Draw();
    // 100 x 100 about (400, 270), 100 pixels down.
    EXPECT_EQ(Pixel(400, 170) & 0xFFFFFF, 0xFFFFFFu);
    // The shifted panel covers y 120..220, so 240 is empty, though it would be covered with the
    // panel at rest, at 220..320. The point at 110 checks the other edge.
    EXPECT_EQ(Pixel(400, 240) & 0xFFFFFF, 0u);
    EXPECT_EQ(Pixel(400, 110) & 0xFFFFFF, 0u);
}

}  // namespace
