/*
 * Turns bands of keyed bounds into random curves for particles and stores those bands as XML or as
 * bytes. Once a track is filled, GenerateSpline or GenerateCurve sizes a spline to its keys and
 * has DrawInto pick values inside the bands. A generated ParamCurve runs alone from there: Advance
 * moves its clock and samples the spline. The binary reader and writer must keep the same field
 * order, since the bytes carry no labels.
 */
#include "particles/ParamTrack.h"

#include <cmath>
#include <tinyxml.h>

#include "foundation/MathUtils.h"
#include "foundation/XmlAttributes.h"
#include "particles/BinaryStream.h"
#include "particles/ParticleModule.h"

bool ParamTrackKey::operator==(const ParamTrackKey& o) const
{
    return time == o.time && fixedGrad == o.fixedGrad && valueLower == o.valueLower && valueUpper == o.valueUpper &&
           lgradLower == o.lgradLower && lgradUpper == o.lgradUpper && rgradLower == o.rgradLower &&
           rgradUpper == o.rgradUpper;
}

void ParamCurve::Advance(float dt)
{
    // A t of exactly 1 still runs on. The step that passes 1 samples the spline there, and later
    // calls keep that value.
    if (t > 1.0f)
        return;
    if (duration <= 0.0f) {
        // No life to run through: the curve ends at once.
        t = 1.0f + 1.0f;
        value = spline.ValueAt(t);
        return;
    }
    // Drops whole durations from dt: with a duration of 1, a dt of 2.5 leaves 0.5. A negative
    // remainder is lifted by one duration, so -0.25 becomes 0.75 and t does not run backwards.
    float step = dt - duration * std::trunc(dt / duration);
    if (step < 0.0f)
        step += duration;
    t += step / duration;
    value = spline.ValueAt(t);
}

void ParamTrack::SetDefault(float a, float b)
{
    keys.clear();
    ParamTrackKey first;
    first.valueLower = first.valueUpper = a;
    ParamTrackKey last;
    last.time = 1.0f;
    last.valueLower = a - b;
    last.valueUpper = a + b;
    keys.push_back(first);
    keys.push_back(last);
}

void ParamTrack::SetKeyValue(unsigned index, float value)
{
    if (index >= keys.size())
        return;
    ParamTrackKey& key = keys[index];
    // Both bounds move by the same distance, which keeps the width: a band of 2..6 set to 10 has
    // its middle at 4, so d is 6 and the band becomes 8..12.
    const float d = value - (key.valueLower + key.valueUpper) * 0.5f;
    key.valueLower += d;
    key.valueUpper += d;
}

void ParamTrack::ReadXml(const TiXmlElement* element)
{
    // Keys go even when the element is null; name, similar and removal then stay as they were.
    keys.clear();
    if (!element)
        return;
    name = Xml::ReadStringOr(element, "name", name);
    similar = Xml::ReadBoolOr(element, "similar", similar);
    removal = Xml::ReadFloatOr(element, "removal", removal);
    // One record for every key: an attribute a key lacks keeps the previous
    // key's value.
    ParamTrackKey key;
    for (const TiXmlElement* child = element->FirstChildElement("Key"); child;
         child = child->NextSiblingElement("Key")) {
        key.time = Xml::ReadFloatOr(child, "time", key.time);
        key.fixedGrad = Xml::ReadBoolOr(child, "fixedGrad", key.fixedGrad);
        key.valueLower = Xml::ReadFloatOr(child, "valueLower", key.valueLower);
        key.valueUpper = Xml::ReadFloatOr(child, "valueUpper", key.valueUpper);
        key.lgradLower = Xml::ReadFloatOr(child, "lgradLower", key.lgradLower);
        key.lgradUpper = Xml::ReadFloatOr(child, "lgradUpper", key.lgradUpper);
        key.rgradLower = Xml::ReadFloatOr(child, "rgradLower", key.rgradLower);
        key.rgradUpper = Xml::ReadFloatOr(child, "rgradUpper", key.rgradUpper);
        keys.push_back(key);
    }
}

