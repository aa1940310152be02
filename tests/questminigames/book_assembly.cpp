// The untangling board: the crossing test, node placement, presses, drags
// and drops, the states and messages, the book's flight, the ropes' glow and
// the spark's trail on screen.
#include <gtest/gtest.h>

#include <set>

#include "app/LuaRuntime.h"
#include "app/bind/Bind.h"
#include "foundation/Random.h"
#include "foundation/foundation_bindings.h"
#include "game/faerie/SaveStream.h"
#include "game/quest/minigames/QuestBookMiniGame.h"
#include "game/widgets/MessageReceiver.h"
#include "minigame_fixture.h"
#include "render/RenderDeviceImpl.h"

namespace {

using Quest::QuestBookMiniGame;

// Stands in for the receiver named "QuestRegions" and appends the texts sent to it to the list it
// is given. The list is held by reference, so it has to outlive the receiver.
class Regions : public MessageReceiver {
public:
    explicit Regions(std::vector<std::string>& log) : MessageReceiver(std::string("QuestRegions")), log_(log) {}
    void Receive(std::string message) override { log_.push_back(message); }

private:
    std::vector<std::string>& log_;
};

// The list lives in a function static because the Lua state outlasts each test: the bound lambda
// captures nothing and so cannot be left pointing at a destroyed fixture. SetUp has to empty it,
// or calls from an earlier test would show up in the next.
std::vector<std::string>& ScriptCalls()
{
    static std::vector<std::string> calls;
    return calls;
}

// Six holes round a book lying in (300, 250) .. (500, 350). Nodes in holes
// 0, 1, 2, 3 make a ring round the book with no crossing.
std::string Board(int count, const std::string& part = "q66square")
{
    // The order of the holes matters, since the tests name them by index: 0 to 3 are the corners
    // clockwise from (200, 200), 4 is (400, 500) and 5 is (400, 100). The count is written as
    // given, so negative and oversized values reach the loader.
    return "<Root><BookGame>"
           "<Book><texture id='auto_Air_q66large'/><pos x='400' y='300'/>"
           "<r1 x='300' y='250'/><r2 x='500' y='250'/><r3 x='500' y='350'/><r4 x='300' y='350'/>"
           "<flyspline><point x='0' y='0' angle='0' zoom='1' alpha='1'/>"
           "<point x='100' y='200' angle='90' zoom='0.5' alpha='0'/></flyspline></Book>"
           "<Fix><texture id='auto_Air_q66small'/><pos x='400' y='300'/>"
           "<FixUPLeft><pos x='320' y='340'/></FixUPLeft><BaseUp><pos x='400' y='300'/></BaseUp></Fix>"
           "<Holes>"
           "<Hole><pos x='200' y='200'/></Hole><Hole><pos x='600' y='200'/></Hole>"
           "<Hole><pos x='600' y='400'/></Hole><Hole><pos x='200' y='400'/></Hole>"
           "<Hole><pos x='400' y='500'/></Hole><Hole><pos x='400' y='100'/></Hole>"
           "</Holes>"
           "<Parts count='" +
           std::to_string(count) + "'><Part><texture id='auto_Air_" + part +
           "'/></Part></Parts>"
           "<Rope><texture id='auto_Air_q66small'/><Rope_l><texture id='auto_Air_q66large'/></Rope_l></Rope>"
           "<Dot><texture id='auto_Air_q66small'/></Dot>"
           "<Splines><flyspline><point x='595' y='190' angle='20' zoom='0.15' alpha='0.6'/>"
           "<point x='0' y='0' angle='0' zoom='1' alpha='1'/></flyspline></Splines>"
           "</BookGame></Root>";
}

// Holds the list before the receiver that refers to it, so even without TearDown the receiver
// would be destroyed first.
class BookAssemblyTest : public minitest::MiniGameTest {
protected:
    void SetUp() override
    {
        MiniGameTest::SetUp();
        regions_ = std::make_unique<Regions>(finishLog_);
        // The Lua state is global and made once. The message classes are registered with it
        // because QuestEvent below calls getPublisher on the message it gets.
        if (!Lua_MainState) {
            Lua_CreateState();
            RegisterMessageScriptClasses(Lua_MainState);
        }
        Bind::Module(Lua_MainState).def("TestNote", [](const std::string& line) { ScriptCalls().push_back(line); });
        Lua_DoString("function QuestEvent(m) TestNote(m:getPublisher()) end");
        ScriptCalls().clear();
        // Node placement draws on random numbers; a fixed seed makes each test start from the same
        // sequence, whatever ran before it.
        math::SeedRand(1);
    }

