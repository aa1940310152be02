// XML read with RapidXML: every attribute of every element read by every
// typed reader, and the points and colours read from elements. The values are
// copied into buffers of exactly their size, with no zero byte behind them, so
// a reader that reads past a value is a sanitizer's finding.

#include <rapidxml/rapidxml.hpp>

#include <cmath>
#include <deque>

#include "foundation/Color.h"
#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "foundation/NumberText.h"
#include "foundation/XmlAttributes.h"
#include "fuzz/FuzzSupport.h"

namespace {

using Node = rapidxml::xml_node<char>;

constexpr int kMaxElements = 256;
constexpr const char* kMissing = "attribute-no-document-has";

bool SameFloat(float a, float b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

// The element again, its attribute names and values in exact buffers.
class ExactCopy {
public:
    ExactCopy(rapidxml::xml_document<char>& document, const Node& original) : node_(document.allocate_node(rapidxml::node_element))
    {
        for (const auto* a = original.first_attribute(); a; a = a->next_attribute()) {
            const std::vector<char>& name = Keep(a->name(), a->name_size());
            const std::vector<char>& value = Keep(a->value(), a->value_size());
            node_->append_attribute(document.allocate_attribute(name.data(), value.data(), name.size(), value.size()));
        }
    }
    const Node* node() const { return node_; }

private:
    const std::vector<char>& Keep(const char* text, std::size_t size)
    {
        return buffers_.emplace_back(text, text + size);
    }

    Node* node_;
    std::deque<std::vector<char>> buffers_;
};

void CheckAttribute(const Node* node, const char* name)
{
    FUZZ_CHECK(Xml::RapidHasAttr(node, name));
    // The first attribute of that name is the one read.
    const auto* first = node->first_attribute(name);
    const std::string value(first->value(), first->value_size());
    FUZZ_CHECK(Xml::RapidReadString(node, name) == value);
    FUZZ_CHECK(Xml::RapidReadStringOr(node, name, "fallback") == value);
    FUZZ_CHECK(Xml::RapidReadInt(node, name) == StringToInt(value));
    FUZZ_CHECK(Xml::RapidReadIntOr(node, name, 77) == Xml::RapidReadInt(node, name));
    FUZZ_CHECK(SameFloat(Xml::RapidReadFloat(node, name), ParseFloat(value)));
    FUZZ_CHECK(SameFloat(Xml::RapidReadFloatOr(node, name, 7.5f), Xml::RapidReadFloat(node, name)));
    FUZZ_CHECK(Xml::RapidReadBool(node, name) == (value == "true" || value == "1"));
    FUZZ_CHECK(Xml::RapidReadBoolOr(node, name, true) == Xml::RapidReadBool(node, name));
    FUZZ_CHECK(Xml::RapidReadColor(node, name) == Color(value));
}

void CheckElement(rapidxml::xml_document<char>& document, const Node& original)
{
    const ExactCopy copy(document, original);
    const Node* node = copy.node();
    if (!node->first_attribute(kMissing)) {
        FUZZ_CHECK(!Xml::RapidHasAttr(node, kMissing));
        FUZZ_CHECK(Xml::RapidReadString(node, kMissing).empty());
        FUZZ_CHECK(Xml::RapidReadStringOr(node, kMissing, "fallback") == "fallback");
        FUZZ_CHECK(Xml::RapidReadIntOr(node, kMissing, 77) == 77);
        FUZZ_CHECK(Xml::RapidReadFloatOr(node, kMissing, 7.5f) == 7.5f);
        FUZZ_CHECK(Xml::RapidReadBoolOr(node, kMissing, true));
    }
    FUZZ_CHECK(!Xml::RapidHasAttr(nullptr, "x"));
    for (const auto* a = node->first_attribute(); a; a = a->next_attribute()) {
        const std::string name(a->name(), a->name_size());
        // A name with a zero byte cannot be asked for.
        if (name.find('\0') == std::string::npos)
            CheckAttribute(node, name.c_str());
    }
    Color{node};
    IPoint{node};
    FPoint{node};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses whether the parser ends names and values in zeros.
    const bool terminated = data[0] & 1;
    std::vector<char> text(data + 1, data + size);
    text.push_back('\0');
    rapidxml::xml_document<char> document;
    try {
        if (terminated)
            document.parse<0>(text.data());
        else
            document.parse<rapidxml::parse_non_destructive>(text.data());
    } catch (const rapidxml::parse_error&) {
        return 0;
    }
    // Depth first: the first child, else the next sibling of this or an ancestor.
    const Node* const top = &document;
    int count = 0;
    for (const Node* node = document.first_node(); node && count < kMaxElements;) {
        if (node->type() == rapidxml::node_element) {
            CheckElement(document, *node);
            ++count;
        }
        if (node->first_node()) {
            node = node->first_node();
            continue;
        }
        while (node != top && !node->next_sibling())
            node = node->parent();
        node = node == top ? nullptr : node->next_sibling();
    }
    return 0;
}
