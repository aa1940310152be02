// The riddle text of a level card: the arrangements it builds from its text,
// the letters' moves between levels, their wobbles and where they are drawn.

#include "book/book_support.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "foundation/Random.h"
#include "game/book/BookGlyphs.h"
#include "game/book/CardText.h"
#include "game/questeffects/EffectText.h"
#include "gui/TText.h"
#include "render/FontTable.h"

namespace {

using booktest::BookTest;

// Besides sizing the font, this is the line step that the wrapping test expects between the first
// and the second line.
constexpr int kHeight = 20;  // "BookText"

class CardTextTest : public BookTest {
protected:
    // The fonts have to be there before a CardText is made, because its constructor already works
    // out the letters' places for every level.
    void SetUp() override
    {
        BookTest::SetUp();
        testsupport::LoadTestFont("BookText", kHeight, booktest::kLetter, 5, {'!'});
        testsupport::LoadTestFont("BookTitle", 30, booktest::kLetter, 5);
    }

    // Uses the game's own splitter, so the indices in the tests match the characters that CardText
    // counts.
    static std::vector<std::string> Chars(const std::string& text) { return Book::SplitCharacters(text); }

    // Runs until every letter rests, at most a minute.
    static void Settle(CardText& text)
    {
        // The limit of 600 steps of 0.1 s keeps a letter that never comes to rest from hanging the
        // run; the check after the loop reports it instead.
        for (int i = 0; i < 600 && !text.IsIdle(); ++i)
            text.Update(0.1f);
        EXPECT_TRUE(text.IsIdle());
    }
};

TEST_F(CardTextTest, GlyphWalkGivesSkippedCharactersTheNextPlaceAndNeverRunsPastTheLayout)
{
    // Positions and glyphs are parallel lists: the glyph at an index stands at the position with
    // the same index.
    Book::GlyphLayout layout;
    layout.positions = {IPoint(0, 0), IPoint(10, 0), IPoint(0, -20)};
    layout.glyphs = {"a", "b", "c"};
    struct Case {
        std::vector<std::string> characters;
        std::vector<IPoint> places;
    };
    const Case cases[] = {
        {{"a", "b", "c"}, {IPoint(0, 0), IPoint(10, 0), IPoint(0, -20)}},
        // A line break the layout dropped stands where the next glyph does.
        {{"a", "b", "\n", "c"}, {IPoint(0, 0), IPoint(10, 0), IPoint(0, -20), IPoint(0, -20)}},
        // Trailing characters keep the last glyph's place.
        {{"a", "b", "c", "\n", "\n"}, {IPoint(0, 0), IPoint(10, 0), IPoint(0, -20), IPoint(0, -20), IPoint(0, -20)}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        // The walk returns one place per character and moves on only when the character matches
        // the next glyph. In the second case the line break does not match "c", so it gets (0,
        // -20) without using it up, and "c" then gets the same place.
        const std::vector<IPoint> places = Book::WalkGlyphs(c.characters, layout);
        ASSERT_EQ(places.size(), c.places.size());
        for (std::size_t i = 0; i < places.size(); ++i) {
            EXPECT_EQ(places[i].x, c.places[i].x) << i;
            EXPECT_EQ(places[i].y, c.places[i].y) << i;
        }
    }
    // An empty layout has no last glyph to fall back on, so each character gets the origin, and
    // the result still has one entry per character.
    const std::vector<IPoint> none = Book::WalkGlyphs({"x", "y"}, Book::GlyphLayout());
    ASSERT_EQ(none.size(), 2u);
    EXPECT_EQ(none[1].x, 0);
    EXPECT_EQ(none[1].y, 0);
}

TEST_F(CardTextTest, FirstLettersSpacesAndMarksNeverTakePartInExchanges)
{
    const std::vector<std::string> fixed = {"M", " ", "b", "!"};
    // In "Magic book!" these are the two word beginnings at 0 and 6, the space at 5 and the mark
    // at 10. The other seven letters are free to change places.
    const std::size_t fixedAt[] = {0, 5, 6, 10};
    bool scrambled = false;
    // The rules have to hold for every shuffle, hence twenty seeds. That a text is scrambled is
    // asked only once over all of them, since a single shuffle may happen to give the plain text
    // back.
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        math::SeedRand(seed);
        CardText text("Magic book!", "Title", CardText::kNoGame);
        ASSERT_EQ(text.GetLetters().size(), 11u);
        EXPECT_EQ(text.GetPlainText(), "Magic book!");
        EXPECT_EQ(text.GetArrangement(6), "Magic book!");
        for (int level = 0; level < CardText::kLevels; ++level) {
            const std::vector<std::string> chars = Chars(text.GetArrangement(level));
            ASSERT_EQ(chars.size(), 11u);
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(chars[fixedAt[i]], fixed[static_cast<std::size_t>(i)]) << seed << " " << level;
            // Comparing the characters without their order shows that exchanges neither lose nor
            // double a letter, including the two "o".
            std::multiset<std::string> letters(chars.begin(), chars.end());
            EXPECT_EQ(letters, std::multiset<std::string>({"M", "a", "g", "i", "c", " ", "b", "o", "o", "k", "!"}));
            scrambled = scrambled || text.GetArrangement(level) != "Magic book!";
        }
        EXPECT_EQ(text.GetLevel5Text(), text.GetArrangement(5));
        // The letters vector stands in the most scrambled order.
        std::string order;
        for (const auto& letter : text.GetLetters())
            order += letter->letter;
        EXPECT_EQ(order, text.GetArrangement(0));
        for (const auto& letter : text.GetLetters())
            if (letter->letter == "M" || letter->letter == " " || letter->letter == "b" || letter->letter == "!") {
                for (const auto& level : letter->levels)
                    EXPECT_FALSE(level.moves) << letter->letter;
            }
    }
    EXPECT_TRUE(scrambled);
}

TEST_F(CardTextTest, TwoLetterWordAndEqualLettersGiveSevenPlainLevels)
{
    // In "Hi" the only free letter has no partner, and in the other two the free letters are all
    // alike. An exchange could not be seen, so it must not be marked as a move either, or letters
    // would fly for nothing.
    for (const std::string plain : {"Hi", "Abbb", "Zoo zoo"}) {
        for (std::uint32_t seed = 1; seed <= 10; ++seed) {
            math::SeedRand(seed);
            CardText text(plain, "", CardText::kNoGame);
            for (int level = 0; level < CardText::kLevels; ++level)
                EXPECT_EQ(text.GetArrangement(level), plain) << level;
            for (const auto& letter : text.GetLetters())
                for (const auto& level : letter->levels) {
                    EXPECT_FALSE(level.moves) << plain << " " << letter->letter;
                    // Every level keeps the plain text's places.
                    EXPECT_EQ(level.position.x, letter->levels[6].position.x) << plain << " " << letter->letter;
                    EXPECT_EQ(level.position.y, letter->levels[6].position.y) << plain << " " << letter->letter;
                }
        }
    }
}

TEST_F(CardTextTest, RunsOfEqualLettersShuffleAsTheyAlwaysHave)
{
    // Long runs of one letter, with and without other letters after them in
    // the shuffled list: the arrangements that cards have shown so far.
    struct Case {
        std::uint32_t seed;
        const char* text;
        const char* level0;
        const char* level3;
    };
    // The rows pin the exact use of the random numbers: one draw more, or draws in another order,
    // changes them. For seed 1 the "b" of "aaaaaaaaab" lands at index 4. Levels 0 and 3 can
    // differ, as for seed 2 of the "bbbb" text, while spaces and marks keep their places
    // throughout.
    const Case cases[] = {
        {1u, "aaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaa"},
        {1u, "aaaaaaaaab", "aaaabaaaaa", "aaaabaaaaa"},
        {2u, "aaaaaaaaab", "aaaaaabaaa", "aaaaaabaaa"},
        {3u, "aaaaaaaaab", "aabaaaaaaa", "aabaaaaaaa"},
        {1u, "aaaaaa bbbb aaaaaa", "abbaaa baaa aabaaa", "abbaaa baaa aabaaa"},
        {2u, "aaaaaa bbbb aaaaaa", "aabbab baaa aaaaaa", "aaabaa babb aaaaaa"},
        {3u, "aaaaaa bbbb aaaaaa", "aabaaa baaa abbaaa", "aabaaa baba aabaaa"},
        {1u, "baaaaaaaaaac aaaa", "baacaaaaaaaa aaaa", "baacaaaaaaaa aaaa"},
        {2u, "baaaaaaaaaac aaaa", "baaaacaaaaaa aaaa", "baaaacaaaaaa aaaa"},
        {3u, "baaaaaaaaaac aaaa", "baaaaaaaaaaa aaca", "baaaaaaaaaaa aaca"},
        {1u, "ssssss, ssst sss!", "ssssts, ssss sss!", "ssssss, ssst sss!"},
        {2u, "ssssss, ssst sss!", "ssssst, ssss sss!", "ssssst, ssss sss!"},
        {3u, "ssssss, ssst sss!", "ssssss, ssss sst!", "ssssss, ssss sst!"},
    };
    for (const Case& c : cases) {
        // Seeded right before the construction, so no other draw can shift the sequence the row
        // depends on.
        math::SeedRand(c.seed);
        CardText text(c.text, "", CardText::kNoGame);
        EXPECT_EQ(text.GetArrangement(0), c.level0) << c.seed << " " << c.text;
        EXPECT_EQ(text.GetArrangement(3), c.level3) << c.seed << " " << c.text;
        EXPECT_EQ(text.GetArrangement(6), c.text);
    }
}

TEST_F(CardTextTest, TargetCountsOfTwentyCharactersAndLevelsFiveAndFourAlike)
{
    // The count says how many characters should be out of place at a level: of twenty, 6 at levels
    // 5 and 4, 10 at level 3 and all of them at level 0. Equal counts at 5 and 4 mean that level 4
    // adds no exchanges, which the loop below checks on real texts.
    EXPECT_EQ(CardText::TargetCount(20, 5), 6);
    EXPECT_EQ(CardText::TargetCount(20, 4), 6);
    EXPECT_EQ(CardText::TargetCount(20, 3), 10);
    EXPECT_EQ(CardText::TargetCount(20, 0), 20);
    EXPECT_EQ(CardText::TargetCount(20, 1), 18);   // 17.6
    EXPECT_EQ(CardText::TargetCount(10, 3), 5);    // a half rounds up
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        math::SeedRand(seed);
        // All twenty characters differ, the space included, so every letter that changes its slot
        // also changes the character seen there. With repeated letters the two counts below could
        // disagree.
        CardText text("Abcdefgh ijklmnopqrs", "", CardText::kNoGame);
        ASSERT_EQ(text.GetLetters().size(), 20u);
        EXPECT_EQ(text.GetArrangement(4), text.GetArrangement(5));
        for (const auto& letter : text.GetLetters())
            EXPECT_FALSE(letter->levels[4].moves);
        EXPECT_NE(text.GetArrangement(0), text.GetArrangement(6));
        // Each level's exchanges are marked on the letters that moved.
        for (int level = 0; level < 6; ++level) {
            const std::vector<std::string> now = Chars(text.GetArrangement(level));
            const std::vector<std::string> next = Chars(text.GetArrangement(level + 1));
            int changed = 0;
            int marked = 0;
            for (std::size_t i = 0; i < now.size(); ++i)
                changed += now[i] != next[i];
            for (const auto& letter : text.GetLetters())
                marked += letter->levels[level].moves;
            EXPECT_EQ(changed, marked) << seed << " " << level;
        }
    }
}

