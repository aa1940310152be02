/*
 * Holds typed values and converts a named set of them to and from two forms: XML, which covers
 * every kind including nested arrays, and text lines, which carry a value only for int, float,
 * bool and string. Plain getters go through Find and create nothing. Indexed getters go through
 * ItemOfPresent, which may grow the items of a present name, and indexed setters through
 * ItemForWrite, which also creates the name. Both readers replace the whole set rather than merge
 * into it.
 */
#include "game/state/DataElem.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>

#include "foundation/NumberText.h"
#include "foundation/SafeWrite.h"
#include "foundation/XmlAttributes.h"

namespace {

// Indexed by the Type value, so the order must follow the enum from kNone (0) to kArray (7). The
// names are also what the XML and text forms store, so renaming one makes saved elements read as
// kNone.
constexpr const char* kTypeNames[] = {"none", "int", "float", "string", "bool", "point", "rect", "array"};

// Longest line the text form takes; longer lines go on as the next line.
constexpr std::size_t kMaxTextLine = 2047;

// General notation with at most six significant digits, C locale.
std::string GeneralFloat(float value)
{
    // Six significant digits need far less than 32 characters (1234567 gives "1.23457e+06"), so
    // the result's error code is not tested. to_chars writes no closing zero; the end comes from
    // result.ptr.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    return std::string(text, result.ptr);
}

// Case matters: "True" counts as false.
bool IsTrueText(const std::string& text) { return text == "true" || text == "1"; }

// The children get no "name"; an item is known by its position alone, so the order must be kept.
void WriteNamedChildren(TiXmlElement* parent, const std::vector<DataElem>& items)
{
    for (const DataElem& item : items)
        item.WriteXml(Xml::AddChild(parent, "DataElem"));
}

}  // namespace

// Copies the bits without converting and without looking at the type: after SetFloat(1.0f) this
// gives 1065353216 (0x3F800000).
int DataElem::GetInt() const
{
    int value;
    std::memcpy(&value, &value_, sizeof value);
    return value;
}

float DataElem::GetFloat() const
{
    float value;
    std::memcpy(&value, &value_, sizeof value);
    return value;
}

// Tests the low byte only, so a slot set to int 256 (0x100) reads as false and one set to 1 as
// true.
bool DataElem::GetBool() const { return (value_ & 0xFFu) != 0; }

void DataElem::SetInt(int value)
{
    type_ = kInt;
    std::memcpy(&value_, &value, sizeof value);
}

void DataElem::SetFloat(float value)
{
    type_ = kFloat;
    std::memcpy(&value_, &value, sizeof value);
}

void DataElem::SetBool(bool value)
{
    // The bool is the slot's first byte; the other three stay as they were.
    type_ = kBool;
    // With 0x12345678 in the slot, true gives 0x12345601. GetBool masks the same byte, so the
    // remainder does not disturb it.
    value_ = (value_ & ~0xFFu) | (value ? 1u : 0u);
}

void DataElem::SetString(const std::string& value)
{
    type_ = kString;
    text_ = value;
}

void DataElem::SetPoint(const IPoint& value)
{
    type_ = kPoint;
    point_ = value;
}

void DataElem::SetRect(const IRect& value)
{
    type_ = kRect;
    rect_ = value;
}

// Index 4 on an empty element makes five items, the new ones of kind kNone. Growing may move the
// vector's storage, so references to items obtained earlier must not be used after a call that
// grows it.
DataElem& DataElem::Item(std::size_t index)
{
    if (items_.size() <= index)
        items_.resize(index + 1);
    return items_[index];
}

// The range test keeps a Type cast from some other number from indexing past the table; such a
// value is named "none".
const char* DataElem::TypeName(Type type)
{
    return type >= kNone && type <= kArray ? kTypeNames[type] : kTypeNames[kNone];
}

