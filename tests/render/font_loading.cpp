// Fonts read from their picture and description files through a resource
// list's "Fonts" section, and printed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <vector>

#include "device_fixture.h"
#include "foundation/files_fixture.h"
#include "render/BitmapFont.h"
#include "render/FontTable.h"
#include "render/LoadStep.h"
#include "render/PngWriter.h"
#include "render/ResourceManagerImpl.h"
#include "render/TextPrint.h"
#include "support/TempFolder.h"

namespace {

// Colours are written 0xAARRGGBB. On a little-endian machine the memcpy in WriteFont lays them
// down as the bytes B, G, R, A, the order WritePngBgraBottomUp takes.
constexpr uint32_t Red = 0xFFFF0000u;
constexpr uint32_t Green = 0xFF00FF00u;

// A 64 x 32 picture whose glyph 'A' is the cell of columns 0..7 and the top 24
// rows: red in its upper half, green in its lower half. The description's
// height 24, yOffset 2 and descent 4 put that cell at bottom-up row
// 32 - 4 - y - 4 - 1 = 8 for y = 15.
void WriteFont(const std::string& path) {
    // Zeroed pixels are fully transparent, so whatever the loop leaves alone, the cell of 'B'
    // included, shows nothing when drawn.
    std::vector<unsigned char> pixels(64 * 32 * 4, 0);
    for (int row = 0; row < 32; ++row) {
        // Row 0 of the buffer is the bottom of the picture. Rows 20..31 become red and rows 8..19
        // green, while rows 0..7 stay empty.
        const int fromTop = 31 - row;
        for (int x = 0; x < 8 && fromTop < 24; ++x) {
            const uint32_t c = fromTop < 12 ? Red : Green;
            std::memcpy(&pixels[(size_t(row) * 64 + x) * 4], &c, 4);
        }
    }
    // In a helper, ASSERT_TRUE returns from the helper only: on failure no description is written,
    // yet the calling test goes on.
    ASSERT_TRUE(Render::WritePngBgraBottomUp(path + ".png", 64, 32, pixels.data()));
    // The stream is a temporary, closed at the end of this statement, so the description is
    // complete on disk when the function returns. The lines end in \r\n, so the reader has to cope
    // with the carriage return too.
    std::ofstream(path + ".txt") << "ascent = 18\r\ndescent = 4\r\nheight = 24\r\nxOffset = 0\r\nyOffset = 2\r\n"
                                 << "numChars = 2\r\n"
                                 << "char = 65; A = 0; B = 8; C = 1; x = 0; y = 15; \r\n"
                                 << "char = 66; A = 0; B = 8; C = 1; x = 8; y = 15; \r\n";
}

// Gives a test a temporary folder as its working directory, writes resource lists into it and
// counts the load steps reported while they are read.
class FontLoadingTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        std::filesystem::create_directories(std::string(dir_ / "font"));
        // The hook captures this, so TearDown has to clear it before the fixture is destroyed.
        Core::SetLoadStepHook([this] { ++steps_; });
        // Default font paths are relative to the installation folder.
        ASSERT_NE(nullptr, getcwd(previous_, sizeof previous_));
        // The working directory belongs to the whole process, which is why the old one is saved
        // first and put back in TearDown.
        ASSERT_EQ(0, chdir(dir_.Path().c_str()));
    }
    void TearDown() override {
        // EXPECT and not ASSERT: a failure here must not return early and skip clearing the hook
        // and the base class's TearDown.
        EXPECT_EQ(0, chdir(previous_));
        Core::SetLoadStepHook(nullptr);
        DeviceTest::TearDown();
    }
    // Overwrites the same fonts.xml on a second call but keeps the same manager, so a test can
    // declare a font again on top of what it loaded before.
    void LoadList(const std::string& fonts) {
        const std::string list = dir_ / "fonts.xml";
        std::ofstream(list) << "<Resources><Fonts>" << fonts << "</Fonts></Resources>";
        manager_.LoadResourceFile(list);
    }

    testsupport::TempFolder dir_{"vantorel-fonts-"};
    Core::ResourceManagerImpl manager_;
    files_test::LogCapture log_;
    int steps_ = 0;
    char previous_[4096] = {};
};

