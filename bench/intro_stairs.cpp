// One frame of the intro's stairs scene (the mesh under its camera, the
// three-stage darkness with the lamp's and the lit torch's holes, the flame
// and the wizard) beside the same mesh drawn alone through the same camera.
// The sample's book mesh stands in for the staircase. "ratio" is the scene's
// frame time over the mesh's: the cost of the darkness and of what lies over it.

#include <filesystem>
#include <fstream>
#include <memory>

#include "game/frontend/IntroStairsWidget.h"
#include "particles/EffectLibrary.h"
#include "render/ResourceManagerImpl.h"
#include "render_harness.h"
#include "support/TempFolder.h"

namespace {

void Write(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

void IntroStairsFrameVersusMesh(benchmark::State& state)
{
    bench::HeadlessDevice headless;
    if (!headless.Ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    const std::filesystem::path previous = std::filesystem::current_path();
    const std::filesystem::path sample = VANTOREL_SAMPLE_DIR;
    std::filesystem::current_path(sample);
    Core::resourceManager.LoadResourceFile("MainMenu/MainMenuResources.xml");
    Core::resourceManager.UploadGroup("MainMenu");
    Core::resourceManager.LoadResourceFile("Resources.xml");
    EffectLibrary::Instance().Load("Effects.xml", "Common");

    testsupport::TempFolder folder{"vantorel-bench-stairs-"};
    const std::filesystem::path root = folder.Path();
    std::filesystem::create_directories(root / "Meshes");
    std::filesystem::create_directories(root / "Introduction" / "Scene 2");
    std::filesystem::copy_file(sample / "Meshes" / "cache_book.xml", root / "Meshes" / "cache_stairs.xml");
    const std::filesystem::path scene = root / "Introduction" / "Scene 2";
    // A long path, so the frames stay where the torch is lit.
    Write(scene / "SplinesIntroStairs.xml",
          "<anim length='100000'><key><scale x='1' y='1' z='1'/></key><key><offset x='0' y='1' z='0'/></key></anim>");
    Write(scene / "TorchSpline.xml", "<torch speed='1' start1='0' start2='0.9' light1='0' putout1='0.8' light2='0.85'"
                                     " putout2='0.9' flame_effect='Glow'><key x='300' y='200'/><key x='500' y='300'/>"
                                     "</torch>");
    Write(scene / "SplinesWizardWalk.xml",
          "<walk><center x='400' y='300'/><splines length='10'><key/></splines><lamp_pos x='200' y='300'/></walk>");
    Write(scene / "WizardMixedEffect.xml",
          "<Show><Layers><Effect effectId='Glow' x='400' y='300'/></Layers><Stages><S/></Stages></Show>");
    std::filesystem::current_path(root);

    IntroStairsWidget stairs("stairs", nullptr);
    stairs.AcceptMessage(Message("Initialize"));
    stairs.AcceptMessage(Message("Play"));
    stairs.Update(5000.0f);  // progress 0.05: the torch is lit and burning

    FrameMeshModel alone;
    alone.Load(".\\Meshes\\cache_stairs.xml");
    alone.SetFrameRate(1.2f);
    alone.SetScale(stairs.GetStairs().GetScale());
    alone.SetRotation(stairs.GetStairs().GetRotation());
    alone.SetOffset(stairs.GetStairs().GetOffset());
    MeshCamera camera = stairs.GetCamera();

    const float dt = 0.016f;
    const auto frame = [&] {
        headless.BeginFrame();
        stairs.Update(dt);
        stairs.Draw();
        headless.EndFrame();
    };
    const auto mesh = [&] {
        headless.BeginFrame();
        alone.Update(dt);
        camera.Begin();
        Render::device->EnableTexturing(true);
        Render::device->EnableDepthTest(true);
        Render::device->EnableLighting(false);
        Render::device->EnableCulling(false);
        alone.Draw();
        Render::device->EnableDepthTest(false);
        camera.End();
        headless.EndFrame();
    };
    bench::RunWithRatio(state, frame, mesh);
    state.counters["torch"] = double(stairs.GetTorchProgress());
    state.counters["meshes"] = double(stairs.GetStairs().GetMeshCount());
    EffectLibrary::Instance().Clear();
    Core::resourceManager.ReleaseGroup("MainMenu");
    std::filesystem::current_path(previous);
}
BENCHMARK(IntroStairsFrameVersusMesh)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
