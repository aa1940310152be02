// The book shelf: layout, picking and swapping books, the reflow, the win
// sweep with the candle and the shaking shelf, the states and messages, and
// the echo glow and the tilted fly-in on screen.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "foundation/Random.h"
#include "game/faerie/SaveStream.h"
#include "game/questeffects/FindEffectSounds.h"
#include "game/quest/minigames/QuestBooksMiniGame.h"
#include "game/widgets/MessageReceiver.h"
#include "minigame_fixture.h"
#include "render/FrameCapture.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

namespace {

using Quest::QuestBooksMiniGame;

// Collects the finish texts sent to "QuestRegions" in a list owned by the fixture, which must
// outlive it.
class Regions : public MessageReceiver {
public:
    explicit Regions(std::vector<std::string>& log) : MessageReceiver(std::string("QuestRegions")), log_(log) {}
    void Receive(std::string message) override { log_.push_back(message); }

private:
    std::vector<std::string>& log_;
};

// Books of the values given, spines from the pictures given (square when
// the list is short), on an upper shelf 300 px wide from (100, 300) and a
// lower one from (100, 100); "Right" holds the values given.
std::string Shelf(const std::vector<int>& values, const std::vector<int>& right,
                  const std::vector<std::string>& spines = {})
{
    // The upper shelf begins at x = 100 and is 300 px wide, so it ends at x = 400; the layout test
    // depends on these numbers.
    std::string xml =
        "<Root><Books><Settings><WidthPolka value='300'/><PosUpBook x='100' y='300'/>"
        "<PosDownBook x='100' y='100'/><Right>";
    // The values stand in slot order: entry i is what the book in slot i must carry to be correct.
    // The list may be longer than the books, which one test uses.
    for (int v : right)
        xml += "<n value='" + std::to_string(v) + "'/>";
    xml += "</Right></Settings>"
           "<PolkaDown><texture id='auto_Air_q66small'/><pos x='300' y='90'/></PolkaDown>"
           "<PolkaUp><texture id='auto_Air_q66small'/><pos x='300' y='290'/></PolkaUp>"
           "<Candle><texture id='auto_Air_q66small'/><pos x='700' y='500'/></Candle>"
           "<SymbolsOnPolka><pos x='600' y='300'/><pos_sumbols x='600' y='400'/>";
    // Nine symbols go to the upper panel and six to the lower, so 8 and 5 are the last indices
    // that the sweep test can read.
    for (int i = 0; i < 9; ++i)
        xml += "<sumbol x='" + std::to_string(10 * i) + "' y='0' textureID='auto_Air_q66small'/>";
    xml += "</SymbolsOnPolka><SymbolsOnPolka2><pos_sumbols x='600' y='200'/>";
    for (int i = 0; i < 6; ++i)
        xml += "<sumbol x='" + std::to_string(10 * i) + "' y='0' textureID='auto_Air_q66small'/>";
    xml += "</SymbolsOnPolka2><Parts>";
    // The books are written in slot order. A spine missing from the list falls back to the square
    // one, so most tests need not pass any.
    for (std::size_t i = 0; i < values.size(); ++i)
        xml += "<Part><texture id='auto_Air_" + (i < spines.size() ? spines[i] : std::string("q66square")) +
               "'/><symbol id='auto_Air_q66small'/><rakurs id='auto_Air_q66small'/><n value='" +
               std::to_string(values[i]) + "'/></Part>";
    // Both points lie at (400, 300) with the same zoom, so the fly-in only turns the board and
    // does not move or scale it.
    xml += "</Parts><Splines><flyspline><point x='400' y='300' angle='0' zoom='1' alpha='1'/>"
           "<point x='400' y='300' angle='90' zoom='1' alpha='1'/></flyspline></Splines></Books></Root>";
    return xml;
}

class BookShelfTest : public minitest::MiniGameTest {
protected:
    void SetUp() override
    {
        MiniGameTest::SetUp();
        regions_ = std::make_unique<Regions>(finishLog_);
        // The listener captures this fixture, so TearDown has to take it off again before the
        // fixture is destroyed.
        FindEffectSounds::SetListener([this](const std::string& name) { sounds.push_back(name); });
        math::SeedRand(1);
        LoadBookPictures();
    }

