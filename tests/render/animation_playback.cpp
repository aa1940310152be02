// The playback flags of both frame animation kinds, played through one table.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <sstream>

#include "animation_support.h"
#include "render/Animation.h"
#include "render/PlaybackFlags.h"
#include "render/StreamingAnimation.h"

using namespace animtest;
using Render::RangeEndTurn;

namespace {

// What both kinds show of their playing.
struct Player {
    std::function<void(float)> update;
    std::function<int()> frame;
    std::function<bool()> playing;
    std::function<bool()> turned;  // bounced or ended
    std::function<int()> direction;
};

// Four frames at 1 s each (or at the given rate), with the playback flags as
// the description's attributes give them.
class Playback : public ::testing::Test {
protected:
    static std::string Attributes(int flags, const std::string& fps)
    {
        std::string a = "fps=\"" + fps + "\"";
        if (flags & 1)
            a += " forward=\"false\"";
        if (flags & 2)
            a += " pingpong=\"true\"";
        if (flags & 4)
            a += " loop=\"1\"";
        return a;
    }

    std::vector<Player> Players(int flags, const std::string& fps = "1")
    {
        const std::string playback = "<playback " + Attributes(flags, fps) + "/>";
        if (grid_.empty()) {
            grid_ = folder / "grid.png";
            EXPECT_TRUE(sampledata::SaveBytes(grid_, sampledata::EncodePng(Picture(128, 32))));
            std::string sheet = "<Frames count=\"4\" frameWidth=\"32\" frameHeight=\"32\">";
            for (int i = 0; i < 4; ++i)
                sheet += "<frame x=\"" + std::to_string(32 * i) + "\" y=\"0\" width=\"32\" height=\"32\"/>";
            SaveText(folder / "sheet.xml", sheet + "</Frames>");
        }
        XmlNode frameNode("<animation id=\"a\" texture=\"" + grid_ + "\">" + playback +
                          "<frames width=\"32\" height=\"32\" count=\"4\"/></animation>");
        XmlNode streamNode("<animation id=\"s\" path=\"" + (folder / "sheet") + "\">" + playback + "</animation>");
        auto frame = std::make_shared<Render::Animation>(frameNode.get());
        std::shared_ptr<Render::StreamingAnimation> stream = Render::CreateStreamingAnimationFromXml(streamNode.get());
        kept_.push_back(frame);
        kept_.push_back(stream);
        return {
            {[frame](float t) { frame->Update(t); }, [frame] { return frame->GetCurrentFrame(); },
             [frame] { return frame->IsPlaying(); }, [frame] { return frame->HasBounced(); },
             [frame] { return frame->GetDirection(); }},
            {[stream](float t) { stream->Update(t); }, [stream] { return stream->GetCurrentFrame(); },
             [stream] { return stream->IsPlaying(); }, [stream] { return stream->HasEnded(); },
             [stream] { return stream->GetStep(); }},
        };
    }

    // "2* 1 0." : the frame after each update, '*' when it turned, '.' once stopped.
    static std::string Trace(const Player& p, int updates)
    {
        std::ostringstream out;
        p.update(0.0f);  // starts the clock
        for (int i = 0; i < updates; ++i) {
            p.update(1.0f);
            out << (i ? " " : "") << p.frame() << (p.turned() ? "*" : "") << (p.playing() ? "" : ".");
        }
        return out.str();
    }

