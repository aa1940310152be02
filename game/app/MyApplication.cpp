#include "game/app/MyApplication.h"

#include "game/field/FieldServices.h"
#include "game/decorations/DecorationInstall.h"
#include "game/book/FieldLetterTexts.h"
#include "game/field/features/TubesInstall.h"
#include "game/field/features/BarriersInstall.h"
#include "game/field/features/RingsInstall.h"
#include "game/field/GameField.h"
#include "game/field/features/TriggerFeatureInstall.h"
#include "game/field/features/BlocksInstall.h"
#include "game/field/tasks/GameTaskQueue.h"

#include "game/widgets/NoTreadLoadSreen.h"
#include "game/widgets/TransitionHooks.h"

#include "app/Cursor.h"
#include "app/LuaRuntime.h"
#include "app/MainThread.h"
#include "app/ScriptRegistration.h"
#include "app/TypeRegistration.h"
#include "foundation/FileAccess.h"
#include "foundation/FileStream.h"
#include "foundation/Log.h"
#include "foundation/Message.h"
#include "game/app/AnimatedCursor.h"
#include "game/app/GameRegistration.h"
#include "game/app/FaerieSeams.h"
#include "game/app/FieldFaerieAdapter.h"
#include "game/app/LoFaerie.h"
#include "game/app/PlainLoadScreen.h"
#include "game/app/QuestInstall.h"
#include "game/app/ScreenServices.h"
#include "game/app/WidgetCursorLink.h"
#include "game/decorations/MorphMap.h"
#include "game/state/GameInfo.h"
#include "game/widgets/MessageReceiver.h"
#include "game/widgets/MovieVideoPlayer.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "gui/TextMarkup.h"
#include "gui/Widget.h"
#include "particles/MorphSeam.h"
#include "platform/ShellOpen.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/FontTable.h"
#include "render/LoadStep.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/TextPrint.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>

namespace {

MyApplication* theGame = nullptr;

const char* const kFaerieNames[MyApplication::kFaerieCount] = {"earth", "fire", "air", "water"};

MyApplication::FaerieFactory& Faeries()
{
    static MyApplication::FaerieFactory factory;
    return factory;
}

std::function<void()>& MorphMapClear()
{
    static std::function<void()> clear;
    return clear;
}

Core::Cursor* CurrentCursor() { return Core::Application::Get() ? Core::Application::Get()->GetCursor() : nullptr; }

bool CustomCursorEnabled() { return Core::Application::Get() && Core::Application::Get()->IsCustomCursorEnabled(); }

// Straight to the widget's handler, not through the queue.
void SendToWidget(const std::string& layerName, const std::string& widgetName, const char* message)
{
    if (!Core::screen.isLayerOnScreen(layerName)) return;
    Layer* layer = Core::gui.GetLayer(layerName, Core::gui.AreAlternativeLayersOn());
    if (!layer) return;
    if (GUI::Widget* widget = layer->getWidget(widgetName)) widget->AcceptMessage(Message(message));
}

}  // namespace

void MyApplication::SetFaerieFactory(FaerieFactory factory) { Faeries() = std::move(factory); }
void MyApplication::SetMorphMapClear(std::function<void()> clear) { MorphMapClear() = std::move(clear); }

MyApplication* MyApplication::GetApplication() { return theGame; }

