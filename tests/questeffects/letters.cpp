// The letter text of the title list in a font of known metrics: every letter
// and digit 10 pixels wide, a space 5, lines 20 high.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "foundation/Random.h"
#include "foundation/files_fixture.h"
#include "game/questeffects/EffectText.h"
#include "game/questeffects/LetterLayout.h"
#include "game/state/GameInfo.h"
#include "render/FrameCapture.h"
#include "render/RenderDeviceImpl.h"
#include "render/device_fixture.h"
#include "support/TempFolder.h"
#include "support/TestFont.h"

namespace {

// Many expected positions are built from this height, so it must be the one the test font is
// loaded with.
constexpr int kLine = 20;

// Replaces the game's "BookText" font by one of fixed widths, so that the tests can demand exact
// pixel positions instead of ranges.
class Letters : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        testsupport::LoadTestFont("BookText", kLine, 10, 5);
        // Letter choices, waits and paths are drawn at random; a fixed seed makes each run the
        // same.
        math::SeedRand(1);
    }

    // A game state with the active player "Anna", whose "temp:" variables the letters read.
    GameInfo& MakePlayer()
    {
        // A second call destroys the earlier state, so references returned before it must not be
        // used again.
        info_ = std::make_unique<GameInfo>();
        info_->SetSaveFolder(save_.Path());
        info_->AddNewPlayer("Anna");
        info_->setActivePlayer("Anna");
        return *info_;
    }

    static EffectText::Titles TitlesOf(std::initializer_list<std::shared_ptr<Ho::Title>> titles)
    {
        EffectText::Titles map;
        for (const auto& title : titles)
            map[title->GetText()] = title;
        return map;
    }

    // Compares letters by glyph and count while ignoring their order; a plain set would take "aa"
    // for "a".
    static std::multiset<std::string> Glyphs(const std::vector<EffectLetter*>& letters)
    {
        std::multiset<std::string> glyphs;
        for (const EffectLetter* letter : letters)
            glyphs.insert(letter->glyph);
        return glyphs;
    }

    // Drops spaces because the layout makes no letter for them, which makes the result comparable
    // with Glyphs.
    static std::multiset<std::string> Spelled(const std::string& text)
    {
        std::multiset<std::string> glyphs;
        for (char c : text)
            if (c != ' ')
                glyphs.insert(std::string(1, c));
        return glyphs;
    }

    files_test::LogCapture log_;
    std::unique_ptr<GameInfo> info_;
    testsupport::TempFolder save_{"letters"};
};

TEST_F(Letters, LayoutSkipsSpacesWrapsTitlesNarrowerAndMeasuresItsHeight)
{
    // Two words of 100 pixels and a space: 205 wide, within 230 but not 200.
    const std::string text = "abcdefghij klmnopqrst";
    int wideHeight = 0, narrowHeight = 0;
    // The flag picks the limit: false wraps at 230 pixels, so the text stays on one line; true
    // wraps at 200 and breaks it at the space.
    const auto wide = LayOutLetters(text, "top", false, IPoint(0, 0), &wideHeight);
    const auto narrow = LayOutLetters(text, "top", true, IPoint(7, 3), &narrowHeight);
    ASSERT_EQ(wide.size(), 20u);
    ASSERT_EQ(narrow.size(), 20u);
    for (const auto& letter : wide)
        EXPECT_NE(letter.glyph, " ");
    EXPECT_EQ(wideHeight, kLine);
    EXPECT_EQ(narrowHeight, 2 * kLine);
    EXPECT_EQ(wide[10].position.y, wide[0].position.y);
    // Ten letters of 10 and a space of 5: the space takes up width although it makes no letter.
    EXPECT_EQ(wide[10].position.x, 105);
    EXPECT_EQ(narrow[10].glyph, "k");
    // The eleventh letter opens the second line at the anchor's x. Its y is smaller by one line
    // because y grows upwards in this layout.
    EXPECT_EQ(narrow[10].position, IPoint(7, narrow[0].position.y - kLine));
    EXPECT_EQ(narrow[0].position, wide[0].position + IPoint(7, 3));

    // Top keeps the text below the anchor, bottom above it.
    const auto top = LayOutLetters("ab\ncd", "top", true, IPoint(0, 0));
    const auto bottom = LayOutLetters("ab\ncd", "bottom", true, IPoint(0, 0));
    ASSERT_EQ(top.size(), 4u);
    ASSERT_EQ(bottom.size(), 4u);
    // A letter's position is its lower edge. Below an anchor at 0 the first line therefore lies at
    // -20 and the second at -40; with "bottom" the last line lies at 0 and the first at 20.
    EXPECT_EQ(top[0].position.y + kLine, 0);
    EXPECT_EQ(bottom[3].position.y, 0);
}

