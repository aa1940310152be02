// Reading a scene list of two clips (40 pictures of 64 x 64, and a sheet of 64
// frames of 32 x 32 cut into textures) through the cut-scene widget, beside
// decoding and uploading the same files directly. Headless.
#include "render_harness.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "MM/cutscene/MoviePlayerWidget.h"
#include "gui/MessageManagerImpl.h"
#include "render/PngWriter.h"
#include "render/Texture.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

namespace {

// The direct benchmark builds its file names from this count too, so both read the same pictures.
constexpr int kPictures = 40;
constexpr int kSide = 64;

// Stands in for the widget's sound so that loading is timed without any audio work; PlaySample
// answers -1 for every sample.
class SilentSound : public GUI::MoviePlayerWidget::Sound {
public:
    int PlaySample(const std::string&) override { return -1; }
    void PlayTrack(const std::string&) override {}
    void FadeOutTrack(float) override {}
    void FadeSample(int, float, float) override {}
};

// The files, written once into a folder that is the working folder from then on.
const testsupport::TempFolder& Installation() {
    // A function static, so both benchmarks share one folder, which lasts until the program ends.
    static const testsupport::TempFolder folder("vantorel-bench-cutscene-");
    // The initialiser of a static runs once, on the first call. Later calls skip all the writing
    // and only return the folder.
    static const bool written = [] {
        // The clips and the list name their files without a folder, so the loader finds them only
        // from here.
        std::filesystem::current_path(folder.Path());
        std::vector<unsigned char> pixels(std::size_t(256) * 256 * 4);
        // A pattern that changes along and down the picture: a row is 1024 bytes, so byte 0 is 0,
        // byte 1 is 31 and the next row starts with 1.
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i * 31 + i / 1024);
        std::string clips[2];
        std::string objects[2];
        for (int i = 0; i < kPictures; ++i) {
            const std::string name = "p" + std::to_string(i) + ".png";
            // Each picture starts 64 bytes later in the shared block, so no two use the same
            // stretch. The last begins at byte 2496 and needs 16384, well inside the 262144 there
            // are.
            Render::WritePngBgraBottomUp(name, kSide, kSide, pixels.data() + i * 64);
            // Even pictures go to the first clip and odd ones to the second, 20 each.
            clips[i % 2] += "<texture id='" + name + "' path='" + name + "'/>";
            objects[i % 2] += "<picture id='o" + std::to_string(i) + "' resId='" + name + "'/>";
        }
        Render::WritePngBgraBottomUp("sheet.png", 256, 256, pixels.data());
        // 256 / 32 gives 8 columns and 8 rows, hence the frames 0 to 63.
        clips[1] += "<Animation id='sheet' path='sheet.png' width='32' height='32' first='0' last='63'/>";
        objects[1] += "<animation id='a' resId='sheet'/>";
        for (int c = 0; c < 2; ++c)
            testsupport::WriteFile("clip" + std::to_string(c) + ".xml",
                                   "<movie duration='1' frameCount='26'><Resources>" + clips[c] +
                                       "</Resources><objects>" + objects[c] + "</objects></movie>");
        testsupport::WriteFile("list.xml", "<scenes><scene path='clip0.xml'/><scene path='clip1.xml'/></scenes>");
        std::printf("Scenario: a list of 2 clips, %d pictures of %d x %d and a sheet of 64 frames of 32 x 32\n",
                    kPictures, kSide, kSide);
        return true;
    }();
    (void)written;
    return folder;
}

void BM_LoadSceneList(benchmark::State& state) {
    bench::HeadlessDevice frame(800, 600);
    if (!frame.Ok()) {
        state.SkipWithError("no GL window");
        return;
    }
    Installation();
    // Set before any widget is made and taken back after the loop, because the sound is shared by
    // all widgets.
    GUI::MoviePlayerWidget::SetSound(std::make_shared<SilentSound>());
    // Each pass makes a new widget, so creating it, loading the list and destroying it are all
    // timed.
    for (auto _ : state) {
        GUI::MoviePlayerWidget widget("bench");
        widget.AcceptMessage(Message("Play", "list.xml"));
        benchmark::DoNotOptimize(widget.GetClipCount());
    }
    // Clears what the widgets left in the queue, outside the timed loop.
    Core::messageManager.ClearAll();
    GUI::MoviePlayerWidget::SetSound(nullptr);
}
BENCHMARK(BM_LoadSceneList)->Unit(benchmark::kMillisecond);

// The same 41 files decoded and uploaded as plain textures, with nothing cut.
void BM_DecodeAndUploadDirectly(benchmark::State& state) {
    bench::HeadlessDevice frame(800, 600);
    if (!frame.Ok()) {
        state.SkipWithError("no GL window");
        return;
    }
    Installation();
    // The names are put together before the loop, so only decoding, upload and release are timed.
    std::vector<std::string> files;
    for (int i = 0; i < kPictures; ++i) files.push_back("p" + std::to_string(i) + ".png");
    files.push_back("sheet.png");
    for (auto _ : state) {
        std::vector<std::unique_ptr<Render::Texture>> textures;
        for (const std::string& file : files) {
            // Held from decoding until the upload is done and let go after each file, so no other
            // holder of this lock comes between the two steps.
            std::lock_guard<std::recursive_mutex> lock(Render::DecodeBufferLock());
            textures.push_back(Render::Texture::TextureFromPath(file));
            textures.back()->Upload(true);
        }
        // Releases the textures before the vector destroys their objects, so no pass starts with
        // the pictures of the one before.
        for (auto& texture : textures) texture->Release();
        benchmark::DoNotOptimize(textures.size());
    }
}
BENCHMARK(BM_DecodeAndUploadDirectly)->Unit(benchmark::kMillisecond);

}  // namespace
