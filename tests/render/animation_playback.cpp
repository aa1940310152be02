// The playback flags of both frame animation kinds, played through one table.

#include <algorithm>
#include <cstring>
#include <functional>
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
};

// Four frames at 1 s each, with the playback flags as the description's
// attributes give them.
class Playback : public ::testing::Test {
protected:
    static std::string Attributes(int flags)
    {
        std::string a = "fps=\"1\"";
        if (flags & 1)
            a += " forward=\"false\"";
        if (flags & 2)
            a += " pingpong=\"true\"";
        if (flags & 4)
            a += " loop=\"1\"";
        return a;
    }

    std::vector<Player> Players(int flags)
    {
        const std::string playback = "<playback " + Attributes(flags) + "/>";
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
             [frame] { return frame->IsPlaying(); }, [frame] { return frame->HasBounced(); }},
            {[stream](float t) { stream->Update(t); }, [stream] { return stream->GetCurrentFrame(); },
             [stream] { return stream->IsPlaying(); }, [stream] { return stream->HasEnded(); }},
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

}  // namespace
