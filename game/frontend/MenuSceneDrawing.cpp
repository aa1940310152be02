/*
 * Wraps the render device, XML reads and integer arithmetic in small helpers that keep no state of
 * their own. The Begin/End and Push/Pop helpers change shared device state, so their calls must be
 * paired.
 */
#include "game/frontend/MenuSceneDrawing.h"

#include <tinyxml.h>

#include "foundation/Log.h"
#include "foundation/XmlAttributes.h"
#include "render/RenderDeviceImpl.h"

namespace Menu {

void AdditiveBegin() { Render::device->SetBlendMode(2); }

void AdditiveEnd() { Render::device->SetBlendMode(0); }

void PushWorld()
{
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
}

void PopWorld()
{
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PopMatrix();
}

float ReadItemFloat(const TiXmlElement* element, const char* name, float fallback)
{
    return Xml::ReadFloatOr(element, name, fallback);
}

std::string PictureId(const std::string& name)
{
    return !name.empty() && name[0] == '#' ? name : "#" + name;
}

int LimitCount(int count, const std::string& itemId)
{
    constexpr int kMaxCount = 10000;
    if (count > kMaxCount) {
        LogError("Menu item \"" + itemId + "\": count " + std::to_string(count) + " taken as 10000");
        return kMaxCount;
    }
    return count < 0 ? 0 : count;
}

namespace {

int Saturate(std::int64_t value)
{
    return SaturateInt(value);
}

}  // namespace

IPoint SaturatedDifference(const IPoint& a, const IPoint& b)
{
    // Widening before the subtraction avoids signed overflow: INT_MIN - 1 is formed exactly and
    // then saturated to INT_MIN.
    return IPoint(Saturate(std::int64_t(a.x) - b.x), Saturate(std::int64_t(a.y) - b.y));
}

int RoundToInt(float value)
{
    // Only NaN differs from itself.
    if (!(value == value))
        return 0;
    // 2147483520 is the largest float below 2^31, so what reaches lround fits an int.
    if (value >= 2147483520.0f)
        return INT_MAX;
    if (value <= -2147483520.0f)
        return INT_MIN;
    return int(std::lround(value));
}

}  // namespace Menu
