// The title-and-text page's words: the title flying in letter by letter, the
// text typed after it with "text_print" following, and the effect's pointer
// dropped once the observer retires it.

#include "book/book_support.h"

#include <memory>
#include <string>

#include "effects/effects_support.h"
#include "foundation/Random.h"
#include "game/book/PseudocardText.h"
#include "particles/EffectLibrary.h"
#include "particles/ParticleEffect.h"
#include "particles/effects/EffectObserver.h"
#include "support/FileText.h"

namespace {

using booktest::BookTest;

// Runs the title and text letters in small time steps without a page around them. Update moves the
// letters and drops a print effect that the observer has retired; Draw creates, moves and finishes
// that effect, so most tests step through Frame, which runs both after the observer. The observer
// and the effect library are shared by all tests, which is why SetUp fills the library anew and
// TearDown empties both. Expected times are compared with a tolerance of a few frames at most.
class PseudocardTextTest : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        testsupport::LoadTestFont("BookText", 20, booktest::kLetter, 5);
        testsupport::LoadTestFont("BookTitle", 30, booktest::kLetter, 5);
        EffectLibrary& library = EffectLibrary::Instance();
        library.Clear();
        testsupport::WriteFile("print.xml", "<Effects version='2'><Effect name='text_print'/></Effects>");
        library.Load("print.xml", "Common");
        // The effect in the file is empty. This emitter gives it something whose finished state
        // the tests can read through EmitterOf.
        library.Find("text_print")->AddEmitter(std::make_unique<effectstest::CountingEmitter>(0.0f, true));
    }
    void TearDown() override
    {
        // Updates of no length let the observer deal with finished effects before the library is
        // cleared.
        Core::effectObserver.Update(0.0f);
        Core::effectObserver.Update(0.0f);
        EffectLibrary::Instance().Clear();
        BookTest::TearDown();
    }
    // A frame as the book runs it: the observer, the text's update, its draw.
    static void Frame(PseudocardText& text, float dt)
    {
        // The observer goes first, so an effect it retires in this frame is dropped by the text's
        // Update before Draw could touch it.
        Core::effectObserver.Update(dt);
        text.Update(dt);
        text.Draw(IPoint(0, 0));
    }
    // Runs through the alphabet again after z, so 50 letters are a to z and then a to x. There are
    // no spaces among them.
    static std::string Letters(int n)
    {
        std::string text;
        for (int i = 0; i < n; ++i)
            text += static_cast<char>('a' + i % 26);
        return text;
    }
};

TEST_F(PseudocardTextTest, BuiltAtRestAtHome)
{
    PseudocardText text("Hello world", "Finish");
    ASSERT_EQ(text.GetText().size(), 11u);
    ASSERT_EQ(text.GetTitle().size(), 6u);
    EXPECT_TRUE(text.IsTextAtRest());
    EXPECT_TRUE(text.IsTitleAtRest());
    EXPECT_EQ(text.GetText()[1]->home.x - text.GetText()[0]->home.x, booktest::kLetter);
    for (const auto& letter : text.GetText()) {
        EXPECT_EQ(letter->position, FPoint(letter->home));
        EXPECT_FLOAT_EQ(letter->alpha, 1.0f);
        // "Hello world" has a single space, the one letter with a width of 5.
        EXPECT_EQ(letter->width, letter->letter == " " ? 5 : booktest::kLetter);
    }
    // The title is centred on its drawing point: six letters of 10 start at -30.
    EXPECT_EQ(text.GetTitle()[0]->home.x, -30);
    EXPECT_EQ(text.GetPrintEffect(), nullptr);
}

