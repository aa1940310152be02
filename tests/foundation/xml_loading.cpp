/*
 * Checks how XML documents are loaded: from the packs before the disk, with the language folder
 * before the plain name, and with message boxes for files that are missing or broken. A global
 * environment writes the files and mounts the pack before the tests, and a fixture records log
 * lines and boxes so that failures can be counted. Later tests cover the scope in which callers
 * share one loaded document, and texts that end inside a character. Compile-time checks at the end
 * keep TinyXML's own file loader out of reach.
 */
#include "foundation/MessageBoxSink.h"
#include "foundation/PackedTextures.h"
#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <type_traits>

#include "files_fixture.h"

using namespace files_test;

namespace {

// Has CR LF line ends both between the elements and inside a text, so that line-end handling and
// the condensing of white space both show in the result.
const std::string kLevel = "<Level name=\"one\">\r\n  <Field w=\"8\"/>\r\n  <Text>two\r\nlines</Text>\r\n</Level>\r\n";

// Declared UTF-8, ending inside a three-byte character.
const std::string kCutDeclared = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><e r=\"\xE1";

// The working folder of this file's tests with its pack, mounted once.
class XmlFiles : public ::testing::Environment {
public:
    // All files have to be there before the shared instance is asked for, because that first
    // access mounts the pack. Several names lie both in the pack and on disk with different
    // content, so the attribute read back tells which one was used.
    void SetUp() override
    {
        here_ = std::make_unique<InTempDir>();
        WriteFile("xml.tar", MakeTar({{"packed.xml", kLevel},
                                      {"both.xml", "<Both from=\"pack\"/>"},
                                      {"zero.xml", ""},
                                      {"de/packed.xml", "<Level name=\"de\"/>"},
                                      {"cut.xml", kCutDeclared}}));
        WriteFile("both.xml", "<Both from=\"disk\"");  // would not parse
        WriteFile("zero.xml", "<Zero from=\"disk\"/>");
        WriteFile("crlf.xml", kLevel);
        WriteFile("Broken.xml", "<a><b></a>");
        WriteFile("empty.xml", "");
        WriteFile("local.xml", "<Local lang=\"none\"/>");
        WriteFile("de/local.xml", "<Local lang=\"de\"/>");
        PackedTextures::Instance();
    }
    void TearDown() override { here_.reset(); }

private:
    std::unique_ptr<InTempDir> here_;
};

// Registered before main runs and owned by GoogleTest from then on.
const auto* const kXmlFiles = ::testing::AddGlobalTestEnvironment(new XmlFiles);

// Prints a whole document to text, so that two documents can be compared with one check over all
// their elements, attributes and texts.
std::string Printed(const Xml::TiXmlDocument& document)
{
    TiXmlPrinter printer;
    document.Accept(&printer);
    return printer.Str();
}

class XmlLoading : public ::testing::Test {
protected:
    std::vector<MessageBoxRecorder::Box> Boxes() const { return boxes.Shown(); }