MyApplication::MyApplication(GameInfo& gameInfo, bool fullScreen)
    : Core::Application(fullScreen, nullptr), gameInfo_(gameInfo), services_(std::make_unique<ScreenServices>()),
      widgetCursor_(std::make_unique<WidgetCursorLink>(&CurrentCursor))
{
    SetFrameServices(services_.get());
    SetLayerOffsetSource([this] { return GetLayerOffset(); });
    // Rich texts show the game's properties, the player's name among them.
    SetTextPropertySource(&IGameInfo::InstanceProperty);
    GetTransitionHooks().lastReceiverComplete = &GameField::IsLastReceiverComplete;
    FillGameScriptRegistrars();
    for (int i = 0; i < kFaerieCount; ++i)
        if (Faeries()) faeries_[i] = Faeries()(kFaerieNames[i]);
    // The scenes' faerie and the transitions' hook reach the current faerie.
    InstallFaerieSeams();

    auto cursor = std::make_unique<AnimatedCursor>();
    cursor->SetCustomCursorQuery(&CustomCursorEnabled);
    SetAnimatedCursor(cursor.get());
    SetCursor(std::move(cursor));
    GUI::Widget::SetCursor(widgetCursor_.get());

    gameInfo_.setProperty("local:ActivePlayer", gameInfo_.getName());
    gameInfo_.setProperty("Squares", std::to_string(gameInfo_.GetSquares()));
    gameInfo_.setProperty("Hours", std::to_string(gameInfo_.GetPlayHours()));
    gameInfo_.setProperty("Minutes", std::to_string(gameInfo_.GetPlayMinutes()));
    Render::device->SetVSync(false);
    SetInlineLoadScreenFactory(
        [](Core::Application& application) { return std::make_unique<NoTreadLoadSreen>(application); });
    Core::SetLoadStepHook([] {
        if (Core::Application* application = Core::Application::Get()) application->AdvanceLoadScreen();
    });
    theGame = this;
}

MyApplication::~MyApplication()
{
    SetLayerOffsetSource(nullptr);
    SetTextPropertySource(nullptr);
    GetTransitionHooks().lastReceiverComplete = nullptr;
    Core::gui.SetLayerPlacement(nullptr);
    GUI::Widget::SetCursor(nullptr);
    SetCursor(nullptr);
    gameInfo_.SetGlobalFloat("GameTime", totalGameTime_);
    gameInfo_.Save();
    gameInfo_.PackAndReportLogs();
    SetLoadScreen(nullptr);
    ownedLoadScreen_.reset();
    RemoveFaerieSeams();
    for (auto& faerie : faeries_) faerie.reset();
    if (MorphMapClear()) MorphMapClear()();
    Core::SetLoadStepHook(nullptr);
    MessageReceiver_Clear();
    SetInlineLoadScreenFactory(nullptr);
    SetFrameServices(nullptr);
    if (theGame == this) theGame = nullptr;
}

Faerie* MyApplication::GetFaerie(int index) const
{
    return index >= 0 && index < kFaerieCount ? faeries_[index].get() : nullptr;
}

void MyApplication::StartWithGameTime(bool threaded)
{
    totalGameTime_ = gameInfo_.GetGlobalFloatOrDef("GameTime", 0.0f);
    gameInfo_.SetGlobalFloat("GameTime", totalGameTime_);
    threadedLoading_ = threaded;
    Start(threaded);
}

void MyApplication::OffsetLayers(const IPoint& offset)
{
    // The layers loaded later, by the screens' scripts, are shifted as they
    // are registered, so every screen lines up with the first one. Under the
    // registry's lock: a start script on its loader thread may be loading
    // layers meanwhile.
    Core::gui.SetLayerPlacement([offset](Layer& layer) {
        if (layer.GetName() == "GameLayer" || layer.GetName() == "LoadScreen") return;
        layer.position.x += static_cast<float>(offset.x);
        layer.position.y += static_cast<float>(offset.y);
    });
}

std::string MyApplication::StartScriptForMode(const std::string& mode)
{
    if (mode == "book") return "start_book.lua";
    if (mode == "part") return "update_particle_res.lua";
    if (mode == "editor") return "start_editor.lua";
    if (mode == "test_sound") return "start_test.lua";
    if (mode == "quest") return "start_quest.lua";
    if (mode == "fastquest") return "start_fastquest.lua";
    if (mode == "menu") return "start_menu.lua";
    if (mode == "achiev") return "start_achievements.lua";
    if (mode == "fastload") return "start_fastload.lua";
    return "start.lua";
}

void MyApplication::RunStartScript()
{
    const std::string mode = gameInfo_.GetMode();
    if (mode == "part") gameInfo_.SetGlobalBool("load_atlas", false);
    const std::string script = StartScriptForMode(mode);
    if (mode == "test_sound") gameInfo_.SetMode("editor");
    Lua_RunFile(script);
}

void MyApplication::Update(float dt)
{
    if (Services().GetMainLayerName() != "LoadScreen") totalGameTime_ += dt;
}