TEST_F(PseudocardTextTest, StartWaitsItsDelayThenTheTitleLettersFlyInAndTheTextTypesAfterThem)
{
    // A fixed seed makes the random choices the same in every run.
    math::SeedRand(4);
    PseudocardText delayed("Typed", "Abc");
    delayed.Start(1.5f);
    for (int i = 0; i < 14; ++i)
        Frame(delayed, 0.1f);  // 1.4 s
    for (const auto& letter : delayed.GetTitle()) {
        // The delay is not counted on the letters' own timers: after 1.4 of 1.5 s they still stand
        // at zero.
        EXPECT_EQ(letter->state, PseudocardTitleChar::kWaiting);
        EXPECT_FLOAT_EQ(letter->timer, 0.0f);
    }
    EXPECT_FLOAT_EQ(delayed.GetText()[0]->timer, 0.0f);
    // 1.4 + 0.11 passes 1.5 with a little to spare, so rounding in the fourteen added steps cannot
    // leave the delay unfinished. What is left of it is then exactly 0, not negative.
    Frame(delayed, 0.11f);
    EXPECT_FLOAT_EQ(delayed.GetStartDelay(), 0.0f);
    EXPECT_EQ(delayed.GetTitle()[0]->state, PseudocardTitleChar::kFlying);

    // Title letters start 0.05 s apart; the text waits for the last one to
    // fly (1 s) and flash (1 s).
    PseudocardText text("Typed", "Abc");
    text.Start(0.0f);
    // -1 marks a letter not yet seen to start.
    float started[3] = {-1.0f, -1.0f, -1.0f};
    float elapsed = 0.0f;
    // The limit of 5 s ends the loop if the title never comes to rest; about 2.1 s is expected.
    while (!text.IsTitleAtRest() && elapsed < 5.0f) {
        // Checked before each frame, so no text letter may start or even count time while a title
        // letter is still moving.
        for (const auto& letter : text.GetText()) {
            EXPECT_EQ(letter->state, PseudocardTextChar::kWaiting);
            EXPECT_FLOAT_EQ(letter->timer, 0.0f);
        }
        Frame(text, 0.01f);
        elapsed += 0.01f;
        for (int i = 0; i < 3; ++i)
            if (started[i] < 0.0f && text.GetTitle()[static_cast<std::size_t>(i)]->state != PseudocardTitleChar::kWaiting)
                started[i] = elapsed;
    }
    // The tolerance is half a frame, so the first letter has to start in the very first frame.
    EXPECT_NEAR(started[0], 0.01f, 0.005f);
    EXPECT_NEAR(started[1] - started[0], 0.05f, 0.015f);
    EXPECT_NEAR(started[2] - started[1], 0.05f, 0.015f);
    // The third letter starts at about 0.11 s and needs 1 s to fly and 1 s to flash, so the title
    // rests at about 2.11 s.
    EXPECT_NEAR(elapsed, started[2] + 2.0f, 0.03f);
    for (const auto& letter : text.GetTitle())
        EXPECT_EQ(letter->position, FPoint(letter->home));
    // The text begins on the frame after the title has come to rest.
    Frame(text, 0.01f);
    EXPECT_EQ(text.GetText()[0]->state, PseudocardTextChar::kPopping);
}

TEST_F(PseudocardTextTest, FiftyLettersTypeInTwoSecondsWithThePrintEffectFollowing)
{
    math::SeedRand(6);
    PseudocardText text(Letters(50), "");
    text.Start(0.0f);
    ParticleEffect* effect = nullptr;
    float elapsed = 0.0f;
    float lastTyped = -1.0f;
    while (!text.IsTextAtRest() && elapsed < 5.0f) {
        Frame(text, 0.01f);
        elapsed += 0.01f;
        const PseudocardTextChar* typed = nullptr;
        // A letter pops for 0.2 s and the next starts after 0.04 s, so about five pop at once. The
        // loop does not stop at the first, which leaves typed at the latest one, and that is the
        // one the effect follows.
        for (const auto& letter : text.GetText())
            if (letter->state == PseudocardTextChar::kPopping)
                typed = letter.get();
        if (typed) {
            lastTyped = elapsed;
            ParticleEffect* now = text.GetPrintEffect();
            ASSERT_NE(now, nullptr) << elapsed;
            if (effect) {
                EXPECT_EQ(now, effect) << "one effect follows the whole typing";
            }
            effect = now;
            // The effect sits on the letter's pivot. Frame draws at (0, 0), so there is no drawing
            // offset to add.
            const FPoint at = typed->position + typed->pivot;
            EXPECT_FLOAT_EQ(effect->position.x, at.x);
            EXPECT_FLOAT_EQ(effect->position.y, at.y);
        }
    }
    // The last letter starts at 49 x 0.04 s and pops up for 0.2 s.
    EXPECT_NEAR(elapsed, 49 * 0.04f + 0.2f, 0.03f);
    // On the frame that brings the text to rest no letter is popping any more, so the last
    // sighting is one frame earlier.
    EXPECT_NEAR(lastTyped, elapsed - 0.01f, 0.015f);
    ASSERT_NE(effect, nullptr);
    // Finished once nothing is being typed.
    EXPECT_EQ(text.GetPrintEffect(), nullptr);
    // The draw has just finished the effect and the observer has not run since, so it can still be
    // read. After the next observer update it counts as no longer alive.
    EXPECT_TRUE(effectstest::EmitterOf(effect).IsFinished());
    Core::effectObserver.Update(0.01f);
    EXPECT_FALSE(text.GetEffects().IsAlive(effect));
}

