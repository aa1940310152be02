#pragma once

#include "foundation/Color.h"
#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "foundation/Vector3.h"

#include <map>
#include <string>
#include <variant>

class TiXmlElement;
class TiXmlNode;

namespace GUI {
class Widget;
}

// Named values of nine kinds: the arguments of messages and of controllers
// created by name. Names are ordered by plain byte comparison.
class VariableSet
{
public:
    // The kinds in their fixed order; a value reports its kind as this index.
    using Value = std::variant<bool, int, float, std::string, Color, IPoint, FPoint, math::Vector3, GUI::Widget*>;

    enum Kind { kBool, kInt, kFloat, kString, kColor, kIPoint, kFPoint, kVector3, kWidget };

    void reset() { values_.clear(); }
    bool findName(const std::string& name) const { return values_.count(name) != 0; }
    void eraseName(const std::string& name) { values_.erase(name); }

    // Each setter replaces whatever value and kind the name had.
    void setBool(const std::string& name, bool value) { values_[name] = value; }
    void setInt(const std::string& name, int value) { values_[name] = value; }
    void setFloat(const std::string& name, float value) { values_[name] = value; }
    void setString(const std::string& name, const std::string& value) { values_[name] = value; }
    void setColor(const std::string& name, const Color& value) { values_[name] = value; }
    void setPoint(const std::string& name, const IPoint& value) { values_[name] = value; }
    void setFPoint(const std::string& name, const FPoint& value) { values_[name] = value; }
    void setVector3(const std::string& name, const math::Vector3& value) { values_[name] = value; }
    void setWidget(const std::string& name, GUI::Widget* value) { values_[name] = value; }

    // A name that holds another kind throws std::bad_variant_access and stays
    // as it is. getBool of a missing name stores false and returns it; the
    // other getters of a missing name store nothing and give the kind's default.
    bool getBool(const std::string& name);
    int getInt(const std::string& name) const { return Get<int>(name); }
    float getFloat(const std::string& name) const { return Get<float>(name); }
    std::string getString(const std::string& name) const { return Get<std::string>(name); }
    Color getColor(const std::string& name) const { return Get<Color>(name); }
    IPoint getPoint(const std::string& name) const { return Get<IPoint>(name); }
    FPoint getFPoint(const std::string& name) const { return Get<FPoint>(name); }
    math::Vector3 getVector3(const std::string& name) const { return Get<math::Vector3>(name); }
    GUI::Widget* getWidget(const std::string& name) const { return Get<GUI::Widget*>(name); }

    // Kind of a stored value, or -1 for a missing name.
    int getKind(const std::string& name) const;
    std::size_t size() const { return values_.size(); }

    // Appends one "Data" element per value, in name order. Vector and widget
    // values keep only their "name" and are not restored by LoadXml.
    void SaveXml(TiXmlNode* node) const;
    // Replaces the contents with the "Data" children of the element; elements
    // of no or an unknown "type" are skipped, numbers that do not parse read 0.
    void LoadXml(const TiXmlElement* element);

private:
    template <class T>
    T Get(const std::string& name) const
    {
        const auto it = values_.find(name);
        return it == values_.end() ? T{} : std::get<T>(it->second);
    }

    std::map<std::string, Value> values_;
};