TEST_F(CardTextTest, LevelPlacesFollowTheLayoutOfTheirArrangement)
{
    math::SeedRand(3);
    // Two lines at width 230: 23 letters of 10 fit a line.
    const std::string plain = "Abcdefghij klmnopqrstu vwxyzabcde";
    CardText text(plain, "", CardText::kNoGame);
    for (int level = 0; level < CardText::kLevels; ++level) {
        TText layout(text.GetArrangement(level), Book::kTextMarkup);
        std::vector<IPoint> positions;
        std::vector<std::string> glyphs;
        layout.GetLetterPositions(positions, &glyphs);
        std::vector<IPoint> expected = Book::WalkGlyphs(Chars(text.GetArrangement(level)),
                                                        Book::LayOutGlyphs(text.GetArrangement(level),
                                                                           Book::kTextMarkup));
        // Vector order is level 0's; find each letter's slot at this level by
        // its place in the arrangement.
        std::set<std::pair<int, int>> places;
        // Only the places are compared, not which letter has which: the text contains "a" to "e"
        // twice, so a letter cannot be traced to its slot by its character.
        for (const auto& letter : text.GetLetters())
            places.insert({letter->levels[level].position.x, letter->levels[level].position.y});
        std::set<std::pair<int, int>> wanted;
        for (const IPoint& p : expected)
            wanted.insert({p.x, p.y});
        EXPECT_EQ(places, wanted) << level;
    }
    // The plain text wraps onto a second line, 20 lower.
    int lowest = 0;
    // Heights are measured from the front letter, which is the "A" of the first line because first
    // letters keep their slot. The y axis points up, so a second line shows as a negative
    // difference.
    for (const auto& letter : text.GetLetters())
        lowest = std::min(lowest, letter->levels[6].position.y - text.GetLetters().front()->levels[6].position.y);
    EXPECT_EQ(lowest, -kHeight);
}

