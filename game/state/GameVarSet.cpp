/*
 * Keeps game variables in one sorted map, where a write replaces a whole entry and a getter
 * returns one slot of it. The Make helpers start from a fresh typeless record and fill a single
 * slot, so the others stay 0, false or empty. That is why reading such an entry under another type
 * gives that type's zero value and not a conversion. The getters other than Get go through a map
 * call that inserts, so even a read can change Size, Names, a comparison and what WriteXml puts
 * out.
 */
#include "game/state/GameVarSet.h"

#include "foundation/XmlAttributes.h"

namespace {

// A shorter name compares unequal and case counts: "temp:hp" is held back, while "temp" and
// "Temp:hp" are saved.
bool IsUnsaved(const std::string& name) { return name.compare(0, 5, "temp:") == 0; }

GameVar MakeInt(int value)
{
    GameVar var;
    var.type = GameVar::kInt;
    var.intValue = value;
    return var;
}

GameVar MakeBool(bool value)
{
    GameVar var;
    var.type = GameVar::kBool;
    var.boolValue = value;
    return var;
}

GameVar MakeFloat(float value)
{
    GameVar var;
    var.type = GameVar::kFloat;
    var.floatValue = value;
    return var;
}

GameVar MakeString(const std::string& value)
{
    GameVar var;
    var.type = GameVar::kString;
    var.text = value;
    return var;
}

}  // namespace

int GameVarSet::GetInt(const std::string& name)
{
    // try_emplace leaves an existing entry alone, whatever its type: after SetString("a", "5")
    // this returns 0 and the text stays.
    return vars_.try_emplace(name, MakeInt(0)).first->second.intValue;
}

bool GameVarSet::GetBool(const std::string& name) { return vars_[name].boolValue; }

float GameVarSet::GetFloat(const std::string& name) { return vars_[name].floatValue; }

std::string GameVarSet::GetString(const std::string& name) { return vars_[name].text; }

int GameVarSet::GetIntOrDef(const std::string& name, int fallback)
{
    // The fallback counts only while the name is absent. On a fresh name a call with 5 stores 5,
    // and a later call with 9 still returns 5. If GetBool has already added the name as a typeless
    // entry, the result is 0.
    return vars_.try_emplace(name, MakeInt(fallback)).first->second.intValue;
}

bool GameVarSet::GetBoolOrDef(const std::string& name, bool fallback)
{
    return vars_.try_emplace(name, MakeBool(fallback)).first->second.boolValue;
}

float GameVarSet::GetFloatOrDef(const std::string& name, float fallback)
{
    return vars_.try_emplace(name, MakeFloat(fallback)).first->second.floatValue;
}

std::string GameVarSet::GetStringOrDef(const std::string& name, const std::string& fallback)
{
    return vars_.try_emplace(name, MakeString(fallback)).first->second.text;
}

void GameVarSet::SetInt(const std::string& name, int value) { vars_[name] = MakeInt(value); }

void GameVarSet::SetBool(const std::string& name, bool value) { vars_[name] = MakeBool(value); }

void GameVarSet::SetFloat(const std::string& name, float value) { vars_[name] = MakeFloat(value); }

void GameVarSet::SetString(const std::string& name, const std::string& value) { vars_[name] = MakeString(value); }

GameVar GameVarSet::Get(const std::string& name) const
{
    const auto found = vars_.find(name);
    return found == vars_.end() ? GameVar() : found->second;
}

std::vector<std::string> GameVarSet::Names() const
{
    // The names are copied, so a caller can erase or add variables while walking the list.
    std::vector<std::string> names;
    names.reserve(vars_.size());
    for (const auto& entry : vars_)
        names.push_back(entry.first);
    return names;
}

void GameVarSet::ReadXml(const TiXmlElement* element)
{
    vars_.clear();
    if (!element)
        return;
    for (const TiXmlElement* child = element->FirstChildElement("DataElem"); child;
         child = child->NextSiblingElement("DataElem")) {
        const std::string type = Xml::ReadString(child, "type");
        // Tells an absent number from one that is 0. The string case does not ask for it, so a
        // string child without "value" still becomes a string.
        const bool hasValue = Xml::HasAttr(child, "value");
        GameVar var;
        if (type == "string")
            var = MakeString(Xml::ReadString(child, "value"));
        else if (type == "int" && hasValue)
            var = MakeInt(Xml::ReadInt(child, "value"));
        else if (type == "bool" && hasValue)
            var = MakeBool(Xml::ReadBool(child, "value"));
        else if (type == "float" && hasValue)
            var = MakeFloat(Xml::ReadFloat(child, "value"));
        // When several children share a name, the last one wins, type included.
        vars_[Xml::ReadString(child, "name")] = var;
    }
}

void GameVarSet::WriteXml(TiXmlElement* element) const
{
    for (const auto& [name, var] : vars_) {
        if (IsUnsaved(name))
            continue;
        TiXmlElement* child = Xml::AddChild(element, "DataElem");
        Xml::WriteString(child, "name", name);
        switch (var.type) {
        case GameVar::kInt:
            Xml::WriteString(child, "type", "int");
            Xml::WriteIntAsText(child, "value", var.intValue);
            break;
        case GameVar::kBool:
            Xml::WriteString(child, "type", "bool");
            Xml::WriteString(child, "value", var.boolValue ? "1" : "0");
            break;
        case GameVar::kFloat:
            Xml::WriteString(child, "type", "float");
            Xml::WriteFloat(child, "value", var.floatValue);
            break;
        case GameVar::kString:
            Xml::WriteString(child, "type", "string");
            Xml::WriteString(child, "value", var.text);
            break;
        // Only the name is written. ReadXml turns a child without "type" back into a typeless
        // entry, so it survives a save and load.
        case GameVar::kNone:
            break;
        }
    }
}
