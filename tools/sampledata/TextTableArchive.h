#pragma once

#include <string>
#include <vector>

namespace sampledata {

// Rows of cells; a cell's text may hold line feeds.
using TextTableCells = std::vector<std::vector<std::string>>;

// The "content.xml" of an OpenDocument spreadsheet holding the cells: a line
// feed starts a new paragraph and runs of spaces are written as "text:s".
std::string OdsContent(const TextTableCells& cells);

// The ".ods" archive of the cells.
bool WriteOdsTextTable(const std::string& path, const TextTableCells& cells);

// The sample installation's "Texts.ods", from its "Texts.xml"; the number of
// files that could not be written.
int WriteSampleTextTable(const std::string& root);

// The cells of the first sheet of an XML Spreadsheet file; empty when it cannot be read.
TextTableCells ReadXmlSpreadsheetCells(const std::string& path);

}  // namespace sampledata
