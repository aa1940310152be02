/*
 * Simulates and draws emitters whose parameters are either a start value with rate and
 * acceleration or a keyed curve. ReadXml or ReadBinary fills the emitter's params; Birth draws
 * random starts in a particle's own params, Advance moves them, and DrawBatch turns the results
 * into quads in the shared buffer. A parameter's scale is applied when its numbers are drawn, so
 * values, rates and curves are already in the scaled unit. In velocity mode a particle moves by
 * speed and heading; otherwise its X and Y parameters are the offset itself.
 */
#include "particles/ParticleSystemVer1.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <tinyxml.h>

#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/NumberText.h"
#include "foundation/Vector3.h"
#include "foundation/XmlAttributes.h"
#include "particles/BinaryStream.h"
#include "particles/EmitterRecord.h"
#include "particles/EmitterXml.h"
#include "particles/ParticleModule.h"
#include "render/LoadStep.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"

namespace {

constexpr float kNoSpread = 0.001f;

// Order in which the XML reader looks for the "Param" elements before the
// emitter's own attributes; fps and ySize come later.
constexpr ParticleTrack kXmlEarlyParams[] = {TRACK_X,     TRACK_Y,    TRACK_SIZE, TRACK_ANGLE, TRACK_RED,
                                             TRACK_GREEN, TRACK_BLUE, TRACK_ALPHA, TRACK_SPIN, TRACK_V};

// Mean 10, spread 2 and scale 0.5 give a result between 4 and 6. A spread below kNoSpread takes
// the mean without using a random number.
float Draw(float mean, float spread, float scale)
{
    if (std::fabs(spread) < kNoSpread)
        return mean * scale;
    return Math::RandomBetween((mean - spread) * scale, (mean + spread) * scale);
}

float AttrOr(const TiXmlElement* element, const char* name, float fallback)
{
    return Xml::ReadFloatOr(element, name, fallback);
}

void ReadParam(const TiXmlElement* element, ParamVer1& param, const char* name)
{
    // The walk does not stop at a match, so the last element of that name wins. Without a match
    // the parameter keeps what it had, such as the constructor's defaults.
    for (const TiXmlElement* child = element->FirstChildElement("Param"); child;
         child = child->NextSiblingElement("Param")) {
        const char* childName = child->Attribute("name");
        if (childName && std::string(childName) == name)
            param.ReadXml(child);
    }
}

} // namespace

using EmitterSteps::ChannelByte;
using EmitterSteps::Rotated;

ParamVer1::ParamVer1()
{
    keys = {ParamVer1Key{0.0f, 0.0f, 0.0f, 0.0f, false}, ParamVer1Key{0.0f, 1.0f, 0.0f, 0.0f, false}};
    DrawCurve();
}

void ParamVer1::DrawStart()
{
    value = Draw(initial, variation, scale);
    rate = Draw(d, dVariation, scale);
    acceleration = Draw(d2, d2Variation, scale);
    // For a curve this replaces the value drawn above with that of the first key.
    if (spline)
        DrawCurve();
}

void ParamVer1::DrawCurve()
{
    // An empty curve gets its keys added; a filled one has values replaced by index and keeps its
    // times. Whoever changes the number or times of keys must therefore clear the curve first, as
    // SortAndDraw does.
    const bool fresh = curve.KeyCount() == 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        ParamVer1Key& key = keys[i];
        key.drawn = Draw(key.value, key.variation, scale);
        if (fresh)
            curve.AddKey(key.time, key.drawn);
        else
            curve.SetKeyValue(int(i), key.drawn);
    }
    curve.CalculateGradient(false);
    if (!keys.empty())
        value = keys.front().drawn;
}

void ParamVer1::SortAndDraw()
{
    // The curve sorts itself by time; the keys must agree with it, since key
    // values are handed to it in order.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const ParamVer1Key& a, const ParamVer1Key& b) { return a.time < b.time; });
    curve.Clear();
    DrawCurve();
    if (keys.empty())
        value = 0.0f;
}

