// Font descriptions read from their lines, and the font table's records.
#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <thread>

#include "device_fixture.h"
#include "font_fixture.h"
#include "foundation/files_fixture.h"
#include "render/BitmapFont.h"
#include "render/FontDescription.h"
#include "render/FontTable.h"
#include "render/TextPrint.h"

namespace {

// Lines as the file layer gives them: empty ones skipped.
std::function<bool(std::string&)> LinesOf(const std::string& text) {
    // std::function needs a callable that can be copied, and a string stream can't be. Sharing it
    // solves that, keeps it alive after LinesOf returns and lets copies of the function read on
    // from one position.
    auto stream = std::make_shared<std::istringstream>(text);
    return [stream](std::string& line) {
        while (std::getline(*stream, line))
            if (!line.empty()) return true;
        // False means the end of the text. An empty line must not end the reading, so the loop
        // passes over it.
        return false;
    };
}

// The metrics alone. Each test appends its own numChars line, and glyph lines where it wants them.
const char* const Header =
    "ascent = 18\n"
    "descent = 4\n"
    "height = 24\n"
    "xOffset = 1\n"
    "yOffset = 2\n";

TEST(FontDescriptionTest, MetricsAndBottomUpRows) {
    Render::FontDescription d("f");
    files_test::LogCapture log;
    // 256 is the texture height the rows are flipped against, and "font/f" is the name that shows
    // up in the log message. The third glyph line leaves out y on purpose.
    d.ReadDescription(LinesOf(std::string(Header) +
                              "numChars = 3\n"
                              "char = 65; A = 1; B = 10; C = 2; x = 3; y = 10; \n"
                              "char = 66; A = 0; B = 8; C = 0; x = 20; y = 250; \n"
                              "char = 67; A = 0; B = 8; C = 0; x = 40;\n"),
                      256, "font/f");
    // Height 24 again splits into a line of 20 and two margins of 2, and the space is a quarter of
    // the line, 20 / 4 = 5.
    EXPECT_EQ(20, d.lineHeight);
    EXPECT_EQ(2, d.margin);
    EXPECT_EQ(5, d.spaceWidth);
    ASSERT_EQ(3, d.GlyphCount());
    int code, a, b, c, x, y;
    ASSERT_TRUE(d.GetGlyph(0, code, a, b, c, x, y));
    EXPECT_EQ(65, code);
    EXPECT_EQ(0, a);   // 1 - xOffset
    EXPECT_EQ(12, b);  // 10 + 2 x xOffset
    // The cell grows by xOffset on both sides while a and c shrink by it, so the advance stays the
    // same: 1 + 10 + 2 = 13 and 0 + 12 + 1 = 13.
    EXPECT_EQ(1, c);
    EXPECT_EQ(3, x);
    EXPECT_EQ(237, y);  // 256 - 4 - 10 - 4 - 1
    ASSERT_TRUE(d.GetGlyph(1, code, a, b, c, x, y));
    // 256 - 4 - 250 - 4 - 1 = -3, which is held at 0.
    EXPECT_EQ(0, y);  // would be negative
    // Five values: logged with the glyph's index, kept with what was read.
    ASSERT_TRUE(d.GetGlyph(2, code, a, b, c, x, y));
    EXPECT_EQ(67, code);
    EXPECT_EQ(40, x);
    EXPECT_EQ(1, log.Count("Font \"font/f\". Char coordinates definition at line 2 is wrong."));
    // Glyphs 0..2 exist, so index 3 is the first one refused.
    EXPECT_FALSE(d.GetGlyph(3, code, a, b, c, x, y));
}

TEST(FontDescriptionTest, HeaderNumbersReadLikeTheData) {
    // The count may stand with or without its key. A leading zero or a minus sign gives no glyphs,
    // and a huge number is cut to MaxGlyphLines, which bounds what a broken file can make the
    // reader allocate.
    const struct {
        const char* count;
        int glyphs;
    } cases[] = {{"numChars = 2", 2}, {"2", 2}, {"numChars = 02", 0}, {"numChars = -5", 0},
                 {"numChars = 99999999", Render::FontDescription::MaxGlyphLines}};
    for (const auto& c : cases) {
        Render::FontDescription d("f");
        files_test::LogCapture log;
        // No glyph lines follow the count, so the input ends at the first glyph expected.
        d.ReadDescription(LinesOf(std::string(Header) + c.count + "\n"), 256, "f");
        EXPECT_EQ(c.glyphs, d.GlyphCount()) << c.count;
        // A file that ends early is reported once, not once per glyph.
        EXPECT_EQ(c.glyphs > 0 ? 1 : 0, log.Count("Char coordinates definition")) << c.count;
    }
}

TEST(FontDescriptionTest, CopyMapsCellsIntoTheTexture) {
    Render::FontDescription d("f");
    // Width and height differ, so a mix-up of the two would show in the coordinates below.
    d.textureWidth = 128;
    d.textureHeight = 64;
    d.lineHeight = 20;
    d.margin = 2;
    d.glyphs.push_back({'x', 1, 16, 2, 32, 8});
    d.glyphs.push_back({0x10000, 0, 16, 0, 0, 0});  // outside the table's codes
    Render::BitmapFont font;
    d.CopyTo(font);
    ASSERT_TRUE(font.HasChar('x'));
    EXPECT_EQ(1u, font.GlyphCount());
    const Render::Glyph& g = *font.Find('x');
    EXPECT_EQ(1, g.xOffset);
    EXPECT_EQ(16, g.width);
    EXPECT_EQ(2, g.advanceExtra);
    EXPECT_FLOAT_EQ(0.25f, g.uStart);
    // The cell is 16 wide from x = 32, so it ends at (32 + 16) / 128 = 0.375.
    EXPECT_FLOAT_EQ(0.375f, g.uEnd);
    EXPECT_FLOAT_EQ(0.125f, g.vStart);
    // The cell height is the line and both margins, 20 + 2 x 2 = 24, so the end is (8 + 24) / 64 =
    // 0.5.
    EXPECT_FLOAT_EQ(32.0f / 64.0f, g.vEnd);  // y + the 24-pixel cell
}

class FontTableTest : public DeviceTest {
protected:
    files_test::LogCapture log_;
};

TEST_F(FontTableTest, RedeclaringReplacesTheRecordWhole) {
    Render::LoadFont(fonttest::MakeDescription("twice"));
    // Holding the pointer across the second LoadFont shows that the table swaps in a new record
    // and does not write into the old one.
    const std::shared_ptr<Render::BitmapFont> first = Render::FindFont("twice");
    EXPECT_TRUE(Render::IsFontLoaded("twice"));
    EXPECT_EQ(0, log_.Count("Font already loaded"));
    auto again = fonttest::MakeDescription("twice");
    again.spacing = 7;
    Render::LoadFont(again);
    EXPECT_EQ(1, log_.Count("Font already loaded"));
    EXPECT_EQ(7, Render::FindFont("twice")->spacing);
    EXPECT_EQ(2, first->spacing);  // a holder of the old record sees it unchanged
}

TEST_F(FontTableTest, AliasSharesThePictureAndOutlivesItsSource) {
    Render::LoadFont(fonttest::MakeDescription("source"));
    Render::AliasFont("alias", "source");
    const auto alias = Render::FindFont("alias");
    const auto source = Render::FindFont("source");
    ASSERT_TRUE(alias && source);
    EXPECT_TRUE(alias->isAlias);
    EXPECT_EQ(source->texture, alias->texture);
    EXPECT_TRUE(alias->HasChar('b'));
    const std::weak_ptr<Render::Texture> picture = source->texture;
    // The source gets a new picture here. The alias is not redirected to it and keeps the one it
    // took when it was made.
    Render::LoadFont(fonttest::MakeDescription("source", 0xFF00FF00u));
    EXPECT_NE(Render::FindFont("source")->texture, Render::FindFont("alias")->texture);
    EXPECT_FALSE(picture.expired());
    EXPECT_TRUE(Render::IsFontLoaded("alias"));
    // Releasing or reloading through the alias leaves the picture alone.
    Render::ReleaseFont("alias");
    EXPECT_TRUE(Render::IsFontLoaded("alias"));
}

TEST_F(FontTableTest, UnknownNamesAreReportedOnUse) {
    EXPECT_FALSE(Render::CheckFont("absent"));
    EXPECT_EQ(1, log_.Count("Font \"absent\" is not loaded."));
    const auto empty = Render::GetFont("absent");  // an empty record is added
    ASSERT_TRUE(empty);
    EXPECT_EQ(nullptr, empty->texture);
    EXPECT_EQ(1.0f, empty->scale);
    // A font with no description has height 0, so callers get a number and no failure.
    EXPECT_EQ(0, Render::GetFontHeight("absent"));
    Render::BindFontTexture("absent");
    EXPECT_EQ(nullptr, Render::device->GetBoundTexture());
    // An alias to an unknown name is accepted without a failure but doesn't count as loaded.
    Render::AliasFont("ghost", "absent-too");
    EXPECT_FALSE(Render::IsFontLoaded("ghost"));
}

TEST_F(FontTableTest, BindingSelectsAndQueriesTheCurrentFont) {
    auto d = fonttest::MakeDescription("bound");
    d.scale = 1.5f;
    Render::LoadFont(d);
    Render::BindFont("bound");
    EXPECT_EQ(Render::FindFont("bound"), Render::GetCurrentFont());
    EXPECT_EQ(Render::FindFont("bound")->texture.get(), Render::device->GetBoundTexture());
    // The height is scaled: 16 x 1.5 = 24.
    EXPECT_EQ(24, Render::GetCurrentFontHeight());
    Render::SetCurrentFontSpacing(5);
    EXPECT_EQ(5, Render::GetCurrentFont()->spacing);
    // The space width 6 plus the new spacing 5. Unlike the height, this is not multiplied by the
    // scale.
    EXPECT_EQ(11, Render::GetSpaceAdvance("bound"));
    Render::ReleaseFont("bound");
    EXPECT_FALSE(Render::IsFontLoaded("bound"));
}

// A loader thread declares a font again and again while the main thread
// measures and prints with it: every record it sees is whole.
TEST_F(FontTableTest, RedeclaringOnALoaderThreadKeepsPrintingWhole) {
    // Both versions are made here, textures uploaded, before the loader starts, so the thread
    // itself only calls LoadFont. They differ in spacing alone, which lets a width tell which
    // record was read.
    std::vector<Render::FontDescription> versions;
    for (int spacing : {2, 4}) {
        versions.push_back(fonttest::MakeDescription("shared"));
        versions.back().spacing = spacing;
    }
    Render::LoadFont(versions[0]);
    std::atomic<bool> done{false};
    std::thread loader([&] {
        for (int i = 0; i < 200; ++i) Render::LoadFont(versions[size_t(i % 2)]);
        done = true;
    });
    int rounds = 0;
    // At least ten rounds run even if the loader finishes first.
    while (!done || rounds < 10) {
        const int width = Render::GetTextWidthInFont("abc", "shared");
        // Three glyphs of 10 with spacing 2 give 3 x 12 = 36, and with spacing 4 they give 3 x 14
        // = 42. A width such as 38 or 40 would mean that the record changed in the middle of
        // measuring.
        EXPECT_TRUE(width == 36 || width == 42) << width;
        Render::BindFont("shared");
        Render::PrintText(0, 0, "abc");
        EXPECT_EQ(3, Render::GetLaidOutGlyphCount());
        ++rounds;
    }
    // The thread uses done and versions by reference, so it must end before they go out of scope.
    // The loop uses EXPECT only, because an early return with the thread still joinable would end
    // the process.
    loader.join();
}

}  // namespace
