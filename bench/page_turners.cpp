// Four page turners of the book at once, each frame blending, relighting,
// rebuilding, uploading and drawing its page model, beside drawing the same
// vertex arrays, built and uploaded once, through VertexBuffer under the same
// camera and states. "ratio" is the turners' frame time over the arrays';
// "turners_us" and "arrays_us" are both frame times. Argument 0 turns the
// sample's page (6 columns), 1 a dense page of 24 x 32 quads a side.
#include "render_harness.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "foundation/XmlAttributes.h"
#include "game/book/AnimatedPage.h"
#include "game/widgets/TransitionHooks.h"
#include "render/Draw2DShapes.h"
#include "render/RenderTargetHolder.h"
#include "support/TempFolder.h"

namespace {

// A page of columns x rows quads turning about x = 0 over 21 frames.
std::string DensePage(int columns, int rows)
{
    // Writes two meshes with the same vertices, one for each side of the sheet. Their faces wind
    // in opposite directions, so with culling on each side shows only from its own front.
    std::ostringstream s;
    s << "<cache>";
    for (const char* side : {"side0", "side1"}) {
        const bool front = side[4] == '0';
        s << "<mesh name=\"" << side << "\"><faces>";
        // Vertices are numbered up each column, then on to the next. With 32 rows a column has 33
        // vertices, so index(1, 0) is 33. The texture and frame loops below must write in this
        // same order, or the faces would join the wrong points.
        auto index = [rows](int c, int r) { return c * (rows + 1) + r; };
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < rows; ++r) {
                const int bl = index(c, r), br = index(c + 1, r), tl = index(c, r + 1), tr = index(c + 1, r + 1);
                if (front)
                    s << "<face a=\"" << bl << "\" b=\"" << br << "\" c=\"" << tr << "\"/><face a=\"" << bl
                      << "\" b=\"" << tr << "\" c=\"" << tl << "\"/>";
                else
                    s << "<face a=\"" << bl << "\" b=\"" << tr << "\" c=\"" << br << "\"/><face a=\"" << bl
                      << "\" b=\"" << tl << "\" c=\"" << tr << "\"/>";
            }
        s << "</faces><texture>";
        for (int c = 0; c <= columns; ++c)
            for (int r = 0; r <= rows; ++r)
                s << "<uv u=\"" << float(c) / columns << "\" v=\"" << float(r) / rows << "\"/>";
        s << "</texture><frames>";
        for (int k = 0; k < 21; ++k) {
            // The angle runs from 0 in frame 0 to half a turn in frame 20, which lays the page
            // flat on the other side.
            const float theta = 3.14159265f * float(k) / 20.0f;
            s << "<frame>";
            for (int c = 0; c <= columns; ++c) {
                const float x = 3.6f * float(c) / columns;
                // The outer columns lag behind the spine, which curls the sheet. In frame 10 the
                // spine angle is 1.57 and the outer edge is at 0.97. The sine is zero at both
                // ends, so the page starts and finishes flat.
                const float bend = theta - 0.6f * std::sin(theta) * float(c) / columns;
                for (int r = 0; r <= rows; ++r)
                    s << "<vertex x=\"" << x * std::cos(bend) << "\" y=\"" << 5.0f * float(r) / rows - 2.5f
                      << "\" z=\"" << x * std::sin(bend) << "\"/>";
            }
            s << "</frame>";
        }
        s << "</frames></mesh>";
    }
    s << "</cache>";
    return s.str();
}

