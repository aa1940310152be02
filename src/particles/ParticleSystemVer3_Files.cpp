// The version-3 emitter's file forms and the loading of its pictures.

#include <mutex>
#include <tinyxml.h>

#include "foundation/XmlAttributes.h"
#include "particles/BinaryStream.h"
#include "particles/EmitterXml.h"
#include "particles/ParticleModule.h"
#include "particles/ParticleSystemVer3.h"
#include "render/Image.h"
#include "render/LoadStep.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

using namespace EmitterXml;

void ParticleSystemVer3::SetTexture(const std::string& textureName)
{
    texture = NormaliseParticleTextureName(textureName);
    if (textureName.empty())
        return;
    texturePath_ = kParticleTextureFolder + texture;
    particleTexture_ = Core::resourceManager.GetEffectTexture(texturePath_, GetGroup(), true);
}

void ParticleSystemVer3::SetMask(const std::string& maskName)
{
    emitterMask = NormaliseParticleTextureName(maskName);
    if (maskName.empty())
        return;
    const std::string path = kParticleTextureFolder + emitterMask;
    maskTexture_ = Core::resourceManager.GetEffectTexture(path, GetGroup(), true);
    BuildMaskFromPicture(path, mask);
}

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
    for (int slot = 0; slot < TRACK_COUNT && param; ++slot, param = param->NextSiblingElement("Param"))
        tracks[std::size_t(slot)].ReadXml(param);

    name = Xml::ReadStringOr(element, "name", name);
    if (Xml::HasAttr(element, "texture"))
        SetTexture(Xml::ReadString(element, "texture"));

    additive = true;
    ReadFloat(element, "lifeInitial", lifeInitial);
    ReadFloat(element, "lifeVariation", lifeVariation);
    ReadFloat(element, "startTime", startTime);
    ReadBool(element, "needStartDeadCounter", needStartDeadCounter);
    ReadFloat(element, "deadCountTime", deadCountTime);
    ReadFloat(element, "bornTime", bornTime);
    ReadBool(element, "linkedParticles", linkedParticles);
    ReadBool(element, "additive", additive);
    ReadBool(element, "orientParticles", orientParticles);
    ReadBool(element, "isVelocity", isVelocity);
    ReadBool(element, "isEqual", isEqual);

    ReadType(element, emitterType);
    if (Xml::ReadString(element, "emitterType") == "mask") {
        const std::string maskName = Xml::ReadStringOr(element, "emitterMask", emitterMask);
        ReadBool(element, "showEmitter", showEmitter);
        ReadByte(element, "emitterAlphaMin", mask.alphaMin);
        ReadByte(element, "emitterAlphaMax", mask.alphaMax);
        if (Xml::HasAttr(element, "emitterScaleX"))
            mask.SetScaleX(Xml::ReadFloat(element, "emitterScaleX"));
        if (Xml::HasAttr(element, "emitterScaleY"))
            mask.SetScaleY(Xml::ReadFloat(element, "emitterScaleY"));
        SetMask(maskName);
    }

    ReadDegrees(element, "emitterAngle", emitterAngle);
    ReadDegrees(element, "emitterRange", emitterRange);
    ReadDegrees(element, "emitterOrientation", emitterOrientation);

    EmitterXml::ReadShape(element, emitterType, shapeSize1, shapeSize2, shapeSize3);

    ReadBool(element, "isAnimation", isAnimation);
    ReadInt(element, "frameWidth", frameWidth);
    ReadInt(element, "frameHeight", frameHeight);
    ReadBool(element, "isScaledNonproportional", isScaledNonproportional);
    ReadBool(element, "isEqualCreateTime", isEqualCreateTime);
    ReadInt(element, "numOfParticles", numOfParticles);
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
        element->LinkEndChild(nested);
    }
    element->SetAttribute("name", name);
    SetInt(element, "numOfParticles", numOfParticles);
    SetFloat(element, "lifeInitial", lifeInitial);
    SetFloat(element, "lifeVariation", lifeVariation);
    SetFloat(element, "startTime", startTime);
    SetFloat(element, "deadCountTime", deadCountTime);
    SetFloat(element, "bornTime", bornTime);
    SetBool(element, "additive", additive);
    SetBool(element, "linkedParticles", linkedParticles);
    SetBool(element, "needStartDeadCounter", needStartDeadCounter);
    SetBool(element, "orientParticles", orientParticles);
    SetBool(element, "isVelocity", isVelocity);
    SetBool(element, "isEqual", isEqual);
    element->SetAttribute("texture", texture);
    const bool knownType = emitterType >= 0 && emitterType < 5;
    element->SetAttribute("emitterType", kTypeNames[knownType ? emitterType : 0]);
    element->SetAttribute("emitterMask", emitterMask);
    SetBool(element, "showEmitter", showEmitter);
    SetInt(element, "emitterAlphaMin", mask.alphaMin);
    SetInt(element, "emitterAlphaMax", mask.alphaMax);
    SetFloat(element, "emitterScaleX", mask.GetScaleX());
    SetFloat(element, "emitterScaleY", mask.GetScaleY());
    SetFloat(element, "emitterAngle", emitterAngle / kParticleDegree);
    SetFloat(element, "emitterRange", emitterRange / kParticleDegree);
    SetFloat(element, "emitterOrientation", emitterOrientation / kParticleDegree);
    EmitterXml::WriteShape(element, emitterType, shapeSize1, shapeSize2, shapeSize3);
    SetBool(element, "isAnimation", isAnimation);
    SetInt(element, "frameWidth", frameWidth);
    SetInt(element, "frameHeight", frameHeight);
    SetBool(element, "isScaledNonproportional", isScaledNonproportional);
    SetBool(element, "isEqualCreateTime", isEqualCreateTime);
    for (const ParamTrack& track : tracks)
        element->LinkEndChild(track.WriteXml());
}

