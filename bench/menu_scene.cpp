// The sample's main menu scene, its positioned and foreground item lists,
// updated and drawn per frame headless, against drawing each distinct
// picture the scene shows once, straight. "ratio" is scene time / pictures
// time: the forty rays, the dust motes, the effects and the sorted draw
// lists against one quad per picture.

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/IPoint.h"
#include "game/decorations/MorphMap.h"
#include "game/frontend/MenuItemList.h"
#include "particles/EffectLibrary.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"
#include "render_harness.h"

namespace {

// Every picture the two lists draw, once each.
const char* const kScenePictures[] = {
    "MainMenuSky", "MainMenuBookTableShadow", "MainMenuChest", "MainMenuCuckoo", "MainMenuFish",
    "MainMenuStump", "MainMenuPyramid", "MainMenuPyramidShadow", "MainMenuTelescope", "MainMenuWindmillFan",
    "MainMenuWindmillFanNut", "MainMenuCandle", "MainMenuClocksHours", "MainMenuClocksMinutes",
    "MainMenuClocksPendulum", "MainMenuClocksPendulumStick", "MainMenuClocksFrontShadow", "MainMenuClocksFront",
    "MainMenuFeather", "MainMenuFeatherFront", "MainMenuTassels", "MainMenuTasselsFront", "MainMenuLamp",
    "MainMenuLightSpot", "MainMenuStar", "MainMenuWindowLight", "MainMenuLightRay", "MainMenuDustDot",
    "MainMenuCloud1", "MainMenuCloud2", "MainMenuSharkFront", "MainMenuWizardHand11", "MainMenuWizardHand12",
    "MainMenuWizardHand13", "MainMenuWizardHand14", "MainMenuWizardBody", "MainMenuWizardHead",
    "MainMenuWizardEyes", "MainMenuWizardBrow1", "MainMenuWizardBrow2", "MainMenuWizardNose", "MainMenuWizardUs1",
    "MainMenuWizardUs2", "MainMenuWizardHat1", "MainMenuWizardHat2", "MainMenuWizardHat3", "MainMenuWizardHand",
    "MainMenuWizardPipe1",
};

// Both frames run on one headless device and on the same loaded textures, so the ratio compares
// only the work of drawing. Loading, the texture lookups and the teardown stay outside the two
// lambdas and are not timed per frame.
void MenuSceneVersusPictures(benchmark::State& state)
{
    bench::HeadlessDevice headless(800, 600);
    if (!headless.Ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    // The working directory belongs to the whole process. It is kept here and put back on the last
    // line, so benchmarks that run later still resolve their own relative paths.
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(VANTOREL_SAMPLE_DIR);
    Core::resourceManager.LoadResourceFile("Resources.xml");
    Core::resourceManager.LoadResourceFile("MainMenu/MainMenuResources.xml");
    Core::resourceManager.UploadGroup("MainMenu");
    EffectLibrary::Instance().Load("Effects.xml", "Common");
    MorphMap::Get().Load("MainMenu/MenuMorphers.xml");

    Menu::ItemList scene;
    Menu::ItemList front;
    scene.LoadFromFile(".\\MainMenu\\PositionedItems.xml");
    front.LoadFromFile(".\\MainMenu\\FirstPlaneItems.xml");
    std::vector<Render::Texture*> pictures;
    // A name without a texture is skipped, so the "pictures" counter reports how many were really
    // found and drawn, which can be fewer than the table lists.
    for (const char* id : kScenePictures)
        if (Render::Texture* texture = Core::resourceManager.GetTexture(std::string("#") + id))
            pictures.push_back(texture);

    const auto sceneFrame = [&] {
        headless.BeginFrame();
        // The step is fixed rather than measured, so the animation advances equally per frame
        // however fast the machine runs.
        scene.Update(0.016f);
        front.Update(0.016f);
        // The foreground list is drawn second so that it lands over the scene.
        scene.Draw();
        front.Draw();
        headless.EndFrame();
    };
    const auto picturesFrame = [&] {
        headless.BeginFrame();
        int i = 0;
        for (Render::Texture* picture : pictures) {
            // Pictures are laid out eight to a row, 130 apart across and 110 down. Picture 9 has
            // column 1 and row 1, which puts it at (150, 130).
            picture->Draw(IPoint(20 + (i % 8) * 130, 20 + (i / 8) * 110));
            ++i;
        }
        headless.EndFrame();
    };
    bench::RunWithRatio(state, sceneFrame, picturesFrame);
    state.counters["items"] = double(scene.Items().size() + front.Items().size());
    state.counters["pictures"] = double(pictures.size());
    // The lists go first, then the morphs and effects, and the texture group last. The pointers in
    // pictures must not be used after the group is released.
    scene.Clear();
    front.Clear();
    MorphMap::Get().Clear();
    EffectLibrary::Instance().Clear();
    Core::resourceManager.ReleaseGroup("MainMenu");
    std::filesystem::current_path(saved);
}
BENCHMARK(MenuSceneVersusPictures)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
