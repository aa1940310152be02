#include "game/decorations/KeptRyushka.h"

#include <string>

#include "foundation/Log.h"

namespace {

using Node = rapidxml::xml_node<char>;

// The writer escapes these in an attribute's name, and the reader does not
// turn them back: such a name would grow with every save.
bool IsWritableName(const std::string& name)
{
    for (const char c : name)
        if (c == '&' || c == '<' || c == '>' || c == '"' || c == '\'' || static_cast<unsigned char>(c) < 32)
            return false;
    return !name.empty();
}

std::unique_ptr<TiXmlElement> Copy(const Node& node)
{
    auto element = std::make_unique<TiXmlElement>(std::string(node.name(), node.name_size()));
    for (const rapidxml::xml_attribute<char>* a = node.first_attribute(); a; a = a->next_attribute()) {
        const std::string name(a->name(), a->name_size());
        if (!IsWritableName(name)) {
            LogError(element->ValueStr() + ": the attribute \"" + name + "\" has no writable name and is not kept");
            continue;
        }
        element->SetAttribute(name, std::string(a->value(), a->value_size()));
    }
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