void ParticleSystemVer3::WriteBinary(BinaryWriter& writer) const
{
    writer.WriteString(name);
    writer.WriteInt(numOfParticles);
    writer.WriteFloat(lifeInitial);
    writer.WriteFloat(lifeVariation);
    writer.WriteFloat(startTime);
    writer.WriteFloat(deadCountTime);
    writer.WriteFloat(bornTime);
    writer.WriteBool(additive);
    writer.WriteBool(linkedParticles);
    writer.WriteBool(needStartDeadCounter);
    writer.WriteBool(orientParticles);
    writer.WriteBool(isVelocity);
    writer.WriteBool(isEqual);
    writer.WriteString(texture);
    writer.WriteInt(emitterType);
    if (emitterType == EMITTER_MASK) {
        writer.WriteString(emitterMask);
        writer.WriteBool(showEmitter);
        writer.WriteInt(mask.alphaMin);
        writer.WriteInt(mask.alphaMax);
        writer.WriteFloat(mask.GetScaleX());
        writer.WriteFloat(mask.GetScaleY());
    }
    writer.WriteInt(WholeDegrees(emitterAngle));
    writer.WriteInt(WholeDegrees(emitterRange));
    writer.WriteInt(WholeDegrees(emitterOrientation));
    writer.WriteFloat(shapeSize1);
    writer.WriteFloat(shapeSize2);
    writer.WriteFloat(shapeSize3);
    writer.WriteBool(isAnimation);
    writer.WriteInt(frameWidth);
    writer.WriteInt(frameHeight);
    writer.WriteBool(isScaledNonproportional);
    writer.WriteBool(isEqualCreateTime);
    for (const ParamTrack& track : tracks)
        track.WriteBinary(writer);
}

bool ParticleSystemVer3::ReadBinary(BinaryReader& reader)
{
    name = reader.ReadString();
    numOfParticles = reader.ReadInt();
    lifeInitial = reader.ReadFloat();
    lifeVariation = reader.ReadFloat();
    startTime = reader.ReadFloat();
    deadCountTime = reader.ReadFloat();
    bornTime = reader.ReadFloat();
    additive = reader.ReadBool();
    linkedParticles = reader.ReadBool();
    needStartDeadCounter = reader.ReadBool();
    orientParticles = reader.ReadBool();
    isVelocity = reader.ReadBool();
    isEqual = reader.ReadBool();
    const std::string textureName = reader.ReadString();
    if (reader.Ok())
        SetTexture(textureName);
    const std::int32_t type = reader.ReadInt();
    if (type >= EMITTER_POINT && type <= EMITTER_MASK) {
        emitterType = type;
        if (type == EMITTER_MASK) {
            const std::string maskName = reader.ReadString();
            showEmitter = reader.ReadBool();
            mask.alphaMin = static_cast<std::uint8_t>(reader.ReadInt() & 0xFF);
            mask.alphaMax = static_cast<std::uint8_t>(reader.ReadInt() & 0xFF);
            mask.SetScaleX(reader.ReadFloat());
            mask.SetScaleY(reader.ReadFloat());
            if (reader.Ok())
                SetMask(maskName);
        }
    }
    emitterAngle = float(reader.ReadInt()) * kParticleDegree;
    emitterRange = float(reader.ReadInt()) * kParticleDegree;
    emitterOrientation = float(reader.ReadInt()) * kParticleDegree;
    shapeSize1 = reader.ReadFloat();
    shapeSize2 = reader.ReadFloat();
    shapeSize3 = reader.ReadFloat();
    isAnimation = reader.ReadBool();
    frameWidth = reader.ReadInt();
    frameHeight = reader.ReadInt();
    isScaledNonproportional = reader.ReadBool();
    isEqualCreateTime = reader.ReadBool();
    for (ParamTrack& track : tracks)
        if (!track.ReadBinary(reader))
            break;
    Core::AdvanceLoadStep();
    return reader.Ok();
}
