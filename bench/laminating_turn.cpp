// What re-creating the laminating page's targets costs at every turn: the
// start of a turn with its four faces drawn into new 512 x 512 targets (the
// turner releases them when a turn ends) against the same faces drawn into
// targets that already exist. "ratio" is new-target time / existing-target time.

#include <epoxy/gl.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <tinyxml.h>

#include "foundation/XmlDocument.h"
#include "game/book/LaminatingPage.h"
#include "render/RenderTargetHolder.h"
#include "render/ResourceManagerImpl.h"
#include "render_harness.h"
#include "sampledata/PictureWriters.h"

namespace {

constexpr int kSide = 512;

// One quad per face mesh, 21 frames.
std::string PageCache()
{
    // The mesh names are the four page faces; the string holds one mesh element for each, with its
    // face list, texture coordinates and frames.
    std::string x = "<cache>";
    for (const char* name : {"pageToLeft_meshShape2", "pageToLeft_meshShape1", "pageToRight_meshShape1",
                             "pageToRight_meshShape2"}) {
        // Two triangles, 0-2-1 and 2-3-1, share the edge between vertices 1 and 2. The uv entries
        // follow the vertex order, so vertex 0 at (-1, 1) takes u 0, v 1.
        x += std::string("<mesh name=\"") + name +
             "\"><faces><face a=\"0\" b=\"2\" c=\"1\"/><face a=\"2\" b=\"3\" c=\"1\"/></faces><texture id=\"\">"
             "<uv u=\"0\" v=\"1\"/><uv u=\"1\" v=\"1\"/><uv u=\"0\" v=\"0\"/><uv u=\"1\" v=\"0\"/></texture><frames>";
        // Each frame repeats the same four corners, so the page keeps its shape through the turn
        // and the work does not depend on which frame is current.
        for (int k = 0; k < 21; ++k)
            x += "<frame><vertex x=\"-1\" y=\"1\" z=\"0\"/><vertex x=\"1\" y=\"1\" z=\"0\"/>"
                 "<vertex x=\"-1\" y=\"-1\" z=\"0\"/><vertex x=\"1\" y=\"-1\" z=\"0\"/></frame>";
        x += "</frames></mesh>";
    }
    return x + "</cache>";
}

// Stands in for the book's contents with one flat quad from 40 to 440 on both axes, the same 400 x
// 400 area the page element gives as its frame on either side. Texturing goes off for it and must
// come back on, since later draws would otherwise inherit the untextured state.
void DrawContents()
{
    Render::device->EnableTexturing(false);
    Render::device->DrawQuadRectUV(math::Vector3(40, 440, 0), math::Vector3(440, 440, 0), math::Vector3(40, 40, 0),
                                   math::Vector3(440, 40, 0), 0xFF806040u, 0xFF806040u, 0xFF806040u, 0xFF806040u,
                                   FRect(0, 1, 0, 1));
    Render::device->EnableTexturing(true);
}

// The book's drawing before a forward turn, then the start.
void StartForward(LaminatingPage& page)
{
    // A face is drawn and finished only if its Begin call returns true, which keeps each Finish
    // paired with a Begin. Two sides times right and left make the four faces.
    for (int side = 0; side < 2; ++side) {
        if (page.BeginRightSide(side, true)) {
            page.PushRightContentTransform();
            DrawContents();
            page.FinishRightSide(side);
        }
        if (page.BeginLeftSide(side, true)) {
            page.TranslateToLeftContent();
            DrawContents();
            page.FinishLeftSide(side);
        }
    }
    page.Start(false);
    // Waits until GL has completed the queued commands, so the measured time covers the drawing
    // itself and not just its submission.
    glFinish();
}

void LaminatingTurnNewVersusKeptTargets(benchmark::State& state)
{
    bench::HeadlessDevice headless;
    if (!headless.Ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vantorel-bench-laminating";
    std::filesystem::create_directories(folder);
    const std::string cache = (folder / "page.xml").string();
    // The unnamed stream is destroyed at the end of the statement, so the cache is flushed and
    // closed before the page is built from it.
    std::ofstream(cache, std::ios::binary) << PageCache();
    for (const char* id : {"BookLeftPage", "BookRightPage"}) {
        const std::string path = (folder / (std::string(id) + ".png")).string();
        // The pictures are kSide pixels square, the same 512 as the model width and height below.
        sampledata::SaveBytes(path, sampledata::EncodePng(sampledata::Picture(kSide, kSide, 0xFFE0D0B0u)));
        Core::resourceManager.AddTexture(path, id, "BenchLaminating", true, false);
    }
    TiXmlDocument document;
    Xml::ParsePaddedText(document, "<LaminatingPage model_width='512' model_height='512' filename='" + cache +
                                       "' duration='1' use_light='0'><right_page_ramka x='40' y='40' width='400' "
                                       "height='400'/><left_page_ramka x='40' y='40' width='400' height='400'/>"
                                       "<page_contents_area x='0' y='0' width='512' height='512'/>"
                                       "<right_side_offset x='400' y='0' z='0'/><camera_scale x='1' y='1' z='1'/>"
                                       "<camera_offset x='0' y='0' z='10'/><camera_angles x='0' y='0' z='0'/>"
                                       "<effect name='' start='0.5'/></LaminatingPage>");
    LaminatingPage page(document.RootElement());
    page.Init();
    // Any state but Idle after Init is taken as a failed mesh load, and timing is skipped.
    if (page.GetState() != LaminatingPage::Idle) {
        state.SkipWithError("page mesh not loaded");
        return;
    }
    // Dropping all targets first forces the four faces into new ones. The release runs inside the
    // lambda, so its cost counts as part of the new-target time.
    const auto newTargets = [&] {
        for (int i = 0; i < LaminatingPage::kTargets; ++i)
            page.GetTarget(i)->Release();
        StartForward(page);
    };
    const auto keptTargets = [&] { StartForward(page); };
    bench::RunWithRatio(state, newTargets, keptTargets);
    state.counters["targets"] = LaminatingPage::kTargets;
    Core::resourceManager.ReleaseGroup("BenchLaminating");
    // With an error_code, remove_all reports a failure through it instead of throwing, so a
    // leftover folder does not end the run.
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}
BENCHMARK(LaminatingTurnNewVersusKeptTargets)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
