// The lose text's letters: their places on the lines, the wait, flight and
// drop, and a fresh set on every reset.

#include "book/book_support.h"

#include <algorithm>

#include "game/book/LoseLifeText.h"

namespace {

using booktest::BookTest;

// Loads the one text the tests need, then drives the object by hand, so that each check falls at a
// known moment of the animation.
class LoseText : public BookTest {
protected:
    // Registers the text under the id "LoseLifeText" with the font of the same name. In the texts
    // passed here, &#10; is the XML reference for a line break.
    void Texts(const std::string& text) { LoadTexts({{"LoseLifeText", text}}, "font=LoseLifeText"); }
    // Advances in fixed steps. The bound lies half a step short of the end, so rounding in the
    // summed t can't add or lose an update: 0.3 s at 1/60 gives 18 steps.
    static void Run(LoseLifeText& text, float seconds, float dt = 1.0f / 60)
    {
        for (float t = 0; t < seconds - dt / 2; t += dt)
            text.Update(dt);
    }
};

TEST_F(LoseText, LettersSettleCentredAndLaterLinesStand100PixelsRight)
{
    // Letters are 10 wide and 30 high. AB spans 20 pixels, so it starts at 400 - 10 = 390. CDE
    // spans 30 and would start at 385, moved 100 right to 485, and stands 30 lower at 270.
    const struct {
        const char* text;
        std::vector<float> x, y;
    } cases[] = {
        {"AB", {390, 400}, {300, 300}},
        {"AB&#10;CDE", {390, 400, 485, 495, 505}, {300, 300, 270, 270, 270}},
    };
    for (const auto& c : cases) {
        // Both cases use the same text id, so the table is emptied before the next one is loaded.
        Core::resourceManager.ClearTexts();
        Texts(c.text);
        LoseLifeText text;
        EXPECT_EQ(text.position, IPoint(400, 300));
        ASSERT_EQ(text.letters.size(), c.x.size()) << c.text;
        for (std::size_t i = 0; i < c.x.size(); ++i) {
            const LoseLifeText::Letter& letter = text.letters[i];
            ASSERT_EQ(letter.xCurve.keys().size(), 3u);
            EXPECT_FLOAT_EQ(letter.xCurve.keys()[1].value, c.x[i]) << c.text << " " << i;
            // Keys 1 and 2 hold the same x, so a letter that has reached its place stays there
            // across.
            EXPECT_FLOAT_EQ(letter.xCurve.keys()[2].value, c.x[i]);
            EXPECT_FLOAT_EQ(letter.yCurve.keys()[1].value, c.y[i]) << c.text << " " << i;
            EXPECT_EQ(letter.fontName, "LoseLifeText");
            EXPECT_EQ(letter.width, 10);
            EXPECT_EQ(letter.height, 30);
            // Starts anywhere across the screen, within 50 of the line.
            EXPECT_GE(letter.xCurve.keys()[0].value, 50.0f);
            EXPECT_LT(letter.xCurve.keys()[0].value, 750.0f);
            EXPECT_LE(std::abs(letter.yCurve.keys()[0].value - c.y[i]), 50.0f);
            // Time starts negative as the wait: -2 for the first line and 0.2 more for the second.
            // The first two letters are the first line in both cases.
            EXPECT_FLOAT_EQ(letter.time, i < 2 ? -2.0f : -2.2f);
        }
        EXPECT_TRUE(text.letters[0].firstOfLine);
        EXPECT_FALSE(text.letters[1].firstOfLine);
        if (c.x.size() > 2) {
            EXPECT_TRUE(text.letters[2].firstOfLine);
        }
    }
}

TEST_F(LoseText, WaitFlightAndDrop)
{
    Texts("AB&#10;CD");
    LoseLifeText text;
    const LoseLifeText::Letter& first = text.letters[0];
    const LoseLifeText::Letter& second = text.letters[2];
    // The wait runs at 3.75 units a second; the letter shows faintly in its
    // last 0.8 units.
    Run(text, 0.3f);
    // After 0.3 s the time is -2 + 0.3 * 3.75 = -0.875, just short of the faint stretch that
    // begins at -0.8.
    EXPECT_FLOAT_EQ(first.alpha, 0.0f);
    Run(text, 0.2f);
    EXPECT_LT(first.time, 0.0f);
    EXPECT_GT(first.alpha, 0.0f);
    EXPECT_LE(first.alpha, 0.3f);
    // The second line waits (2 + 0.2) / 3.75 s, the first 2 / 3.75 s.
    Run(text, 0.05f);
    // 0.55 s have passed: the first line's wait ended at about 0.533 s, the second's lasts until
    // about 0.587 s.
    EXPECT_GE(first.time, 0.0f);
    EXPECT_LT(second.time, 0.0f);
    // The flight takes 0.4 s; an arrived letter keeps time 1.
    Run(text, 0.45f);
    // At 1.0 s the first line, due at about 0.933 s, has landed.
    EXPECT_TRUE(first.arrived);
    EXPECT_FLOAT_EQ(first.time, 1.0f);
    Run(text, 0.1f);
    EXPECT_TRUE(second.arrived);
    Run(text, 0.9f);
    for (const auto& letter : text.letters) {
        EXPECT_FLOAT_EQ(letter.time, 1.0f);
        EXPECT_FLOAT_EQ(letter.alpha, 1.0f);
        EXPECT_FLOAT_EQ(letter.dropOffset, 0.0f) << "none drops before 2.5 s";
    }
    // Each letter drops between 2.5 and 3.25 s and is gone within a third of a second.
    Run(text, 1.7f);  // 3.7 s in all
    for (const auto& letter : text.letters)
        EXPECT_LE(letter.dropOffset, -700.0f);
}

TEST_F(LoseText, ALetterStopsOnce700PixelsDown)
{
    Texts("A");
    LoseLifeText text;
    LoseLifeText::Letter& letter = text.letters[0];
    // A start of 0 makes the letter fall on the first update, without the usual wait.
    letter.dropStart = 0;
    text.Update(0.01f);
    // One step of 0.01 s moves it 5 pixels, which is 500 pixels a second at the start.
    EXPECT_FLOAT_EQ(letter.dropOffset, -5.0f);
    while (letter.dropOffset > -700.0f)
        text.Update(0.01f);
    const float stopped = letter.dropOffset;
    const float speed = letter.dropSpeed;
    Run(text, 1.0f);
    EXPECT_FLOAT_EQ(letter.dropOffset, stopped);
    EXPECT_FLOAT_EQ(letter.dropSpeed, speed);
    EXPECT_GT(stopped, -1000.0f) << "the last step overshoots only a little";
}

TEST_F(LoseText, EveryResetBuildsFreshLetters)
{
    Texts("ABCD&#10;EF");
    LoseLifeText text;
    // Collects the first key of both curves, two numbers a letter, so two sets of letters can be
    // compared.
    const auto starts = [&] {
        std::vector<float> points;
        for (const auto& letter : text.letters) {
            points.push_back(letter.xCurve.keys()[0].value);
            points.push_back(letter.yCurve.keys()[0].value);
        }
        return points;
    };
    const std::vector<float> before = starts();
    // Four seconds take the letters through their whole drop, so Reset has to undo a finished
    // animation.
    Run(text, 4.0f);
    text.Reset();
    EXPECT_FLOAT_EQ(text.clock, 0.0f);
    ASSERT_EQ(text.letters.size(), 6u);
    for (const auto& letter : text.letters) {
        EXPECT_FLOAT_EQ(letter.dropOffset, 0.0f);
        EXPECT_FALSE(letter.arrived);
        EXPECT_LT(letter.time, 0.0f);
    }
    const std::vector<float> after = starts();
    ASSERT_EQ(after.size(), before.size());
    int moved = 0;
    for (std::size_t i = 0; i < after.size(); ++i)
        moved += after[i] != before[i];
    // Six letters give twelve start coordinates, and a single one equal to its predecessor fails
    // the test.
    EXPECT_EQ(moved, int(after.size()));
}

TEST_F(LoseText, TheTextOutlivesAClearedTextTable)
{
    Texts("AB");
    LoseLifeText text;
    Core::resourceManager.ClearTexts();
    // The table is empty by now, so the two letters can only be rebuilt from what the object kept
    // itself.
    text.Reset();
    EXPECT_EQ(text.letters.size(), 2u);
    Clear();
    text.Draw();
}

}  // namespace
