/*
 * Loads an XML file into a rapidxml tree and finds elements in it by name. The tree points into
 * the text buffer held beside it, so the two are replaced together, and a node returned by Find
 * goes stale at the next Read.
 */
#include "game/field/DecorationListFile.h"

#include "foundation/FileAccess.h"
#include "foundation/Log.h"

bool DecorationListFile::Read(const std::string& path)
{
    read_ = false;
    // Emptied before the buffer its nodes point into is replaced below.
    document_.clear();
    int size = 0;
    // One zero byte after the text: the parser works in place up to it.
    text_ = ReadWholeFile(path, &size, 1);
    if (!text_)
        return false;
    try {
        document_.parse<0>(text_.get());
    } catch (const rapidxml::parse_error& error) {
        // The parser can throw with part of the tree built; this drops it, and read_ stays false,
        // so Find answers null.
        document_.clear();
        Log::Instance().WriteError(path + " is damaged and is not read: " + error.what());
        return false;
    }
    read_ = true;
    return true;
}

const rapidxml::xml_node<char>* DecorationListFile::Find(const std::string& name) const
{
    if (!read_)
        return nullptr;
    const rapidxml::xml_node<char>* root = document_.first_node();
    for (const rapidxml::xml_node<char>* e = root ? root->first_node() : nullptr; e; e = e->next_sibling()) {
        if (e->type() != rapidxml::node_element)
            continue;
        const rapidxml::xml_attribute<char>* attribute = e->first_attribute("name");
        if (attribute && std::string(attribute->value(), attribute->value_size()) == name)
            return e;
    }
    return nullptr;
}
