#pragma once

#include <memory>
#include <string>

#include <rapidxml/rapidxml.hpp>

// A whole XML file parsed in place with RapidXML. The text is read with one
// zero byte after it (RapidXML runs to that zero), a UTF-8 signature is
// skipped, and the root is the document's first element. A file that cannot
// be read, or does not parse (logged as the name and ": Error while parsing
// XML-file"), leaves the document empty: no root.
namespace Xml {

class RapidFileDocument {
public:
    explicit RapidFileDocument(const std::string& fileName);
    RapidFileDocument(const RapidFileDocument&) = delete;
    RapidFileDocument& operator=(const RapidFileDocument&) = delete;

    rapidxml::xml_node<char>* Root() const { return root_; }
    bool IsLoaded() const { return root_ != nullptr; }
    rapidxml::xml_document<char>& Document() { return document_; }

private:
    // Holds the text the nodes point into; freed after the document.
    std::unique_ptr<char[]> text_;
    rapidxml::xml_document<char> document_;
    rapidxml::xml_node<char>* root_ = nullptr;
};

}  // namespace Xml