TEST_F(CardTextTest, SetLevelPlacesLevelZeroAtOnceAndAnimatesTheOthersToTheirPlaces)
{
    math::SeedRand(7);
    CardText text("Magic words of the book", "Riddle", CardText::kNoGame);
    // Level 0 is the starting order with no level below it to come from, so the letters are simply
    // put in place.
    text.SetLevel(0);
    EXPECT_TRUE(text.IsIdle());
    for (const auto& letter : text.GetLetters()) {
        EXPECT_EQ(letter->state, CardTextChar::kResting);
        EXPECT_EQ(letter->position, FPoint(letter->levels[0].position));
    }
    bool flies = false;
    for (int level = 1; level < CardText::kLevels; ++level) {
        // Letters start from the places of the level below, so the levels have to be taken in
        // turn, each one settled before the next. A negative timer is a wait still to run, and
        // letters that change places wait about a second less than those that merely settle.
        text.SetLevel(level);
        for (const auto& letter : text.GetLetters()) {
            EXPECT_EQ(letter->level, level);
            EXPECT_EQ(letter->movesHere, letter->levels[level - 1].moves);
            if (letter->movesHere) {
                flies = true;
                // Shakes after a wait of 0.5 to 1 s.
                EXPECT_EQ(letter->state, CardTextChar::kShaking);
                EXPECT_GE(letter->timer, -1.0f);
                EXPECT_LT(letter->timer, -0.5f);
            } else {
                // Settles after a wait of 1.5 to 2 s.
                EXPECT_EQ(letter->state, CardTextChar::kFlying);
                EXPECT_GE(letter->timer, -2.0f);
                EXPECT_LT(letter->timer, -1.5f);
            }
            EXPECT_EQ(letter->position, FPoint(letter->levels[level - 1].position));
        }
        EXPECT_FALSE(text.IsIdle());
        // Nothing has left its place before the shortest wait is over.
        text.Update(0.49f);
        for (const auto& letter : text.GetLetters())
            EXPECT_EQ(letter->position, FPoint(letter->levels[level - 1].position));
        Settle(text);
        for (const auto& letter : text.GetLetters()) {
            EXPECT_EQ(letter->position, FPoint(letter->levels[level].position)) << level << letter->letter;
            EXPECT_FLOAT_EQ(letter->angle, 0.0f);
            EXPECT_FLOAT_EQ(letter->glow, 0.0f);
        }
    }
    // Without this the branch for moving letters could have been skipped at every level and the
    // test would still pass.
    EXPECT_TRUE(flies);
}

