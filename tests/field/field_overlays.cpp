// The developer overlay's lines and the bonus usage overlay's heat map and
// running counts.

#include <gtest/gtest.h>

#include "field_fixture.h"
#include "game/field/FieldReceiver.h"
#include "game/state/AchievementList.h"
#include "play_support.h"
#include "render/FontTable.h"
#include "render/ResourceManagerImpl.h"
#include "render/TextPrint.h"

namespace {

using fieldtest::FieldTest;
using fieldtest::ReadFile;
using testsupport::WriteFile;

class FieldOverlays : public FieldTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up before the field is made, and TearDown goes the other way
        // round, so the field never outlives what the base provides.
        FieldTest::SetUp();
        field = std::make_unique<GameField>("GameField");
    }
    void TearDown() override
    {
        field.reset();
        FieldTest::TearDown();
    }
    // The text drawn at the point, "" when none is.
    std::string TextAt(const IPoint& at, const IPoint& mouse = IPoint(0, 0))
    {
        // The lines are built afresh on each call, so a test can change the field and ask again.
        // Only the first line at a point is returned.
        for (const GameField::OverlayText& line : field->DeveloperOverlayTexts(mouse))
            if (line.at == at)
                return line.text;
        return "";
    }
    std::unique_ptr<GameField> field;
};

TEST_F(FieldOverlays, TheDeveloperOverlayShowsTheHoverSquareTimeTexturesAndMemory)
{
    field->squares.push_back(Square(3, 4));
    // The board is rebuilt after the square is added and before WritableSquare looks it up by
    // column and row.
    field->RebuildBoard();
    field->WritableSquare(3, 4)->chip = 5;
    field->WritableSquare(3, 4)->earth = 2;
    // The colour, wall, column and row lines describe the square under this cell.
    field->hoverCell = IPoint(3, 4);
    field->styleName = "AirSorceress";
    EXPECT_EQ(TextAt(IPoint(30, 500)), "color = 5");
    EXPECT_EQ(TextAt(IPoint(30, 520)), "wall = 2");
    EXPECT_EQ(TextAt(IPoint(30, 460)), "col = 3");
    EXPECT_EQ(TextAt(IPoint(30, 440)), "row = 4");
    EXPECT_EQ(TextAt(IPoint(20, 50)), "AirSorceress");
    // Only the start of the line is compared, because the amount of memory differs from run to
    // run.
    EXPECT_EQ(TextAt(IPoint(20, 100)).rfind("Used memory: ", 0), 0u);
    const auto stats = Core::resourceManager.GetOnDemandTextureStats();
    // The uploaded size is shown in units of 1048576 bytes.
    EXPECT_EQ(TextAt(IPoint(300, 580)), "Smart Textures (total pcs / uploaded pcs / uploaded size): " +
                                             std::to_string(stats.count) + " / " + std::to_string(stats.uploaded) +
                                             " / " + std::to_string(stats.uploadedBytes / 1048576));

    // No receiver, no time.
    EXPECT_EQ(TextAt(IPoint(680, 500)), "");
    auto receiver = std::make_unique<playtest::PlainReceiver>(0, 0, 1, 1);
    // The plain pointer is taken before ownership moves to the field, and it stays valid as long
    // as the field keeps the receiver.
    FieldReceiver* r = receiver.get();
    field->receivers.push_back(std::move(receiver));
    r->timeLimit = 130.0f;
    r->timer = 4.6f;  // 125.4 s used
    // The line shows the time used, limit minus timer: 130 - 4.6 = 125.4 s, which is 2 minutes and
    // 5 seconds. The fraction is dropped and the seconds are not padded to two digits.
    EXPECT_EQ(TextAt(IPoint(680, 500)), "Time: 2:5");
    r->timer = 131.0f;
    // A timer above the limit would give -1 s, which is shown as zero.
    EXPECT_EQ(TextAt(IPoint(680, 500)), "Time: 0:0");
    r->timer = 65.0f;
    EXPECT_EQ(TextAt(IPoint(680, 500)), "Time: 1:5");
    // The shown time stops with the level's end, and the editor shows none.
    field->won = true;
    r->timer = 0.0f;
    // A timer of 0 would give 2:10. The 1:5 is the text from the last call before the win, so the
    // overlay remembers what it showed.
    EXPECT_EQ(TextAt(IPoint(680, 500)), "Time: 1:5");
    field->editMode = true;
    EXPECT_EQ(TextAt(IPoint(680, 500)), "");
}

