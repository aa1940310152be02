// Two air faeries (a skeleton and its copy, each with its skirt cloth) updated
// and drawn per headless frame, beside the same number of their pictures drawn
// directly as textured quads. The ratio of the two is the model's cost per
// frame over its pictures alone.
#include "render_harness.h"

#include <filesystem>

#include "game/faerie/model/FaerieAnimation.h"
#include "game/faerie/model/FaerieSkeleton.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace {

// Times two animated skeletons against the bare textured quads of the same pictures. Sample loads
// the skeleton from files but builds its animation in code, so no animation file is needed.
// Pictures lists the textures of a skeleton's draw list; one benchmark uses it only to count, the
// other draws from it. As the group is uploaded in Sample's constructor and released in its
// destructor, the headless device has to be made first, and the texture pointers are to be used
// only while the Sample lives.
struct Sample {
    Sample()
    {
        saved = std::filesystem::current_path();
        std::filesystem::current_path(VANTOREL_SAMPLE_DIR);
        Core::resourceManager.LoadResourceFile("Faeries/Air/AirFaerieResources.xml");
        Core::resourceManager.UploadGroup("AirFaerie");
        ok = skeleton.LoadFiles("Faeries/Air/AirSkeleton");
        // Keys stand at times 0, 0.5 and 1, and each of the five bones gets 0, 15 and 0. The first
        // and last poses are equal, so the motion does not jump when t wraps.
        animation.keys.resize(3);
        const char* names[] = {"Torso", "Head", "RightArm", "LeftArm", "Wand"};
        for (int k = 0; k < 3; ++k) {
            animation.keys[std::size_t(k)].time = float(k) / 2.0f;
            for (const char* name : names)
                animation.keys[std::size_t(k)].pose.bones.push_back({name, k == 1 ? 15.0f : 0.0f, 1});
        }
    }
    ~Sample()
    {
        Core::resourceManager.ReleaseGroup("AirFaerie");
        std::filesystem::current_path(saved);
    }

    std::filesystem::path saved;
    FaerieSkeleton skeleton;
    FaerieAnimation animation;
    bool ok = false;
};

// The pictures one frame of the skeleton draws: one per bone item with a texture.
std::vector<Render::Texture*> Pictures(const FaerieSkeleton& s)
{
    std::vector<Render::Texture*> pictures;
    // Reads only list 1 and parameter set 1. A bone without a texture falls through to the cloth
    // test, fails it on its kind and is left out; a cloth with a texture counts as one picture.
    // The pointers are borrowed, not owned.
    for (const FaerieDrawItem& item : s.drawLists[1])
        if (item.kind == FaerieDrawItem::BoneItem && item.bone->params[1].texture)
            pictures.push_back(item.bone->params[1].texture);
        else if (item.kind == FaerieDrawItem::ClothItem && item.cloth->GetTexture())
            pictures.push_back(item.cloth->GetTexture());
    return pictures;
}

void FaerieModel(benchmark::State& state)
{
    bench::HeadlessDevice frame(800, 600);
    if (!frame.Ok()) {
        state.SkipWithError("no GL window");
        return;
    }
    Sample sample;
    if (!sample.ok) {
        state.SkipWithError("the air faerie's files did not load");
        return;
    }
    FaerieSkeleton faeries[2] = {sample.skeleton, sample.skeleton};
    for (FaerieSkeleton& f : faeries)
        f.SetAnimation(sample.animation);
    float t = 0.0f;
    Render::device->EnableTexturing(true);
    for (auto _ : state) {
        frame.BeginFrame();
        // Both skeletons share t, so they hold the same pose. It wraps after about 120 frames, 2
        // seconds at the mimics' step of 1/60, and keeps the overshoot past 1.
        t = t + 1.0f / 120.0f;
        if (t > 1.0f)
            t -= 1.0f;
        for (int i = 0; i < 2; ++i) {
            FaerieSkeleton& f = faeries[i];
            f.Update(t);
            f.UpdateCloth();
            f.UpdateMimics(250.0f + 300.0f * i, 300.0f, t, 1.0f / 60.0f);
            Render::device->PushMatrix();
            Render::device->Translate(math::Vector3(250.0f + 300.0f * i, 300.0f, 0.0f));
            f.Draw();
            Render::device->PopMatrix();
        }
        frame.EndFrame();
    }
    // Both are copies of one skeleton, so one count is doubled: 12 pictures would give 24.
    bench::SetFrameCounters(state, 2 * int(Pictures(faeries[0]).size()));
}

void FaeriePicturesAlone(benchmark::State& state)
{
    bench::HeadlessDevice frame(800, 600);
    if (!frame.Ok()) {
        state.SkipWithError("no GL window");
        return;
    }
    Sample sample;
    if (!sample.ok) {
        state.SkipWithError("the air faerie's files did not load");
        return;
    }
    // Gathered once before the loop, so the timed part holds no walk over the draw list.
    const std::vector<Render::Texture*> pictures = Pictures(sample.skeleton);
    Render::device->EnableTexturing(true);
    for (auto _ : state) {
        frame.BeginFrame();
        for (int i = 0; i < 2; ++i)
            for (std::size_t p = 0; p < pictures.size(); ++p) {
                Render::Texture* texture = pictures[p];
                // Each picture keeps its own size and sits 10 lower than the one before: for i = 1
                // and p = 3 the corner is (500, 280).
                texture->DrawRectUV(200.0f + 300.0f * i, 250.0f + 10.0f * float(p), float(texture->GetRect().width),
                                    float(texture->GetRect().height), FRect(0.0f, 1.0f, 0.0f, 1.0f));
            }
        frame.EndFrame();
    }
    bench::SetFrameCounters(state, 2 * int(pictures.size()));
}

}  // namespace

BENCHMARK(FaerieModel)->Unit(benchmark::kMicrosecond);
BENCHMARK(FaeriePicturesAlone)->Unit(benchmark::kMicrosecond);
