#pragma once
// A key-framed float track over a clip's normalised time (0 the first frame, 1
// the last), evaluated by cubic Hermite segments; flat ("const") and linear keys
// shape it. Angles have their own form that turns the shorter way.

#include <map>
#include <utility>

class TiXmlElement;

class ValueCurve {
public:
    struct Key {
        float value = 0.0f;
        float inGradient = 0.0f;   // per segment, or per time unit beside two linear keys
        float outGradient = 0.0f;
        float meanGradient = 0.0f;  // reported at exactly this key
        bool hold = false;          // "const": flat tangents
        bool linear = false;
    };
    using KeyMap = std::map<float, Key>;
    using Bracket = std::pair<KeyMap::const_iterator, KeyMap::const_iterator>;

    // The "key" children of the track element (frame "t" over frameCount - 1),
    // first of equal times kept; keys missing an attribute are logged and left
    // out. A frame count below 2 puts every key at time 0.
    void Load(const TiXmlElement* track, int frameCount);
    void LoadAngle(const TiXmlElement* track, int frameCount);

    void Clear();
    // Inserts a key unless its time is present already; false when dropped.
    bool AddKey(float time, float value, bool hold, bool linear);
    void CalculateGradients();
    void CalculateAngleGradients();

    // The value at t; `fallback` when the curve has no keys.
    float GetValue(float t, float fallback = 0.0f) const;
    // The value at t as an angle in [0, 360); a lone or end key is returned as stored.
    float GetAngle(float t, float fallback = 0.0f) const;
    // The keys around t; (end, end) for an empty curve.
    Bracket FindBracket(float t) const;
    // The key at exactly time t, else null.
    const Key* FindKey(float t) const;
    // The slope at t in the stored gradients' units: a key's mean gradient at
    // its own time, 0 where the curve holds its value, `fallback` without keys.
    float GetGradient(float t, float fallback = 0.0f) const;

    bool Empty() const { return keys_.empty(); }
    const KeyMap& Keys() const { return keys_; }
    bool GradientsComputed() const { return gradientsComputed_; }

    static float WrapAngle(float a);
    static float NearestAngle(float a, float b);
    static float ChainAngle(float a, float b, float c) { return NearestAngle(b, c) + (NearestAngle(a, b) - b); }

private:
    void ReadKeys(const TiXmlElement* track, int frameCount);
    void Gradients(bool angles);
    // The keys around t and the local parameter between them; false when both are one key.
    bool Locate(float t, const Key*& a, const Key*& b, float& s) const;

    bool gradientsComputed_ = false;
    KeyMap keys_;
};