void ParamVer1::ReadXml(const TiXmlElement* element)
{
    value = initial = variation = rate = d = dVariation = acceleration = d2 = d2Variation = 0.0f;
    // Off while DrawStart runs below, so old keys are not drawn; a spline element turns it on
    // again.
    spline = false;
    initial = AttrOr(element, "initial", 0.0f);
    variation = AttrOr(element, "variation", 0.0f);
    d = AttrOr(element, "d", 0.0f);
    dVariation = AttrOr(element, "dVariation", 0.0f);
    d2 = AttrOr(element, "d2", 0.0f);
    d2Variation = AttrOr(element, "d2Variation", 0.0f);
    DrawStart();

    const TiXmlElement* splineElement = element->FirstChildElement("spline");
    if (!splineElement)
        return;
    keys.clear();
    curve.Clear();
    spline = true;
    yRemoval = AttrOr(splineElement, "yRemoval", yRemoval);
    const TiXmlElement* first = splineElement->FirstChildElement("key");
    // The first key decides for all: if it has a time, a later key without one gets 0 and sorts
    // towards the front; if it has none, times in later keys are ignored.
    const bool timed = first && Xml::HasAttr(first, "time");
    for (const TiXmlElement* key = first; key; key = key->NextSiblingElement("key")) {
        ParamVer1Key entry;
        if (timed)
            entry.time = AttrOr(key, "time", 0.0f);
        entry.value = AttrOr(key, "initial", 0.0f);
        entry.variation = AttrOr(key, "variation", 0.0f);
        entry.offset = Xml::ReadBoolOr(key, "offset", false);
        keys.push_back(entry);
    }
    if (!timed && !keys.empty()) {
        // Untimed keys are spread evenly: 5 keys give a step of 0.25 and times 0, 0.25, 0.5, 0.75
        // and 1. The last is then set to exactly 1, since summed steps can round off; a lone key
        // thus ends up at 1 too.
        const float step = keys.size() > 1 ? 1.0f / float(keys.size() - 1) : 0.0f;
        float sum = 0.0f;
        for (std::size_t i = 0; i < keys.size(); ++i, sum += step)
            keys[i].time = sum;
        keys.back().time = 1.0f;
    }
    SortAndDraw();
}

bool ParamVer1::ReadBinary(BinaryReader& reader)
{
    reader.ReadString();
    const std::int32_t mode = reader.ReadInt();
    if (!reader.Ok())
        return false;
    if (mode != 0) {
        keys.clear();
        curve.Clear();
        spline = true;
        yRemoval = reader.ReadFloat();
        const std::int32_t count = reader.ReadInt();
        // Each key is three floats, 12 bytes, so 40 bytes left allow 3 keys. A larger or negative
        // count fails the reader before anything is allocated.
        if (!reader.Ok() || count < 0 || std::size_t(count) > reader.Remaining() / 12) {
            reader.Fail();
            return false;
        }
        keys.resize(std::size_t(count));
        for (ParamVer1Key& key : keys) {
            key.time = reader.ReadFloat();
            key.value = reader.ReadFloat();
            key.variation = reader.ReadFloat();
        }
        SortAndDraw();
        return reader.Ok();
    }
    spline = false;
    initial = reader.ReadFloat();
    variation = reader.ReadFloat();
    d = reader.ReadFloat();
    dVariation = reader.ReadFloat();
    d2 = reader.ReadFloat();
    d2Variation = reader.ReadFloat();
    DrawStart();
    return reader.Ok();
}

void ParamVer1::Advance(float dt, float t)
{
    if (spline) {
        value = curve.ValueAt(t);
        return;
    }
    // The value moves by the old rate before the rate changes: rate 10, acceleration -4 and dt 0.5
    // add 5 and leave a rate of 8. Scale was applied when these were drawn and must not be applied
    // again.
    value += rate * dt;
    rate += acceleration * dt;
}

ParticleSystemVer1::ParticleSystemVer1() : PooledEmitter(1)
{
    // Files hold degrees; the scale makes each draw of these two come out in radians.
    params[TRACK_ANGLE].scale = kParticleDegree;
    params[TRACK_SPIN].scale = kParticleDegree;
    params[TRACK_X].dVariation = 300.0f;
    params[TRACK_Y].dVariation = 300.0f;
    params[TRACK_SIZE].initial = 5.0f;
    for (ParticleTrack colour : {TRACK_RED, TRACK_GREEN, TRACK_BLUE, TRACK_ALPHA}) {
        ParamVer1& param = params[colour];
        param.spline = true;
        for (ParamVer1Key& key : param.keys)
            key.value = 255.0f;
        // Pushes the new key values into the curve that ParamVer1's constructor already built.
        param.DrawCurve();
    }
}

