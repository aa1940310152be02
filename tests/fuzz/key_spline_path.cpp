// Faerie flight paths: "point" children of a RapidXML element, then sampled.

#include <rapidxml/rapidxml.hpp>
#include <vector>

#include "foundation/KeySplinePath.h"
#include "fuzz/FuzzSupport.h"

// Parses the input as XML, loads a path from its first node and samples it inside and beyond 0 to
// 1.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<char> text(data, data + size);
    // RapidXML parses in place, up to a terminating zero.
    text.push_back('\0');
    rapidxml::xml_document<char> document;
    try {
        document.parse<0>(text.data());
    } catch (const rapidxml::parse_error&) {
        return 0;
    }
    KeySplinePath path;
    // Empty input parses without error, so the node can be null here.
    path.Load(document.first_node());
    FUZZ_CHECK(path.X().Keys().size() == path.Y().Keys().size());
    for (float t : {-1.0f, 0.0f, 0.5f, 1.0f, 100.0f})
        path.ValueAt(t);
    return 0;
}