    // Two spines of one height: 90 and 40 px wide.
    void LoadBookPictures()
    {
        // The pictures go into the global resource manager, which outlasts a test, so they are
        // written and loaded once for the whole run. The flag is set before the work, so a failed
        // attempt is not repeated by the next test.
        static bool loaded = false;
        if (loaded)
            return;
        loaded = true;
        for (const auto& [name, w] : {std::pair<const char*, int>{"wide.png", 90}, {"narrow.png", 40}}) {
            // Four bytes a pixel, all 255: an opaque white spine 64 px high.
            std::vector<unsigned char> pixels(std::size_t(w) * 64 * 4, 255);
            ASSERT_TRUE(Render::WritePngBgraBottomUp(Folder().Path() + "/" + name, w, 64, pixels.data()));
        }
        // The stream is a temporary that closes at the end of this statement. That matters,
        // because the list is read back from disk right after it.
        std::ofstream(Folder().Path() + "/BookShelf_list.xml", std::ios::binary)
            << "<Resources><Textures2D group='BookShelfTests' basePath='" << Folder().Path() << "/'>"
            << "<texture2D id='auto_Air_b80wide' path='wide.png' biteMask='true'/>"
            << "<texture2D id='auto_Air_b80narrow' path='narrow.png' biteMask='true'/>"
            << "</Textures2D></Resources>";
        Core::resourceManager.LoadResourceFile(Folder().Path() + "/BookShelf_list.xml");
        // The group can be uploaded only after the list above has made its textures known.
        Core::resourceManager.UploadGroup("BookShelfTests");
    }

    void TearDown() override
    {
        // Taken off first, so no sound can reach the list of a fixture that is going away.
        FindEffectSounds::SetListener(nullptr);
        regions_.reset();
        MiniGameTest::TearDown();
    }

    std::unique_ptr<QuestBooksMiniGame> Game(const std::string& xml)
    {
        auto game = std::make_unique<QuestBooksMiniGame>(&Parse(Picture("shelf", "q66large", 400, 300)));
        game->LoadText(xml);
        return game;
    }

    std::unique_ptr<QuestBooksMiniGame> Playing(const std::string& xml)
    {
        auto game = Game(xml);
        game->AcceptMessage("show");
        // 2.1 s covers the opening and ends in state 3, where books can be picked. Both logs are
        // then emptied, so tests count only their own messages and sounds.
        Run(*game, 2.1f);
        EXPECT_EQ(game->GetState(), 3);
        screenLog_.clear();
        sounds.clear();
        return game;
    }

    // Gives the place by slot, not by book: after a swap the same index yields the other book. It
    // returns a copy, so a point taken before a swap keeps the old place.
    static IPoint At(const QuestBooksMiniGame& game, int i) { return game.GetBooks()[std::size_t(i)]->position; }

