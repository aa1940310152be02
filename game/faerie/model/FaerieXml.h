/*
 * Overloads Attr, First, Next and Name for both node types, so that loader code and the Text,
 * Float and Int templates can be written once for either reader. A missing attribute travels up
 * from Attr as null, and the templates turn it into a default.
 */
#pragma once
// One way of reading attributes and children of both XML readers the faerie
// files meet: the fast in-place reader for the game, TinyXML for the editor.

#include <string>

#include <rapidxml/rapidxml.hpp>
#include <tinyxml.h>

#include "foundation/NumberText.h"

namespace faeriexml {

using RapidNode = rapidxml::xml_node<char>;

inline const char* Attr(const RapidNode* node, const char* name)
{
    // A null node reads as one without attributes. The returned pointer refers to the document's
    // own text, so it must not outlive the document.
    const rapidxml::xml_attribute<char>* a = node ? node->first_attribute(name) : nullptr;
    return a ? a->value() : nullptr;
}
inline const char* Attr(const TiXmlElement* element, const char* name)
{
    return element ? element->Attribute(name) : nullptr;
}

inline const RapidNode* First(const RapidNode* node, const char* name = nullptr)
{
    const RapidNode* child = node ? node->first_node(name) : nullptr;
    // Without a name the reader also returns text and comment nodes, which are skipped here.
    while (child && child->type() != rapidxml::node_element)
        child = child->next_sibling(name);
    return child;
}
inline const RapidNode* Next(const RapidNode* node, const char* name = nullptr)
{
    // Unlike in First, the node must not be null.
    const RapidNode* next = node->next_sibling(name);
    while (next && next->type() != rapidxml::node_element)
        next = next->next_sibling(name);
    return next;
}
inline const TiXmlElement* First(const TiXmlElement* element, const char* name = nullptr)
{
    if (!element)
        return nullptr;
    // TinyXML's named overload compares strings, so a null name has to take the overload without
    // arguments.
    return name ? element->FirstChildElement(name) : element->FirstChildElement();
}
inline const TiXmlElement* Next(const TiXmlElement* element, const char* name = nullptr)
{
    return name ? element->NextSiblingElement(name) : element->NextSiblingElement();
}

// Built from the stored length, so the name needs no terminator.
inline std::string Name(const RapidNode* node) { return std::string(node->name(), node->name_size()); }
inline std::string Name(const TiXmlElement* element) { return element->ValueStr(); }

template <class N>
std::string Text(const N* node, const char* name)
{
    // A missing attribute and an empty one both give an empty string.
    const char* text = Attr(node, name);
    return text ? text : "";
}

// "%f": 0 for text that does not scan.
template <class N>
float Float(const N* node, const char* name, float fallback = 0.0f)
{
    // The fallback stands in only for a missing attribute, not for a malformed one.
    const char* text = Attr(node, name);
    return text ? ParseFloat(text) : fallback;
}

// "%d": 0 for text that does not scan.
template <class N>
int Int(const N* node, const char* name, int fallback = 0)
{
    const char* text = Attr(node, name);
    if (!text)
        return fallback;
    int value = 0;
    ScanInt(text, value);
    return value;
}

}  // namespace faeriexml
