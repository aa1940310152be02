#pragma once

#include <cstddef>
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

// The one way to parse a TinyXML document from a text: TinyXML steps over a
// multi-byte character whole, also over the zero that ends a text cut inside
// one, so it is never handed a bare buffer. Reads the `length` bytes up to
// their first zero byte, from a copy followed by enough zeros for the longest
// character. Like TiXmlDocument::Parse, it adds to what the document holds.
// Returns true when the text parsed (document.Error() is false).
bool ParsePaddedText(::TiXmlDocument& document, const char* text, std::size_t length,
                     TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);
inline bool ParsePaddedText(::TiXmlDocument& document, const std::string& text,
                            TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING)
{
    return ParsePaddedText(document, text.data(), text.size(), encoding);
}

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