    std::vector<std::string> finishLog_;
    std::unique_ptr<Regions> regions_;
};

TEST_F(BookShelfTest, BooksStandInSlotOrderAndPassToTheLowerShelf)
{
    auto game = Game(Shelf({1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7}));
    const auto& books = game->GetBooks();
    // Runs along the left edges. Spines are 64 px wide, so a centre is 32 px further on and the
    // next book starts 65 or 66 px on, after a gap of 1 or 2 px.
    int x = 100;
    for (std::size_t i = 0; i < books.size(); ++i) {
        SCOPED_TRACE(i);
        // The fifth book starts between 360 and 364, before the shelf's end at 400, and so still
        // stands above although it reaches at least 424. The sixth starts again at 100 below.
        if (i == 5)
            x = 100;
        EXPECT_EQ(books[i]->position.x, x + 32);
        EXPECT_EQ(books[i]->position.y, i < 5 ? 332 : 132);
        EXPECT_EQ(books[i]->upper, i < 5) << "the book that passes the end still stands above";
        // The last book has no neighbour to measure, so a gap of 1 px is assumed, which passes the
        // checks.
        const int next = i + 1 < books.size() ? books[i + 1]->position.x - 32 : x + 65;
        // Slot 4 is left out because its next book stands on the other shelf.
        if (i != 4) {
            EXPECT_GE(next - x, 65);
            EXPECT_LE(next - x, 66);
            x = next;
        }
    }
}

TEST_F(BookShelfTest, PickingPutsBackAndRefusesCorrectBooksAndClicksDuringASwap)
{
    // Slot 0 holds its book; 1 and 2 are swapped.
    auto game = Playing(Shelf({1, 3, 2, 9}, {1, 2, 3, 4}));
    // Slot 3 holds a 9 where a 4 belongs, so this shelf can never be sorted and no win gets in the
    // way of the clicks.
    EXPECT_FALSE(Press(*game, At(*game, 0))) << "a correct book cannot be picked";
    EXPECT_TRUE(Press(*game, At(*game, 1)));
    EXPECT_EQ(sounds, std::vector<std::string>{"BookGet"});
    EXPECT_TRUE(game->GetBooks()[1]->selected);
    EXPECT_TRUE(Press(*game, At(*game, 1)));
    EXPECT_EQ(sounds.size(), 1u) << "putting back is silent";
    EXPECT_EQ(game->GetFirst(), nullptr);
    EXPECT_FALSE(game->GetBooks()[1]->selected);

    EXPECT_TRUE(Press(*game, At(*game, 1)));
    // Taken before the swap, since the place is pressed again while the books are still moving.
    const IPoint third = At(*game, 3);
    EXPECT_TRUE(Press(*game, third));
    EXPECT_EQ(sounds.back(), "BookSwap");
    // Slot 2 has no part in the swap of slots 1 and 3, but it is refused as well: the whole shelf
    // is locked until the moves end.
    EXPECT_FALSE(Press(*game, At(*game, 2))) << "a swap runs";
    EXPECT_FALSE(Press(*game, third));
    // Two "BookGet" and one "BookSwap"; the refused presses added nothing.
    EXPECT_EQ(sounds.size(), 3u);
}

TEST_F(BookShelfTest, ASwapBringingBothHomeMakesBothCorrectWhenTheMovesEnd)
{
    // Slots 3 and 4 stay wrong, so the game plays on.
    auto game = Playing(Shelf({1, 3, 2, 5, 4}, {1, 2, 3, 4, 5}));
    const IPoint p1 = At(*game, 1), p2 = At(*game, 2);
    Press(*game, p1);
    Press(*game, p2);
    const auto& books = game->GetBooks();
    // The books change slots, and their positions are already the final ones, as soon as the
    // second press is made. Only the picture is still on its way.
    EXPECT_EQ(books[1]->value, 2);
    EXPECT_EQ(books[2]->value, 3);
    EXPECT_EQ(books[2]->position, p2);
    EXPECT_EQ(books[1]->position, p1);
    // The book picked first, now in slot 2, takes the arc; the other one does not.
    EXPECT_TRUE(books[2]->arc);
    EXPECT_FALSE(books[1]->arc);
    Run(*game, 0.46f);
    // Correctness is not judged on the swap but when the moves finish, between 0.46 s and 0.56 s
    // after it.
    EXPECT_FALSE(books[1]->correct) << "the move has not ended";
    // A progress of 2 is that of a symbol that is not glowing, as slot 0 shows at the end of this
    // test.
    EXPECT_EQ(game->GetUpperPanel()->symbols[1].progress, 2.0f);
    Run(*game, 0.1f);
    EXPECT_TRUE(books[1]->correct);
    EXPECT_TRUE(books[2]->correct);
    for (int i : {1, 2}) {
        // The glow has only just begun: both symbols were started within the last 0.1 s.
        EXPECT_GE(game->GetUpperPanel()->symbols[std::size_t(i)].progress, 0.0f);
        EXPECT_LT(game->GetUpperPanel()->symbols[std::size_t(i)].progress, 0.1f);
    }
    EXPECT_EQ(game->GetUpperPanel()->symbols[0].progress, 2.0f) << "slot 0 was right from the start";
    EXPECT_NE(books[1]->flash.state, 0);
    EXPECT_EQ(game->GetState(), 3);
    // Both picks have to be cleared by now, or the next press would be taken as part of the old
    // swap.
    EXPECT_EQ(game->GetFirst(), nullptr);
    EXPECT_EQ(game->GetSecond(), nullptr);
}

TEST_F(BookShelfTest, AWiderBookSwappedIntoANarrowGapPushesItsNeighboursOut)
{
    auto game = Playing(Shelf({5, 1, 2, 3}, {1, 2, 3, 5}, {"b80wide", "b80narrow", "b80narrow", "b80narrow"}));
    const IPoint wide = At(*game, 0), narrow = At(*game, 2);
    const IPoint left = At(*game, 1), right = At(*game, 3);
    Press(*game, wide);
    Press(*game, narrow);
    EXPECT_EQ(At(*game, 2), narrow);
    // Half of the wide spine is 45 px and half of a narrow one 20, so neighbours must stand 65 px
    // from its centre. They stood only 41 or 42 px away, so each is moved out by 23 or 24 px.
    EXPECT_EQ(At(*game, 3).x, narrow.x + 45 + 20) << "pushed right";
    EXPECT_EQ(At(*game, 1).x, narrow.x - 45 - 20) << "pushed left";
    EXPECT_LT(At(*game, 1).x, left.x);
    EXPECT_GT(At(*game, 3).x, right.x);
    // The narrow book takes over the wide one's centre at 145 and ends at 165. The book pushed
    // left begins at 167 or later, so the two do not meet.
    EXPECT_EQ(At(*game, 0), wide) << "nothing closes the narrow book's gap";
}

TEST_F(BookShelfTest, MessagesMoveTheStatesAsTheTableGives)
{
    struct Case {
        int state;
        const char* message;
        int next;
    } cases[] = {
        {6, "hide", 0}, {6, "show", 0}, {6, "skip", 6}, {3, "hide", 4}, {3, "skip", 1},
        {4, "skip", 1}, {4, "hide", 4}, {5, "skip", 5}, {0, "skip", 1}, {3, "other", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.state) + " " + c.message);
        // Two books in the wrong order keep the game in state 3 until a message moves it.
        auto game = Game(Shelf({2, 1}, {1, 2}));
        const bool open = c.state != 6;
        if (open)
            game->AcceptMessage("show");
        // The numbers do not follow the order of play: 0, 3, 4, 1, 5 and then 6. So 3 and above
        // (without 6) means that the opening has to be run through first.
        if (open && c.state >= 3)
            Run(*game, 2.1f);
        if (open && c.state >= 4)
            game->AcceptMessage("hide");
        if (c.state == 5) {
            // State 4 lasts about 3 s and state 1 about 1 s; after both the game is in state 5.
            Run(*game, 3.02f);
            Run(*game, 1.02f);
        }
        ASSERT_EQ(game->GetState(), c.state);
        game->AcceptMessage(c.message);
        EXPECT_EQ(game->GetState(), c.next);
    }
}

