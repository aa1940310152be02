// The sample installation's intro, played through the widget from start to end.

#include <filesystem>
#include <string>
#include <vector>

#include "MM/cutscene/MoviePlayerMovie.h"
#include "MM/cutscene/MoviePlayerObject.h"
#include "MM/cutscene/MoviePlayerWidget.h"
#include "MM/SoundSeams.h"
#include "app/SoundOutput.h"
#include "cutscene_support.h"
#include "gui/MessageManagerImpl.h"
#include "render/ResourceManagerImpl.h"

using namespace cutscenetest;

namespace {

// Sets up a full game environment in process-wide objects: the working directory, the sound
// output, texts, the message queue and the log. TearDown has to undo each of them, or the next
// test in the same process would start from this one's state.
class SampleIntro : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        saved_ = std::filesystem::current_path();
        // The XML names below are relative, so the directory must change before they are loaded.
        std::filesystem::current_path(VANTOREL_SAMPLE_DIR);
        Log::Instance().Open(log_.Path() + "/log.htm", true);
        // The sample's sounds play as in the game: on the null output in CI.
        MM::InstallSoundSystem();
        Core::resourceManager.LoadResourceFile("Resources.xml");
        Core::resourceManager.LoadTextTableXml("Texts.xml");
        Core::messageManager.ClearAll();
    }
    void TearDown() override {
        Core::resourceManager.ClearTexts();
        Core::messageManager.ClearAll();
        // Shutdown is reached through the installed output, so it has to come before the pointer
        // is cleared.
        Core::GetSoundOutput()->Shutdown();
        Core::SetSoundOutput(nullptr);
        Core::resourceManager.SetSampleGroups(nullptr);
        Log::Instance().Close();
        std::filesystem::current_path(saved_);
        DeviceTest::TearDown();
    }
    // Closes the log before reading it, so anything logged afterwards is not in the returned text.
    // TearDown then closes it a second time.
    std::string LogText() {
        Log::Instance().Close();
        return testsupport::ReadFile(log_.Path() + "/log.htm");
    }

    testsupport::TempFolder log_{"vantorel-intro-"};
    std::filesystem::path saved_;
};

TEST_F(SampleIntro, PlaysBothClipsToTheEnd) {
    GUI::MoviePlayerWidget widget("MoviePlayerWidget");
    widget.AcceptMessage(Message("Play", "intro"));
    ASSERT_EQ(widget.GetClipCount(), 2u);
    ASSERT_NE(widget.GetCurrentClip(), nullptr);
    EXPECT_TRUE(widget.GetCurrentClip()->IsScriptReady());
    EXPECT_EQ(widget.GetCurrentClip()->Objects().size(), 4u);

    std::vector<std::string> sent;
    int litFrames = 0;
    float bobbed = 0.0f;
    float firstX = -1.0f, lastX = -1.0f;  // "empty1", which the pulsing hole follows
    // At most 270 steps of 1/30 second, that is nine seconds of play, so an intro that does not
    // finish fails the checks below instead of hanging.
    for (int frame = 0; frame < 9 * 30 && (sent.empty() || sent.back() != "Finished"); ++frame) {
        widget.Update(1.0f / 30.0f);
        // Painting the frame black first means that a lit pixel below can only come from the
        // widget's own drawing.
        Render::device->EnableTexturing(false);
        FillRect(0, 0, 800, 600, kBlack);
        Render::device->EnableTexturing(true);
        widget.Draw();
        // Samples one pixel per second at frames 15, 45, up to 255; the mask drops alpha, so
        // opaque black counts as unlit.
        if (frame % 30 == 15) litFrames += (Pixel(400, 500) & 0x00FFFFFFu) != 0;
        if (MoviePlayer::Movie* clip = widget.GetCurrentClip(); clip && widget.GetSceneIndex() == 0)
            for (const auto& object : clip->Objects())
                if (object->GetId() == "bird") bobbed = std::max(bobbed, std::fabs(object->GetScriptRecord().y));
        if (widget.GetSceneIndex() == 0) {
            const Message answer = widget.QueryState(Message("GetObjPosition", "empty1"));
            if (answer.is("Position")) {
                // The first non-negative x is kept as the start, with -1 standing for "not seen
                // yet".
                lastX = answer.getVariables().getFPoint("pos").x;
                if (firstX < 0.0f) firstX = lastX;
            }
        }
        Message m;
        while (Core::messageManager.TryPopMessage(m)) {
            EXPECT_EQ(m.getData(), "intro");
            sent.push_back(m.getPublisher());
        }
    }
    EXPECT_EQ(sent, (std::vector<std::string>{"NextScene", "Finished"}));
    // The seventh sample falls on frame 195, so this also fails a run that ends before about 6.5
    // seconds.
    EXPECT_GE(litFrames, 7);    // the sky shows through the clips
    EXPECT_GT(bobbed, 10.0f);   // the clip's script moves the bird
    EXPECT_GT(lastX - firstX, 300.0f);
    const std::string log = LogText();
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
}

}  // namespace
