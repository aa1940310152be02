/*
 * Reads text tables from two spreadsheet XML forms into rows of id, style and markup. Both readers
 * find the first sheet's table, locate the language's column in its first row, then walk the
 * remaining rows while tracking each cell's column, because the files may leave columns implicit.
 * They differ in how: OpenDocument cells carry a repeat count, while the other form's cells may
 * name their own index. The tree points into the caller's buffer, but the rows hold copies and
 * outlast it. Rows are appended, and nothing is added before the language is found.
 */
#include "gui/TextTable.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <climits>
#include <cstring>

#include "foundation/Log.h"
#include "foundation/NumberText.h"

namespace {

using Node = rapidxml::xml_node<char>;

bool NameIs(const Node* node, const char* name)
{
    // Lengths are compared first, so memcmp stays within the node's name and a mere prefix does
    // not match.
    const std::size_t length = std::strlen(name);
    return node->name_size() == length && std::memcmp(node->name(), name, length) == 0;
}

// For an element, RapidXML gives the text of its first data child, so later pieces of mixed
// content are not included.
std::string ValueOf(const Node* node) { return std::string(node->value(), node->value_size()); }

void LogUnknownLanguage(const std::string& language) { LogError("Unknown language " + language); }

// --- OpenDocument -------------------------------------------------------------------------

// Columns a cell stands for: its repeat count, at least 1.
long long CellColumns(const Node* cell)
{
    const rapidxml::xml_attribute<char>* repeated = cell->first_attribute("table:number-columns-repeated");
    if (repeated == nullptr)
        return 1;
    // A count of 0 or less is taken as 1, so the column moves forward at each cell.
    return std::max(1, StringToInt(std::string(repeated->value(), repeated->value_size())));
}

// The first part of the first paragraph; with lastAfterSpace, the paragraph's
// last part when the first is a space run.
std::string FirstPartText(const Node* cell, bool lastAfterSpace)
{
    const Node* paragraph = cell->first_node("text:p");
    if (paragraph == nullptr)
        return std::string();
    const Node* part = paragraph->first_node();
    if (part == nullptr)
        return std::string();
    // A paragraph of a space run followed by "bold" yields "bold"; when the run is the only part,
    // it is also the last one and the result is empty.
    if (lastAfterSpace && part->type() == rapidxml::node_element && NameIs(part, "text:s"))
        part = paragraph->last_node();
    return ValueOf(part);
}

// Joins the cell's paragraphs with line breaks and writes space runs out as spaces: "a", a run
// with count 3 and "b" become "a   b". A run without a count is one space.
std::string CellMarkup(const Node* cell)
{
    std::string markup;
    bool first = true;
    for (const Node* paragraph = cell->first_node("text:p"); paragraph; paragraph = paragraph->next_sibling("text:p")) {
        // Tested by a flag rather than by an empty markup, so an empty first paragraph still gives
        // its line break.
        if (!first)
            markup += '\n';
        first = false;
        for (const Node* part = paragraph->first_node(); part; part = part->next_sibling()) {
            if (part->type() == rapidxml::node_element && NameIs(part, "text:s")) {
                const rapidxml::xml_attribute<char>* count = part->first_attribute("text:c");
                const int spaces = count ? StringToInt(std::string(count->value(), count->value_size())) : 1;
                // A space run longer than any text is damage, not layout.
                markup.append(static_cast<std::size_t>(std::clamp(spaces, 0, 4096)), ' ');
            } else {
                markup += ValueOf(part);
            }
        }
    }
    return markup;
}

}  // namespace

