// Title letters from a font of known glyphs, the chapter and level titles'
// layout and timing, and the level group that picks their texts.

#include "book/book_support.h"

#include <algorithm>
#include <cmath>

#include "game/book/ChapterTitle.h"
#include "game/book/LevelGroup.h"
#include "game/book/LevelStartTitle.h"
#include "game/book/TextChar.h"
#include "game/widgets/TransitionHooks.h"
#include "render/FontTable.h"
#include "render/TextPrint.h"

namespace {

using booktest::BookTest;

// The fixture adds nothing to BookTest and only names the suite. Tests that need the level texts
// use LevelTitle below, which loads them in its own SetUp.
class TitleLetters : public BookTest {};

TEST_F(TitleLetters, SetGlyphTakesTheFontsQuadAndRefusesAMissingGlyph)
{
    Animation::TextChar letter;
    letter.text = "B";
    ASSERT_TRUE(letter.SetGlyph("T"));
    Render::BindFont("T");
    Render::LayoutText("B");
    const Render::Vertex* v = Render::GetLaidOutGlyphVertices(0);
    ASSERT_NE(v, nullptr);
    // A quad drawn as two triangles repeats two of its corners, so only vertices 0, 1, 2 and 5 are
    // compared and 3 and 4 are passed over. Corner 3 therefore pairs with vertex 5, which also
    // supplies the far u and v below.
    const int picked[4] = {0, 1, 2, 5};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(letter.corners[i].x, v[picked[i]].x) << i;
        EXPECT_FLOAT_EQ(letter.corners[i].y, v[picked[i]].y) << i;
    }
    EXPECT_FLOAT_EQ(letter.size.x, 10.0f);
    EXPECT_FLOAT_EQ(letter.size.y, 20.0f);
    EXPECT_FLOAT_EQ(letter.uv.xStart, v[0].u);
    EXPECT_FLOAT_EQ(letter.uv.xEnd, v[5].u);
    EXPECT_FLOAT_EQ(letter.uv.yStart, v[0].v);
    EXPECT_FLOAT_EQ(letter.uv.yEnd, v[5].v);
    EXPECT_GT(letter.uv.xEnd, letter.uv.xStart);

    // The size is copied before the failing calls. A refused glyph, whether the character or the
    // font is unknown, must leave the letter's earlier size and corners as they were.
    const FPoint size = letter.size;
    letter.text = "#";
    EXPECT_FALSE(letter.SetGlyph("T"));
    EXPECT_FALSE(letter.SetGlyph("NoSuchFont"));
    EXPECT_FLOAT_EQ(letter.size.x, size.x);
    EXPECT_FLOAT_EQ(letter.corners[3].x, v[5].x);
}

TEST_F(TitleLetters, ALetterScalesAndTurnsAboutItsPivot)
{
    // A 10 x 20 box at (400, 300), twice as big and a quarter turn left about
    // its middle (405, 310): it lies across, x 385..425 and y 300..320.
    Animation::TextChar letter;
    letter.text = "A";
    ASSERT_TRUE(letter.SetGlyph("T"));
    letter.position = FPoint(400, 300);
    // The pivot counts from the letter's position, so the fixed point is (400 + 5, 300 + 10).
    // Doubling makes the box 20 x 40 around it, and the quarter turn swaps the sides to 40 across
    // and 20 up.
    letter.pivot = FPoint(5, 10);
    letter.scale = FPoint(2, 2);
    letter.angle = 90;
    Clear();
    Render::BindFont("T");
    letter.Draw();
    ExpectColor(Pixel(405, 310), 255, 255, 255);
    // This point and the next lie 3 pixels inside opposite corners of the turned box, so a small
    // error in scale or pivot already shows.
    ExpectColor(Pixel(388, 303), 255, 255, 255);
    ExpectColor(Pixel(422, 317), 255, 255, 255);
    ExpectColor(Pixel(405, 325), 0, 0, 0);  // the unturned box would reach here
    ExpectColor(Pixel(405, 296), 0, 0, 0);
    ExpectColor(Pixel(380, 310), 0, 0, 0);
    // Half alpha over black.
    Clear();
    // White at half strength over black is 255 * 0.5 = 127.5, which an 8-bit channel cannot hold
    // exactly.
    letter.alpha = 0.5f;
    Render::BindFont("T");
    letter.Draw();
    ExpectColor(Pixel(405, 310), 128, 128, 128, 4);
}