TEST_F(CardTextTest, AWordGameCardAnimatesLettersUntilLevelFiveStartsTheWordList)
{
    math::SeedRand(11);
    CardText text("Find the hidden things", "Riddle", 1);
    ASSERT_TRUE(text.IsWordGame());
    ASSERT_NE(text.GetWordList(), nullptr);
    // Kinds 1 and 2 come with a word list and kind 3 does not, so the list must be checked for
    // null before use.
    CardText riddles("Find the hidden things", "Riddle", 2);
    EXPECT_NE(riddles.GetWordList(), nullptr);
    CardText mosaic("Find the hidden things", "Riddle", 3);
    EXPECT_EQ(mosaic.GetWordList(), nullptr);

    // Puts the letters at level 2 without animation, so that only the step to level 3 is in
    // motion. Below level 5 the list stays out of it.
    text.SetLevelNow(2);
    text.SetLevel(3);
    EXPECT_FALSE(text.IsIdle());
    EXPECT_TRUE(text.GetWordList()->IsIdle());
    Settle(text);

    // At level 5 the list takes over. The letters rest at once in the places of level 6, not 5, so
    // the plain text stands there, and the card counts as idle only when the list is idle too.
    text.SetLevel(5);
    EXPECT_FALSE(text.GetWordList()->IsIdle());
    EXPECT_FALSE(text.IsIdle());
    for (const auto& letter : text.GetLetters()) {
        EXPECT_EQ(letter->state, CardTextChar::kResting);
        EXPECT_EQ(letter->position, FPoint(letter->levels[6].position));
    }
    // While the list moves only it is updated.
    const float timer = text.GetLetters().front()->timer;
    text.Update(0.5f);
    EXPECT_FLOAT_EQ(text.GetLetters().front()->timer, timer);
    Settle(text);
    EXPECT_TRUE(text.GetWordList()->IsIdle());

    text.PutWordListAtRest();
    for (const auto& letter : text.GetWordList()->Letters())
        EXPECT_TRUE(letter->state == 0 || letter->state == 8);
}