TEST_F(Letters, AGlyphTwiceInTheSourceSendsOneToTheTitleAndTheOtherAway)
{
    std::set<int> chosen;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        math::SeedRand(seed);
        EffectText text("a a", "a a");
        auto title = std::make_shared<Ho::Title>("a");
        text.Build(TitlesOf({title}), false);
        ASSERT_EQ(text.Letters().size(), 2u);
        // Letters taken by a title come first in the list, the remaining source letters after
        // them.
        const EffectLetter& flying = *text.Letters()[0];
        const EffectLetter& leaving = *text.Letters()[1];
        EXPECT_EQ(flying.state, 1);
        EXPECT_TRUE(flying.hasSource && flying.hasTitle && flying.hasFinal);
        EXPECT_EQ(leaving.state, 9);
        // Having a final place doesn't depend on having a title: the final text also holds two
        // "a", one for each letter.
        EXPECT_TRUE(leaving.hasSource && !leaving.hasTitle && leaving.hasFinal);
        EXPECT_NE(flying.sourcePosition, leaving.sourcePosition);
        // The two "a" start at x = 0 and x = 15. Collecting the chosen x over the seeds shows that
        // the title's letter is picked at random, not simply the first.
        chosen.insert(flying.sourcePosition.x);
        // It waits, then flies to the title, and rests there.
        for (int i = 0; i < 500; ++i)
            text.Update(0.01f);
        // After 5 seconds the title's letter rests in state 4, and the other has gone, state 0.
        EXPECT_EQ(flying.state, 4);
        EXPECT_EQ(leaving.state, 0);
    }
    EXPECT_EQ(chosen.size(), 2u);
}

TEST_F(Letters, EachFinalPlaceGoesToOneLetterOfItsGlyphUntilTheGlyphRunsOut)
{
    // Four "a" in the final text for five in the source, three "b" for two,
    // no "c"; the title takes an "a" and a "b" first.
    const std::string source = "aab aab a c";
    const std::string final = "ab ba ab a";
    // The map is given its order explicitly, by x and then by y, so that a place can serve as the
    // key.
    std::map<IPoint, std::string, bool (*)(const IPoint&, const IPoint&)> finalGlyphs(
        [](const IPoint& l, const IPoint& r) { return l.x != r.x ? l.x < r.x : l.y < r.y; });
    for (const TextLetter& place : LayOutLetters(final, "top", false, IPoint(0, 0)))
        finalGlyphs[place.position] = place.glyph;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        math::SeedRand(seed);
        EffectText text(source, final);
        text.Build(TitlesOf({std::make_shared<Ho::Title>("ba")}), true);
        // The source has 5 + 2 + 1 letters. The title finds both of its glyphs among them, so it
        // adds none of its own.
        ASSERT_EQ(text.Letters().size(), 8u);
        std::map<std::string, int> withFinal;
        // Copied and then cleared only to take over the comparison function: a map of this type
        // built without one would hold a null function pointer and crash at its first comparison.
        auto used = finalGlyphs;
        used.clear();
        for (const auto& letter : text.Letters()) {
            if (!letter->hasFinal)
                continue;
            ++withFinal[letter->glyph];
            const auto found = finalGlyphs.find(letter->finalPosition);
            ASSERT_NE(found, finalGlyphs.end());
            EXPECT_EQ(found->second, letter->glyph);
            // emplace reports false if the place is already there, which means that two letters
            // were sent to the same spot.
            EXPECT_TRUE(used.emplace(letter->finalPosition, letter->glyph).second) << letter->glyph;
        }
        // Four "a" places limit the five "a", while two "b" letters leave one of the three "b"
        // places empty. The "c" gets no entry because only letters with a final place are counted.
        EXPECT_EQ(withFinal, (std::map<std::string, int>{{"a", 4}, {"b", 2}}));
    }
}

