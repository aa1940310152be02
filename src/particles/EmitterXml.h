#pragma once
// Attribute and number forms the emitters' files share.

#include <cstdint>

class TiXmlElement;

namespace EmitterXml {

extern const char* const kTypeNames[5];

// An absent attribute leaves the field alone.
void ReadFloat(const TiXmlElement* element, const char* name, float& field);
void ReadBool(const TiXmlElement* element, const char* name, bool& field);
// "%d": a text that does not begin with a number leaves the field alone.
void ReadInt(const TiXmlElement* element, const char* name, int& field);
void ReadByte(const TiXmlElement* element, const char* name, std::uint8_t& field);
// Degrees in the file, radians in the field.
void ReadDegrees(const TiXmlElement* element, const char* name, float& field);
// The type's name, or the field left alone for any other text.
void ReadType(const TiXmlElement* element, int& emitterType);

// The shape sizes of the type: all three 0 first, then the type's attributes.
void ReadShape(const TiXmlElement* element, int emitterType, float& size1, float& size2, float& size3);
// All six shape attributes as "0", then the type's ones set again.
void WriteShape(TiXmlElement* element, int emitterType, float size1, float size2, float size3);

void SetFloat(TiXmlElement* element, const char* name, float value);
void SetBool(TiXmlElement* element, const char* name, bool value);
void SetInt(TiXmlElement* element, const char* name, int value);

// Radians to whole degrees, truncated toward zero; out-of-range values are
// held at the int32 range.
std::int32_t WholeDegrees(float radians);

} // namespace EmitterXml