TEST_F(CardTextTest, TouchesWobbleHarderEachTimeAndStartOverAfterARest)
{
    math::SeedRand(5);
    CardText text("Wobble", "", CardText::kNoGame);
    text.SetLevelNow(6);
    // The front of the vector is the "W", since the vector follows the order of level 0 and a
    // first letter keeps its slot there.
    CardTextChar& w = *text.GetLetters().front();
    ASSERT_EQ(w.letter, "W");
    const IPoint inside = w.levels[6].position + IPoint(3, 3);
    // Each touch lengthens the wobble up to the fourth, and the fifth begins again at 0.5. The
    // touches come 0.1 s apart, so a letter that is already wobbling accepts a new one.
    const float times[] = {0.5f, 0.8f, 1.0f, 1.3f, 0.5f};
    for (float hoverTime : times) {
        // The fourth wobble hops: touch where the letter is now.
        text.MouseMove(w.position.ToIPoint() + IPoint(3, 3));
        EXPECT_EQ(w.state, CardTextChar::kWobbling);
        EXPECT_FLOAT_EQ(w.hoverTime, hoverTime);
        text.Update(0.1f);
    }
    EXPECT_EQ(w.hoverCount, 1);
    // Back at rest, and at rest for over 2 s: the next touch is the first again.
    text.Update(0.5f);
    text.MouseMove(inside);
    EXPECT_EQ(w.hoverCount, 2);
    text.Update(0.9f);
    EXPECT_EQ(w.state, CardTextChar::kResting);
    EXPECT_EQ(w.position, FPoint(w.levels[6].position));
    text.Update(2.1f);
    text.MouseMove(inside);
    EXPECT_EQ(w.hoverCount, 1);
    EXPECT_FLOAT_EQ(w.hoverTime, 0.5f);

    // Outside every letter, or on a moving one, nothing happens.
    text.Update(1.0f);
    text.MouseMove(IPoint(-50, -50));
    EXPECT_EQ(w.state, CardTextChar::kResting);
    // Changing the level sets the letter in motion, and a touch must not replace that state, or
    // the letter would lose its way to the new place.
    text.SetLevel(5);
    text.MouseMove(inside);
    EXPECT_NE(w.state, CardTextChar::kWobbling);
}

