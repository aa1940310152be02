/*
 * Loads XML settings through two different parsers. A failure ends in a log line and a null
 * result, so a caller can go on with its defaults; a result that is not null has a root element.
 */
#include "game/field/FieldXml.h"

#include "foundation/FileAccess.h"
#include "foundation/Log.h"
#include "foundation/XmlAttributes.h"

namespace FieldXml {

std::unique_ptr<RapidFile> ReadRapid(const std::string& fileName)
{
    auto file = std::make_unique<RapidFile>();
    int size = 0;
    file->text = ReadWholeFile(fileName, &size, 1);
    if (!file->text) {
        LogError(fileName + " not found; its field settings keep their defaults");
        return nullptr;
    }
    try {
        // The parser writes string terminators into this buffer, so the text must be writable and
        // must stay with the document.
        file->document.parse<0>(file->text.get());
    } catch (const rapidxml::parse_error& error) {
        LogError(fileName + " does not parse (" + error.what() + "); its field settings keep their defaults");
        return nullptr;
    }
    // A text without any element, such as an empty one, parses without an error and is caught only
    // here.
    if (!file->Root()) {
        LogError(fileName + " has no root element; its field settings keep their defaults");
        return nullptr;
    }
    return file;
}

std::unique_ptr<Xml::TiXmlDocument> LoadOptional(const std::string& fileName)
{
    if (!ResourceFileExists(fileName)) {
        LogError(fileName + " not found; its field settings keep their defaults");
        return nullptr;
    }
    auto document = Xml::LoadDocument(fileName);
    if (!document || document->Error() || !document->RootElement()) {
        LogError(fileName + " could not be read; its field settings keep their defaults");
        return nullptr;
    }
    return document;
}

void LogSkipped(const std::string& fileName, const std::string& what, const std::string& why)
{
    LogError(fileName + ": " + what + " skipped, " + why);
}

}  // namespace FieldXml