    void TearDown() override
    {
        // The receiver goes before the base fixture is torn down, so it is no longer there to take
        // a message while the rest shuts down.
        regions_.reset();
        MiniGameTest::TearDown();
    }

    // The game comes back loaded but not shown, in state 6; a "show" message is needed before it
    // runs.
    std::unique_ptr<QuestBookMiniGame> Game(int count, const std::string& part = "q66square")
    {
        auto game = std::make_unique<QuestBookMiniGame>(&Parse(Picture("book", "q66large", 400, 300)));
        game->LoadText(Board(count, part));
        return game;
    }

    // Moves node i into hole holes[i], every other hole free.
    static void Place(QuestBookMiniGame& game, const std::vector<int>& holes)
    {
        // Loading has already put the nodes in holes of its own choice. Unless all holes are freed
        // first, those old ones would stay taken and the nearest free hole in the drop tests would
        // be wrong.
        for (const auto& hole : game.GetHoles())
            hole->free = true;
        // Indices must be different and below six, and there may be no more of them than nodes.
        // Position, home and the free flag are set together because a drop relies on all three
        // agreeing.
        for (std::size_t i = 0; i < holes.size(); ++i) {
            Quest::QuestBookHole* hole = game.GetHoles()[std::size_t(holes[i])].get();
            game.GetNodes()[i]->position = hole->position;
            game.GetNodes()[i]->home = hole;
            hole->free = false;
        }
        // Writing positions directly leaves the ropes' crossed flags stale, so they are worked out
        // again here.
        game.TestCrossings();
    }

    // Opened and playing with the nodes in the holes given.
    std::unique_ptr<QuestBookMiniGame> Playing(const std::vector<int>& holes)
    {
        // One node is made for each hole listed, so no node is left out of Place.
        auto game = Game(int(holes.size()));
        Place(*game, holes);
        game->AcceptMessage("show");
        // Runs just past the opening, from state 0 into state 2. The state is checked with EXPECT
        // because a fatal ASSERT cannot be used in a function that returns a value.
        Run(*game, 1.02f);
        EXPECT_EQ(game->GetState(), 2);
        // Drops the opening's "StartMiniGame:" so that a test sees only what it causes itself.
        screenLog_.clear();
        return game;
    }

