// The mirror game: taking, carrying and dropping shards, the sand heap, the
// flight home, the tilt, the glare, the states and their messages, the saved
// state, and files that are missing or wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "foundation/Random.h"
#include "game/faerie/SaveStream.h"
#include "game/quest/minigames/QuestMirrorMiniGame.h"
#include "minigame_fixture.h"

namespace {

using Quest::QuestMirrorMiniGame;
using Quest::QuestMirrorPart;

// Drives the mirror mini-game through its public interface, on levels built as XML text from a
// list of shards. `Make` parses and loads such a level, and `Playing` takes it on through "show"
// to state 4 with the loose shards at state 5, where the play tests begin. A test then presses,
// moves `mouse` and lets time run, and compares states, positions, sounds and screen messages.
// Those logs accumulate, so a test clears one before the step it wants to see alone.
struct ShardSpec {
    IPoint start;
    IPoint end;
    // Written as the `send` flag of the shard's `under` element. Such a shard cannot be picked up
    // until the heap has reached state 2.
    bool underSend = false;
};

std::string ShardXml(const ShardSpec& s)
{
    return "<Part><texture id='auto_Air_q66large'/><end x='" + std::to_string(s.end.x) + "' y='" +
           std::to_string(s.end.y) + "'/><start x='" + std::to_string(s.start.x) + "' y='" +
           std::to_string(s.start.y) + "'/><under send='" + (s.underSend ? "true" : "false") +
           "' roots='false'/></Part>";
}

// `setting` goes into the tag unchanged. The expected radii and angles in the tests are worked out
// from the default r 10, rRot 50 and angle 50, so changing the default means recomputing them.
std::string MirrorXml(const std::vector<ShardSpec>& shards, const std::string& setting = "r='10' rRot='50' angle='50'")
{
    std::string xml = "<Root><MirrorGame><Setting " + setting +
                      "/><Send><texture id='auto_Air_q66large'/><pos x='500' y='500'/></Send><Parts>";
    for (const ShardSpec& s : shards)
        xml += ShardXml(s);
    return xml + "</Parts></MirrorGame></Root>";
}

class MirrorTest : public minitest::MiniGameTest {
protected:
    std::unique_ptr<QuestMirrorMiniGame> Make(const std::string& xml)
    {
        // Seeded before the game is built and loaded, so that random draws repeat from run to run.
        math::SeedRand(1);
        auto game = std::make_unique<QuestMirrorMiniGame>(&Parse(Picture("mirror", "q66small", 400, 300)));
        game->LoadText(xml);
        return game;
    }

    // Open, board in, and every shard resting.
    std::unique_ptr<QuestMirrorMiniGame> Playing(const std::vector<ShardSpec>& shards)
    {
        auto game = Make(MirrorXml(shards));
        game->AcceptMessage("show");
        // Opening takes about 1 second in state 0 and 2 more in state 2, so 3.1 seconds just
        // reaches state 4. The second run below gives the shards time to come to rest.
        Run(*game, 3.1f);
        // ASSERT macros need a function returning void. In this helper a failed check is only
        // reported, and the calling test goes on.
        EXPECT_EQ(game->GetState(), 4);
        Run(*game, 3.1f);
        for (const auto& shard : game->GetLoose())
            EXPECT_EQ(shard->GetState(), 5);
        // Drops the "StartMiniGame:" message of the opening, which would otherwise stand first in
        // a later comparison of the whole log.
        screenLog_.clear();
        return game;
    }

