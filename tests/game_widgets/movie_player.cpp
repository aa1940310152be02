// "MovieVideoPlayer": its letterbox, its "CloseWindow" requests and the
// developer's restart key.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <vector>

#include "MM/AudioDeviceOpenAL.h"
#include "MM/OggVideo.h"
#include "foundation/Timer.h"
#include "game/state/GameInfo.h"
#include "game/widgets/MovieVideoPlayer.h"
#include "gui/MessageManagerImpl.h"
#include "render/device_fixture.h"
#include "sampledata/OggMedia.h"
#include "support/TempFolder.h"

namespace {

// Plays a generated red clip in a MovieVideoPlayer on the test device and checks its rectangle,
// its close requests and its restart key. SetUp writes the clip and builds the player from XML; a
// test then sends "Play", steps the player with Update and reads its requests from the global
// message queue. Two times run side by side: the seconds given to Update and the global tick count
// that Timer reads. A test moves the ticks as well where the clip itself has to advance.
int64_t ticks = 0;
int64_t Counter() { return ticks; }

class MoviePlayerTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        // The count is global and tests add to it, so each test starts again from the same value.
        ticks = 1000000;
        // At 1000 ticks a second, adding 20 ticks matches Update(0.02f).
        Timer::SetCounter(&Counter, 1000);
        Core::messageManager.ClearAll();
        SampleData::ClipSpec clip;
        clip.frames = 12;
        clip.colour = [](int) { return SampleData::Rgb{255, 0, 0}; };
        const std::string path = folder_.Path() + "/movie.ogg";
        ASSERT_TRUE(SampleData::WriteBytes(path, SampleData::EncodeTheoraClip(clip)));
        TiXmlDocument doc;
        // The document dies at the end of SetUp, before a test sends "Play", so the element is
        // gone by then.
        doc.Parse(("<MovieVideoPlayer name=\"movie\"><Video file=\"" + path + "\"/></MovieVideoPlayer>").c_str());
        player_ = std::make_unique<MovieVideoPlayer>("movie", doc.RootElement());
        MovieVideoPlayer::SetScreenQuery([] { return MovieVideoPlayer::Screen{Width, Height, IPoint(0, 0)}; });
    }
    void TearDown() override {
        // The player goes first, while the replaced counter and the device are still there.
        player_.reset();
        MovieVideoPlayer::SetScreenQuery(nullptr);
        Core::messageManager.ClearAll();
        Timer::SetCounter(nullptr, 0);
        DeviceTest::TearDown();
    }

    void Play() {
        // What starting prints is caught and dropped. Each capture must be ended by
        // GetCapturedStdout, because gtest aborts on a second capture while one is open.
        testing::internal::CaptureStdout();
        player_->AcceptMessage(Message("Play"));
        testing::internal::GetCapturedStdout();
    }

    // Drains the whole queue, dropping other messages too, so a later call counts just the
    // requests made since.
    static int CloseRequests() {
        int count = 0;
        Message message;
        while (Core::messageManager.TryPopMessage(message)) count += message.is("CloseWindow") ? 1 : 0;
        return count;
    }

    testsupport::TempFolder folder_{"movie_player_"};
    std::unique_ptr<MovieVideoPlayer> player_;
};

TEST_F(MoviePlayerTest, LetterboxIsSixteenByNineAcrossTheWindow) {
    // 1116 * 9 / 16 is 627.75, cut to 627, and (600 - 627) / 2 is -13.5, cut to -13: a wide window
    // crops the picture above and below.
    EXPECT_EQ(MovieVideoPlayer::VideoRect(1116, 600), IRect(0, -13, 1116, 627));
    EXPECT_EQ(MovieVideoPlayer::VideoRect(800, 600), IRect(0, 75, 800, 450));

    EXPECT_EQ(player_->GetVideo(), nullptr);  // nothing until "Play"
    Play();
    ASSERT_NE(player_->GetVideo(), nullptr);
    for (int i = 0; i < 20; ++i) {
        ticks += 20;
        player_->Update(0.02f);
    }
    Render::device->EnableTexturing(true);
    player_->Draw();
    EXPECT_GT(Pixel(400, 300) >> 16 & 0xFF, 200u);  // inside the band
    // The band covers rows 75 to 524, so 80 lies just inside while 73 and 526 lie just outside.
    EXPECT_GT(Pixel(400, 80) >> 16 & 0xFF, 200u);
    EXPECT_EQ(Pixel(400, 73) & 0xFFFFFFu, 0u);  // the bars stay black
    EXPECT_EQ(Pixel(400, 526) & 0xFFFFFFu, 0u);
}