void PageTurners(benchmark::State& state)
{
    bench::HeadlessDevice frame(800, 600);
    if (!frame.Ok()) {
        state.SkipWithError("no GL window");
        return;
    }
    // The sample's files are named relative to its folder. Each return after this point has to
    // restore the directory, since it is shared by the whole process.
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(VANTOREL_SAMPLE_DIR);
    testsupport::TempFolder dir("page_turners_bench");
    std::unique_ptr<TiXmlDocument> book = Xml::LoadDocument("Layers/Book.xml");
    const TiXmlElement* sample =
        book && book->RootElement()
            ? book->RootElement()->FirstChildElement("Layer")->FirstChildElement("Controls")->FirstChildElement(
                  "BookWidget")->FirstChildElement("AnimatedPage")
            : nullptr;
    if (!sample) {
        std::filesystem::current_path(saved);
        state.SkipWithError("no AnimatedPage element in the sample");
        return;
    }
    // A copy of the element lets the dense case change the file name without touching the loaded
    // book. The copy must outlive the page constructors that read it.
    TiXmlElement element(*sample);
    if (state.range(0) == 1) {
        const std::string path = dir / "dense.xml";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // LoadModel opens it.
        std::ofstream(path) << DensePage(24, 32);
        element.SetAttribute("filename", path.c_str());
    }

    std::vector<std::unique_ptr<AnimatedPage>> pages;
    for (int i = 0; i < 4; ++i) {
        auto page = std::make_unique<AnimatedPage>(&element);
        if (!page->LoadModel()) {
            std::filesystem::current_path(saved);
            state.SkipWithError("the page model did not load");
            return;
        }
        // The right page's picture is one plain quad, so texturing is off while it is drawn and
        // back on before the turn starts. The left page is begun and finished with nothing drawn
        // between.
        Render::device->EnableTexturing(false);
        page->BeginRightPage(true);
        Render::DrawQuad(math::Vector3(0, 0, 0), math::Vector3(360, 0, 0), math::Vector3(0, 500, 0),
                         math::Vector3(360, 500, 0), 0, 1, 0, 1);
        page->FinishRightPage();
        page->BeginLeftPage(true);
        page->FinishLeftPage();
        Render::device->EnableTexturing(true);
        // A slow turn that never ends: every frame blends anew.
        page->PlayFirstHalf(0.0f, 1000.0f);
        // The pages are set 0, 30, 60 and 90 seconds into the turn, so the four are at different
        // points of it.
        page->Update(float(i) * 30.0f);
        pages.push_back(std::move(page));
    }

    // The buffer is owned, but the target is borrowed from the page's mesh, so these entries can
    // be drawn only while the pages exist.
    struct Arrays {
        std::unique_ptr<VertexBuffer> buffer;
        Render::RenderTargetHolder* target;
        math::Matrix world;
    };
    std::vector<Arrays> arrays;
    for (const auto& page : pages)
        for (int m = 0; m < page->GetModel().GetMeshCount(); ++m) {
            const FrameMesh& mesh = *page->GetModel().GetMesh(m);
            auto buffer = std::make_unique<VertexBuffer>();
            buffer->Resize(mesh.GetVertexBuffer().GetVertexCount());
            // Copies the vertices as the turn has just posed them. They are uploaded once below
            // and never rebuilt, so the baseline pays for drawing alone.
            buffer->GetVertices() = mesh.GetVertexBuffer().GetVertices();
            buffer->UploadCount(buffer->GetVertexCount());
            arrays.push_back({std::move(buffer), mesh.GetRenderTarget(), mesh.GetWorldMatrix()});
        }

    auto turnersFrame = [&] {
        frame.BeginFrame();
        for (const auto& page : pages) {
            page->Update(1.0f / 60.0f);
            page->Draw();
        }
        frame.EndFrame();
    };
    auto arraysFrame = [&] {
        frame.BeginFrame();
        Render::RenderDeviceImpl& device = *Render::device;
        device.EnableDepthTest(true);
        device.EnableCulling(true);
        // The alpha reference is read first because the frame replaces it with 8 and must give
        // back what it found.
        const int alphaRef = device.GetAlphaTestRef();
        device.SetAlphaTest(8);
        device.SetViewport(0, 0, 800, 600);
        // One camera serves all the arrays, and its Begin and End enclose the drawing as a pair.
        MeshCamera& camera = pages[0]->GetCamera();
        camera.Begin();
        device.SetMatrixMode(Render::MATRIX_WORLD);
        device.PushMatrix();
        for (const Arrays& a : arrays) {
            // Loading replaces the world matrix outright, so one push before the loop and one pop
            // after it are enough for all the meshes.
            device.LoadMatrix(a.world);
            a.target->Bind(0);
            a.buffer->Draw(a.buffer->GetVertexCount());
        }
        device.PopMatrix();
        camera.End();
        // The viewport, alpha reference, depth test and culling are undone here so that they do
        // not carry over into the next frame, which may be the turners'.
        device.ResetViewportToTarget();
        device.SetAlphaTest(alphaRef);
        device.EnableDepthTest(false);
        device.EnableCulling(false);
        frame.EndFrame();
    };
    bench::RunWithRatio(state, turnersFrame, arraysFrame);
    // A trial run can have a single iteration, so at least ten frames are timed to steady the two
    // averages.
    const int frames = int(std::max<benchmark::IterationCount>(state.iterations(), 10));
    state.counters["turners_us"] = 1e6 * bench::SecondsPerFrame(frames, turnersFrame);
    state.counters["arrays_us"] = 1e6 * bench::SecondsPerFrame(frames, arraysFrame);
    // Counts one side of one page. The dense file has 24 x 32 quads a side, which is 1536
    // triangles.
    state.counters["faces"] = double(pages[0]->GetModel().GetMesh(0)->GetFaceCount());
    // The pages go while the device is still alive, and only after the last arrays frame, because
    // that frame binds their targets.
    pages.clear();
    std::filesystem::current_path(saved);
}

}  // namespace

// Argument 0 keeps the sample's own model file, and 1 switches to the generated one.
BENCHMARK(PageTurners)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
