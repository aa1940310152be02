/*
 * Holds the shared halves of emitter loading and saving as templates, so each emitter version
 * calls the runs it needs and adds its own fields between them. Binary records carry no field
 * names: each Read function must take the same types in the same order as its Write partner, and a
 * change to one side alone shifts everything that follows. XML attributes are found by name, so
 * their order is free. The binary readers return no status; the failure stays in the reader, and
 * the caller has to test it before using the settings.
 */
#pragma once
// The runs of fields every emitter version reads and writes in the same order,
// in binary records and "ParticleSystem" elements. The emitter type only has
// to carry the settings by their usual names.

#include <cstdint>
#include <string>
#include <tinyxml.h>

#include "foundation/XmlAttributes.h"
#include "particles/BinaryStream.h"
#include "particles/EmitterXml.h"
#include "particles/ParticleModule.h"

namespace EmitterRecord {

// Name, particle count, life, the times and the switches.
template <class Emitter>
void ReadHead(BinaryReader& reader, Emitter& e)
{
    // If the data ends partway, the remaining fields are overwritten with zeros and false instead
    // of keeping their defaults.
    e.name = reader.ReadString();
    e.numOfParticles = reader.ReadInt();
    e.lifeInitial = reader.ReadFloat();
    e.lifeVariation = reader.ReadFloat();
    e.startTime = reader.ReadFloat();
    e.deadCountTime = reader.ReadFloat();
    e.bornTime = reader.ReadFloat();
    e.additive = reader.ReadBool();
    e.linkedParticles = reader.ReadBool();
    e.needStartDeadCounter = reader.ReadBool();
    e.orientParticles = reader.ReadBool();
    e.isVelocity = reader.ReadBool();
    e.isEqual = reader.ReadBool();
}

// The field order is the file format and must match ReadHead. A new field added here would make
// existing files unreadable.
template <class Emitter>
void WriteHead(BinaryWriter& writer, const Emitter& e)
{
    writer.WriteString(e.name);
    writer.WriteInt(e.numOfParticles);
    writer.WriteFloat(e.lifeInitial);
    writer.WriteFloat(e.lifeVariation);
    writer.WriteFloat(e.startTime);
    writer.WriteFloat(e.deadCountTime);
    writer.WriteFloat(e.bornTime);
    writer.WriteBool(e.additive);
    writer.WriteBool(e.linkedParticles);
    writer.WriteBool(e.needStartDeadCounter);
    writer.WriteBool(e.orientParticles);
    writer.WriteBool(e.isVelocity);
    writer.WriteBool(e.isEqual);
}

// The mask block of a mask emitter; gives the picture's name, which the
// emitter loads once the block was read whole.
template <class Emitter>
std::string ReadMask(BinaryReader& reader, Emitter& e)
{
    std::string maskName = reader.ReadString();
    e.showEmitter = reader.ReadBool();
    // The limits take four bytes each in the file though they are byte values in memory; the mask
    // keeps the low eight bits, so a stored 256 would become 0.
    e.mask.alphaMin = static_cast<std::uint8_t>(reader.ReadInt() & 0xFF);
    e.mask.alphaMax = static_cast<std::uint8_t>(reader.ReadInt() & 0xFF);
    // The setters store a negative scale as 0. Each value is read in a statement of its own, which
    // fixes the order in which the two floats leave the stream.
    e.mask.SetScaleX(reader.ReadFloat());
    e.mask.SetScaleY(reader.ReadFloat());
    return maskName;
}

template <class Emitter>
void WriteMask(BinaryWriter& writer, const Emitter& e)
{
    // Writes the picture's name, not its pixels or the built points, so the mask has to be built
    // again from the picture after reading.
    writer.WriteString(e.emitterMask);
    writer.WriteBool(e.showEmitter);
    writer.WriteInt(e.mask.alphaMin);
    writer.WriteInt(e.mask.alphaMax);
    writer.WriteFloat(e.mask.GetScaleX());
    writer.WriteFloat(e.mask.GetScaleY());
}

// Angle, range and orientation, in whole degrees.
template <class Emitter>
void ReadAngles(BinaryReader& reader, Emitter& e)
{
    // Memory holds the angles multiplied by kParticleDegree, the file holds plain whole numbers: a
    // stored 90 becomes 90 * kParticleDegree.
    e.emitterAngle = float(reader.ReadInt()) * kParticleDegree;
    e.emitterRange = float(reader.ReadInt()) * kParticleDegree;
    e.emitterOrientation = float(reader.ReadInt()) * kParticleDegree;
}

template <class Emitter>
void WriteAngles(BinaryWriter& writer, const Emitter& e)
{
    // A fraction of a degree is lost here: 22.5 degrees cannot come back from a binary file as
    // 22.5. WriteXmlBody does not round to whole degrees.
    writer.WriteInt(EmitterXml::WholeDegrees(e.emitterAngle));
    writer.WriteInt(EmitterXml::WholeDegrees(e.emitterRange));
    writer.WriteInt(EmitterXml::WholeDegrees(e.emitterOrientation));
}

// The sprite sheet, the sizing and the even spread of first births.
template <class Emitter>
void ReadFrames(BinaryReader& reader, Emitter& e)
{
    e.isAnimation = reader.ReadBool();
    e.frameWidth = reader.ReadInt();
    e.frameHeight = reader.ReadInt();
    e.isScaledNonproportional = reader.ReadBool();
    e.isEqualCreateTime = reader.ReadBool();
}

// Must mirror ReadFrames: two of the three switches come after the frame sizes, so the booleans
// cannot be grouped together.
template <class Emitter>
void WriteFrames(BinaryWriter& writer, const Emitter& e)
{
    writer.WriteBool(e.isAnimation);
    writer.WriteInt(e.frameWidth);
    writer.WriteInt(e.frameHeight);
    writer.WriteBool(e.isScaledNonproportional);
    writer.WriteBool(e.isEqualCreateTime);
}

// Up to the first track that fails.
template <class Tracks>
void ReadTracks(BinaryReader& reader, Tracks& tracks)
{
    // The number of tracks is not in this run; it comes from the container, which must already
    // have its final size. Tracks after a failed one keep what they held.
    for (auto& track : tracks)
        if (!track.ReadBinary(reader))
            break;
}

// Life, the times and the switches; blending is additive unless the element
// says otherwise.
template <class Emitter>
void ReadXmlHead(const TiXmlElement* element, Emitter& e)
{
    using namespace EmitterXml;
    // The default has to go in before the attributes are read; set afterwards, it would erase an
    // "additive" value given by the element.
    e.additive = true;
    ReadFloat(element, "lifeInitial", e.lifeInitial);
    ReadFloat(element, "lifeVariation", e.lifeVariation);
    ReadFloat(element, "startTime", e.startTime);
    ReadBool(element, "needStartDeadCounter", e.needStartDeadCounter);
    ReadFloat(element, "deadCountTime", e.deadCountTime);
    ReadFloat(element, "bornTime", e.bornTime);
    ReadBool(element, "linkedParticles", e.linkedParticles);
    ReadBool(element, "additive", e.additive);
    ReadBool(element, "orientParticles", e.orientParticles);
    ReadBool(element, "isVelocity", e.isVelocity);
    ReadBool(element, "isEqual", e.isEqual);
}

template <class Emitter>
void WriteXmlHead(TiXmlElement* element, const Emitter& e)
{
    using namespace EmitterXml;
    // The name and the particle count are written here, but ReadXmlHead reads neither: the count
    // is picked up by ReadXmlFrames, and the name is left to the caller.
    element->SetAttribute("name", e.name);
    SetInt(element, "numOfParticles", e.numOfParticles);
    SetFloat(element, "lifeInitial", e.lifeInitial);
    SetFloat(element, "lifeVariation", e.lifeVariation);
    SetFloat(element, "startTime", e.startTime);
    SetFloat(element, "deadCountTime", e.deadCountTime);
    SetFloat(element, "bornTime", e.bornTime);
    SetBool(element, "additive", e.additive);
    SetBool(element, "linkedParticles", e.linkedParticles);
    SetBool(element, "needStartDeadCounter", e.needStartDeadCounter);
    SetBool(element, "orientParticles", e.orientParticles);
    SetBool(element, "isVelocity", e.isVelocity);
    SetBool(element, "isEqual", e.isEqual);
}

// The mask attributes of a "mask" element; gives the picture's name.
template <class Emitter>
std::string ReadXmlMask(const TiXmlElement* element, Emitter& e)
{
    // The name is returned and e.emitterMask is left as it was, so the caller decides when to
    // store it and load the picture. Without the attribute the present name comes back.
    std::string maskName = Xml::ReadStringOr(element, "emitterMask", e.emitterMask);
    EmitterXml::ReadBool(element, "showEmitter", e.showEmitter);
    EmitterXml::ReadByte(element, "emitterAlphaMin", e.mask.alphaMin);
    EmitterXml::ReadByte(element, "emitterAlphaMax", e.mask.alphaMax);
    // The scales are reached only through setters, so they cannot be filled in by reference like
    // the alpha limits. The test keeps the present scale when the attribute is absent, and the
    // setter still turns a negative one into 0.
    if (Xml::HasAttr(element, "emitterScaleX"))
        e.mask.SetScaleX(Xml::ReadFloat(element, "emitterScaleX"));
    if (Xml::HasAttr(element, "emitterScaleY"))
        e.mask.SetScaleY(Xml::ReadFloat(element, "emitterScaleY"));
    return maskName;
}

// The sprite sheet, the sizing, the even spread and the particle count.
template <class Emitter>
void ReadXmlFrames(const TiXmlElement* element, Emitter& e)
{
    using namespace EmitterXml;
    ReadBool(element, "isAnimation", e.isAnimation);
    ReadInt(element, "frameWidth", e.frameWidth);
    ReadInt(element, "frameHeight", e.frameHeight);
    ReadBool(element, "isScaledNonproportional", e.isScaledNonproportional);
    ReadBool(element, "isEqualCreateTime", e.isEqualCreateTime);
    // The count can be read this late because attributes are looked up by name; in the binary head
    // it comes second.
    ReadInt(element, "numOfParticles", e.numOfParticles);
}

// Texture, type, mask, angles, shape, sprite sheet and the tracks.
template <class Emitter>
void WriteXmlBody(TiXmlElement* element, const Emitter& e, float size1, float size2, float size3)
{
    using namespace EmitterXml;
    element->SetAttribute("texture", e.texture);
    // The type is used as an index into the five names, so a value outside 0 to 4 falls back to
    // the first name instead of reading past the table.
    const bool knownType = e.emitterType >= 0 && e.emitterType < 5;
    element->SetAttribute("emitterType", kTypeNames[knownType ? e.emitterType : 0]);
    element->SetAttribute("emitterMask", e.emitterMask);
    SetBool(element, "showEmitter", e.showEmitter);
    SetInt(element, "emitterAlphaMin", e.mask.alphaMin);
    SetInt(element, "emitterAlphaMax", e.mask.alphaMax);
    SetFloat(element, "emitterScaleX", e.mask.GetScaleX());
    SetFloat(element, "emitterScaleY", e.mask.GetScaleY());
    // Undoes the factor applied on reading, so the file shows degrees.
    SetFloat(element, "emitterAngle", e.emitterAngle / kParticleDegree);
    SetFloat(element, "emitterRange", e.emitterRange / kParticleDegree);
    SetFloat(element, "emitterOrientation", e.emitterOrientation / kParticleDegree);
    // The sizes come in as arguments because the emitter versions need not keep them under common
    // names. The type passed on is the raw one, without the fallback used for the name above.
    WriteShape(element, e.emitterType, size1, size2, size3);
    SetBool(element, "isAnimation", e.isAnimation);
    SetInt(element, "frameWidth", e.frameWidth);
    SetInt(element, "frameHeight", e.frameHeight);
    SetBool(element, "isScaledNonproportional", e.isScaledNonproportional);
    SetBool(element, "isEqualCreateTime", e.isEqualCreateTime);
    // LinkEndChild takes ownership of the element it is given, so the tracks' new elements are not
    // deleted here. They are appended in slot order, after all the attributes are set.
    for (const auto& track : e.tracks)
        element->LinkEndChild(track.WriteXml());
}

} // namespace EmitterRecord
