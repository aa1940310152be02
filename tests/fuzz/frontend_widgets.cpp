// A layer file of the front end's widgets: every widget read from its element,
// handed input, keys, commands and queries, and advanced. The main menu
// itself is left out: it opens the sound device, which the guard-page
// allocator of the seed checks cannot stand; its files have their own targets.

#include <string>
#include <vector>

#include "app/TypeRegistration.h"
#include "fuzz/LayerFuzzing.h"
#include "game/frontend/FrontendOffers.h"
#include "game/frontend/TextWidget.h"
#include "gui/WidgetTypes.h"

namespace {

const char* const kFrontendTypes[] = {
    "Options", "Profiles", "MainMenuFirstPlane", "TextWidget", "IntroStairsWidget", "PulsingHoleWidget2",
};

class QuietSound : public TextWidget::Sound {
public:
    int PlaySample(const std::string&) override { return 1; }
    bool IsSamplePlaying(int) override { return false; }
    void StopSample(int) override {}
    void FadeSample(int, float, float) override {}
};

void Exercise(GUI::Widget& widget)
{
    for (const IPoint& p : {IPoint(0, 0), IPoint(100, 100), IPoint(-5, 9000)}) {
        widget.MouseMove(p);
        widget.MouseDown(p);
        widget.MouseUp(p);
    }
    const Message commands[] = {
        Message("Start Scene", "room"), Message("Initialize"),       Message("Play"),
        Message("KeyPress", "-116"),    Message("KeyPress", "100"),  Message("KeyPress", "-39"),
        Message("KeyPress", "-37"),     Message("NextText"),         Message("RewindStairsSplines"),
        Message("Pause"),               Message("FadeSound"),        Message("Clear"),
        Message("ReleaseResources"),    Message("KeyPress", "-2147483648"),
    };
    for (const Message& command : commands) {
        widget.AcceptMessage(command);
        widget.Update(0.25f);
    }
    for (const char* query : {"IsFinished", "Other"})
        widget.QueryState(Message(query));
    for (float dt : {0.0f, 0.1f, 1.0f, 5.0f})
        widget.Update(dt);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool registered = [] {
        TextWidget::SetSound(std::make_shared<QuietSound>());
        for (const auto& offer : GUI::WidgetTypeOffers())
            Core::widgetFactory.Register(offer.first, offer.second);
        for (const auto& offer : FrontendWidgetOffers())
            for (const char* type : kFrontendTypes)
                if (offer.first == type)
                    Core::widgetFactory.Register(offer.first, offer.second);
        return true;
    }();
    (void)registered;
    fuzz::FuzzLayerFile(data, size, Exercise);
    return 0;
}
