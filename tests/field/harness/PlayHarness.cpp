/*
 * Runs the real application inside a test process on a clock that moves one step per frame. Start
 * copies the sample into a temporary folder, makes that the working folder, sets up log, player
 * data, window and application, and runs frames until the first layer is on screen. The mouse
 * calls queue SDL events and then run a frame, which takes the events, moves the clock and makes
 * one pass. Start works once per process, and without an application Frame does nothing.
 */
#include "field/harness/PlayHarness.h"

#include <SDL.h>
#include <dirent.h>
#include <sched.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "MM/SoundSeams.h"
#include "app/MainWindow.h"
#include "app/SoundOutput.h"
#include "field/harness/FieldDoubles.h"
#include "game/field/tasks/GameTaskQueue.h"
#include "foundation/Log.h"
#include "foundation/Random.h"
#include "foundation/Timer.h"
#include "game/app/MyApplication.h"
#include "game/field/FieldServices.h"
#include "game/field/FieldView.h"
#include "game/field/GameField.h"
#include "game/state/GameInfo.h"
#include "game/state/PlayerFile.h"
#include "gui/ControllerManager.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/MessageManagerImpl.h"
#include "gui/ScreenImpl.h"
#include "gui/Widget.h"
#include "particles/EffectLibrary.h"
#include "particles/ParticleModule.h"
#include "particles/effects/EffectObserver.h"
#include "platform/GLWindow.h"
#include "render/RenderDeviceImpl.h"

namespace fieldharness {

namespace {

constexpr std::int64_t kTicksPerSecond = 1000000;
// The clock's state is kept outside the class because the timer is handed a plain function. Start
// sets it and Frame moves it on.
std::int64_t fakeTicks = 0;
std::int64_t FakeCounter() { return fakeTicks; }

// The game's timer binds its thread to one core when a reading has not moved
// on, as the test clock's readings within a frame have not; the core comes
// from the seeded generator, so every test process takes the same one, and
// the threads started after (the rasterizer's) inherit it. Every thread of the
// process gets back the cores the harness started with.
cpu_set_t startCores;
// Stays false when the cores cannot be read, and KeepStartCores then leaves every thread alone.
bool startCoresKnown = false;

void KeepStartCores()
{
    if (!startCoresKnown)
        return;
    cpu_set_t now;
    CPU_ZERO(&now);
    // The usual way out: if the calling thread still has its starting cores, the walk over all
    // threads is skipped.
    if (sched_getaffinity(0, sizeof now, &now) == 0 && CPU_EQUAL(&now, &startCores))
        return;
    // sched_setaffinity changes a single thread, so each one is set in turn. The folder's entries
    // are named by thread id, and those starting with a dot are not threads.
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* task = readdir(tasks))
            if (task->d_name[0] != '.')
                sched_setaffinity(static_cast<pid_t>(std::atoi(task->d_name)), sizeof startCores, &startCores);
        closedir(tasks);
    }
}

// A file that cannot be opened gives an empty string and no error.
std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

PlayHarness::PlayHarness() = default;

// Takes everything down in reverse and also copes with a harness that was never started or stopped
// half way. The info outlives the application, which was built with a reference to it.
PlayHarness::~PlayHarness()
{
    if (app_) {
        Core::screen.Clear();
        app_->EndLoop();
        app_->SetShuttingDown(true);
        // As the game's shutdown does: the tasks go while what they hold still exists.
        ClearTaskQueues();
        app_->Shutdown();
        app_.reset();
        EffectLibrary::Instance().Clear();
    }
    Core::kernel.Clear();
    Core::gui.Clear();
    Core::messageManager.ClearAll();
    info_.reset();
    FieldServices::Get() = FieldServices();
    Log::Instance().Close();
    // Takes the test clock off the timer again.
    Timer::SetCounter(nullptr, 0);
    // Leaves the temporary folder before the folder_ member is destroyed after this body. The
    // saved name is empty if Start gave up before changing folders.
    if (!savedFolder_.empty())
        std::filesystem::current_path(savedFolder_);
}

std::string PlayHarness::Path(const std::string& name) const { return folder_.Path() + "/game/" + name; }

std::string PlayHarness::LogText() const
{
    return ReadText((dataFolder.empty() ? folder_.Path() + "/data" : dataFolder) + "/log.htm");
}

