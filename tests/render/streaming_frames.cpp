// Frame sources of streamed animations: descriptions, archives and sheets.

#include <functional>
#include <stdexcept>

#include "animation_support.h"
#include "render/AnimDataProvider.h"
#include "render/SheetDataProvider.h"

using namespace animtest;
using Render::AnimDataProvider;
using Render::SheetDataProvider;
using Render::Detail::FramesKind;
using Render::Detail::ReadFramesDescription;

namespace {

// Checks the two frame sources, archives of JPEG pairs and PNG sheets with an XML description,
// without drawing anything. Sample files are built in memory, often damaged in one place, written
// to a folder and opened by a provider. The constructor reads the description and settles frame
// count and canvas; Load reads the picture data; ComposeFrame puts one frame on the canvas and
// loads first if needed. Failures therefore show up at different stages, and the tests check at
// which one, and that each is logged once. Canvas rows count from the bottom, picture rows from
// the top.
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;

// The canvas pixel (x, y from the bottom) as B, G, R, A.
struct Bgra {
    int b, g, r, a;
};
// There is no bounds check, so the canvas must already have been composed and x and y must lie
// inside it.
Bgra CanvasAt(const Render::Detail::AnimationDataProvider& p, int x, int y)
{
    const unsigned char* px = p.Canvas().data() + (std::size_t(y) * std::size_t(p.GetCanvasWidth()) + x) * 4;
    return {px[0], px[1], px[2], px[3]};
}

// JPEG does not keep exact values, hence the margin of 8 either way. The sheet tests compare
// exactly, since PNG is lossless.
bool Near(int value, int expected) { return value >= expected - 8 && value <= expected + 8; }

// Catches std::runtime_error and what derives from it; another exception type passes through and
// fails the test.
std::string Thrown(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

// Top half red, bottom half blue, fully opaque except a transparent left
// column.
Picture Marked(int w, int h)
{
    Picture p(w, h);
    // Rows count from the top here. On the canvas the order turns round: of 20 rows, 0 to 9 from
    // the bottom are blue and 10 to 19 red.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.At(x, y) = x == 0 ? 0u : (y < h / 2 ? kRed : kBlue);
    return p;
}

// Two frames: "f0" 30 x 20 at inner (10, 5) and "f1" 50 x 30 at inner (20, 40)
// of a 100 x 80 frame.
std::vector<StreamFrameContent> TwoFrames()
{
    return {{"f0", 10, 5, Marked(30, 20)}, {"f1", 20, 40, Marked(50, 30)}};
}

class StreamArchive : public ::testing::Test {
protected:
    std::string Write(const std::vector<ZipMember>& members, const std::string& name = "walk")
    {
        EXPECT_TRUE(sampledata::SaveZip(folder / (name + ".anim"), members));
        // The path goes back without its extension, because the providers add that themselves.
        return folder / name;
    }
    std::vector<ZipMember> Members(std::vector<StreamFrameContent> frames = TwoFrames(), float fpsFactor = 1)
    {
        return sampledata::AnimArchiveMembers(100, 80, fpsFactor, frames);
    }
    static void Replace(std::vector<ZipMember>& members, const std::string& name, const sampledata::Bytes& bytes)
    {
        // A name that matches no member changes nothing and reports nothing, so a misspelt one
        // leaves the archive intact.
        for (ZipMember& m : members)
            if (m.name == name)
                m.bytes = bytes;
    }
    static std::string IndexText(const std::vector<ZipMember>& members)
    {
        // Relies on the index being the first member; the tests that write an edited text back use
        // the same position.
        return std::string(members[0].bytes.begin(), members[0].bytes.end());
    }

    LoggedFolder folder;
};

TEST(StreamDescription, BadDescriptionsAreRefusedWithTheReason)
{
    const std::string frame = "<frame name=\"a\" innerX=\"0\" innerY=\"0\" width=\"4\" height=\"4\"/>";
    const struct {
        FramesKind kind;
        std::string text;
        std::string reason;
    } cases[] = {
        {FramesKind::Archive, "<Frames frameWidth=\"8\" frameHeight=\"8\" fpsFactor=\"1\">" + frame + "</Frames>",
         "\"Frames\" without \"count\""},
        {FramesKind::Archive, "<Frames count=\"1\" frameWidth=\"8\" frameHeight=\"8\">" + frame + "</Frames>",
         "\"Frames\" without \"fpsFactor\""},
        {FramesKind::Archive,
         "<Frames count=\"1\" frameWidth=\"8\" frameHeight=\"8\" fpsFactor=\"1\"><frame name=\"a\" innerX=\"0\" "
         "width=\"4\" height=\"4\"/></Frames>",
         "\"frame\" without \"innerY\""},
        {FramesKind::Archive,
         "<Frames count=\"1\" frameWidth=\"8\" frameHeight=\"8\" fpsFactor=\"1\"><frame innerX=\"0\" innerY=\"0\" "
         "width=\"4\" height=\"4\"/></Frames>",
         "\"frame\" without \"name\""},
        {FramesKind::Archive, "<Frames count=\"-1\" frameWidth=\"8\" frameHeight=\"8\" fpsFactor=\"1\"/>",
         "negative \"count\""},
        {FramesKind::Archive,
         "<Frames count=\"1\" frameWidth=\"8\" frameHeight=\"8\" fpsFactor=\"1\"><frame name=\"a\" innerX=\"0\" "
         "innerY=\"0\" width=\"-4\" height=\"4\"/></Frames>",
         "negative \"width\""},
        {FramesKind::Archive, "<Frames count=\"1\"", "XML parse error"},
        {FramesKind::Archive, "<Sprites/>", "no \"Frames\" element"},
        {FramesKind::Sheet, "<Frames count=\"1\"><frame x=\"0\" y=\"0\" width=\"4\" height=\"4\"/></Frames>",
         "no frame size"},
        {FramesKind::Sheet, "<Frames count=\"1\" frameWidth=\"8\" frameHeight=\"8\"><frame y=\"0\" width=\"4\" "
                            "height=\"4\"/></Frames>",
         "\"frame\" without \"x\""},
    };
    for (const auto& c : cases) {
        std::vector<char> text(c.text.begin(), c.text.end());
        const std::string thrown = Thrown([&] { ReadFramesDescription(text, c.kind); });
        // A description that was accepted yields an empty text, in which no reason is found, so a
        // missing refusal fails here too.
        EXPECT_NE(thrown.find(c.reason), std::string::npos) << c.text << " threw \"" << thrown << "\"";
    }
}

TEST(StreamDescription, ASheetMayNameTheFrameSizeOnItsFrames)
{
    std::string xml = "<Frames count=\"2\" fpsFactor=\"0.5\"><frame x=\"1\" y=\"2\" width=\"4\" height=\"3\" "
                      "frameWidth=\"8\" frameHeight=\"6\"/><frame x=\"5\" y=\"2\" width=\"2\" height=\"2\" "
                      "innerX=\"3\" innerY=\"1\"/></Frames>";
    std::vector<char> text(xml.begin(), xml.end());
    const Render::Detail::FramesDescription d = ReadFramesDescription(text, FramesKind::Sheet);
    // The Frames element has no size, so it comes from the first frame; the second one names none.
    EXPECT_EQ(d.frameWidth, 8);
    EXPECT_EQ(d.frameHeight, 6);
    EXPECT_FLOAT_EQ(d.fpsFactor, 0.5f);
    ASSERT_EQ(d.frames.size(), 2u);
    // In a sheet a missing inner position counts as 0, while an archive without innerY is refused.
    EXPECT_EQ(d.frames[0].innerX, 0);
    EXPECT_EQ(d.frames[1].sheetX, 5);
    EXPECT_EQ(d.frames[1].innerY, 1);
}

TEST_F(StreamArchive, FramesArePlacedOnAPowerOfTwoCanvas)
{
    AnimDataProvider p(Write(Members()));
    ASSERT_EQ(p.GetFrameCount(), 2);
    // Bottom distances 80 - 20 - 5 = 55 and 80 - 30 - 40 = 10: the canvas spans
    // 50 + 20 - 10 = 60 by 30 + 55 - 10 = 75 pixels from corner (10, 10).
    EXPECT_EQ(p.GetCanvasWidth(), 64);
    EXPECT_EQ(p.GetCanvasHeight(), 128);
    EXPECT_EQ(p.GetCanvasOffsetX(), 10);
    EXPECT_EQ(p.GetCanvasOffsetY(), 10);
    EXPECT_EQ(p.GetFrameWidth(), 100);
    EXPECT_EQ(p.GetFrameHeight(), 80);

    // Frame f0 (members f0c.jpg and f0a.jpg) lies at (0, 45), f1 at (10, 0).
    ASSERT_TRUE(p.ComposeFrame(0));
    EXPECT_EQ(p.Canvas().size(), 64u * 128u * 4u);
    // The lowest row of f0, therefore blue; 19 rows higher is its top row, which is red.
    const Bgra bottom = CanvasAt(p, 5, 45);
    EXPECT_TRUE(Near(bottom.b, 255) && Near(bottom.r, 0) && bottom.a > 240) << bottom.b << " " << bottom.r;
    const Bgra top = CanvasAt(p, 5, 45 + 19);
    EXPECT_TRUE(Near(top.r, 255) && Near(top.b, 0) && top.a > 240);
    // Not exactly 0, because JPEG lets the opaque neighbours bleed into this column.
    EXPECT_LT(CanvasAt(p, 0, 50).a, 16);    // the transparent column
    // f0 is 30 wide from column 0, so 40 lies beyond it. Nothing is decoded there and the value is
    // exact.
    EXPECT_EQ(CanvasAt(p, 40, 50).a, 0);    // beside the content
    EXPECT_EQ(CanvasAt(p, 5, 44).a, 0);     // below it
    EXPECT_TRUE(p.IsOpaqueAt(0, 5, 50));
    EXPECT_FALSE(p.IsOpaqueAt(0, 0, 50));
    EXPECT_FALSE(p.IsOpaqueAt(0, 5, 44));
    // The hit test answers for the frame asked, not the one decoded last.
    EXPECT_TRUE(p.IsOpaqueAt(1, 15, 5));
    EXPECT_FALSE(p.IsOpaqueAt(0, 15, 5));

    ASSERT_TRUE(p.ComposeFrame(1));
    EXPECT_GT(CanvasAt(p, 15, 5).a, 240);
    // f1 starts at column 10 and does not cover this pixel, which f0 had filled before.
    EXPECT_EQ(CanvasAt(p, 5, 50).a, 0);  // the canvas is cleared between frames
}

TEST_F(StreamArchive, RefusedArchivesHaveNoFramesAndOneErrorLine)
{
    const auto setIndex = [](const std::string& from, const std::string& to) {
        return [from, to](std::vector<ZipMember>& members) {
            std::string text = IndexText(members);
            // If the text to replace is not found, replace throws std::out_of_range, so a changed
            // index format cannot quietly turn a case into a valid archive.
            text.replace(text.find(from), from.size(), to);
            members[0].bytes = sampledata::TextBytes(text);
        };
    };
    const struct {
        const char* what;
        std::function<void(std::vector<ZipMember>&)> change;
        bool atLoad;
    } cases[] = {
        {"an attribute missing", setIndex(" fpsFactor=\"1\"", ""), false},
        {"a negative size", setIndex("width=\"30\"", "width=\"-30\""), false},
        {"a negative count", setIndex("count=\"2\"", "count=\"-2\""), false},
        {"a canvas of 4096", setIndex("innerX=\"20\"", "innerX=\"3000\""), false},
        {"a colour JPEG of the wrong size",
         [](std::vector<ZipMember>& m) { Replace(m, "f1c.jpg", sampledata::EncodeJpeg(Marked(50, 31))); }, true},
        {"an alpha JPEG of the wrong size",
         [](std::vector<ZipMember>& m) { Replace(m, "f0a.jpg", sampledata::EncodeJpeg(Marked(29, 20), 90, true)); },
         true},
    };
    int lines = 0;
    for (const auto& c : cases) {
        // Starts from intact members each time, so a case carries only its own damage.
        std::vector<ZipMember> members = Members();
        c.change(members);
        AnimDataProvider p(Write(members));
        // Errors in the index are found by the constructor. The size of a JPEG is compared only at
        // Load, so those archives still report two frames here.
        EXPECT_EQ(p.GetFrameCount(), c.atLoad ? 2 : 0) << c.what;
        // A refusal does not throw, unlike a member that cannot be read, where Load passes the
        // exception on.
        p.Load();
        EXPECT_EQ(p.GetFrameCount(), 0) << c.what;
        EXPECT_FALSE(p.ComposeFrame(0)) << c.what;
        EXPECT_FALSE(p.IsOpaqueAt(0, 5, 50)) << c.what;
        // The log is shared by all cases, so the total must grow by exactly one each time,
        // although three more calls followed the constructor.
        EXPECT_EQ(folder.LogCount("walk.anim refused"), ++lines) << c.what;
    }
}

TEST_F(StreamArchive, TheCanvasMayReach2048)
{
    // The canvas starts at column 10 and f1 is 50 wide: 2008 + 50 - 10 = 2048 just fits, while
    // 2009 gives 2049, which rounds up to 4096 and is refused.
    for (const auto& [innerX, width] : {std::pair<const char*, int>{"2008", 2048}, {"2009", 0}}) {
        std::vector<ZipMember> members = Members();
        std::string text = IndexText(members);
        text.replace(text.find("innerX=\"20\""), 11, std::string("innerX=\"") + innerX + "\"");
        members[0].bytes = sampledata::TextBytes(text);
        AnimDataProvider p(Write(members));
        EXPECT_EQ(p.GetFrameCount(), width ? 2 : 0) << innerX;
        EXPECT_EQ(p.GetCanvasWidth(), width) << innerX;
    }
}

TEST_F(StreamArchive, AnUnreadableMemberAtLoadIsLoggedAndPassedOn)
{
    std::vector<ZipMember> members = Members();
    members.pop_back();  // f1a.jpg
    AnimDataProvider p(Write(members));
    EXPECT_EQ(Thrown([&] { p.Load(); }), "cannot locate file f1a.jpg");
    EXPECT_EQ(folder.LogCount("cannot locate file f1a.jpg"), 1);
    EXPECT_FALSE(p.IsLoaded());
    // Drawing does not try again until the next upload.
    EXPECT_FALSE(p.ComposeFrame(0));
    // Frame 0 fails above as well, although its own two members are present: loading is all or
    // nothing.
    EXPECT_FALSE(p.ComposeFrame(1));
    EXPECT_EQ(folder.LogCount("cannot locate file f1a.jpg"), 1);
}

TEST_F(StreamArchive, AJpegCutInTheMiddleShowsNothingAndIsLoggedOnce)
{
    std::vector<ZipMember> members = Members();
    sampledata::Bytes& colour = members[3].bytes;  // f1c.jpg
    // The order is the index, f0c, f0a, f1c, f1a. This stops the test if another member would be
    // cut instead.
    ASSERT_EQ(members[3].name, "f1c.jpg");
    // Halfway into the scan data, after the header.
    std::size_t scan = 0;
    // Looks for the start-of-scan marker, FF DA. The header before it holds the picture size and
    // has to survive, or the archive would already fail at Load.
    while (scan + 1 < colour.size() && !(colour[scan] == 0xFF && colour[scan + 1] == 0xDA))
        ++scan;
    ASSERT_LT(scan + 64, colour.size());
    colour.resize(scan + (colour.size() - scan) / 2);
    AnimDataProvider p(Write(members));
    p.Load();
    // One frame that cannot be decoded does not refuse the archive; the other one stays usable.
    ASSERT_EQ(p.GetFrameCount(), 2);
    // DecodeFrame throws, whereas ComposeFrame below turns the same failure into false.
    EXPECT_EQ(Thrown([&] { p.DecodeFrame(1); }), "jpeg decoding failed");
    EXPECT_FALSE(p.ComposeFrame(1));
    // The canvas keeps its full size after a failure and is transparent, so reading it remains
    // valid.
    EXPECT_EQ(p.Canvas().size(), 64u * 128u * 4u);
    EXPECT_EQ(CanvasAt(p, 15, 5).a, 0);
    EXPECT_FALSE(p.IsOpaqueAt(1, 15, 5));
    EXPECT_TRUE(p.ComposeFrame(0));  // the decompressor goes on working
    EXPECT_FALSE(p.ComposeFrame(1));
    // One line for four calls that needed frame 1: the failure is remembered for that frame.
    EXPECT_EQ(folder.LogCount("jpeg decoding failed"), 1);
}

TEST_F(StreamArchive, UnloadDropsTheFramesAndDrawingLoadsThemAgain)
{
    AnimDataProvider p(Write(Members()));
    p.Load();
    EXPECT_TRUE(p.IsLoaded());
    p.Unload();
    EXPECT_FALSE(p.IsLoaded());
    // After Unload a compose may load again by itself. After a failed Load it may not, as the
    // unreadable member test shows.
    EXPECT_TRUE(p.ComposeFrame(1));
    EXPECT_TRUE(p.IsLoaded());
}

class StreamSheet : public StreamArchive {
protected:
    // Frames side by side in "sheet.png" with "sheet.xml".
    std::string WriteSheet(const std::vector<StreamFrameContent>& frames, const std::string& extraFrame = "")
    {
        sampledata::Sheet sheet = sampledata::MakeSheet(100, 80, 1, frames);
        EXPECT_TRUE(sampledata::SaveBytes(folder / "sheet.png", sampledata::EncodePng(sheet.picture)));
        std::string text = sheet.description;
        // Only a frame element is added; the attributes of the Frames element stay as MakeSheet
        // wrote them.
        text.insert(text.find("</Frames>"), extraFrame);
        SaveText(folder / "sheet.xml", text);
        return folder / "sheet";
    }
};

TEST_F(StreamSheet, FramesAreCutFromThePicture)
{
    SheetDataProvider p(WriteSheet(TwoFrames()));
    ASSERT_EQ(p.GetFrameCount(), 2);
    EXPECT_EQ(p.GetCanvasWidth(), 64);
    EXPECT_EQ(p.GetCanvasHeight(), 128);
    EXPECT_FALSE(p.IsLoaded());
    ASSERT_TRUE(p.ComposeFrame(1));  // loads on demand
    EXPECT_TRUE(p.IsLoaded());
    // f1 lies at (10, 0) on the canvas and its first column is transparent, so column 11 is the
    // first opaque one. Its rows run from 0 to 29.
    const Bgra bottom = CanvasAt(p, 11, 0);
    EXPECT_EQ(bottom.b, 255);
    EXPECT_EQ(bottom.a, 255);
    const Bgra top = CanvasAt(p, 11, 29);
    EXPECT_EQ(top.r, 255);
    EXPECT_EQ(CanvasAt(p, 10, 0).a, 0);  // the transparent column
    EXPECT_EQ(CanvasAt(p, 11, 30).a, 0);
    EXPECT_TRUE(p.IsOpaqueAt(1, 11, 0));
    EXPECT_FALSE(p.IsOpaqueAt(1, 10, 0));
    // The same point is empty in frame 0, which starts at row 45.
    EXPECT_FALSE(p.IsOpaqueAt(0, 11, 0));
    p.Unload();
    EXPECT_FALSE(p.IsLoaded());
}

TEST_F(StreamSheet, AFrameOutsideThePictureRefusesTheSheet)
{
    SheetDataProvider p(WriteSheet(TwoFrames(), "<frame x=\"75\" y=\"5\" width=\"10\" height=\"10\"/>"));
    // The description alone is acceptable. Only Load has the picture to compare with: the extra
    // frame reaches column 75 + 10 = 85, while the widths of the two others add up to 80.
    EXPECT_EQ(p.GetFrameCount(), 3);
    p.Load();
    EXPECT_EQ(p.GetFrameCount(), 0);
    EXPECT_FALSE(p.ComposeFrame(0));
    // The message counts frames from 0, so frame 2 is the added third one.
    EXPECT_EQ(folder.LogCount("sheet.xml refused: frame 2 lies outside"), 1);
}

TEST_F(StreamSheet, AnUnreadableDescriptionIsRefused)
{
    SaveText(folder / "broken.xml", "<Frames count=\"1\"><frame");
    SheetDataProvider p(folder / "broken");
    EXPECT_EQ(p.GetFrameCount(), 0);
    SheetDataProvider missing(folder / "missing");
    EXPECT_EQ(missing.GetFrameCount(), 0);
    // Both sheets are refused by the constructor, without any Load, but only the one with broken
    // XML also gives a parse error.
    EXPECT_EQ(folder.LogCount("refused"), 2);
    EXPECT_EQ(folder.LogCount("XML parse error"), 1);
}

}  // namespace
