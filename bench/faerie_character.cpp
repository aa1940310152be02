// The air faerie of the sample as the game shows her: shown, a flight queued,
// her mimics, cloth, wings, wand and wing effects and an open hint, updated
// and drawn per headless frame; beside it her puppet alone, the skeleton
// updated and drawn as the model's benchmark does. The ratio of the two is
// the character's cost over her puppet.
#include "render_harness.h"

#include <filesystem>

#include "game/faerie/Faerie.h"
#include "game/faerie/FaerieCalls.h"
#include "particles/EffectLibrary.h"
#include "render/ResourceManagerImpl.h"

namespace {

// Times frames of the complete faerie and of her skeleton alone, both taken from the same kind of
// Sample. Sample enters the sample folder so that relative paths resolve, loads and uploads her
// files, puts stubs in place of the game's calls and creates her; its destructor takes this down.
// Both benchmarks make the headless device before the Sample, so the upload has a device and
// reverse destruction releases the group while it still exists. Fixed time steps keep the
// simulated motion independent of the machine's speed.
struct Sample {
    Sample()
    {
        saved = std::filesystem::current_path();
        std::filesystem::current_path(VANTOREL_SAMPLE_DIR);
        Core::resourceManager.LoadResourceFile("Resources.xml");
        Core::resourceManager.LoadResourceFile("Faeries/Air/AirFaerieResources.xml");
        Core::resourceManager.UploadGroup("AirFaerie");
        Core::resourceManager.LoadTextTableXml("Texts.xml");
        EffectLibrary::Instance().Load("Effects.xml", "bench");
        // The stubs make no sound and run no script; those that must return something give 1 or
        // false. They are set before Create and Init, so a call made while she loads already lands
        // in one.
        FaerieCalls calls;
        calls.play = [](const std::string&, bool, float) { return 1; };
        calls.playSample = [](const std::string&) {};
        calls.stopSample = [](int) {};
        calls.callWithString = [](const char*, const std::string&) {};
        calls.callWithStringBool = [](const char*, const std::string&) { return false; };
        calls.callWithMessage = [](const char*, const Message&) {};
        SetFaerieCalls(calls);
        faerie = Faerie::Create("air");
        faerie->Init("Faeries/Air/AirFaerie.xml");
        faerie->CreateSpeechWindow();
        ok = !faerie->skeleton.IsEmpty();
    }
    ~Sample()
    {
        // She goes first, while the calls, effects and pictures she was set up with are still in
        // place. The working directory comes back last.
        faerie.reset();
        SetFaerieCalls(FaerieCalls());
        EffectLibrary::Instance().Clear();
        Core::resourceManager.ClearTexts();
        Core::resourceManager.ReleaseGroup("AirFaerie");
        std::filesystem::current_path(saved);
    }

    std::filesystem::path saved;
    std::shared_ptr<Faerie> faerie;
    bool ok = false;
};

void FaerieCharacter(benchmark::State& state)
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
    Faerie& f = *sample.faerie;
    f.ShowFaerie(true, true);
    f.SetPosition(300, 250);
    Message hint("show hint", "FaerieHintHello");
    hint.getVariables().setString("type", "NOBUTTONS");
    hint.getVariables().setPoint("hintPos", IPoint(420, 380));
    f.AcceptMessage(hint);
    Render::device->EnableTexturing(true);
    int frames = 0;
    for (auto _ : state) {
        // The target follows the frame count, not the last target: frames 0 to 239 give 0 and
        // (500, 300), frames 240 to 479 give 1 and (300, 250). At 1/120 s a frame, each holds for
        // 2 simulated seconds.
        if (f.queue.empty()) {
            // Back and forth, so a flight is always under way.
            f.FlyTo("FreeFlyAnimation", (frames / 240) % 2 ? IPoint(300, 250) : IPoint(500, 300), 2.0f);
        }
        frame.BeginFrame();
        f.Update(1.0f / 120.0f);
        f.Draw();
        frame.EndFrame();
        ++frames;
    }
    bench::SetFrameCounters(state, 1);
}

void FaeriePuppetAlone(benchmark::State& state)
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
    FaerieSkeleton skeleton = sample.faerie->skeleton;
    skeleton.SetAnimation(sample.faerie->FindAnimation("FreeFlyAnimation", false));
    float t = 0.0f;
    Render::device->EnableTexturing(true);
    for (auto _ : state) {
        frame.BeginFrame();
        // One pass takes about 240 frames, 2 seconds at the mimics' step of 1/120. Subtracting 1
        // instead of setting 0 keeps the overshoot, so t stays above 0 and at most 1.
        t = t + 1.0f / 240.0f;
        if (t > 1.0f)
            t -= 1.0f;
        skeleton.Update(t);
        skeleton.UpdateCloth();
        skeleton.UpdateMimics(300.0f, 250.0f, t, 1.0f / 120.0f);
        // The position matches the one given to UpdateMimics; the pop keeps this transform from
        // reaching later draws.
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(300.0f, 250.0f, 0.0f));
        Render::device->ScaleUniform(0.75f);
        skeleton.Draw();
        Render::device->PopMatrix();
        frame.EndFrame();
    }
    bench::SetFrameCounters(state, 1);
}

}  // namespace

BENCHMARK(FaerieCharacter)->Unit(benchmark::kMicrosecond);
BENCHMARK(FaeriePuppetAlone)->Unit(benchmark::kMicrosecond);
