/*
 * Turns XML key lists into spline tracks and steps a clock that samples them. Loading collects the
 * whole key list first; then ParseFrom resets the object, fills the tracks and calls Finalize,
 * which computes the gradients and samples position 0. From then on Update moves the clock while
 * the state is Running and hands time divided by length to Evaluate, which writes the current
 * values the getters return. Keys added by hand through AddKey need the gradient step as well
 * before playing.
 */
#include "scenegraph/mesh/MeshAnimation.h"

#include <cmath>
#include <vector>

#include "foundation/Log.h"
#include "foundation/XmlAttributes.h"

namespace {

math::Vector3 Radians(const math::Vector3& degrees)
{
    // The factor is a double and only the product is narrowed, so the conversion itself adds no
    // float rounding.
    constexpr double kPerDegree = 3.14159265358979323846 / 180.0;
    return math::Vector3(float(degrees.x * kPerDegree), float(degrees.y * kPerDegree),
                         float(degrees.z * kPerDegree));
}

}  // namespace

MeshAnimation::MeshAnimation() = default;
MeshAnimation::~MeshAnimation() = default;

bool MeshAnimation::Load(const std::string& path)
{
    auto document = Xml::LoadDocument(path);
    const TiXmlElement* root = document ? document->RootElement() : nullptr;
    if (!root || document->Error()) {
        LogError("Key-frame animation '" + path + "' cannot be loaded");
        return false;
    }
    return ParseFrom(root, "'" + path + "'");
}

bool MeshAnimation::Parse(const TiXmlElement* element) { return ParseFrom(element, "element"); }

bool MeshAnimation::ParseFrom(const TiXmlElement* element, const std::string& source)
{
    if (!element)
        return false;
    auto refuse = [&source](const std::string& why) {
        LogError("Key-frame animation " + source + " refused: " + why);
        return false;
    };
    const float length = Xml::ReadFloat(element, "length");
    // The negated comparison also refuses NaN, for which every ordering test is false. The length
    // must be positive because Update divides by it.
    if (!Xml::HasAttr(element, "length") || !(length > 0.0f) || !std::isfinite(length))
        return refuse("no positive \"length\"");

    // The tracks are built apart, so a refused file leaves the animation alone.
    struct Key {
        math::Vector3 scale, angles, offset;
    };
    std::vector<Key> keys;
    std::vector<float> values;
    for (const TiXmlElement* key = element->FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
        if (Xml::HasAttr(key, "clone")) {
            const int index = Xml::ReadInt(key, "clone");
            if (index < 0 || std::size_t(index) >= keys.size())
                return refuse("key " + std::to_string(keys.size()) + " clones key " + std::to_string(index) +
                              ", which is not an earlier one");
            // A clone copies the three vectors but adds no value key, so the value track can hold
            // fewer keys than the others.
            keys.push_back(keys[std::size_t(index)]);
            continue;
        }
        // One holder, zeroed per key: a missing vector repeats the one before.
        math::Vector3 holder;
        Key k;
        Xml::ReadVector3(key->FirstChildElement("scale"), holder);
        k.scale = holder;
        Xml::ReadVector3(key->FirstChildElement("angles"), holder);
        k.angles = holder;
        Xml::ReadVector3(key->FirstChildElement("offset"), holder);
        k.offset = holder;
        keys.push_back(k);
        if (const TiXmlElement* time = key->FirstChildElement("time"))
            values.push_back(Xml::ReadFloat(time, "value"));
    }
    if (keys.empty())
        return refuse("no key");

    // Must come before the assignments below: ResetValues sets the length back to 1 and the loop
    // flag to false.
    Reset();
    length_ = length;
    // Has to be set before Finalize, because the gradients are computed with the loop flag.
    loop_ = Xml::ReadInt(element, "loop") != 0;
    delay_ = Xml::ReadFloat(element, "delay");
    for (const Key& k : keys) {
        scaleTrack_.addKey(k.scale);
        anglesTrack_.addKey(Radians(k.angles));
        offsetTrack_.addKey(k.offset);
    }
    for (float v : values)
        valueTrack_.addKey(v);
    Finalize();
    return true;
}