TiXmlElement* ParamTrack::WriteXml() const
{
    auto* element = new TiXmlElement("Param");
    element->SetAttribute("name", name);
    element->SetAttribute("similar", similar ? "1" : "0");
    // Text keeps six significant digits, so 0.1234567 is written as 0.123457.
    element->SetAttribute("removal", ParticleFloatText(removal));
    for (const ParamTrackKey& key : keys) {
        TiXmlElement* child = Xml::AddChild(element, "Key");
        child->SetAttribute("time", ParticleFloatText(key.time));
        child->SetAttribute("fixedGrad", key.fixedGrad ? "1" : "0");
        child->SetAttribute("valueLower", ParticleFloatText(key.valueLower));
        child->SetAttribute("valueUpper", ParticleFloatText(key.valueUpper));
        child->SetAttribute("lgradLower", ParticleFloatText(key.lgradLower));
        child->SetAttribute("lgradUpper", ParticleFloatText(key.lgradUpper));
        child->SetAttribute("rgradLower", ParticleFloatText(key.rgradLower));
        child->SetAttribute("rgradUpper", ParticleFloatText(key.rgradUpper));
    }
    return element;
}

bool ParamTrack::ReadBinary(BinaryReader& reader)
{
    keys.clear();
    name = reader.ReadString();
    similar = reader.ReadBool();
    removal = reader.ReadFloat();
    const std::int32_t count = reader.ReadInt();
    // A key takes 29 bytes, seven floats of 4 and one flag of 1, so 100 bytes left allow 3 keys at
    // most. Checking before the resize keeps a damaged count from asking for a huge allocation.
    if (!reader.Ok() || count < 0 || std::size_t(count) > reader.Remaining() / KeyBytes) {
        reader.Fail();
        return false;
    }
    keys.resize(std::size_t(count));
    for (ParamTrackKey& key : keys) {
        key.time = reader.ReadFloat();
        key.fixedGrad = reader.ReadBool();
        key.valueLower = reader.ReadFloat();
        key.valueUpper = reader.ReadFloat();
        key.lgradLower = reader.ReadFloat();
        key.lgradUpper = reader.ReadFloat();
        key.rgradLower = reader.ReadFloat();
        key.rgradUpper = reader.ReadFloat();
    }
    return reader.Ok();
}

void ParamTrack::WriteBinary(BinaryWriter& writer) const
{
    writer.WriteString(name);
    writer.WriteBool(similar);
    writer.WriteFloat(removal);
    writer.WriteInt(static_cast<std::int32_t>(keys.size()));
    for (const ParamTrackKey& key : keys) {
        writer.WriteFloat(key.time);
        writer.WriteBool(key.fixedGrad);
        writer.WriteFloat(key.valueLower);
        writer.WriteFloat(key.valueUpper);
        writer.WriteFloat(key.lgradLower);
        writer.WriteFloat(key.lgradUpper);
        writer.WriteFloat(key.rgradLower);
        writer.WriteFloat(key.rgradUpper);
    }
}

void ParamTrack::DrawInto(ParamSpline& spline) const
{
    // The caller must have sized the spline to at least keys.size(), as the loop writes by index.
    std::vector<ParamSpline::Key>& out = spline.Keys();
    // One r serves a key's value and both gradients. With similar set it also serves all later
    // keys, so the curve keeps its relative height in the band; otherwise each key gets a fresh
    // one.
    float r = Math::RandomUpTo(1.0f);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const ParamTrackKey& key = keys[i];
        ParamSpline::Key& drawn = out[i];
        drawn.time = key.time;
        drawn.fixed = key.fixedGrad;
        // Bounds 2..6 with r = 0.5, removal 1 and scale 2 give (4 + 1) * 2 = 10. Gradients take
        // the scale but not removal, since a constant shift leaves slopes unchanged.
        drawn.value = (Math::Lerp(key.valueLower, key.valueUpper, r) + removal) * scale;
        drawn.gradIn = Math::Lerp(key.lgradLower, key.lgradUpper, r) * scale;
        drawn.gradOut = Math::Lerp(key.rgradLower, key.rgradUpper, r) * scale;
        if (!similar)
            r = Math::RandomUpTo(1.0f);
    }
    spline.CalculateGradients();
}

float ParamTrack::GenerateSpline(ParamSpline& spline) const
{
    if (keys.size() < 2)
        return 0.0f;
    if (spline.Keys().size() != keys.size())
        spline.Keys().resize(keys.size());
    DrawInto(spline);
    return spline.ValueAt(0.0f);
}

void ParamTrack::GenerateCurve(ParamCurve& curve, float life) const
{
    if (curve.spline.Keys().size() != keys.size())
        curve.spline.Keys().resize(keys.size());
    DrawInto(curve.spline);
    // Sampling now gives the particle a value before its first Advance.
    curve.value = curve.spline.ValueAt(0.0f);
    curve.duration = life;
    curve.t = 0.0f;
}
