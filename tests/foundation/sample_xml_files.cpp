// Every XML file of the sample installation parses whole: files that several
// branches add to (resource lists, scenes, effects) break by a misplaced block
// and then silently lose everything in them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "foundation/XmlDocument.h"

namespace {

TEST(SampleXmlFiles, EveryFileParsesToItsEnd)
{
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(VANTOREL_SAMPLE_DIR)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".xml")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.empty())
            continue;
        ++files;
        TiXmlDocument document;
        EXPECT_TRUE(Xml::ParsePaddedText(document, text))
            << entry.path().string() << ": " << document.ErrorDesc() << " at row " << document.ErrorRow();
        // TinyXML reads on past the root; the stricter readers stop there.
        int roots = 0;
        for (const TiXmlElement* e = document.FirstChildElement(); e; e = e->NextSiblingElement())
            ++roots;
        EXPECT_EQ(roots, 1) << entry.path().string();
    }
    EXPECT_GT(files, 100);
}

}  // namespace