DataElem::Type DataElem::TypeFromName(const std::string& name)
{
    for (int type = kNone; type <= kArray; ++type) {
        if (name == kTypeNames[type])
            return static_cast<Type>(type);
    }
    return kNone;
}

// The type goes first and decides which attributes follow. ReadXml has to look for the same names
// under each kind, so change the two switches together.
void DataElem::WriteXml(TiXmlElement* element) const
{
    Xml::WriteString(element, "type", TypeName(type_));
    switch (type_) {
    case kInt:
        Xml::WriteIntAsText(element, "value", GetInt());
        break;
    case kFloat:
        // Only six digits are kept, so a float that needs more comes back slightly different.
        Xml::WriteString(element, "value", GeneralFloat(GetFloat()));
        break;
    case kString:
        Xml::WriteString(element, "value", text_);
        break;
    case kBool:
        Xml::WriteString(element, "value", GetBool() ? "1" : "0");
        break;
    case kPoint:
        Xml::WriteIntAsText(element, "x", point_.x);
        Xml::WriteIntAsText(element, "y", point_.y);
        break;
    case kRect:
        Xml::WriteIntAsText(element, "x", rect_.x);
        Xml::WriteIntAsText(element, "y", rect_.y);
        Xml::WriteIntAsText(element, "w", rect_.width);
        Xml::WriteIntAsText(element, "h", rect_.height);
        break;
    case kArray:
        // Items are written under kArray only; those held by an element of another kind do not
        // reach the XML.
        WriteNamedChildren(element, items_);
        break;
    case kNone:
        break;
    }
}

// Starts from a fresh element, so nothing of the former value survives, whatever the type. The
// element must not be null: the array case dereferences it.
void DataElem::ReadXml(const TiXmlElement* element)
{
    *this = DataElem();
    const Type type = TypeFromName(Xml::ReadString(element, "type"));
    switch (type) {
    case kInt:
        SetInt(Xml::ReadInt(element, "value"));
        break;
    case kFloat:
        SetFloat(Xml::ReadFloat(element, "value"));
        break;
    case kString:
        SetString(Xml::ReadString(element, "value"));
        break;
    case kBool:
        SetBool(Xml::ReadBool(element, "value"));
        break;
    case kPoint:
        SetPoint(IPoint(Xml::ReadInt(element, "x"), Xml::ReadInt(element, "y")));
        break;
    case kRect:
        SetRect(IRect(Xml::ReadInt(element, "x"), Xml::ReadInt(element, "y"), Xml::ReadInt(element, "w"),
                      Xml::ReadInt(element, "h")));
        break;
    case kArray:
        // Set directly, as there is no setter for this kind.
        type_ = kArray;
        for (const TiXmlElement* child = element->FirstChildElement("DataElem"); child;
             child = child->NextSiblingElement("DataElem")) {
            // The child is added first and then read in place. The recursion adds only to the
            // child's own items, so back() stays valid meanwhile.
            items_.emplace_back();
            items_.back().ReadXml(child);
        }
        break;
    case kNone:
        break;
    }
}

// Compares every slot, not just the one the type names: an int 5 that once held a string differs
// from a fresh int 5. Floats are compared by their bits, so 0.0 and -0.0 differ.
bool DataElem::operator==(const DataElem& other) const
{
    return type_ == other.type_ && value_ == other.value_ && text_ == other.text_ && point_ == other.point_
           && rect_.x == other.rect_.x && rect_.y == other.rect_.y && rect_.width == other.rect_.width
           && rect_.height == other.rect_.height && items_ == other.items_;
}

// The address stays valid while other names are added, since a map does not move its nodes, but
// not past a clear of the set.
const DataElem* DataElemSet::Find(const std::string& name) const
{
    const auto found = elements_.find(name);
    return found == elements_.end() ? nullptr : &found->second;
}

// The fallback stands in for a missing name only. An element of another kind is not checked for;
// its number slot is returned as it is. The other getters work alike.
int DataElemSet::GetInt(const std::string& name, int fallback) const
{
    const DataElem* element = Find(name);
    return element ? element->GetInt() : fallback;
}

