#pragma once
// How the field reads its settings files: the fast reader over the whole file
// with a closing zero byte, or the engine's document loader for optional files
// (looked for first, so a missing one shows no box). Skipped entries get one
// log line naming the file.

#include <memory>
#include <string>

#include <rapidxml/rapidxml.hpp>

#include "foundation/XmlDocument.h"

namespace FieldXml {

// A parsed file; the document points into the text, so both live together.
struct RapidFile {
    std::unique_ptr<char[]> text;
    rapidxml::xml_document<char> document;
    const rapidxml::xml_node<char>* Root() const { return document.first_node(); }
};

// Null for a missing file (one log line) or one that does not parse (one log
// line with the reader's complaint).
std::unique_ptr<RapidFile> ReadRapid(const std::string& fileName);

// Null when the file is in no pack and not on disk (one log line, no box) or
// does not parse (the loader's report).
std::unique_ptr<Xml::TiXmlDocument> LoadOptional(const std::string& fileName);

// "<file>: <what> skipped, <why>".
void LogSkipped(const std::string& fileName, const std::string& what, const std::string& why);

}  // namespace FieldXml