    std::vector<std::string> finishLog_;
    std::unique_ptr<Regions> regions_;
};

TEST(BookCrossings, OnlyProperCrossingsCount)
{
    // Only "crossing" has each segment's ends strictly on opposite sides of the other, meeting at
    // (5, 5). In the rest an end lies on the other line, the lines coincide, or the segments stay
    // apart.
    struct Case {
        const char* what;
        IPoint a, b, c, d;
        bool cross;
    } cases[] = {
        {"crossing", {0, 0}, {10, 10}, {0, 10}, {10, 0}, true},
        {"touching", {0, 0}, {10, 0}, {5, 0}, {5, 10}, false},
        {"shared end", {0, 0}, {10, 10}, {10, 10}, {20, 0}, false},
        {"collinear overlap", {0, 0}, {10, 0}, {5, 0}, {15, 0}, false},
        {"itself", {3, 4}, {40, 17}, {3, 4}, {40, 17}, false},
        {"apart", {0, 0}, {10, 0}, {0, 5}, {10, 5}, false},
        {"a point", {5, 5}, {5, 5}, {0, 0}, {10, 10}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Quest::SegmentsCross(c.a, c.b, c.c, c.d), c.cross) << c.what;
        // The swapped call guards the symmetry: a test that looked at only one segment's sides
        // could pass one way round and fail the other.
        EXPECT_EQ(Quest::SegmentsCross(c.c, c.d, c.a, c.b), c.cross) << c.what << " swapped";
    }
    // An end on the outline's edge does not cross it; through it does.
    const IPoint r1(300, 250), r2(500, 250), r3(500, 350), r4(300, 350);
    // The outline's upper edge is y = 250. A segment from (400, 100) that stops at 250 only
    // touches it, while one that goes on to 260 ends 10 px inside and counts as crossing.
    EXPECT_FALSE(Quest::SegmentCrossesQuad({400, 100}, {400, 250}, r1, r2, r3, r4));
    EXPECT_FALSE(Quest::SegmentCrossesQuad({200, 250}, {300, 250}, r1, r2, r3, r4));
    EXPECT_TRUE(Quest::SegmentCrossesQuad({400, 100}, {400, 260}, r1, r2, r3, r4));
    EXPECT_TRUE(Quest::SegmentCrossesQuad({200, 300}, {600, 300}, r1, r2, r3, r4));
    // A point on the line gives exactly 0, which is what lets touching and collinear segments be
    // told from real crossings.
    EXPECT_FALSE(Quest::LineSide({0, 0}, {10, 0}, {5, 0}) != 0.0);
}

TEST_F(BookAssemblyTest, PlacementPutsEveryNodeInAHoleOfItsOwn)
{
    // With six holes, a count of 9 is cut to 6 and one of -2 is raised to 0, and both are logged.
    // 6 is the largest count that passes without a log line.
    struct Case {
        int count;
        std::size_t nodes;
        bool logged;
    } cases[] = {{4, 4, false}, {6, 6, false}, {9, 6, true}, {-2, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // Earlier rounds of the loop may have logged the same text, so only the growth of the
        // count says whether this load complained.
        const int before = log_.Count("\"count\"");
        auto game = Game(c.count);
        ASSERT_EQ(game->GetNodes().size(), c.nodes);
        // The ropes close a ring, so there are as many ropes as nodes, also for 0.
        EXPECT_EQ(game->GetRopes().size(), c.nodes);
        std::set<const Quest::QuestBookHole*> used;
        for (const auto& node : game->GetNodes()) {
            ASSERT_NE(node->home, nullptr);
            EXPECT_EQ(node->position, node->home->position);
            EXPECT_FALSE(node->home->free);
            used.insert(node->home);
        }
        // The set keeps each hole once. If two nodes shared a hole it would be smaller than the
        // number of nodes.
        EXPECT_EQ(used.size(), c.nodes);
        // The last hole is taken only when every other one is.
        EXPECT_EQ(game->GetHoles().back()->free, c.nodes < 6);
        EXPECT_EQ(log_.Count("\"count\"") > before, c.logged) << log_.Text();
    }
}

TEST_F(BookAssemblyTest, OneNodeMakesOneRopeToItselfSolvedAtOnce)
{
    auto game = Playing({0});
    ASSERT_EQ(game->GetRopes().size(), 1u);
    const auto& rope = *game->GetRopes()[0];
    EXPECT_EQ(rope.first, rope.second);
    EXPECT_FALSE(rope.crossed);
    // Length 0: angle 0, a quad of no height and no repeat.
    EXPECT_EQ(rope.c[0], FPoint(196.5f, 200.0f));
    // The rope is 7 px wide, 3.5 px to each side of the node at x = 200. Corners 0 and 1 coincide
    // because a rope of length 0 has no extent along its run.
    EXPECT_EQ(rope.c[1], FPoint(196.5f, 200.0f));
    EXPECT_EQ(rope.c[3], FPoint(203.5f, 200.0f));
    EXPECT_FLOAT_EQ(rope.uv.yEnd, 0.0f);
    // A rope from a node to itself crosses nothing, so the first update in state 2 finds the board
    // solved.
    game->Update(0.02f);
    EXPECT_EQ(game->GetState(), 3);
}

TEST_F(BookAssemblyTest, AnUntangledRingIsSolvedASecondAfterTheOpening)
{
    auto game = Playing({0, 1, 2, 3});
    // The board is tested on an update in play, not at the moment of opening, so one more step is
    // needed to leave state 2.
    game->Update(0.02f);
    EXPECT_EQ(game->GetState(), 3);
    // 0.96 s after entering state 3 the one-second wait is still running; the next 0.06 s takes it
    // to 1.02 s and into state 4, where the sound is played.
    Run(*game, 0.96f);
    EXPECT_EQ(game->GetState(), 3);
    EXPECT_TRUE(sounds.empty());
    Run(*game, 0.06f);
    EXPECT_EQ(game->GetState(), 4);
    EXPECT_EQ(sounds, std::vector<std::string>{"MiniEnd"});
}

TEST_F(BookAssemblyTest, CrossingsMarkRopesAcrossTheBookAndEachOther)
{
    auto game = Game(4);
    // 0 -> 2 runs across the book; 1 -> 2 and 3 -> 0 are free.
    Place(*game, {0, 2, 1, 3});
    std::vector<bool> crossed;
    for (const auto& rope : game->GetRopes())
        crossed.push_back(rope->crossed);
    // Ropes 0 and 2 are the diagonals (200, 200) .. (600, 400) and (600, 200) .. (200, 400), which
    // cut both the book and each other. Ropes 1 and 3 run down the sides at x = 600 and x = 200.
    EXPECT_EQ(crossed, (std::vector<bool>{true, false, true, false}));
    EXPECT_FALSE(game->IsSolved());
    // Two ropes crossing each other outside the book.
    Place(*game, {0, 4, 3, 5});
    // Rope 0, (200, 200) .. (400, 500), meets rope 2, (200, 400) .. (400, 100), near (267, 300),
    // left of the book's edge at 300. It only touches the book at the corner (300, 350), so the
    // flag comes from the other rope.
    EXPECT_TRUE(game->GetRopes()[0]->crossed);
}

TEST_F(BookAssemblyTest, ADroppedNodeFliesToTheNearestFreeHoleOrBack)
{
    auto game = Playing({0, 2, 1, 3});
    const auto node = game->GetNodes()[1];
    EXPECT_TRUE(Press(*game, {600, 400}));
    EXPECT_EQ(sounds, std::vector<std::string>{"NodeGet"});
    EXPECT_TRUE(game->IsDragging());
    // Picking a node up releases its hole at once, which makes that hole a candidate for the drop
    // as well.
    EXPECT_TRUE(game->GetHoles()[2]->free);
    mouse = {450, 560};
    // The first update after the press brings the node into the dragged state 2; its position is
    // checked after a second one, when it has reached the mouse.
    game->Update(0.02f);
    EXPECT_EQ(node->nodeState, 2);
    game->Update(0.02f);
    EXPECT_EQ(node->position, IPoint(450, 560));
    EXPECT_FALSE(game->IsSolved()) << "a dragged node's rope is never solved";
    // Far from every hole: the nearest free one is hole 4 (400, 500).
    game->MouseUp({450, 560});
    EXPECT_EQ(sounds.back(), "NodeThrow");
    // Hole 4 is about 78 px from the drop point, the node's old hole 2 about 219 px. The target is
    // reserved on release, before the node arrives, so no other node can be sent there.
    EXPECT_EQ(node->target, game->GetHoles()[4].get());
    EXPECT_FALSE(game->GetHoles()[4]->free);
    game->Update(0.0625f);
    // Halfway from (450, 560) to (400, 500) after 0.0625 s, so the 0.1 s that follow are enough to
    // finish the flight.
    EXPECT_EQ(node->position, IPoint(425, 530));
    Run(*game, 0.1f);
    EXPECT_EQ(node->position, IPoint(400, 500));
    EXPECT_EQ(node->nodeState, 3);
    EXPECT_EQ(node->home, game->GetHoles()[4].get());

    // Every hole taken but its own: back to the hole it came from.
    auto full = Game(6);
    // The rope between holes 4 and 5 runs straight through the book at x = 400, which keeps the
    // full board from being solved while the node is tried.
    Place(*full, {0, 1, 2, 3, 4, 5});
    full->AcceptMessage("show");
    Run(*full, 1.02f);
    ASSERT_EQ(full->GetState(), 2);
    const auto last = full->GetNodes()[5];
    ASSERT_TRUE(Press(*full, {400, 100}));
    full->Update(0.02f);
    full->MouseUp({50, 580});
    // Hole 3 is much nearer to (50, 580), but it is taken; the hole given up by the press is the
    // only free one, however far away.
    EXPECT_EQ(last->target, full->GetHoles()[5].get());
    Run(*full, 0.2f);
    EXPECT_EQ(last->position, IPoint(400, 100));
}

TEST_F(BookAssemblyTest, ANodePressedFarFromEveryHoleStillHasSomewhereToGo)
{
    // A node picture wide enough to be hit 45 px from its centre.
    auto game = Game(2, "q66large");
    Place(*game, {0, 1});
    game->AcceptMessage("show");
    Run(*game, 1.02f);
    const auto node = game->GetNodes()[0];
    // Both ropes lie on y = 200, clear of the book, so this board counts as solved. The press has
    // to come before the next update, which would otherwise move the game on to state 3.
    ASSERT_TRUE(Press(*game, {245, 200}));
    // The target is set by the press itself, so a release has a hole to go to even when no nearer
    // one is found.
    EXPECT_EQ(node->target, game->GetHoles()[0].get());
    EXPECT_TRUE(game->GetHoles()[0]->free);
    game->Update(0.02f);
    game->MouseUp({210, 205});
    EXPECT_EQ(node->target, game->GetHoles()[0].get());
    Run(*game, 0.2f);
    EXPECT_EQ(node->nodeState, 3);
    EXPECT_EQ(node->position, IPoint(200, 200));
}

TEST_F(BookAssemblyTest, ARightPressDropsTheHeldNode)
{
    auto game = Playing({0, 2, 1, 3});
    ASSERT_TRUE(Press(*game, {200, 200}));
    game->Update(0.02f);
    // The press returns false although it drops the node. Hole 1 is only about 22 px away but
    // taken; of the free holes 5 is about 201 px off, 4 about 358 and 0 about 380.
    EXPECT_FALSE(Press(*game, {580, 190}, true));
    EXPECT_EQ(game->GetNodes()[0]->nodeState, 1);
    EXPECT_EQ(game->GetNodes()[0]->target, game->GetHoles()[5].get()) << "the nearest free hole";
}

TEST_F(BookAssemblyTest, MessagesMoveTheStatesAsTheTableGives)
{
    struct Case {
        int state;
        const char* message;
        int next;
    } cases[] = {
        {6, "hide", 0}, {6, "show", 0}, {6, "skip", 6}, {0, "skip", 4}, {2, "skip", 4}, {2, "hide", 4},
        {3, "skip", 3}, {4, "skip", 4}, {1, "skip", 1}, {5, "skip", 5}, {2, "other", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.state) + " " + c.message);
        auto game = Game(4);
        // A tangled board, so that state 2 does not turn into 3 on its own while the game is being
        // brought to the state wanted.
        Place(*game, {0, 2, 1, 3});
        // Brings a new game to the state asked for by the way a player would. The states do not
        // follow in numeric order: 6, 0, 2, then 4, 1 and 5, with 3 reached from 2 by untangling
        // the board.
        const auto reach = [&](int s) {
            if (s == 6)
                return;
            game->AcceptMessage("show");
            if (s == 0)
                return;
            Run(*game, 1.02f);
            if (s == 2)
                return;
            if (s == 3) {
                Place(*game, {0, 1, 2, 3});
                game->Update(0.02f);
                return;
            }
            game->AcceptMessage("hide");
            if (s == 4)
                return;
            Run(*game, 1.26f);
            if (s == 1)
                return;
            Run(*game, 1.02f);
        };
        reach(c.state);
        // A fatal check, since the message would prove nothing if it were sent in another state.
        ASSERT_EQ(game->GetState(), c.state);
        game->AcceptMessage(c.message);
        EXPECT_EQ(game->GetState(), c.next);
    }
}

TEST_F(BookAssemblyTest, TheSolvedEndingFliesTheBookToTheFoundItems)
{
    auto game = Playing({0, 1, 2, 3});
    EXPECT_EQ(screenLog_.size(), 0u);
    // One update finds the board solved and one second of waiting follows, so 1.04 s is enough to
    // reach state 4.
    Run(*game, 1.04f);
    ASSERT_EQ(game->GetState(), 4);
    EXPECT_EQ(ScriptCalls(), std::vector<std::string>{"Game_end"});
    EXPECT_EQ(game->GetBook()->bookState, 0);
    EXPECT_EQ(game->GetFix()->fixState, 0);
    Run(*game, 1.26f);
    ASSERT_EQ(game->GetState(), 1);
    EXPECT_EQ(screenLog_, std::vector<std::string>{"EndMiniGame:"});
    EXPECT_EQ(game->GetFix()->fixState, 1);
    // The finish text is not sent together with "EndMiniGame:"; it goes out on entering state 5
    // and once more on entering state 6.
    EXPECT_TRUE(finishLog_.empty());
    Run(*game, 1.02f);
    ASSERT_EQ(game->GetState(), 5);
    EXPECT_EQ(finishLog_, std::vector<std::string>{"start actions #fire_minigame_book"});
    // The book lands 1/0.3 s after it set off, inside the last phase.
    EXPECT_EQ(game->GetBook()->bookState, 0);
    // The phases before this took 1.26 + 1.02 = 2.28 s of the flight's 3.33 s; another 1.1 s
    // brings it to 3.38 s, just past the landing.
    Run(*game, 1.1f);
    EXPECT_EQ(game->GetBook()->bookState, 1);
    EXPECT_EQ(screenLog_.back(), "ItemFound:book_2");
    Run(*game, 0.8f);
    EXPECT_EQ(game->GetState(), 6);
    EXPECT_EQ(finishLog_.size(), 2u);
    EXPECT_EQ(finishLog_[1], "start actions #fire_minigame_book");

    // Shown again: the book rests on closed clamps and the puzzle ends anew.
    game->AcceptMessage("show");
    EXPECT_EQ(game->GetBook()->bookState, 2);
    EXPECT_EQ(game->GetFix()->fixState, 2);
    Run(*game, 1.02f);
    EXPECT_EQ(screenLog_.back(), "StartMiniGame:");
    // The nodes still lie untangled from the first round, so a single update in play solves the
    // board again.
    game->Update(0.02f);
    EXPECT_EQ(game->GetState(), 3);
}

TEST_F(BookAssemblyTest, TheSparkFollowsRunsOfFreeRopes)
{
    // No rope: no path.
    auto none = Game(0);
    EXPECT_TRUE(none->GetSpark()->path.empty());
    none->AcceptMessage("show");
    // With no ropes the update and the drawing still have to get through an empty path.
    Run(*none, 1.2f);
    none->Draw();

    auto game = Game(4);
    Place(*game, {0, 1, 2, 3});
    auto* spark = game->GetSpark();
    // The path is built from this rope onwards, and BuildPath moves the index past the ropes it
    // used: three ropes from 0 give four points and leave it at 3.
    spark->ropeIndex = 0;
    spark->BuildPath();
    ASSERT_EQ(spark->path.size(), 4u) << "at most n - 1 ropes";
    EXPECT_EQ(spark->ropeIndex, 3);
    // Node 1 moves: the path's points move with it.
    game->GetNodes()[1]->position = IPoint(610, 210);
    game->TestCrossings();
    // The position is looked up when asked for, not stored in the path, so the trail stays on its
    // ropes while a node moves.
    EXPECT_EQ(spark->PathPosition(spark->path[1]), FPoint(610, 210));

    // Every rope crossed: a single point and no trail.
    for (const auto& rope : game->GetRopes())
        rope->crossed = true;
    // TestCrossings must not run between setting the flags by hand and this call, or it would work
    // them out again and free the ropes.
    spark->BuildPath();
    EXPECT_EQ(spark->path.size(), 1u);
    // Emptied first, so that a vertex count of 0 shows that UpdateTrail added nothing for a path
    // of one point.
    spark->strip.Clear();
    spark->progress = 0.5f;
    spark->UpdateTrail();
    EXPECT_EQ(spark->strip.vertices.GetVertexCount(), 0);
}

TEST_F(BookAssemblyTest, ASavedOpenGameReopensWithTheBookResting)
{
    auto game = Playing({0, 2, 1, 3});
    ASSERT_TRUE(OpenSaveStream(0, "book.bin"));
    ASSERT_TRUE(game->SaveState());
    // The bytes are copied before the stream is reset, then fed to a second game loaded from the
    // same board.
    const std::string bytes(SaveStreamBytes());
    ResetSaveStream();
    auto other = Game(4);
    ASSERT_TRUE(OpenSaveStreamOnBytes(bytes));
    ASSERT_TRUE(other->LoadState());
    ResetSaveStream();
    // The game was saved in state 2 but comes back in state 0: the opening is played again, and
    // "StartMiniGame:" is sent only when it ends.
    EXPECT_EQ(other->GetState(), 0);
    EXPECT_TRUE(screenLog_.empty());
    Run(*other, 1.02f);
    EXPECT_EQ(screenLog_, std::vector<std::string>{"StartMiniGame:"});
}

// A rope from (200, 200) to (600, 200): its glow reaches 50 px beside it.
TEST_F(BookAssemblyTest, AFreeRopeGlowsUntilTheFrameItIsCrossed)
{
    auto game = Playing({0, 1, 2, 3});
    const auto& rope = *game->GetRopes()[0];
    ClearScreen();
    Render::device->EnableTexturing(true);
    game->GetRopes()[0]->Draw();
    // The two pixels lie 30 and 60 px from the rope at y = 200, on either side of the glow's 50
    // px. The mask drops the top byte, so only colour is compared.
    EXPECT_NE(Pixel(300, 230) & 0xFFFFFFu, 0u);
    EXPECT_EQ(Pixel(300, 260) & 0xFFFFFFu, 0u);
    // Node 0 moved across the book: crossed in the same update's test.
    game->GetNodes()[0]->position = IPoint(400, 400);
    game->TestCrossings();
    ASSERT_TRUE(rope.crossed);
    ClearScreen();
    Render::device->EnableTexturing(true);
    game->GetRopes()[0]->Draw();
    EXPECT_NE(Pixel(500, 300) & 0xFFFFFFu, 0u) << "the rope itself";
    // The rope now runs from (400, 400) to (600, 200), with (500, 300) in its middle. This pixel
    // is about 30 px to the side of it, where the glow would still have reached.
    EXPECT_EQ(Pixel(521, 321) & 0xFFFFFFu, 0u) << "no glow beside it";
}

TEST_F(BookAssemblyTest, TheSparksTrailRunsAlongTwoFreeRopes)
{
    auto game = Game(3);
    Place(*game, {0, 1, 2});
    auto* spark = game->GetSpark();
    spark->ropeIndex = 0;
    spark->BuildPath();
    // Three nodes allow a path of at most two ropes, which makes three points.
    ASSERT_EQ(spark->path.size(), 3u);
    spark->progress = 0.5f;
    spark->UpdateTrail();
    // Halfway along the second rope (600, 200) .. (600, 400).
    EXPECT_EQ(spark->position, IPoint(600, 300));
    ClearScreen();
    Render::device->EnableTexturing(true);
    spark->Draw();
    EXPECT_NE(Pixel(550, 200) & 0xFFFFFFu, 0u) << "behind the head on the first rope";
    EXPECT_NE(Pixel(600, 250) & 0xFFFFFFu, 0u) << "on the second rope";
    // Counted in ropes, the head is at 1.5. This pixel is at 0.25, so 1.25 behind and past the
    // trail's end, while (550, 200) at 0.875 is only 0.625 behind.
    EXPECT_EQ(Pixel(300, 200) & 0xFFFFFFu, 0u) << "more than a segment behind";
    EXPECT_EQ(Pixel(600, 350) & 0xFFFFFFu, 0u) << "ahead of the head";
}

}  // namespace