TEST_F(Letters, TitlesFollowTheByteOrderOfTheirNamesDownThePage)
{
    EffectText text("", "");
    EffectText::Titles titles;
    // Capitals come before small letters in byte order, so the list reads Bell, Zebra, apple,
    // whatever the order of insertion.
    for (const char* name : {"apple", "Zebra", "Bell"})
        titles[name] = std::make_shared<Ho::Title>(name);
    // With true the letters are put at rest in their title places at once, state 4, without flying
    // or waiting.
    text.Build(titles, true);
    const FPoint bell = text.GetTitlePosition("Bell");
    const FPoint zebra = text.GetTitlePosition("Zebra");
    const FPoint apple = text.GetTitlePosition("apple");
    // This is 10 - 20 + 8 = -2. Each further title lies 25 lower, its line and a gap of 5, so at
    // -27 and -52.
    EXPECT_EQ(bell.y, 10.0f - kLine + (kLine / 2 - 2));
    EXPECT_EQ(zebra.y, bell.y - (kLine + 5));
    EXPECT_EQ(apple.y, zebra.y - (kLine + 5));
    EXPECT_EQ(bell.x, 0.0f);
    // Missing from the source, every title letter swings in later.
    for (const auto& letter : text.Letters())
        EXPECT_EQ(letter->state, 4);
    EXPECT_EQ(log_.Count("no title"), 0);
    EXPECT_EQ(text.GetTitlePosition("pear"), FPoint(0, 0));
    text.OnItemFound("pear");
    // One entry comes from asking for the position and one from the find; neither call stops at an
    // unknown name.
    EXPECT_EQ(log_.Count("no title \"pear\""), 2);
}

TEST_F(Letters, OneLineTitleIsStruckAtItsFirstFindAndALineBreakSplitsTheStrike)
{
    EffectText text("", "");
    auto lamp = std::make_shared<Ho::Title>("Lamp");
    auto split = std::make_shared<Ho::Title>("ab cd\nefg");
    text.Build(TitlesOf({lamp, split}), true);
    // Neither the space nor the line break makes a letter, so "ab cd" and "efg" give 4 + 3.
    ASSERT_EQ(split->GetBaseLetters().size(), 7u);

    text.OnItemFound("Lamp");
    EXPECT_TRUE(lamp->IsComplete());
    EXPECT_EQ(lamp->GetTick().GetState(), Ho::TitleTick::Appearing);
    EXPECT_EQ(lamp->GetTick().GetPosition(), text.GetTitlePosition("Lamp") + FPoint(-12, 4));
    ASSERT_EQ(lamp->GetStrikeLines().size(), 1u);
    const Ho::StrikeLine& strike = *lamp->GetStrikeLines()[0];
    EXPECT_EQ(strike.GetDelay(), 0.0f);
    // The line runs 4 pixels past the text at both ends: 48 for four letters, starting 4 to the
    // left.
    EXPECT_EQ(strike.GetLength(), 4 * 10 + 8.0f);
    EXPECT_EQ(strike.GetStart(), text.GetTitlePosition("Lamp") + FPoint(-4, 2));

    text.OnItemFound("ab cd\nefg");
    ASSERT_EQ(split->GetStrikeLines().size(), 2u);
    // A space inside a line counts towards the strike: 40 + 5 + 8 = 53. The second line is 30 + 8
    // = 38.
    EXPECT_EQ(split->GetStrikeLines()[0]->GetLength(), 4 * 10 + 5 + 8.0f);
    EXPECT_EQ(split->GetStrikeLines()[1]->GetLength(), 3 * 10 + 8.0f);
    // The second line is struck a little after the first, so the strike runs on in reading order.
    EXPECT_FLOAT_EQ(split->GetStrikeLines()[1]->GetDelay(), 0.1f);
    EXPECT_EQ(split->GetStrikeLines()[1]->GetStart().y, split->GetStrikeLines()[0]->GetStart().y - kLine);
    EXPECT_FALSE(split->IsDone());
    // Half a second covers the 0.1 delay as well as the growth of the second line.
    for (int i = 0; i < 50; ++i)
        text.Update(0.01f);
    EXPECT_TRUE(split->IsDone());
    EXPECT_EQ(lamp->GetTick().GetState(), Ho::TitleTick::Shown);
}

