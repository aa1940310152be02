/*
 * Reads a keyed track from XML and evaluates it between its keys. Loading clears the map, fills it
 * in time order and derives the gradients; keys added by hand need a gradient calculation
 * afterwards. Value queries go through FindBracket and Locate, which turn a time into two
 * neighbouring keys and a fraction from 0 to 1. Two linear neighbours give a straight line, other
 * pairs a Hermite segment.
 */
#include "MM/cutscene/ValueCurve.h"

#include "MM/cutscene/ClipAttributes.h"

#include <tinyxml.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/Log.h"
#include "foundation/MathUtils.h"

namespace {

std::string TrackName(const TiXmlElement* track) { return track != nullptr ? track->ValueStr() : std::string(); }

}  // namespace

void ValueCurve::Clear() {
    keys_.clear();
    gradientsComputed_ = false;
}

bool ValueCurve::AddKey(float time, float value, bool hold, bool linear) {
    Key key;
    key.value = value;
    key.hold = hold;
    key.linear = linear;
    return keys_.emplace(time, key).second;
}

void ValueCurve::ReadKeys(const TiXmlElement* track, int frameCount) {
    Clear();
    if (track == nullptr) return;
    for (const TiXmlElement* e = track->FirstChildElement("key"); e; e = e->NextSiblingElement("key")) {
        int frame = 0;
        double value = 0.0;
        const char* hold = e->Attribute("const");
        const char* linear = e->Attribute("linear");
        if (!MoviePlayer::ScanNumberAttribute(e, "t", frame) || !MoviePlayer::ScanNumberAttribute(e, "value", value) || hold == nullptr ||
            linear == nullptr) {
            LogError("ValueCurve: a key of track \"" + TrackName(track) +
                     "\" lacks \"t\", \"value\", \"const\" or \"linear\"; left out");
            continue;
        }
        // In a clip of 31 frames, frame 15 lands at 15 / 30 = 0.5. Below two frames the divisor
        // would be 0 or negative, so the time is fixed and only the first key gets in.
        const float time = frameCount >= 2 ? float(frame) / float(frameCount - 1) : 0.0f;
        // Only the exact text "true" sets a flag; "True" or "1" counts as false.
        AddKey(time, float(value), std::strcmp(hold, "true") == 0, std::strcmp(linear, "true") == 0);
    }
}

void ValueCurve::Load(const TiXmlElement* track, int frameCount) {
    ReadKeys(track, frameCount);
    CalculateGradients();
}

void ValueCurve::LoadAngle(const TiXmlElement* track, int frameCount) {
    ReadKeys(track, frameCount);
    CalculateAngleGradients();
}

void ValueCurve::CalculateGradients() { Gradients(false); }

void ValueCurve::CalculateAngleGradients() { Gradients(true); }

// Between two linear keys a gradient is value per time unit; elsewhere it is scaled to its
// segment's length, to suit a parameter running from 0 to 1. The linear test comes first, so hold
// has no effect there.
void ValueCurve::Gradients(bool angles) {
    gradientsComputed_ = true;
    if (keys_.size() < 2) return;
    std::vector<std::pair<float, Key*>> k;
    k.reserve(keys_.size());
    // The map gives strictly rising times, so no division below meets a zero gap.
    for (auto& entry : keys_) k.emplace_back(entry.first, &entry.second);
    const auto near = [angles](float a, float b) { return angles ? NearestAngle(a, b) : b; };
    const std::size_t n = k.size();
    {
        Key& a = *k[0].second;
        const Key& b = *k[1].second;
        const float delta = near(a.value, b.value) - a.value;
        if (a.linear && b.linear)
            a.outGradient = delta / (k[1].first - k[0].first);
        else
            a.outGradient = a.hold ? 0.0f : delta * 0.5f;
        a.meanGradient = a.outGradient;
    }
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const Key& a = *k[i - 1].second;
        Key& b = *k[i].second;
        const Key& c = *k[i + 1].second;
        const float ta = k[i - 1].first, tb = k[i].first, tc = k[i + 1].first;
        // Unrolls c along the path a, b, c: 350, 10, 30 gives 30 + 360 = 390, so the change over
        // both segments is 40 and not -320.
        const float cValue = angles ? ChainAngle(a.value, b.value, c.value) : c.value;
        // Values 0, 10, 40 at times 0, 0.25, 1 give f = 40, hence an in gradient of 10, an out
        // gradient of 30 and a mean of 20.
        const float f = (cValue - a.value) / (tc - ta);
        if (b.linear && c.linear)
            b.outGradient = (near(b.value, c.value) - b.value) / (tc - tb);
        else
            b.outGradient = b.hold ? 0.0f : (tc - tb) * f;
        if (a.linear && b.linear)
            b.inGradient = (near(a.value, b.value) - a.value) / (tb - ta);
        else
            b.inGradient = b.hold ? 0.0f : f * (tb - ta);
        b.meanGradient = (b.inGradient + b.outGradient) * 0.5f;
    }
    {
        const Key& a = *k[n - 2].second;
        Key& b = *k[n - 1].second;
        const float delta = near(a.value, b.value) - a.value;
        if (a.linear && b.linear)
            b.inGradient = delta / (k[n - 1].first - k[n - 2].first);
        else
            b.inGradient = b.hold ? 0.0f : delta * 0.5f;
        b.meanGradient = b.inGradient;
    }
}