    // GoogleTest builds a new fixture for each test, so lines and boxes are counted from zero
    // every time.
    LogCapture log;
    MessageBoxRecorder boxes;
};

TEST_F(XmlLoading, PackedAndCrLfDiskFilesGiveTheSameDocument)
{
    Xml::TiXmlDocument packed, disk;
    ASSERT_TRUE(packed.LoadFile("packed.xml"));
    // Asked for in capitals although the file is written in small letters. The document keeps the
    // name as it was asked for, not the one found on disk.
    ASSERT_TRUE(disk.LoadFile("CRLF.XML"));
    EXPECT_EQ(Printed(packed), Printed(disk));
    EXPECT_STREQ(disk.Value(), "CRLF.XML");
    EXPECT_STREQ(packed.RootElement()->FirstChildElement("Text")->GetText(), "two lines");  // white space condensed
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(XmlLoading, ThePackIsReadBeforeTheDisk)
{
    Xml::TiXmlDocument both;
    ASSERT_TRUE(both.LoadFile("BOTH.xml"));
    EXPECT_STREQ(both.RootElement()->Attribute("from"), "pack");
    // An empty entry counts as missing from the packs.
    Xml::TiXmlDocument zero;
    ASSERT_TRUE(zero.LoadFile("zero.xml"));
    EXPECT_STREQ(zero.RootElement()->Attribute("from"), "disk");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(XmlLoading, TheLanguageFolderComesBeforeThePlainName)
{
    LanguageFolder de("de/");
    // The name is given to the constructor and used by the LoadFile without arguments. One file
    // comes from the pack's language folder and the other from that on disk.
    Xml::TiXmlDocument packed("packed.xml"), local("local.xml");
    ASSERT_TRUE(packed.LoadFile());
    ASSERT_TRUE(local.LoadFile());
    EXPECT_STREQ(packed.RootElement()->Attribute("name"), "de");
    EXPECT_STREQ(local.RootElement()->Attribute("lang"), "de");
    // The document's name stays without the language folder, so it does not tell which copy was
    // read.
    EXPECT_STREQ(local.Value(), "local.xml");
}

TEST_F(XmlLoading, AMissingFileShowsOneBoxWithTheBareName)
{
    LanguageFolder de("de/");
    Xml::TiXmlDocument document;
    // With a language folder set there is more than one place to look, yet the failure is reported
    // once, under the name the caller gave.
    EXPECT_FALSE(document.LoadFile("levels\\missing.xml"));
    const auto shown = Boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "File not found");
    EXPECT_EQ(shown[0].text, "levels\\missing.xml");
    EXPECT_EQ(log.Count("levels\\missing.xml"), 1);
}

TEST_F(XmlLoading, ABrokenFileShowsTheXmlBox)
{
    Xml::TiXmlDocument document;
    EXPECT_FALSE(document.LoadFile("broken.xml"));
    EXPECT_TRUE(document.Error());
    const auto shown = Boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "XML");
    // The box carries the file name and a fixed text, and the same line goes to the log.
    EXPECT_EQ(shown[0].text, "broken.xml: Error while parsing XML-file");
    EXPECT_EQ(log.Count("broken.xml: Error while parsing XML-file"), 1);
}

TEST_F(XmlLoading, AnEmptyFileFailsWithoutABox)
{
    Xml::TiXmlDocument document;
    // Loads a good document first, to show that a failed load does not leave the previous content
    // behind.
    ASSERT_TRUE(document.LoadFile("packed.xml"));
    EXPECT_FALSE(document.LoadFile("empty.xml"));
    EXPECT_EQ(document.RootElement(), nullptr);  // the old content is gone
    // No error is set although the load failed, so a caller has to look at the result of LoadFile;
    // Error alone would miss this case.
    EXPECT_FALSE(document.Error());
    EXPECT_TRUE(Boxes().empty());
}

// A scope reads a file that loads once for all its callers, and only while it
// is open; a file that does not load is read, and shown, at every call.
TEST_F(XmlLoading, ASharedScopeReadsAFileThatLoadsOnce)
{
    // Held to the end of the test. While it lives no other document can have its address, which is
    // what makes the comparisons by pointer below meaningful.
    const auto outside = Xml::LoadSharedDocument("local.xml");
    ASSERT_TRUE(outside && outside->RootElement());
    {
        const Xml::SharedDocumentScope scope;
        const auto first = Xml::LoadSharedDocument("local.xml");
        ASSERT_TRUE(first && first->RootElement());
        EXPECT_NE(first, outside);
        EXPECT_EQ(Xml::LoadSharedDocument("local.xml"), first);
        {
            // An inner scope starts empty and does not see the documents of the outer one. When it
            // closes, the outer scope is in force again with what it had.
            const Xml::SharedDocumentScope inner;
            const auto again = Xml::LoadSharedDocument("local.xml");
            EXPECT_NE(again, first);
            EXPECT_EQ(Xml::LoadSharedDocument("local.xml"), again);
        }
        EXPECT_EQ(Xml::LoadSharedDocument("local.xml"), first);
        EXPECT_STREQ(first->RootElement()->Attribute("lang"), "none");

        // A broken file still gives a document, which carries the error. It is not kept for the
        // next caller, so the second call reads again and shows the second of the two boxes.
        const auto broken = Xml::LoadSharedDocument("broken.xml");
        EXPECT_TRUE(broken->Error());
        EXPECT_NE(Xml::LoadSharedDocument("broken.xml"), broken);
        EXPECT_EQ(Boxes().size(), 2u);
    }
    // Nothing is shared once the scope is closed; the file is read anew.
    EXPECT_NE(Xml::LoadSharedDocument("local.xml"), outside);
}

// A text that ends inside a multi-byte character is read up to its end, and no
// further: TinyXML sees only what lies before the first zero byte.
TEST_F(XmlLoading, ATextCutInsideACharacterFailsAsMalformed)
{
    // An empty text marks the case that already lies in the pack and needs no file on disk. In
    // "whole_nul.xml" ten bytes of good XML are followed by a zero and "<<", which would not parse
    // if it were read.
    const struct {
        const char* name;
        std::string text;
        bool parses;
    } cases[] = {
        {"cut.xml", "", false},  // in the pack
        {"cut_disk.xml", kCutDeclared, false},
        {"cut4.xml", "<e r=\"\xF0", false},
        {"cut_text.xml", "<e>\xE1", false},
        {"cut_crlf.xml", "\r\n\r\n\r\n<e r=\"\xE1\r\n\xE1", false},
        // What follows a zero byte is not part of the document.
        {"cut_nul.xml", kCutDeclared + std::string("\0x\"/>", 5), false},
        {"whole_nul.xml", std::string("<e r=\"1\"/>\0<<", 13), true},
    };
    // Counts the cases that must fail, to check at the end that each of them showed one box and
    // the good one showed none.
    std::size_t failing = 0;
    for (const auto& c : cases) {
        if (!c.text.empty())
            WriteFile(c.name, c.text);
        Xml::TiXmlDocument document;
        EXPECT_EQ(document.LoadFile(c.name), c.parses) << c.name;
        EXPECT_EQ(document.Error(), !c.parses) << c.name;
        failing += c.parses ? 0 : 1;
    }
    EXPECT_EQ(Boxes().size(), failing);
}

// The text handed in is read to its length and no further, also when nothing
// readable follows it; the parse itself sees a padded copy.
TEST(XmlPaddedText, ReadsTheGivenBytesOnly)
{
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // Two neighbouring pages are mapped and the second is then closed to all access, so reading a
    // single byte too far ends the test with a fault at once.
    void* const pages = ::mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    ASSERT_EQ(::mprotect(static_cast<char*>(pages) + page, page, PROT_NONE), 0);
    const struct {
        std::string text;
        bool parses;
        const char* value;  // of the root element's "r"
    } cases[] = {
        {kCutDeclared, false, nullptr},
        {"<e r=\"\xF0", false, nullptr},
        {"<e>\xC3", false, nullptr},
        {"<e r=\"1\"/>", true, "1"},
        {"<e r=\"\xC3\xA9\"/>", true, "\xC3\xA9"},
        {std::string("<e r=\"2\"/>\0<<", 13), true, "2"},
        {std::string("\0<e/>", 5), false, nullptr},
        {"", false, nullptr},
    };
    for (const auto& c : cases) {
        // The text is placed so that it ends exactly where the closed page begins: ten bytes start
        // ten bytes before the border. For the empty text the pointer is the border itself, so
        // even one byte read would fault.
        char* const text = static_cast<char*>(pages) + page - c.text.size();
        std::copy(c.text.begin(), c.text.end(), text);
        TiXmlDocument document;
        EXPECT_EQ(Xml::ParsePaddedText(document, text, c.text.size()), c.parses) << c.text;
        EXPECT_EQ(document.Error(), !c.parses) << c.text;
        const TiXmlElement* root = document.RootElement();
        // A failed parse may leave a partial root, so it is compared as null. EXPECT_STREQ takes
        // two null pointers as equal.
        EXPECT_STREQ(root && c.parses ? root->Attribute("r") : nullptr, c.value) << c.text;
    }
    TiXmlDocument none;
    // A null pointer with length zero fails like an empty text.
    EXPECT_FALSE(Xml::ParsePaddedText(none, nullptr, 0));
    ::munmap(pages, 2 * page);
}

// Our loaders hide every loader of TinyXML's document.
template <class Doc, class = void>
struct LoadsFromFile : std::false_type {};
// Chosen only if LoadFile can be called with a FILE pointer; otherwise this form drops out and the
// false one above remains.
template <class Doc>
struct LoadsFromFile<Doc, std::void_t<decltype(std::declval<Doc&>().LoadFile(static_cast<FILE*>(nullptr)))>>
    : std::true_type {};
// Shows that the test can answer yes; without this the next line would also pass if the detection
// itself never worked.
static_assert(LoadsFromFile<::TiXmlDocument>::value);
// A LoadFile declared in a derived class hides all overloads of that name in its base. A
// using-declaration that brought them back would open a way around the packs and the message
// boxes, and would fail here.
static_assert(!LoadsFromFile<Xml::TiXmlDocument>::value);
// Elements are TinyXML's own type under another name, so they can be passed to code written for
// either.
static_assert(std::is_same_v<Xml::TiXmlElement, ::TiXmlElement>);

}  // namespace
