/*
 * Turns XML attributes into typed values and back, for TinyXML elements and rapidxml nodes alike,
 * and loads documents that can be shared. The typed readers go through the string readers, so a
 * null element or an absent attribute reaches the number, boolean and color conversions as empty
 * text; the Or forms test for presence first. Open SharedDocumentScope objects form a per-thread
 * stack linked through outer_, and LoadSharedDocument uses the one on top as its cache.
 */
#include "foundation/XmlAttributes.h"

#include <charconv>

#include "foundation/NumberText.h"

namespace Xml {

namespace {

bool IsTrueText(const std::string& text)
{
    // The match is exact: "True", "yes" and " 1" read as false.
    return text == "true" || text == "1";
}

const rapidxml::xml_attribute<char>* RapidAttr(const RapidNode* node, const char* name)
{
    return node ? node->first_attribute(name) : nullptr;
}

}  // namespace

bool HasAttr(const TiXmlElement* element, const char* name)
{
    return element && element->Attribute(name) != nullptr;
}

std::string ReadString(const TiXmlElement* element, const char* name)
{
    const char* value = element ? element->Attribute(name) : nullptr;
    return value ? std::string(value) : std::string();
}

std::string ReadStringOr(const TiXmlElement* element, const char* name, const std::string& fallback)
{
    // An attribute that is there but empty counts as present, so it gives empty text and not the
    // fallback.
    return HasAttr(element, name) ? ReadString(element, name) : fallback;
}

int ReadInt(const TiXmlElement* element, const char* name)
{
    return StringToInt(ReadString(element, name));
}

int ReadIntOr(const TiXmlElement* element, const char* name, int fallback)
{
    return HasAttr(element, name) ? ReadInt(element, name) : fallback;
}

float ReadFloat(const TiXmlElement* element, const char* name)
{
    return ParseFloat(ReadString(element, name));
}

float ReadFloatOr(const TiXmlElement* element, const char* name, float fallback)
{
    return HasAttr(element, name) ? ReadFloat(element, name) : fallback;
}

bool ReadBool(const TiXmlElement* element, const char* name)
{
    return IsTrueText(ReadString(element, name));
}

bool ReadBoolOr(const TiXmlElement* element, const char* name, bool fallback)
{
    return HasAttr(element, name) ? ReadBool(element, name) : fallback;
}

Color ReadColor(const TiXmlElement* element, const char* name)
{
    return Color(ReadString(element, name));
}

void WriteString(TiXmlElement* element, const char* name, const std::string& value)
{
    element->SetAttribute(name, value.c_str());
}

void WriteIntAsText(TiXmlElement* element, const char* name, int value)
{
    WriteString(element, name, IntToString(value));
}

void WriteBool(TiXmlElement* element, const char* name, bool value)
{
    element->SetAttribute(name, value ? "true" : "false");
}

void WriteFloat(TiXmlElement* element, const char* name, float value)
{
    // The largest float has 39 digits before the point; with a sign, the point and six decimals
    // that makes 47 characters, so the conversion always fits.
    char text[64];
    // to_chars ignores the locale and writes no terminating zero, so the string is built up to
    // result.ptr.
    const auto result = std::to_chars(text, text + sizeof text, static_cast<double>(value), std::chars_format::fixed, 6);
    WriteString(element, name, std::string(text, result.ptr));
}

bool ReadVector3(const TiXmlElement* element, math::Vector3& out)
{
    if (!element)
        return false;
    out = math::Vector3(ReadFloat(element, "x"), ReadFloat(element, "y"), ReadFloat(element, "z"));
    return true;
}

void WriteVector3(TiXmlElement* element, const math::Vector3& v)
{
    WriteFloat(element, "x", v.x);
    WriteFloat(element, "y", v.y);
    WriteFloat(element, "z", v.z);
}

TiXmlElement* AddChild(TiXmlNode* parent, const char* name)
{
    // release() hands the element over to LinkEndChild, which makes the parent its owner.
    return parent->LinkEndChild(std::make_unique<TiXmlElement>(name).release())->ToElement();
}

std::unique_ptr<TiXmlDocument> LoadDocument(const std::string& fileName)
{
    // The constructor stores the name as the document's value, which is where the LoadFile without
    // a name takes it from.
    auto document = std::make_unique<TiXmlDocument>(fileName.c_str());
    document->LoadFile();
    return document;
}

namespace {
// The innermost open scope of this thread, or null. Other threads have their own, so the cache
// needs no lock.
thread_local SharedDocumentScope* openScope = nullptr;
}  // namespace

SharedDocumentScope::SharedDocumentScope() : outer_(openScope) { openScope = this; }

// Puts the enclosing scope back, so scopes must end in the reverse order of their creation and on
// the same thread. Documents that callers still hold outlive the scope.
SharedDocumentScope::~SharedDocumentScope() { openScope = outer_; }

std::shared_ptr<const TiXmlDocument> LoadSharedDocument(const std::string& fileName)
{
    SharedDocumentScope* scope = openScope;
    if (scope) {
        // Only the innermost scope is searched: a file kept by an outer one is read again inside a
        // nested one.
        const auto found = scope->documents_.find(fileName);
        if (found != scope->documents_.end())
            return found->second;
    }
    std::shared_ptr<const TiXmlDocument> document = LoadDocument(fileName);
    // Both tests are needed, since an empty file sets no error but has no root element.
    if (scope && !document->Error() && document->RootElement())
        scope->documents_.emplace(fileName, document);
    return document;
}

bool RapidHasAttr(const RapidNode* node, const char* name)
{
    return RapidAttr(node, name) != nullptr;
}

std::string RapidReadString(const RapidNode* node, const char* name)
{
    const auto* attr = RapidAttr(node, name);
    // The size is passed because rapidxml can be told to leave values without a terminating zero.
    return attr ? std::string(attr->value(), attr->value_size()) : std::string();
}

std::string RapidReadStringOr(const RapidNode* node, const char* name, const std::string& fallback)
{
    return RapidHasAttr(node, name) ? RapidReadString(node, name) : fallback;
}

int RapidReadInt(const RapidNode* node, const char* name)
{
    return StringToInt(RapidReadString(node, name));
}

int RapidReadIntOr(const RapidNode* node, const char* name, int fallback)
{
    return RapidHasAttr(node, name) ? RapidReadInt(node, name) : fallback;
}

float RapidReadFloat(const RapidNode* node, const char* name)
{
    return ParseFloat(RapidReadString(node, name));
}

float RapidReadFloatOr(const RapidNode* node, const char* name, float fallback)
{
    return RapidHasAttr(node, name) ? RapidReadFloat(node, name) : fallback;
}

bool RapidReadBool(const RapidNode* node, const char* name)
{
    return IsTrueText(RapidReadString(node, name));
}

bool RapidReadBoolOr(const RapidNode* node, const char* name, bool fallback)
{
    return RapidHasAttr(node, name) ? RapidReadBool(node, name) : fallback;
}

Color RapidReadColor(const RapidNode* node, const char* name)
{
    return Color(RapidReadString(node, name));
}

}  // namespace Xml

bool ReadXmlBool(const TiXmlElement* element, const char* name, bool& value)
{
    // Tested first because ReadBool gives false for an absent attribute, which would overwrite the
    // caller's value.
    if (!Xml::HasAttr(element, name))
        return false;
    value = Xml::ReadBool(element, name);
    return true;
}
