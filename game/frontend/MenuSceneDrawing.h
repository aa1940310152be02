#pragma once
// Small pieces the scene's light, dust and swing items share: the additive
// pass, the world-stack transform, colour channels from a wave, file values
// read with their defaults and saturated integer points.

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "foundation/IPoint.h"

class TiXmlElement;

namespace Menu {

// Blend mode 2 on; AdditiveEnd always goes back to 0.
void AdditiveBegin();
void AdditiveEnd();
// Selects the world matrix stack and pushes / pops it.
void PushWorld();
void PopWorld();

// low when w <= 0 (or NaN), high when w >= 1, else low + trunc(w x (high - low)).
inline int WaveChannel(float w, int low, int high)
{
    if (!(w > 0.0f))
        return low;
    if (w >= 1.0f)
        return high;
    return low + int(w * float(high - low));
}

// The attribute as a float; fallback when absent.
float ReadItemFloat(const TiXmlElement* element, const char* name, float fallback = 0.0f);
// A picture id: "#" before the name unless it already starts with one.
std::string PictureId(const std::string& name);
// A count read from a file sizes an allocation: below 0 is 0, above 10,000
// is 10,000 (logged for the item).
int LimitCount(int count, const std::string& itemId);

// A sum done in 64 bits, saturated to int: file positions may be anything.
inline int SaturateInt(std::int64_t value)
{
    return value < INT_MIN ? INT_MIN : (value > INT_MAX ? INT_MAX : int(value));
}
// a - b with each coordinate saturated to int.
IPoint SaturatedDifference(const IPoint& a, const IPoint& b);
// Rounded half away from zero, saturated to int (NaN gives 0).
int RoundToInt(float value);

}  // namespace Menu
