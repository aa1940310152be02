// A model of 200 small mesh nodes in a three-level tree, one animation moving
// them, cloned from its resource and updated and drawn per headless frame,
// beside the same buffers drawn directly under the world matrices the update
// computed. "ratio" is the model's frame time over the direct one's.
#include "render_harness.h"

#include <rapidxml/rapidxml.hpp>

#include <fstream>
#include <sstream>

#include "scenegraph/DeviceBuffer.h"
#include "scenegraph/model/Animation.h"
#include "scenegraph/model/Mesh.h"
#include "scenegraph/model/MeshNode.h"
#include "scenegraph/model/ModelAnimationFactory.h"
#include "scenegraph/model/ModelAnimationResource.h"
#include "scenegraph/model/ModelNode.h"
#include "support/TempFolder.h"

namespace {

// 10 groups x 4 rows x 5 mesh nodes; the animation moves every row.
std::string ModelText()
{
    // One 8 x 8 quad of two triangles is defined once, and all 200 mesh nodes refer to it by its
    // id.
    std::ostringstream s;
    s << "<model name=\"bench\"><meshes><mesh id=\"quad\"><vertices count=\"4\">"
         "<vertex x=\"0\" y=\"0\"/><vertex x=\"8\" y=\"0\"/><vertex x=\"8\" y=\"8\"/><vertex x=\"0\" y=\"8\"/>"
         "</vertices><faces count=\"2\"><face a=\"0\" b=\"1\" c=\"2\"/><face a=\"0\" b=\"2\" c=\"3\"/></faces>"
         "</mesh></meshes>";
    // The translations add up down the tree: the group gives x = 70g and y = 50, the row y = 100r,
    // the mesh node x = 12m. Node g3r2m4 therefore rests at x = 210 + 48 = 258 and y = 50 + 200 =
    // 250.
    for (int g = 0; g < 10; ++g) {
        s << "<node name=\"g" << g << "\"><matrix _11=\"1\" _22=\"1\" _33=\"1\" _44=\"1\" _41=\"" << 70 * g
          << "\" _42=\"50\"/>";
        for (int r = 0; r < 4; ++r) {
            s << "<node name=\"g" << g << "r" << r << "\"><matrix _11=\"1\" _22=\"1\" _33=\"1\" _44=\"1\" _42=\""
              << 100 * r << "\"/>";
            for (int m = 0; m < 5; ++m)
                s << "<node name=\"g" << g << "r" << r << "m" << m
                  << "\"><matrix _11=\"1\" _22=\"1\" _33=\"1\" _44=\"1\" _41=\"" << 12 * m
                  << "\"/><mesh ref=\"quad\"/></node>";
            s << "</node>";
        }
        s << "</node>";
    }
    // At 10 ticks per second the 20 ticks last two seconds, and the second key, at tick 10, comes
    // after one. The first key repeats the row's own y of 100r, so the movement starts from the
    // rest position.
    s << "<animations><animation name=\"move\" duration=\"20\" ticksPerSec=\"10\">";
    for (int g = 0; g < 10; ++g)
        for (int r = 0; r < 4; ++r)
            s << "<channel node=\"g" << g << "r" << r << "\"><positions><position time=\"0\" y=\"" << 100 * r
              << "\"/><position time=\"10\" x=\"5\" y=\"" << 100 * r + 20 << "\"/></positions></channel>";
    s << "</animation></animations></model>";
    return s.str();
}

void SceneModel(benchmark::State& state)
{
    bench::HeadlessDevice frame(800, 600);
    if (!frame.Ok()) {
        state.SkipWithError("no GL window");
        return;
    }
    testsupport::TempFolder dir("scene_model_bench");
    const std::string path = dir / "bench.xml";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the model is read from it.
    std::ofstream(path) << ModelText();
    // Must be a modifiable string that outlives doc: rapidxml parses in place, writes into the
    // text and leaves its nodes pointing to it.
    std::string entry = "<animation id=\"bench\" path=\"" + path + "\"/>";
    rapidxml::xml_document<char> doc;
    doc.parse<0>(entry.data());
    const auto prototype = Render::CreateModelAnimation(doc.first_node());
    const auto model = prototype->Clone();
    const auto& root = static_cast<SceneGraph::ModelAnimationResource&>(*model).GetModel();
    // The tree has 250 named nodes, 10 groups, 40 rows and 200 mesh nodes. A count of 200 fits the
    // mesh nodes alone, which the cast to MeshNode below relies on, since static_cast checks
    // nothing.
    if (!root || root->GetChildren().size() != 200) {
        state.SkipWithError("the model did not load");
        return;
    }
    root->GetAnimation("move")->Play();
    // A step of zero time works out the world transforms before they are copied below.
    model->Update(0.0f);

    // A snapshot of what one node needs for drawing. The matrix is a copy and stays fixed while
    // the model moves on; the shared pointers keep the buffers alive.
    struct Direct {
        math::Matrix world;
        std::shared_ptr<SceneGraph::DeviceBuffer> vertices, indices;
    };
    std::vector<Direct> direct;
    for (const auto& entry : root->GetChildren()) {
        const auto& mesh = static_cast<SceneGraph::MeshNode&>(*entry.second).GetMeshes().at(0);
        direct.push_back({entry.second->GetWorldTransform(), mesh->GetVertexBuffer(), mesh->GetIndexBuffer()});
    }

    auto modelFrame = [&] {
        frame.BeginFrame();
        // The step is a fixed sixtieth of a second, so the animation advances equally per frame
        // however fast the frames run.
        model->Update(1.0f / 60);
        model->Draw();
        frame.EndFrame();
    };
    auto directFrame = [&] {
        frame.BeginFrame();
        Render::device->SetMatrixMode(Render::MATRIX_WORLD);
        Render::device->PushMatrix();
        for (const Direct& d : direct) {
            // LoadMatrix replaces the current matrix instead of multiplying it, so one node's
            // transform does not carry over to the next. The push and pop around the loop put back
            // the matrix that was there before.
            Render::device->LoadMatrix(d.world);
            Render::device->DrawDeviceBufferIndexed(3, d.vertices, d.indices);
        }
        Render::device->PopMatrix();
        frame.EndFrame();
    };
    bench::RunWithRatio(state, modelFrame, directFrame);
    // Short calls still average over at least 10 frames: 1 iteration gives 10, 500 give 500. The
    // two timings below are taken apart from the ratio run and converted from seconds to
    // microseconds.
    const int frames = int(std::max<benchmark::IterationCount>(state.iterations(), 10));
    state.counters["model_us"] = 1e6 * bench::SecondsPerFrame(frames, modelFrame);
    state.counters["direct_us"] = 1e6 * bench::SecondsPerFrame(frames, directFrame);
}

}  // namespace

BENCHMARK(SceneModel)->Unit(benchmark::kMicrosecond);
