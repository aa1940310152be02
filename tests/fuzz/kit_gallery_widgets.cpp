// A layer file of the kit's selector, small widgets and extras button as it
// comes from the installation or a mod: every widget read from its element,
// handed input, its commands and its queries, and advanced with its scroll
// steps; and the same text read as a hint box's layout element by both XML
// readers.

#include <tinyxml.h>

#include <rapidxml/rapidxml.hpp>

#include "app/TypeRegistration.h"
#include "foundation/XmlDocument.h"
#include "fuzz/LayerFuzzing.h"
#include "game/widgets/Tooltip.h"
#include "game/widgets/WidgetKitOffers.h"

namespace {

void Exercise(GUI::Widget& widget)
{
    for (const IPoint& p : {IPoint(0, 0), IPoint(60, 40), IPoint(-5, 9000)}) {
        widget.MouseMove(p);
        widget.MouseDown(p);
        widget.MouseUp(p);
        widget.MouseDoubleClick(p);
        widget.MouseWheel(p.x - 30);
    }
    // No "Execute": a fuzzed layer must not open or start anything.
    const Message commands[] = {
        Message("ScrollDown"),        Message("ScrollUp"),          Message("KeyPress", "-34"),
        Message("KeyPress", "-33"),   Message("KeyPress", "-80"),   Message("Set", "x"),
        Message("Add", "y"),          Message("DeleteFromIndex", 9), Message("Delete", "y"),
        Message("SetProgress", "0.4"), Message("SetProgress", "-3"), Message("SetProgress", "1e30"),
        Message("Clear"),             Message("DeleteFromIndex", -1),
    };
    for (const Message& command : commands) {
        widget.AcceptMessage(command);
        widget.Update(0.05f);
    }
    for (const char* query : {"CurrentItem", "CurrentIndex", "Other"})
        widget.QueryState(Message(query));
}

void DriveTooltip(Tooltip& tip)
{
    tip.Show(nullptr, 0.0f, 0.1f);
    for (int i = 0; i < 4; ++i) {
        tip.Update(0.1f);
        tip.GetAlpha();
        tip.GetScale();
        tip.GetBoxWidth();
    }
    tip.Hide();
    tip.Update(0.1f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool registered = [] {
        for (const auto& offer : WidgetKitWidgetOffers())
            Core::widgetFactory.Register(offer.first, offer.second);
        return true;
    }();
    (void)registered;

    fuzz::FuzzLayerFile(data, size, Exercise);
    const std::string input = fuzz::Bytes(data, size);

    TiXmlDocument document;
    Xml::ParsePaddedText(document, input);
    if (document.RootElement()) {
        Tooltip tip(document.RootElement());
        DriveTooltip(tip);
    }
    std::vector<char> text(input.begin(), input.end());
    text.push_back('\0');
    rapidxml::xml_document<char> rapid;
    try {
        rapid.parse<0>(text.data());
    } catch (const rapidxml::parse_error&) {
        return 0;
    }
    if (rapid.first_node()) {
        Tooltip tip(rapid.first_node());
        DriveTooltip(tip);
    }
    return 0;
}
