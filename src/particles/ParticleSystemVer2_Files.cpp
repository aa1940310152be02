// The version-2 emitter's file forms and the loading of its pictures.

#include <climits>
#include <cmath>
#include <cstring>
#include <mutex>
#include <tinyxml.h>

#include "foundation/NumberText.h"
#include "foundation/XmlAttributes.h"
#include "particles/BinaryStream.h"
#include "particles/EmitterRecord.h"
#include "particles/EmitterXml.h"
#include "particles/ParticleModule.h"
#include "particles/ParticleSystemVer2.h"
#include "render/Image.h"
#include "render/LoadStep.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace {

// Order in which the XML reader looks for the tracks' "Param" elements.
constexpr ParticleTrack kXmlReadOrder[TRACK_COUNT] = {TRACK_X,   TRACK_Y,    TRACK_SIZE,  TRACK_ANGLE,
                                                      TRACK_RED, TRACK_GREEN, TRACK_BLUE, TRACK_ALPHA,
                                                      TRACK_SPIN, TRACK_V,    TRACK_FPS,  TRACK_YSIZE};

} // namespace

using EmitterXml::SetFloat;

// An empty name is stored, but the mask texture and point set stay as they were. Otherwise both
// are taken from the same path, so the picture shown by DrawMaskPicture and the points match.
void ParticleSystemVer2::LoadMask(const std::string& maskName)
{
    emitterMask = NormaliseParticleTextureName(maskName);
    if (emitterMask.empty())
        return;
    const std::string path = kParticleTextureFolder + emitterMask;
    maskTexture_ = Core::resourceManager.GetEffectTexture(path, GetGroup(), true);
    BuildMaskFromPicture(path, mask);
}

bool ParticleSystemVer2::ReadXml(const TiXmlElement* element)
{
    if (!element)
        return true;
    // Searching once per track, not once per element, means that the first "Param" with a matching
    // name is read and later duplicates are ignored. A track without an element keeps the values
    // it had.
    for (ParticleTrack slot : kXmlReadOrder) {
        for (const TiXmlElement* param = element->FirstChildElement("Param"); param;
             param = param->NextSiblingElement("Param")) {
            const char* paramName = param->Attribute("name");
            if (paramName && tracks[slot].name == paramName) {
                tracks[slot].ReadXml(param);
                break;
            }
        }
    }
    name = Xml::ReadStringOr(element, "name", name);
    // Without the attribute the texture already set is kept.
    if (Xml::HasAttr(element, "texture"))
        LoadTexture(Xml::ReadString(element, "texture"));

    EmitterRecord::ReadXmlHead(element, *this);
    EmitterXml::ReadFloat(element, "hotPointX", hotPoint.x);
    EmitterXml::ReadFloat(element, "hotPointY", hotPoint.y);

    EmitterXml::ReadType(element, emitterType);
    if (Xml::ReadString(element, "emitterType") == "mask")
        LoadMask(EmitterRecord::ReadXmlMask(element, *this));

    EmitterXml::ReadDegrees(element, "emitterAngle", emitterAngle);
    EmitterXml::ReadDegrees(element, "emitterRange", emitterRange);
    EmitterXml::ReadDegrees(element, "emitterOrientation", emitterOrientation);

    // The sizes are read with regard to emitterType, so this has to come after ReadType.
    EmitterXml::ReadShape(element, emitterType, size1, size2, size3);

    EmitterRecord::ReadXmlFrames(element, *this);
    Core::AdvanceLoadStep();
    return true;
}

void ParticleSystemVer2::WriteXml(TiXmlElement* element) const
{
    if (!element)
        return;
    EmitterRecord::WriteXmlHead(element, *this);
    SetFloat(element, "hotPointX", hotPoint.x);
    SetFloat(element, "hotPointY", hotPoint.y);
    EmitterRecord::WriteXmlBody(element, *this, size1, size2, size3);
}

// The order of these writes is the format: ReadBinary takes the same fields in the same order, so
// a change here needs the same change there. The mask block is present only for EMITTER_MASK,
// which the reader learns from the type written just before it.
void ParticleSystemVer2::WriteBinary(BinaryWriter& writer) const
{
    EmitterRecord::WriteHead(writer, *this);
    writer.WriteFloat(hotPoint.x);
    writer.WriteFloat(hotPoint.y);
    writer.WriteString(texture);
    writer.WriteInt(emitterType);
    if (emitterType == EMITTER_MASK)
        EmitterRecord::WriteMask(writer, *this);
    EmitterRecord::WriteAngles(writer, *this);
    writer.WriteFloat(size1);
    writer.WriteFloat(size2);
    writer.WriteFloat(size3);
    EmitterRecord::WriteFrames(writer, *this);
    for (const ParamTrack& track : tracks)
        track.WriteBinary(writer);
}

// Reading goes on after a failure and the result is reported once at the end, so on false the
// emitter may be partly filled. Textures and masks are loaded only while the reader is still good,
// which avoids looking up a broken name.
bool ParticleSystemVer2::ReadBinary(BinaryReader& reader)
{
    EmitterRecord::ReadHead(reader, *this);
    hotPoint.x = reader.ReadFloat();
    hotPoint.y = reader.ReadFloat();
    const std::string textureName = reader.ReadString();
    if (reader.Ok())
        LoadTexture(textureName);
    const std::int32_t type = reader.ReadInt();
    // An unknown type leaves emitterType unchanged. The test for the mask block uses the number
    // from the stream instead, because that number tells whether the block follows.
    if (type >= EMITTER_POINT && type <= EMITTER_MASK)
        emitterType = type;
    if (type == EMITTER_MASK) {
        const std::string maskName = EmitterRecord::ReadMask(reader, *this);
        if (reader.Ok())
            LoadMask(maskName);
    }
    EmitterRecord::ReadAngles(reader, *this);
    size1 = reader.ReadFloat();
    size2 = reader.ReadFloat();
    size3 = reader.ReadFloat();
    EmitterRecord::ReadFrames(reader, *this);
    EmitterRecord::ReadTracks(reader, tracks);
    Core::AdvanceLoadStep();
    return reader.Ok();
}
