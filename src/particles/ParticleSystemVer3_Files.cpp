// The version-3 emitter's file forms and the loading of its pictures.

#include <mutex>
#include <tinyxml.h>

#include "foundation/XmlAttributes.h"
#include "particles/BinaryStream.h"
#include "particles/EmitterRecord.h"
#include "particles/EmitterXml.h"
#include "particles/ParticleModule.h"
#include "particles/ParticleSystemVer3.h"
#include "render/Image.h"
#include "render/LoadStep.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"


// The normalised name is stored before the empty test, so an empty name still changes `texture`
// while `texturePath_` and `particleTexture_` stay as they were.
void ParticleSystemVer3::SetTexture(const std::string& textureName)
{
    texture = NormaliseParticleTextureName(textureName);
    if (textureName.empty())
        return;
    texturePath_ = kParticleTextureFolder + texture;
    // The group is read at the moment of the call, so it has to be set on the emitter before its
    // settings are read.
    particleTexture_ = Core::resourceManager.GetEffectTexture(texturePath_, GetGroup(), true);
}

void ParticleSystemVer3::SetMask(const std::string& maskName)
{
    emitterMask = NormaliseParticleTextureName(maskName);
    if (maskName.empty())
        return;
    const std::string path = kParticleTextureFolder + emitterMask;
    maskTexture_ = Core::resourceManager.GetEffectTexture(path, GetGroup(), true);
    // The emission mask is built from the same picture path as the mask texture, so the two match.
    BuildMaskFromPicture(path, mask);
}

// A null element counts as success and changes nothing. Nested emitters are appended to
// `children`, so reading twice into one object would keep both sets.
bool ParticleSystemVer3::ReadXml(const TiXmlElement* element)
{
    if (!element)
        return true;
    for (const TiXmlElement* nested = element->FirstChildElement("ParticleSystem"); nested;
         nested = nested->NextSiblingElement("ParticleSystem")) {
        auto child = std::make_unique<ParticleSystemVer3>();
        // Children file their textures under the effect's group.
        child->SetGroup(GetGroup());
        child->ReadXml(nested);
        children.push_back(std::move(child));
    }
    const TiXmlElement* param = element->FirstChildElement("Param");
    // Params are matched to tracks by position, not by name: the third Param fills tracks[2]. With
    // fewer Params the remaining tracks keep their values, and extra ones are ignored.
    for (int slot = 0; slot < TRACK_COUNT && param; ++slot, param = param->NextSiblingElement("Param"))
        tracks[std::size_t(slot)].ReadXml(param);

    name = Xml::ReadStringOr(element, "name", name);
    if (Xml::HasAttr(element, "texture"))
        SetTexture(Xml::ReadString(element, "texture"));

    EmitterRecord::ReadXmlHead(element, *this);

    EmitterXml::ReadType(element, emitterType);
    if (Xml::ReadString(element, "emitterType") == "mask")
        SetMask(EmitterRecord::ReadXmlMask(element, *this));

    EmitterXml::ReadDegrees(element, "emitterAngle", emitterAngle);
    EmitterXml::ReadDegrees(element, "emitterRange", emitterRange);
    EmitterXml::ReadDegrees(element, "emitterOrientation", emitterOrientation);

    // Takes the emitter type as an input, so it must follow ReadType.
    EmitterXml::ReadShape(element, emitterType, shapeSize1, shapeSize2, shapeSize3);

    EmitterRecord::ReadXmlFrames(element, *this);
    // Each nested ReadXml call gets here too, so an emitter with two childless children advances
    // the load by three steps.
    Core::AdvanceLoadStep();
    return true;
}

void ParticleSystemVer3::WriteXml(TiXmlElement* element) const
{
    if (!element)
        return;
    for (const auto& child : children) {
        auto* nested = new TiXmlElement("ParticleSystem");
        child->WriteXml(nested);
        // The parent element takes ownership of the node here, so it is not deleted in this
        // function.
        element->LinkEndChild(nested);
    }
    EmitterRecord::WriteXmlHead(element, *this);
    EmitterRecord::WriteXmlBody(element, *this, shapeSize1, shapeSize2, shapeSize3);
}

void ParticleSystemVer3::WriteBinary(BinaryWriter& writer) const
{
    EmitterRecord::WriteHead(writer, *this);
    writer.WriteString(texture);
    writer.WriteInt(emitterType);
    // This block is present only for mask emitters; ReadBinary decides whether to expect it from
    // the type it has just read.
    if (emitterType == EMITTER_MASK)
        EmitterRecord::WriteMask(writer, *this);
    EmitterRecord::WriteAngles(writer, *this);
    writer.WriteFloat(shapeSize1);
    writer.WriteFloat(shapeSize2);
    writer.WriteFloat(shapeSize3);
    EmitterRecord::WriteFrames(writer, *this);
    for (const ParamTrack& track : tracks)
        track.WriteBinary(writer);
}

// Fields must be read in exactly the order WriteBinary writes them. A false result can leave the
// emitter partly overwritten.
bool ParticleSystemVer3::ReadBinary(BinaryReader& reader)
{
    EmitterRecord::ReadHead(reader, *this);
    const std::string textureName = reader.ReadString();
    // The picture is requested only if the name was read successfully.
    if (reader.Ok())
        SetTexture(textureName);
    const std::int32_t type = reader.ReadInt();
    // A type outside this range leaves `emitterType` unchanged and reads no mask block.
    if (type >= EMITTER_POINT && type <= EMITTER_MASK) {
        emitterType = type;
        if (type == EMITTER_MASK) {
            const std::string maskName = EmitterRecord::ReadMask(reader, *this);
            if (reader.Ok())
                SetMask(maskName);
        }
    }
    EmitterRecord::ReadAngles(reader, *this);
    shapeSize1 = reader.ReadFloat();
    shapeSize2 = reader.ReadFloat();
    shapeSize3 = reader.ReadFloat();
    EmitterRecord::ReadFrames(reader, *this);
    EmitterRecord::ReadTracks(reader, tracks);
    // The load step advances even when the read has failed.
    Core::AdvanceLoadStep();
    return reader.Ok();
}