TEST_F(CardTextTest, AnEmptyTextIsIdleAtOnce)
{
    CardText text("", "Title", 1);
    EXPECT_TRUE(text.GetLetters().empty());
    text.SetLevel(3);
    text.SetLevel(5);
    // With no letters, only the word list can keep the card busy after level 5, so both outcomes
    // are accepted as long as the card settles afterwards.
    EXPECT_TRUE(text.IsIdle() || !text.GetWordList()->IsIdle());
    Settle(text);
    CardText none("", "", CardText::kNoGame);
    EXPECT_TRUE(none.IsIdle());
    // Only asks that drawing copes with no letters at all; no pixel is checked.
    none.Draw(IPoint(10, 10));
}

TEST_F(CardTextTest, LettersAtLevelSixAreDrawnWhereTheLayoutPutsThemInTheirTint)
{
    math::SeedRand(9);
    const std::string plain = "Abc defg";
    CardText text(plain, "", CardText::kNoGame);
    text.SetLevelNow(6);
    const IPoint at(200, 300);

    // The laid-out text itself, white on black: the letters cover its glyphs.
    Clear();
    // Checks the stored places first, against the layout's own drawing: 5 right and 10 up from a
    // place is the middle of a glyph 10 wide and 20 high. A fault in the places thus shows up
    // apart from one in CardText's drawing.
    TText reference(plain, Book::kTextMarkup);
    reference.Draw(static_cast<float>(at.x), static_cast<float>(at.y));
    std::vector<uint32_t> white;
    for (const auto& letter : text.GetLetters())
        if (letter->letter != " ")
            white.push_back(Pixel(at.x + letter->levels[6].position.x + 5, at.y + letter->levels[6].position.y + 10));
    for (uint32_t pixel : white)
        ExpectColor(pixel, 255, 255, 255);

    Clear();
    text.Draw(at);
    for (const auto& letter : text.GetLetters()) {
        if (letter->letter == " ")
            continue;
        const IPoint p = at + letter->levels[6].position;
        // The tint runs from dark yellow to pale yellow: 0 gives 128, 128, 0 and 1 gives 255, 255,
        // 128. For 0.5 the red is 128 + 63 = 191, the fraction being cut off, and the blue is 64.
        const int r = 128 + static_cast<int>(letter->tint * 127.0f);
        const int b = static_cast<int>(letter->tint * 128.0f);
        SCOPED_TRACE(letter->letter);
        ExpectColor(Pixel(p.x + 5, p.y + 10), r, r, b);
        // A second probe near the corner shows that the letter fills its cell and is not shifted
        // or shrunk, which the middle alone would not reveal.
        ExpectColor(Pixel(p.x + 1, p.y + 1), r, r, b);
    }
    // Nothing in the gap of the space, nor beside the text.
    const auto spaceLetter = std::find_if(text.GetLetters().begin(), text.GetLetters().end(),
                                          [](const auto& letter) { return letter->letter == " "; });
    // Stops the test before the iterator is dereferenced, should the text have no space letter.
    ASSERT_NE(spaceLetter, text.GetLetters().end());
    const IPoint space = at + (*spaceLetter)->levels[6].position;
    ExpectColor(Pixel(space.x + 2, space.y + 10), 0, 0, 0);
    ExpectColor(Pixel(at.x - 5, at.y + 10), 0, 0, 0);

    // A glowing letter goes white.
    text.GetLetters().front()->glow = 1.0f;
    Clear();
    text.Draw(at);
    const IPoint first = at + text.GetLetters().front()->levels[6].position;
    ExpectColor(Pixel(first.x + 5, first.y + 10), 255, 255, 255);
}

}  // namespace