std::unique_ptr<AbstractParticleSystem> ParticleSystemVer1::Clone() const
{
    return std::unique_ptr<AbstractParticleSystem>(new ParticleSystemVer1(*this));
}

void ParticleSystemVer1::UploadResources() { Core::resourceManager.UploadEffectTexture(texturePath_); }

void ParticleSystemVer1::ReleaseResources() { Core::resourceManager.ReleaseEffectTexture(texturePath_); }

bool ParticleSystemVer1::ReadXml(const TiXmlElement* element)
{
    if (!element)
        return true;
    for (ParticleTrack slot : kXmlEarlyParams)
        ReadParam(element, params[slot], kParticleTrackNames[slot]);
    name = Xml::ReadStringOr(element, "name", name);
    if (Xml::HasAttr(element, "texture"))
        LoadTexture(Xml::ReadString(element, "texture"));

    EmitterRecord::ReadXmlHead(element, *this);

    // An unknown or missing name keeps the current type. ReadShape below is given the type, so
    // this must come first.
    const std::string type = Xml::ReadString(element, "emitterType");
    if (type == "point")
        emitterType = EMITTER_POINT;
    else if (type == "ellipse")
        emitterType = EMITTER_ELLIPSE;
    else if (type == "line")
        emitterType = EMITTER_LINE;
    else if (type == "rect")
        emitterType = EMITTER_RECT;

    EmitterXml::ReadDegrees(element, "emitterAngle", emitterAngle);
    EmitterXml::ReadDegrees(element, "emitterRange", emitterRange);
    EmitterXml::ReadDegrees(element, "emitterOrientation", emitterOrientation);
    EmitterXml::ReadShape(element, emitterType, size1, size2, size3);

    ReadParam(element, params[TRACK_FPS], "fps");
    ReadParam(element, params[TRACK_YSIZE], "ySize");
    EmitterRecord::ReadXmlFrames(element, *this);
    Core::AdvanceLoadStep();
    return true;
}

bool ParticleSystemVer1::ReadBinary(BinaryReader& reader)
{
    EmitterRecord::ReadHead(reader, *this);
    const std::string textureName = reader.ReadString();
    if (reader.Ok())
        LoadTexture(textureName);
    const std::int32_t type = reader.ReadInt();
    if (reader.Ok()) {
        // The range test relies on EMITTER_POINT and EMITTER_ELLIPSE being the lowest and highest
        // type values. A type outside it is logged, leaves the former type in place and does not
        // stop the read.
        if (type >= EMITTER_POINT && type <= EMITTER_ELLIPSE)
            emitterType = type;
        else
            Log::Instance().WriteError("Unknown emitter type " + IntToString(type));
    }
    EmitterRecord::ReadAngles(reader, *this);
    // The record holds all six sizes whatever the type, so all are read to keep the stream in
    // step, and just those of the current type are stored.
    const float lineLength = reader.ReadFloat();
    const float rectWidth = reader.ReadFloat();
    const float rectHeight = reader.ReadFloat();
    const float ellipseRHor = reader.ReadFloat();
    const float ellipseRVert = reader.ReadFloat();
    const float ellipseThickness = reader.ReadFloat();
    if (emitterType == EMITTER_LINE) {
        size1 = lineLength;
    } else if (emitterType == EMITTER_RECT) {
        size1 = rectWidth;
        size2 = rectHeight;
    } else if (emitterType == EMITTER_ELLIPSE) {
        size1 = ellipseRHor;
        size2 = ellipseRVert;
        size3 = ellipseThickness;
    }
    EmitterRecord::ReadFrames(reader, *this);
    EmitterRecord::ReadTracks(reader, params);
    Core::AdvanceLoadStep();
    return reader.Ok();
}

