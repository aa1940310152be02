// One frame of the main menu's 3D book in its fly-in (the six animation
// updates, the model's blend and draw under its camera, the title page turned
// and drawn) beside FrameMeshModel::Update and Draw of the same sample book
// alone under the same camera. "ratio" is the book's frame time over the
// model's.

#include <filesystem>
#include <memory>

#include "foundation/XmlDocument.h"
#include "game/book/TitleAnimatedPage.h"
#include "game/frontend/MainMenuBook.h"
#include "render/ResourceManagerImpl.h"
#include "render_harness.h"

namespace {

const TiXmlElement* FindElement(const TiXmlElement* element, const char* name)
{
    for (; element; element = element->NextSiblingElement()) {
        if (element->ValueStr() == name)
            return element;
        if (const TiXmlElement* inner = FindElement(element->FirstChildElement(), name))
            return inner;
    }
    return nullptr;
}

void MenuBookFlyInVersusModel(benchmark::State& state)
{
    bench::HeadlessDevice headless;
    if (!headless.Ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(VANTOREL_SAMPLE_DIR);
    Core::resourceManager.LoadResourceFile("MainMenu/MainMenuResources.xml");
    Core::resourceManager.UploadGroup("MainMenu");

    // The book widget's title page turner, as the book layer describes it.
    Xml::TiXmlDocument layer;
    layer.LoadFile("Layers/Book.xml");
    const TiXmlElement* element = FindElement(layer.RootElement(), "TitleAnimatedPage");
    if (!element) {
        std::filesystem::current_path(previous);
        state.SkipWithError("no title page in Layers/Book.xml");
        return;
    }
    TitleAnimatedPage turner(element);
    turner.Init();

    MainMenuBook book;
    book.SetTitlePage(&turner);
    book.SetPagesShown(true);
    FrameMeshModel alone;
    alone.Load(MainMenuBook::kModelFile);
    alone.SetDuration(MainMenuBook::kDuration);
    alone.SetScale(book.Model().GetScale());
    alone.SetRotation(book.Model().GetRotation());
    alone.SetOffset(book.Model().GetOffset());
    alone.PlayAll(true);
    MeshCamera camera = book.Camera();

    const float dt = 0.016f;
    const auto flying = [&] {
        // The flight and the turn start again whenever they end.
        if (book.GetAnimation(MainMenuBook::BookFlyIn).GetState() != MeshAnimation::Running) {
            book.SetOpen();
            book.FlyAndOpen();
        }
        if (turner.GetState() == TitleAnimatedPage::Idle)
            turner.StartForward();
        headless.BeginFrame();
        book.Update(dt);
        book.Draw(true);
        headless.EndFrame();
    };
    const auto model = [&] {
        if (alone.IsEnded())
            alone.PlayAll(true);
        headless.BeginFrame();
        alone.Update(dt * 1.5f);
        camera.Begin();
        Render::device->EnableDepthTest(true);
        alone.Draw();
        Render::device->EnableDepthTest(false);
        camera.End();
        Render::device->ClearDepth();
        headless.EndFrame();
    };
    bench::RunWithRatio(state, flying, model);
    state.counters["meshes"] = double(book.Model().GetMeshCount());
    Core::resourceManager.ReleaseGroup("MainMenu");
    std::filesystem::current_path(previous);
}
BENCHMARK(MenuBookFlyInVersusModel)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
