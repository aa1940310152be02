#pragma once
// The playback flags both frame animation kinds share, and what each flag value
// does when the next frame would leave the playing range.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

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

namespace Detail {

// One frame step. False once playing ended.
template <class Frame, class Show>
bool StepPlayback(const PlaybackClock& c, Frame& frame, Show& show)
{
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
    if (!c.playing)
        return false;
    show(frame() + c.direction);
    return true;
}

// Takes that many frame steps: a whole number, possibly far beyond 2^53.
template <class Frame, class Show>
void TakePlaybackSteps(const PlaybackClock& c, double steps, Frame& frame, Show& show)
{
    constexpr double kExact = 9007199254740992.0;  // 2^53: whole numbers above are not all held
    // Steps left while the count is exact; a huge count is only known modulo
    // the pass, once the pass is found.
    const bool huge = steps > kExact;
    std::int64_t left = huge ? std::int64_t(kExact) : std::int64_t(steps);
    std::int64_t taken = 0;  // steps taken so far
    // The pass: Brent's search for the first (frame, direction) seen again.
    bool searching = true;
    int seenFrame = frame(), seenDirection = c.direction;
    std::int64_t power = 1, moves = 0, passSteps = 0;
    while (left > 0 && c.playing) {
        const int at = frame();
        std::int64_t stepped = 1;
        std::int64_t run = 0;  // steps that stay inside the range
        if (at >= c.firstFrame && at <= c.lastFrame && (c.direction == 1 || c.direction == -1))
            run = c.direction > 0 ? std::int64_t(c.lastFrame) - at : std::int64_t(at) - c.firstFrame;
        if (run > 0) {
            stepped = std::min(run, left);
            show(int(at + c.direction * stepped));
        } else {
            StepPlayback(c, frame, show);
        }
        left -= stepped;
        taken += stepped;
        if (!searching || !c.playing)
            continue;
        passSteps += stepped;
        ++moves;
        if (frame() == seenFrame && c.direction == seenDirection) {
            // Back where it was after passSteps steps: whole passes change nothing.
            searching = false;
            if (!huge) {
                left %= passSteps;
            } else {
                const std::int64_t total = std::int64_t(std::fmod(steps, double(passSteps)));
                left = ((total - taken % passSteps) % passSteps + passSteps) % passSteps;
            }
        } else if (moves == power) {
            seenFrame = frame();
            seenDirection = c.direction;
            power *= 2;
            moves = 0;
            passSteps = 0;
        }
    }
}

}  // namespace Detail

// One update: the first after a restart only starts the clock; then a frame
// step for every frame time passed, turning at the range's ends as the flags
// say. frame() is the current frame, show(n) moves to frame n (wrapping it).
//
// The steps are counted by arithmetic, not by taking the frame time off the
// clock one at a time: a float clock stops changing once the frame time is
// below its precision, and a tiny frame time would mean millions of steps.
// Moves that stay inside the range go in one jump; the steps at its ends are
// taken one by one until the animation is back in a (frame, direction) it had
// before, and then the whole passes left are dropped. The frame, direction,
// playing and turned flags come out as the single steps would leave them.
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
    if (!std::isfinite(c.time))
        c.time = std::numeric_limits<float>::max();
    if (!(c.time >= c.frameTime))
        return;
    const double frameTime = c.frameTime;
    double steps = std::floor(double(c.time) / frameTime);
    double rest = std::fma(-steps, frameTime, double(c.time));
    if (rest < 0.0) {
        steps -= 1.0;
        rest += frameTime;
    } else if (rest >= frameTime) {
        steps += 1.0;
        rest -= frameTime;
    }
    // Whether it plays on or stops on the way, the rest of the time passes on
    // the frame it ends on.
    c.time = std::clamp(float(rest), 0.0f, std::nextafter(c.frameTime, 0.0f));
    Detail::TakePlaybackSteps(c, steps, frame, show);
}

}  // namespace Render
