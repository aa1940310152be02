// The credits and the final screen: labels, motes and their letters, the
// fade and "Exit", the final screen's clouds, scroll and "Continue", flames
// whose effect the library lacks, and what they draw.

#include "MainMenuFixture.h"
#include "menu_support.h"

#include "foundation/files_fixture.h"

#include <cmath>
#include <fstream>

#include "app/Application.h"
#include "game/frontend/Credits.h"
#include "game/frontend/FinalScreen.h"
#include "gui/TText.h"
#include "gui/WidgetEffects.h"
#include "particles/ParticleEffect.h"
#include "particles/ParticleSystemVer2.h"
#include "particles/effects/EffectObserver.h"

namespace {

using stocktest::Lines;

// Builds one effect whose emitters are "glow" and then "core". The order matters: the flame test
// reads emitters by index and expects a different alpha range for 0 and 1. Both have a constant
// alpha key, so the brightness factor is the varying part.
std::string TwoEmitterFlame()
{
    std::string e = "<Effect name=\"CreditsFlame\">";
    for (const char* name : {"glow", "core"})
        e += std::string("<ParticleSystem name=\"") + name +
             "\" texture=\"dot.png\" numOfParticles=\"4\" lifeInitial=\"1\" lifeVariation=\"0\" emitterType=\"point\""
             " startTime=\"0\"><Param name=\"alpha\"><Key time=\"0\" valueLower=\"255\" valueUpper=\"255\"/></Param>"
             "</ParticleSystem>";
    return e + "</Effect>";
}

// Shared ground for the credits and final screen tests. SetUp fills the process-wide stores
// (effect library, widget effects maker, pictures, texts), a test builds a screen from XML with
// MakeCredits or Make and steps it with Run, and messages the screen posts are read back through
// TakeMessages. FinalScreenTest builds on it, so a changed picture or text here reaches both
// groups.
class CreditsTest : public menutest::MenuTest {
protected:
    void SetUp() override
    {
        // The base goes first on the way in and last on the way out, since the pictures, texts and
        // widget building all come from it.
        MenuTest::SetUp();
        app_ = std::make_unique<mainmenutest::RecordingApplication>();
        std::ofstream out("credits_effects.xml", std::ios::binary);
        out << "<Effects version=\"2\">" << TwoEmitterFlame() << menutest::EffectXml("CreditsSun", true)
            << menutest::EffectXml("CreditsDym", true) << "</Effects>";
        // Load opens the file by name in the next step, so the stream's buffer has to be on disk
        // by then.
        out.close();
        ASSERT_TRUE(EffectLibrary::Instance().Load("credits_effects.xml", "Common"));
        // The maker is global and outlives the test, which is why TearDown sets it back to
        // nullptr.
        GUI::SetWidgetEffectsMaker([] { return std::make_unique<EffectsContainer>(); });
        AddPicture("CreditsLight", 8, 8);
        AddPicture("CreditsPicture", 100, 100, stocktest::Grey);
        // A missing id would stay missing for the whole program.
        AddPicture("FinalScreenSky", 800, 600, stocktest::Blue);
        // Clouds differ in width so a test can tell them apart: the wrap test expects cloud 4 to
        // restart at x -80, the negative of the second picture's width.
        AddPicture("FinalScreenCloud1", 60, 20);
        AddPicture("FinalScreenCloud2", 80, 30);
        AddPicture("FinalScreenTown", 10, 10, stocktest::Green);
        // Red in the ten leftmost columns and ten topmost rows, transparent elsewhere. Tests can
        // see the frame at (5, 5) and (600, 5) and look through it at the sky and the column.
        AddPicture("FinalScreenRamka", 800, 600, [](int x, int y) {
            return x < 10 || y < 10 ? 0xFFFF0000u : 0x00000000u;
        });
        // The letter counts are relied on below: "AB" takes two motes and "HELLO WORLD" ten, as
        // the space takes none.
        LoadTexts({{"Short", "AB"}, {"Long", "HELLO WORLD"}});
    }
    void TearDown() override
    {
        // A step of zero seconds gives the observer one more pass without moving time on. It runs
        // while the maker and the application are still there.
        Core::effectObserver.Update(0.0f);
        GUI::SetWidgetEffectsMaker(nullptr);
        app_.reset();
        MenuTest::TearDown();
    }

