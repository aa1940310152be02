/*
 * Reads the whole file and parses it in place; root_ stays null if either stage fails.
 */
#include "foundation/RapidFileDocument.h"

#include "foundation/FileAccess.h"
#include "foundation/Log.h"

namespace Xml {

RapidFileDocument::RapidFileDocument(const std::string& fileName)
{
    int size = 0;
    text_ = ReadWholeFile(fileName, &size, 1);
    if (!text_)
        return;
    char* start = text_.get();
    if (size >= 3 && static_cast<unsigned char>(start[0]) == 0xEF && static_cast<unsigned char>(start[1]) == 0xBB &&
        static_cast<unsigned char>(start[2]) == 0xBF)
        start += 3;
    try {
        document_.parse<0>(start);
    } catch (const rapidxml::parse_error&) {
        LogError(fileName + ": Error while parsing XML-file");
        // Parsing may stop midway, so this drops the nodes already built.
        document_.clear();
        return;
    }
    // With flags 0 RapidXML makes no nodes for the declaration or comments.
    root_ = document_.first_node();
}

}  // namespace Xml