TEST_F(Letters, CountingTitleReadsItsLinesDownAndIsStruckLateAfterTheLast)
{
    EffectText text("", "");
    // The lines stand for the number of items still to find, with the last one shown first. Three
    // lines thus take three finds.
    auto cats = std::make_shared<Ho::Title>(std::vector<std::string>{"1 cat", "2 cats", "3 cats"});
    EffectText::Titles titles{{"cats", cats}};
    text.Build(titles, true);
    EXPECT_EQ(Glyphs(cats->GetBaseLetters()), Spelled("3 cats"));
    ASSERT_EQ(cats->GetNumeralSets().size(), 3u);

    // What each set of numeral letters turns into.
    const auto target = [&](int set) {
        std::multiset<std::string> glyphs;
        for (const auto& numeral : cats->GetNumeralSets()[static_cast<std::size_t>(set)])
            if (numeral->hasTo)
                glyphs.insert(numeral->glyph);
        return glyphs;
    };
    // Set 0 serves the first find and turns 3 into 2, set 1 turns 2 into 1. The last set goes back
    // to the full count, so a finished title reads "3 cats" again.
    EXPECT_EQ(target(0), Spelled("2 cats"));
    EXPECT_EQ(target(1), Spelled("1 cat"));
    EXPECT_EQ(target(2), Spelled("3 cats"));

    text.OnItemFound("cats");
    // From the first find on the numeral letters stand in for the title's own, which must be
    // hidden or both would be drawn over each other.
    for (const EffectLetter* letter : cats->GetBaseLetters())
        EXPECT_FALSE(letter->visible);
    for (const auto& numeral : cats->GetNumeralSets()[0])
        EXPECT_NE(numeral->state, Ho::NumeralLetter::Idle) << numeral->glyph;
    EXPECT_TRUE(cats->GetStrikeLines().empty());
    text.OnItemFound("cats");
    EXPECT_FALSE(cats->IsComplete());
    text.OnItemFound("cats");
    EXPECT_TRUE(cats->IsComplete());
    ASSERT_EQ(cats->GetStrikeLines().size(), 1u);
    // The delay lets the numerals change before the line is drawn through them.
    EXPECT_FLOAT_EQ(cats->GetStrikeLines()[0]->GetDelay(), 1.2f);
    EXPECT_EQ(cats->GetTick().GetState(), Ho::TitleTick::Appearing);
    for (int i = 0; i < 300; ++i)
        text.Update(0.01f);
    EXPECT_TRUE(cats->IsDone());
    // Numerals without a target only belong to the old text, so they end up idle while the others
    // stay shown.
    for (const auto& numeral : cats->GetNumeralSets()[2])
        EXPECT_EQ(numeral->state, numeral->hasTo ? Ho::NumeralLetter::Shown : Ho::NumeralLetter::Idle);

    // The stage ends: the title hides and its own letters show again.
    text.StartFinalTransition();
    // The last numeral set already spells the same "3 cats", so handing back to the title's own
    // letters leaves the text as it was.
    for (const EffectLetter* letter : cats->GetBaseLetters())
        EXPECT_TRUE(letter->visible);
    EXPECT_EQ(cats->GetStrikeLines()[0]->GetState(), Ho::StrikeLine::Hiding);
}

