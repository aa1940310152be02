#pragma once

#include <map>
#include <memory>
#include <string>

#include <rapidxml/rapidxml.hpp>

#include "foundation/Color.h"
#include "foundation/Vector3.h"
#include "foundation/XmlDocument.h"

// Typed attribute values of XML elements. An absent attribute reads as empty
// text (0, false); the forms ending in Or give their default only when the
// attribute is absent. A boolean is true only for "true" and "1".
namespace Xml {

bool HasAttr(const TiXmlElement* element, const char* name);
std::string ReadString(const TiXmlElement* element, const char* name);
std::string ReadStringOr(const TiXmlElement* element, const char* name, const std::string& fallback);
int ReadInt(const TiXmlElement* element, const char* name);
int ReadIntOr(const TiXmlElement* element, const char* name, int fallback);
float ReadFloat(const TiXmlElement* element, const char* name);
float ReadFloatOr(const TiXmlElement* element, const char* name, float fallback);
bool ReadBool(const TiXmlElement* element, const char* name);
bool ReadBoolOr(const TiXmlElement* element, const char* name, bool fallback);
Color ReadColor(const TiXmlElement* element, const char* name);

void WriteString(TiXmlElement* element, const char* name, const std::string& value);
void WriteIntAsText(TiXmlElement* element, const char* name, int value);
void WriteBool(TiXmlElement* element, const char* name, bool value);
// Six decimals: 0.5 is "0.500000".
void WriteFloat(TiXmlElement* element, const char* name, float value);

// The "x", "y" and "z" float attributes (absent ones 0); false, and out left
// alone, for a null element.
bool ReadVector3(const TiXmlElement* element, math::Vector3& out);
// The three attributes as decimal text (WriteFloat's form).
void WriteVector3(TiXmlElement* element, const math::Vector3& v);

// Appends a new empty element to the parent (which owns it) and returns it,
// so a tree is built in place instead of copied child by child.
TiXmlElement* AddChild(TiXmlNode* parent, const char* name);

// A document for the name, loaded (see TiXmlDocument::LoadFile). It loaded when
// it has a root element and no Error() (an empty file gives neither).
std::unique_ptr<TiXmlDocument> LoadDocument(const std::string& fileName);

// While one is open on this thread, LoadSharedDocument reads a file once and
// hands every caller the same document: the objects of a level that is being
// built read the same settings files. Scopes nest; the innermost one holds.
class SharedDocumentScope {
public:
    SharedDocumentScope();
    ~SharedDocumentScope();
    SharedDocumentScope(const SharedDocumentScope&) = delete;
    SharedDocumentScope& operator=(const SharedDocumentScope&) = delete;

private:
    friend std::shared_ptr<const TiXmlDocument> LoadSharedDocument(const std::string& fileName);
    SharedDocumentScope* outer_;
    std::map<std::string, std::shared_ptr<const TiXmlDocument>> documents_;
};

// As LoadDocument. Inside a scope a document that loaded is kept for the next
// caller; one that did not is read (and its fault logged) again each time.
std::shared_ptr<const TiXmlDocument> LoadSharedDocument(const std::string& fileName);

using RapidNode = rapidxml::xml_node<char>;

bool RapidHasAttr(const RapidNode* node, const char* name);
std::string RapidReadString(const RapidNode* node, const char* name);
std::string RapidReadStringOr(const RapidNode* node, const char* name, const std::string& fallback);
int RapidReadInt(const RapidNode* node, const char* name);
int RapidReadIntOr(const RapidNode* node, const char* name, int fallback);
float RapidReadFloat(const RapidNode* node, const char* name);
float RapidReadFloatOr(const RapidNode* node, const char* name, float fallback);
bool RapidReadBool(const RapidNode* node, const char* name);
bool RapidReadBoolOr(const RapidNode* node, const char* name, bool fallback);
Color RapidReadColor(const RapidNode* node, const char* name);

}  // namespace Xml

// The editor's true/false reading: false when the attribute is absent (the
// value is left alone); otherwise value becomes whether the text is "true" or
// "1", and the result is true.
bool ReadXmlBool(const TiXmlElement* element, const char* name, bool& value);
