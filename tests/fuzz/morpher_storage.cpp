// A morphing editor's storage file as a developer may leave it: the load
// dialog filled from it, every morpher it names loaded into the two grids,
// a save back into it, and the grids and the editor drawn headless.

#include "app/TypeRegistration.h"
#include "fuzz/DeviceFuzzing.h"
#include "fuzz/FuzzSupport.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/StaticText.h"
#include "gui/WidgetTypes.h"
#include "tools/editors/EditorOffers.h"
#include "tools/editors/MorphingEditor.h"
#include "tools/editors/MorphingGrid.h"

namespace {

// Builds two layers once and reuses their widgets for every input. A run replaces the storage
// file, has the dialog's list filled by a message, and feeds the listed names back to the editor
// as load messages. The lookups below find the layers and widgets by the names in this layout, so
// both must change together.
const char* const kLayers =
    "<Layers><Layer name='Morph'><Controls>"
    "<MorphingEditor name='MorphingEditor'/>"
    "<MorphingGrid name='MorphingGrid1'><clientrect x='0' y='100' width='390' height='300'/></MorphingGrid>"
    "<MorphingGrid name='MorphingGrid2'><clientrect x='400' y='100' width='390' height='300'/></MorphingGrid>"
    "<CheckBox name='SrcFading'/><CheckBox name='FlipH'/><CheckBox name='FlipV'/><CheckBox name='TimeSmoothing'/>"
    "</Controls></Layer>"
    "<Layer name='MorphLoadDlgLayer'><Controls><ListBox name='Morphers'/></Controls></Layer></Layers>";

// Widget types are registered before the layers load, because the layout refers to them by type
// name. Init is sent once the editor and both grids have been loaded.
bool Prepare()
{
    fuzz::OpenHiddenDevice();
    for (const auto& offer : GUI::WidgetTypeOffers())
        Core::widgetFactory.Register(offer.first, offer.second);
    for (const auto& offer : EditorWidgetOffers())
        Core::widgetFactory.Register(offer.first, offer.second);
    Core::gui.LoadLayers(fuzz::WriteWorkFile("layers.xml", kLayers));
    Layer* layer = Core::gui.getLayer("Morph");
    FUZZ_CHECK(layer && layer->getWidget("MorphingEditor"));
    layer->getWidget("MorphingEditor")->AcceptMessage(Message("Init"));
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool prepared = Prepare();
    (void)prepared;
    fuzz::WriteWorkFile("MorphersDB.xml", fuzz::Bytes(data, size));
    // A binary twin left by an earlier input could otherwise be read in place of the new XML.
    std::remove("MorphersDB.bin");
    GUI::Widget& editor = *Core::gui.getLayer("Morph")->getWidget("MorphingEditor");
    // The reference cast throws std::bad_cast if the widget is not a text list.
    auto& list = dynamic_cast<GUI::TextList&>(*Core::gui.getLayer("MorphLoadDlgLayer")->getWidget("Morphers"));
    editor.AcceptMessage(Message("init load dlg"));
    const std::vector<std::string> names = list.GetItems();
    // Bounds the work per input: of 40 names, the first 16 are loaded.
    for (std::size_t i = 0; i < names.size() && i < 16; ++i) {
        editor.AcceptMessage(Message("load", names[i]));
        editor.QueryState(Message("can play"));
    }
    editor.AcceptMessage(Message("save", "fuzz"));
    editor.AcceptMessage(Message("grid move nodes"));
    editor.AcceptMessage(Message("duplicate grid"));
    for (const char* grid : {"MorphingGrid1", "MorphingGrid2"})
        Core::gui.getLayer("Morph")->getWidget(grid)->Draw();
    editor.Draw();
    // The widgets outlive this call, so the clear message goes out last, ahead of the next input.
    editor.AcceptMessage(Message("clear"));
    return 0;
}