TEST_F(FieldOverlays, TheAchievementPreviewFollowsTheMouse)
{
    EXPECT_EQ(TextAt(IPoint(680, 480)), "");  // no names, no line
    std::filesystem::copy_file(std::string(VANTOREL_SAMPLE_DIR) + "/Achievements_settings.xml",
                               work_ / "Achievements_settings.xml");
    // The names come from this file, which is why the line was empty before it was set.
    AchievementList::SetSettingsFile("Achievements_settings.xml");
    auto info = MakeInfo(0);
    const std::vector<std::string> names = AchievementList::GetDisplayOrder();
    ASSERT_GE(names.size(), 2u);
    // The mouse's x picks the name and its y the number: heights 100, 300 and 599 give 1, 2 and 3.
    EXPECT_EQ(TextAt(IPoint(680, 480), IPoint(0, 100)), "SA(1): " + names.front());
    EXPECT_EQ(TextAt(IPoint(680, 480), IPoint(800, 599)), "SA(3): " + names.back());
    // An x left of the window is held at the first name.
    EXPECT_EQ(TextAt(IPoint(680, 480), IPoint(-50, 300)), "SA(2): " + names.front());
    info.reset();
    AchievementList::SetSettingsFile("");
}

TEST_F(FieldOverlays, BonusRecordsCountPerKindAndTheHeatMapRunsGreenToRed)
{
    // The first argument is the kind, and the two flags say whether the bonus was taken or used.
    // Each kind keeps separate counts for the two.
    field->AddBonusLog(0, IPoint(1, 1), IPoint(0, 0), true, false);
    field->AddBonusLog(0, IPoint(2, 1), IPoint(0, 0), true, false);
    field->AddBonusLog(1, IPoint(3, 1), IPoint(0, 0), true, false);
    field->AddBonusLog(2, IPoint(1, 2), IPoint(4, 5), false, false);  // not used: the count stays
    field->AddBonusLog(2, IPoint(1, 3), IPoint(4, 6), false, true);
    field->AddBonusLog(2, IPoint(1, 4), IPoint(4, 7), false, true);
    // Kind 0 has been taken twice and kind 2 used twice, yet this prints "used: 0", as it is the
    // first use of kind 0.
    field->AddBonusLog(0, IPoint(5, 5), IPoint(0, 0), false, true);
    // Texts stand at the centre of their 44-pixel square: cell (4, 5) gives 4 * 44 + 22 = 198 and
    // 5 * 44 + 22 = 242. Each number is the count before that record. The kind 2 records print at
    // both of their cells, the others only at the first, which makes 3 + 6 + 1 = 10 texts.
    const std::vector<std::pair<IPoint, std::string>> expected = {
        {{66, 66}, "taked: 0"},  {{110, 66}, "taked: 1"}, {{154, 66}, "taked: 0"}, {{66, 110}, "used: 0"},
        {{198, 242}, "used: 0"}, {{66, 154}, "used: 0"},  {{198, 286}, "used: 0"}, {{66, 198}, "used: 1"},
        {{198, 330}, "used: 1"}, {{242, 242}, "used: 0"}};
    const std::vector<GameField::OverlayText> texts = field->BonusUsageTexts();
    ASSERT_EQ(texts.size(), expected.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].at, expected[i].first) << i;
        EXPECT_EQ(texts[i].text, expected[i].second) << i;
    }

    // A largest value of 0 needs its own case, since the share value / largest would divide by
    // zero.
    EXPECT_EQ(GameField::LogValueColour(0, 0), Color(0, 255, 0, 128));  // every value 0: all the smallest
    EXPECT_EQ(GameField::LogValueColour(0, 8), Color(0, 255, 0, 128));
    EXPECT_EQ(GameField::LogValueColour(8, 8), Color(255, 0, 0, 128));
    // Half way, red is 127.5 cut to 127, and green is the rest of 255, which is 128.
    EXPECT_EQ(GameField::LogValueColour(4, 8), Color(127, 128, 0, 128));
    field->squares.push_back(Square(0, 0));
    field->squares.push_back(Square(1, 0));
    field->squares[1].logValue = 7.5f;
    EXPECT_FLOAT_EQ(field->LargestLogValue(), 7.5f);
}

