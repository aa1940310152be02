#pragma once

// Declarations of the XML node types the value types read from, so that
// their headers need not pull in the XML libraries.
class TiXmlElement;

namespace rapidxml {
template <class Ch> class xml_node;
}
