#include "render/PlaybackFlags.h"

#include <cmath>

namespace Render {

RangeEndTurn TurnAtRangeEnd(int flags, bool beyondLast)
{
    // Entry by entry as the data was made for: 3 stops past the last frame but
    // turns at the first, 1 and 2 show the first frame before they stop.
    static const RangeEndTurn kBeyondLast[8] = {
        RangeEndTurn::Stop,    RangeEndTurn::GoOn, RangeEndTurn::Reverse, RangeEndTurn::Stop,
        RangeEndTurn::Wrap,    RangeEndTurn::GoOn, RangeEndTurn::Reverse, RangeEndTurn::Reverse,
    };
    static const RangeEndTurn kBelowFirst[8] = {
        RangeEndTurn::GoOn,    RangeEndTurn::FirstAndStop, RangeEndTurn::FirstAndStop, RangeEndTurn::Reverse,
        RangeEndTurn::GoOn,    RangeEndTurn::Wrap,         RangeEndTurn::Reverse,      RangeEndTurn::Reverse,
    };
    return beyondLast ? kBeyondLast[flags & 7] : kBelowFirst[flags & 7];
}

bool IsUsableFrameTime(float seconds)
{
    return seconds > 0.0f && std::isfinite(seconds);
}

}  // namespace Render
