// Text tables in both spreadsheet forms, the store that keeps their texts, and
// the script functions that load and clear them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "sampledata/ZipWriter.h"
#include "bind/bind_support.h"
#include "foundation/LanguageSettings.h"
#include "gui/TText.h"
#include "gui/gui_bindings.h"
#include "gui_support.h"
#include "render/LoadStep.h"

namespace {

using Core::resourceManager;

// Header: the language in column 4. Rows: a plain text; two paragraphs with a
// run of three spaces and a style after a leading space; a row without id.
const char* const kOdsColumn4 = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document-content><office:body><office:spreadsheet>
<table:table table:name="a">
 <table:table-row>
  <table:table-cell><text:p>Id</text:p></table:table-cell>
  <table:table-cell><text:p>no</text:p><text:p>English</text:p></table:table-cell>
  <table:table-cell><text:p>Russian</text:p></table:table-cell>
  <table:table-cell><text:p><text:span>English</text:span></text:p></table:table-cell>
 </table:table-row>
 <table:table-row>
  <table:table-cell><text:p>plain</text:p></table:table-cell>
  <table:table-cell><text:p>align=left</text:p></table:table-cell>
  <table:table-cell><text:p>wrong column</text:p></table:table-cell>
  <table:table-cell><text:p>Hello</text:p></table:table-cell>
 </table:table-row>
 <table:table-row>
  <table:table-cell><text:p>two</text:p></table:table-cell>
  <table:table-cell><text:p><text:s/>align=right</text:p></table:table-cell>
  <table:table-cell/>
  <table:table-cell><text:p>one<text:s text:c="3"/>two<text:s/>x</text:p><text:p>second</text:p></table:table-cell>
 </table:table-row>
 <table:table-row>
  <table:table-cell/>
  <table:table-cell/>
  <table:table-cell/>
  <table:table-cell><text:p>orphan</text:p></table:table-cell>
 </table:table-row>
 <table:table-row>
  <table:table-cell><text:p>empty</text:p></table:table-cell>
 </table:table-row>
</table:table>
<table:table table:name="ignored"/>
</office:spreadsheet></office:body></office:document-content>
)";

// Header: a cell standing for three columns puts the language in column 5.
const char* const kOdsRepeated = R"(<office:document-content><office:body><office:spreadsheet><table:table>
 <table:table-row>
  <table:table-cell><text:p>Id</text:p></table:table-cell>
  <table:table-cell table:number-columns-repeated="3"/>
  <table:table-cell><text:p>English</text:p></table:table-cell>
 </table:table-row>
 <table:table-row>
  <table:table-cell><text:p>five</text:p></table:table-cell>
  <table:table-cell table:number-columns-repeated="3"><text:p>skip</text:p></table:table-cell>
  <table:table-cell><text:p>column five</text:p></table:table-cell>
 </table:table-row>
</table:table></office:spreadsheet></office:body></office:document-content>
)";

// ss:Index="5" places a cell in column 5 and the cells after it count on from there, so English is
// column 5 and Russian column 6. In the third row five cells fill columns 1 to 5, and then a cell
// with index 1 goes back and supplies the id "replaced". The fourth row has a text but an empty
// id, and the last one refers to a property.
const char* const kXmlSpreadsheet = R"(<?xml version="1.0"?>
<Workbook><Worksheet><Table>
 <Row>
  <Cell><Data>Id</Data></Cell>
  <Cell><Data>Style</Data></Cell>
  <Cell ss:Index="5"><Data>English</Data></Cell>
  <Cell><Data>Russian</Data></Cell>
 </Row>
 <Row>
  <Cell><Data>indexed</Data></Cell>
  <Cell ss:Index="5"><Data>column five</Data></Cell>
  <Cell><Data>other language</Data></Cell>
 </Row>
 <Row>
  <Cell/>
  <Cell><Data>align=left</Data></Cell>
  <Cell/>
  <Cell/>
  <Cell><Data>after empty cells</Data></Cell>
  <Cell ss:Index="1"><Data>replaced</Data></Cell>
 </Row>
 <Row>
  <Cell><Data></Data></Cell>
  <Cell ss:Index="5"><Data>no id</Data></Cell>
 </Row>
 <Row>
  <Cell><Data>dynamic</Data></Cell>
  <Cell ss:Index="5"><Data>Hi #temp:name#</Data></Cell>
 </Row>