TEST_F(MoviePlayerTest, ClicksAndTheTimerAskToClose) {
    Play();
    EXPECT_TRUE(player_->MouseDown(IPoint(-500, 9000)));  // no hit test
    EXPECT_TRUE(player_->MouseDown(IPoint(1, 1)));
    EXPECT_EQ(CloseRequests(), 2);
    EXPECT_FALSE(player_->IsClosing());

    // 780 updates of 0.1 s reach 78 s (not above it, with float sums maybe just so).
    int updates = 0;
    int firstRequestAt = -1;
    while (updates < 800) {
        // The ticks stand still here, so the short clip does not end and the summed update time
        // alone brings the request.
        player_->Update(0.1f);
        ++updates;
        if (CloseRequests() > 0) {
            EXPECT_EQ(firstRequestAt, -1) << "asked twice";
            firstRequestAt = updates;
        }
    }
    EXPECT_GE(firstRequestAt, 780);
    EXPECT_LE(firstRequestAt, 781);
    EXPECT_TRUE(player_->IsClosing());
    EXPECT_FALSE(player_->MouseDown(IPoint(1, 1)));
    EXPECT_EQ(CloseRequests(), 0);
}

TEST_F(MoviePlayerTest, TheEndOfItsFileAsksToCloseOnce) {
    Play();
    int requests = 0;
    for (int i = 0; i < 200; ++i) {  // ten seconds for a clip of twelve frames
        ticks += 50;
        player_->Update(0.05f);
        requests += CloseRequests();
    }
    ASSERT_TRUE(player_->GetVideo()->IsFinished());
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(player_->IsClosing());
    // About 10 s have been summed, well under the limit, so the request came from the end of the
    // clip.
    EXPECT_LT(player_->GetElapsed(), MovieVideoPlayer::kCloseAfter);
}

TEST_F(MoviePlayerTest, StartFadeClosesSilently) {
    Play();
    player_->AcceptMessage(Message("StartFade"));
    EXPECT_TRUE(player_->IsClosing());
    // 80 s in all, past the 78 s at which an open player would ask.
    for (int i = 0; i < 800; ++i) player_->Update(0.1f);
    EXPECT_FALSE(player_->MouseDown(IPoint(1, 1)));
    EXPECT_EQ(CloseRequests(), 0);
    player_->AcceptMessage(Message("Stop"));
    EXPECT_EQ(player_->GetVideo(), nullptr);
}

TEST_F(MoviePlayerTest, KeyYRestartsOnlyInDeveloperMode) {
    GameInfo info;
    Play();
    player_->Update(10.0f);
    // The restarting row comes last: the others need the elapsed time to go on from 10 s, to about
    // 11 and then 12.
    const struct {
        bool developer;
        const char* key;
        bool restarts;
    } cases[] = {{false, "121", false}, {true, "120", false}, {true, "121", true}};
    for (const auto& c : cases) {
        info.SetGlobalBool("DevMode", c.developer);
        OggVideo* before = player_->GetVideo();
        player_->Update(1.0f);
        testing::internal::CaptureStdout();
        player_->AcceptMessage(Message("KeyPress", c.key));
        testing::internal::GetCapturedStdout();
        if (c.restarts) {
            EXPECT_FLOAT_EQ(player_->GetElapsed(), 0.0f);
            ASSERT_NE(player_->GetVideo(), nullptr);
            EXPECT_FALSE(player_->GetVideo()->IsPaused());
        } else {
            EXPECT_GT(player_->GetElapsed(), 10.0f) << c.key;
            EXPECT_EQ(player_->GetVideo(), before);
        }
    }
}

TEST_F(MoviePlayerTest, DeveloperModeIsCreatedFalseWhenAbsent) {
    GameInfo info;
    Play();
    player_->Update(5.0f);
    player_->AcceptMessage(Message("KeyPress", "121"));
    EXPECT_FLOAT_EQ(player_->GetElapsed(), 5.0f);
    // The default passed is true, so a false result must be a stored value, created when the key
    // was handled.
    EXPECT_FALSE(info.GetGlobalBoolOrDef("DevMode", true));
}

}  // namespace
