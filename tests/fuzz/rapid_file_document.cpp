// A whole XML file read through the RapidXML document, as the bytes are and
// again after a UTF-8 signature: it parses or stays empty, and never throws.

#include "foundation/RapidFileDocument.h"
#include "fuzz/FuzzSupport.h"

namespace {

void Walk(const rapidxml::xml_node<char>* node, int depth)
{
    for (const rapidxml::xml_node<char>* child = node->first_node(); child && depth < 64;
         child = child->next_sibling()) {
        for (const rapidxml::xml_attribute<char>* a = child->first_attribute(); a; a = a->next_attribute())
            FUZZ_CHECK(a->name() != nullptr && a->value() != nullptr);
        Walk(child, depth + 1);
    }
}

void Check(const std::string& bytes)
{
    Xml::RapidFileDocument document(fuzz::WriteWorkFile("doc.xml", bytes));
    if (document.IsLoaded()) {
        FUZZ_CHECK(document.Root()->type() == rapidxml::node_element);
        Walk(document.Root(), 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes = fuzz::Bytes(data, size);
    Check(bytes);
    Check("\xEF\xBB\xBF" + bytes);
    return 0;
}
