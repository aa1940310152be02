// The Air quest's tree in a storm with 200 leaves, updated and drawn per
// frame (branches, whirl, rotated leaves), against the same leaf pictures
// drawn plainly at the leaves' places. "ratio" is the tree's frame time over
// the plain pictures'.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/Random.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/air/QuestAirTree.h"
#include "render/PngWriter.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"
#include "render_harness.h"
#include "support/TempFolder.h"

namespace {

// Sets up a small quest world on disk, fills it with storm leaves and times two frame bodies
// against each other. The pictures, the resource list and the settings are written to a temporary
// folder and loaded, and that folder becomes the current one before the tree's Init. Both frame
// bodies work on the same tree: storm moves the leaves on, and plain draws them wherever they have
// got to.
void WritePicture(const std::string& path, int w, int h)
{
    // One value fills all four channels, so the picture is an even grey with partial alpha over
    // its whole area.
    std::vector<unsigned char> pixels(std::size_t(w) * h * 4, 0xA0);
    Render::WritePngBgraBottomUp(path, w, h, pixels.data());
}

void StormTreeVersusPlainLeaves(benchmark::State& state)
{
    bench::WithScreen<bench::HeadlessDevice>(state, [&](bench::HeadlessDevice& screen) {
        testsupport::TempFolder folder("vantorel-bench-airtree-");
        WritePicture(folder.Path() + "/leaf.png", 24, 14);
        WritePicture(folder.Path() + "/branch.png", 64, 20);
        WritePicture(folder.Path() + "/tree.png", 80, 160);
        // The stream is a temporary that closes at the end of this statement, so the list is
        // complete on disk before LoadResourceFile reads it.
        std::ofstream(folder.Path() + "/list.xml")
            << "<Resources><Textures2D group='BenchAirTree' basePath='" << folder.Path() << "/'>"
            << "<texture2D id='Leaf1' path='leaf.png'/><texture2D id='Leaf2' path='leaf.png'/>"
            << "<texture2D id='Leaf3' path='leaf.png'/><texture2D id='Leaf4' path='leaf.png'/>"
            << "<texture2D id='bat_branch' path='branch.png'/><texture2D id='bat_tree' path='tree.png'/>"
            << "</Textures2D></Resources>";
        Core::resourceManager.LoadResourceFile(folder.Path() + "/list.xml");
        Core::resourceManager.UploadGroup("BenchAirTree");
        // An ofstream does not create missing folders, so this has to come before the settings are
        // written.
        std::filesystem::create_directories(folder.Path() + "/QuestLevels");
        std::ofstream(folder.Path() + "/QuestLevels/AirQuest_Settings.xml")
            << "<AirQuest><Objects><Object><LeafGenerator timeScaleGen='4'/></Object>"
            << "<Object type='Tree' x='330' y='240' z='0.5'>"
            << "<Branch texture='bat_branch' amp='4' timeScale='1' dx='1' dy='1'><Pos x='370' y='350' z='1'/>"
            << "<PosCenter x='0' y='10'/></Branch>"
            << "<Branch texture='bat_branch' amp='3' timeScale='1' dx='1' dy='1'><Pos x='300' y='330'/>"
            << "<PosCenter x='60' y='10'/></Branch></Object></Objects></AirQuest>";
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(folder.Path());

        QuestItemDescriptor descriptor;
        Quest::QuestAirTree tree(&descriptor);
        tree.Init();
        math::SeedRand(1);
        tree.AcceptMessage("StartStorm");
        // Every leaf in the whirl, so none leaves the screen.
        while (tree.GetLeaves().size() < Quest::Leaf::kGeneratorLimit)
            tree.SpawnLeaf(IPoint(600 + int(tree.GetLeaves().size() % 150), 320 + int(tree.GetLeaves().size() % 200)));
        // One second of storm passes untimed before the first measured frame.
        for (int i = 0; i < 60; ++i)
            tree.Update(1.0f / 60.0f);

        // The storm runs on from one iteration to the next rather than replaying a single frame.
        const auto storm = [&] {
            screen.BeginFrame();
            tree.Update(1.0f / 60.0f);
            tree.Draw();
            screen.EndFrame();
        };
        // There is no update here, so the leaves stay where the last storm frame put them and both
        // bodies draw the same leaves.
        const auto plain = [&] {
            screen.BeginFrame();
            for (const Quest::Leaf& leaf : tree.GetLeaves())
                leaf.texture->DrawAtFloat(leaf.position);
            screen.EndFrame();
        };
        bench::RunWithRatio(state, storm, plain);
        // Read after the timing: a count below the generator limit would show that leaves were
        // lost on the way and that both workloads shrank.
        state.counters["leaves"] = double(tree.GetLeaves().size());
        // Restored while the temporary folder still exists, so later benchmarks in the process do
        // not run with it as their current folder.
        std::filesystem::current_path(previous);
    });
}
BENCHMARK(StormTreeVersusPlainLeaves)->Unit(benchmark::kMicrosecond);

}  // namespace