    // The index must be below the number of loose shards; nothing checks it. A shard sent home
    // moves to the back of the list, so an index names the same shard only until then. Tests
    // therefore fetch their pointers before playing.
    static std::shared_ptr<QuestMirrorPart> Loose(const QuestMirrorMiniGame& game, std::size_t index)
    {
        auto it = game.GetLoose().begin();
        std::advance(it, index);
        return *it;
    }
};

TEST_F(MirrorTest, ShardsUnderTheHeapWaitForItAndTheHeapComesAfterLooseShards)
{
    // One shard lies over the heap, one under it.
    auto game = Playing({{{520, 520}, {100, 100}}, {{500, 500}, {200, 200}, true}});
    const auto over = Loose(*game, 0);
    const auto under = Loose(*game, 1);
    // The point lies on both shards and on the heap. The heap staying in state 0 shows that one
    // press is used up by one target.
    EXPECT_TRUE(Press(*game, {500, 500}));
    EXPECT_EQ(game->GetHeld(), over) << "a loose shard is tried before the heap";
    EXPECT_EQ(game->GetSend()->state, 0);
    EXPECT_EQ(sounds, std::vector<std::string>{"MirrorTake"});

    // Carried far away and dropped there.
    mouse = {700, 100};
    Run(*game, 0.2f);
    EXPECT_TRUE(Press(*game, mouse));
    Run(*game, 0.3f);
    EXPECT_EQ(over->GetState(), 5);

    sounds.clear();
    EXPECT_TRUE(Press(*game, {500, 500}));
    EXPECT_EQ(game->GetHeld(), nullptr);
    EXPECT_EQ(game->GetSend()->state, 1);
    EXPECT_EQ(sounds, std::vector<std::string>{"MirrorPesok"});
    // The heap takes about 2 seconds to go: at 1.9 a press on it still gives nothing, and at 2.1
    // it is in state 2 and the same point reaches the shard below.
    Run(*game, 1.9f);
    EXPECT_FALSE(Press(*game, {500, 500})) << "the heap still blows away";
    Run(*game, 0.2f);
    EXPECT_EQ(game->GetSend()->state, 2);
    EXPECT_TRUE(Press(*game, {500, 500}));
    EXPECT_EQ(game->GetHeld(), under);
}

TEST_F(MirrorTest, APressDuringTheLiftOnlyPlaysTheThrow)
{
    auto game = Playing({{{300, 300}, {100, 100}}});
    ASSERT_TRUE(Press(*game, {300, 300}));
    // 0.05 seconds is still inside the lift, which is over by the 0.2 seconds the other tests wait
    // before they drop a shard.
    game->Update(0.05f);
    const auto held = game->GetHeld();
    ASSERT_EQ(held->GetState(), 0);
    sounds.clear();
    EXPECT_FALSE(Press(*game, {300, 300}));
    EXPECT_EQ(sounds, std::vector<std::string>{"MirrorThrow"});
    EXPECT_EQ(game->GetHeld(), held);
    EXPECT_EQ(held->GetState(), 0);
}

TEST_F(MirrorTest, ARightPressSendsTheShardHomeWhereItIsTriedFirst)
{
    // With the starts 40 pixels apart, x 320 lies on both shards and x 260 on the first alone.
    // That lets the test choose between an overlapping press and an unambiguous one.
    auto game = Playing({{{300, 300}, {100, 100}}, {{340, 300}, {200, 100}}});
    const auto a = Loose(*game, 0);
    const auto b = Loose(*game, 1);
    // Where both lie the later one is taken; put it back.
    EXPECT_TRUE(Press(*game, {320, 300}));
    EXPECT_EQ(game->GetHeld(), b);
    Run(*game, 0.2f);
    EXPECT_TRUE(Press(*game, {340, 300}));
    Run(*game, 0.3f);

    ASSERT_TRUE(Press(*game, {260, 300}));
    ASSERT_EQ(game->GetHeld(), a);
    mouse = {900, 300};
    Run(*game, 0.2f);
    ASSERT_EQ(a->GetGround(), IPoint(900, 300));
    sounds.clear();
    // A right press returns false although it acts: the shard leaves the hand and starts its
    // flight in state 8.
    EXPECT_FALSE(Press(*game, mouse, true));
    EXPECT_EQ(sounds, std::vector<std::string>{"MirrorThrow"});
    EXPECT_EQ(game->GetHeld(), nullptr);
    EXPECT_EQ(a->GetState(), 8);
    // The back of the list is the place tried first. The last press of this test relies on it: at
    // x 320, where `b` was taken before, `a` now wins.
    EXPECT_EQ(game->GetLoose().back(), a);
    // 600 pixels at 1000 per second.
    game->Update(0.3f);
    EXPECT_EQ(a->GetGround(), IPoint(600, 300));
    game->Update(0.3f);
    EXPECT_EQ(a->GetGround(), IPoint(300, 300));
    // Arrival does not end in rest directly. The shard first drops in state 1 and reaches state 5
    // a moment later.
    EXPECT_EQ(a->GetState(), 1);
    Run(*game, 0.2f);
    EXPECT_EQ(a->GetState(), 5);
    EXPECT_TRUE(Press(*game, {320, 300}));
    EXPECT_EQ(game->GetHeld(), a);
}

TEST_F(MirrorTest, AHeldShardSwitchesOnlyPastTheRadiusAndSettlesOntoItsSlot)
{
    auto game = Playing({{{300, 300}, {100, 100}}});
    ASSERT_TRUE(Press(*game, {300, 300}));
    const auto shard = game->GetHeld();
    mouse = {110, 100};  // exactly r
    Run(*game, 0.2f);
    EXPECT_EQ(shard->GetState(), 3);
    // About 5.8 pixels from the slot, so inside r and the shard changes to state 6. Going back to
    // exactly 10 pixels does not change it again: the border itself switches in neither direction.
    mouse = {105, 103};
    game->Update(0.02f);
    EXPECT_EQ(shard->GetState(), 6);
    mouse = {110, 100};
    game->Update(0.02f);
    EXPECT_EQ(shard->GetState(), 6);
    mouse = {104, 96};
    game->Update(0.02f);
    // Dropped in state 6, the shard joins the placed list at once, still about 5.7 pixels off. The
    // settling in state 2 then brings it exactly onto the slot with angle 0.
    EXPECT_TRUE(Press(*game, mouse));
    EXPECT_EQ(shard->GetState(), 2);
    EXPECT_EQ(game->GetPlaced().back(), shard);
    Run(*game, 0.2f);
    EXPECT_EQ(shard->GetState(), 4);
    EXPECT_EQ(shard->GetGround(), IPoint(100, 100));
    EXPECT_FLOAT_EQ(shard->GetAngle(), 0.0f);
    // The last shard placed: the finish begins.
    EXPECT_EQ(game->GetState(), 5);
}

TEST_F(MirrorTest, ARestingShardLiesFlatOnlyWithinTheRadius)
{
    struct Case {
        IPoint start;
        float angle;
    };
    // Slot (100, 100), r 10, rRot 50, A 50.
    for (const Case& c : {Case{{100, 100}, 0.0f}, Case{{110, 100}, 0.0f}, Case{{160, 100}, -100.0f},
                          Case{{300, 100}, -240.0f}}) {
        auto game = Playing({{c.start, {100, 100}}});
        EXPECT_NEAR(Loose(*game, 0)->GetAngle(), c.angle, 1e-3f) << c.start.x;
    }
}

TEST_F(MirrorTest, MessagesMoveTheStatesAsTheTableGives)
{
    struct Case {
        int state;
        const char* message;
        int next;
    };
    // In state 6 "hide" opens the game just as "show" does. "skip" leads to 5 from states 0, 2, 3
    // and 4 but changes nothing in 1, 5 and 6, and an unknown message leaves the state alone.
    for (const Case& c : {Case{6, "show", 0}, Case{6, "hide", 0}, Case{6, "skip", 6}, Case{4, "skip", 5},
                          Case{4, "hide", 3}, Case{4, "show", 0}, Case{0, "skip", 5}, Case{2, "skip", 5},
                          Case{3, "skip", 5}, Case{1, "skip", 1}, Case{5, "skip", 5}, Case{5, "hide", 3},
                          Case{1, "show", 0}, Case{4, "other", 4}}) {
        auto game = Make(MirrorXml({{{300, 300}, {100, 100}}}));
        // A newly loaded game is already in state 6, so those rows test the state that loading
        // gives and not one set by hand.
        if (c.state != 6)
            game->SetState(c.state);
        game->AcceptMessage(c.message);
        EXPECT_EQ(game->GetState(), c.next) << c.state << " " << c.message;
    }
}

TEST_F(MirrorTest, ASkippedGameFinishesClosesAndTellsTheQuest)
{
    auto game = Playing({{{300, 300}, {100, 100}}});
    game->AcceptMessage("skip");
    EXPECT_EQ(game->GetState(), 5);
    Run(*game, 1.04f);
    EXPECT_EQ(game->GetState(), 3);
    // "EndMiniGame:" is out by the time state 1 is reached, while the two Lua messages must wait
    // until the game is back in state 6. Checking the log at both points fixes that order.
    Run(*game, 1.5f);
    EXPECT_EQ(game->GetState(), 1);
    EXPECT_EQ(screenLog_, std::vector<std::string>{"EndMiniGame:"});
    Run(*game, 1.04f);
    EXPECT_EQ(game->GetState(), 6);
    EXPECT_EQ(screenLog_, (std::vector<std::string>{"EndMiniGame:", "ActivateLuaRegion:on_end_mirror_games",
                                                    "ActivateLuaRegion:on_end_mirror_games_2"}));
}

TEST_F(MirrorTest, TheBoardInTellsTheScreenThatTheGameRuns)
{
    auto game = Make(MirrorXml({}));
    game->AcceptMessage("show");
    Run(*game, 1.04f);
    EXPECT_EQ(game->GetState(), 2);
    EXPECT_EQ(screenLog_, std::vector<std::string>{"StartMiniGame:"});
    Run(*game, 2.0f);
    EXPECT_EQ(game->GetState(), 4);
    // State 4 has to be seen before this step, because a single update with no loose shard left
    // already moves on to 5.
    game->Update(0.02f);
    EXPECT_EQ(game->GetState(), 5) << "without shards it finishes at once";
}

TEST_F(MirrorTest, TheGlareFlashesLooseShardsInTurn)
{
    auto game = Make(MirrorXml({{{300, 300}, {100, 100}}, {{500, 300}, {100, 100}}, {{700, 300}, {100, 100}}}));
    // Entering state 4 directly skips the opening, so the times below count from here. The flashes
    // are seen at about 2, 5 and 8 seconds, on index 1, then 2, then round to 0.
    game->SetState(4);
    // Gives the list positions of the shards whose glare progress is below one half. An empty
    // result means that no flash is in its first half.
    const auto flashing = [&] {
        std::vector<int> on;
        int i = 0;
        for (const auto& shard : game->GetLoose()) {
            if (shard->glareProgress < 0.5f)
                on.push_back(i);
            ++i;
        }
        return on;
    };
    Run(*game, 1.96f);
    EXPECT_TRUE(flashing().empty());
    Run(*game, 0.1f);
    EXPECT_EQ(flashing(), std::vector<int>{1});
    Run(*game, 2.8f);
    EXPECT_TRUE(flashing().empty());
    Run(*game, 0.3f);
    EXPECT_EQ(flashing(), std::vector<int>{2});
    Run(*game, 3.0f);
    EXPECT_EQ(flashing(), std::vector<int>{0});
}

TEST_F(MirrorTest, AShardSentBackFromItsStartDropsAtOnce)
{
    auto game = Playing({{{300, 300}, {100, 100}}});
    ASSERT_TRUE(Press(*game, {300, 300}));
    const auto shard = game->GetHeld();
    Run(*game, 0.2f);  // held at the mouse, which is its start
    // The way home has no length, so state 8 is passed over. The update by zero seconds that
    // follows must still leave a usable position and an angle that is not NaN.
    EXPECT_FALSE(Press(*game, {300, 300}, true));
    EXPECT_EQ(shard->GetState(), 1);
    game->Update(0.0f);
    EXPECT_EQ(shard->GetGround(), IPoint(300, 300));
    EXPECT_FALSE(std::isnan(shard->GetAngle()));
}

TEST_F(MirrorTest, ATiltDistanceOfZeroFallsBackToFifty)
{
    // The start is 60 pixels from the slot, beyond r, so the tilt distance matters for this shard.
    auto game = Make(MirrorXml({{{160, 100}, {100, 100}}}, "r='10' rRot='0' angle='50'"));
    EXPECT_TRUE((log_.Count("rRot") > 0));
    EXPECT_FLOAT_EQ(Quest::MirrorSettings::Get().rRot, 50.0f);
}

TEST_F(MirrorTest, MissingFilesAndMorphsAreLoggedAndPlayGoesOn)
{
    // `Parse` leaves its descriptor at the back of `descriptors_`, where the game picks it up.
    // Here the level comes from the file named in `xml`, read by `Init`, and not from `LoadText`.
    Parse(Picture("mirror", "q66small", 400, 300, "", "xml='QuestLevels/NoSuchMirror.xml'"));
    QuestMirrorMiniGame game(descriptors_.back().get());
    game.Init();
    EXPECT_TRUE((log_.Count("NoSuchMirror.xml") > 0));
    EXPECT_TRUE(game.GetLoose().empty());
    // The temporary stream closes at the end of this statement, so the file is complete before
    // `Init` reads it.
    std::ofstream(Folder().Path() + "/QuestLevels/MorphlessMirror.xml", std::ios::binary)
        << "<Root><MirrorGame><Morph><morph name='no_such_morph'/><morphBack name='no_back'/></Morph>"
           "</MirrorGame></Root>";
    Parse(Picture("mirror2", "q66small", 400, 300, "", "xml='QuestLevels/MorphlessMirror.xml'"));
    QuestMirrorMiniGame morphless(descriptors_.back().get());
    morphless.Init();
    EXPECT_TRUE((log_.Count("no_such_morph") > 0));
    EXPECT_TRUE((log_.Count("no_back") > 0));
    morphless.AcceptMessage("show");
    // The morph states run on their timers and draw nothing.
    for (int i = 0; i < 400 && morphless.GetState() != 6; ++i) {
        morphless.Update(0.02f);
        morphless.Draw();
    }
    EXPECT_EQ(morphless.GetState(), 6);
}

TEST_F(MirrorTest, TheSavedStateIsTheItemRecordAndFourBytesAndReopensTheGame)
{
    auto game = Playing({{{300, 300}, {100, 100}}});
    ASSERT_TRUE(OpenSaveStream(0, Folder().Path() + "/mirror.bin"));
    // The base record is saved first to learn its length. The full save then appends the same
    // record and 4 bytes, which makes 2 * base + 4 in total.
    ASSERT_TRUE(game->QuestItem::SaveState());
    const std::size_t base = SaveStreamBytes().size();
    ASSERT_TRUE(game->SaveState());
    const std::string bytes(SaveStreamBytes());
    ResetSaveStream();
    ASSERT_EQ(bytes.size(), 2 * base + 4);
    // State 4 as a little-endian 32-bit number. The explicit length is needed because the text
    // would otherwise end at its first zero byte.
    EXPECT_EQ(bytes.substr(2 * base), std::string("\x04\x00\x00\x00", 4));
    const std::string record = bytes.substr(base);

    auto other = Make(MirrorXml({{{300, 300}, {100, 100}}}));
    // Two bytes short, the record breaks off inside the state number. The load must fail and leave
    // the game in state 6.
    ASSERT_TRUE(OpenSaveStreamOnBytes(record.substr(0, record.size() - 2)));
    EXPECT_FALSE(other->LoadState());
    ResetSaveStream();
    EXPECT_EQ(other->GetState(), 6);

    ASSERT_TRUE(OpenSaveStreamOnBytes(record));
    EXPECT_TRUE(other->LoadState());
    ResetSaveStream();
    EXPECT_EQ(other->GetState(), 0) << "open when saved: it opens again with the morph in";
}

}  // namespace
