// One frame of the main menu (update and draw) during the cross-fade into the
// book: the scene, the 3D book at the end of its flight and the book widget's
// picture over it at alpha; beside a frame of the same menu at rest. Both on
// the sample's menu files and book. "ratio" is the cross-fade frame's time
// over the resting frame's; "draws" and "draws_unbatched" count the GL draw
// calls of one frame with the device's batching on and off ("_rest" for the
// resting one).

#include "render_harness.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <tinyxml.h>

#include "foundation/XmlDocument.h"
#include "game/book/BookOffers.h"
#include "game/book/BookWidget.h"
#include "game/frontend/FrontendOffers.h"
#include "game/frontend/MainMenu.h"
#include "game/state/GameInfo.h"
#include "app/TypeRegistration.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/MessageManagerImpl.h"
#include "particles/EffectLibrary.h"
#include "render/ResourceManagerImpl.h"
#include "support/TempFolder.h"

namespace {

// The sample's book layer without its script handler, and the menu's layer.
bool WriteLayers(const std::filesystem::path& file)
{
    Xml::TiXmlDocument sample;
    const std::string path = (std::filesystem::path(VANTOREL_SAMPLE_DIR) / "Layers/Book.xml").string();
    if (!sample.LoadFile(path.c_str()))
        return false;
    TiXmlElement* layer = sample.RootElement()->FirstChildElement("Layer");
    if (!layer)
        return false;
    if (TiXmlElement* script = layer->FirstChildElement("Script"))
        layer->RemoveChild(script);
    TiXmlDocument out;
    TiXmlElement* root = out.InsertEndChild(TiXmlElement("Layers"))->ToElement();
    root->InsertEndChild(*layer);
    TiXmlElement menu("Layer");
    menu.SetAttribute("name", "MainMenu");
    TiXmlElement controls("Controls");
    TiXmlElement widget("MainMenu");
    widget.SetAttribute("name", "MainMenuWidget");
    controls.InsertEndChild(widget);
    menu.InsertEndChild(controls);
    root->InsertEndChild(menu);
    return out.SaveFile(file.string().c_str());
}

void MainMenuCrossFadeVersusRest(benchmark::State& state)
{
    bench::HeadlessDevice frame(800, 600);
    if (!frame.Ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    const std::filesystem::path saved = std::filesystem::current_path();
    testsupport::TempFolder folder("vantorel-bench-menu-");
    const std::filesystem::path layers = folder / "menu_layers.xml";
    std::filesystem::current_path(VANTOREL_SAMPLE_DIR);
    if (!WriteLayers(layers)) {
        state.SkipWithError("no sample book layer");
        std::filesystem::current_path(saved);
        return;
    }
    for (const auto& offer : FrontendWidgetOffers())
        Core::widgetFactory.Register(offer.first, offer.second);
    for (const auto& offer : BookWidgetOffers())
        Core::widgetFactory.Register(offer.first, offer.second);
    Core::resourceManager.LoadResourceFile("Resources.xml");
    Core::resourceManager.LoadResourceFile("MainMenu/MainMenuResources.xml");
    Core::resourceManager.UploadGroup("MainMenu");
    Core::resourceManager.UploadGroup("Book");
    EffectLibrary::Instance().Load("Effects.xml", "Common");

    GameInfo info;
    info.SetSaveFolder(folder.Path());
    info.AddNewPlayer("Bench");
    info.setActivePlayer("Bench");

    Core::gui.LoadLayers(layers.string());
    Layer* menuLayer = Core::gui.getLayer("MainMenu");
    auto* menu = menuLayer ? dynamic_cast<MainMenu*>(menuLayer->getWidget("MainMenuWidget")) : nullptr;
    Layer* bookLayer = Core::gui.getLayer("BookLayer");
    auto* book = bookLayer ? dynamic_cast<BookWidget*>(bookLayer->getWidget("BookWidget")) : nullptr;
    if (!menu || !book) {
        state.SkipWithError("the layers hold no menu or no book");
    } else {
        const float dt = 0.016f;
        const auto run = [&] {
            frame.BeginFrame();
            menu->Update(dt);
            menu->Draw();
            frame.EndFrame();
            Core::messageManager.ClearAll();
        };
        const auto rest = [&] {
            menu->CrossFade().Reset(0.0f, 1.0f);
            run();
        };
        // The book open at the end of its flight, its picture rendered once as
        // the way into the book does, then the fade held below its end.
        book->SetStateFields(2, 2);
        book->Update(0.0f);
        frame.BeginFrame();
        book->RenderBookIntoTarget(true);
        frame.EndFrame();
        menu->Book().SetOpen();
        menu->Book().SetPagesShown(true);
        const auto fading = [&] {
            LinearAnimator& fade = menu->CrossFade();
            if (fade.state != CustomAnimator::kRunning || fade.current > 0.4f) {
                fade.delay = 0.0f;
                fade.Start(0.0f, 0.5f);
            }
            run();
        };
        bench::RunWithRatio(state, fading, rest);
        bench::SetDrawCallCounters(state, fading);
        bench::SetDrawCallCounters(state, rest, "_rest");
    }
    Core::gui.Clear();
    EffectLibrary::Instance().Clear();
    Core::resourceManager.ReleaseGroup("Book");
    Core::resourceManager.ReleaseGroup("MainMenu");
    std::filesystem::current_path(saved);
}
BENCHMARK(MainMenuCrossFadeVersusRest)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
