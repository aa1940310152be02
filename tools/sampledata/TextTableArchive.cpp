/*
 * Turns the first sheet of an XML Spreadsheet file into an OpenDocument spreadsheet.
 * WriteSampleTextTable reads the cells into memory with ReadXmlSpreadsheetCells and passes them to
 * WriteOdsTextTable, which lets OdsContent build the XML text and WriteZip pack it. No state is
 * kept between calls; a failure travels up as an empty table or as false and ends in a count of 1.
 */
#include "TextTableArchive.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "ZipWriter.h"

namespace sampledata {

namespace {

std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// One paragraph: a space run keeps its first space as text and the others as "text:s".
std::string Paragraph(const std::string& text)
{
    std::string out = "<text:p>";
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t spaces = text.find_first_not_of(' ', i);
        const std::size_t runEnd = spaces == std::string::npos ? text.size() : spaces;
        if (runEnd > i) {
            const std::size_t run = runEnd - i;
            // Plain spaces at the start of a paragraph would be dropped by a reader, so there the
            // whole run goes into "text:s". "a", three spaces and "b" give one plain space and a
            // count of 2; two leading spaces give a count of 2 and no plain one.
            if (i > 0)
                out += ' ';
            const std::size_t rest = i > 0 ? run - 1 : run;
            if (rest == 1)
                out += "<text:s/>";
            else if (rest > 1)
                out += "<text:s text:c=\"" + std::to_string(rest) + "\"/>";
            i = runEnd;
            continue;
        }
        // The last word has no space after it: find returns npos, which min cuts to the text's
        // end, and the loop stops there.
        const std::size_t wordEnd = std::min(text.find(' ', i), text.size());
        out += Escaped(text.substr(i, wordEnd - i));
        i = wordEnd;
    }
    return out + "</text:p>";
}

}  // namespace

std::string OdsContent(const TextTableCells& cells)
{
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\">"
        "<office:body><office:spreadsheet><table:table table:name=\"Texts\">\n";
    for (const std::vector<std::string>& row : cells) {
        xml += "<table:table-row>";
        for (const std::string& cell : row) {
            xml += "<table:table-cell office:value-type=\"string\">";
            // Empty pieces count too: an empty cell gets one empty paragraph, and "a" with a line
            // feed after it gets two, the second empty.
            std::size_t start = 0;
            while (true) {
                const std::size_t end = cell.find('\n', start);
                xml += Paragraph(cell.substr(start, end == std::string::npos ? std::string::npos : end - start));
                if (end == std::string::npos)
                    break;
                start = end + 1;
            }
            xml += "</table:table-cell>";
        }
        xml += "</table:table-row>\n";
    }
    return xml + "</table:table></office:spreadsheet></office:body></office:document-content>\n";
}

bool WriteOdsTextTable(const std::string& path, const TextTableCells& cells)
{
    return WriteZip(path, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                           {"content.xml", OdsContent(cells)}});
}

TextTableCells ReadXmlSpreadsheetCells(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The parser needs a terminating zero. A file that cannot be opened leaves just this zero,
    // hence no "Workbook" and no rows.
    bytes.push_back('\0');
    TextTableCells cells;
    try {
        rapidxml::xml_document<char> document;
        // Parsing works inside the buffer and the nodes point into it, so bytes must outlive the
        // document; the texts are copied out below.
        document.parse<0>(bytes.data());
        const auto* workbook = document.first_node("Workbook");
        const auto* sheet = workbook ? workbook->first_node("Worksheet") : nullptr;
        const auto* table = sheet ? sheet->first_node("Table") : nullptr;
        for (const auto* row = table ? table->first_node("Row") : nullptr; row; row = row->next_sibling("Row")) {
            std::vector<std::string> texts;
            for (const auto* cell = row->first_node("Cell"); cell; cell = cell->next_sibling("Cell")) {
                // "ss:Index" is a column counted from 1 and stands where empty cells were left
                // out. With one text read and index 4, the row grows to 3 texts and this cell
                // becomes the fourth. Indexes that would not move forward, or from 1000 up, are
                // ignored.
                if (const auto* index = cell->first_attribute("ss:Index")) {
                    const std::size_t column = std::stoul(index->value());
                    if (column > texts.size() + 1 && column < 1000)
                        texts.resize(column - 1);
                }
                const auto* data = cell->first_node("Data");
                // A cell without "Data" still adds an empty text, so the cells after it keep their
                // columns.
                texts.push_back(data ? std::string(data->value(), data->value_size()) : std::string());
            }
            cells.push_back(std::move(texts));
        }
    } catch (const std::exception&) {
        // A parse error or an index that is not a number also discards the rows already read, so
        // callers never get part of a table.
        return {};
    }
    return cells;
}

int WriteSampleTextTable(const std::string& root)
{
    const TextTableCells texts = ReadXmlSpreadsheetCells(root + "/Texts.xml");
    // A sheet without rows counts as a failure like an unreadable one, and "Texts.ods" is then
    // left as it was.
    if (!texts.empty() && WriteOdsTextTable(root + "/Texts.ods", texts))
        return 0;
    std::fprintf(stderr, "sampledata: cannot write %s/Texts.ods\n", root.c_str());
    return 1;
}

}  // namespace sampledata
