/*
 * Reads and writes a set of named, typed values as XML "Data" elements, and holds the two lookups
 * that are not inline. SaveXml chooses the attributes by the variant's index, while LoadXml
 * chooses a setter by the "type" text, so both must use the same type names for a value to survive
 * a round trip. Numbers are parsed with std::from_chars, which ignores the locale and stops at the
 * first character that does not fit, so "12px" reads as 12.
 */
#include "foundation/VariableSet.h"

#include "foundation/NumberText.h"

#include <tinyxml.h>

#include <cctype>
#include <charconv>
#include <climits>
#include <string_view>

namespace {

// The attribute's text; an absent attribute reads as empty text.
std::string_view AttributeText(const TiXmlElement* element, const char* attribute)
{
    const char* text = element->Attribute(attribute);
    return text ? std::string_view(text) : std::string_view();
}

// The text from where a C number conversion starts reading: leading space
// skipped, and a '+' dropped (std::from_chars takes only '-'). "+-1" is no
// number, so it becomes text that does not parse.
std::string_view NumberStart(std::string_view text)
{
    // The cast keeps bytes above 127 from reaching isspace as negative values, for which its
    // behaviour is undefined.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return {};
    }
    return text;
}

// "%d": leading space, an optional sign, the digits; 0 when no number starts
// the text. Out-of-range values saturate.
int ReadInt(const TiXmlElement* element, const char* attribute)
{
    const std::string_view text = NumberStart(AttributeText(element, attribute));
    // Wider than int, so that a value just past the int range still parses and is clamped below:
    // "3000000000" becomes INT_MAX.
    long long value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Too big even for long long, and value was not written, so the sign picks the limit. The text
    // has a first character here, because empty text gives invalid_argument instead.
    if (result.ec == std::errc::result_out_of_range)
        return text.front() == '-' ? INT_MIN : INT_MAX;
    if (result.ec != std::errc())
        return 0;
    return value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

// "%f" in the C locale, whatever the process locale.
float ReadFloat(const TiXmlElement* element, const char* attribute)
{
    const std::string_view text = NumberStart(AttributeText(element, attribute));
    float value = 0.0f;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Unlike ReadInt, a number out of range does not saturate: "1e50" reads as 0.
    return result.ec == std::errc() ? value : 0.0f;
}

void SetNumber(TiXmlElement* element, const char* attribute, int value)
{
    element->SetAttribute(attribute, std::to_string(value).c_str());
}

}  // namespace

bool VariableSet::getBool(const std::string& name)
{
    // try_emplace looks up and inserts in one step: an existing entry keeps its value and kind, a
    // new one starts as false. That insertion is why this getter is not const.
    return std::get<bool>(values_.try_emplace(name, false).first->second);
}

int VariableSet::getKind(const std::string& name) const
{
    const auto it = values_.find(name);
    // The index can be compared with Kind because the enum and the variant list the kinds in the
    // same order; a string gives 3.
    return it == values_.end() ? -1 : static_cast<int>(it->second.index());
}

void VariableSet::SaveXml(TiXmlNode* node) const
{
    for (const auto& [name, value] : values_) {
        TiXmlElement data("Data");
        data.SetAttribute("name", name.c_str());
        switch (value.index()) {
        case kBool:
            data.SetAttribute("type", "bool");
            // LoadXml reads a bool through ReadInt, so this has to be a digit: "true" would come
            // back as 0, which is false.
            data.SetAttribute("value", std::get<bool>(value) ? "1" : "0");
            break;
        case kInt:
            data.SetAttribute("type", "int");
            SetNumber(&data, "value", std::get<int>(value));
            break;
        case kFloat:
            data.SetAttribute("type", "float");
            data.SetAttribute("value", GeneralFloatText(std::get<float>(value)).c_str());
            break;
        case kString:
            data.SetAttribute("type", "string");
            data.SetAttribute("value", std::get<std::string>(value).c_str());
            break;
        case kColor: {
            const Color& color = std::get<Color>(value);
            data.SetAttribute("type", "color");
            SetNumber(&data, "r", color.r);
            SetNumber(&data, "g", color.g);
            SetNumber(&data, "b", color.b);
            SetNumber(&data, "a", color.a);
            break;
        }
        case kIPoint: {
            const IPoint& point = std::get<IPoint>(value);
            data.SetAttribute("type", "ipoint");
            SetNumber(&data, "x", point.x);
            SetNumber(&data, "y", point.y);
            break;
        }
        case kFPoint: {
            const FPoint& point = std::get<FPoint>(value);
            data.SetAttribute("type", "fpoint");
            data.SetAttribute("x", GeneralFloatText(point.x).c_str());
            data.SetAttribute("y", GeneralFloatText(point.y).c_str());
            break;
        }
        default:  // vectors and widgets are not written
            break;
        }
        // InsertEndChild stores a copy, so the local element may go away at the end of each pass.
        node->InsertEndChild(data);
    }
}

void VariableSet::LoadXml(const TiXmlElement* element)
{
    // Done before the null check, so a null element leaves the set empty rather than unchanged.
    reset();
    if (!element)
        return;
    for (const TiXmlElement* data = element->FirstChildElement("Data"); data; data = data->NextSiblingElement("Data")) {
        const char* type = data->Attribute("type");
        if (!type)
            continue;
        // An element without a name is stored under the empty name. When names repeat, the last
        // element wins, even with another kind.
        const std::string name(AttributeText(data, "name"));
        const std::string_view kind = type;
        if (kind == "bool")
            setBool(name, ReadInt(data, "value") != 0);
        else if (kind == "int")
            setInt(name, ReadInt(data, "value"));
        else if (kind == "float")
            setFloat(name, ReadFloat(data, "value"));
        else if (kind == "string")
            setString(name, std::string(AttributeText(data, "value")));
        else if (kind == "color")
            setColor(name, Color(static_cast<unsigned char>(ReadInt(data, "r")), static_cast<unsigned char>(ReadInt(data, "g")),
                                 static_cast<unsigned char>(ReadInt(data, "b")), static_cast<unsigned char>(ReadInt(data, "a"))));
        else if (kind == "ipoint")
            setPoint(name, IPoint(ReadInt(data, "x"), ReadInt(data, "y")));
        else if (kind == "fpoint")
            setFPoint(name, FPoint(ReadFloat(data, "x"), ReadFloat(data, "y")));
    }
}