    LoggedFolder folder;
    std::string grid_;
    std::vector<std::shared_ptr<void>> kept_;
};

TEST(PlaybackFlags, EveryFlagValueAtBothEnds)
{
    using T = RangeEndTurn;
    const T beyondLast[8] = {T::Stop, T::GoOn, T::Reverse, T::Stop, T::Wrap, T::GoOn, T::Reverse, T::Reverse};
    const T belowFirst[8] = {T::GoOn, T::FirstAndStop, T::FirstAndStop, T::Reverse,
                             T::GoOn, T::Wrap,         T::Reverse,      T::Reverse};
    for (int flags = 0; flags < 8; ++flags) {
        EXPECT_EQ(Render::TurnAtRangeEnd(flags, true), beyondLast[flags]) << flags;
        EXPECT_EQ(Render::TurnAtRangeEnd(flags, false), belowFirst[flags]) << flags;
        EXPECT_EQ(Render::TurnAtRangeEnd(flags | 8, false), belowFirst[flags]) << flags;
    }
}

TEST_F(Playback, BothKindsPlayEveryFlagValueAlike)
{
    const struct {
        int flags;
        const char* trace;
    } cases[] = {
        {0, "1 2 3 3."},                // forward once
        {1, "2 1 0 0."},                // backward once
        {2, "1 2 3 2* 1 0 0."},         // ping-pong: turns at the end, stops on the first
        {3, "2 1 0 1* 2 3 3."},         // backward ping-pong: turns at the first, stops past the last
        {4, "1 2 3 0* 1"},              // loop
        {5, "2 1 0 3* 2"},              // backward loop
        {6, "1 2 3 2* 1 0 1* 2"},       // ping-pong loop
        {7, "2 1 0 1* 2 3 2* 1"},       // backward ping-pong loop
    };
    for (const auto& c : cases) {
        const int updates = int(std::count(c.trace, c.trace + std::strlen(c.trace), ' ')) + 1;
        const std::vector<Player> players = Players(c.flags);
        EXPECT_EQ(Trace(players[0], updates), c.trace) << "frame animation, flags " << c.flags;
        EXPECT_EQ(Trace(players[1], updates), c.trace) << "streamed animation, flags " << c.flags;
    }
}

TEST_F(Playback, ALargeStepCatchesUpSeveralFrames)
{
    const struct {
        int flags;
        int frame;
        bool playing, turned;
    } cases[] = {
        {0, 3, false, false}, {1, 0, false, false}, {2, 1, true, true}, {3, 2, true, true},
        {4, 1, true, true},   {5, 2, true, true},   {6, 1, true, true}, {7, 2, true, true},
    };
    for (const auto& c : cases) {
        for (const Player& p : Players(c.flags)) {
            p.update(0.0f);
            p.update(5.5f);
            EXPECT_EQ(p.frame(), c.frame) << "flags " << c.flags;
            EXPECT_EQ(p.playing(), c.playing) << "flags " << c.flags;
            EXPECT_EQ(p.turned(), c.turned) << "flags " << c.flags;
            p.update(0.25f);  // the next update clears the turn
            EXPECT_FALSE(p.turned()) << "flags " << c.flags;
        }
    }
}

// What a frame step leaves: the playing state of a played range.
struct Steps {
    int frame = 0;
    int direction = 1;
    bool playing = true;
    bool turned = false;
};

// The catch-up as the single steps go: one frame time taken off the clock at
// a time, in double. show wraps its frame into the range.
template <class Show>
Steps StepOneByOne(Steps s, int flags, int first, int last, double time, double frameTime, Show show)
{
    s.turned = false;
    while (time >= frameTime) {
        time -= frameTime;
        const int next = s.frame + s.direction;
        RangeEndTurn turn = RangeEndTurn::GoOn;
        if (next > last)
            turn = Render::TurnAtRangeEnd(flags, true);
        else if (next < first)
            turn = Render::TurnAtRangeEnd(flags, false);
        if (turn == RangeEndTurn::Stop || turn == RangeEndTurn::FirstAndStop) {
            if (turn == RangeEndTurn::FirstAndStop)
                s.frame = show(first);
            s.playing = false;
            return s;
        }
        if (turn == RangeEndTurn::Reverse)
            s.direction = -s.direction;
        if (turn == RangeEndTurn::Reverse || turn == RangeEndTurn::Wrap)
            s.turned = true;
        s.frame = show(s.frame + s.direction);
    }
    return s;
}

// Both kinds' wrap of a shown frame: the frame animation's into its range (the
// first frame when the range is the wrong way round), the streamed one's by
// the remainder after the last frame.
int WrapLikeFrameAnimation(int frame, int first, int last)
{
    if (last < first)
        return first;
    const int span = last - first + 1;
    return first + ((frame - first) % span + span) % span;
}

int WrapLikeStreamedAnimation(int frame, int first, int last)
{
    int r = frame % (last + 1);
    if (r < first)
        r = r + first < 0 ? r + last + 1 : r + first;
    return r;
}

TEST(PlaybackFlags, WholeStepsLeaveWhatTheSingleStepsLeave)
{
    const struct {
        int first, last;
    } ranges[] = {{0, 3}, {0, 0}, {0, 1}, {2, 6}, {3, 7}, {5, 2}};
    const int counts[] = {0, 1, 2, 3, 5, 7, 8, 9, 13, 24, 25, 97, 1000, 1001, 12345};
    const float frameTime = 0.125f;  // exact sums below
    for (bool streamed : {false, true}) {
        for (const auto& range : ranges) {
            const auto wrap = [&](int f) {
                return streamed ? WrapLikeStreamedAnimation(f, range.first, range.last)
                                : WrapLikeFrameAnimation(f, range.first, range.last);
            };
            for (int flags = 0; flags < 8; ++flags) {
                // Also the odd starts: against the flags' direction, and outside the range.
                for (int start : {range.first, range.last, range.last + 1}) {
                    for (int direction : {1, -1}) {
                        for (int n : counts) {
                            Steps s;
                            s.frame = start;
                            s.direction = direction;
                            const Steps want =
                                StepOneByOne(s, flags, range.first, range.last, n * 0.125 + 0.0625, 0.125, wrap);
                            float time = 0.0f;
                            Render::PlaybackClock clock{time,     s.direction, s.playing,   s.turned,
                                                        frameTime, flags,      range.first, range.last};
                            int shows = 0;
                            Render::AdvancePlayback(
                                clock, float(n) * 0.125f + 0.0625f, [&] { return s.frame; },
                                [&](int f) {
                                    ++shows;
                                    s.frame = wrap(f);
                                });
                            const std::string where = std::string(streamed ? "streamed" : "frame") + " range " +
                                                      std::to_string(range.first) + ".." +
                                                      std::to_string(range.last) + " flags " +
                                                      std::to_string(flags) + " from " + std::to_string(start) +
                                                      (direction > 0 ? "+" : "-") + " steps " + std::to_string(n);
                            EXPECT_EQ(s.frame, want.frame) << where;
                            EXPECT_EQ(s.direction, want.direction) << where;
                            EXPECT_EQ(s.playing, want.playing) << where;
                            EXPECT_EQ(s.turned, want.turned) << where;
                            EXPECT_EQ(time, 0.0625f) << where;
                            // Moves inside the range go at once: a few calls a pass.
                            EXPECT_LE(shows, 64) << where;
                        }
                    }
                }
            }
        }
    }
}

// Runs an update on a thread of its own, and ends the test program at once
// when it does not return.
void UpdateReturns(const Player& p, float seconds, const std::string& what)
{
    std::future<void> done = std::async(std::launch::async, [&p, seconds] { p.update(seconds); });
    if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        std::fprintf(stderr, "%s: an update of %g s did not return\n", what.c_str(), double(seconds));
        std::fflush(stderr);
        std::_Exit(1);
    }
}

