// A layer file as it comes from the installation or a mod: loaded and loaded
// again, then every layer's widget tree checked and handed input. Widget
// elements named "Widget" or "Box" make widgets, and so do the book's icon
// strips and the book itself (built in the work folder, over a player of its
// own); the rest are unknown types.

#include <set>

#include <filesystem>
#include <memory>

#include "app/TypeRegistration.h"
#include "game/book/BookOffers.h"
#include "game/book/IconStripOffers.h"
#include "game/state/GameInfo.h"
#include "fuzz/BookFuzzing.h"
#include "fuzz/FuzzSupport.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/Widget.h"

namespace {

void CheckLayer(Layer& layer)
{
    FUZZ_CHECK(!layer.GetName().empty());
    std::set<const GUI::Widget*> owned;
    for (const auto& widget : layer.GetWidgets())
        owned.insert(widget.get());
    for (const auto& widget : layer.GetWidgets()) {
        FUZZ_CHECK(widget->GetLayerName() == layer.GetName());
        const GUI::Widget* parent = widget->GetParent();
        // Parents are registered before their children.
        FUZZ_CHECK(!parent || owned.count(parent));
        FUZZ_CHECK(parent ? widget->GetParentName() == parent->GetName() : widget->GetParentName().empty());
        if (!widget->GetName().empty())
            FUZZ_CHECK(layer.getWidget(widget->GetName()) != nullptr);
    }
    for (const IPoint& p : {IPoint(0, 0), IPoint(400, 300), IPoint(-5, 9000)}) {
        layer.MouseDown(p);
        layer.MouseMove(p + IPoint(30, -20));
        layer.MouseUp(p);
        layer.MouseDoubleClick(p);
    }
    layer.MouseWheel(-1);
    layer.KeyPress(13);
    layer.Update(0.1f);
    layer.Init();
    layer.Deinit();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool registered = [] {
        Core::widgetFactory.Register<GUI::Widget>("Widget");
        Core::widgetFactory.Register<GUI::Widget>("Box");
        for (const auto& offer : IconStripWidgetOffers())
            Core::widgetFactory.Register(offer.first, offer.second);
        for (const auto& offer : BookWidgetOffers())
            Core::widgetFactory.Register(offer.first, offer.second);
        // The book reads its card list and writes its editor values in the
        // current folder.
        fuzz::OpenBookDevice();
        std::filesystem::current_path(fuzz::WorkFolder().Path());
        return true;
    }();
    (void)registered;
    // The book follows the active player: a new one each input, so nothing a
    // layer set of the player's state reaches the next input.
    GameInfo info;
    info.SetSaveFolder(fuzz::WorkFolder().Path());
    info.AddNewPlayer("Fuzz");

    const std::string path = fuzz::WriteWorkFile("layers.xml", fuzz::Bytes(data, size));
    Core::gui.LoadLayers(path);
    Core::gui.ReloadLayers(path);
    Core::gui.ForEachLayer([](Layer& layer) { FUZZ_CHECK(!layer.GetName().empty()); });
    std::vector<Layer*> layers;
    Core::gui.ForEachLayer([&layers](Layer& layer) { layers.push_back(&layer); });
    for (Layer* layer : layers)
        CheckLayer(*layer);
    Core::gui.Clear();
    return 0;
}