TEST_F(Letters, SwingingLettersOnlyGrowUnlessThePlayerAsksForTheSwing)
{
    GameInfo& info = MakePlayer();
    ASSERT_FALSE(info.GetLocalVariables().Contains("temp:swingLetters"));
    EffectText text("", "");
    text.Build(TitlesOf({std::make_shared<Ho::Title>("ab")}), false);
    const EffectLetter& letter = *text.Letters()[0];
    // State 11 is the entrance of a title letter that has no counterpart in the source.
    EXPECT_EQ(letter.state, 11);
    // Building reads the setting and stores its default, false, with the player when it is absent.
    EXPECT_TRUE(info.GetLocalVariables().Contains("temp:swingLetters"));
    EXPECT_FALSE(info.GetLocalBool("temp:swingLetters"));
    for (const auto& key : letter.angleCurve.keys())
        EXPECT_EQ(key.value, 0.0f);
    std::vector<float> scales;
    for (const auto& key : letter.scaleCurve.keys())
        scales.push_back(key.value);
    EXPECT_EQ(scales, (std::vector<float>{0.1f, 1.3f, 1.0f}));

    info.SetLocalBool("temp:swingLetters", true);
    text.Build(TitlesOf({std::make_shared<Ho::Title>("ab")}), false);
    // The second Build makes new letters, so the letter is fetched again here; the reference taken
    // above belongs to the first build.
    EXPECT_EQ(text.Letters()[0]->angleCurve.keys().size(), 8u);

    // It shows from the end of its wait, growing to its peak and back to 1.
    EffectText plain("", "");
    info.SetLocalBool("temp:swingLetters", false);
    plain.Build(TitlesOf({std::make_shared<Ho::Title>("a")}), false);
    EffectLetter& a = *plain.Letters()[0];
    FPoint p;
    float alpha = 0, scale = 0, angle = 0;
    // A letter still waiting has no pose and is not drawn.
    EXPECT_FALSE(a.GetPose(p, alpha, scale, angle));
    float peak = 0;
    while (a.state == 11) {
        plain.Update(0.01f);
        // The state is checked again because the update just made may have ended the entrance.
        if (a.state == 11 && a.GetPose(p, alpha, scale, angle)) {
            EXPECT_EQ(angle, 0.0f);
            peak = std::max(peak, scale);
        }
    }
    // The curve peaks at 1.3, but steps of 0.01 can miss the very top, so the test asks for a
    // little less.
    EXPECT_GT(peak, 1.2f);
    ASSERT_TRUE(a.GetPose(p, alpha, scale, angle));
    EXPECT_EQ(scale, 1.0f);
    EXPECT_EQ(p, FPoint(a.titlePosition));
}

