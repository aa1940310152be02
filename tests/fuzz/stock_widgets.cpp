// A layer file of the stock widgets as it comes from the installation or a
// mod: every widget read from its element, handed input, its commands and its
// queries, and advanced.

#include "app/TypeRegistration.h"
#include "fuzz/LayerFuzzing.h"
#include "gui/WidgetTypes.h"

namespace {

// Handed to fuzz::FuzzLayerFile as its callback; it knows nothing of the widget's type, so a
// widget also gets commands and queries meant for other kinds.
void Exercise(GUI::Widget& widget)
{
    for (const IPoint& p : {IPoint(0, 0), IPoint(60, 40), IPoint(-5, 9000)}) {
        widget.MouseMove(p);
        widget.MouseDown(p);
        // Moves while the button is down, as a drag does: from (60, 40) to (90, 20), with the
        // release back at the starting point.
        widget.MouseMove(p + IPoint(30, -20));
        widget.MouseUp(p);
        widget.MouseDoubleClick(p);
    }
    // The order matters: "Add" puts in "y" before "Delete" names it, index 9 lies past the few
    // items added here, and "Clear" comes last, so the queries below meet a widget just emptied.
    const Message commands[] = {
        Message("KeyPress", "65"),     Message("KeyPress", "8"),        Message("KeyPress", "-3"),
        Message("Active", 1),          Message("Disable"),              Message("Enable"),
        Message("SetState", "1"),      Message("Switch"),               Message("SetPos", "150"),
        Message("SetProgress", "70"),  Message("ScrollDown"),           Message("ScrollUp"),
        Message("Set", "x"),           Message("Add", "y"),             Message("UpdateCurrentItem", "z"),
        Message("DeleteFromIndex", 9), Message("Delete", "y"),          Message("CreateText", "{font=x}t"),
        Message("SetTextureFlippedHor", 1), Message("Clear"),
    };
    for (const Message& command : commands)
        widget.AcceptMessage(command);
    for (const char* query : {"GetState", "GetPos", "Text", "CurrentItem", "CurrentIndex"})
        widget.QueryState(Message(query));
    widget.Update(0.1f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The factory is global, so the types are registered once, before any layer is read.
    static const bool registered = [] {
        for (const auto& offer : GUI::WidgetTypeOffers())
            Core::widgetFactory.Register(offer.first, offer.second);
        return true;
    }();
    (void)registered;

    fuzz::FuzzLayerFile(data, size, Exercise);
    return 0;
}
