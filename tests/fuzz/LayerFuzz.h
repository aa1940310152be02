#pragma once
// The widget fuzz targets' common run: the input as a layer file, every widget
// of every layer handed to the target's exercise, the controllers advanced,
// and everything dropped again (the widgets first, while their controllers
// may still run).

#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "gui/ControllerManager.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/MessageManagerImpl.h"
#include "gui/Widget.h"

namespace fuzz {

template <class Exercise>
void RunLayerFile(const std::string& input, Exercise exercise)
{
    const std::string path = WriteWorkFile("layers.xml", input);
    Core::gui.LoadLayers(path);
    std::vector<Layer*> layers;
    Core::gui.ForEachLayer([&layers](Layer& layer) { layers.push_back(&layer); });
    for (Layer* layer : layers)
        for (const auto& widget : layer->GetWidgets())
            exercise(*widget);
    Core::kernel.AttachPending();
    for (int i = 0; i < 4; ++i)
        Core::kernel.Update(0.1f);
    Core::gui.Clear();
    Core::kernel.Update(0.1f);
    Core::kernel.Clear();
    Core::messageManager.ClearAll();
}

}  // namespace fuzz