float DataElemSet::GetFloat(const std::string& name, float fallback) const
{
    const DataElem* element = Find(name);
    return element ? element->GetFloat() : fallback;
}

bool DataElemSet::GetBool(const std::string& name, bool fallback) const
{
    const DataElem* element = Find(name);
    return element ? element->GetBool() : fallback;
}

std::string DataElemSet::GetString(const std::string& name, const std::string& fallback) const
{
    const DataElem* element = Find(name);
    return element ? element->GetString() : fallback;
}

IPoint DataElemSet::GetPoint(const std::string& name, const IPoint& fallback) const
{
    const DataElem* element = Find(name);
    return element ? element->GetPoint() : fallback;
}

IRect DataElemSet::GetRect(const std::string& name, const IRect& fallback) const
{
    const DataElem* element = Find(name);
    return element ? element->GetRect() : fallback;
}

// The index is tested before the cast, because -1 would turn into a huge unsigned index. Reading
// index 3 of a name with one item grows it to four items, which is why the indexed getters are not
// const.
DataElem* DataElemSet::ItemOfPresent(const std::string& name, int index)
{
    const auto found = elements_.find(name);
    if (found == elements_.end() || index < 0)
        return nullptr;
    return &found->second.Item(static_cast<std::size_t>(index));
}

// The negative index is refused before elements_[name], so an ignored write does not leave an
// empty element behind.
DataElem* DataElemSet::ItemForWrite(const std::string& name, int index)
{
    if (index < 0)
        return nullptr;
    return &elements_[name].Item(static_cast<std::size_t>(index));
}

// Past the end of a present name this gives 0 from the newly grown item, not the fallback; the
// fallback is left for an absent name or a negative index.
int DataElemSet::GetInt(const std::string& name, int index, int fallback)
{
    const DataElem* item = ItemOfPresent(name, index);
    return item ? item->GetInt() : fallback;
}

float DataElemSet::GetFloat(const std::string& name, int index, float fallback)
{
    const DataElem* item = ItemOfPresent(name, index);
    return item ? item->GetFloat() : fallback;
}

bool DataElemSet::GetBool(const std::string& name, int index, bool fallback)
{
    const DataElem* item = ItemOfPresent(name, index);
    return item ? item->GetBool() : fallback;
}

std::string DataElemSet::GetString(const std::string& name, int index, const std::string& fallback)
{
    const DataElem* item = ItemOfPresent(name, index);
    return item ? item->GetString() : fallback;
}

IPoint DataElemSet::GetPoint(const std::string& name, int index, const IPoint& fallback)
{
    const DataElem* item = ItemOfPresent(name, index);
    return item ? item->GetPoint() : fallback;
}

IRect DataElemSet::GetRect(const std::string& name, int index, const IRect& fallback)
{
    const DataElem* item = ItemOfPresent(name, index);
    return item ? item->GetRect() : fallback;
}

void DataElemSet::SetInt(const std::string& name, int index, int value)
{
    if (DataElem* item = ItemForWrite(name, index))
        item->SetInt(value);
}

void DataElemSet::SetFloat(const std::string& name, int index, float value)
{
    if (DataElem* item = ItemForWrite(name, index))
        item->SetFloat(value);
}

void DataElemSet::SetBool(const std::string& name, int index, bool value)
{
    if (DataElem* item = ItemForWrite(name, index))
        item->SetBool(value);
}

void DataElemSet::SetString(const std::string& name, int index, const std::string& value)
{
    if (DataElem* item = ItemForWrite(name, index))
        item->SetString(value);
}

void DataElemSet::SetPoint(const std::string& name, int index, const IPoint& value)
{
    if (DataElem* item = ItemForWrite(name, index))
        item->SetPoint(value);
}

