#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "foundation/IPoint.h"
#include "foundation/IRect.h"

class TiXmlElement;

// One typed value with independent slots: setting one kind of value changes
// the type and that slot only. The int, the float and the bool share one
// 32-bit value slot, so a value read as another kind gives its bits.
class DataElem {
public:
    enum Type : std::int32_t { kNone = 0, kInt, kFloat, kString, kBool, kPoint, kRect, kArray };

    Type GetType() const { return type_; }

    int GetInt() const;
    float GetFloat() const;
    bool GetBool() const;
    const std::string& GetString() const { return text_; }
    const IPoint& GetPoint() const { return point_; }
    const IRect& GetRect() const { return rect_; }
    const std::vector<DataElem>& GetItems() const { return items_; }

    void SetInt(int value);
    void SetFloat(float value);
    void SetBool(bool value);
    void SetString(const std::string& value);
    void SetPoint(const IPoint& value);
    void SetRect(const IRect& value);

    // The item at the index, the items grown with new elements up to it.
    DataElem& Item(std::size_t index);

    // The element's own XML form ("type", its value attributes, array items as
    // nested "DataElem" children) and its reading back.
    void WriteXml(TiXmlElement* element) const;
    void ReadXml(const TiXmlElement* element);

    bool operator==(const DataElem& other) const;
    bool operator!=(const DataElem& other) const { return !(*this == other); }

    static const char* TypeName(Type type);
    // kNone for a name not in the list.
    static Type TypeFromName(const std::string& name);

private:
    Type type_ = kNone;
    std::uint32_t value_ = 0;
    std::string text_;
    IPoint point_;
    IRect rect_;
    std::vector<DataElem> items_;
};

// Named typed values, ordered by name (bytewise). Reads of a missing name give
// the default and create nothing; indexed reads of a present name grow its
// items up to the index, like indexed writes. There is no conversion between
// kinds: a string holding "5" reads as int 0.
class DataElemSet {
public:
    bool Contains(const std::string& name) const { return elements_.count(name) != 0; }
    std::size_t Size() const { return elements_.size(); }
    void Clear() { elements_.clear(); }

    int GetInt(const std::string& name, int fallback) const;
    float GetFloat(const std::string& name, float fallback) const;
    bool GetBool(const std::string& name, bool fallback) const;
    std::string GetString(const std::string& name, const std::string& fallback) const;
    IPoint GetPoint(const std::string& name, const IPoint& fallback) const;
    IRect GetRect(const std::string& name, const IRect& fallback) const;

    // A negative index reads the default and grows nothing.
    int GetInt(const std::string& name, int index, int fallback);
    float GetFloat(const std::string& name, int index, float fallback);
    bool GetBool(const std::string& name, int index, bool fallback);
    std::string GetString(const std::string& name, int index, const std::string& fallback);
    IPoint GetPoint(const std::string& name, int index, const IPoint& fallback);
    IRect GetRect(const std::string& name, int index, const IRect& fallback);

    void SetInt(const std::string& name, int value) { elements_[name].SetInt(value); }
    void SetFloat(const std::string& name, float value) { elements_[name].SetFloat(value); }
    void SetBool(const std::string& name, bool value) { elements_[name].SetBool(value); }
    void SetString(const std::string& name, const std::string& value) { elements_[name].SetString(value); }
    void SetPoint(const std::string& name, const IPoint& value) { elements_[name].SetPoint(value); }
    void SetRect(const std::string& name, const IRect& value) { elements_[name].SetRect(value); }

    // Creates the name when absent (its own type stays as it is), grows its
    // items up to the index and sets that item. A negative index is ignored.
    void SetInt(const std::string& name, int index, int value);
    void SetFloat(const std::string& name, int index, float value);
    void SetBool(const std::string& name, int index, bool value);
    void SetString(const std::string& name, int index, const std::string& value);
    void SetPoint(const std::string& name, int index, const IPoint& value);
    void SetRect(const std::string& name, int index, const IRect& value);

    // One "DataElem" child per element, in name order, with "name" first.
    void WriteXml(TiXmlElement* container) const;
    // Clears the set, then reads every "DataElem" child of the container.
    void ReadXml(const TiXmlElement* container);

    // Lines "name;type;value" in name order, '.' in values written as ','.
    // Goes through the safe write; false when it fails.
    bool WriteTextFile(const std::string& path) const;
    // Clears the set, then reads the lines; false (and the set left empty) when
    // the file cannot be opened.
    bool ReadTextFile(const std::string& path);
    // The line form itself, for files already read.
    std::string ToText() const;
    void FromText(const std::string& text);

    bool operator==(const DataElemSet& other) const { return elements_ == other.elements_; }
    bool operator!=(const DataElemSet& other) const { return !(*this == other); }

private:
    const DataElem* Find(const std::string& name) const;
    DataElem* ItemOfPresent(const std::string& name, int index);
    DataElem* ItemForWrite(const std::string& name, int index);

    std::map<std::string, DataElem> elements_;
};
