// Scene lists read by the cut-scene widget, played through with its messages
// and queries, skipped and played again.

#include <string>

#include "MM/cutscene/MoviePlayerWidget.h"
#include "fuzz/FuzzSupport.h"
#include "gui/MessageManagerImpl.h"

namespace {

// PlaySample answers 1 for any name, so the widget has a sample number to pass on to FadeSample;
// the other calls do nothing.
class SilentSound : public GUI::MoviePlayerWidget::Sound {
public:
    int PlaySample(const std::string&) override { return 1; }
    void PlayTrack(const std::string&) override {}
    void FadeOutTrack(float) override {}
    void FadeSample(int, float, float) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Runs once per process, before the first widget is made; the sound and "c.xml" then serve
    // every later input.
    static const bool ready = [] {
        GUI::MoviePlayerWidget::SetSound(std::make_shared<SilentSound>());
        fuzz::WriteWorkFile("c.xml", "<movie duration='0.5' frameCount='11'><Resources/><objects/></movie>");
        return true;
    }();
    (void)ready;

    fuzz::WriteWorkFile("list.xml", fuzz::Bytes(data, size));
    GUI::MoviePlayerWidget widget("fuzz");
    widget.AcceptMessage(Message("Play", "list.xml"));
    for (int step = 0; step < 40; ++step) {
        widget.Update(0.1f);
        // Sent only at step 5, so the argument is 5 % 3 = 2.
        if (step == 5) widget.AcceptMessage(Message("PlayFromScene", "looped", step % 3));
        if (step == 9) widget.AcceptMessage(Message("SetTimeScale", "3"));
        if (step == 20) widget.AcceptMessage(Message("SkipScene"));
        widget.QueryState(Message("GetObjPosition", "a"));
        // The size is cast to int so that a negative index compares as negative; with no scenes,
        // only a negative index passes.
        FUZZ_CHECK(widget.GetSceneIndex() < static_cast<int>(widget.GetScenes().size()));
    }
    FUZZ_CHECK(widget.GetState() == GUI::MoviePlayerWidget::Idle);
    widget.AcceptMessage(Message("Play", "list.xml"));
    widget.Update(0.1f);
    // The manager outlives the widget, so its messages are dropped before the next input.
    Core::messageManager.ClearAll();
    return 0;
}
