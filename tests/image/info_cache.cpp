// The picture information cache: header reads, "GfxFileInfo.xml" in and out,
// and the editor switch that keeps it from being written.

#include <tinyxml.h>

#include <filesystem>

#include "foundation/EditorMode.h"
#include "foundation/SafeWrite.h"
#include "image_fixture.h"
#include "render/ImageInfoCache.h"

using namespace imagetest;
using Render::ImageInfoCache;

namespace {

// The cache behind Instance(), the editor mode and the safe-write fault hook outlive a single
// test. The cache is therefore emptied before and after each test, and the other two are put back
// in TearDown, so that no test sees what another left.
class InfoCacheTest : public DecodeTest {
protected:
    void SetUp() override { ImageInfoCache::Instance().Clear(); }
    void TearDown() override {
        ImageInfoCache::Instance().Clear();
        SetEditorMode(false);
        SetSafeWriteFaultHook({});
    }

    static Render::ImageInfo Info(int w, int h, bool alpha) { return Render::ImageInfo{w, h, alpha}; }
};

bool Same(const Render::ImageInfo& a, const Render::ImageInfo& b) {
    return a.width == b.width && a.height == b.height && a.hasAlpha == b.hasAlpha;
}

}  // namespace

TEST_F(InfoCacheTest, HeadersGiveSizesAndAlphaByKind) {
    Put("png.png", sampledata::EncodePng(Picture(5, 3)));
    Put("jpeg.jpg", sampledata::EncodeJpeg(Picture(16, 8)));
    Put("pair_tb.jpg", sampledata::EncodeJpeg(Picture(16, 24)));
    Put("pair_ta.jpg", sampledata::EncodeJpeg(Picture(16, 24), 90, true));
    Put("tga.tga", sampledata::EncodeTga(Picture(7, 2), 24, false));
    Put("dds.dds", sampledata::EncodeSolidDxt1Dds(32, 8, 1, {0}));
    Bytes alphaDds = sampledata::EncodeSolidDxt1Dds(8, 4, 1, {0});
    // This byte is the only change to the encoder's output. The untouched DDS above is expected to
    // report no alpha, this one to report it.
    alphaDds[104] = 0xFF;
    Put("alpha.dds", alphaDds);
    // The names asked for need not be the names on disk: "jpeg.png" is answered by jpeg.jpg, and
    // "pair" by pair_tb.jpg, with pair_ta.jpg giving it alpha.
    const struct {
        const char* name;
        Render::ImageInfo info;
    } cases[] = {
        {"png", Info(5, 3, true)},    {"jpeg.png", Info(16, 8, false)}, {"pair", Info(16, 24, true)},
        {"tga", Info(7, 2, true)},    {"dds", Info(32, 8, false)},      {"alpha.dds", Info(8, 4, true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Render::Image image;
        image.ReadInfo(Path(c.name));
        EXPECT_TRUE(Same(c.info, Render::ImageInfo{int(image.width), int(image.height), image.hasAlpha}));
        Render::ImageInfo cached;
        // The entry is kept under the path that was asked for, not the file it resolved to, so the
        // lookup for "jpeg.png" must hit although only jpeg.jpg exists.
        ASSERT_TRUE(ImageInfoCache::Instance().Find(Path(c.name), cached));
        EXPECT_TRUE(Same(c.info, cached));
    }
}

TEST_F(InfoCacheTest, KnownPathIsNotOpenedAgain) {
    const std::string path = Put("once.png", sampledata::EncodePng(Picture(9, 4)));
    Render::Image first;
    first.ReadInfo(path);
    // With the file gone, only the cache can still supply 9 x 4; a second look at the disk would
    // find no picture.
    std::filesystem::remove(path);
    Render::Image second;
    second.ReadInfo(path);
    EXPECT_EQ(9u, second.width);
    EXPECT_EQ(4u, second.height);
}

TEST_F(InfoCacheTest, MissingPictureIsReportedAndNotCached) {
    Render::Image image;
    image.ReadInfo(Path("none"));
    EXPECT_EQ(0u, image.width);
    EXPECT_EQ(1, log.Count("Image not found " + Path("none") + "*"));
    // A cached miss would hide a picture that is added under this path later.
    EXPECT_TRUE(ImageInfoCache::Instance().Entries().empty());
}

TEST_F(InfoCacheTest, FileRecordsAreUsedAsTheyStand) {
    const std::string picture = Put("wide.png", sampledata::EncodePng(Picture(4, 4)));
    // The records contradict the real 4 x 4 picture on purpose, so a result shows where it came
    // from. The second record repeats the first one's key. The third has a width that is no
    // number, no height, and an alpha word that does not count as true, which gives 0, 0 and
    // false.
    const std::string file = Put("GfxFileInfo.xml",
                                 "<root>\n"
                                 "  <File fileName=\"" + picture + "\" width=\"999\" height=\"4\" alphaChannel=\"1\"/>\n"
                                 "  <File fileName=\"" + picture + "\" width=\"5\" height=\"5\" alphaChannel=\"true\"/>\n"
                                 "  <File fileName=\"Other.PNG\" width=\"x\" alphaChannel=\"yes\"/>\n"
                                 "</root>\n");
    // Loading replaces the contents instead of merging: this entry must be gone, leaving two keys
    // from three records.
    ImageInfoCache::Instance().Insert("dropped on load", Info(1, 1, true));
    Render::LoadImageInfoCache(file);
    const auto entries = ImageInfoCache::Instance().Entries();
    ASSERT_EQ(2u, entries.size());
    EXPECT_TRUE(Same(Info(999, 4, true), entries.at(picture)));  // the first record of a key
    EXPECT_TRUE(Same(Info(0, 0, false), entries.at("Other.PNG")));

    Render::Image image;
    image.ReadInfo(picture);
    EXPECT_EQ(999u, image.width);
}

TEST_F(InfoCacheTest, MissingOrDamagedFileLeavesAnEmptyCache) {
    ImageInfoCache::Instance().Insert("a", Info(1, 1, true));
    // A file that does not exist still empties the cache but is no error, unlike the damaged ones
    // below, which are logged.
    Render::LoadImageInfoCache(Path("GfxFileInfo.xml"));
    EXPECT_TRUE(ImageInfoCache::Instance().Entries().empty());
    EXPECT_EQ(0, log.Count("ERROR"));

    Render::LoadImageInfoCache(Put("broken.xml", std::string("<root><File fileName=")));
    EXPECT_TRUE(ImageInfoCache::Instance().Entries().empty());
    EXPECT_EQ(1, log.Count("broken.xml"));

    // Cut inside a character: once read past the text's end.
    ImageInfoCache::Instance().Insert("a", Info(1, 1, true));
    // The byte C3 opens a two-byte UTF-8 sequence, and the text ends before its second byte.
    Render::LoadImageInfoCache(
        Put("cut.xml", std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Registry><Value name=\"\xC3")));
    EXPECT_TRUE(ImageInfoCache::Instance().Entries().empty());
    EXPECT_EQ(1, log.Count("Can't read " + Path("cut.xml")));
}

TEST_F(InfoCacheTest, SavedInKeyOrderAndReadBackWhole) {
    ImageInfoCache& cache = ImageInfoCache::Instance();
    // Inserted out of order, with two keys that differ only in case. Keys are compared by bytes,
    // so both stay, and "T" sorts before "t": Textures/A, textures/a, textures/b.
    cache.Insert("textures/b", Info(30, 40, false));
    cache.Insert("Textures/A", Info(1, 2, true));
    cache.Insert("textures/a", Info(5, 6, true));
    const std::string file = Path("GfxFileInfo.xml");
    Render::SaveImageInfoCache(file);

    TiXmlDocument document;
    ASSERT_TRUE(document.LoadFile(file.c_str()));
    const TiXmlElement* root = document.RootElement();
    ASSERT_NE(nullptr, root);
    EXPECT_STREQ("root", root->Value());
    const char* const expected[][4] = {
        {"Textures/A", "1", "2", "true"}, {"textures/a", "5", "6", "true"}, {"textures/b", "30", "40", "false"}};
    const TiXmlElement* e = root->FirstChildElement();
    for (const auto& row : expected) {
        ASSERT_NE(nullptr, e);
        EXPECT_STREQ("File", e->Value());
        EXPECT_STREQ(row[0], e->Attribute("fileName"));
        EXPECT_STREQ(row[1], e->Attribute("width"));
        EXPECT_STREQ(row[2], e->Attribute("height"));
        EXPECT_STREQ(row[3], e->Attribute("alphaChannel"));
        e = e->NextSiblingElement();
    }
    EXPECT_EQ(nullptr, e);

    // A copy, so the load below cannot change it. Equal sizes together with every old key found
    // again mean that nothing was lost or added.
    const auto before = cache.Entries();
    Render::LoadImageInfoCache(file);
    const auto after = cache.Entries();
    ASSERT_EQ(before.size(), after.size());
    for (const auto& [key, info] : before) EXPECT_TRUE(Same(info, after.at(key))) << key;
}

TEST_F(InfoCacheTest, EditorModeWritesNothing) {
    // With an entry to save, a missing file can only be due to the switch, not to an empty cache.
    ImageInfoCache::Instance().Insert("a", Info(1, 1, true));
    EXPECT_FALSE(IsEditorMode());
    SetEditorMode(true);
    EXPECT_TRUE(IsEditorMode());
    Render::SaveImageInfoCache(Path("GfxFileInfo.xml"));
    EXPECT_FALSE(std::filesystem::exists(Path("GfxFileInfo.xml")));
}

TEST_F(InfoCacheTest, FailedWriteLeavesTheOldFileWhole) {
    const std::string old = "<root><File fileName=\"old\" width=\"1\" height=\"1\" alphaChannel=\"false\"/></root>";
    const std::string file = Put("GfxFileInfo.xml", old);
    ImageInfoCache::Instance().Insert("new", Info(2, 2, true));
    // The hook is handed the name of each step, and returning false makes that step fail. Only
    // "rename" is refused, so the save gets as far as replacing the old file and breaks there.
    SetSafeWriteFaultHook([](const char* step) { return std::string(step) != "rename"; });
    Render::SaveImageInfoCache(file);
    // The save reports its failure through the log alone, and the old text must survive byte for
    // byte.
    EXPECT_EQ(old, files_test::ReadFile(file));
    EXPECT_EQ(1, log.Count("ERROR")) << log.Text();
}
