// A screen of stock widgets drawn per frame, headless: 200 buttons with
// captions, 50 labels and a list of 8 items (3 shown). DirectQuads draws the
// same number of textured quads (one per widget) with the face texture
// straight through the device; "ratio" on StockScreen is its frame time over
// the direct quads' frame time, measured in the same run. "draws" and
// "draws_unbatched" count the GL draw calls of one frame with the device's
// batching on and off ("_direct" for the direct quads).
#include "render_harness.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "app/TypeRegistration.h"
#include "foundation/NumberText.h"
#include "gui/Layer.h"
#include "gui/Widget.h"
#include "gui/WidgetTypes.h"
#include "render/PngWriter.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"
#include "support/TempFolder.h"
#include "support/TestFont.h"

namespace {

constexpr int kButtons = 200;
constexpr int kLabels = 50;
constexpr int kQuads = kButtons + kLabels + 1;

void PrintScenario()
{
    static std::once_flag printed;
    std::call_once(printed, [] {
        std::printf("Scenario: %d buttons (80 x 24 face, 2-letter caption), %d labels (6 letters), one list of 8 "
                    "items with 3 shown; direct: %d quads of the face texture; 800 x 600 offscreen frame\n",
                    kButtons, kLabels, kQuads);
    });
}

std::unique_ptr<GUI::Widget> Make(const std::string& xml)
{
    TiXmlDocument document;
    document.Parse(xml.c_str());
    return Core::widgetFactory.Create(document.RootElement());
}

// One folder for the whole run: the resource manager keeps the face's id and
// path after a screen goes, and every later screen loads its face from there.
const testsupport::TempFolder& Folder()
{
    static const testsupport::TempFolder folder{"vantorel-bench-widgets-"};
    return folder;
}

struct Screen {
    bench::HeadlessDevice frame{800, 600};
    const testsupport::TempFolder& folder = Folder();
    Layer layer;
    Render::Texture* face = nullptr;

    Screen()
    {
        if (!frame.Ok() || !folder.Made())
            return;
        for (const auto& offer : GUI::WidgetTypeOffers())
            Core::widgetFactory.Register(offer.first, offer.second);
        testsupport::LoadTestFont("default", 20);
        testsupport::LoadTestFont("ButtonNormal", 20);
        testsupport::LoadTestFont("ButtonActive", 20);
        std::vector<unsigned char> pixels(80 * 24 * 4, 0xC0);
        const std::string path = folder / "face.png";
        Render::WritePngBgraBottomUp(path, 80, 24, pixels.data());
        Core::resourceManager.AddTexture(path, "benchFace", "bench", false, false);
        Core::resourceManager.UploadGroup("bench");
        face = Core::resourceManager.GetTexture("benchFace");

        for (int i = 0; i < kButtons; ++i) {
            const IPoint at((i % 10) * 80, (i / 10) * 24);
            layer.AddWidget(Make("<Button name=\"b" + IntToString(i) + "\"><position x=\"" + IntToString(at.x) +
                                 "\" y=\"" + IntToString(at.y) + "\"/><state normal=\"benchFace\"/><text>B" +
                                 IntToString(i % 10) + "</text></Button>"));
        }
        for (int i = 0; i < kLabels; ++i)
            layer.AddWidget(Make("<Text name=\"t" + IntToString(i) + "\"><position x=\"" + IntToString(100 + i * 12) +
                                 "\" y=\"500\"/><text>Label" + IntToString(i % 10) + "</text></Text>"));
        layer.AddWidget(Make("<ListBox name=\"l\" width=\"200\" step=\"24\"><position x=\"600\" y=\"560\"/><items>"
                             "<item>one</item><item>two</item><item>three</item><item>four</item><item>five</item>"
                             "<item>six</item><item>seven</item><item>eight</item></items></ListBox>"));
    }
    ~Screen()
    {
        Core::resourceManager.ReleaseGroup("bench");
    }

    bool Ok() const { return frame.Ok() && face; }

    void DrawWidgets()
    {
        frame.BeginFrame();
        layer.Draw();
        frame.EndFrame();
    }
    void DrawQuads()
    {
        frame.BeginFrame();
        for (int i = 0; i < kQuads; ++i)
            face->Draw(IPoint((i % 10) * 80, (i / 10) * 24));
        frame.EndFrame();
    }
};

void StockScreen(benchmark::State& state)
{
    PrintScenario();
    bench::WithScreen<Screen>(state, [&](Screen& screen) {
        bench::RunWithRatio(state, [&] { screen.DrawWidgets(); }, [&] { screen.DrawQuads(); });
        bench::SetDrawCallCounters(state, [&] { screen.DrawWidgets(); });
        bench::SetDrawCallCounters(state, [&] { screen.DrawQuads(); }, "_direct");
    });
}

void DirectQuads(benchmark::State& state)
{
    PrintScenario();
    bench::WithScreen<Screen>(state, [&](Screen& screen) {
        for (auto _ : state)
            screen.DrawQuads();
    });
}

}  // namespace

BENCHMARK(StockScreen)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(DirectQuads)->UseRealTime()->Unit(benchmark::kMicrosecond);
