// "VideoWidget" built from its layout element, driven by messages, drawn on
// the headless device with a loopback sound device and a swapped counter.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <vector>

#include "MM/AudioDeviceOpenAL.h"
#include "MM/OggVideo.h"
#include "foundation/Timer.h"
#include "gui/VideoWidget.h"
#include "gui/WidgetTypes.h"
#include "render/device_fixture.h"
#include "sampledata/OggMedia.h"
#include "support/TempFolder.h"

namespace {

// A hand-driven clock: at the frequency of 1000 given to the timer, one tick is one millisecond.
// It moves only when a test advances it, so playback does not depend on the speed of the machine.
int64_t ticks = 0;
int64_t Counter() { return ticks; }

// Provides the drawing device, a sound device that plays into memory and a clip whose first half
// is red and second half blue, so that a single pixel tells how far playback has come.
class VideoWidgetTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ticks = 1000000;
        Timer::SetCounter(&Counter, 1000);
        ASSERT_TRUE(MM::AudioDeviceOpenAL::OpenLoopback(22050));
        SampleData::ClipSpec clip;
        clip.frames = 24;
        clip.colour = [](int i) { return i < 12 ? SampleData::Rgb{255, 0, 0} : SampleData::Rgb{0, 0, 255}; };
        clip.withSound = true;
        clip.sound.seconds = 1.0;
        clipPath_ = folder_.Path() + "/clip.ogg";
        ASSERT_TRUE(SampleData::WriteBytes(clipPath_, SampleData::EncodeTheoraClip(clip)));
    }
    void TearDown() override {
        // Buffers are released while the sound device is still open; after Close there would be no
        // device to release them on.
        MM::AudioDeviceOpenAL::DeleteDeferredBuffers();
        MM::AudioDeviceOpenAL::Close();
        Timer::SetCounter(nullptr, 0);
        DeviceTest::TearDown();
    }

    // Builds the widget through the table of widget types, as a layout would. The attributes go
    // into the start tag as they are. The document is gone when this returns, so the widget must
    // already have read what it needs from the element.
    std::unique_ptr<GUI::Widget> Make(const std::string& path, const std::string& attributes = "") {
        const std::string text = "<VideoWidget name=\"video\" visible=\"false\" " + attributes + "><file path=\"" +
                                 path + "\"/><rectangle x=\"100\" y=\"50\" width=\"128\" height=\"96\"/></VideoWidget>";
        TiXmlDocument doc;
        doc.Parse(text.c_str());
        const auto offers = GUI::WidgetTypeOffers();
        testing::internal::CaptureStdout();
        auto widget = offers.at("VideoWidget")(doc.RootElement());
        testing::internal::GetCapturedStdout();
        return widget;
    }

    // Advances clock, sound and widget together in steps of 10 ms. At 22050 Hz, 220 stereo frames
    // last about 9.98 ms, so sound and clock stay close. Time moves first, so the update sees the
    // new moment.
    static void Run(GUI::Widget& widget, int milliseconds) {
        std::vector<int16_t> mix(220 * 2);
        for (int t = 0; t < milliseconds; t += 10) {
            ticks += 10;
            MM::AudioDeviceOpenAL::RenderLoopback(mix.data(), 220);
            widget.Update(0.01f);
        }
    }

    // Fills the target with green before drawing, so a pixel the widget leaves alone reads 00FF00.
    // Texturing is off for the fill and on for the widget, white avoids a tint, and the mask drops
    // alpha.
    uint32_t Drawn(GUI::Widget& widget, int x, int y) {
        Render::device->EnableTexturing(false);
        FillRect(0, 0, Width, Height, 0xFF00FF00u);
        Render::device->EnableTexturing(true);
        Render::device->SetColorARGB(0xFFFFFFFFu);
        widget.Draw();
        return Pixel(x, y) & 0xFFFFFFu;
    }

    // Lossy video coding does not return exact colours, so these accept a range around pure red
    // and pure blue.
    static bool Reddish(uint32_t rgb) { return (rgb >> 16 & 0xFF) > 200 && (rgb & 0xFFFF) < 0x4040; }
    static bool Bluish(uint32_t rgb) { return (rgb & 0xFF) > 200 && (rgb >> 8 & 0xFFFF) < 0x4040; }

    testsupport::TempFolder folder_{"gui_video_"};
    std::string clipPath_;
};