ValueCurve::Bracket ValueCurve::FindBracket(float t) const {
    if (keys_.empty()) return {keys_.end(), keys_.end()};
    const auto first = keys_.begin();
    const auto last = std::prev(keys_.end());
    if (first == last || t < first->first) return {first, first};
    if (t > last->first) return {last, last};
    // At the last key's time upper_bound would return the end, so the final segment is given and
    // the fraction becomes 1.
    if (t == last->first) return {std::prev(last), last};
    // The first key after t; its predecessor is at or before t.
    const auto after = keys_.upper_bound(t);
    return {std::prev(after), after};
}

const ValueCurve::Key* ValueCurve::FindKey(float t) const {
    const auto it = keys_.find(t);
    return it == keys_.end() ? nullptr : &it->second;
}

float ValueCurve::GetGradient(float t, float fallback) const {
    if (keys_.empty()) return fallback;
    if (const Key* exact = FindKey(t)) return exact->meanGradient;
    const Key* a = nullptr;
    const Key* b = nullptr;
    float s = 0.0f;
    if (!Locate(t, a, b, s)) return 0.0f;
    if (a->linear && b->linear) return a->outGradient;
    return math::HermiteGradient(a->value, b->value, a->outGradient, b->inGradient, s);
}

// Both iterators are dereferenced at once, so callers must rule out an empty map first.
bool ValueCurve::Locate(float t, const Key*& a, const Key*& b, float& s) const {
    const auto [left, right] = FindBracket(t);
    a = &left->second;
    b = &right->second;
    if (left == right) return false;
    s = (t - left->first) / (right->first - left->first);
    return true;
}

float ValueCurve::GetValue(float t, float fallback) const {
    if (keys_.empty()) return fallback;
    const Key* a = nullptr;
    const Key* b = nullptr;
    float s = 0.0f;
    if (!Locate(t, a, b, s)) return a->value;
    if (a->linear && b->linear) return math::Lerp(a->value, b->value, s);
    return math::Hermite(a->value, b->value, a->outGradient, b->inGradient, s);
}

float ValueCurve::GetAngle(float t, float fallback) const {
    if (keys_.empty()) return fallback;
    const Key* a = nullptr;
    const Key* b = nullptr;
    float s = 0.0f;
    if (!Locate(t, a, b, s)) return a->value;  // as stored, not wrapped
    // From 350 to 10 the target is 370; a linear midpoint is then 360, which wraps to 0.
    const float target = NearestAngle(a->value, b->value);
    const float r = a->linear && b->linear ? math::Lerp(a->value, target, s)
                                           : math::Hermite(a->value, target, a->outGradient, b->inGradient, s);
    return WrapAngle(r);
}

float ValueCurve::WrapAngle(float a) {
    // Far values step by whole turns first, so no loop runs long.
    if (!std::isfinite(a)) return 0.0f;
    // fmod keeps the sign: -3700 becomes -100 and then 260. The second loop also catches a tiny
    // negative value that the addition rounded up to 360.
    if (std::fabs(a) > 3600.0f) a = std::fmod(a, 360.0f);
    while (a < 0.0f) a += 360.0f;
    while (a >= 360.0f) a -= 360.0f;
    return a;
}

// Shifts b by one turn at most, for angles in [0, 360): 10 and 350 give -10, 350 and 10 give 370.
// A difference of exactly 180 is left alone.
float ValueCurve::NearestAngle(float a, float b) {
    if (a < 180.0f) return b - a > 180.0f ? b - 360.0f : b;
    return a - b > 180.0f ? b + 360.0f : b;
}