bool ReadOdsTextTable(char* content, const std::string& language, std::vector<TextTableRow>& rows)
{
    rapidxml::xml_document<char> document;
    document.parse<0>(content);
    // With these parse flags the XML declaration and comments are not in the tree, so the first
    // node is the root element.
    const Node* root = document.first_node();
    if (root == nullptr || !NameIs(root, "office:document-content"))
        return false;
    const Node* body = root->first_node("office:body");
    const Node* sheet = body ? body->first_node("office:spreadsheet") : nullptr;
    const Node* table = sheet ? sheet->first_node("table:table") : nullptr;
    const Node* header = table ? table->first_node("table:table-row") : nullptr;
    if (header == nullptr)
        return false;

    // Columns count from 1, which leaves 0 to mean that the language was not found.
    long long languageColumn = 0;
    long long column = 1;
    for (const Node* cell = header->first_node("table:table-cell"); cell;
         cell = cell->next_sibling("table:table-cell")) {
        if (FirstPartText(cell, false) == language) {
            languageColumn = column;
            break;
        }
        // With an id cell, an empty cell repeated twice and then "en", the columns are 1, 2 and 4,
        // so the language column is 4.
        column += CellColumns(cell);
    }
    if (languageColumn == 0) {
        LogUnknownLanguage(language);
        return false;
    }

    for (const Node* row = header->next_sibling("table:table-row"); row; row = row->next_sibling("table:table-row")) {
        TextTableRow entry;
        column = 1;
        for (const Node* cell = row->first_node("table:table-cell"); cell && column <= languageColumn;
             cell = cell->next_sibling("table:table-cell")) {
            // A cell covers columns from column up to but not including end, and fills each field
            // whose column lies in that range. With the language in column 4, a cell at 2 repeated
            // 3 times has end 5 and gives both the style and the markup.
            const long long end = column + CellColumns(cell);  // one past the last column it stands for
            if (column <= 1 && 1 < end)
                entry.id = FirstPartText(cell, false);
            if (column <= 2 && 2 < end)
                entry.style = FirstPartText(cell, true);
            if (column <= languageColumn && languageColumn < end)
                entry.markup = CellMarkup(cell);
            column = end;
        }
        if (!entry.id.empty())
            rows.push_back(std::move(entry));
    }
    return true;
}

bool ReadXmlSpreadsheetTextTable(char* content, const std::string& language, std::vector<TextTableRow>& rows)
{
    rapidxml::xml_document<char> document;
    document.parse<0>(content);
    const Node* workbook = document.first_node("Workbook");
    const Node* sheet = nullptr;
    if (workbook) {
        sheet = workbook->first_node("ss:Worksheet");
        // RapidXML does not resolve namespaces, so the prefixed and the plain name have to be
        // looked up separately.
        if (sheet == nullptr)
            sheet = workbook->first_node("Worksheet");
    }
    const Node* table = sheet ? sheet->first_node("Table") : nullptr;
    const Node* header = table ? table->first_node("Row") : nullptr;
    if (header == nullptr)
        return false;

    // Each cell is the column after the previous one unless "ss:Index" names it.
    const auto nextColumn = [](const Node* cell, long long previous) {
        const rapidxml::xml_attribute<char>* index = cell->first_attribute("ss:Index");
        return index ? static_cast<long long>(StringToInt(std::string(index->value(), index->value_size())))
                     : previous + 1;
    };

    // An index read from the file may be any int, 0 and negatives included, so the "not found"
    // value lies outside that range.
    long long languageColumn = LLONG_MIN;
    long long column = 0;
    for (const Node* cell = header->first_node("Cell"); cell; cell = cell->next_sibling("Cell")) {
        // Cells without an index after one at 5 go on at 6. The column is updated before the data
        // is looked at, so a cell without data still takes its place.
        column = nextColumn(cell, column);
        const Node* data = cell->first_node("Data");
        if (data && ValueOf(data) == language) {
            languageColumn = column;
            break;
        }
    }
    if (languageColumn == LLONG_MIN) {
        LogUnknownLanguage(language);
        return false;
    }

    for (const Node* row = header->next_sibling("Row"); row; row = row->next_sibling("Row")) {
        TextTableRow entry;
        column = 0;
        // The whole row is read, as an index may name any column; if two cells with data name the
        // same one, the later wins.
        for (const Node* cell = row->first_node("Cell"); cell; cell = cell->next_sibling("Cell")) {
            column = nextColumn(cell, column);
            const Node* data = cell->first_node("Data");
            if (data == nullptr)
                continue;
            if (column == 1)
                entry.id = ValueOf(data);
            if (column == 2)
                entry.style = ValueOf(data);
            if (column == languageColumn)
                entry.markup = ValueOf(data);
        }
        if (!entry.id.empty())
            rows.push_back(std::move(entry));
    }
    return true;
}