TEST_F(FontLoadingTest, SectionReadsEveryDeclaration) {
    WriteFont(dir_ / "font/plain");
    WriteFont(dir_ / "big");
    // Six "font" elements: two with pictures of their own, one reusing the picture of "plain", an
    // alias without a name, a named alias and one not uploaded. The last element is no "font" and
    // adds no step.
    LoadList("<font name=\"plain\"/>"
             "<font name=\"big\" path=\"" + (dir_ / "big") + "\" track=\"3\" spaceSize=\"0\" scale=\"2\""
             " spaceCoeff=\"0.5\"/>"
             "<font name=\"wide\" path=\"font/plain\" spaceSize=\"9\"/>"
             "<font aliasOf=\"big\"/>"
             "<font name=\"other\" aliasOf=\"big\"/>"
             "<font name=\"later\" path=\"font/plain\" upload=\"false\"/>"
             "<skipped name=\"x\"/>");
    EXPECT_EQ(6, steps_);  // every "font", named or not

    const auto plain = Render::FindFont("plain");
    ASSERT_TRUE(plain);
    EXPECT_TRUE(Render::IsFontLoaded("plain"));
    // The line of 20 and a margin of 2 on both sides make up the description's height of 24.
    EXPECT_EQ(20, plain->lineHeight);
    EXPECT_EQ(2, plain->margin);
    EXPECT_EQ(5, plain->spaceWidth);  // a quarter of the line
    EXPECT_EQ(0, plain->spacing);
    EXPECT_EQ(1.0f, plain->scale);
    EXPECT_EQ(0.0f, plain->narrowSpaceFactor);
    ASSERT_TRUE(plain->HasChar('A'));
    // The cell starts at bottom-up row 8 of 32 and is 24 high, so it ends at 32 / 32 = 1.
    EXPECT_FLOAT_EQ(8.0f / 32, plain->Find('A')->vStart);
    EXPECT_FLOAT_EQ(1.0f, plain->Find('A')->vEnd);
    EXPECT_FLOAT_EQ(0.125f, plain->Find('B')->uStart);

    const auto big = Render::FindFont("big");
    EXPECT_EQ(3, big->spacing);
    // The declared spaceSize of 0 counts as not given: the width is again 20 / 4 = 5, whereas
    // "wide" keeps its 9.
    EXPECT_EQ(5, big->spaceWidth);
    EXPECT_EQ(2.0f, big->scale);
    EXPECT_EQ(0.5f, big->narrowSpaceFactor);
    EXPECT_EQ(9, Render::FindFont("wide")->spaceWidth);
    EXPECT_EQ(big->texture, Render::FindFont("other")->texture);
    EXPECT_TRUE(Render::FindFont("other")->isAlias);

    const auto later = Render::FindFont("later");
    EXPECT_EQ(nullptr, later->texture);
    EXPECT_FALSE(Render::IsFontLoaded("later"));
    EXPECT_FLOAT_EQ(0.125f, later->Find('B')->uStart);  // the picture's size without decoding
    EXPECT_EQ(0, log_.Count("Font already loaded"));
    // Only a second declaration of a name is logged. The aliases and the repeated path above were
    // not.
    LoadList("<font name=\"plain\"/>");
    EXPECT_EQ(1, log_.Count("Font already loaded"));
}

TEST_F(FontLoadingTest, MissingFilesLeaveAFontWithoutGlyphs) {
    LoadList("<font name=\"gone\"/><font name=\"elsewhere\" path=\"nowhere\"/>");
    // The record must exist even though its files don't, since the result of FindFont is used
    // without a check.
    EXPECT_EQ(0u, Render::FindFont("gone")->GlyphCount());
    EXPECT_EQ(0u, Render::FindFont("elsewhere")->GlyphCount());
    EXPECT_EQ(0, Render::FindFont("elsewhere")->lineHeight);
    EXPECT_FALSE(Render::IsFontLoaded("gone"));
    // A font whose files are missing still counts as a step.
    EXPECT_EQ(2, steps_);
}

TEST_F(FontLoadingTest, PrintedGlyphStandsUpright) {
    WriteFont(dir_ / "font/upright");
    LoadList("<font name=\"upright\"/>");
    Render::BindFont("upright");
    Render::PrintText(100, 100, "A");
    // The cell spans -2 .. 22 above y: its upper half red, its lower half green.
    const Render::FrameImage f = Render::ReadFrame();
    // Printed at y = 100, the cell covers rows 98..121 with y growing upwards: 110..121 red,
    // 98..109 green. Row 123 lies above it, and column 109 lies right of columns 100..107.
    EXPECT_EQ(Red, f.At(103, 118));
    EXPECT_EQ(Green, f.At(103, 102));
    EXPECT_EQ(0xFF000000u, f.At(103, 123));
    EXPECT_EQ(0xFF000000u, f.At(109, 110));
}

TEST_F(FontLoadingTest, ReleasedFontIsReloadedFromItsPicture) {
    WriteFont(dir_ / "font/again");
    LoadList("<font name=\"again\"/>");
    Render::ReleaseFont("again");
    EXPECT_FALSE(Render::IsFontLoaded("again"));
    // The reload names only the font, so the record has to survive the release, and the picture
    // file must still be in the folder.
    Render::ReloadFont("again");
    ASSERT_TRUE(Render::IsFontLoaded("again"));
    Render::BindFont("again");
    Render::PrintText(100, 100, "A");
    EXPECT_EQ(Red, Render::ReadFrame().At(103, 118));
}

}  // namespace
