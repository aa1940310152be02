#pragma once

// The layer-file fuzzing the widget targets share: the input loaded as a layer
// file, every widget of every layer handed to the target's exercise, the
// controllers advanced, and everything cleared for the next input.

#include "fuzz/EffectsFuzzing.h"
#include "fuzz/FuzzSupport.h"
#include "gui/ControllerManager.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/MessageManagerImpl.h"
#include "gui/Widget.h"

namespace fuzz {

template <class Exercise>
void FuzzLayerFile(const std::uint8_t* data, std::size_t size, Exercise exercise)
{
    const std::string path = WriteWorkFile("layers.xml", Bytes(data, size));
    Core::gui.LoadLayers(path);
    std::vector<Layer*> layers;
    Core::gui.ForEachLayer([&layers](Layer& layer) { layers.push_back(&layer); });
    for (Layer* layer : layers)
        for (const auto& widget : layer->GetWidgets())
            exercise(*widget);
    Core::kernel.AttachPending();
    for (int i = 0; i < 4; ++i)
        Core::kernel.Update(0.1f);
    // The widgets go first, while their controllers may still run.
    Core::gui.Clear();
    Core::kernel.Update(0.1f);
    Core::kernel.Clear();
    Core::messageManager.ClearAll();
    RetireFinishedEffects();
}

}  // namespace fuzz