void MyApplication::RegisterScriptApi()
{
    if (!Lua_MainState) return;
    Core::RunScriptSteps(Lua_MainState, Core::kGameScriptSteps);
    Core::Application::RegisterScriptApi();
    Core::RunScriptSteps(Lua_MainState, Core::kGameScriptGlobals);
}

void MyApplication::RegisterTypes()
{
    Core::Application::RegisterTypes();
    MovieVideoPlayer::SetScreenQuery([this] {
        return MovieVideoPlayer::Screen{GetWidth(), GetHeight(), GetLayerOffset()};
    });
    Core::RegisterGameTypes(Core::widgetFactory, GameWidgetOffers(), Core::controlFactory, GameControllerOffers());
    FillFieldServices(FieldServices::Get());
    // The energy-speed fields, Lua fields, pre-installed chips and snap gadgets.
    InstallTriggerFeatures(FieldServices::Get());
    // "ProcessLogs" builds the statistics summary.
    GameInfo::SetStatisticsSummaryHook([] { GameField::BuildStatisticsSummary(); });
    // The tubes puzzles of the field.
    InstallTubesPuzzles(FieldServices::Get());
    // The book's start-level title and lose text on the field.
    InstallBookLetterTexts(FieldServices::Get());
    // The morph map: found through the particles' seam, emptied at exit.
    SetMorphMapLookup([](const std::string& name) { return MorphMap::Get().Find(name); });
    SetMorphMapClear([] { MorphMap::Get().Clear(); });
    // The barriers of the field: gates, stones and sensors.
    InstallBarriers(FieldServices::Get());
    // The rings puzzles of the field.
    InstallRingsPuzzles(FieldServices::Get());
    // The blocks puzzles of the field.
    InstallBlocksPuzzles(FieldServices::Get());
    // The field's task queue, and the plates of reached achievements on it.
    InstallGameTaskQueue(FieldServices::Get());
    // The current faerie of the field and the level start.
    InstallFaerieFieldSeam(FieldServices::Get());
    // The level decorations of the field.
    InstallDecorations(FieldServices::Get());
    // The quest item classes and the quest objects' cursor mode.
    InstallQuestObjects();
    // The field's faerie widget: the registered MyFaerieWidget.
    InstallFieldFaerieWidget(FieldServices::Get());
}

LayerObject* MyApplication::CreateLayerObject(const TiXmlElement& element)
{
    const char* name = element.Attribute("name");
    if (!name) return nullptr;
    if (element.ValueStr() == "Faerie") {
        auto faerie = std::make_unique<LoFaerie>(element);
        faerie->name = name;
        return faerie.release();
    }
    return Core::Application::CreateLayerObject(element);
}

void MyApplication::OnWindowModeChanged(bool fullScreen) { gameInfo_.setFullScreen(fullScreen); }

void MyApplication::ShowSplashesAndPreload()
{
    // 1. The splash layer. Without it (or its widget) nothing would end the
    // stage, so it ends here and only the preload is waited for.
    Core::gui.LoadLayers("Splashes.xml");
    Layer* splashes = Core::gui.IsLayerLoaded("Splashes") ? Core::gui.getLayer("Splashes") : nullptr;
    bool pushed = false;
    if (splashes) {
        Core::screen.pushLayer(splashes);
        pushed = true;
    }
    if (!splashes || !splashes->getWidget("Splashes")) {
        LogMessage("No splash widget \"Splashes\" in the layer \"Splashes\": the splash stage is skipped");
        SetInSplash(false);
    }

    // 2. The script libraries.
    Lua_RunFile("gui.lua");
    Lua_RunFile("Globals.lua");
    Lua_RunFile("CrossFaders.lua");

    // 3.
    if (GetLoadScreen()) GetLoadScreen()->Start();
    GetTimer().Start();

    // 4. The preload.
    if (threadedLoading_) {
        preloadDone_.store(false);
        RunOnLoaderThread([this] {
            Lua_RunFile("Preload_Start.lua");
            preloadDone_.store(true);
        });
    } else {
        Lua_RunFile("Preload_Start.lua");
        preloadDone_.store(true);
        ownedLoadScreen_ = MakeInlineLoadScreen(*this);
        SetLoadScreen(ownedLoadScreen_.get());
        ownedLoadScreen_->Start();
        ownedLoadScreen_->Step();
    }

    // 5. The reduced loop.
    while (IsInSplash() || !preloadDone_.load()) RunSplashPass();

    // 6.
    if (pushed) {
        Core::screen.popLayer();
        if (GUI::Widget* widget = splashes->getWidget("Splashes")) widget->AcceptMessage(Message("Release"));
    }
}