</Table></Worksheet></Workbook>
)";

// Writes tables to a temporary folder and loads them into the global text store. Store and
// language outlive a test, so the fixture sets the language before each test and empties the store
// after it.
class TextTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running without a folder.
        ASSERT_TRUE(dir_.Made());
        Core::LanguageSettings::SetLanguageName("English");
    }
    // A load keeps texts that are already stored, so entries left behind would hide those of the
    // next test.
    void TearDown() override { resourceManager.ClearTexts(); }

    std::string Write(const std::string& name, const std::string& text) const
    {
        const std::string path = dir_ / name;
        // The temporary stream closes at the end of the statement, so the file is complete before
        // its path is handed to a loader. Binary mode keeps the bytes unchanged on every platform.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string WriteOds(const std::string& name, const std::string& content) const
    {
        const std::string path = dir_ / name;
        // EXPECT and not ASSERT, because the fatal form returns without a value and cannot be used
        // in a function that returns a string.
        EXPECT_TRUE(sampledata::WriteZip(path, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                                                {"content.xml", content}}));
        return path;
    }
    // An unknown id gives an empty text here and not a failure, so tests that expect an empty text
    // also check HasText.
    std::string Shown(const std::string& id) { return resourceManager.GetText(id).ToString(); }
    int Errors() const { return log_.Count("ERROR"); }

    testsupport::TempFolder dir_{"vantorel-tables-"};
    guitest::LogCapture log_;
    guitest::MapGameInfo game_;
};

TEST_F(TextTables, OpenDocumentColumnsParagraphsAndSpaces)
{
    // Both passes must give the same entries from the same content, once packed and once as a
    // plain file. The store is emptied at the end of each pass, or the second would be checked
    // against the texts of the first.
    for (bool archive : {true, false}) {
        SCOPED_TRACE(archive ? "archive" : "plain content");
        // The archive is written as a.ods but requested as a.xls: the loader has to look for the
        // .ods file beside the given name. The comma operator writes first and then yields the
        // path.
        const std::string path =
            archive ? (WriteOds("a.ods", kOdsColumn4), dir_ / "a.xls") : Write("content.xml", kOdsColumn4);
        ASSERT_TRUE(resourceManager.LoadTextTableOds(path));
        // The language must match the whole header cell. The second column holds "no" and
        // "English" as two paragraphs and is passed over, and the match in column 4 sits inside a
        // span.
        EXPECT_EQ(Shown("plain"), "Hello");
        EXPECT_EQ(resourceManager.GetText("plain").GetStyle().align, Left);
        // An element with a count of three gives three spaces, one without a count gives one, and
        // the two paragraphs are joined by a line break.
        EXPECT_EQ(resourceManager.GetText("two").GetMarkup(), "one   two x\nsecond");
        // The style cell begins with a space element, which must not spoil the first key.
        EXPECT_EQ(resourceManager.GetText("two").GetStyle().align, Right);
        // A row that ends after its id still creates an entry, with an empty text, while the row
        // without an id creates none.
        EXPECT_EQ(Shown("empty"), "");
        EXPECT_TRUE(resourceManager.HasText("empty"));
        EXPECT_FALSE(resourceManager.HasText(""));
        EXPECT_EQ(Errors(), 0);
        resourceManager.ClearTexts();
    }

    // In the data row the repeated "skip" cell covers columns 2 to 4, so the next cell is column 5
    // and lines up with the header. Counting it once would put the text in column 3.
    ASSERT_TRUE(resourceManager.LoadTextTableOds(Write("repeated.xml", kOdsRepeated)));
    EXPECT_EQ(Shown("five"), "column five");
}

