// A layered picture's description: every piece read, the bounds covering them.

#include <tinyxml.h>

#include "foundation/XmlDocument.h"
#include "fuzz/FuzzSupport.h"
#include "render/LayeredPicture.h"

// Parses the input as XML, builds a picture from the root element, which is null when the input
// holds none, and checks each piece's texture and position.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Xml::TiXmlDocument document;
    Xml::ParsePaddedText(document, reinterpret_cast<const char*>(data), size);
    LayeredPicture picture(document.RootElement());
    for (const auto& piece : picture.GetPieces()) {
        FUZZ_CHECK(piece->texture != nullptr);
        const IRect r = piece->Rect();
        const IRect b = picture.GetBounds();
        // Only the left and top edges are compared.
        FUZZ_CHECK(b.x <= r.x && b.y <= r.y);
    }
    return 0;
}
