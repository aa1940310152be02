/*
 * Converts emitter settings between XML attributes and the fields that hold them. Most readers
 * take the field by reference and use its present value as the default, so callers fill in
 * defaults before reading. ReadShape and WriteShape must agree on which attribute belongs to which
 * size for each emitter type, or a saved emitter would load with a different shape.
 */
#include "particles/EmitterXml.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <tinyxml.h>

#include "foundation/NumberText.h"
#include "foundation/XmlAttributes.h"
#include "particles/ParticleModule.h"

namespace EmitterXml {

// The position in this table is the emitterType number, so the order must match the 1, 2 and 3
// tested in ReadShape and WriteShape.
const char* const kTypeNames[5] = {"point", "line", "rect", "ellipse", "mask"};

void ReadFloat(const TiXmlElement* element, const char* name, float& field)
{
    field = Xml::ReadFloatOr(element, name, field);
}

void ReadBool(const TiXmlElement* element, const char* name, bool& field)
{
    field = Xml::ReadBoolOr(element, name, field);
}

void ReadInt(const TiXmlElement* element, const char* name, int& field)
{
    if (const char* text = element->Attribute(name))
        ScanInt(text, field);
}

void ReadByte(const TiXmlElement* element, const char* name, std::uint8_t& field)
{
    // Goes through an int that starts as the field, so unreadable text keeps the old byte. Only
    // the low eight bits are stored: 300 becomes 44 and -1 becomes 255.
    int value = field;
    ReadInt(element, name, value);
    field = static_cast<std::uint8_t>(value & 0xFF);
}

void ReadDegrees(const TiXmlElement* element, const char* name, float& field)
{
    if (Xml::HasAttr(element, name))
        field = Xml::ReadFloat(element, name) * kParticleDegree;
}

void ReadType(const TiXmlElement* element, int& emitterType)
{
    const std::string type = Xml::ReadString(element, "emitterType");
    for (int i = 0; i < 5; ++i)
        if (type == kTypeNames[i])
            emitterType = i;
}

void SetFloat(TiXmlElement* element, const char* name, float value)
{
    element->SetAttribute(name, ParticleFloatText(value));
}

void SetBool(TiXmlElement* element, const char* name, bool value) { element->SetAttribute(name, value ? "true" : "false"); }

void SetInt(TiXmlElement* element, const char* name, int value) { element->SetAttribute(name, IntToString(value)); }

void ReadShape(const TiXmlElement* element, int emitterType, float& size1, float& size2, float& size3)
{
    // ReadFloat keeps what is in the field, so clearing first turns a missing attribute into 0
    // instead of a size left from an earlier type. Types 0 and 4 keep all three zeros.
    size1 = size2 = size3 = 0.0f;
    if (emitterType == 3) {
        ReadFloat(element, "ellipseRHor", size1);
        ReadFloat(element, "ellipseRVert", size2);
        ReadFloat(element, "ellipseThickness", size3);
    } else if (emitterType == 1) {
        ReadFloat(element, "lineLength", size1);
    } else if (emitterType == 2) {
        ReadFloat(element, "rectWidth", size1);
        ReadFloat(element, "rectHeight", size2);
    }
}

void WriteShape(TiXmlElement* element, int emitterType, float size1, float size2, float size3)
{
    for (const char* shape : {"lineLength", "rectWidth", "rectHeight", "ellipseRHor", "ellipseRVert", "ellipseThickness"})
        element->SetAttribute(shape, "0");
    if (emitterType == 3) {
        SetFloat(element, "ellipseRHor", size1);
        SetFloat(element, "ellipseRVert", size2);
        SetFloat(element, "ellipseThickness", size3);
    } else if (emitterType == 1) {
        SetFloat(element, "lineLength", size1);
    } else if (emitterType == 2) {
        SetFloat(element, "rectWidth", size1);
        SetFloat(element, "rectHeight", size2);
    }
}

std::int32_t WholeDegrees(float radians)
{
    const double degrees = std::trunc(double(radians) / double(kParticleDegree));
    // Only NaN differs from itself. It and the range limits are handled before the cast, because
    // converting a double that does not fit an int32 is undefined.
    if (!(degrees == degrees))
        return 0;
    if (degrees >= double(INT32_MAX))
        return INT32_MAX;
    if (degrees <= double(INT32_MIN))
        return INT32_MIN;
    return static_cast<std::int32_t>(degrees);
}

} // namespace EmitterXml
