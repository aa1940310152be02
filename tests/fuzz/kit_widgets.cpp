// A layer file of the game's widget kit as it comes from the installation or
// a mod: every widget read from its element (containers with their children),
// handed input, keys, commands and queries, and advanced through its moves,
// fills and fades.

#include "app/TypeRegistration.h"
#include "fuzz/LayerFuzzing.h"
#include "game/widgets/MessageReceiver.h"
#include "game/widgets/WidgetKitOffers.h"
#include "gui/WidgetTypes.h"

namespace {

void Exercise(GUI::Widget& widget)
{
    for (const IPoint& p : {IPoint(0, 0), IPoint(100, 100), IPoint(-5, 9000)}) {
        widget.MouseMove(p);
        widget.MouseDown(p);
        widget.MouseUp(p);
        widget.MouseWheel(1);
    }
    const Message commands[] = {
        Message("Active", 0),       Message("Active", 1),         Message("move to out", 3),
        Message("reset in"),        Message("Enable left"),       Message("Disable right"),
        Message("ResetFillable"),   Message("HotFillButton"),     Message("ShowText", "{font=x}a"),
        Message("KeyPress", "-116"), Message("KeyPress", "-2147483648"), Message("KeyPress", "x"),
        Message("move to in", -7),  Message("reset out", 2147483647),
    };
    for (const Message& command : commands)
        widget.AcceptMessage(command);
    for (const char* query : {"GetOffset", "IsIn", "Other"})
        widget.QueryState(Message(query));
    for (float dt : {0.0f, 0.1f, 1.0f, 5.0f})
        widget.Update(dt);
    MessageReceiver_Send(widget.GetName(), "text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool registered = [] {
        for (const auto& offer : GUI::WidgetTypeOffers())
            Core::widgetFactory.Register(offer.first, offer.second);
        for (const auto& offer : WidgetKitWidgetOffers())
            Core::widgetFactory.Register(offer.first, offer.second);
        return true;
    }();
    (void)registered;
    fuzz::FuzzLayerFile(data, size, Exercise);
    return 0;
}
