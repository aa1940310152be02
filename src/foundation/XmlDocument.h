#pragma once

#include <string>

#include <tinyxml.h>

// TinyXML's document model in the engine's namespace; documents are loaded
// through the engine's file layer (tar packs, language folder, disk).
namespace Xml {

using ::TiXmlAttribute;
using ::TiXmlBase;
using ::TiXmlComment;
using ::TiXmlDeclaration;
using ::TiXmlElement;
using ::TiXmlEncoding;
using ::TiXmlHandle;
using ::TiXmlNode;
using ::TiXmlText;
using ::TiXmlUnknown;

class TiXmlDocument : public ::TiXmlDocument {
public:
    using ::TiXmlDocument::TiXmlDocument;

    // Clears the document, takes the name as its value and reads the file: the
    // packs, then the localised name, then the name (CR LF read as LF). A
    // missing file shows the box "File not found"; a file that does not parse,
    // the box "XML". Returns true when the document was read and parsed.
    // These hide TinyXML's own loaders.
    bool LoadFile(const char* fileName, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);
    // The same with the document's value as the file name.
    bool LoadFile(TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);
};

}  // namespace Xml