// In the sample's font, and in the same font drawn half as large again, no
// line of the overlay lies on another, nor on the lines the task queue and
// the application print into the same columns, and every line stays inside
// the 800 x 600 play area.
TEST_F(FieldOverlays, TheDeveloperLinesDoNotOverlap)
{
    field->squares.push_back(Square(3, 4));
    field->RebuildBoard();
    field->hoverCell = IPoint(3, 4);
    field->styleName = "AirSorceress";
    // The overlay leaves out the time line without a receiver and the achievement line without
    // names, so both are supplied to have every line measured.
    auto receiver = std::make_unique<playtest::PlainReceiver>(0, 0, 1, 1);
    receiver->timeLimit = 130.0f;
    field->receivers.push_back(std::move(receiver));
    std::filesystem::copy_file(std::string(VANTOREL_SAMPLE_DIR) + "/Achievements_settings.xml",
                               work_ / "Achievements_settings.xml");
    AchievementList::SetSettingsFile("Achievements_settings.xml");
    auto info = MakeInfo(0);
    // The longest achievement name, at the mouse's place for it.
    const std::vector<std::string> names = AchievementList::GetDisplayOrder();
    ASSERT_FALSE(names.empty());
    std::size_t longest = 0;
    // The strict comparison keeps the first of several equally long names.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i].size() > names[longest].size())
            longest = i;
    // Aims at the middle of the name's share of the 801 mouse columns, 0 to 800. With 10 names and
    // index 3 that is 3.5 * 80.1 = 280.35, so x is 280.
    const IPoint mouse(int((double(longest) + 0.5) * 801.0 / double(names.size())), 300);

    for (const char* scale : {"1", "1.5"}) {
        SCOPED_TRACE(std::string("scale ") + scale);
        // The font file is rewritten and loaded again on each pass, so the same name "arial" is
        // measured at the new scale.
        WriteFile(work_ / "Fonts.xml", "<Resources><Fonts><font name=\"arial\" path=\"" +
                                           std::string(VANTOREL_SAMPLE_DIR) + "/font/arial\" track=\"1\" scale=\"" +
                                           scale + "\"/></Fonts></Resources>");
        Core::resourceManager.LoadResourceFile("Fonts.xml");
        const int height = Render::GetFontHeight("arial");
        // Without a real font height the boxes would be too flat to overlap, and the checks below
        // would pass without proving anything.
        ASSERT_GT(height, 10);

        struct Line {
            std::string text;
            IRect box;  // y up, from the line's foot
        };
        std::vector<Line> lines;
        // For right-aligned text x is the right edge, so the box starts one text width to its
        // left.
        auto add = [&](const std::string& text, int x, int y, bool rightAligned) {
            const int w = Render::GetTextWidthInFont(text, "arial");
            lines.push_back({text, IRect(rightAligned ? x - w : x, y, w, height)});
        };
        const std::vector<GameField::OverlayText> texts = field->DeveloperOverlayTexts(mouse);
        // Nine is the full set: colour, wall, column, row, style, memory, textures, time and
        // achievement. Fewer would mean that a line went unmeasured.
        ASSERT_GE(texts.size(), 9u);
        for (const GameField::OverlayText& line : texts)
            add(line.text, line.at.x, line.at.y, false);
        // Counter rows are at least 20 apart, and further when the font is taller, so the larger
        // scale spreads them out.
        const int step = std::max(20, height);
        const IPoint task = GameField::ActiveTaskLinePlace();
        add("Active task: M3SecondMatch", task.x, task.y, false);
        // The three counters sit one step above this height, at it and one step below, all ending
        // at x = 790.
        const int top = GameField::DeveloperCountersTop(step);
        add("draws 432", 790, top + step, true);
        add("fps 60", 790, top, true);
        add("mem 128", 790, top - step, true);

        for (std::size_t i = 0; i < lines.size(); ++i) {
            const IRect& a = lines[i].box;
            EXPECT_TRUE(a.x >= 0 && a.x + a.width <= 800 && a.y >= 0 && a.y + a.height <= 600)
                << lines[i].text << " at " << a.x << ", " << a.y << " is " << a.width << " wide";
            // Starting at i + 1 compares each pair once and never a line with itself.
            for (std::size_t j = i + 1; j < lines.size(); ++j) {
                const IRect& b = lines[j].box;
                // Strict comparisons let boxes touch: a line at y 440 with height 20 ends at 460
                // and does not overlap one that starts there.
                EXPECT_FALSE(a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
                             b.y < a.y + a.height)
                    << lines[i].text << " lies on " << lines[j].text;
            }
        }
    }
    info.reset();
    AchievementList::SetSettingsFile("");
    // The other tests measure without the font.
    Render::AliasFont("arial", "no such font");
}

}  // namespace
