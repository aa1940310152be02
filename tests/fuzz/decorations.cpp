// A decoration made from the input's element, written back, read again and
// written again: any bytes are made or refused, and what is made writes an
// element that reads back into the same element.

#include <cstring>
#include <vector>

#include <rapidxml/rapidxml.hpp>
#include <tinyxml.h>

#include "foundation/Log.h"
#include "fuzz/FuzzSupport.h"
#include "game/decorations/Ryushka.h"

namespace {

std::string Written(const Ryushka& decoration)
{
    TiXmlElement list("Ryushki");
    decoration.Save(list);
    TiXmlPrinter printer;
    printer.SetStreamPrinting();
    list.Accept(&printer);
    return printer.Str();
}

// The first element of the list (or of the text), made into a decoration.
std::shared_ptr<Ryushka> Made(std::vector<char>& text, bool inList)
{
    rapidxml::xml_document<char> document;
    try {
        document.parse<0>(text.data());
    } catch (const rapidxml::parse_error&) {
        return nullptr;
    }
    const rapidxml::xml_node<char>* element = document.first_node();
    if (element && inList)
        element = element->first_node();
    while (element && element->type() != rapidxml::node_element)
        element = element->next_sibling();
    return element ? CreateRyushka(*element) : nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::WriteWorkFile("decoration.xml", std::string());
    std::vector<char> text(data, data + size);
    text.push_back('\0');
    const std::shared_ptr<Ryushka> first = Made(text, false);
    if (!first)
        return 0;
    const std::string once = Written(*first);
    std::vector<char> again(once.begin(), once.end());
    again.push_back('\0');
    const std::shared_ptr<Ryushka> second = Made(again, true);
    FUZZ_CHECK(second);
    const std::string twice = Written(*second);
    std::vector<char> third(twice.begin(), twice.end());
    third.push_back('\0');
    const std::shared_ptr<Ryushka> last = Made(third, true);
    FUZZ_CHECK(last);
    const std::string thrice = Written(*last);
    if (thrice != twice)
        std::fprintf(stderr, "written:\n%s\nread and written again:\n%s\n", twice.c_str(), thrice.c_str());
    FUZZ_CHECK(thrice == twice);
    return 0;
}