TEST_F(PseudocardTextTest, AnEmptyTitleTypesAsSoonAsTheDelayRunsOut)
{
    PseudocardText text("Go", "");
    text.Start(0.5f);
    Frame(text, 0.4f);
    EXPECT_EQ(text.GetText()[0]->state, PseudocardTextChar::kWaiting);
    // The frame that uses up the delay, at 0.51 s, also starts the first letter and its effect.
    Frame(text, 0.11f);
    EXPECT_EQ(text.GetText()[0]->state, PseudocardTextChar::kPopping);
    EXPECT_NE(text.GetPrintEffect(), nullptr);

    // With no letters at all, starting leaves nothing to wait for.
    PseudocardText empty("", "");
    empty.Start(0.0f);
    Frame(empty, 0.1f);
    EXPECT_TRUE(empty.IsTextAtRest());
    EXPECT_TRUE(empty.IsTitleAtRest());
}

TEST_F(PseudocardTextTest, FinishAllWhileTypingPutsEveryLetterHomeAndFinishesTheEffectAtTheNextDraw)
{
    PseudocardText text(Letters(20), "");
    text.Start(0.0f);
    // After 0.3 s about eight of the twenty letters have started, so FinishAll comes in the middle
    // of the typing.
    for (int i = 0; i < 30; ++i)
        Frame(text, 0.01f);
    ParticleEffect* effect = text.GetPrintEffect();
    ASSERT_NE(effect, nullptr);
    text.FinishAll();
    EXPECT_TRUE(text.IsTextAtRest());
    for (const auto& letter : text.GetText()) {
        EXPECT_EQ(letter->position, FPoint(letter->home));
        EXPECT_FLOAT_EQ(letter->alpha, 1.0f);
        EXPECT_FLOAT_EQ(letter->scale, 1.0f);
    }
    // FinishAll settles the letters only; the effect goes on until the next Draw finds nothing
    // being typed.
    EXPECT_FALSE(effectstest::EmitterOf(effect).IsFinished());
    text.Draw(IPoint(0, 0));
    EXPECT_EQ(text.GetPrintEffect(), nullptr);
    EXPECT_TRUE(effectstest::EmitterOf(effect).IsFinished());
}

TEST_F(PseudocardTextTest, AnEffectTheObserverRetiresIsDroppedAndTheNextLetterGetsANewOne)
{
    PseudocardText text(Letters(30), "");
    text.Start(0.0f);
    Frame(text, 0.01f);
    ParticleEffect* effect = text.GetPrintEffect();
    ASSERT_NE(effect, nullptr);
    // Something else ends it; the observer retires and deletes it.
    effect->Finish();
    // Repeated so that the effect is deleted, not merely finished, before the text is next
    // updated.
    Core::effectObserver.Update(0.0f);
    Core::effectObserver.Update(0.0f);
    Core::effectObserver.Update(0.0f);
    // The text must not touch the deleted effect (the sanitizer build shows it).
    text.Update(0.01f);
    EXPECT_EQ(text.GetPrintEffect(), nullptr);
    // The first letter is still popping, so this draw needs an effect and makes another.
    text.Draw(IPoint(0, 0));
    ParticleEffect* next = text.GetPrintEffect();
    ASSERT_NE(next, nullptr);
    // A new object may be given the deleted one's address, so comparing the two pointers would
    // prove nothing; being unfinished is what marks it as new.
    EXPECT_FALSE(next->finished);
    // Another 0.1 s starts more letters, and the replacement effect has to serve them all.
    for (int i = 0; i < 10; ++i)
        Frame(text, 0.01f);
    EXPECT_EQ(text.GetPrintEffect(), next);
}

TEST_F(PseudocardTextTest, TextLettersAtRestWobbleInTheLastSecondOfTheirIdleTime)
{
    PseudocardText text("W", "");
    PseudocardTextChar& w = *text.GetText()[0];
    EXPECT_GE(w.idle, 2.0f);
    EXPECT_LT(w.idle, 200.0f);
    // Replaces the random idle time so the steps are known: 1.5 - 0.25 = 1.25 is outside the last
    // second and leaves the letter upright, then 1.25 - 0.6 = 0.65 is inside it.
    w.idle = 1.5f;
    text.Update(0.25f);
    EXPECT_FLOAT_EQ(w.angle, 0.0f);
    text.Update(0.6f);  // idle 0.65: a little into the wobble
    EXPECT_NE(w.angle, 0.0f);
    // The wobble turns the letter but does not move it from home.
    EXPECT_EQ(w.position, FPoint(w.home));
    text.Update(1.0f);  // idle ran out: a new spell
    // 0.65 - 1.0 falls below zero, which draws a new idle time from the same range of 2 s upwards.
    EXPECT_GE(w.idle, 2.0f);
}

}  // namespace