void MeshAnimation::ClearTracks()
{
    scaleTrack_.Clear();
    anglesTrack_.Clear();
    offsetTrack_.Clear();
    valueTrack_.Clear();
}

void MeshAnimation::ResetValues()
{
    time_ = 0.0f;
    length_ = 1.0f;
    loop_ = false;
    scale_ = math::Vector3(1.0f, 1.0f, 1.0f);
    angles_ = math::Vector3();
    offset_ = math::Vector3();
    value_ = 0.0f;
    state_ = Idle;
    elapsed_ = 0.0f;
}

void MeshAnimation::Reset()
{
    ClearTracks();
    ResetValues();
}

// With rewind false the clock and the elapsed delay carry on, so a paused animation resumes where
// it was. With rewind true the delay is waited for again, and the current vectors keep their
// values until the first update that gets past it.
void MeshAnimation::Play(bool rewind)
{
    state_ = Running;
    if (rewind) {
        time_ = 0.0f;
        elapsed_ = 0.0f;
    }
}

void MeshAnimation::Rewind()
{
    time_ = 0.0f;
    Evaluate(0.0f);
    state_ = Idle;
}

void MeshAnimation::Update(float dt)
{
    if (state_ != Running)
        return;
    // The step that reaches the delay counts in full. With a delay of 1 and steps of 0.4, two
    // updates wait at 0.4 and 0.8; the third reaches 1.2 and moves the clock to 0.4.
    elapsed_ += dt;
    if (elapsed_ < delay_)
        return;
    time_ += dt;
    if (time_ >= length_) {
        if (loop_) {
            // With length 2, a clock of 1.9 and a step of 0.3 give 2.2, which wraps to 0.2 and
            // position 0.1. The fmod is needed only when one step spans more than a whole length.
            time_ -= length_;
            if (time_ >= length_)
                time_ = std::fmod(time_, length_);
            Evaluate(time_ / length_);
        } else {
            state_ = Finished;
            Evaluate(1.0f);
            // Drops the overshoot, so GetTime gives exactly the length once finished.
            time_ = length_;
        }
    } else {
        Evaluate(time_ / length_);
    }
}

void MeshAnimation::Evaluate(float t)
{
    // Without keys the current values stay: nothing moves.
    if (!scaleTrack_.keys().empty())
        scale_ = scaleTrack_.getGlobalFrame(t);
    if (!anglesTrack_.keys().empty())
        angles_ = anglesTrack_.getGlobalFrame(t);
    if (!offsetTrack_.keys().empty())
        offset_ = offsetTrack_.getGlobalFrame(t);
    // Unlike the vectors, the value falls back to 0 when its track has no keys.
    value_ = valueTrack_.keys().empty() ? 0.0f : valueTrack_.getGlobalFrame(t);
}

void MeshAnimation::AddKey(const math::Vector3& scale, const math::Vector3& anglesDegrees,
                           const math::Vector3& offset, float value)
{
    scaleTrack_.addKey(scale);
    anglesTrack_.addKey(Radians(anglesDegrees));
    offsetTrack_.addKey(offset);
    valueTrack_.addKey(value);
}

void MeshAnimation::RecalculateGradients()
{
    scaleTrack_.CalculateGradient(loop_);
    anglesTrack_.CalculateGradient(loop_);
    offsetTrack_.CalculateGradient(loop_);
    // A loaded animation has at least one key in each vector track, but its value track may be
    // empty.
    if (!valueTrack_.keys().empty())
        valueTrack_.CalculateGradient(loop_);
}

void MeshAnimation::Finalize()
{
    RecalculateGradients();
    // Sampled after the gradients exist, so the getters give the starting pose before the first
    // Update.
    Evaluate(0.0f);
}
