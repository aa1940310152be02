#pragma once
// The key scripts: Lua texts run when the key with that virtual-key code goes
// down, read from the key map "KeyMap.xml".

#include <array>
#include <string>

class TiXmlElement;

namespace Core {

class KeyMap {
public:
    static constexpr int kCount = 91;  // virtual-key codes 0 ... 90

    // Reads "KeyMap.xml" (working folder or a pack) when it exists; a file that
    // does not parse logs "Can't load KeyMap.xml!" and binds nothing.
    void Load();
    // Each "Key" child binds the first character of its "key" text, taken as a
    // virtual-key code, to its "script"; a later one for the same code wins.
    void Read(const TiXmlElement& root);

    // The script of a code, empty when none is bound.
    const std::string& Get(int code) const;
    // Runs the script of a code, if any, through the Lua runtime.
    void Run(int code) const;

private:
    std::array<std::string, kCount> scripts_;
};

}  // namespace Core
