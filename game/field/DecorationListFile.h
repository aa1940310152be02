#pragma once
// "SpisokRyushek.xml", the list of decorations the editor can place: read
// whole and parsed in place, looked up by each element's "name".

#include <memory>
#include <string>

#include <rapidxml/rapidxml.hpp>

class DecorationListFile {
public:
    // False, with a log line for a damaged file, when the file cannot be read
    // or parsed; a missing file logs nothing.
    bool Read(const std::string& path);
    // The first child element of the root whose "name" is the name; null for
    // none or before a successful Read.
    const rapidxml::xml_node<char>* Find(const std::string& name) const;

private:
    std::unique_ptr<char[]> text_;
    rapidxml::xml_document<char> document_;
    bool read_ = false;
};