    // The argument is raw XML placed inside the Credits element. An empty string gives credits
    // without any label, which the flame tests use.
    std::unique_ptr<Credits> MakeCredits(const std::string& labels)
    {
        return Make<Credits>("<Credits name='credits'>" + labels + "</Credits>");
    }

    // Updates the widget and the observer together, as a frame does.
    template <class W>
    static void Run(W& widget, float seconds, float step = 0.05f)
    {
        // The sum of float steps may end a hair below the target and would then add one step too
        // many. The slack of 1e-4 prevents that: 0.3 seconds in steps of 0.1 is exactly three
        // updates, which the count of "Exit" messages depends on.
        for (float t = 0.0f; t < seconds - 1e-4f; t += step) {
            widget.Update(step);
            Core::effectObserver.Update(step);
        }
    }

    static int Count(const Lines& lines, const std::string& line)
    {
        // Compares whole lines, so the trailing space in "Exit " is part of the match.
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

    std::unique_ptr<mainmenutest::RecordingApplication> app_;
};

// Counts the motes that hold a place in a letter at this moment, whether or not they are flying or
// visible.
int LetterMotes(const Credits& credits)
{
    int n = 0;
    for (const Credits::Mote& mote : credits.GetMotes())
        n += mote.inLetter ? 1 : 0;
    return n;
}

TEST_F(CreditsTest, LabelsReadTheirNumbersAndKeepTheTimeBefore)
{
    // Numbers are read from the front and the rest is dropped: ' 12abc' gives 12, '3.5s' gives
    // 3.5, '+40' gives 40, and 'x', with no digits, gives 0.
    auto credits = MakeCredits("<Label text='Short' tx=' 12abc' ty='-7' time='3.5s'/>"
                               "<Label image='#CreditsPicture' x='+40' y='x'/>"
                               "<Label time='nan'/><Label time='2'/><Label/>");
    const auto& labels = credits->GetLabels();
    ASSERT_EQ(labels.size(), 5u);
    EXPECT_FLOAT_EQ(labels[0].time, 3.5f);
    EXPECT_EQ(labels[0].textOffset, IPoint(12, -7));
    ASSERT_NE(labels[0].text, nullptr);
    // No time of its own, so it takes the 3.5 of the label before. The last label gets its 2 the
    // same way.
    EXPECT_EQ(labels[1].time, 3.5f);
    EXPECT_EQ(labels[1].imageCentre, IPoint(40, 0));
    EXPECT_NE(labels[1].image, nullptr);
    // A label that could never end reads as 0.
    EXPECT_EQ(labels[2].time, 0.0f);
    EXPECT_EQ(labels[4].time, 2.0f);
    // The pool holds 400 motes however few are needed; only the two letters of the first label's
    // text have claimed one so far.
    EXPECT_EQ(credits->GetMotes().size(), 400u);
    EXPECT_EQ(LetterMotes(*credits), 2);
    EXPECT_EQ(credits->GetFlames().size(), 10u);

    // The first label without a time is passed at the first update.
    auto untimed = MakeCredits("<Label text='Short'/><Label text='Long' time='4'/>");
    EXPECT_EQ(untimed->GetLabelTimer(), 0.0f);
    // The step that ends a label is not charged to the next: after 0.01 seconds the second label
    // still has its full 4 seconds.
    untimed->Update(0.01f);
    EXPECT_EQ(untimed->GetCurrentLabel(), 1u);
    EXPECT_FLOAT_EQ(untimed->GetLabelTimer(), 4.0f);
}

TEST_F(CreditsTest, APressFadesOutWhileTheLabelsGoOnThenExitEveryFrame)
{
    auto credits = MakeCredits("<Label text='Short' time='1.5'/><Label text='Long' time='1.5'/>");
    // Past the fade-in, so alpha is 1, but still inside the first label's 1.5 seconds.
    Run(*credits, 1.2f);
    EXPECT_EQ(credits->GetAlpha(), 1.0f);
    EXPECT_TRUE(TakeMessages().empty());

    // False means the press is not swallowed, though it does start the fade-out.
    EXPECT_FALSE(credits->MouseDown(IPoint(400, 300)));
    EXPECT_FALSE(credits->IsFadingIn());
    // 1.2 + 0.5 = 1.7 seconds crosses the label change at 1.5, which shows that fading out does
    // not stop the labels. Alpha has not reached 0 yet, so nothing is posted.
    Run(*credits, 0.5f);
    EXPECT_EQ(credits->GetCurrentLabel(), 1u);
    EXPECT_TRUE(TakeMessages().empty());
    // Brings the time since the press to 1.1 seconds, enough for alpha to reach 0.
    Run(*credits, 0.6f, 0.1f);
    EXPECT_EQ(credits->GetAlpha(), 0.0f);
    // From the frame that reached 0 on, every frame posts it.
    EXPECT_GE(Count(TakeMessages(), "Exit "), 1);
    Run(*credits, 0.3f, 0.1f);
    EXPECT_EQ(Count(TakeMessages(), "Exit "), 3);

    // Reset rewinds the labels and turns the fade round but leaves alpha at 0, so the credits come
    // up from black again. Only the first label's two letters hold motes afterwards.
    credits->AcceptMessage(Message("Reset"));
    EXPECT_EQ(credits->GetCurrentLabel(), 0u);
    EXPECT_FLOAT_EQ(credits->GetLabelTimer(), 1.5f);
    EXPECT_EQ(credits->GetAlpha(), 0.0f);
    EXPECT_TRUE(credits->IsFadingIn());
    EXPECT_EQ(LetterMotes(*credits), 2);
    // Alpha is rising again, so the stream of "Exit" messages has to have stopped.
    Run(*credits, 0.2f);
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(CreditsTest, LettersFlyInAfterTheFirstSecondAndBackInTheLast)
{
    auto credits = MakeCredits("<Label text='Long' time='4'/>");
    // 10 letters: the space is no character of the line's words.
    const int letters = LetterMotes(*credits);
    ASSERT_GE(letters, 10);
    // Counts letter motes by the sign of their flight speed: positive is flying in, negative is
    // flying back. A mote that rests at speed 0 counts for neither.
    auto speeds = [&](bool positive) {
        int n = 0;
        for (const Credits::Mote& mote : credits->GetMotes())
            if (mote.inLetter && (positive ? mote.flightSpeed > 0.0f : mote.flightSpeed < 0.0f))
                ++n;
        return n;
    };
    // The checks walk along the 4-second label: at 0.9 nothing flies, at 1.1 all fly in, at 3.0
    // none has turned back, and at 3.2, within the last second, all have.
    Run(*credits, 0.9f);
    EXPECT_EQ(speeds(true), 0);
    Run(*credits, 0.2f);
    EXPECT_EQ(speeds(true), letters);
    Run(*credits, 1.9f);
    EXPECT_EQ(speeds(false), 0);
    Run(*credits, 0.2f);
    EXPECT_EQ(speeds(false), letters);
    // Flying back they leave their letters, and then only fade.
    Run(*credits, 0.7f);
    EXPECT_EQ(credits->GetCurrentLabel(), 0u);
    for (const Credits::Mote& mote : credits->GetMotes())
        if (!mote.inLetter)
            EXPECT_LE(mote.visibility, 1.0f);

    // A 2-second label: fly-in and fly-back start in the same frame.
    auto shortLabel = MakeCredits("<Label text='Short' time='2'/>");
    // After 1.05 of 2 seconds both the end of the first second and the start of the last have
    // passed. The negative speed shows that the fly-back wins.
    Run(*shortLabel, 1.05f);
    for (const Credits::Mote& mote : shortLabel->GetMotes())
        if (mote.inLetter)
            EXPECT_LT(mote.flightSpeed, 0.0f);
}

TEST_F(CreditsTest, FreeMotesAreNeverVisibleAndOneLabelRepeatsWithFreshMotes)
{
    auto credits = MakeCredits("<Label text='Short' time='1.5'/>");
    std::vector<const Credits::Mote*> first;
    for (const Credits::Mote& mote : credits->GetMotes())
        if (mote.inLetter)
            first.push_back(&mote);
    ASSERT_EQ(first.size(), 2u);
    // 60 steps of 0.05 are 3 seconds, two full rounds of 1.5. Even if a third deal falls on the
    // last step, 3 x 2 = 6 motes are used, well below the 12 that the inner check allows for.
    for (int frame = 0; frame < 60; ++frame) {
        credits->Update(0.05f);
        for (std::size_t i = 0; i < credits->GetMotes().size(); ++i) {
            const Credits::Mote& mote = credits->GetMotes()[i];
            if (i >= 12)  // never given a letter over these few labels
                EXPECT_LE(mote.visibility, 0.0f) << i;
        }
    }
    // Two letters a round: the cursor moved on to fresh motes.
    int carrying = 0;
    // Starts at 2 because the first round took two motes. Had the repeat reused those, none of the
    // motes in this range would carry a letter.
    for (std::size_t i = 2; i < 12; ++i)
        carrying += credits->GetMotes()[i].inLetter ? 1 : 0;
    EXPECT_GE(carrying, 2);
}

TEST_F(CreditsTest, AMissingFlameEffectIsSkippedOnceRetired)
{
    files_test::LogCapture log;
    // Must come before the screens are made, so that their flames and smoke find nothing in the
    // library.
    EffectLibrary::Instance().Clear();
    auto credits = MakeCredits("");
    auto final = Make<FinalScreen>("<FinalScreen name='final'/>");
    // The empty copies are retired between updates; the screens run on.
    for (int i = 0; i < 20; ++i) {
        // Both screens update before the observer in each of the 20 rounds, so they meet the state
        // the observer left behind in the round before.
        credits->Update(0.05f);
        final->Update(0.05f);
        Core::effectObserver.Update(0.05f);
    }
    Clear();
    credits->Draw();
    final->Draw();
    // With no labels at all the index stays at 0, and the fade-in still completes within the one
    // second.
    EXPECT_EQ(credits->GetCurrentLabel(), 0u);
    EXPECT_EQ(credits->GetAlpha(), 1.0f);
}

TEST_F(CreditsTest, FlamesSetTheirFirstTwoEmittersAlphaByTheirBrightness)
{
    // Returns -1 when the emitter is of another class. No expected alpha is negative, so a wrong
    // type fails the comparison instead of crashing the test.
    const auto alphaOf = [](const Credits::Flame& flame, std::size_t i) {
        const auto* emitter = dynamic_cast<const ParticleSystemVer2*>(flame.effect->Emitters().at(i).get());
        return emitter ? emitter->GetAlphaFactor() : -1.0f;
    };
    auto credits = MakeCredits("");
    credits->Update(0.1f);
    for (const Credits::Flame& flame : credits->GetFlames()) {
        ASSERT_NE(flame.effect, nullptr);
        const float b = flame.Brightness();
        ASSERT_EQ(flame.effect->Emitters().size(), 2u);
        EXPECT_GE(b, 0.0f);
        EXPECT_LE(b, 1.0f);
        // Brightness is mapped in a straight line to 0.1..0.35 for the first emitter and 0.5..1
        // for the second. At a brightness of 0.5 that is 0.225 and 0.75.
        EXPECT_NEAR(alphaOf(flame, 0), 0.1f + (0.35f - 0.1f) * b, 1e-5f);
        EXPECT_NEAR(alphaOf(flame, 1), 0.5f + 0.5f * b, 1e-5f);
        // The scales swing together round their rest value, each with its own multiple: if fx[0]
        // is 1.1, fx[1] is 1.2. In y the third swings five times as far as the first, measured
        // relative to 1.3448275.
        EXPECT_EQ(flame.fx[1] - 1.0f, 2.0f * (flame.fx[0] - 1.0f));
        EXPECT_NEAR(flame.fy[2] / 1.3448275f - 1.0f, 5.0f * (flame.fy[0] / 1.3448275f - 1.0f), 1e-4f);
        EXPECT_GE(flame.effect->position.x, 400.0f - 390.0f);
        EXPECT_LE(flame.effect->position.x, 400.0f + 390.0f);
    }

    // An effect of one emitter gets the first alpha only.
    EffectLibrary::Instance().Clear();
    // The stream is a temporary, closed at the end of this statement, so Load reads a complete
    // file.
    std::ofstream("one_flame.xml", std::ios::binary)
        << "<Effects version=\"2\"><Effect name=\"CreditsFlame\"><ParticleSystem name=\"glow\" texture=\"dot.png\""
           " numOfParticles=\"4\" lifeInitial=\"1\" emitterType=\"point\" startTime=\"0\"/></Effect></Effects>";
    ASSERT_TRUE(EffectLibrary::Instance().Load("one_flame.xml", "Common"));
    auto single = MakeCredits("");
    single->Update(0.1f);
    for (const Credits::Flame& flame : single->GetFlames()) {
        ASSERT_NE(flame.effect, nullptr);
        // Guards the point of this half: with a single emitter there is no index 1, and the update
        // has to leave it alone.
        ASSERT_EQ(flame.effect->Emitters().size(), 1u);
        EXPECT_NEAR(alphaOf(flame, 0), 0.1f + (0.35f - 0.1f) * flame.Brightness(), 1e-5f);
    }
}

TEST_F(CreditsTest, FarLabelOffsetsPlaceLettersAndPicturesOffScreen)
{
    // Offsets at the ends of int: the sums must not wrap into the window.
    const struct {
        const char* label;
        // Doubles as the switch between the two kinds of case: 0 selects the picture checks and
        // skips the letter ones.
        float letterX;  // where the first letter flies to; 0 for no text
    } cases[] = {
        {"<Label text='Short' tx='2147483647' ty='-2147483648' time='4'/>", 2147483647.0f},
        {"<Label text='Short' tx='-2147483648' ty='2147483647' time='4'/>", -2147483648.0f},
        {"<Label image='#CreditsPicture' x='-2147483648' y='-2147483648' time='4'/>", 0.0f},
        {"<Label image='#CreditsPicture' x='-2147483648' y='300' time='4'/>", 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto credits = MakeCredits(c.label);
        if (c.letterX != 0.0f) {
            ASSERT_EQ(LetterMotes(*credits), 2);
            for (const Credits::Mote& mote : credits->GetMotes()) {
                // Compared as a ratio because floats near 2147483648 lie 128 or more apart. Half
                // the line's width and the rounding vanish in the 0.1%, while a wrapped sum would
                // flip the sign and give about -1.
                if (mote.inLetter)
                    EXPECT_NEAR(mote.flightX.getGlobalFrame(1.0f) / c.letterX, 1.0f, 1e-3f);
            }
        }
        // Two seconds in: fully faded in, the picture at full alpha.
        credits->Update(1.0f);
        credits->Update(1.0f);
        // White, so that a black pixel proves the credits painted there.
        Clear(0xFFFFFFFFu);
        credits->Draw();
        if (c.letterX != 0.0f)
            continue;  // the letters are on their way across
        // The middle and the four corners. Had an offset wrapped into the window, the grey picture
        // would show where black is expected.
        for (const IPoint p : {IPoint(0, 0), IPoint(400, 300), IPoint(799, 599), IPoint(0, 599), IPoint(799, 0)})
            ExpectColor(Pixel(p.x, p.y), 0, 0, 0);
    }
}

TEST_F(CreditsTest, AScaledStyleWidensTheLettersLineAndTheirDrawing)
{
    // The same words as "Long" under another id, so the scale is the only difference between the
    // two layouts.
    LoadTexts({{"Wide", "HELLO WORLD"}}, "scale=2");
    // Where each letter lands, and how wide the letters are drawn once there.
    const auto layout = [&](const char* id, std::vector<float>& targets) {
        auto credits = MakeCredits(std::string("<Label text='") + id + "' time='10'/>");
        targets.clear();
        for (const Credits::Mote& mote : credits->GetMotes())
            if (mote.inLetter)
                targets.push_back(mote.flightX.getGlobalFrame(1.0f));
        Run(*credits, 4.0f);  // every letter has flown in, the lights are gone
        Clear();
        credits->Draw();
        // If nothing is drawn these start values give 800 columns below zero, which the check for
        // more than 10 then catches.
        int left = 800;
        int right = -1;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                if ((Pixel(x, y) & 0xFFFFFFu) != 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return right - left + 1;
    };
    std::vector<float> plain;
    std::vector<float> wide;
    const int plainWidth = layout("Long", plain);
    const int wideWidth = layout("Wide", wide);
    ASSERT_EQ(plain.size(), wide.size());
    ASSERT_GE(plain.size(), 2u);
    ASSERT_GT(plainWidth, 10);
    // Measured from the first letter, so only the spacing counts: a letter 30 to the right of the
    // first must be 60 to the right when scaled. One pixel is left for rounding.
    for (std::size_t i = 1; i < plain.size(); ++i)
        EXPECT_NEAR(wide[i] - wide[0], 2.0f * (plain[i] - plain[0]), 1.0f) << i;
    // Both lines centred on x 400.
    EXPECT_NEAR(400.0f - wide[0], 2.0f * (400.0f - plain[0]), 1.0f);
    EXPECT_NEAR(float(wideWidth), 2.0f * float(plainWidth), 4.0f);
}

TEST_F(CreditsTest, TheBlackCoversTheWholeWideWindowAndAPictureFadesIn)
{
    // 1116 is 800 plus 158 on either side, and 158 is the offset the layer source reports.
    app_->SetSize(1116, 600);
    SetLayerOffsetSource([] { return IPoint(158, 0); });
    auto credits = MakeCredits("<Label image='#CreditsPicture' x='400' y='300' time='4'/>");
    Clear(0xFFFFFFFFu);
    // Shifted as the layer is: the window's left edge is at -158.
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(158.0f, 0.0f, 0.0f));
    credits->Draw();
    Render::device->PopMatrix();
    // Columns 0 to 157 lie left of the layer's own origin, with 157 the last of them. They are
    // black only if drawing begins at -158.
    for (int x : {0, 100, 157, 700, 799})
        ExpectColor(Pixel(x, 10), 0, 0, 0);

    // Faded in, then half a second into the picture's label: alpha 0.5.
    SetLayerOffsetSource(nullptr);
    app_->SetSize(800, 600);
    auto fading = MakeCredits("<Label time='1'/><Label image='#CreditsPicture' x='400' y='300' time='4'/>");
    // The first label lasts exactly as long as the fade-in, so what is still rising in the second
    // label is the picture's own alpha.
    fading->Update(1.0f);
    ASSERT_EQ(fading->GetCurrentLabel(), 1u);
    fading->Update(0.5f);
    Clear(0xFFFFFFFFu);
    fading->Draw();
    // At alpha 0.5 over black the picture shows at half its grey, 64. It is 100 wide about x 400,
    // so 460 on the next line is just outside.
    ExpectColor(Pixel(400, 300), 64, 64, 64, 4);
    ExpectColor(Pixel(460, 300), 0, 0, 0);
}

// Adds the "Epilogue" text that the final screen scrolls. Everything else, including the Final*
// pictures, comes from the credits fixture.
class FinalScreenTest : public CreditsTest {
protected:
    void SetUp() override
    {
        CreditsTest::SetUp();
        LoadTexts({{"Short", "AB"}, {"Epilogue", "The end"}});
    }
};

TEST_F(FinalScreenTest, PressesAndKeysPostContinueAndPassOn)
{
    auto final = Make<FinalScreen>("<FinalScreen name='final'/>");
    EXPECT_FALSE(final->MouseDown(IPoint(10, 10)));
    final->AcceptMessage(Message("KeyPress", "-37"));
    final->AcceptMessage(Message("KeyPress", "65"));
    final->AcceptMessage(Message("Other"));
    // The press and both KeyPress messages give one "Continue" each, whatever the sign of the
    // key's parameter. The message named "Other" gives none.
    EXPECT_EQ(TakeMessages(), (Lines{"Continue ", "Continue ", "Continue "}));
    ASSERT_NE(final->GetSmoke(), nullptr);
    EXPECT_EQ(final->GetSmoke()->position, FPoint(154, 272));
    EXPECT_EQ(final->GetFlames().size(), 5u);
}

TEST_F(FinalScreenTest, CloudsWrapPastTheColumnAndTheEpilogueLoops)
{
    auto final = Make<FinalScreen>("<FinalScreen name='final'/>");
    // A writable reference: the test moves a cloud by hand below instead of waiting for it to
    // drift.
    auto& clouds = final->GetClouds();
    ASSERT_EQ(clouds.size(), 6u);
    for (const auto& cloud : clouds) {
        EXPECT_GE(cloud.speed, 5.0f);
        EXPECT_LT(cloud.speed, 30.0f);
        EXPECT_GE(cloud.y, 200.0f);
        EXPECT_LT(cloud.y, 350.0f);
    }
    // One step takes the cloud from 514 to 514 + 20 x 0.1 = 516, past the column's left edge at
    // 515. It restarts at -80, outside the left side of the window, with its height and speed
    // kept.
    clouds[4].x = 514.0f;
    clouds[4].speed = 20.0f;
    const float y = clouds[4].y;
    final->Update(0.1f);
    EXPECT_EQ(clouds[4].x, -80.0f);
    EXPECT_EQ(clouds[4].y, y);
    EXPECT_EQ(clouds[4].speed, 20.0f);

    // The scroll runs from 0 to 1 in 120 seconds, so 60 seconds give 0.5. Steps of 0.5 are exact
    // in binary and add no error to the time.
    Run(*final, 60.0f, 0.5f);
    EXPECT_NEAR(final->GetScroll(), 0.5f, 1e-3f);
    // This message is accepted but leaves the scroll alone; only "Reset" rewinds it.
    final->AcceptMessage(Message("ResetMoveWing"));
    EXPECT_NEAR(final->GetScroll(), 0.5f, 1e-3f);
    final->AcceptMessage(Message("Reset"));
    EXPECT_EQ(final->GetScroll(), 0.0f);
    // 239 of 240 steps, about 0.996. The second of the two updates below passes 1 and starts over,
    // leaving at most about one step, 1/240 or 0.004.
    Run(*final, 119.5f, 0.5f);
    EXPECT_GT(final->GetScroll(), 0.99f);
    // The sum of the steps falls a hair short of 1 after 240 of them.
    final->Update(0.5f);
    final->Update(0.5f);
    EXPECT_LT(final->GetScroll(), 0.01f);
}

TEST_F(FinalScreenTest, TheColumnIsBlackUnderTheFrame)
{
    auto final = Make<FinalScreen>("<FinalScreen name='final'/>");
    Clear(0xFFFFFFFFu);
    final->Draw();
    ExpectColor(Pixel(300, 100), 0, 0, 255);  // the sky
    ExpectColor(Pixel(515, 100), 0, 0, 0);
    ExpectColor(Pixel(799, 590), 0, 0, 0);
    // With 515 above, this pins the column's left edge to the pixel: 514 still shows the sky.
    ExpectColor(Pixel(514, 100), 0, 0, 255);
    ExpectColor(Pixel(600, 5), 255, 0, 0);  // the frame over the column
    ExpectColor(Pixel(5, 5), 255, 0, 0);
}

}  // namespace
