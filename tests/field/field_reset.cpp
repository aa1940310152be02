// The level reset: its tutorials and the source opening, the controllers it
// ends, the titles, and the energy palette.

#include "play_support.h"
#include "render/ResourceManagerImpl.h"

namespace {

using playtest::IdleController;
using playtest::PlayTest;

// Puts the field, on a row of four squares with the source at column 0, into some state, calls
// Reset and reads back the field and the recorded tasks. The title split and the palette are
// called directly.
class ResetTest : public PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        Lay({"e000"});
        field->levelName = "t01";
    }
};

// With restored set the energy already runs from an open source; the rows of the next test have it
// off and expect the opposite flags.
TEST_F(ResetTest, RestoredLevelQueuesNothingAndCountsAsOpen)
{
    auto info = MakeInfo(20);
    field->restored = true;
    field->Reset();
    EXPECT_TRUE(tasks->queued.empty());
    EXPECT_TRUE(tasks->finishMessages.empty());
    EXPECT_TRUE(field->energyStarted);
    EXPECT_FALSE(field->energyClosed);
    EXPECT_TRUE(field->startSoundOff);
    EXPECT_TRUE(field->paused);
}

// Level 10 with two hints shown is due ShowBonus2, level 9 with the same hints gets nothing: that
// tutorial waits for level 10. The level name stays t01 in all rows.
TEST_F(ResetTest, BonusTutorialsAndTheSourceOpeningByLevel)
{
    const struct {
        int level;
        std::vector<std::string> shown;
        const char* queued;  // "" none
        bool opensSource;
    } cases[] = {
        {0, {}, "", false},
        {1, {}, "", true},
        {2, {}, "ShowBonus0", true},
        {10, {"ShowBonus0", "ShowBonus1"}, "ShowBonus2", true},
        {9, {"ShowBonus0", "ShowBonus1"}, "", true},
    };
    for (const auto& c : cases) {
        auto info = MakeInfo(c.level);
        for (const std::string& hint : c.shown)
            info->showHint(hint);
        // The rows share field and tasks, so the last row's results are cleared: level 9 expects
        // startSoundOff false right after level 10 set it.
        tasks->queued.clear();
        tasks->finishMessages.clear();
        field->restored = false;
        field->startSoundOff = false;
        field->Reset();
        const std::string queued = tasks->queued.empty() ? "" : tasks->queued.front();
        EXPECT_LE(tasks->queued.size(), 1u);
        EXPECT_EQ(queued, c.queued) << c.level;
        EXPECT_EQ(field->startSoundOff, !queued.empty()) << c.level;
        const std::vector<std::string> open = c.opensSource ? std::vector<std::string>{"OpenEnergySource"}
                                                            : std::vector<std::string>{};
        EXPECT_EQ(tasks->finishMessages, open) << c.level;
        EXPECT_TRUE(field->energyClosed);
        EXPECT_FALSE(field->energyStarted);
        EXPECT_EQ(field->levelNumber, c.level);
        EXPECT_EQ(tasks->accepted.back(), "Stop");
    }
    // A level outside the table gets the last tutorial.
    auto info = MakeInfo(0);
    // Level 0 as t01 queued nothing in the first row, so the unknown name alone brings ShowBonus3.
    field->levelName = "NotInTheTable";
    tasks->queued.clear();
    field->Reset();
    EXPECT_EQ(tasks->queued, std::vector<std::string>{"ShowBonus3"});
}

// One controller is attached and one still pending when Reset comes. Both must end, or the pending
// one would start in the new level at the next AttachPending.
TEST_F(ResetTest, EndsControllersStillWaitingForTheManager)
{
    field->AddController(std::make_unique<IdleController>("SequenceDestroyer", field.get()));
    Core::kernel.AttachPending();
    Core::kernel.Update(0.1f);
    // Made in this frame: still pending in the manager.
    field->AddController(std::make_unique<IdleController>("ChipRemover", field.get()));
    ASSERT_EQ(field->controllers.size(), 2u);
    field->Reset();
    EXPECT_EQ(Core::kernel.GetActiveCount(), 0u);
    // The manager's next pass.
    Core::kernel.AttachPending();
    Core::kernel.Update(0.1f);
    EXPECT_TRUE(field->controllers.empty());
    EXPECT_EQ(Core::kernel.GetActiveCount(), 0u);
}

