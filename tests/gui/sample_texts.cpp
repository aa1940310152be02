// The sample installation's text table, shown in the sample's own fonts.

#include <gtest/gtest.h>

#include <filesystem>

#include "gui/TText.h"
#include "gui_support.h"
#include "render/TextPrint.h"

namespace {

// Loads the sample's resources and text table into the one resource manager, then checks a text's
// measured size against the pixels it lights, and the line breaking and name substitution of
// others. Both tests first ask whether the table loaded. The texts are dropped after each test,
// because the manager outlives the fixture.
class SampleTexts : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        const std::filesystem::path previous = std::filesystem::current_path();
        // The resource names are relative, so the directory changes before the loads and goes back
        // after them.
        std::filesystem::current_path(VANTOREL_SAMPLE_DIR);
        // The list's animations find their textures in the one manager.
        Core::resourceManager.LoadResourceFile("Resources.xml");
        const std::string table = "Texts.xml";
        // The XML form is tried only when the ODS load returns false.
        loaded_ = Core::resourceManager.LoadTextTableOds(table) || Core::resourceManager.LoadTextTableXml(table);
        std::filesystem::current_path(previous);
    }
    void TearDown() override
    {
        Core::resourceManager.ClearTexts();
        DeviceTest::TearDown();
    }

    guitest::LogCapture log_;
    guitest::MapGameInfo game_;
    bool loaded_ = false;
};

TEST_F(SampleTexts, ShowInTheSampleFonts)
{
    ASSERT_TRUE(loaded_);
    ASSERT_TRUE(Render::IsFontLoaded("StartLevel"));
    TText& paused = Core::resourceManager.GetText("PAUSED");
    EXPECT_EQ(paused.GetSize().x, Render::GetTextWidthInFont("PAUSED", "StartLevel"));
    EXPECT_EQ(paused.GetSize().y, Render::GetFontHeight("StartLevel"));
    paused.Draw(400, 300);
    const IPoint size = paused.GetSize();
    const Render::FrameImage frame = Render::ReadFrame();
    int inside = 0;
    int outside = 0;
    for (int y = 250; y < 350; ++y) {
        for (int x = 250; x < 550; ++x) {
            // The mask drops alpha, so a pixel counts as lit when red, green or blue is not zero.
            const bool lit = (frame.At(x, y) & 0x00FFFFFFu) != 0;
            // The text is centred on x and ends just above y. A size of 101 by 20 would give x
            // from 350 to 450 and y from 280 to 299.
            const bool in = x >= 400 - size.x / 2 && x < 400 - size.x / 2 + size.x && y >= 300 - size.y && y < 300;
            (in ? inside : outside) += lit;
        }
    }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(log_.Count("ERROR"), 0);
}

TEST_F(SampleTexts, ParagraphIsJustifiedAndTheGreetingNamesThePlayer)
{
    ASSERT_TRUE(loaded_);
    TText& paragraph = Core::resourceManager.GetText("SampleParagraph");
    const int lines = static_cast<int>(paragraph.GetLines().size());
    ASSERT_GE(lines, 3);
    EXPECT_EQ(paragraph.GetLine(lines - 1).ToString(), "Good luck!");
    // Every line but the text's last is stretched, when it has a space to stretch.
    for (int i = 0; i + 1 < lines; ++i) {
        if (paragraph.GetLine(i).ToString().find(' ') == std::string::npos)
            continue;
        const int width = paragraph.GetLine(i).GetSize().x;
        EXPECT_LE(width, 300) << i;
        EXPECT_GT(width, 290) << i;
    }

    game_.local["ActivePlayer"] = "Ann";
    game_.setProperty("temp:any", "1");
    EXPECT_EQ(Core::resourceManager.GetText("SampleGreeting").ToString(), "Welcome back, Ann!");
    EXPECT_EQ(Core::resourceManager.GetText("SampleReference").ToString(), "Welcome to Vantorel");
}

}  // namespace
