#pragma once

#include <string>
#include <vector>

// Readers of the two spreadsheet forms of text tables: one row per text, the
// id in column 1, the style text in column 2 and one column per language,
// found by its header cell in the first row.

struct TextTableRow {
    std::string id;
    std::string style;
    std::string markup;
};

// Parse the zero-terminated XML in place (RapidXML); its parse errors are
// thrown. False when the expected elements are missing, or when no header cell
// holds the language ("Unknown language " is logged then). Rows with an empty
// id are left out.
bool ReadOdsTextTable(char* content, const std::string& language, std::vector<TextTableRow>& rows);
bool ReadXmlSpreadsheetTextTable(char* content, const std::string& language, std::vector<TextTableRow>& rows);
