#pragma once
// A particle parameter as a band of curves: every key holds a lower and an
// upper bound for its value and its two gradients, and each particle draws a
// curve of its own out of the band when it is born.

#include <string>
#include <vector>

#include "foundation/ParamSpline.h"

class BinaryReader;
class BinaryWriter;
class TiXmlElement;

struct ParamTrackKey {
    float time = 0.0f;
    bool fixedGrad = false;
    float valueLower = 0.0f, valueUpper = 0.0f;
    float lgradLower = 0.0f, lgradUpper = 0.0f;
    float rgradLower = 0.0f, rgradUpper = 0.0f;

    bool operator==(const ParamTrackKey& o) const;
};

// One parameter's running curve of a particle that keeps its own clock.
struct ParamCurve {
    ParamSpline spline;
    float value = 0.0f;
    float duration = 1.0f;
    float t = 0.0f;

    // Once t has passed 1 the curve stays at its last value.
    void Advance(float dt);
    float Gradient() const { return spline.GradientAt(t); }
};

class ParamTrack {
public:
    // Bytes of one key in the binary form.
    static constexpr std::size_t KeyBytes = 29;

    ParamTrack() { SetDefault(0.0f, 0.0f); }
    ParamTrack(std::string name, float a, float b) : name(std::move(name)) { SetDefault(a, b); }

    // A key of value a at time 0 and a key of band a - b .. a + b at time 1.
    void SetDefault(float a, float b);
    // Moves the band of key index so that it is centred on the value.
    void SetKeyValue(unsigned index, float value);

    void ReadXml(const TiXmlElement* element);
    // A new "Param" element; the caller owns it.
    TiXmlElement* WriteXml() const;
    // False when the stream failed or holds more keys than bytes.
    bool ReadBinary(BinaryReader& reader);
    void WriteBinary(BinaryWriter& writer) const;

    // Draws a curve into the spline, resized when its count differs (an empty
    // spline included); returns its value at 0, or 0 without drawing when the
    // track has fewer than two keys.
    float GenerateSpline(ParamSpline& spline) const;
    // Draws the curve for a life of this many seconds; the spline always takes
    // the track's key count.
    void GenerateCurve(ParamCurve& curve, float life) const;

    std::string name;
    bool similar = false;
    float scale = 1.0f; // not stored in files: the owner sets it
    float removal = 0.0f;
    std::vector<ParamTrackKey> keys;

private:
    void DrawInto(ParamSpline& spline) const;
};

// The key value of the first track of that name; nothing for any other name.
template <class Tracks>
void SetTrackKeyValue(Tracks& tracks, const std::string& trackName, unsigned index, float value)
{
    for (ParamTrack& track : tracks) {
        if (track.name == trackName) {
            track.SetKeyValue(index, value);
            return;
        }
    }
}
