#pragma once

#include <map>
#include <memory>
#include <string>

#include <tinyxml.h>

// Builds objects from XML elements whose tag is a registered type name. Every
// type is built from its element's "name" attribute and the element itself.
template <class Product, class Key = std::string>
class XmlObjectFactory
{
public:
    using Creator = std::unique_ptr<Product> (*)(TiXmlElement* element);

    // Keeps the first creator of a name: false when the name was taken.
    bool Register(const Key& typeName, Creator creator) { return creators_.emplace(typeName, creator).second; }

    template <class T>
    bool Register(const Key& typeName) { return Register(typeName, &Make<T>); }

    bool IsRegistered(const Key& typeName) const { return creators_.count(typeName) != 0; }

    // Null, and nothing logged, for a tag that names no registered type: the
    // caller decides what a missing object means.
    std::unique_ptr<Product> Create(TiXmlElement* element) const
    {
        if (!element)
            return nullptr;
        const auto it = creators_.find(Key(element->Value()));
        return it == creators_.end() ? nullptr : it->second(element);
    }

    template <class T>
    static std::unique_ptr<Product> Make(TiXmlElement* element)
    {
        const char* name = element->Attribute("name");
        return std::make_unique<T>(std::string(name ? name : ""), element);
    }

private:
    std::map<Key, Creator> creators_;
};
