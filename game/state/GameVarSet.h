#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TiXmlElement;

// One game variable. Writing replaces the whole record, so only the slot of
// its type is meaningful; a typeless entry is what a plain read of a missing
// name leaves behind.
struct GameVar {
    enum Type : std::int32_t { kInt = 0, kBool, kFloat, kString, kNone };

    int intValue = 0;
    bool boolValue = false;
    float floatValue = 0.0f;
    std::string text;
    Type type = kNone;

    bool operator==(const GameVar& other) const
    {
        return intValue == other.intValue && boolValue == other.boolValue && floatValue == other.floatValue
               && text == other.text && type == other.type;
    }
    bool operator!=(const GameVar& other) const { return !(*this == other); }
};

// The game's named, typed variables, ordered by name (bytewise). No read
// converts between types. A read of a missing name adds it: GetInt as int 0,
// the other plain reads as a typeless entry, the OrDef reads as the default.
// Names beginning with "temp:" are never written.
class GameVarSet {
public:
    int GetInt(const std::string& name);
    bool GetBool(const std::string& name);
    float GetFloat(const std::string& name);
    std::string GetString(const std::string& name);

    int GetIntOrDef(const std::string& name, int fallback);
    bool GetBoolOrDef(const std::string& name, bool fallback);
    float GetFloatOrDef(const std::string& name, float fallback);
    std::string GetStringOrDef(const std::string& name, const std::string& fallback);

    void SetInt(const std::string& name, int value);
    void SetBool(const std::string& name, bool value);
    void SetFloat(const std::string& name, float value);
    void SetString(const std::string& name, const std::string& value);

    bool Contains(const std::string& name) const { return vars_.count(name) != 0; }
    std::size_t Size() const { return vars_.size(); }
    void Clear() { vars_.clear(); }
    // A copy of the entry; a typeless one for a missing name (nothing added).
    GameVar Get(const std::string& name) const;
    void Put(const std::string& name, const GameVar& var) { vars_[name] = var; }
    void Erase(const std::string& name) { vars_.erase(name); }
    std::vector<std::string> Names() const;

    // Clears the set, then reads the element's "DataElem" children in order; a
    // child with a missing or unknown "type", or a number without "value",
    // becomes a typeless entry. A null element leaves the set empty.
    void ReadXml(const TiXmlElement* element);
    // Appends one "DataElem" child per variable not named "temp:...".
    void WriteXml(TiXmlElement* element) const;

    bool operator==(const GameVarSet& other) const { return vars_ == other.vars_; }
    bool operator!=(const GameVarSet& other) const { return !(*this == other); }

private:
    std::map<std::string, GameVar> vars_;
};