TEST_F(Letters, WindBlowsLeavingLettersRightUntilThePageEdge)
{
    GameInfo& info = MakePlayer();
    info.SetLocalString("temp:disappearingType", "Wind");
    EffectText text("abc", "abc");
    // Without titles no letter is needed, so each of them leaves.
    text.Build({}, false);
    ASSERT_EQ(text.Letters().size(), 3u);
    float rightmost = -1000.0f;
    for (const auto& letter : text.Letters()) {
        ASSERT_EQ(letter->state, 9);
        EXPECT_FALSE(letter->gravity);
        const FPoint end = letter->movePath.keys().back().value;
        // Wind carries a letter 400 pixels to the right and at most 20 up or down, in place of the
        // fall under gravity.
        EXPECT_EQ(end.x, static_cast<float>(letter->sourcePosition.x) + 400.0f);
        EXPECT_LE(std::abs(end.y - static_cast<float>(letter->sourcePosition.y)), 20.0f);
    }
    // Shown while on the page, fading from screen x 700 and gone from 737.
    for (int i = 0; i < 300; ++i) {
        text.Update(0.01f);
        for (const auto& letter : text.Letters()) {
            FPoint p;
            float alpha = 0, scale = 0, angle = 0;
            if (!letter->GetPose(p, alpha, scale, angle))
                continue;
            // Letter positions are relative to the text's anchor, which lies at x = 460 on the
            // screen.
            const float screenX = 460.0f + p.x;
            EXPECT_LT(screenX, 737.0f);
            if (screenX > 700.0f) {
                // The fade is spread over the 37 pixels from 700 to 737: at 718.5 the alpha has to
                // be below a half.
                EXPECT_LT(alpha, 1.0f - (screenX - 700.0f) / 37.0f + 1e-4f);
            }
            rightmost = std::max(rightmost, screenX);
        }
    }
    // Guards against letters that vanish early: at least one has to be seen 100 pixels beyond the
    // anchor.
    EXPECT_GT(rightmost, 560.0f);
    for (const auto& letter : text.Letters())
        EXPECT_EQ(letter->state, 0);

    // Gravity, the default, is stored with the player on first read.
    info.SetLocalString("temp:disappearingType", "");
    EffectText fall("x", "x");
    // The player is replaced after the text is constructed, yet the default lands in the new
    // state, so the setting is read by Build. The older reference is dead from here on, hence
    // info_ below.
    MakePlayer();
    fall.Build({}, false);
    EXPECT_TRUE(fall.Letters()[0]->gravity);
    EXPECT_EQ(info_->GetLocalString("temp:disappearingType"), "Gravity");
}

TEST_F(Letters, FinalTransitionMovesLettersOnAndIdlesOnlyAtRest)
{
    // "b" of the title is in the source but not in the final text.
    EffectText text("ab z", "az");
    auto title = std::make_shared<Ho::Title>("ab");
    text.Build(TitlesOf({title}), false);
    // The title takes "a" and "b" from the source, and "z" is left over: one letter for each way
    // through the final transition.
    ASSERT_EQ(text.Letters().size(), 3u);
    const EffectLetter& a = *text.Letters()[0];
    const EffectLetter& b = *text.Letters()[1];
    const EffectLetter& z = *text.Letters()[2];
    EXPECT_TRUE(a.hasFinal);
    EXPECT_FALSE(b.hasFinal);
    EXPECT_FALSE(text.IsIdle());
    for (int i = 0; i < 500; ++i)
        text.Update(0.01f);
    EXPECT_EQ(a.state, 4);
    EXPECT_EQ(z.state, 0);
    // The letters are at rest, but idle means settled in the final text, which the transition
    // below has yet to start.
    EXPECT_FALSE(text.IsIdle());

    text.StartFinalTransition();
    // The "a" moves on from title to final place, "b" has no final place and leaves, and "z", gone
    // from the source, comes back at its final place.
    EXPECT_EQ(a.state, 5);
    EXPECT_EQ(b.state, 10);
    EXPECT_EQ(z.state, 12);
    for (int i = 0; i < 500; ++i)
        text.Update(0.01f);
    EXPECT_EQ(a.state, 8);
    EXPECT_EQ(b.state, 0);
    EXPECT_EQ(z.state, 8);
    EXPECT_TRUE(text.IsIdle());

    EffectText jump("ab z", "az");
    jump.Build(TitlesOf({std::make_shared<Ho::Title>("ab")}), true);
    EXPECT_FALSE(jump.IsIdle());
    // Sets the end states directly, with no update needed: 8 for a letter in its final place and 0
    // for one without.
    jump.ShowFinal();
    EXPECT_TRUE(jump.IsIdle());
    EXPECT_EQ(jump.Letters()[0]->state, 8);
    EXPECT_EQ(jump.Letters()[1]->state, 0);
}