void ParticleSystemVer1::SetKeyValue(const std::string& paramName, unsigned index, float value)
{
    for (int slot = 0; slot < TRACK_COUNT; ++slot) {
        if (paramName == kParticleTrackNames[slot]) {
            std::vector<ParamVer1Key>& keys = params[std::size_t(slot)].keys;
            // Sets the key's mean, not the curve; the change shows at the next DrawCurve. An index
            // past the end is ignored.
            if (index < keys.size())
                keys[index].value = value;
            return;
        }
    }
}

int ParticleSystemVer1::LastFrame() const
{
    if (!particleTexture_ || frameWidth <= 0 || frameHeight <= 0)
        return 0;
    const long long columns = (long long)particleTexture_->image.width / frameWidth;
    const long long rows = (long long)particleTexture_->image.height / frameHeight;
    // A 256 x 128 picture with 64 x 64 frames has 4 * 2 cells, so the last index is 7. Frames
    // larger than the picture give -1, raised to 0; long long keeps the product from overflowing
    // before the clamp to int.
    return int(std::min<long long>(std::max<long long>(columns * rows - 1, 0), INT_MAX));
}

void ParticleSystemVer1::Birth(ParticleV1& p, int index, int count)
{
    // The result is handed to DrawDirection at the end, so placing comes first. DrawStart can take
    // random numbers, so reordering the groups below changes which numbers a track gets.
    const float extra = PlaceOnShape(p, nullptr);
    p.travelled = FPoint(0.0f, 0.0f);
    p.direction = 0.0f;
    for (ParticleTrack slot : {TRACK_X, TRACK_Y, TRACK_SIZE, TRACK_ANGLE, TRACK_RED, TRACK_GREEN, TRACK_BLUE,
                               TRACK_ALPHA})
        p.params[slot].DrawStart();
    p.frameFraction = 0.0f;
    p.params[TRACK_FPS].DrawStart();
    p.previousFps = p.params[TRACK_FPS].value;
    p.frame = p.firstFrame;
    for (ParticleTrack slot : {TRACK_YSIZE, TRACK_V, TRACK_SPIN})
        p.params[slot].DrawStart();

    p.direction = DrawDirection(index, count, extra);
}

void ParticleSystemVer1::Advance(ParticleV1& p, float dt)
{
    const float t = p.age / p.life;
    auto& q = p.params;
    if (!isVelocity) {
        for (ParticleTrack slot : {TRACK_X, TRACK_Y, TRACK_SIZE, TRACK_ANGLE, TRACK_RED, TRACK_GREEN, TRACK_BLUE,
                                   TRACK_ALPHA})
            q[slot].Advance(dt, t);
        Animate(p, t, dt);
        q[TRACK_YSIZE].Advance(dt, t);
        return;
    }
    for (ParticleTrack slot : {TRACK_SIZE, TRACK_ANGLE, TRACK_RED, TRACK_GREEN, TRACK_BLUE, TRACK_ALPHA})
        q[slot].Advance(dt, t);
    Animate(p, t, dt);
    q[TRACK_YSIZE].Advance(dt, t);
    // Moves with the speed and spin from before their own advance below: speed 200 and dt 0.1 give
    // a step of 20 along direction plus spin. The X and Y parameters are not advanced in this
    // mode.
    const FPoint step = Rotated(dt * q[TRACK_V].value, 0.0f, p.direction + q[TRACK_SPIN].value);
    p.travelled.x += step.x;
    p.travelled.y += step.y;
    q[TRACK_V].Advance(dt, t);
    q[TRACK_SPIN].Advance(dt, t);
}

void ParticleSystemVer1::Animate(ParticleV1& p, float t, float dt)
{
    // A single-frame particle skips its fps parameter as well, which then stays at its start
    // value.
    if (p.firstFrame == p.lastFrame)
        return;
    ParamVer1& fpsParam = p.params[TRACK_FPS];
    fpsParam.Advance(dt, t);
    const float fps = fpsParam.value;
    StepFrames(p, fps, dt);
}

void ParticleSystemVer1::Draw()
{
    if (idle_)
        return;
    Render::RenderDeviceImpl& device = *Render::device;
    EmitterSteps::BindParticleTexture(particleTexture_);
    device.SetBlendMode(additive ? 2 : 0);
    DrawBatch(false);
    // Puts the mode back, so an additive emitter does not affect what is drawn next.
    device.SetBlendMode(0);
}

