// The version-2 emitter's file forms and the loading of its pictures.

#include <climits>
#include <cmath>
#include <cstring>
#include <mutex>
#include <tinyxml.h>

#include "foundation/NumberText.h"
#include "foundation/XmlAttributes.h"
#include "particles/BinaryStream.h"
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

using EmitterXml::kTypeNames;
using EmitterXml::SetBool;
using EmitterXml::SetFloat;
using EmitterXml::SetInt;
using EmitterXml::WholeDegrees;

void ParticleSystemVer2::LoadTexture(const std::string& textureName)
{
    texture = NormaliseParticleTextureName(textureName);
    if (texture.empty()) {
        particleTexture_ = GetFallbackParticleTexture();
        return;
    }
    texturePath_ = kParticleTextureFolder + texture;
    particleTexture_ = Core::resourceManager.GetEffectTexture(texturePath_, GetGroup(), true);
}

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
    if (Xml::HasAttr(element, "texture"))
        LoadTexture(Xml::ReadString(element, "texture"));

    additive = true;
    EmitterXml::ReadFloat(element, "lifeInitial", lifeInitial);
    EmitterXml::ReadFloat(element, "lifeVariation", lifeVariation);
    EmitterXml::ReadFloat(element, "startTime", startTime);
    EmitterXml::ReadBool(element, "needStartDeadCounter", needStartDeadCounter);
    EmitterXml::ReadFloat(element, "deadCountTime", deadCountTime);
    EmitterXml::ReadFloat(element, "bornTime", bornTime);
    EmitterXml::ReadBool(element, "linkedParticles", linkedParticles);
    EmitterXml::ReadBool(element, "additive", additive);
    EmitterXml::ReadBool(element, "orientParticles", orientParticles);
    EmitterXml::ReadBool(element, "isVelocity", isVelocity);
    EmitterXml::ReadBool(element, "isEqual", isEqual);
    EmitterXml::ReadFloat(element, "hotPointX", hotPoint.x);
    EmitterXml::ReadFloat(element, "hotPointY", hotPoint.y);

    const std::string type = Xml::ReadString(element, "emitterType");
    for (int i = 0; i < 5; ++i)
        if (type == kTypeNames[i])
            emitterType = i;
    if (type == "mask") {
        const std::string maskName = Xml::ReadStringOr(element, "emitterMask", emitterMask);
        EmitterXml::ReadBool(element, "showEmitter", showEmitter);
        EmitterXml::ReadByte(element, "emitterAlphaMin", mask.alphaMin);
        EmitterXml::ReadByte(element, "emitterAlphaMax", mask.alphaMax);
        if (Xml::HasAttr(element, "emitterScaleX"))
            mask.SetScaleX(Xml::ReadFloat(element, "emitterScaleX"));
        if (Xml::HasAttr(element, "emitterScaleY"))
            mask.SetScaleY(Xml::ReadFloat(element, "emitterScaleY"));
        LoadMask(maskName);
    }

    EmitterXml::ReadDegrees(element, "emitterAngle", emitterAngle);
    EmitterXml::ReadDegrees(element, "emitterRange", emitterRange);
    EmitterXml::ReadDegrees(element, "emitterOrientation", emitterOrientation);

    EmitterXml::ReadShape(element, emitterType, size1, size2, size3);

    EmitterXml::ReadBool(element, "isAnimation", isAnimation);
    EmitterXml::ReadInt(element, "frameWidth", frameWidth);
    EmitterXml::ReadInt(element, "frameHeight", frameHeight);
    EmitterXml::ReadBool(element, "isScaledNonproportional", isScaledNonproportional);
    EmitterXml::ReadBool(element, "isEqualCreateTime", isEqualCreateTime);
    EmitterXml::ReadInt(element, "numOfParticles", numOfParticles);
    Core::AdvanceLoadStep();
    return true;
}

void ParticleSystemVer2::WriteXml(TiXmlElement* element) const
{
    if (!element)
        return;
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
    SetFloat(element, "hotPointX", hotPoint.x);
    SetFloat(element, "hotPointY", hotPoint.y);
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
    EmitterXml::WriteShape(element, emitterType, size1, size2, size3);
    SetBool(element, "isAnimation", isAnimation);
    SetInt(element, "frameWidth", frameWidth);
    SetInt(element, "frameHeight", frameHeight);
    SetBool(element, "isScaledNonproportional", isScaledNonproportional);
    SetBool(element, "isEqualCreateTime", isEqualCreateTime);
    for (const ParamTrack& track : tracks)
        element->LinkEndChild(track.WriteXml());
}

void ParticleSystemVer2::WriteBinary(BinaryWriter& writer) const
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
    writer.WriteFloat(hotPoint.x);
    writer.WriteFloat(hotPoint.y);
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
    writer.WriteFloat(size1);
    writer.WriteFloat(size2);
    writer.WriteFloat(size3);
    writer.WriteBool(isAnimation);
    writer.WriteInt(frameWidth);
    writer.WriteInt(frameHeight);
    writer.WriteBool(isScaledNonproportional);
    writer.WriteBool(isEqualCreateTime);
    for (const ParamTrack& track : tracks)
        track.WriteBinary(writer);
}

bool ParticleSystemVer2::ReadBinary(BinaryReader& reader)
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
    hotPoint.x = reader.ReadFloat();
    hotPoint.y = reader.ReadFloat();
    const std::string textureName = reader.ReadString();
    if (reader.Ok())
        LoadTexture(textureName);
    const std::int32_t type = reader.ReadInt();
    if (type >= EMITTER_POINT && type <= EMITTER_MASK)
        emitterType = type;
    if (type == EMITTER_MASK) {
        const std::string maskName = reader.ReadString();
        showEmitter = reader.ReadBool();
        mask.alphaMin = static_cast<std::uint8_t>(reader.ReadInt() & 0xFF);
        mask.alphaMax = static_cast<std::uint8_t>(reader.ReadInt() & 0xFF);
        mask.SetScaleX(reader.ReadFloat());
        mask.SetScaleY(reader.ReadFloat());
        if (reader.Ok())
            LoadMask(maskName);
    }
    emitterAngle = float(reader.ReadInt()) * kParticleDegree;
    emitterRange = float(reader.ReadInt()) * kParticleDegree;
    emitterOrientation = float(reader.ReadInt()) * kParticleDegree;
    size1 = reader.ReadFloat();
    size2 = reader.ReadFloat();
    size3 = reader.ReadFloat();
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
