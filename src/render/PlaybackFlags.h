#pragma once
// The playback flags both frame animation kinds share, and what each flag value
// does when the next frame would leave the playing range.

namespace Render {

enum PlaybackFlag : int {
    PLAYBACK_BACKWARD = 1,
    PLAYBACK_PINGPONG = 2,
    PLAYBACK_LOOP = 4,
};

enum class RangeEndTurn {
    GoOn,          // the move goes ahead (it wraps where the range wraps)
    Stop,          // playing ends, the frame stays
    FirstAndStop,  // the first frame is shown, then playing ends
    Reverse,       // the direction turns; the update counts as bounced
    Wrap,          // the move wraps; the update counts as bounced
};

// flags 0..7 (other bits are ignored); beyondLast tells which end was crossed.
RangeEndTurn TurnAtRangeEnd(int flags, bool beyondLast);

// A frame time a catch-up loop can step by: positive and finite.
bool IsUsableFrameTime(float seconds);

}  // namespace Render