TEST_F(TextTables, XmlSpreadsheetIndexedColumns)
{
    ASSERT_TRUE(resourceManager.LoadTextTableXml(Write("t.xml", kXmlSpreadsheet)));
    EXPECT_EQ(Shown("indexed"), "column five");
    // The id arrives in the last cell of its row, after style and text, so it can be taken only
    // when the row has been read completely.
    EXPECT_EQ(Shown("replaced"), "after empty cells");
    EXPECT_EQ(resourceManager.GetText("replaced").GetStyle().align, Left);
    EXPECT_FALSE(resourceManager.HasText("no id"));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(TextTables, EachFormRefusesTheOther)
{
    // Covers a table of the other form, unfinished XML, an archive with unfinished content, a file
    // that is no archive, and absent files. Each returns false without logging an error, so a
    // caller can try one form after the other.
    EXPECT_FALSE(resourceManager.LoadTextTableOds(Write("t.xml", kXmlSpreadsheet)));
    EXPECT_FALSE(resourceManager.LoadTextTableXml(Write("content.xml", kOdsColumn4)));
    EXPECT_FALSE(resourceManager.LoadTextTableXml(Write("broken.xml", "<Workbook><Worksheet>")));
    EXPECT_FALSE(resourceManager.LoadTextTableOds(WriteOds("broken.ods", "<office:document-content>")));
    EXPECT_FALSE(resourceManager.LoadTextTableOds(Write("fake.ods", "not a zip")));
    EXPECT_FALSE(resourceManager.LoadTextTableOds(dir_ / "missing.ods"));
    EXPECT_FALSE(resourceManager.LoadTextTableXml(dir_ / "missing.xml"));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(TextTables, UnknownLanguageLoadsNothing)
{
    Core::LanguageSettings::SetLanguageName("Klingon");
    // Both tables are well formed and would load in English, so only the missing language column
    // makes them fail. Each attempt logs its own message, hence the count of two.
    EXPECT_FALSE(resourceManager.LoadTextTableXml(Write("t.xml", kXmlSpreadsheet)));
    EXPECT_FALSE(resourceManager.LoadTextTableOds(Write("content.xml", kOdsColumn4)));
    EXPECT_EQ(log_.Count("Unknown language Klingon"), 2);
    EXPECT_FALSE(resourceManager.HasText("indexed"));
    // The setting is global, and the script fixture further down does not choose a language
    // itself.
    Core::LanguageSettings::SetLanguageName("English");
}

TEST_F(TextTables, SecondLoadKeepsTheFirstTexts)
{
    const std::string path = Write("t.xml", kXmlSpreadsheet);
    ASSERT_TRUE(resourceManager.LoadTextTableXml(path));
    // A reference into the store is held across the second load. The same address afterwards shows
    // that the entry was not replaced, which would leave such references dangling.
    TText& first = resourceManager.GetText("indexed");
    // Loading the same table again succeeds although it adds nothing; the ids already present are
    // only logged.
    ASSERT_TRUE(resourceManager.LoadTextTableXml(path));
    EXPECT_EQ(&resourceManager.GetText("indexed"), &first);
    for (const char* id : {"indexed", "replaced", "dynamic"})
        EXPECT_EQ(log_.Count(std::string("Text resource '") + id + "' already loaded"), 1) << id;
}

TEST_F(TextTables, LoadInvalidatesDynamicTextsAndStepsTheLoad)
{
    int steps = 0;
    // The hook refers to a local counter, so it is removed before the test ends.
    Core::SetLoadStepHook([&steps] { ++steps; });
    TText shown("#temp:x#");
    // The first ToString brings the text up to date, so a later dirty mark can come only from the
    // load.
    shown.ToString();
    ASSERT_FALSE(shown.IsDirty());
    ASSERT_TRUE(resourceManager.LoadTextTableXml(Write("t.xml", kXmlSpreadsheet)));
    // The table has nothing to do with this text, yet a successful load marks it dirty all the
    // same.
    EXPECT_TRUE(shown.IsDirty());
    EXPECT_EQ(steps, 1);
    // A workbook without a worksheet is refused, and a refused load does not count as a step.
    EXPECT_FALSE(resourceManager.LoadTextTableXml(Write("bad.xml", "<Workbook/>")));
    EXPECT_EQ(steps, 1);
    Core::SetLoadStepHook(nullptr);
}

TEST_F(TextTables, ReferencesToTableTexts)
{
    ASSERT_TRUE(resourceManager.LoadTextTableXml(Write("t.xml", kXmlSpreadsheet)));
    // The value is set under the plain name, while the entry asks for "temp:name"; both lead to
    // the same property.
    game_.setProperty("name", "Ann");
    EXPECT_EQ(Shown("dynamic"), "Hi Ann");
    // The entry's markup goes in as it is, and its being dynamic carries over.
    TText including("[%dynamic%] [%indexed%]");
    // The inserted markup is not scanned again for properties, so its reference appears literally,
    // whereas the entry shown by itself gives "Hi Ann".
    EXPECT_EQ(including.ToString(), "[Hi #temp:name#] [column five]");
    EXPECT_TRUE(including.IsDynamic());
    TText plain("[%indexed%]");
    EXPECT_FALSE(plain.IsDynamic());
}

TEST_F(TextTables, SharedEntrySurvivesClearTexts)
{
    ASSERT_TRUE(resourceManager.LoadTextTableXml(Write("t.xml", kXmlSpreadsheet)));
    // The shared pointer keeps the entry alive when the store gives up its own share, so the
    // property change below still reaches it.
    const std::shared_ptr<TText> held = resourceManager.GetSharedText("dynamic");
    // An unknown id yields a reference to an empty text owned elsewhere than in the cleared
    // entries. After ClearTexts the same object answers for "dynamic" too, so this reference stays
    // valid.
    TText& empty = resourceManager.GetText("nowhere");
    resourceManager.ClearTexts();
    EXPECT_FALSE(resourceManager.HasText("dynamic"));
    game_.setProperty("name", "Bob");  // the held text is still listed, and alive
    EXPECT_EQ(held->ToString(), "Hi Bob");
    EXPECT_EQ(&resourceManager.GetText("dynamic"), &empty);
    EXPECT_EQ(log_.Count("Not found text: dynamic"), 1);
    EXPECT_EQ(log_.Count("Not found text: nowhere"), 1);
}

// Calls the loading functions from scripts. Run gives the error message of a script, or an empty
// string when it succeeded. The tables here are read by their English column, so that language has
// to be in force.
class TextTableScripts : public BindTest {
protected:
    void SetUp() override { RegisterTextTableScriptFunctions(L); }
    void TearDown() override { resourceManager.ClearTexts(); }

    testsupport::TempFolder dir_{"vantorel-tables-"};
    guitest::LogCapture log_;
};

TEST_F(TextTableScripts, LoadTextTriesTheArchiveThenTheFileInBothForms)
{
    const testsupport::TempFolder& dir = dir_;
    // No a.xml exists, so the script's first call can succeed only through the archive that shares
    // its stem.
    ASSERT_TRUE(sampledata::WriteZip(dir / "a.ods", {{"content.xml", kOdsColumn4}}));
    // This table differs from the one in the archive: "five" can come only from the plain file and
    // "plain" only from the archive.
    std::ofstream(dir / "content.xml") << kOdsRepeated;
    std::ofstream(dir / "b.xml") << kXmlSpreadsheet;
    const auto quoted = [](const std::string& path) { return "'" + path + "'"; };
    ASSERT_EQ(Run("archive = LoadText(" + quoted(dir / "a.xml") + ")\n" +
                  "plain = LoadText(" + quoted(dir / "content.xml") + ")\n" +
                  "xml = LoadText(" + quoted(dir / "b.xml") + ")\n" +
                  "missing = LoadText(" + quoted(dir / "c.xml") + ")"),
              "");
    EXPECT_TRUE(Get<bool>("archive"));
    EXPECT_TRUE(Get<bool>("plain"));
    EXPECT_TRUE(Get<bool>("xml"));
    // A file that does not exist gives false and raises no script error.
    EXPECT_FALSE(Get<bool>("missing"));
    EXPECT_TRUE(resourceManager.HasText("plain"));
    EXPECT_TRUE(resourceManager.HasText("five"));
    EXPECT_TRUE(resourceManager.HasText("indexed"));
    EXPECT_EQ(log_.Count("ERROR"), 0);

    ASSERT_EQ(Run("ClearTexts()"), "");
    EXPECT_FALSE(resourceManager.HasText("plain"));
    // A number is refused with a script error and is not converted to a file name.
    EXPECT_NE(Run("LoadText(3)"), "");
}

TEST_F(TextTableScripts, ShortPathsNameNoArchive)
{
    const std::filesystem::path saved = std::filesystem::current_path();
    // Relative names are needed here, because the folder's full path would make every name long.
    std::filesystem::current_path(dir_.Path());
    std::ofstream("ab") << kOdsRepeated;
    // This is the name that would result from cutting "ab" down to nothing and adding the
    // extension. Its entry "plain" must stay absent, which shows that a path too short to carry an
    // extension does not lead to this archive.
    ASSERT_TRUE(sampledata::WriteZip(".ods", {{"content.xml", kOdsColumn4}}));
    EXPECT_EQ(Run("short = LoadText('ab')"), "");
    // The working directory belongs to the whole process, so it is put back before the results are
    // checked.
    std::filesystem::current_path(saved);
    EXPECT_TRUE(Get<bool>("short"));
    EXPECT_TRUE(resourceManager.HasText("five"));
    EXPECT_FALSE(resourceManager.HasText("plain"));
}

TEST_F(TextTableScripts, SampleTableInBothForms)
{
    // The same expectations run against both forms, so the two sample files have to be kept in
    // step.
    for (const char* name : {"/Texts.xml", "/Texts.ods"}) {
        SCOPED_TRACE(name);
        const std::string path = std::string(VANTOREL_SAMPLE_DIR) + name;
        if (std::string(name) == "/Texts.xml")
            ASSERT_TRUE(resourceManager.LoadTextTableXml(path));
        else
            ASSERT_TRUE(resourceManager.LoadTextTableOds(path));
        EXPECT_EQ(resourceManager.GetText("PAUSED").GetStyle().font, "StartLevel");
        EXPECT_EQ(resourceManager.GetText("SampleReference").ToString(), "Welcome to Vantorel");
        EXPECT_TRUE(resourceManager.GetText("SampleGreeting").IsDynamic());
        EXPECT_EQ(resourceManager.GetText("SampleParagraph").GetStyle().align, Width);
        // The paragraph break of the cell must arrive as a line break in the markup.
        EXPECT_NE(resourceManager.GetText("SampleParagraph").GetMarkup().find("\nGood luck!"), std::string::npos);
        EXPECT_EQ(resourceManager.GetText("SampleColoredWord").ToString(), "The golden key");
        EXPECT_EQ(log_.Count("ERROR"), 0);
        // Without this the second form would be checked against the texts of the first.
        resourceManager.ClearTexts();
    }
    Core::LanguageSettings::SetLanguageName("Russian");
    // The name ends in .xml, but this loader takes the archive beside it.
    ASSERT_TRUE(resourceManager.LoadTextTableOds(std::string(VANTOREL_SAMPLE_DIR) + "/Texts.xml"));
    // The column is chosen while loading, so the stored text remains Russian after the language is
    // switched back.
    Core::LanguageSettings::SetLanguageName("English");
    EXPECT_EQ(resourceManager.GetText("PAUSED").ToString(), "ПАУЗА");
}

}  // namespace