TEST_F(Playback, FrameRatesBeyondTheClocksPrecisionStepAsTheSingleStepsWould)
{
    const struct {
        const char* text;
        float fps;
    } rates[] = {{"30", 30.0f}, {"1e6", 1e6f}, {"1e9", 1e9f}, {"3e38", 3e38f}};
    const struct {
        int flags;
        const char* name;
    } modes[] = {{4, "loop"}, {6, "ping-pong loop"}, {2, "ping-pong once"}, {0, "once"}, {5, "backward loop"}};
    const auto wrap = [](int f) { return WrapLikeFrameAnimation(f, 0, 3); };
    for (const auto& rate : rates) {
        const float frameTime = 1.0f / rate.fps;  // as the description sets it
        for (const auto& mode : modes) {
            for (float seconds : {0.0f, 0.1f, 10.0f}) {
                Steps start;
                if (mode.flags & 1) {
                    start.frame = 3;
                    start.direction = -1;
                }
                // The single steps, taken one by one where there are few enough;
                // else as many as are left after whole passes of 12 steps (three
                // loops of 4 frames, two ping-pong passes of 6 steps).
                double time = seconds;
                const double steps = std::floor(time / double(frameTime));
                if (steps > 1e8)
                    time = (12.0 + std::fmod(steps, 12.0)) * double(frameTime) + double(frameTime) / 2.0;
                const Steps want = StepOneByOne(start, mode.flags, 0, 3, time, frameTime, wrap);
                const std::string what =
                    std::string(mode.name) + " at " + rate.text + " fps, update " + std::to_string(seconds);
                const std::vector<Player> players = Players(mode.flags, rate.text);
                for (std::size_t kind = 0; kind < players.size(); ++kind) {
                    const Player& p = players[kind];
                    const std::string where = what + (kind ? " (streamed)" : " (frame animation)");
                    UpdateReturns(p, 0.0f, where);
                    UpdateReturns(p, seconds, where);
                    EXPECT_EQ(p.frame(), want.frame) << where;
                    EXPECT_EQ(p.direction(), want.direction) << where;
                    EXPECT_EQ(p.playing(), want.playing) << where;
                    EXPECT_EQ(p.turned(), want.turned) << where;
                }
            }
        }
    }
}

}  // namespace