TEST_F(BookShelfTest, TheWinSweepsShakesTheShelfAndSendsItsFinishText)
{
    auto game = Playing(Shelf({2, 1, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    Press(*game, At(*game, 0));
    Press(*game, At(*game, 1));
    // Enough for the moves to end, since the win is only found then, but short enough to catch the
    // sweep at its start.
    Run(*game, 0.54f);
    ASSERT_EQ(game->GetState(), 4);
    EXPECT_EQ(sounds, (std::vector<std::string>{"BookGet", "BookSwap", "ShelfDown"}));
    // The sweep: the books of slots 0 .. 9 wait their delays.
    const auto& books = game->GetBooks();
    // Each slot waits 0.1 s longer than the one to its right on the upper panel: slot 8 about 0.1
    // s, slot 0 eight steps later at 0.9 s. Slot 9, the first of the lower panel, waits as long as
    // slot 0.
    EXPECT_NEAR(books[8]->flash.delay, 0.101f, 1e-5f);
    EXPECT_NEAR(books[0]->flash.delay, 0.901f, 1e-5f);
    EXPECT_NEAR(books[9]->flash.delay, 0.901f, 1e-5f);
    // Symbol 8 of the upper panel waits 0.1 s, 0 waits 0.9 s, 5 below 1.4 s.
    const auto& upper = game->GetUpperPanel()->symbols;
    EXPECT_LT(upper[8].progress, 0.0f);
    // Waiting symbols have a negative progress. Comparing two of them cancels the time that has
    // already passed: -0.9 - (-0.1) = -0.8, and for the lower one -1.4 - (-0.1) = -1.3.
    EXPECT_NEAR(upper[0].progress - upper[8].progress, -0.8f, 1e-5f);
    EXPECT_NEAR(game->GetLowerPanel()->symbols[5].progress - upper[8].progress, -1.3f, 1e-5f);
    EXPECT_EQ(game->GetCandleFlash().state, 1);
    EXPECT_NEAR(game->GetCandleFlash().delay, 2.001f, 1e-5f);

    int widest = 0;
    // 75 steps of 0.02 s make 1.5 s, in which the shaking has to end with the shelf 20 px lower.
    for (int frame = 0; frame < 75; ++frame) {
        game->Update(0.02f);
        widest = std::max(widest, std::abs(game->GetShelfOffset().x));
        EXPECT_LE(std::abs(game->GetShelfOffset().x), 2);
    }
    EXPECT_EQ(widest, 1) << "trunc(sin(100u) 2u) reaches at most 1 once u < 1";
    EXPECT_EQ(game->GetShelfOffset().y, -20);
    // Brings the time to 2.52 s, past the candle's delay of 2.001 s. Its sound must come exactly
    // once, not on every frame after that.
    Run(*game, 1.02f);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "QuestFlashCandle"), 1);
    // 1.5 + 1.02 + 0.5 = 3.02 s since the win, just over the length of state 4.
    Run(*game, 0.5f);
    ASSERT_EQ(game->GetState(), 1);
    EXPECT_EQ(screenLog_, std::vector<std::string>{"EndMiniGame:"});
    Run(*game, 1.02f);
    EXPECT_EQ(game->GetState(), 5);
    // The text is sent once, on entering state 5, and not again on the way to 6, since the
    // receiver is checked only after the full phase.
    EXPECT_EQ(finishLog_, std::vector<std::string>{"start actions #fire_minigame_books"});
    Run(*game, 1.02f);
    EXPECT_EQ(game->GetState(), 6);
    // Shown again on the sorted shelf: no book can be picked.
    game->AcceptMessage("show");
    Run(*game, 2.1f);
    EXPECT_FALSE(Press(*game, At(*game, 3)));
}

TEST_F(BookShelfTest, ShortAndSortedShelvesAreLogged)
{
    // The log may hold the same line from earlier, so the test looks at the growth of the count.
    const int sortedBefore = log_.Count("already stand sorted");
    auto sorted = Playing(Shelf({1, 2, 3}, {1, 2, 3}));
    EXPECT_EQ(log_.Count("already stand sorted"), sortedBefore + 1);
    // A shelf that is sorted from the start does not win by itself: it stays in state 3, and since
    // every book is correct none can be picked.
    EXPECT_FALSE(Press(*sorted, At(*sorted, 0)));

    // More values than books: the slots that hold a book decide.
    const int shortBefore = log_.Count("not compared");
    auto game = Playing(Shelf({2, 1}, {1, 2, 3, 4, 5}));
    EXPECT_EQ(log_.Count("not compared"), shortBefore + 1);
    Press(*game, At(*game, 0));
    Press(*game, At(*game, 1));
    Run(*game, 0.54f);
    // Only slots 0 and 1 have books, so putting these two right is a win although three values
    // remain without one.
    EXPECT_EQ(game->GetState(), 4);
}

TEST_F(BookShelfTest, ASavedOpenShelfReopens)
{
    auto game = Playing(Shelf({2, 1}, {1, 2}));
    ASSERT_TRUE(OpenSaveStream(0, "shelf.bin"));
    ASSERT_TRUE(game->SaveState());
    // Copied before the reset, because the stream is then opened again for reading from these
    // bytes.
    const std::string bytes(SaveStreamBytes());
    ResetSaveStream();
    auto other = Game(Shelf({2, 1}, {1, 2}));
    ASSERT_TRUE(OpenSaveStreamOnBytes(bytes));
    ASSERT_TRUE(other->LoadState());
    ResetSaveStream();
    // A shelf saved in state 3 comes back in state 0 and goes through its opening again.
    EXPECT_EQ(other->GetState(), 0);
}

// The lit pixels of the frame inside the rectangle.
int LitPixels(int x, int y, int w, int h)
{
    // The rectangle is read in one go, and the indices below count from its corner. Only colour
    // bits are tested, so the background must be black for the count to mean anything.
    const auto frame = Render::ReadFrame(x, y, w, h);
    int lit = 0;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            lit += (frame.At(i, j) & 0xFFFFFFu) != 0 ? 1 : 0;
    return lit;
}

TEST_F(BookShelfTest, TheBoardHalfWayThroughItsFlyInIsDrawnWhole)
{
    // Only the board's picture: no books, shelves or panels.
    auto game = Game("<Root><Books><Splines><flyspline><point x='400' y='300' angle='0' zoom='1' alpha='1'/>"
                     "<point x='400' y='300' angle='90' zoom='1' alpha='1'/></flyspline></Splines></Books></Root>");
    game->AcceptMessage("show");
    // One step of half a second leaves the board in the middle of its turn, still in state 0.
    game->Update(0.5f);
    ASSERT_EQ(game->GetState(), 0);
    // The angle is read from the fly-in and turned from degrees into radians, so the expected area
    // does not depend on how the spline is timed.
    const float a = game->GetFlyIn().currentAngle * 3.14159265f / 180.0f;
    // Near 0 the turned picture covers almost as much as the upright one, and the area would say
    // nothing about the tilt.
    ASSERT_GT(a, 0.3f);
    ClearScreen();
    Render::device->EnableTexturing(true);
    game->Draw();
    // About (0, 1, 1) the 100 x 100 picture shows as a parallelogram whose
    // area is 100 x 100 x the determinant of the turn's x-y part.
    const float det = std::cos(a) * (std::cos(a) + (1.0f - std::cos(a)) / 2.0f) + std::sin(a) * std::sin(a) / 2.0f;
    // The determinant comes to (1 + cos a) / 2. At 45 degrees, for example, that is 0.854, or
    // about 8536 lit pixels with 256 allowed either way for the edges. A clipped part of the
    // picture would make the count too low.
    EXPECT_NEAR(float(LitPixels(300, 200, 200, 200)), 10000.0f * det, 10000.0f * det * 0.03f);
}

TEST_F(BookShelfTest, TheEchoGlowShowsItsSeventhEchoAlone)
{
    Quest::BooksPanelSymbol symbol;
    symbol.texture = Core::resourceManager.GetTexture("auto_Air_q66large");
    symbol.rect = symbol.texture->GetAllocatedRect();
    symbol.position = IPoint(350, 250);
    const auto brightness = [&](float elapsed) {
        // Progress is a fraction of the symbol's duration, so the seconds given are divided by it.
        // Setting it directly lets any moment be drawn without updates.
        symbol.progress = elapsed / symbol.duration;
        ClearScreen();
        Render::device->EnableTexturing(true);
        symbol.Draw();
        // One channel of a single pixel, 50 px in from the symbol's position on both axes, stands
        // for the brightness of the glow.
        return int(Render::ReadFrame(400, 300, 1, 1).At(0, 0) & 0xFF);
    };
    // At 1.5 s only the seventh echo (started 6/17.5 s in) still runs: its
    // alpha is sin(0.964 pi) x 0.8.
    const int seventh = brightness(1.5f);
    // An echo lasts 1.2 s. The sixth starts at 5/17.5 = 0.286 s and is over at 1.486 s; the
    // seventh starts at 0.343 s and ends at 1.543 s. At 1.5 s its alpha is about 0.09, a
    // brightness of 22.
    EXPECT_NEAR(seventh, int(std::sin(((1.5f - 6.0f / 17.5f) / 1.2f) * 3.14159265f) * 0.8f * 255.0f), 4);
    EXPECT_GT(seventh, 0);
    EXPECT_EQ(brightness(1.56f), 0) << "all seven are over";
    // By 0.6 s all seven have started and none has ended, so their light adds up on the pixel.
    EXPECT_GT(brightness(0.6f), seventh) << "several echoes add up";
}

}  // namespace