void MyApplication::DrawPauseOverlay()
{
    if (pauseText_.IsEmpty()) pauseText_ = Core::resourceManager.GetText("PAUSED");
    Render::RenderDeviceImpl& device = *Render::device;
    const int w = device.GetTargetWidth();
    const int h = device.GetTargetHeight();
    device.EnableTexturing(false);
    Render::PushColor(Color(0, 0, 0, 175));
    Render::DrawRect(IRect(0, 0, w, h));
    Render::PopColor();
    device.EnableTexturing(true);
    Render::BindFont("StartLevel");
    Render::PrintTextAtPoint(IPoint(w / 2, h / 2), pauseText_.ToString(), 1.0f, 2, true, true);
}

void MyApplication::DrawDebugInfo()
{
    if (!gameInfo_.IsDeveloperMode()) return;
    Render::BindFont("arial");
    // Rows of 20 pixels, or of the font's height when it is taller, so that
    // "mem" stands under "fps" and the field's developer lines below them.
    const int step = std::max(20, Render::GetFontHeight("arial"));
    const int top = GameField::DeveloperCountersTop(step);
    Render::PrintTextAt(790, top, "fps " + std::to_string(GetFps()), 1.0f, 1, false, true);
    Render::PrintTextAt(790, top - step, "mem " + std::to_string(Render::device->GetUsedVideoMemoryMB()), 1.0f, 1,
                        false, true);
    // GL draw calls of the last whole frame: the immediate draws merge into
    // batches. Above "fps", where the column has room.
    Render::PrintTextAt(790, top + step, "draws " + std::to_string(Render::device->GetLastFrameDrawCallCount()),
                        1.0f, 1, false, true);
}

namespace {

bool EndsWithNoCase(const std::string& text, const std::string& ending)
{
    if (text.size() < ending.size()) return false;
    for (std::size_t i = 0; i < ending.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - ending.size() + i])) != ending[i]) return false;
    return true;
}

// A shortcut is a few lines; anything far larger is not one.
constexpr std::size_t kMaxShortcutBytes = 64 * 1024;

}  // namespace

void MyApplication::OpenExternalFile(const std::string& path)
{
    if (!ResourceFileExists(path)) return;
    if (EndsWithNoCase(path, ".url")) {
        // The desktop's handler for shortcuts could do anything with the
        // file: only the address inside it is opened, under the link rule.
        FileStream stream(path, 0);
        if (!stream.IsOpen()) return;
        std::string text(std::min<std::size_t>(std::max(stream.GetSize(), 0), kMaxShortcutBytes + 1), '\0');
        text.resize(stream.Read(text.data(), text.size()));
        if (text.size() > kMaxShortcutBytes) {
            Log::Instance().WriteError("Not opening " + path + ": too large for an Internet shortcut");
            return;
        }
        OpenWebAddress(Platform::InternetShortcutAddress(text));
        return;
    }
    if (!OpenOnDesktop(path)) Log::Instance().WriteError(path + " ShellExecuteEx failed!");
}

void MyApplication::OpenWebAddress(const std::string& address)
{
    if (!Platform::IsWebAddress(address)) {
        Log::Instance().WriteError("Not opening \"" + address + "\": only http and https addresses are opened");
        return;
    }
    if (!OpenOnDesktop(address)) Log::Instance().WriteError(address + " ShellExecuteEx failed!");
}

bool MyApplication::OpenOnDesktop(const std::string& target) { return Platform::OpenWithDesktop(target); }

void MyApplication::SaveRunningScenes()
{
    if (!gameInfo_.GetMode().empty()) return;
    SendToWidget("GameLayer", "GameField", "SaveState");
    SendToWidget("QuestLayer", "QuestWidgetName", "SaveQuest");
}