TEST_F(TitleLetters, ChapterLinesStackCentredAndTheTitleEndsAfterFourSeconds)
{
    ChapterTitle title;
    title.AddLine("AB", "T");
    title.AddLine("C D", "T");
    ASSERT_EQ(title.letters.size(), 4u);  // the blank is dropped
    EXPECT_EQ(title.lineCount, 2);
    // "AB" is 20 wide and starts at -10. In "C D" the letters start 15 apart, 10 for the C and 5
    // for the blank, so the dropped blank still takes up room. Offsets in y grow upward, so -20
    // puts the second line one letter height below the first.
    const float expected[4][2] = {{-10, 0}, {0, 0}, {-12, -20}, {3, -20}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(title.letters[i]->offset.x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(title.letters[i]->offset.y, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(title.letters[i]->size.y, 20.0f);
        EXPECT_FLOAT_EQ(title.letters[i]->pivot.x, 5.0f);
    }
    // The anchor goes into each letter's position, while its place in the line stays in offset.
    // Both letters of a line therefore share x 400.
    title.SetPosition(IPoint(400, 300));
    title.SetupLetters();
    for (auto& letter : title.letters)
        EXPECT_FLOAT_EQ(letter->position.x, 400.0f);

    // Half way the letters rest on their places, fully shown.
    title.Update(2.0f);
    EXPECT_FALSE(title.finished);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(title.letters[i]->offset.x, expected[i][0], 1e-3f) << i;
        EXPECT_NEAR(title.letters[i]->offset.y, expected[i][1], 1e-3f) << i;
        EXPECT_FLOAT_EQ(title.letters[i]->alpha, 1.0f);
        EXPECT_GE(title.letters[i]->scale.x, 0.9f);
    }
    // The steps add up to 3.9 s and then 4.1 s, on either side of the four seconds, so rounding in
    // the sum cannot decide the result.
    title.Update(1.9f);
    EXPECT_FALSE(title.finished);
    title.Update(0.2f);
    EXPECT_TRUE(title.finished);
    for (auto& letter : title.letters) {
        // The last update runs past the end, yet progress stops at exactly 1.
        EXPECT_FLOAT_EQ(letter->progress, 1.0f);
        EXPECT_FLOAT_EQ(letter->alpha, 0.0f);
    }
}

class LevelTitle : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        // These keys serve two groups. Level 0 is in group 0 and reads ElementName0 and
        // LevelName0. Level 64 is in group 15 and reads LevelName15 and ElementName3, as 15 / 4 =
        // 3.
        LoadTexts({{"ElementName0", "Air"}, {"ElementName3", "Water"}, {"LevelName0", "Windy"},
                   {"LevelName15", "Deep"}, {"Level", "Level"}});
    }
    // Lines are told apart by comparing offset.y exactly, which works for whole offsets such as 0
    // and -44. Blanks make no letters, so "Level 1" comes back as "Level1".
    static std::string LettersOf(const LevelStartTitle& title, float y)
    {
        std::string text;
        for (const auto& letter : title.letters)
            if (letter->offset.y == y)
                text += letter->text;
        return text;
    }
    // Updates of dt until finished; how many "StartMatch3" each update queued.
    static std::vector<int> Run(LevelStartTitle& title, float dt, float seconds)
    {
        std::vector<int> sent;
        // The time limit ends the loop even if the title never finishes.
        for (float t = 0; t < seconds && !title.IsFinished(); t += dt) {
            title.Update(dt);
            // Taking the queue after every update ties each message to the update that sent it.
            const auto messages = TakeMessages();
            sent.push_back(int(std::count(messages.begin(), messages.end(), "StartMatch3")));
        }
        return sent;
    }
};

TEST_F(LevelTitle, LevelZeroReadsItsGroupsTextsAndTheNextNumber)
{
    info_->SetLevel(0);
    LevelStartTitle title;
    EXPECT_TRUE(title.IsFinished()) << "never built: nothing to draw";
    title.Build();
    EXPECT_FALSE(title.IsFinished());
    EXPECT_EQ(title.lineCount, 2);
    EXPECT_EQ(LettersOf(title, 0), "Air-Windy");
    // The number shown is the level plus one: 0 gives 1, and 64 further down gives 65.
    EXPECT_EQ(LettersOf(title, -44), "Level1");
    // "Air - Windy" is 100 wide: its first letter starts 50 left of the anchor.
    EXPECT_FLOAT_EQ(title.letters.front()->offset.x, -50.0f);
    EXPECT_FLOAT_EQ(title.letters.front()->size.y, 45.0f);
    EXPECT_FLOAT_EQ(title.panelScale, 100.0f / 200.0f);
    EXPECT_EQ(title.panel, Core::resourceManager.GetTexture("#StartTextSpot"));

    info_->SetLevel(64);
    // The same title is built a second time. Its letters must be replaced, since letters left from
    // the first build would show up in the strings compared next.
    title.Build();
    EXPECT_EQ(LettersOf(title, 0), "Water-Deep");
    EXPECT_EQ(LettersOf(title, -44), "Level65");
}

