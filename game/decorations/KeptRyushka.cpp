#include "game/decorations/KeptRyushka.h"

#include <string>

namespace {

using Node = rapidxml::xml_node<char>;

std::unique_ptr<TiXmlElement> Copy(const Node& node)
{
    auto element = std::make_unique<TiXmlElement>(std::string(node.name(), node.name_size()));
    for (const rapidxml::xml_attribute<char>* a = node.first_attribute(); a; a = a->next_attribute())
        element->SetAttribute(std::string(a->name(), a->name_size()), std::string(a->value(), a->value_size()));
    for (const Node* child = node.first_node(); child; child = child->next_sibling()) {
        if (child->type() == rapidxml::node_element) {
            element->LinkEndChild(Copy(*child).release());
        } else if (child->type() == rapidxml::node_data || child->type() == rapidxml::node_cdata) {
            // The writer indents texts beside child elements: kept without
            // their outer blanks, so saving again changes nothing.
            std::string value(child->value(), child->value_size());
            const std::size_t first = value.find_first_not_of(" \t\r\n");
            if (first == std::string::npos)
                continue;
            value = value.substr(first, value.find_last_not_of(" \t\r\n") - first + 1);
            element->LinkEndChild(new TiXmlText(value));
        }
    }
    return element;
}

}  // namespace

KeptRyushka::KeptRyushka(const Node& element) : Ryushka(element), kept(Copy(element)) {}

void KeptRyushka::Save(TiXmlElement& parent) const
{
    if (kept)
        parent.InsertEndChild(*kept);
}