TEST_F(VideoWidgetTest, BuiltFromItsElementAndStartedByMessages) {
    auto widget = Make(clipPath_);
    auto& video = static_cast<GUI::VideoWidget&>(*widget);
    EXPECT_EQ(widget->GetName(), "video");
    EXPECT_TRUE(widget->IsFrozen());
    EXPECT_TRUE(widget->IsStatic());
    EXPECT_TRUE(widget->isVisible());  // standard attributes are not read
    EXPECT_EQ(widget->GetRect(), IRect(100, 50, 128, 96));
    ASSERT_EQ(video.GetSurface().SourceCount(), 1u);
    // Time passes without a message, and no picture may appear: the widget does not start by
    // itself.
    Run(*widget, 300);
    EXPECT_FALSE(video.GetVideo()->PictureShown());

    widget->AcceptMessage(Message("Continue"));
    Run(*widget, 200);
    // The point is the centre of the rectangle, 100 + 64 and 50 + 48.
    EXPECT_TRUE(Reddish(Drawn(*widget, 164, 98))) << std::hex << Drawn(*widget, 164, 98);
    EXPECT_EQ(Drawn(*widget, 90, 98), 0x00FF00u);  // outside the rectangle
    // Now 700 ms have been played, which is past the change from red to blue.
    Run(*widget, 500);
    EXPECT_TRUE(Bluish(Drawn(*widget, 164, 98))) << std::hex << Drawn(*widget, 164, 98);

    widget->AcceptMessage(Message("Pause"));
    EXPECT_TRUE(video.GetVideo()->IsPaused());
    widget->AcceptMessage(Message("Play"));
    EXPECT_FALSE(video.GetVideo()->IsPaused());
    EXPECT_EQ(video.GetSurface().SourceCount(), 1u);
    Run(*widget, 200);
    // Red again 200 ms after Play: the clip ran from its beginning and did not go on from the blue
    // part where it was paused.
    EXPECT_TRUE(Reddish(Drawn(*widget, 164, 98))) << std::hex << Drawn(*widget, 164, 98);
}

TEST_F(VideoWidgetTest, SetPositionMovesOrResizes) {
    auto widget = Make(clipPath_);
    auto& video = static_cast<GUI::VideoWidget&>(*widget);
    // The cases build on each other. Two numbers move the widget and keep its size, four also
    // resize it, and a single number changes nothing, so the third case expects the result of the
    // second.
    const struct {
        const char* data;
        IRect rect;
    } cases[] = {{"10;20", IRect(10, 20, 128, 96)}, {"10;20;300;200", IRect(10, 20, 300, 200)}, {"10", IRect(10, 20, 300, 200)}};
    for (const auto& c : cases) {
        widget->AcceptMessage(Message("SetPosition", c.data));
        EXPECT_EQ(widget->GetRect(), c.rect) << c.data;
        EXPECT_EQ(widget->GetPosition(), IPoint(c.rect.x, c.rect.y)) << c.data;
        // The surface stores edges and not a size: x 10 with width 300 must give 10 and 310.
        const FRect& d = video.GetSurface().GetRect();
        EXPECT_EQ(FRect(d.xStart, d.xEnd, d.yStart, d.yEnd),
                  FRect(float(c.rect.x), float(c.rect.x + c.rect.width), float(c.rect.y), float(c.rect.y + c.rect.height)))
            << c.data;
    }
}

TEST_F(VideoWidgetTest, BadFileDrawsNothingNotEvenAQuad) {
    const std::string bad = folder_.Path() + "/bad.ogg";
    ASSERT_TRUE(SampleData::WriteBytes(bad, std::string(3000, 'z')));
    // The error is printed while the widget is being built, so the capture has to surround Make.
    testing::internal::CaptureStderr();
    auto widget = Make(bad, "frameDrop=\"false\" loop=\"1\"");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error while opening file '" + bad + "'\n");
    auto& video = static_cast<GUI::VideoWidget&>(*widget);
    EXPECT_EQ(video.GetSurface().SourceCount(), 0u);
    // Without a source, starting and updating must do no harm, and the centre pixel keeps the
    // green of the fill.
    widget->AcceptMessage(Message("Play"));
    Run(*widget, 100);
    EXPECT_EQ(Drawn(*widget, 164, 98), 0x00FF00u);
}

}  // namespace
