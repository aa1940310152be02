// A subtitle scene file from the bytes: written as "Moovie_text.xml", every
// scene it names started, then updated, clicked, skipped and drawn headless.

#include <filesystem>
#include <memory>
#include <set>

#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"
#include "fuzz/BookFuzzing.h"
#include "fuzz/FuzzSupport.h"
#include "game/frontend/TextWidget.h"

namespace {

// Plays nothing; a channel ends after a few polls.
class QuietSound : public TextWidget::Sound {
public:
    int PlaySample(const std::string&) override { return ++next_; }
    // One count serves all channels: polls 1 to 4 answer true, the fifth false, and so on.
    bool IsSamplePlaying(int) override { return ++polls_ % 5 != 0; }
    void StopSample(int) override {}
    void FadeSample(int, float, float) override {}

private:
    int next_ = 0;
    int polls_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Runs on the first input only; the device and working folder then serve all later ones.
    static const bool prepared = [] {
        fuzz::OpenBookDevice();
        std::filesystem::current_path(fuzz::WorkFolder().Path());
        TextWidget::SetSound(std::make_shared<QuietSound>());
        return true;
    }();
    (void)prepared;
    const std::string bytes = fuzz::Bytes(data, size);
    fuzz::WriteWorkFile("Moovie_text.xml", bytes);

    // These two names are tried even when the text does not parse. The set drops duplicates, and
    // the stop at eight leaves room for at most six more from the file.
    std::set<std::string> names{"", "missing"};
    Xml::TiXmlDocument document;
    if (Xml::ParsePaddedText(document, bytes) && document.RootElement())
        for (const TiXmlElement* e = document.RootElement()->FirstChildElement("scene"); e && names.size() < 8;
             e = e->NextSiblingElement("scene"))
            names.insert(Xml::ReadString(e, "name"));

    // One widget plays all the scenes, so each start meets the state the scene before left.
    TextWidget widget("t", nullptr);
    for (const std::string& name : names) {
        widget.AcceptMessage(Message("Start Scene", name));
        for (int i = 0; i < 6; ++i) {
            // Five steps of 0.3 and one of 2.5 give 4 seconds a scene. The click follows step 2
            // and the skip step 4, so step 5 still updates and draws what the skip left.
            widget.Update(i == 3 ? 2.5f : 0.3f);
            widget.Draw();
            if (i == 2)
                widget.MouseDown(IPoint(0, 0));
            if (i == 4)
                widget.AcceptMessage(Message("NextText"));
        }
        widget.AcceptMessage(Message("FadeSound"));
        const std::string finished = widget.QueryState(Message("IsFinished")).getPublisher();
        FUZZ_CHECK(finished == "Yes" || finished == "No");
    }
    widget.AcceptMessage(Message("Clear"));
    // Whatever the last scene was doing, a cleared widget must count as finished.
    FUZZ_CHECK(widget.QueryState(Message("IsFinished")).getPublisher() == "Yes");
    return 0;
}
