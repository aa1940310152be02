/*
 * Runs the stat panel through time without a real sound or effect system: values are set, Start
 * lays out lines and letters, and fixed Update steps carry them to their ends. Sounds and effects
 * are recorded by name, so the tests can tell which line has appeared by a given moment. Lines and
 * letters begin with negative times that count up, and IsFinished tells when the panel has come to
 * rest.
 */
#include <gtest/gtest.h>

#include "gui/WidgetEffects.h"
#include "gui/stock_support.h"
#include "gui/TText.h"
#include "tools/editors/StatPanel.h"

using Lines = std::vector<std::string>;

namespace {

// Keeps the requested names and hands back null, so the panel has to manage without an effect
// object.
class RecordingEffects : public GUI::WidgetEffects {
public:
    ParticleEffect* AddEffect(const std::string& name) override
    {
        names.push_back(name);
        return nullptr;
    }
    bool HasEffects() const override { return false; }
    bool IsAlive(const ParticleEffect*) const override { return false; }
    void Draw() override {}
    Lines names;
};

class EffectOwner : public GUI::Widget {
public:
    EffectOwner() : GUI::Widget("owner")
    {
        auto effects = std::make_unique<RecordingEffects>();
        // The plain pointer is taken before the move, which empties the local unique_ptr. It stays
        // good as long as effects_ holds the recorder.
        recorded = effects.get();
        effects_ = std::move(effects);
    }
    RecordingEffects* recorded = nullptr;
};

class StatPanelTest : public stocktest::StockTest {
protected:
    EffectOwner owner_;
};

TEST_F(StatPanelTest, SixthLineComesLaterWithItsOwnSoundAndNoValueEffect)
{
    TText title("Ab");
    StatPanel panel(&title, 400, 400, &owner_);
    panel.SetValues({"1", "2", "3", "4", "5", "600"});
    panel.Start(FPoint(0, 0));
    const auto& lines = panel.GetValueLines();
    ASSERT_EQ(lines.size(), 6u);
    // The first five lines follow each other by 0.1 s, from 2.5 to 2.9 s after the start; the
    // sixth waits until 4.5 s.
    EXPECT_FLOAT_EQ(lines[0].delay, -2.5f);
    EXPECT_FLOAT_EQ(lines[4].delay, -2.9f);
    EXPECT_FLOAT_EQ(lines[5].delay, -4.5f);
    EXPECT_FLOAT_EQ(lines[5].y, 300.0f + 118.0f - 175.0f);

    // After 3 s the fifth line is 0.1 s past its moment and the sixth still 1.5 s away. The second
    // loop ends at 4.6 s, just past it. The step sums are not exact, and the margin absorbs that.
    for (int i = 0; i < 30; ++i)  // 3 s
        panel.Update(0.1f);
    EXPECT_EQ(sounds_->played, Lines(5, "StatValue"));
    EXPECT_EQ(owner_.recorded->names, Lines(5, "StatValue"));
    EXPECT_TRUE(panel.IsDividerShown());
    for (int i = 0; i < 16; ++i)  // 1.6 s more
        panel.Update(0.1f);
    EXPECT_EQ(sounds_->played.size(), 6u);
    EXPECT_EQ(sounds_->played.back(), "StatTotalScore");
    // Still five: the sixth line brought a sound but no effect.
    EXPECT_EQ(owner_.recorded->names.size(), 5u);
    EXPECT_FLOAT_EQ(panel.GetDividerAlpha(), 1.0f);
    EXPECT_TRUE(panel.IsFinished());
    panel.Draw();
}

TEST_F(StatPanelTest, BlanksMakeNoLettersAndABlankTitleIsFinishedAtOnce)
{
    TText title("a b  c");
    StatPanel panel(&title, 400, 400, &owner_);
    panel.Start(FPoint(0, 0));
    // Six characters, three of them blanks, give three letters.
    ASSERT_EQ(panel.GetLetters().size(), 3u);
    EXPECT_FALSE(panel.IsFinished());
    panel.SkipToEnd();
    EXPECT_TRUE(panel.IsFinished());
    EXPECT_EQ(panel.GetValueLines()[0].text, "");  // fewer than six values

    // With no letters to wait for, the panel is finished right after Start, without an Update.
    TText blank("   ");
    StatPanel empty(&blank, 400, 400, &owner_);
    empty.Start(FPoint(0, 0));
    EXPECT_TRUE(empty.GetLetters().empty());
    EXPECT_TRUE(empty.IsFinished());
}

TEST_F(StatPanelTest, LettersFlyFromAroundTheCircleToTheirPlaces)
{
    TText one("A");
    StatPanel panel(&one, 400, 400, &owner_);
    panel.Start(FPoint(10, 0));
    ASSERT_EQ(panel.GetLetters().size(), 1u);
    // The reference is used again after the updates, so the panel must not rebuild its letters
    // while it runs.
    const StatLetter& letter = panel.GetLetters()[0];
    // A single character starts at 90 degrees: above the circle's middle.
    EXPECT_NEAR(letter.x.keys().front().value, 610.0f, 20.0f);
    EXPECT_NEAR(letter.y.keys().front().value, 280.0f, 20.0f);
    EXPECT_FLOAT_EQ(letter.progress, -2.0f);
    panel.Update(0.5f);
    EXPECT_FLOAT_EQ(panel.GetLetters()[0].scale, 0.0f);  // below -0.8 it does not grow
    for (int i = 0; i < 40; ++i)
        panel.Update(0.1f);
    EXPECT_TRUE(panel.IsFinished());
    EXPECT_FLOAT_EQ(panel.GetLetters()[0].scale, 1.0f);
    EXPECT_FLOAT_EQ(panel.GetLetters()[0].x.getGlobalFrame(1.0f), letter.x.keys().back().value);
    // The path ends half a letter width left of 400, which centres the single letter there.
    EXPECT_NEAR(letter.x.keys().back().value, 400.0f - guitest::LetterWidth / 2.0f, 0.5f);
    EXPECT_FLOAT_EQ(letter.y.keys().back().value, 400.0f);
}

}  // namespace