TEST_F(LevelTitle, LettersAppearFromTheMiddleOfTheirLineOutward)
{
    LevelStartTitle title;
    title.AddLine("ABCDE", "BookLevelName");
    title.AddLine("ABCD", "BookLevelName");
    ASSERT_EQ(title.letters.size(), 9u);
    // The delay is 0.1 s per place from the middle of the letter's own line. With five letters the
    // middle is index 2, so the first waits 0.2 s. With four it is 1.5, so the outer ones wait
    // 0.15 s and the inner ones 0.05 s.
    const float delays[9] = {0.2f, 0.1f, 0.0f, 0.1f, 0.2f, 0.15f, 0.05f, 0.05f, 0.15f};
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(title.letters[i]->appearAnimator.delay, delays[i], 1e-6f) << i;
        EXPECT_NEAR(title.letters[i]->glowAnimator.delay, delays[i], 1e-6f) << i;
        EXPECT_EQ(title.letters[i]->appearAnimator.state, CustomAnimator::kIdle);
        EXPECT_FLOAT_EQ(title.letters[i]->alpha, 0.0f);
    }
}

TEST_F(LevelTitle, StartMatch3GoesOutOnceAfterTheLastLetterShowsThenTheTitleEnds)
{
    info_->SetLevel(0);
    LevelStartTitle title;
    // "Air - Windy" has 11 characters with its middle at index 5, so the outer letters wait 5 *
    // 0.1 = 0.5 s. The blanks count for the distance although they make no letters.
    title.Build();
    // Whatever is queued so far is dropped, so the counts below belong to Update alone.
    TakeMessages();
    // The outer letters of "Air - Windy" wait 0.5 s and glow 0.6 s: every
    // letter is shown at 1.1 s.
    const float dt = 0.01f;
    int shownAt = -1;
    int sentAt = -1;
    int updates = 0;
    int total = 0;
    // The limit of 1000 updates is 10 s, far beyond the expected 1.85 s.
    while (!title.IsFinished() && updates < 1000) {
        title.Update(dt);
        ++updates;
        bool allShown = true;
        for (const auto& letter : title.letters)
            allShown = allShown && letter->appearAnimator.state == CustomAnimator::kFinished &&
                       letter->glowAnimator.state == CustomAnimator::kFinished;
        if (allShown && shownAt < 0)
            shownAt = updates;
        const auto messages = TakeMessages();
        const int n = int(std::count(messages.begin(), messages.end(), "StartMatch3"));
        if (n > 0 && sentAt < 0)
            sentAt = updates;
        total += n;
    }
    EXPECT_EQ(total, 1);
    // Both numbers are taken after the same Update call, so the message must go out in the very
    // update that finishes the last letter, not one later.
    EXPECT_EQ(sentAt, shownAt);
    EXPECT_NEAR(sentAt * dt, 1.1f, 0.03f);
    // A short hold, then the panel closes and the letters fade out over 0.75 s.
    EXPECT_TRUE(title.IsFinished());
    EXPECT_NEAR(updates * dt, 1.1f + 0.75f, 0.05f);
    for (const auto& letter : title.letters)
        EXPECT_FLOAT_EQ(letter->alpha, 0.0f);
    title.Update(dt);
    EXPECT_TRUE(TakeMessages().empty()) << "once per build";
    title.Build();
    const std::vector<int> sent = Run(title, dt, 3.0f);
    // The other updates leave zeros in the list, so this counts the updates that sent exactly one
    // message.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 1), 1) << "again once after a new build";
    EXPECT_TRUE(title.IsFinished());
}