// Returns true only if the first layer came on screen within 5 seconds of game time.
bool PlayHarness::Start(unsigned seed)
{
    static bool usedInProcess = false;
    // The static flag also refuses a second harness in the same process. It is set before the work
    // begins, so a failed start uses up the one try too.
    if (!folder_.Made() || started_ || usedInProcess)
        return false;
    usedInProcess = true;
    started_ = true;
    CPU_ZERO(&startCores);
    // Read before the application exists, while the game has not yet bound a thread.
    startCoresKnown = sched_getaffinity(0, sizeof startCores, &startCores) == 0;
    // The sample's game folder and the folders beside it.
    const std::filesystem::path sample(VANTOREL_SAMPLE_DIR);
    const auto options = std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing;
    std::filesystem::copy(sample, Path(""), options);
    for (const auto& entry : std::filesystem::directory_iterator(sample.parent_path()))
        if (entry.is_directory() && entry.path().filename() != sample.filename())
            std::filesystem::copy(entry.path(), folder_.Path() + "/" + entry.path().filename().string(), options);
    // Straight to the sample screens' page, as the sample's runs without splashes do.
    std::filesystem::rename(Path("start.lua"), Path("sample_start.lua"));
    // The new script runs the renamed original first, then either the test's own script or the
    // lines that swap the top layer for the sample page.
    std::ofstream(Path("start.lua"), std::ios::binary)
        << "dofile('sample_start.lua')\n"
        << (startScript.empty() ? "Screen:popLayer()\nScreen:pushLayer('SampleScreens')\nOnFirstScreen()\n"
                                : startScript);
    const std::string data = (dataFolder.empty() ? folder_.Path() + "/data" : dataFolder) + "/";
    std::filesystem::create_directories(data);
    // Remembered for the destructor, as the game from here on runs with its copied folder as the
    // working folder.
    savedFolder_ = std::filesystem::current_path().string();
    std::filesystem::current_path(Path(""));

    // The test clock is in place before the application is made, so the application does not start
    // on real time.
    Timer::SetCounter(&FakeCounter, kTicksPerSecond);
    fakeTicks = 1000 * kTicksPerSecond;
    math::SeedRand(seed);
    MM::InstallSoundSystem();
    Log::Instance().Open(data + "log.htm", true);

    info_ = std::make_unique<GameInfo>();
    PlayerFile::PreparePlayerFile(PlayerFile::kFileName, data);
    info_->SetSaveFolder(data);
    info_->SetDefaultPlayerFile(PlayerFile::kFileName);
    info_->Load();
    // The first start's drawing-speed test costs seconds of rasterizing per
    // test, and its verdict on the post effect depends on the machine's load:
    // every run takes the slow machine's verdict instead.
    if (info_->GetGlobalBoolOrDef("FirstStart", true)) {
        info_->SetGlobalBool("FirstStart", false);
        info_->SetGlobalBool("ShowPostEffect", false);
    }

    InstallParticleModule();
    app_ = std::make_unique<MyApplication>(*info_, false);
    app_->SetNumOfSplashes(0);
    Core::InstallEffects(*app_);
    Core::ConnectMessageQueue();
    // Centres the play area in a wider window. With a play area of 800, a window of 1067 gives 267
    // / 2 = 133 in whole pixels, and an equal width gives 0.
    const IPoint offset((windowWidth - kWidth) / 2, 0);
    app_->SetSize(windowWidth, kHeight);
    Render::device->SetScreenSize(windowWidth, kHeight);
    app_->SetLayerOffset(offset);
    SetFieldViewForWindow(windowWidth, offset.x);
    app_->SetSaveTextureInfo(false);
    app_->StartWithGameTime(false);
    // The seams the game leaves empty get their doubles.
    InstallDoubles(FieldServices::Get());
    app_->SetLoadScreen(nullptr);
    app_->OffsetLayers(offset);
    app_->BeginLoop();
    KeepStartCores();
    const std::string first = firstLayer;
    return RunUntil([first] { return Core::screen.isLayerOnScreen(first); }, 5.0f);
}

// Events queued beforehand are taken before the clock moves, so they belong to this frame. The
// cores are restored after the pass, since the pass may have bound the thread.
void PlayHarness::Frame()
{
    if (!app_)
        return;
    app_->TakeWaitingEvents();
    // Cut to whole ticks: a frame time of 1/60 s moves the clock by 16666.
    fakeTicks += static_cast<std::int64_t>(frameTime * kTicksPerSecond);
    app_->SetDrawInterval(drawInterval);
    app_->RunPass();
    KeepStartCores();
}

void PlayHarness::Frames(int count)
{
    for (int i = 0; i < count; ++i)
        Frame();
}

