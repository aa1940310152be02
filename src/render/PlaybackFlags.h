#pragma once
// The playback flags both frame animation kinds share, and what each flag value
// does when the next frame would leave the playing range.

#include <cmath>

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

// What an update of either animation kind reads and moves.
struct PlaybackClock {
    float& time;      // seconds on the current frame; -1 until the clock starts
    int& direction;   // +1 or -1
    bool& playing;
    bool& turned;     // bounced or wrapped in this update
    float frameTime;
    int flags;
    int firstFrame;
    int lastFrame;
};

// One update: the first after a restart only starts the clock; then a frame
// step for every frame time passed, turning at the range's ends as the flags
// say. frame() is the current frame, show(n) moves to frame n (wrapping it).
template <class Frame, class Show>
void AdvancePlayback(const PlaybackClock& c, float seconds, Frame frame, Show show)
{
    if (!c.playing)
        return;
    c.turned = false;
    if (!std::isfinite(seconds))
        seconds = 0.0f;
    c.time = c.time == -1.0f ? 0.0f : c.time + seconds;
    // Without a usable frame time the catch-up would never end; the clock
    // waits for one.
    if (!IsUsableFrameTime(c.frameTime)) {
        c.time = 0.0f;
        return;
    }
    while (c.time >= c.frameTime) {
        c.time -= c.frameTime;
        const int next = frame() + c.direction;
        RangeEndTurn turn = RangeEndTurn::GoOn;
        if (next > c.lastFrame)
            turn = TurnAtRangeEnd(c.flags, true);
        else if (next < c.firstFrame)
            turn = TurnAtRangeEnd(c.flags, false);
        switch (turn) {
        case RangeEndTurn::Stop:
            c.playing = false;
            break;
        case RangeEndTurn::FirstAndStop:
            show(c.firstFrame);
            c.playing = false;
            break;
        case RangeEndTurn::Reverse:
            c.direction = -c.direction;
            c.turned = true;
            break;
        case RangeEndTurn::Wrap:
            c.turned = true;
            break;
        case RangeEndTurn::GoOn:
            break;
        }
        if (!c.playing) {
            // The rest of the time passes on the frame it stopped on.
            c.time = std::fmod(c.time, c.frameTime);
            return;
        }
        show(frame() + c.direction);
    }
}

}  // namespace Render