void ParticleSystemVer1::DrawBatch(bool plain)
{
    // With neither texture the sizes stay 0, which leads to the unscaled quad call below and
    // avoids a division by zero.
    Render::Texture* picture = particleTexture_ ? particleTexture_ : GetFallbackParticleTexture();
    float sizeW = 0.0f, sizeH = 0.0f;
    if (picture) {
        sizeW = plain ? float(picture->image.width) : float(picture->width);
        sizeH = plain ? float(picture->image.height) : float(picture->height);
    }
    int columns = 0, rows = 0;
    if (isAnimation && frameWidth > 0 && frameHeight > 0) {
        // A 256-wide sheet with 64-wide frames has 4 columns. Frames larger than the sheet give 0,
        // and the default cell is used instead.
        columns = int(sizeW) / frameWidth;
        rows = int(sizeH) / frameHeight;
    }
    const bool animated = columns > 0 && rows > 0;
    const Color deviceColor = Render::device->GetColor();
    VertexBufferIndexed& buffer = GetParticleVertexBuffer();
    // Counts quads written, not particles visited, so skipped particles leave no gaps in the
    // buffer.
    int n = 0;
    for (ParticleV1& p : particles_) {
        if (p.age < 0.0f || !p.alive || n >= kMaxParticles)
            continue;
        const auto& q = p.params;
        // Each channel is tinted by the device colour: red 200 with device red 128 gives about
        // 100. Alpha is also multiplied by alphaFactor_.
        const Color colour(std::uint8_t(ChannelByte(q[TRACK_RED].value * deviceColor.r / 255.0f)),
                           std::uint8_t(ChannelByte(q[TRACK_GREEN].value * deviceColor.g / 255.0f)),
                           std::uint8_t(ChannelByte(q[TRACK_BLUE].value * deviceColor.b / 255.0f)),
                           std::uint8_t(ChannelByte(q[TRACK_ALPHA].value * deviceColor.a / 255.0f * alphaFactor_)));
        // Linked particles follow the emitter: their stored origin is overwritten with its current
        // position.
        if (linkedParticles)
            p.origin = position_;
        float turn = 0.0f;
        if (orientParticles) {
            if (isVelocity) {
                turn = q[TRACK_SPIN].value + p.direction;
            } else {
                const float t = p.age / p.life;
                // Heading of the path, from the slopes of X and Y. Atan2 may be negative; adding a
                // full turn changes -90 degrees to 270.
                turn = math::Atan2(q[TRACK_Y].Gradient(t), q[TRACK_X].Gradient(t));
                if (turn < 0.0f)
                    turn += math::TwoPi;
            }
        }
        const FPoint moved = isVelocity ? p.travelled : FPoint(q[TRACK_X].value, q[TRACK_Y].value);
        const float cx = moved.x + p.origin.x + p.birthOffset.x;
        const float cy = moved.y + p.origin.y + p.birthOffset.y;
        // Size is a half extent: the default 5 gives a quad 10 wide.
        const float width = 2.0f * q[TRACK_SIZE].value;
        const float height = 2.0f * (isScaledNonproportional ? q[TRACK_YSIZE].value : q[TRACK_SIZE].value);
        const float angle = q[TRACK_ANGLE].value + turn;
        const EmitterSteps::SheetCell cell =
            animated ? EmitterSteps::CellAt(std::max(p.frame, 0), columns, frameWidth, frameHeight, sizeW, sizeH)
                     : EmitterSteps::SheetCell{};
        // The scaled call takes factors instead of lengths: width 10 on a 64-wide picture passes
        // 0.15625. That needs non-zero picture sizes.
        if (plain || !(sizeW > 0.0f && sizeH > 0.0f))
            buffer.SetRotatedQuad(n, cx, cy, width, height, angle, colour, cell.uStart, cell.uEnd, cell.vStart,
                                  cell.vEnd);
        else
            buffer.SetScaledRotatedQuad(n, cx, cy, sizeW, sizeH, width / sizeW, height / sizeH, angle, colour,
                                        cell.uStart, cell.uEnd, cell.vStart, cell.vEnd);
        ++n;
    }
    EmitterSteps::DrawQuads(buffer, n);
}
