// Level decorations: 200 of mixed kinds (pictures, flags, lamps, leafy
// bushes, trees on bending grids, bridges, cones, floating stones) updated and
// drawn by a field per frame, beside their pictures drawn plainly at their
// places ("ratio").

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "game/decorations/Ryushka.h"
#include "game/field/FieldServices.h"
#include "game/field/FieldView.h"
#include "game/field/GameField.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"
#include "render_harness.h"
#include "sampledata/PictureWriters.h"
#include "support/TempFolder.h"

namespace {

// Fills ten rows of the 20 columns that Element lays out, with 25 decorations of each of its eight
// kinds.
constexpr int kDecorations = 200;

const testsupport::TempFolder& Folder()
{
    static const testsupport::TempFolder folder("vantorel-bench-deco-");
    return folder;
}

// Runs its body once per program, as the benchmark function can be entered several times and the
// ids must be added only once.
void AddPictures()
{
    static bool added = false;
    if (added)
        return;
    added = true;
    // Element relies on these sizes: it shifts trees by half of 60 and bridges by half of 160. The
    // light is the one picture that is half transparent.
    const struct {
        const char* id;
        int width, height;
        uint32_t argb;
    } pictures[] = {{"bench_bush", 64, 48, 0xFF40A040u}, {"bench_light", 64, 48, 0x80FFFF80u},
                    {"bench_tree", 60, 140, 0xFF208030u}, {"bench_leaf", 20, 14, 0xFFC0A030u},
                    {"bench_bridge", 160, 24, 0xFFA07040u}};
    for (const auto& p : pictures) {
        const std::string path = Folder() / (std::string(p.id) + ".png");
        sampledata::SaveBytes(path, sampledata::EncodePng(sampledata::Picture(p.width, p.height, p.argb)));
        Core::resourceManager.AddTexture(path, p.id, "DecorationBench", true, false);
    }
}

// The element of decoration i, centred on its grid place.
std::string Element(int i)
{
    // Columns are 38 pixels apart and rows 55. Decoration 47 stands in column 7 of row 2, at 306,
    // 150, and the last one, 199, at 762, 535, still inside the 800 by 600 window.
    const int x = 40 + (i % 20) * 38, y = 40 + (i / 20) * 55;
    const std::string at = "<Position x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/>";
    const std::string swing = "w=\"30\" xS=\"30\" yS=\"0\" xE=\"30\" yE=\"140\" ampl=\"1.5\" fr=\"2\" m=\"40\" c=\"0.3\"";
    // A row has 20 places, which is no multiple of eight, so the kinds shift from row to row: row
    // 0 starts with kind 0 and row 1 with kind 4.
    switch (i % 8) {
    case 0:
        return "<StaticImage angle=\"10\" scale=\"0.75\"><Texture name=\"bench_bush\"/>" + at + "</StaticImage>";
    case 1:
        return "<FlagImage steps=\"8\" freq=\"3\"><Texture name=\"bench_bush\"/>" + at + "</FlagImage>";
    case 2:
        return "<LampImage><Texture name=\"bench_bush\"/><LightTexture name=\"bench_light\"/>" + at + "</LampImage>";
    case 3:
        return "<TreeImage><Texture name=\"bench_bush\"/>" + at +
               "<Leaf texture=\"bench_leaf\" x=\"-10\" y=\"10\" cx=\"0\" cy=\"-5\" angle=\"20\"/>"
               "<Leaf texture=\"bench_leaf\" x=\"10\" y=\"12\" cx=\"0\" cy=\"-5\" angle=\"25\"/></TreeImage>";
    // Here the position is moved from the grid place by 30 left, half the picture's width, and 20
    // up: decoration 4 belongs at 192, 40 and gets 162, 20.
    case 4:
        return "<RyushkaTrees><Position x=\"" + std::to_string(x - 30) + "\" y=\"" + std::to_string(y - 20) +
               "\"/><Texture name=\"bench_tree\" x=\"0\" y=\"0\" " + swing + "/></RyushkaTrees>";
    // Moved left by half the bridge's 160 pixels. Its line from 0, 12 to 160, 12 spans the
    // picture's width at half its height.
    case 5:
        return "<RyushkaBridge><Texture nameBridge=\"bench_bridge\" nameBg=\"bench_leaf\" namePim=\"bench_leaf\" x=\"0\" "
               "y=\"0\" w=\"30\" xS=\"0\" yS=\"12\" xE=\"160\" yE=\"12\" ampl=\"2\" fr=\"2\" m=\"30\" c=\"0.3\"/>"
               "<Position x=\"" + std::to_string(x - 80) + "\" y=\"" + std::to_string(y) + "\"/></RyushkaBridge>";
    case 6:
        return "<RyushkaCone><Texture name=\"bench_leaf\"/>" + at +
               "<Cone xS=\"10\" yS=\"7\" timeShow=\"1\" sRotate=\"40\" g=\"60\"/></RyushkaCone>";
    // Only remainder 7 gets here; as the default it also makes every path return an element.
    default:
        return "<FlyImage speed=\"2\" amplitude=\"6\" xmirror=\"true\"><Texture name=\"bench_bush\"/>" + at +
               "</FlyImage>";
    }
}

// Makes the field once per call, then times updating and drawing it against drawing one picture
// per decoration.
void DecorationFrame(benchmark::State& state)
{
    bench::WithScreen<bench::HeadlessDevice>(state, [&](bench::HeadlessDevice& screen) {
        AddPictures();
        // The view covers the whole window, and is set before the field and its decorations exist.
        FieldViewRect = IRect(0, 0, screen.Width(), screen.Height());
        GameField field("GameField");
        std::vector<std::string> texts;
        // rapidxml writes into the text it parses and points into it, so the strings are kept for
        // the whole run and room is reserved to keep them from being moved.
        texts.reserve(kDecorations);
        for (int i = 0; i < kDecorations; ++i) {
            texts.push_back(Element(i));
            rapidxml::xml_document<char> document;
            document.parse<0>(texts.back().data());
            std::shared_ptr<Ryushka> made = CreateRyushka(*document.first_node());
            // Stops with an error, since a shorter list would pass for a faster frame.
            if (!made) {
                state.SkipWithError("a decoration was not made");
                return;
            }
            made->UploadResources();
            field.decorations.push_back(made);
        }
        // Sorted before the plain list is taken, so both frames go through the decorations in the
        // same order.
        field.SortDecorations();
        // Each decoration's first picture, drawn plainly into its rectangle.
        std::vector<std::pair<Render::Texture*, IRect>> plain;
        for (const auto& d : field.decorations) {
            // The field's list holds a more general type. Everything in it was pushed above as a
            // Ryushka, which is what makes the unchecked cast valid.
            const auto decoration = std::static_pointer_cast<Ryushka>(d);
            // Needs at least one resource id per decoration, and every element names a texture.
            // Further pictures, such as a lamp's light, are not in the plain frame and so count
            // towards the ratio.
            plain.emplace_back(Core::resourceManager.GetTexture(decoration->GetResourceIds().front()),
                               decoration->GetRect());
        }

        const auto measured = [&] {
            screen.BeginFrame();
            for (const auto& d : field.decorations) {
                // Visibility is worked out anew each frame before it is asked for, and hidden
                // decorations are not updated.
                d->UpdateVisibility(field.scroll.x, field.scroll.y);
                if (d->IsVisible())
                    d->Update(1.0f / 60.0f);
            }
            // The field's transform changes the current matrix. The push and pop keep it from
            // adding up from frame to frame.
            Render::device->PushMatrix();
            field.ApplyFieldTransform();
            // Three passes in rising order. The value 0 lies outside all three ranges.
            field.DrawDecorations(-1000000, -1);
            field.DrawDecorations(1, 3);
            field.DrawDecorations(4, 1000000);
            Render::device->PopMatrix();
            screen.EndFrame();
        };
        const auto baseline = [&] {
            screen.BeginFrame();
            for (const auto& [texture, rect] : plain)
                texture->DrawInRectUV(rect, 0, 1, 0, 1);
            screen.EndFrame();
        };
        bench::RunWithRatio(state, measured, baseline);
        state.counters["decorations"] = kDecorations;
        // Released while the window is still open, and after the last frame that used the
        // textures.
        for (const auto& d : field.decorations)
            d->ReleaseResources();
    });
}

}  // namespace

// Measured by the wall clock, so waiting counts as well as processor time.
BENCHMARK(DecorationFrame)->UseRealTime();