TEST_F(Letters, TitlesOutliveTheirTextWithoutItsLetters)
{
    auto title = std::make_shared<Ho::Title>("ab");
    {
        EffectText text("ab", "ab");
        text.Build(TitlesOf({title}), true);
        EXPECT_EQ(title->GetBaseLetters().size(), 2u);
    }
    // The title holds plain pointers to letters owned by the text, so the text has to clear them
    // when it is destroyed. The calls below would otherwise reach freed letters.
    EXPECT_TRUE(title->GetBaseLetters().empty());
    title->StartHide();
    title->OnItemFound();
    title->Update(0.1f);
    title->Draw();
}

// --- on screen ---------------------------------------------------------------------------

int Green(uint32_t argb) { return static_cast<int>((argb >> 8) & 0xFFu); }

TEST_F(Letters, StrikeLineIsATwoPixelBandOfDarkGreen)
{
    Ho::StrikeLine strike(FPoint(100, 100), 50.0f, 0.0f);
    strike.Update(0.01f);
    // The first update ends the wait, and this one is half of the 0.3 seconds of growth: the line
    // reaches from 100 to about 125, so 110 is covered and 128 is not.
    strike.Update(0.15f);  // growing, halfway
    strike.Draw();
    EXPECT_NE(Green(Pixel(110, 100)), 0);
    EXPECT_EQ(Pixel(128, 100), 0xFF000000u);
    strike.Update(0.2f);
    ASSERT_EQ(strike.GetState(), Ho::StrikeLine::Shown);
    // Clears the half-grown line first, as a second translucent draw over it would come out
    // brighter than the expected 12.
    FillRect(0, 0, 800, 600, 0xFF000000u);
    strike.Draw();
    // (0, 32, 0) at alpha 100 over black.
    for (int y : {100, 101}) {
        const uint32_t p = Pixel(120, y);
        EXPECT_NEAR(Green(p), 32 * 100 / 255, 1) << y;
        // The mask keeps red and blue, so both must be 0.
        EXPECT_EQ(p & 0x00FF00FFu, 0u);
    }
    EXPECT_EQ(Pixel(120, 99), 0xFF000000u);
    EXPECT_EQ(Pixel(120, 102), 0xFF000000u);
    EXPECT_NE(Pixel(149, 100), 0xFF000000u);
    // A length of 50 from x = 100 ends with pixel 149, so 150 is the first one outside.
    EXPECT_EQ(Pixel(150, 100), 0xFF000000u);
    EXPECT_EQ(Pixel(99, 100), 0xFF000000u);
}

TEST_F(Letters, ListLettersDrawAtTheirTitlePlacesUnderTheOwnersAnchor)
{
    EffectText text("", "");
    text.Build(TitlesOf({std::make_shared<Ho::Title>("ab")}), true);
    Render::device->PushMatrix();
    // Letters are drawn relative to the owner's matrix, so the same offset is added to their
    // positions before the pixels are read.
    Render::device->Translate(math::Vector3(460, 392, 0));
    text.Draw();
    Render::device->PopMatrix();
    EXPECT_EQ(Render::device->GetBlendMode(), 0);
    const IPoint a = text.Letters()[0]->titlePosition + IPoint(460, 392);
    // Samples the middle of each 10 pixel letter, at 5 and 15, and then 5 pixels beyond the text
    // on either side.
    EXPECT_NE(Pixel(a.x + 5, a.y + 10), 0xFF000000u);
    EXPECT_NE(Pixel(a.x + 15, a.y + 10), 0xFF000000u);
    EXPECT_EQ(Pixel(a.x + 25, a.y + 10), 0xFF000000u);
    EXPECT_EQ(Pixel(a.x - 5, a.y + 10), 0xFF000000u);
}

}  // namespace
