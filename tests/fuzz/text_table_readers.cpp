// Text tables as they come from the installation: the input is read as an
// OpenDocument "content.xml" and as an XML Spreadsheet, in two languages.

#include <rapidxml/rapidxml.hpp>

#include <vector>

#include "fuzz/FuzzSupport.h"
#include "gui/TextTable.h"

namespace {

void Read(bool (*reader)(char*, const std::string&, std::vector<TextTableRow>&), const std::string& input,
          const std::string& language)
{
    std::vector<char> bytes(input.begin(), input.end());
    bytes.push_back('\0');
    std::vector<TextTableRow> rows;
    try {
        if (!reader(bytes.data(), language, rows))
            FUZZ_CHECK(rows.empty());
    } catch (const rapidxml::parse_error&) {
        return;
    }
    for (const TextTableRow& row : rows)
        FUZZ_CHECK(!row.id.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = fuzz::Bytes(data, size);
    for (const char* language : {"English", "Russian"}) {
        Read(&ReadOdsTextTable, input, language);
        Read(&ReadXmlSpreadsheetTextTable, input, language);
    }
    return 0;
}