TEST_F(ResetTest, StartValuesAndCameraOnTheSource)
{
    field->receivers.push_back(std::make_unique<playtest::PlainReceiver>(3, 0, 1, 1));
    // The checks below read through this reference, so Reset must rewrite the receiver in place;
    // replacing it would leave the reference dangling.
    FieldReceiver& receiver = *field->receivers.front();
    receiver.timeLimit = 90;
    receiver.timer = 3;
    receiver.timerRunning = true;
    receiver.activated = true;
    field->won = true;
    field->chain.push_back(IPoint(1, 0));
    field->activeBonus = 2;
    field->hintIdleTime = 5;
    field->Reset();
    EXPECT_FALSE(field->won);
    EXPECT_TRUE(field->chain.empty());
    EXPECT_EQ(field->activeBonus, -1);
    EXPECT_EQ(field->hintIdleTime, 0.0f);
    EXPECT_FALSE(receiver.timerRunning);
    EXPECT_FALSE(receiver.activated);
    EXPECT_EQ(receiver.timer, 90.0f);
    EXPECT_EQ(field->energyHead, IPoint(0, 0));
    // Four used columns fit the view: they are centred in it.
    EXPECT_FLOAT_EQ(field->scroll.x, (4 * 44 - 800) / 2.0f);
    // The scroll is negative, -312 across and -278 in height, which moves a board smaller than the
    // 800 by 600 view inwards.
    EXPECT_FLOAT_EQ(field->scroll.y, (44 - 600) / 2.0f);
}

TEST_F(ResetTest, TitlesFromTheTextTable)
{
    ASSERT_TRUE(Core::resourceManager.LoadTextTableXml(std::string(VANTOREL_SAMPLE_DIR) + "/Texts.xml"));
    auto info = MakeInfo(9);
    field->Reset();
    // Levels count from 0, so index 9 is titled Level 10.
    EXPECT_EQ(field->levelTitle[0], "Feather Hill");
    EXPECT_EQ(field->levelTitle[1], "Level 10");
    // The text table is global and would otherwise reach later tests.
    Core::resourceManager.ClearTexts();
}

TEST_F(ResetTest, ExtrasTitleSplitsOnlyAbove120Pixels)
{
    // Ten pixels a byte.
    auto width = [](const std::string& text) { return static_cast<int>(text.size()) * 10; };
    std::string first, second;
    // These 12 bytes make exactly 120 pixels and the text stays whole, bracket included. One more
    // byte makes 130 and splits it: the separators go and every word gets a space after it, even
    // the last.
    GameField::SplitExtrasTitle("Sunny(Meadow", width, first, second);
    EXPECT_EQ(first, "Sunny(Meadow");
    EXPECT_EQ(second, "");
    GameField::SplitExtrasTitle("Sunny(Meadows", width, first, second);
    EXPECT_EQ(first, "Sunny ");
    EXPECT_EQ(second, "Meadows ");
    // Words stop at the first that passes 119 pixels; all the rest go below.
    GameField::SplitExtrasTitle("Ab, Cde: Fghij/Kl Mn", width, first, second);
    EXPECT_EQ(first, "Ab Cde Fghij ");
    EXPECT_EQ(second, "Kl Mn ");
}

TEST_F(ResetTest, PaletteOfEqualMinAndMaxIsConstantUntilItsLastKey)
{
    for (int chapter = 0; chapter < 4; ++chapter) {
        Color* set = field->energyColorSets[chapter];
        set[0] = Color(10, 0, 30, 100);   // Min
        set[1] = Color(250, 0, 30, 100);  // Max
        set[2] = Color(0, 200, 30, 250);  // Fin
        set[3] = Color(255, 0, 0, 255);
        set[4] = Color(0, 255, 0, 255);
        set[5] = Color(0, 0, 255, 0);
    }
    // Five sectors of 51 entries join the six keys, so entry 153 ends the third. The fourth also
    // lies between keys of 100 but next to Fin, whose 250 can already bend the curve there.
    field->BuildEnergyPalette(2);
    // Alpha has five keys of 100, then Fin: constant over the first three sectors.
    for (int i = 0; i <= 153; ++i)
        EXPECT_EQ(field->energyPalette[i].a, 100) << i;
    EXPECT_EQ(field->energyPalette[255].a, 250);
    // Blue equals Fin too: constant all along.
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(field->energyPalette[i].b, 30) << i;
    EXPECT_EQ(field->energyPalette[255].r, 0);
    // Green's curve dips below its keys of 0 on the way up to Fin: clamped,
    // it never wraps round to a bright value.
    for (int i = 0; i < 256; ++i)
        EXPECT_LE(field->energyPalette[i].g, 200) << i;
    // Entry 20 lies between the first two keys, both 0. Without the clamp a value of -3 stored in
    // a byte would read 253 and break the limit of 200 above.
    EXPECT_EQ(field->energyPalette[20].g, 0);
    EXPECT_EQ(field->energyPalette[255].g, 200);
    // Colours 3 to 5 lie one after another as four floats from 0 to 1: index 5 is the second one's
    // green, index 11 the third one's alpha.
    EXPECT_FLOAT_EQ(field->energyShaderColours[0], 1.0f);
    EXPECT_FLOAT_EQ(field->energyShaderColours[5], 1.0f);
    EXPECT_FLOAT_EQ(field->energyShaderColours[10], 1.0f);
    EXPECT_FLOAT_EQ(field->energyShaderColours[11], 0.0f);
}

}  // namespace
