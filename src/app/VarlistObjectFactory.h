#pragma once

#include <map>
#include <memory>
#include <string>

class VariableSet;

// Builds objects by type name from a set of named arguments.
template <class Product, class Key = std::string>
class VarlistObjectFactory
{
public:
    using Creator = std::unique_ptr<Product> (*)(VariableSet& variables);

    // Keeps the first creator of a name: false when the name was taken.
    bool Register(const Key& typeName, Creator creator) { return creators_.emplace(typeName, creator).second; }

    template <class T>
    bool Register(const Key& typeName) { return Register(typeName, &Make<T>); }

    bool IsRegistered(const Key& typeName) const { return creators_.count(typeName) != 0; }

    // Null for a name that is not registered.
    std::unique_ptr<Product> Create(const Key& typeName, VariableSet& variables) const
    {
        const auto it = creators_.find(typeName);
        return it == creators_.end() ? nullptr : it->second(variables);
    }

    template <class T>
    static std::unique_ptr<Product> Make(VariableSet& variables) { return std::make_unique<T>(variables); }

private:
    std::map<Key, Creator> creators_;
};