TEST_F(LevelTitle, AnEmptyTitleSendsStartMatch3AndEndsAtOnce)
{
    // In Extras without the book there is no name to show.
    info_->SetExtras(true);
    LevelStartTitle title;
    title.Build();
    EXPECT_TRUE(title.letters.empty());
    // Build leaves even an empty title unfinished. The message and the end both come from the
    // first Update, so whoever waits for StartMatch3 still gets it.
    EXPECT_FALSE(title.IsFinished());
    title.Update(0.01f);
    EXPECT_TRUE(title.IsFinished());
    const auto messages = TakeMessages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "StartMatch3"), 1);
}

TEST_F(LevelTitle, TheAnchorIsTheWindowsMiddleInPlayAreaCoordinates)
{
    // The offset is taken from half the window: 1116 / 2 - 158 = 400, the same as 800 / 2 - 0. In
    // y it is 600 / 2 + 35 = 335.
    const struct {
        IPoint window, offset;
    } cases[] = {{{800, 600}, {0, 0}}, {{1116, 600}, {158, 0}}};
    for (const auto& c : cases) {
        const FPoint anchor = LevelStartTitle::Anchor(c.window, c.offset);
        EXPECT_FLOAT_EQ(anchor.x, 400.0f) << c.window.x;
        EXPECT_FLOAT_EQ(anchor.y, 335.0f) << c.window.x;
    }
    // Build places the title there, with the application's play-area offset.
    SetLayerOffsetSource([] { return IPoint(50, 10); });
    LevelStartTitle title;
    title.Build();
    // The 800 x 600 anchor (400, 335) less the offset (50, 10) gives (350, 325).
    EXPECT_FLOAT_EQ(title.position.x, 350.0f);
    EXPECT_FLOAT_EQ(title.position.y, 325.0f);
    ASSERT_FALSE(title.letters.empty());
    EXPECT_FLOAT_EQ(title.letters.front()->position.x, 350.0f);
}

TEST_F(LevelTitle, TheTitleDrawsItsLettersWithTheirShadow)
{
    info_->SetLevel(0);
    LevelStartTitle title;
    title.Build();
    // One second is enough for "Level 1", whose outer letters wait 0.3 s and glow 0.6 s, and too
    // short for the title to start closing.
    for (int i = 0; i < 100; ++i)
        title.Update(0.01f);  // the second line shown, its glow over
    // The clear is blue 128 rather than black so that a black shadow can be seen: 128 * (1 - 91 /
    // 255) is about 82.
    Clear(0xFF000080u);
    title.Draw();
    // "Level 1" is 65 wide: its "L" covers x 368..378, y 291..336.
    ExpectColor(Pixel(372, 311), 255, 255, 255);
    // Its "1" at x 423..433 casts its shadow 10 right and 10 down.
    EXPECT_NEAR(int(Pixel(438, 285) & 0xFF), 82, 6) << "black at 91 / 255 over the clear";
    // The shadow of the "1" ends at x 443, so here the clear shows unchanged.
    ExpectColor(Pixel(450, 285), 0, 0, 128);
}

TEST(LevelGroup, GroupsOfFourLevelsByMode)
{
    // The folder is declared before info and so is destroyed after it.
    testsupport::TempFolder folder("vantorel-group-");
    GameInfo info;
    info.SetSaveFolder(folder.Path());
    info.AddNewPlayer("Anna");
    info.setActivePlayer("Anna");
    enum Mode { Normal, Quest, Minigame, Extras };
    // Normal divides the level by four and stops at 15: 5 gives 1, and 64 would give 16 but is
    // held at 15. Quest and Minigame count differently, with 16 giving 3 and 8 giving 1. Extras
    // gives 15 even at level 3.
    const struct {
        Mode mode;
        int level;
        int group;
    } cases[] = {{Normal, 0, 0},   {Normal, 5, 1},  {Normal, 63, 15}, {Normal, 64, 15}, {Quest, 0, 0},
                 {Quest, 16, 3},   {Quest, 2, 0},   {Minigame, 8, 1}, {Minigame, 64, 15}, {Extras, 3, 15}};
    for (const auto& c : cases) {
        // One info serves all the cases, so every flag is set anew each round. The level is set
        // while Extras is off, and Extras comes on last.
        info.SetExtras(false);
        info.SetQuest(c.mode == Quest);
        info.DebugSetMinigame(c.mode == Minigame);
        info.SetLevel(c.level);
        info.SetExtras(c.mode == Extras);
        EXPECT_EQ(GetLevelGroupIndex(info), c.group) << int(c.mode) << " level " << c.level;
        EXPECT_EQ(GetLevelGroupIndex(), c.group);
    }
}

}  // namespace