// Counts game time and not real time. The condition is tested before each frame, so one that
// already holds runs none, and once more after the last frame. frameTime must be above zero for
// the loop to end by itself.
bool PlayHarness::RunUntil(const std::function<bool()>& condition, float seconds)
{
    for (float t = 0; t <= seconds; t += frameTime) {
        if (condition())
            return true;
        Frame();
    }
    return condition();
}

// Only queues the event, and the caller's next Frame delivers it. Points have y going up from the
// bottom, as in the game.
void PlayHarness::PushMouse(unsigned type, const IPoint& point)
{
    SDL_Event event{};
    event.type = type;
    const Uint32 window = app_ && app_->GetMainWindow() ? app_->GetMainWindow()->GetWindow()->GetId() : 0;
    // A window the display could not hold at its size shows the game scaled
    // into it: the point goes where the player sees it. SDL counts rows from the top.
    int x = point.x, y = kHeight - 1 - point.y;
    const Render::RenderDeviceImpl* device = Render::device;
    // Scaling is needed only where window and target differ in size. The checks for zero also
    // guard the divisions below.
    if (device && device->GetWindowWidth() > 0 && device->GetWindowHeight() > 0 && device->GetTargetWidth() > 0 &&
        device->GetTargetHeight() > 0 &&
        (device->GetWindowWidth() != device->GetTargetWidth() || device->GetWindowHeight() != device->GetTargetHeight())) {
        const FRect content = device->GetContentRect();
        const float sx = (content.xEnd - content.xStart) / static_cast<float>(device->GetTargetWidth());
        const float sy = (content.yEnd - content.yStart) / static_cast<float>(device->GetTargetHeight());
        // The half takes the pixel's centre. If a target of 800 x 600 fills a 400 x 300 window, x
        // 100 becomes 50, and y 0 becomes the last row, 299.
        x = static_cast<int>(content.xStart + (static_cast<float>(point.x) + 0.5f) * sx);
        y = device->GetWindowHeight() - 1 -
            static_cast<int>(content.yStart + (static_cast<float>(point.y) + 0.5f) * sy);
    }
    // Motion and button events keep their fields in different members of the SDL union, so the
    // type decides which one is filled.
    if (type == SDL_MOUSEMOTION) {
        event.motion.windowID = window;
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.button.windowID = window;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
    }
    SDL_PushEvent(&event);
}

void PlayHarness::MoveMouse(const IPoint& point)
{
    PushMouse(SDL_MOUSEMOTION, point);
    Frame();
}

void PlayHarness::Press(const IPoint& point)
{
    // The motion goes first, so the game has the cursor at the point when the button arrives in
    // the same frame.
    PushMouse(SDL_MOUSEMOTION, point);
    PushMouse(SDL_MOUSEBUTTONDOWN, point);
    Frame();
}

void PlayHarness::Release(const IPoint& point)
{
    PushMouse(SDL_MOUSEMOTION, point);
    PushMouse(SDL_MOUSEBUTTONUP, point);
    Frame();
}

// Press and release each run a frame, so a click takes two and the game sees the button held in
// between.
void PlayHarness::Click(const IPoint& point)
{
    Press(point);
    Release(point);
}

// Adds up the layer's position, the offset of the widget's ancestors and its own place, then half
// its size. An unloaded layer or an unknown widget gives (-1, -1).
IPoint PlayHarness::WidgetCentre(const std::string& layerName, const std::string& widgetName) const
{
    if (!Core::gui.IsLayerLoaded(layerName))
        return IPoint(-1, -1);
    Layer* layer = Core::gui.getLayer(layerName);
    GUI::Widget* widget = layer ? layer->getWidget(widgetName) : nullptr;
    if (!widget)
        return IPoint(-1, -1);
    const IPoint at = widget->GetAncestorsOffset() + widget->GetPosition();
    return IPoint(static_cast<int>(layer->position.x) + at.x + widget->GetWidth() / 2,
                  static_cast<int>(layer->position.y) + at.y + widget->GetHeight() / 2);
}

GameField* PlayHarness::Field() const { return GameField::Current(); }

// Turns a cell into the window point of its centre by taking off the scroll: column 3 with a
// scroll of 50 gives 3 * 44 + 22 - 50 = 104. Without a field the scroll counts as zero.
IPoint PlayHarness::SquarePoint(int col, int row) const
{
    const GameField* field = Field();
    const FPoint scroll = field ? field->scroll : FPoint();
    return IPoint(col * 44 + 22 - static_cast<int>(scroll.x), row * 44 + 22 - static_cast<int>(scroll.y));
}

}  // namespace fieldharness