void DataElemSet::SetRect(const std::string& name, int index, const IRect& value)
{
    if (DataElem* item = ItemForWrite(name, index))
        item->SetRect(value);
}

void DataElemSet::WriteXml(TiXmlElement* container) const
{
    for (const auto& [name, element] : elements_) {
        TiXmlElement* child = Xml::AddChild(container, "DataElem");
        Xml::WriteString(child, "name", name);
        element.WriteXml(child);
    }
}

// A null container leaves the set empty. If a name occurs twice the later child wins outright,
// because DataElem::ReadXml resets the element it reads into.
void DataElemSet::ReadXml(const TiXmlElement* container)
{
    elements_.clear();
    if (!container)
        return;
    for (const TiXmlElement* child = container->FirstChildElement("DataElem"); child;
         child = child->NextSiblingElement("DataElem"))
        elements_[Xml::ReadString(child, "name")].ReadXml(child);
}

std::string DataElemSet::ToText() const
{
    std::string text;
    for (const auto& [name, element] : elements_) {
        std::string value;
        switch (element.GetType()) {
        case DataElem::kInt:
            value = IntToString(element.GetInt());
            break;
        case DataElem::kFloat:
            value = GeneralFloat(element.GetFloat());
            break;
        case DataElem::kBool:
            value = element.GetBool() ? "1" : "0";
            break;
        case DataElem::kString:
            value = element.GetString();
            break;
        // Points, rects, arrays and untyped elements get a line with an empty value, such as
        // "pos;point;".
        default:
            break;
        }
        // Applies to strings as well as floats: 1.5 is written "1,5" and "a.b" becomes "a,b".
        // FromText turns every comma back into a point.
        std::replace(value.begin(), value.end(), '.', ',');
        text += name + ';' + DataElem::TypeName(element.GetType()) + ';' + value + '\n';
    }
    return text;
}

// Undoes ToText line by line: "speed;float;1,5" is split into name, type and value, the value
// becomes "1.5" and is parsed as a float.
void DataElemSet::FromText(const std::string& text)
{
    elements_.clear();
    std::size_t pos = 0;
    while (pos < text.size()) {
        // A line is at most kMaxTextLine characters with its newline.
        std::size_t end = text.find('\n', pos);
        end = end == std::string::npos ? text.size() : end + 1;
        // A line of 3000 characters is taken as pieces of 2047 and 953, and the second is split at
        // its own semicolons as if it were a new line.
        end = std::min(end, pos + kMaxTextLine);
        std::string line = text.substr(pos, end - pos);
        // Moved on before the line is examined, so the continue below cannot repeat the same line
        // forever.
        pos = end;
        if (!line.empty() && line.back() == '\n')
            line.pop_back();

        const std::size_t first = line.find(';');
        // Only the first two semicolons separate fields, so a value may contain more:
        // "a;string;x;y" gives the value "x;y". A line with fewer than two is skipped.
        const std::size_t second = first == std::string::npos ? first : line.find(';', first + 1);
        if (second == std::string::npos)
            continue;
        const std::string name = line.substr(0, first);
        const std::string type = line.substr(first + 1, second - first - 1);
        std::string value = line.substr(second + 1);
        std::replace(value.begin(), value.end(), ',', '.');

        DataElem element;
        if (type == "int")
            element.SetInt(StringToInt(value));
        else if (type == "float")
            element.SetFloat(ParseFloat(value));
        else if (type == "bool")
            element.SetBool(IsTrueText(value));
        else if (type == "string")
            element.SetString(value);
        // Stored even when no branch above matched, so a "point" line yields a present name of
        // kind kNone. A repeated name takes the last line.
        elements_[name] = element;
    }
}

bool DataElemSet::WriteTextFile(const std::string& path) const
{
    return WriteFileSafely(path, ToText());
}

// Clears before opening, so a failed open leaves the set empty rather than with its former values.
bool DataElemSet::ReadTextFile(const std::string& path)
{
    elements_.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    FromText(text);
    return true;
}
